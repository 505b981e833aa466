# The share dialog ("frames\share_dialog.proto_frm"): two template buttons
# that mark where the share buttons go (one per target, a step apart) and
# the close button.
frame "share_dialog"
Size = 360, 240
Filter Color = 15, 8, 1, 235
Fade Background = 1
Close on ESC = 1
Font = fonts\tiresias18pt.vek_fnt
widget GUIButton "btn_template_0"
  Position = 60, 70, 0
  Size = 240, 40
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "btn_template_1"
  Position = 60, 124, 0
  Size = 240, 40
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "btn_close"
  Position = 80, 184, 0
  Size = 200, 36
  Label = wnd_btn_cancel
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
