# Where to share something ("frames\share_dialog.proto_frm"): the two
# templates mark where the share buttons go.
frame "share_dialog"
Size = 460, 260
Fade Background = 1
Font = fonts\tiresias24pt.vek_fnt
widget GUIButton "btn_template_0"
  Position = 80, 80, 0
  Size = 300, 44
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "btn_template_1"
  Position = 80, 140, 0
  Size = 300, 44
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "btn_close"
  Position = 410, 14, 0
  Size = 36, 36
  widget LumGUIParamObject "style"
    Button type = 5
  end
end
