# A quest given up ("frames\abandon_quest.proto_frm"):
# yes (gives up), no (stays).
frame "abandon_quest"
Size = 600, 330
Label = abandon_quest_title
Table = 1
Fade Background = 1
Font = fonts\fontin15ptbold.vek_fnt
widget GUITextWidget "lbl_message"
  Position = 40, 70, 0
  Size = 520, 150
  Label = abandon_quest_text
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
  Event ID = 4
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
