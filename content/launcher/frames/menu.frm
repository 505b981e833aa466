# The launcher's side menu ("frames\menu.proto_frm"): the current avatar as
# a button to the avatars ("LumAvatarButton" at its centre, event 0), the profile's name,
# level and rank in "prof_name", "prof_rank" (its text ends in a line break,
# so it hangs from the top) and "prof_flar", and one button
# per action with the event id the menu window acts on.
frame "menu"
Size = 300, 470
Filter Color = 15, 8, 1, 255
Fade Background = 0
Close on ESC = 1
Font = fonts\tiresias18pt.vek_fnt
widget LumAvatarButton "LumAvatarButton"
  Position = 54, 48, 0
  Size = 80, 80
  Event ID = 0
  Enabled = 1
end
widget GUITextWidget "prof_name"
  Position = 100, 14, 0
  Size = 184, 30
  Font = fonts\tiresias24pt.vek_fnt
  Color = 255, 232, 188, 130
  Horizontal align = 2
  Vertical align = 1
end
widget GUITextWidget "prof_rank"
  Position = 100, 46, 0
  Size = 184, 24
  Font = fonts\tiresias12pt.vek_fnt
  Color = 255, 255, 255, 255
  Horizontal align = 2
  Vertical align = 0
end
widget GUITextWidget "prof_flar"
  Position = 100, 70, 0
  Size = 184, 24
  Font = fonts\tiresias12pt.vek_fnt
  Color = 255, 192, 192, 192
  Horizontal align = 2
  Vertical align = 1
end
widget GUIButton "avatars"
  Position = 20, 110, 0
  Size = 260, 34
  Event ID = 0
  Label = mmenu_avatars
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "profile"
  Position = 20, 148, 0
  Size = 260, 34
  Event ID = 1
  Label = mmenu_profiles
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "awards"
  Position = 20, 186, 0
  Size = 260, 34
  Event ID = 8
  Label = mmenu_achievements
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "options"
  Position = 20, 224, 0
  Size = 260, 34
  Event ID = 2
  Label = mmenu_options
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "changelog"
  Position = 20, 262, 0
  Size = 260, 34
  Event ID = 11
  Label = mmenu_changelog
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "credits"
  Position = 20, 300, 0
  Size = 260, 34
  Event ID = 3
  Label = mmenu_credits
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "share"
  Position = 20, 338, 0
  Size = 260, 34
  Event ID = 10
  Label = mmenu_share
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "website"
  Position = 20, 376, 0
  Size = 260, 34
  Event ID = 5
  Label = mmenu_website
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "exit"
  Position = 20, 414, 0
  Size = 260, 34
  Event ID = 9
  Label = mmenu_exit
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
