# The launcher's message box ("frames\msgbox.proto_frm"): the message in
# "lblMsg" and the buttons "btnOk" and "btnCancel"; the box sets their texts
# and removes the button it does not need.
frame "msgbox"
Size = 500, 240
Fade Background = 1
Filter Color = 15, 8, 1, 255
Close on ESC = 1
Font = fonts\tiresias18pt.vek_fnt
widget GUITextWidget "lblMsg"
  Position = 40, 40, 0
  Size = 420, 120
  Font = fonts\tiresias18pt.vek_fnt
  Color = 255, 255, 255, 255
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
widget GUIButton "btnCancel"
  Position = 50, 176, 0
  Size = 180, 40
  Label = wnd_btn_cancel
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "btnOk"
  Position = 270, 176, 0
  Size = 180, 40
  Label = wnd_btn_ok
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
