# The share window ("frames\window_share.proto_frm").
frame "window_share"
Filter Color = 15, 8, 1, 255
Size = 460, 330
Label = wnd_share_title
Table = 1
Fade Background = 1
Font = fonts\tiresias24pt.vek_fnt
widget GUIButton "btn_facebook"
  Position = 80, 80, 0
  Size = 300, 44
  Label = share_facebook
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "btn_twitter"
  Position = 80, 140, 0
  Size = 300, 44
  Label = share_twitter
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "btn_reddit"
  Position = 80, 200, 0
  Size = 300, 44
  Label = share_reddit
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "btn_exit"
  Position = 410, 14, 0
  Size = 36, 36
  Label = ""
  widget LumGUIParamObject "style"
    Button type = 5
  end
end
