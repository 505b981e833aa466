# The new-character window's difficulty page ("frames\difficulty_frame.proto_frm"):
# casual, normal and insane side by side (each a panel the cursor picks),
# the chosen one's description, back, close and play (creates the hero).
frame "difficulty_frame"
Size = 900, 620
Label = wnd_diff_title
Table = 1
Fade Background = 0
Close on ESC = 1
Font = fonts\fontin15ptbold.vek_fnt
widget GUIWidget "grp_casual"
  Position = 30, 70, 0
  Size = 270, 340
  widget GUISpriteWidget "img_hi"
    Position = 5, 0, 0
    Size = 1, 1
    Sprite ID = 1178
    Color = 255, 255, 255, 0
  end
  widget GUISpriteWidget "img_border"
    Position = 5, 0, 0
    Size = 1, 1
    Sprite ID = 1178
    Color = 255, 255, 255, 0
  end
  widget GUISpriteWidget "select_area"
    Position = 5, 0, 0
    Size = 1, 1
    Sprite ID = 1178
    Color = 40, 28, 16, 90
  end
  widget GUITextWidget "title"
    Position = 15, 20, 0
    Size = 240, 44
    Label = wnd_diff_casual
    Table = 1
    Font = fonts\fontinsc28pt.vek_fnt
    Color = 252, 218, 146, 255
    Horizontal align = 2
    Vertical align = 1
  end
  widget GUITextWidget "text"
    Position = 20, 80, 0
    Size = 230, 230
    Label = wnd_diff_casual_short
    Table = 1
    Font = fonts\fontin11pt.vek_fnt
    Color = 235, 225, 205, 255
    Horizontal align = 2
    Auto Wrap = 1
  end
end
widget GUIWidget "grp_normal"
  Position = 315, 70, 0
  Size = 270, 340
  widget GUISpriteWidget "img_hi"
    Position = 5, 0, 0
    Size = 1, 1
    Sprite ID = 1178
    Color = 255, 255, 255, 0
  end
  widget GUISpriteWidget "img_border"
    Position = 5, 0, 0
    Size = 1, 1
    Sprite ID = 1178
    Color = 255, 255, 255, 0
  end
  widget GUISpriteWidget "select_area"
    Position = 5, 0, 0
    Size = 1, 1
    Sprite ID = 1178
    Color = 40, 28, 16, 90
  end
  widget GUITextWidget "title"
    Position = 15, 20, 0
    Size = 240, 44
    Label = wnd_diff_normal
    Table = 1
    Font = fonts\fontinsc28pt.vek_fnt
    Color = 252, 218, 146, 255
    Horizontal align = 2
    Vertical align = 1
  end
  widget GUITextWidget "text"
    Position = 20, 80, 0
    Size = 230, 230
    Label = wnd_diff_normal_short
    Table = 1
    Font = fonts\fontin11pt.vek_fnt
    Color = 235, 225, 205, 255
    Horizontal align = 2
    Auto Wrap = 1
  end
end
widget GUIWidget "grp_insane"
  Position = 600, 70, 0
  Size = 270, 340
  widget GUISpriteWidget "img_hi"
    Position = 5, 0, 0
    Size = 1, 1
    Sprite ID = 1178
    Color = 255, 255, 255, 0
  end
  widget GUISpriteWidget "img_border"
    Position = 5, 0, 0
    Size = 1, 1
    Sprite ID = 1178
    Color = 255, 255, 255, 0
  end
  widget GUISpriteWidget "select_area"
    Position = 5, 0, 0
    Size = 1, 1
    Sprite ID = 1178
    Color = 40, 28, 16, 90
  end
  widget GUITextWidget "title"
    Position = 15, 20, 0
    Size = 240, 44
    Label = wnd_diff_insane
    Table = 1
    Font = fonts\fontinsc28pt.vek_fnt
    Color = 252, 218, 146, 255
    Horizontal align = 2
    Vertical align = 1
  end
  widget GUITextWidget "text"
    Position = 20, 80, 0
    Size = 230, 230
    Label = wnd_diff_insane_short
    Table = 1
    Font = fonts\fontin11pt.vek_fnt
    Color = 235, 225, 205, 255
    Horizontal align = 2
    Auto Wrap = 1
  end
end
widget GUIWidget "ver sep"
  Position = 0, 0, 0
  Size = 900, 20
  widget GUISpriteWidget "point_c"
    Position = 165, 426, 0
    Size = 1, 1
    Sprite ID = 1175
    Color = 255, 255, 255, 0
  end
  widget GUISpriteWidget "point_n"
    Position = 450, 426, 0
    Size = 1, 1
    Sprite ID = 1175
    Color = 255, 255, 255, 0
  end
  widget GUISpriteWidget "point_r"
    Position = 735, 426, 0
    Size = 1, 1
    Sprite ID = 1175
    Color = 255, 255, 255, 0
  end
end
widget GUIWidget "grp_description"
  Position = 40, 446, 0
  Size = 820, 90
  widget GUITextWidget "desc"
    Position = 0, 0, 0
    Size = 820, 36
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 252, 218, 146, 255
    Horizontal align = 2
    Vertical align = 1
  end
  widget GUITextWidget "desc2"
    Position = 0, 38, 0
    Size = 820, 40
    Font = fonts\fontin11pt.vek_fnt
    Color = 235, 225, 205, 255
    Horizontal align = 2
    Vertical align = 1
    Auto Wrap = 1
  end
  widget GUITextWidget "desc select"
    Position = 0, 20, 0
    Size = 820, 40
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 235, 225, 205, 255
    Horizontal align = 2
    Vertical align = 1
  end
end
widget GUIButton "back"
  Position = 40, 548, 0
  Size = 200, 50
  Label = kry_btn_back
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "close"
  Position = 350, 548, 0
  Size = 200, 50
  Label = kry_btn_close
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "play"
  Position = 660, 548, 0
  Size = 200, 50
  Label = char_frame_play
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
