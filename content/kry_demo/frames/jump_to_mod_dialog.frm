# The developer's jump on the mod scale ("frames\jump_to_mod_dialog.proto_frm"):
# a number or q1..q3 typed into "in_mod"; "txt_error" shows for a while
# after a wrong entry.
frame "jump_to_mod_dialog"
Size = 520, 260
Label = jump_mod_title
Table = 1
Fade Background = 1
Font = fonts\fontin15ptbold.vek_fnt
widget GUIInputbox "in_mod"
  Position = 110, 90, 0
  Size = 300, 44
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUITextWidget "txt_error"
  Position = 40, 160, 0
  Size = 440, 60
  Label = jump_mod_error
  Table = 1
  Font = fonts\fontin11pt.vek_fnt
  Color = 255, 110, 90, 0
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
