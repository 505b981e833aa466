# The options page of the pause menu ("frames\options_menu.proto_frm"): the
# launcher's settings, the controls, the difficulty (for a named hero), the game tips and
# the clock, and back. The code gives the buttons and boxes their commands.
frame "options_menu"
Size = 500, 478
Label = igm_options_title
Table = 1
Fade Background = 1
Close on ESC = 0
Font = fonts\fontin15ptbold.vek_fnt
widget GUIButton "btn_settings"
  Position = 100, 92, 0
  Size = 300, 48
  Label = igm_btn_settings
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "btn_controls"
  Position = 100, 150, 0
  Size = 300, 48
  Label = igm_btn_controls
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "btn_difficulty"
  Position = 100, 208, 0
  Size = 300, 48
  Label = igm_difficulty
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUICheckbox "chk_tips"
  Position = 100, 274, 0
  Size = 300, 36
  Label = igm_chk_no_tips
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUICheckbox "chk_clock"
  Position = 100, 320, 0
  Size = 300, 36
  Label = igm_chk_clock
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "btn_back"
  Position = 100, 394, 0
  Size = 300, 48
  Label = kry_btn_back
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
