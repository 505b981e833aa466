# A finished game closed while the hero's corpse still lies in one of its levels ("frames\close_game_corpse_frame.proto_frm"):
# yes (closes), no (stays).
frame "close_game_corpse_frame"
Size = 600, 330
Label = close_game_title
Table = 1
Fade Background = 1
Font = fonts\fontin15ptbold.vek_fnt
widget GUITextWidget "lbl_message"
  Position = 40, 70, 0
  Size = 520, 150
  Label = close_game_corpse_text
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 235, 225, 205, 255
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
widget GUIButton "yes"
  Position = 70, 250, 0
  Size = 200, 50
  Label = close_game_yes
  Table = 1
  Event ID = 2
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "no"
  Position = 330, 250, 0
  Size = 200, 50
  Label = close_game_no
  Table = 1
  Event ID = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
