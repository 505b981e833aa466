# The word to a hero that has mastered the whole game
# ("frames\endgame_complete.proto_frm"): OK sets out, Close only closes.
frame "endgame_complete"
Size = 640, 340
Label = endgame_complete_title
Table = 1
Fade Background = 1
Font = fonts\fontin15ptbold.vek_fnt
widget GUITextWidget "lbl_message"
  Position = 40, 70, 0
  Size = 560, 130
  Label = endgame_complete_text
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 235, 225, 205, 255
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
widget GUICheckbox "chk_dont_show"
  Position = 170, 206, 0
  Size = 300, 32
  Label = warn_dont_show_again
  Table = 1
  Font = fonts\fontin11pt.vek_fnt
end
widget GUIButton "btn_ok"
  Position = 90, 260, 0
  Size = 200, 50
  Label = endgame_complete_ok
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "btn_close"
  Position = 350, 260, 0
  Size = 200, 50
  Label = endgame_complete_close
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
