# The display confirmation ("frames\confirm_resolution.proto_frm"): the
# countdown in "lblReverting", No and Yes.
frame "confirm_resolution"
Size = 500, 240
Label = wnd_res_title
Table = 1
Fade Background = 1
Filter Color = 15, 8, 1, 255
Close on ESC = 0
Font = fonts\tiresias18pt.vek_fnt
widget GUITextWidget "lblReverting"
  Position = 40, 50, 0
  Size = 420, 90
  Label = wnd_res_reverting_beg
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
  Color = 255, 255, 255, 255
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
widget GUIButton "btnNo"
  Position = 50, 170, 0
  Size = 180, 40
  Label = wnd_btn_no
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "btnYes"
  Position = 270, 170, 0
  Size = 180, 40
  Label = wnd_btn_yes
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
