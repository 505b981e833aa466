# A newly unlocked avatar ("frames\avatar_unlocked.proto_frm"): its picture,
# name, quote and origin, the check box that makes it current, the share
# and close buttons.
frame "avatar_unlocked"
Filter Color = 15, 8, 1, 255
Size = 640, 560
Label = wnd_avatar_unlocked_title
Table = 1
Fade Background = 1
Close on ESC = 0
Font = fonts\tiresias24pt.vek_fnt
widget LumAvatarWidget "avWidget"
  Position = 320, 150, 0
end
widget GUITextWidget "lblAvatarName"
  Position = 40, 240, 0
  Size = 560, 40
  Font = fonts\tiresias24pt.vek_fnt
  Color = 232, 188, 130, 255
  Horizontal align = 2
end
widget GUITextWidget "lblAvatarQuote"
  Position = 60, 290, 0
  Size = 520, 50
  Font = fonts\tiresias18pt.vek_fnt
  Color = 180, 180, 180, 255
  Horizontal align = 2
  Auto Wrap = 1
end
widget GUITextWidget "lblAvatarOrigin"
  Position = 60, 370, 0
  Size = 520, 30
  Font = fonts\tiresias12pt.vek_fnt
  Horizontal align = 2
end
widget GUICheckbox "btnSet"
  Position = 60, 430, 0
  Size = 300, 30
  Label = wnd_avatar_unlocked_set
  Table = 1
  Font = fonts\tiresias12pt.vek_fnt
end
widget GUIButton "btnShare"
  Position = 60, 490, 0
  Size = 220, 40
  Label = wnd_avatars_share
  Table = 1
  Event ID = 2
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "btnClose"
  Position = 360, 490, 0
  Size = 220, 40
  Label = wnd_btn_ok
  Table = 1
  Event ID = 1
  Font = fonts\tiresias18pt.vek_fnt
end
