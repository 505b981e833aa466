# The hall of fame's filters ("frames\selscreen_hof_filter.proto_frm"): the
# classes shown, the ranking mode (one at a time) and friends only.
frame "selscreen_hof_filter"
Size = 300, 460
Label = daredevil_hall_of_fame_filter_title
Table = 1
Fade Background = 0
Font = fonts\fontin15ptbold.vek_fnt
widget GUITextWidget "txt_classes"
  Position = 24, 60, 0
  Size = 240, 30
  Label = daredevil_hall_of_fame_filter_classes
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 252, 218, 146, 255
end
widget GUIWidget "class"
  Position = 24, 90, 0
  Size = 240, 120
  widget GUICheckbox "chkClass0"
    Position = 0, 0, 0
    Size = 240, 34
    Label = class_0
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
  end
  widget GUICheckbox "chkClass1"
    Position = 0, 38, 0
    Size = 240, 34
    Label = class_1
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
  end
  widget GUICheckbox "chkClass2"
    Position = 0, 76, 0
    Size = 240, 34
    Label = class_2
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
  end
end
widget GUITextWidget "txt_ranking"
  Position = 24, 216, 0
  Size = 240, 30
  Label = daredevil_hall_of_fame_filter_ranking
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 252, 218, 146, 255
end
widget GUIWidget "ranking"
  Position = 24, 246, 0
  Size = 240, 120
  widget GUICheckbox "rbRanking0"
    Position = 0, 0, 0
    Size = 240, 34
    Label = daredevil_hall_of_fame_mode_0
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
  end
  widget GUICheckbox "rbRanking1"
    Position = 0, 38, 0
    Size = 240, 34
    Label = daredevil_hall_of_fame_mode_1
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
  end
  widget GUICheckbox "rbRanking2"
    Position = 0, 76, 0
    Size = 240, 34
    Label = daredevil_hall_of_fame_mode_2
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
  end
end
widget GUICheckbox "chkFriendsOnly"
  Position = 24, 380, 0
  Size = 240, 34
  Label = daredevil_hall_of_fame_friends_only
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
