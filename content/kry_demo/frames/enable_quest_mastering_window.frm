# The word that quests can now be mastered
# ("frames\enable_quest_mastering_window.proto_frm"): shown on the select
# screen once the golden-key check gave the hero keys; Close closes.
frame "enable_quest_mastering_window"
Size = 600, 300
Label = quest_mastering_title
Table = 1
Fade Background = 1
Font = fonts\fontin15ptbold.vek_fnt
widget GUITextWidget "lbl_message"
  Position = 40, 70, 0
  Size = 520, 130
  Label = quest_mastering_text
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 235, 225, 205, 255
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
widget GUIButton "btn_close"
  Position = 200, 220, 0
  Size = 200, 50
  Label = quest_mastering_close
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
