# The window-mode dialog ("frames\graphics_mode_dialog.proto_frm"): one toggle
# button per mode and Close.
frame "graphics_mode_dialog"
Size = 360, 300
Label = wnd_mode_title
Table = 1
Fade Background = 1
Filter Color = 15, 8, 1, 255
Close on ESC = 0
Font = fonts\tiresias18pt.vek_fnt
widget GUIButton "btn_fullscreen"
  Position = 55, 60, 0
  Size = 250, 40
  Label = wnd_mode_btn_fullscreen
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
  Toggle = 1
end
widget GUIButton "btn_window"
  Position = 55, 110, 0
  Size = 250, 40
  Label = wnd_mode_btn_window
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
  Toggle = 1
end
widget GUIButton "btn_borderless"
  Position = 55, 160, 0
  Size = 250, 40
  Label = wnd_mode_btn_borderless
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
  Toggle = 1
end
widget GUIButton "btn_close"
  Position = 105, 230, 0
  Size = 150, 40
  Label = wnd_btn_close
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
