# A tutorial note ("frames\tutorial_nopic.proto_frm"): its title (drawn
# as the frame's title, the widget kept clear) and its body text; the note
# grows with the body.
frame "tutorial_nopic"
Size = 420, 157
Fade Background = 0
Block input = 0
Close on ESC = 0
Font = fonts\fontin15ptbold.vek_fnt
widget GUITextWidget "title"
  Position = 24, 16, 0
  Size = 372, 30
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 255, 220, 150, 0
  Horizontal align = 2
  Vertical align = 1
end
widget GUITextWidget "body"
  Position = 24, 100, 0
  Size = 372, 90
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 235, 225, 205, 255
  Auto Wrap = 1
end
