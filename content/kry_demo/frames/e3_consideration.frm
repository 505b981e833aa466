# The notice with one confirm button ("frames\e3_consideration.proto_frm"),
# the chat game bot's disclaimer for streamers among its uses: the frame
# puts its title and text in, gives "text" the height the text needs and
# moves "confirm" with it.
frame "e3_consideration"
Size = 600, 360
Table = 1
Fade Background = 1
Font = fonts\fontin15ptbold.vek_fnt
widget GUITextWidget "text"
  Position = 40, 100, 0
  Size = 520, 160
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 235, 225, 205, 255
  Horizontal align = 2
  Auto Wrap = 1
end
widget GUIButton "confirm"
  Position = 200, 280, 0
  Size = 200, 50
  Label = e3_confirm
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
