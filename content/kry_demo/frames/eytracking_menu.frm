# The eye-tracking options ("frames\eytracking_menu.proto_frm"): the master
# switch (event id 6), the gold and look options, apply (1) and back (3).
frame "eytracking_menu"
Size = 560, 420
Label = eyetrack_title
Table = 1
Fade Background = 1
Font = fonts\fontin15ptbold.vek_fnt
widget GUICheckbox "master"
  Position = 60, 100, 0
  Size = 440, 40
  Label = btn_eyetrack_set_mode
  Table = 1
  Event ID = 6
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUICheckbox "gold"
  Position = 100, 160, 0
  Size = 400, 40
  Label = eyetrack_gold
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUICheckbox "look"
  Position = 100, 214, 0
  Size = 400, 40
  Label = eyetrack_look
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "btn_apply"
  Position = 40, 320, 0
  Size = 220, 48
  Label = kry_btn_ok
  Table = 1
  Event ID = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "btn_back"
  Position = 300, 320, 0
  Size = 220, 48
  Label = kry_btn_back
  Table = 1
  Event ID = 3
  Font = fonts\fontin15ptbold.vek_fnt
end
