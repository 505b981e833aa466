# The question before a magic card's variant is disenchanted
# ("frames\disenchant_warning.proto_frm"): yes, no, and "do not ask again".
frame "disenchant_warning"
Size = 600, 330
Label = frm_card_dwng_title_disenchant
Table = 1
Fade Background = 1
Font = fonts\fontin15ptbold.vek_fnt
widget GUITextWidget "lbl_message"
  Position = 40, 70, 0
  Size = 520, 120
  Label = frm_card_dwng_disenchant_warning
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 235, 225, 205, 255
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
widget GUICheckbox "chk_dont_show_again"
  Position = 150, 196, 0
  Size = 300, 32
  Label = warn_dont_show_again
  Table = 1
  Font = fonts\fontin11pt.vek_fnt
end
widget GUIButton "btn_yes"
  Position = 70, 250, 0
  Size = 200, 50
  Label = warn_btn_yes
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "btn_no"
  Position = 330, 250, 0
  Size = 200, 50
  Label = warn_btn_no
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
