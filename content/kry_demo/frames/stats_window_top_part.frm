# The basic tab's top ("frames\stats_window_top_part.vek"): the hero's
# portrait ("face", its texture set by class and rank), name and class, and
# the rows of the next rank, the experience and the next level: labels in
# "left_text", values in "right_text".
object GUIWidget "top_part"
Position = 0, 0, 0
Size = 695, 280
widget GUISpriteWidget "face"
  Position = 20, 10, 0
  Size = 1, 1
end
widget GUITextWidget "name"
  Position = 270, 10, 0
  Size = 420, 44
  Font = fonts\fontinsc28pt.vek_fnt
  Color = 252, 218, 146, 255
  Vertical align = 1
end
widget GUITextWidget "class"
  Position = 270, 58, 0
  Size = 420, 34
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 230, 220, 200, 255
  Vertical align = 1
end
widget GUIWidget "left_text"
  Position = 270, 120, 0
  Size = 300, 130
  widget GUITextWidget "next_rank_lvl"
    Position = 0, 0, 0
    Size = 300, 36
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 200, 190, 170, 255
    Horizontal align = 0
    Vertical align = 1
  end
  widget GUITextWidget "exp"
    Position = 0, 44, 0
    Size = 300, 36
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 200, 190, 170, 255
    Horizontal align = 0
    Vertical align = 1
  end
  widget GUITextWidget "next_lvl_exp"
    Position = 0, 88, 0
    Size = 300, 36
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 200, 190, 170, 255
    Horizontal align = 0
    Vertical align = 1
  end
end
widget GUIWidget "right_text"
  Position = 530, 120, 0
  Size = 150, 130
  widget GUITextWidget "next_rank_lvl"
    Position = 0, 0, 0
    Size = 150, 36
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 255, 255, 255, 255
    Horizontal align = 3
    Vertical align = 1
  end
  widget GUITextWidget "exp"
    Position = 0, 44, 0
    Size = 150, 36
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 255, 255, 255, 255
    Horizontal align = 3
    Vertical align = 1
  end
  widget GUITextWidget "next_lvl_exp"
    Position = 0, 88, 0
    Size = 150, 36
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 255, 255, 255, 255
    Horizontal align = 3
    Vertical align = 1
  end
end
