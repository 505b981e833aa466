# A researched avatar ("frames\avatar_researched.proto_frm"): its picture and
# name, a button that also closes the avatars window, a close button and the
# check box that turns the announcement off.
frame "avatar_researched"
Filter Color = 15, 8, 1, 255
Size = 520, 460
Label = wnd_avatar_researched_title
Table = 1
Fade Background = 1
Close on ESC = 0
Font = fonts\tiresias24pt.vek_fnt
widget LumAvatarWidget "avWidget"
  Position = 260, 140, 0
end
widget GUITextWidget "lblAvatarName"
  Position = 40, 225, 0
  Size = 440, 40
  Font = fonts\tiresias24pt.vek_fnt
  Color = 232, 188, 130, 255
  Horizontal align = 2
end
widget GUITextWidget "lblAvatarQuote"
  Position = 40, 270, 0
  Size = 440, 30
  Label = ""
  Font = fonts\tiresias12pt.vek_fnt
  Horizontal align = 2
end
widget GUICheckbox "chkDontShow"
  Position = 40, 320, 0
  Size = 300, 30
  Label = wnd_avatar_researched_hide
  Table = 1
  Event ID = 3
  Font = fonts\tiresias12pt.vek_fnt
end
widget GUIButton "btnOk"
  Position = 40, 390, 0
  Size = 200, 40
  Label = wnd_btn_ok
  Table = 1
  Event ID = 1
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "btnClose"
  Position = 280, 390, 0
  Size = 200, 40
  Label = wnd_avatar_researched_close
  Table = 1
  Event ID = 2
  Font = fonts\tiresias18pt.vek_fnt
end
