# The options window ("frames\options.proto_frm"): volumes, display choices,
# the buttons of the other dialogs (their captions made by the window) and Apply.
frame "options"
Size = 560, 520
Label = wnd_opt_title
Table = 1
Fade Background = 1
Filter Color = 15, 8, 1, 255
Close on ESC = 0
Font = fonts\tiresias18pt.vek_fnt
widget GUITextWidget "lblMasterVolume"
  Position = 40, 50, 0
  Size = 480, 30
  Label = wnd_opt_lbl_master_volume
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
  Color = 255, 255, 255, 255
  Horizontal align = 0
  Vertical align = 1
  Auto Wrap = 1
end
widget GUISlider "sliMasterVolume"
  Position = 40, 82, 0
  Size = 480, 20
  Vertical = 0
  Resolution = 101
end
widget GUITextWidget "lblMusicVolume"
  Position = 40, 114, 0
  Size = 480, 30
  Label = wnd_opt_lbl_music_volume
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
  Color = 255, 255, 255, 255
  Horizontal align = 0
  Vertical align = 1
  Auto Wrap = 1
end
widget GUISlider "sliMusicVolume"
  Position = 40, 146, 0
  Size = 480, 20
  Vertical = 0
  Resolution = 101
end
widget GUISeparator "sepGraphics"
  Position = 30, 186, 0
  Size = 500, 4
  Vertical = 0
end
widget GUIButton "btnResolution"
  Position = 40, 204, 0
  Size = 230, 40
  Label = 
  Table = 0
  Font = fonts\tiresias12pt.vek_fnt
end
widget GUIButton "btnGraphicsMode"
  Position = 290, 204, 0
  Size = 230, 40
  Label = 
  Table = 0
  Font = fonts\tiresias12pt.vek_fnt
end
widget GUICheckbox "cbScreenPropScaling"
  Position = 60, 262, 0
  Size = 440, 24
  Label = wnd_opt_cb_prop_scaling
  Table = 1
  Font = fonts\tiresias12pt.vek_fnt
end
widget GUICheckbox "cbVSync"
  Position = 60, 294, 0
  Size = 440, 24
  Label = wnd_opt_cb_vsync
  Table = 1
  Font = fonts\tiresias12pt.vek_fnt
end
widget GUICheckbox "cbPauseUnfocused"
  Position = 60, 326, 0
  Size = 440, 24
  Label = wnd_opt_cb_pause_unfocused
  Table = 1
  Font = fonts\tiresias12pt.vek_fnt
end
widget GUIButton "btnLanguage"
  Position = 40, 370, 0
  Size = 230, 40
  Label = 
  Table = 0
  Font = fonts\tiresias12pt.vek_fnt
end
widget GUIButton "btnExtras"
  Position = 290, 370, 0
  Size = 230, 40
  Label = wnd_opt_btn_extras
  Table = 1
  Font = fonts\tiresias12pt.vek_fnt
end
widget GUISeparator "sepBottom"
  Position = 30, 428, 0
  Size = 500, 4
  Vertical = 0
end
widget GUITextWidget "lblVersion"
  Position = 40, 452, 0
  Size = 240, 30
  Font = fonts\tiresias12pt.vek_fnt
  Color = 192, 192, 192, 255
  Vertical align = 1
end
widget GUIButton "btnApply"
  Position = 340, 446, 0
  Size = 180, 40
  Label = wnd_btn_apply
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
