# The extras dialog ("frames\wnd_extras.proto_frm"): the two lighting switches
# and OK (event 1); Escape closes it without a change.
frame "wnd_extras"
Size = 420, 260
Label = wnd_extras_title
Table = 1
Fade Background = 1
Filter Color = 15, 8, 1, 255
Close on ESC = 1
Font = fonts\tiresias18pt.vek_fnt
widget GUICheckbox "chk_razer"
  Position = 50, 70, 0
  Size = 320, 24
  Label = wnd_extras_razer
  Table = 1
  Font = fonts\tiresias12pt.vek_fnt
end
widget GUICheckbox "chk_logitech"
  Position = 50, 110, 0
  Size = 320, 24
  Label = wnd_extras_logitech
  Table = 1
  Font = fonts\tiresias12pt.vek_fnt
end
widget GUIButton "btnOk"
  Position = 120, 180, 0
  Size = 180, 40
  Label = wnd_btn_ok
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
  Event ID = 1
end
