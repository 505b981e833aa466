# The stats window ("frames\stats_window.proto_frm"): the place of its tabs
# ("tabs_zone") and its close button (event id 1); the window puts the
# content of the chosen tab below the tabs.
frame "stats_window"
Position = 25, 70, 0
Size = 755, 950
Label = wnd_stats_title
Table = 1
Fade Background = 0
Font = fonts\fontin15ptbold.vek_fnt
widget GUIWidget "tabs_zone"
  Position = 0, 0, 0
  Size = 755, 1
end
widget GUIButton "close_button"
  Position = 680, 18, 0
  Size = 50, 40
  Label = X
  Event ID = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
