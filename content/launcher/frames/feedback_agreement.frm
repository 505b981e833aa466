# Whether feedback may be sent ("frames\feedback_agreement.proto_frm").
frame "feedback_agreement"
Filter Color = 15, 8, 1, 255
Size = 700, 420
Label = feedback_agreement_title
Table = 1
Fade Background = 1
Close on ESC = 0
Font = fonts\tiresias24pt.vek_fnt
widget GUITextWidget "lblText"
  Position = 50, 70, 0
  Size = 600, 200
  Label = feedback_agreement_text
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
  Auto Wrap = 1
end
widget GUITextWidget "lblPolicy"
  Position = 50, 280, 0
  Size = 600, 30
  Label = feedback_agreement_policy
  Table = 1
  Font = fonts\tiresias12pt.vek_fnt
  Color = 255, 112, 128, 255
end
widget GUIButton "btnCancel"
  Position = 50, 340, 0
  Size = 260, 44
  Label = feedback_agreement_decline
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "btnOk"
  Position = 390, 340, 0
  Size = 260, 44
  Label = feedback_agreement_accept
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
