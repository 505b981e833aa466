# The profile name window ("frames\profile.proto_frm"): the window sets the
# title and the message "lblMsg" by what it asks for, takes the name in
# "txtProfName" and shows a refused name's warning under it.
frame "profile"
Size = 460, 270
Table = 1
Fade Background = 1
Filter Color = 15, 8, 1, 255
Close on ESC = 0
Font = fonts\tiresias18pt.vek_fnt
widget GUITextWidget "lblMsg"
  Position = 30, 50, 0
  Size = 400, 44
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
  Color = 255, 255, 255, 255
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
widget GUIInputbox "txtProfName"
  Position = 80, 110, 0
  Size = 300, 32
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "btnCancel"
  Position = 40, 206, 0
  Size = 180, 40
  Label = wnd_btn_cancel
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "btnOk"
  Position = 240, 206, 0
  Size = 180, 40
  Label = wnd_btn_ok
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
