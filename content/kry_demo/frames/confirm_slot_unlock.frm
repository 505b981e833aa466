# The confirmation of buying the next card slot ("frames\confirm_slot_unlock.proto_frm"):
# the question, Ok (9990) and Cancel (9991).
frame "confirm_slot_unlock"
Size = 560, 300
Label = confirm_slot_unlock_title
Table = 1
Fade Background = 1
Font = fonts\fontin15ptbold.vek_fnt
widget GUITextWidget "Label"
  Position = 40, 70, 0
  Size = 480, 130
  Label = ""
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 235, 225, 205, 255
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
widget GUIButton "Ok"
  Position = 60, 220, 0
  Size = 200, 50
  Label = kry_btn_yes
  Table = 1
  Event ID = 9990
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "Cancel"
  Position = 300, 220, 0
  Size = 200, 50
  Label = kry_btn_no
  Table = 1
  Event ID = 9991
  Font = fonts\fontin15ptbold.vek_fnt
end
