# The question at the hero's tombstone ("frames\restore_dialog.proto_frm"):
# the hand held at the fall back into the slots, or the hand held now kept.
frame "restore_dialog"
Size = 560, 300
Label = restore_hand_title
Table = 1
Fade Background = 1
Font = fonts\fontin15ptbold.vek_fnt
widget GUITextWidget "lbl_message"
  Position = 40, 70, 0
  Size = 480, 110
  Label = restore_hand_text
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 235, 225, 205, 255
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
widget GUIButton "btn_restore"
  Position = 50, 220, 0
  Size = 210, 50
  Label = restore_hand_yes
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "btn_keep"
  Position = 300, 220, 0
  Size = 210, 50
  Label = restore_hand_no
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
