# The no-beta message ("frames\no_beta.proto_frm"): its OK button carries event 1.
frame "no_beta"
Size = 460, 240
Label = wnd_beta_title
Table = 1
Fade Background = 1
Filter Color = 15, 8, 1, 255
Close on ESC = 0
Font = fonts\tiresias18pt.vek_fnt
widget GUITextWidget "lblMsg"
  Position = 30, 50, 0
  Size = 400, 100
  Label = wnd_nobeta_msg
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
  Color = 255, 255, 255, 255
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
widget GUIButton "btnOk"
  Position = 140, 170, 0
  Size = 180, 40
  Label = wnd_btn_ok
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
  Event ID = 1
end
