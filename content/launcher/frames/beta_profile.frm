# The beta profile dialog ("frames\beta_profile.proto_frm").
frame "beta_profile"
Size = 480, 300
Label = wnd_beta_title
Table = 1
Fade Background = 1
Filter Color = 15, 8, 1, 255
Close on ESC = 0
Font = fonts\tiresias18pt.vek_fnt
widget GUITextWidget "lblMsg"
  Position = 40, 50, 0
  Size = 400, 80
  Label = wnd_beta_msg
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
  Color = 255, 255, 255, 255
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
widget GUIButton "btnCreate"
  Position = 40, 150, 0
  Size = 190, 40
  Label = wnd_beta_btn_create
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "btnChange"
  Position = 250, 150, 0
  Size = 190, 40
  Label = wnd_beta_btn_change
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "btnCancel"
  Position = 150, 226, 0
  Size = 180, 40
  Label = wnd_btn_cancel
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
