# The pause menu of a run ("frames\in_game_menu.proto_frm"): back to the
# game, the options, the achievements, the avatars, leaving the run (the
# game is saved), the tutorials and quitting. The buttons send the menu's
# commands (5 back, 2 options, 1 achievements, 10 avatars, 3 main menu, 6
# tutorials, 4 quit).
frame "in_game_menu"
Size = 420, 580
Label = igm_title
Table = 1
Fade Background = 1
Close on ESC = 1
Font = fonts\fontin15ptbold.vek_fnt
widget GUIButton "back"
  Position = 70, 132, 0
  Size = 280, 50
  Label = igm_btn_continue
  Table = 1
  Event ID = 5
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "options"
  Position = 70, 196, 0
  Size = 280, 50
  Label = igm_btn_options
  Table = 1
  Event ID = 2
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "achievements"
  Position = 70, 260, 0
  Size = 280, 50
  Label = igm_btn_achievements
  Table = 1
  Event ID = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "avatars"
  Position = 70, 324, 0
  Size = 280, 50
  Label = igm_btn_avatars
  Table = 1
  Event ID = 10
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "main_menu"
  Position = 70, 388, 0
  Size = 280, 50
  Label = igm_btn_leave
  Table = 1
  Event ID = 3
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "tutorials"
  Position = 70, 452, 0
  Size = 280, 50
  Label = igm_btn_tutorials
  Table = 1
  Event ID = 6
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "quit"
  Position = 70, 516, 0
  Size = 280, 50
  Label = igm_btn_quit
  Table = 1
  Event ID = 4
  Font = fonts\fontin15ptbold.vek_fnt
end
