# The word to a hero that has finished the campaign
# ("frames\endgame_congrats.proto_frm"): the challenges still open, one row
# each, copied from the two templates downwards; the close button ends it.
frame "endgame_congrats"
Size = 560, 520
Label = endgame_congrats_title
Table = 1
Fade Background = 1
Font = fonts\fontin15ptbold.vek_fnt
widget GUITextWidget "lbl_message"
  Position = 40, 96, 0
  Size = 480, 56
  Label = endgame_congrats_text
  Table = 1
  Font = fonts\fontin11pt.vek_fnt
  Color = 235, 225, 205, 255
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
widget GUITextWidget "txt_chlng_name_template"
  Position = 50, 170, 0
  Size = 360, 30
  Table = 1
  Font = fonts\fontin11pt.vek_fnt
  Color = 235, 225, 205, 255
  Horizontal align = 1
  Vertical align = 1
end
widget GUITextWidget "txt_chlng_val_template"
  Position = 420, 170, 0
  Size = 90, 30
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 255, 255, 255, 255
  Horizontal align = 3
  Vertical align = 1
end
widget GUIButton "btn_close"
  Position = 180, 440, 0
  Size = 200, 50
  Label = endgame_congrats_close
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
