# The notice that closing the NPC window now skips the cauldron's collecting
# ("frames\cauldron_buy_skip_collecting.proto_frm"): close, and "do not show
# again".
frame "skip_collecting"
Size = 600, 300
Label = npc_barmaid_cauldron_skip_title
Table = 1
Fade Background = 1
Font = fonts\fontin15ptbold.vek_fnt
widget GUITextWidget "lbl_message"
  Position = 40, 70, 0
  Size = 520, 100
  Label = npc_barmaid_cauldron_skip_text
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 235, 225, 205, 255
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
widget GUICheckbox "chk_dont_show_again"
  Position = 150, 176, 0
  Size = 300, 32
  Label = warn_dont_show_again
  Table = 1
  Font = fonts\fontin11pt.vek_fnt
end
widget GUIButton "btn_close"
  Position = 200, 224, 0
  Size = 200, 50
  Label = npc_barmaid_cauldron_btn_close
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
