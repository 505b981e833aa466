# The profile management window ("frames\manage_profiles.proto_frm"): the
# profiles in "lstProfiles" (name and avatar score), the buttons beside it.
frame "manage_profiles"
Size = 580, 420
Label = wnd_prof_title_manage
Table = 1
Fade Background = 1
Filter Color = 15, 8, 1, 255
Close on ESC = 0
Font = fonts\tiresias18pt.vek_fnt
widget GUIListbox "lstProfiles"
  Position = 30, 60, 0
  Size = 320, 330
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "btnNew"
  Position = 360, 60, 0
  Size = 200, 40
  Label = wnd_prof_btn_new
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "btnRename"
  Position = 360, 110, 0
  Size = 200, 40
  Label = wnd_prof_btn_rename
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "btnDelete"
  Position = 360, 160, 0
  Size = 200, 40
  Label = wnd_prof_btn_delete
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "btnApply"
  Position = 360, 340, 0
  Size = 200, 40
  Label = wnd_prof_btn_select
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
