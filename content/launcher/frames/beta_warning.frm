# The beta warning ("frames\beta_warning.proto_frm").
frame "beta_warning"
Size = 480, 260
Label = wnd_betawarn_title
Table = 1
Fade Background = 1
Filter Color = 15, 8, 1, 255
Close on ESC = 0
Font = fonts\tiresias18pt.vek_fnt
widget GUITextWidget "lblMsg"
  Position = 40, 50, 0
  Size = 400, 90
  Label = wnd_betawarn_msg
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
  Color = 255, 255, 255, 255
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
widget GUIButton "btnReject"
  Position = 40, 180, 0
  Size = 190, 40
  Label = wnd_betawarn_btn_reject
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "btnAccept"
  Position = 250, 180, 0
  Size = 190, 40
  Label = wnd_betawarn_btn_accept
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
