# The word that a freeplay difficulty is open ("frames\difficulty_unlocked.proto_frm"),
# over the back effect; the frame fills "title" and "description".
frame "difficulty_unlocked"
Size = 700, 380
Fade Background = 1
Font = fonts\fontin15ptbold.vek_fnt
widget GUITextWidget "title"
  Position = 40, 40, 0
  Size = 620, 60
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 255, 215, 120, 255
  Horizontal align = 2
  Vertical align = 1
end
widget GUITextWidget "description"
  Position = 50, 110, 0
  Size = 600, 170
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 235, 225, 205, 255
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
widget GUIButton "btn_close"
  Position = 250, 300, 0
  Size = 200, 50
  Label = kry_btn_ok
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
