# The hall of fame ("frames\selscreen_hof.proto_frm"): the two tabs (all
# time, a season), the season's arrows under the title, the ranked rows and the close button.
frame "selscreen_hof"
Size = 820, 640
Label = daredevil_hall_of_fame_title
Table = 1
Fade Background = 1
Font = fonts\fontin15ptbold.vek_fnt
widget KryGUITabs "tabs"
  Position = 20, 92, 0
  Size = 600, 44
end
widget GUIButton "season_prev"
  Position = 640, 98, 0
  Size = 60, 36
  Label = <
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "season_next"
  Position = 710, 98, 0
  Size = 60, 36
  Label = >
  Font = fonts\fontin15ptbold.vek_fnt
end
widget KryGUIListBox "lstEntries"
  Position = 20, 148, 0
  Size = 750, 412
  Section Header Height = 0
  widget KryGUIListBoxSection "entries"
    Position = 0, 0, 0
    Size = 750, 1
  end
end
widget GUIButton "btnClose"
  Position = 310, 574, 0
  Size = 200, 46
  Label = daredevil_hall_of_fame_close
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
