# The question before the barmaid's cauldron is bought
# ("frames\cauldron_buy_confirm.proto_frm"): buy for its price, no, help, and
# "do not ask again".
frame "buy_cauldron_confirm"
Size = 600, 330
Label = npc_barmaid_cauldron_confirm_title
Table = 1
Fade Background = 1
Font = fonts\fontin15ptbold.vek_fnt
widget GUITextWidget "lbl_message"
  Position = 40, 70, 0
  Size = 520, 110
  Label = npc_barmaid_cauldron_confirm_text
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 235, 225, 205, 255
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
widget GUICheckbox "chk_dont_show_again"
  Position = 150, 190, 0
  Size = 300, 32
  Label = warn_dont_show_again
  Table = 1
  Font = fonts\fontin11pt.vek_fnt
end
widget GUIButton "btn_yes"
  Position = 50, 250, 0
  Size = 220, 50
  Font = fonts\fontin15ptbold.vek_fnt
  widget GUITextWidget "cost"
    Position = 0, 0, 0
    Size = 220, 50
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 255, 220, 120, 255
    Horizontal align = 2
    Vertical align = 1
  end
end
widget GUIButton "btn_no"
  Position = 290, 250, 0
  Size = 200, 50
  Label = warn_btn_no
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "btn_help"
  Position = 510, 252, 0
  Size = 46, 46
  Label = ?
  Table = 0
  Font = fonts\fontin15ptbold.vek_fnt
end
