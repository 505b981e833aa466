# The slot window of a hero class ("frames\character_select.proto_frm"): the
# class's three slots, each a button (events 2 to 4) with the class portrait
# ("icon") and the hero's name, level, difficulty and progress ("params"),
# and a delete button (events 5 to 7); the tick marks the slot in use.
frame "character_select"
Size = 640, 440
Fade Background = 0
Font = fonts\fontin15ptbold.vek_fnt
widget GUITextWidget "txt_title"
  Position = 30, 22, 0
  Size = 580, 40
  Font = fonts\fontinsc28pt.vek_fnt
  Color = 252, 218, 146, 255
  Horizontal align = 2
  Vertical align = 1
end
widget GUISpriteWidget "spr_tick"
  Position = 36, 120, 0
  Size = 1, 1
  Sprite ID = 544
end
widget GUIButton "slot1_btn"
  Position = 64, 76, 0
  Size = 440, 88
  Event ID = 2
  Font = fonts\fontin15ptbold.vek_fnt
  widget GUISpriteWidget "icon"
    Position = 48, 44, 0
    Size = 1, 1
    Sprite ID = 890
  end
  widget GUITextWidget "params"
    Position = 92, 8, 0
    Size = 336, 72
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 235, 225, 205, 255
    Horizontal align = 0
    Vertical align = 1
    Auto Wrap = 1
  end
end
widget GUIButton "slot1_del_btn"
  Position = 516, 95, 0
  Size = 96, 50
  Label = char_slot_delete
  Table = 1
  Event ID = 5
  Font = fonts\fontin11pt.vek_fnt
end
widget GUIButton "slot2_btn"
  Position = 64, 176, 0
  Size = 440, 88
  Event ID = 3
  Font = fonts\fontin15ptbold.vek_fnt
  widget GUISpriteWidget "icon"
    Position = 48, 44, 0
    Size = 1, 1
    Sprite ID = 890
  end
  widget GUITextWidget "params"
    Position = 92, 8, 0
    Size = 336, 72
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 235, 225, 205, 255
    Horizontal align = 0
    Vertical align = 1
    Auto Wrap = 1
  end
end
widget GUIButton "slot2_del_btn"
  Position = 516, 195, 0
  Size = 96, 50
  Label = char_slot_delete
  Table = 1
  Event ID = 6
  Font = fonts\fontin11pt.vek_fnt
end
widget GUIButton "slot3_btn"
  Position = 64, 276, 0
  Size = 440, 88
  Event ID = 4
  Font = fonts\fontin15ptbold.vek_fnt
  widget GUISpriteWidget "icon"
    Position = 48, 44, 0
    Size = 1, 1
    Sprite ID = 890
  end
  widget GUITextWidget "params"
    Position = 92, 8, 0
    Size = 336, 72
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 235, 225, 205, 255
    Horizontal align = 0
    Vertical align = 1
    Auto Wrap = 1
  end
end
widget GUIButton "slot3_del_btn"
  Position = 516, 295, 0
  Size = 96, 50
  Label = char_slot_delete
  Table = 1
  Event ID = 7
  Font = fonts\fontin11pt.vek_fnt
end
widget GUIButton "close"
  Position = 220, 378, 0
  Size = 200, 46
  Label = kry_btn_close
  Table = 1
  Event ID = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
