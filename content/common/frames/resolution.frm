# The resolution list ("frames\resolution.proto_frm"): the sizes with their
# marks, the show-all switch, Cancel and Apply.
frame "resolution"
Size = 460, 500
Label = wnd_res_title
Table = 1
Fade Background = 1
Filter Color = 15, 8, 1, 255
Close on ESC = 0
Font = fonts\tiresias18pt.vek_fnt
widget GUIListbox "lstResolutions"
  Position = 30, 60, 0
  Size = 400, 330
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUICheckbox "chkShowAll"
  Position = 40, 402, 0
  Size = 380, 24
  Label = wnd_res_show_all
  Table = 1
  Font = fonts\tiresias12pt.vek_fnt
end
widget GUIButton "btnCancel"
  Position = 40, 440, 0
  Size = 180, 40
  Label = wnd_btn_cancel
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "btnApply"
  Position = 240, 440, 0
  Size = 180, 40
  Label = wnd_btn_apply
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
