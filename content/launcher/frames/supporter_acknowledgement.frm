# Thanks to a supporter ("frames\supporter_acknowledgement.proto_frm"): the
# nickname and e-mail address for the supporter list, and three buttons.
frame "supporter_acknowledgement"
Filter Color = 15, 8, 1, 255
Size = 700, 500
Label = supporter_ack_title
Table = 1
Fade Background = 1
Font = fonts\tiresias24pt.vek_fnt
widget GUITextWidget "lblText"
  Position = 50, 70, 0
  Size = 600, 110
  Label = supporter_ack_text
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
  Auto Wrap = 1
end
widget GUITextWidget "lblNick"
  Position = 50, 190, 0
  Size = 600, 24
  Label = supporter_ack_nick
  Table = 1
  Font = fonts\tiresias12pt.vek_fnt
end
widget GUIInputbox "in_nick"
  Position = 50, 216, 0
  Size = 600, 40
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUITextWidget "lblEmail"
  Position = 50, 270, 0
  Size = 600, 24
  Label = supporter_ack_email
  Table = 1
  Font = fonts\tiresias12pt.vek_fnt
end
widget GUIInputbox "in_email"
  Position = 50, 296, 0
  Size = 600, 40
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "btn_deny"
  Position = 50, 420, 0
  Size = 180, 44
  Label = supporter_ack_deny
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "btn_postpone"
  Position = 260, 420, 0
  Size = 180, 44
  Label = supporter_ack_later
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "btn_send"
  Position = 470, 420, 0
  Size = 180, 44
  Label = supporter_ack_send
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
