# The run summary's second page ("frames\summary_frame_todo.proto_frm"):
# what the town's people offer the hero now. The code removes the entries
# that do not apply and fills the numbers in; a section left empty shows
# "frames\nothing.vek". The buttons stay on the crosscut (3, where the first
# page's ok stood), leave to the town (2) or open the level-up window (7).
frame "summary_frame_todo"
Size = 702, 880
Label = sum_wnd_todo_title
Table = 1
Fade Background = 0
Font = fonts\fontin15ptbold.vek_fnt
widget GUIWidget "healer"
  Position = 36, 110, 0
  Size = 300, 230
  widget GUITextWidget "head"
    Position = 0, 0, 0
    Size = 300, 44
    Label = sum_wnd_healer
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 252, 218, 146, 255
    Horizontal align = 2
    Vertical align = 1
  end
  widget GUIWidget "deathrage"
    Position = 0, 60, 0
    Size = 300, 70
    widget GUITextWidget "txt"
      Position = 0, 0, 0
      Size = 300, 70
      Label = sum_wnd_healer_deathrage
      Table = 1
      Font = fonts\fontin11pt.vek_fnt
      Color = 235, 225, 205, 255
      Horizontal align = 2
      Vertical align = 1
    end
  end
  widget GUIWidget "heal"
    Position = 0, 140, 0
    Size = 300, 70
    widget GUITextWidget "txt"
      Position = 0, 0, 0
      Size = 300, 70
      Label = sum_wnd_healer_heal
      Table = 1
      Font = fonts\fontin11pt.vek_fnt
      Color = 235, 225, 205, 255
      Horizontal align = 2
      Vertical align = 1
    end
  end
end
widget GUIWidget "barmaid"
  Position = 366, 110, 0
  Size = 300, 230
  widget GUITextWidget "head"
    Position = 0, 0, 0
    Size = 300, 44
    Label = sum_wnd_barmaid
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 252, 218, 146, 255
    Horizontal align = 2
    Vertical align = 1
  end
  widget GUIWidget "cauldron"
    Position = 0, 60, 0
    Size = 300, 70
    widget GUITextWidget "txt"
      Position = 0, 0, 0
      Size = 300, 70
      Label = sum_wnd_barmaid_cauldron
      Table = 1
      Font = fonts\fontin11pt.vek_fnt
      Color = 235, 225, 205, 255
      Horizontal align = 2
      Vertical align = 1
    end
  end
  widget GUIWidget "gold_key"
    Position = 0, 140, 0
    Size = 300, 70
    widget GUITextWidget "txt"
      Position = 0, 0, 0
      Size = 300, 70
      Label = sum_wnd_barmaid_key
      Table = 1
      Font = fonts\fontin11pt.vek_fnt
      Color = 235, 225, 205, 255
      Horizontal align = 2
      Vertical align = 1
    end
  end
end
widget GUIWidget "sage"
  Position = 36, 370, 0
  Size = 300, 230
  widget GUITextWidget "head"
    Position = 0, 0, 0
    Size = 300, 44
    Label = sum_wnd_sage
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 252, 218, 146, 255
    Horizontal align = 2
    Vertical align = 1
  end
  widget GUIWidget "identify"
    Position = 0, 60, 0
    Size = 300, 70
    widget GUITextWidget "txt"
      Position = 0, 0, 0
      Size = 300, 70
      Label = sum_wnd_sage_ident
      Table = 1
      Font = fonts\fontin11pt.vek_fnt
      Color = 235, 225, 205, 255
      Horizontal align = 2
      Vertical align = 1
    end
  end
  widget GUIWidget "slot"
    Position = 0, 140, 0
    Size = 300, 70
    widget GUITextWidget "txt"
      Position = 0, 0, 0
      Size = 300, 70
      Label = sum_wnd_sage_slot
      Table = 1
      Font = fonts\fontin11pt.vek_fnt
      Color = 235, 225, 205, 255
      Horizontal align = 2
      Vertical align = 1
    end
  end
end
widget GUIWidget "gypsy"
  Position = 366, 370, 0
  Size = 300, 230
  widget GUITextWidget "head"
    Position = 0, 0, 0
    Size = 300, 44
    Label = sum_wnd_gypsy
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 252, 218, 146, 255
    Horizontal align = 2
    Vertical align = 1
  end
  widget GUIWidget "upgrade"
    Position = 0, 60, 0
    Size = 300, 70
    widget GUITextWidget "txt"
      Position = 0, 0, 0
      Size = 300, 70
      Label = sum_wnd_fortune_upgrade
      Table = 1
      Font = fonts\fontin11pt.vek_fnt
      Color = 235, 225, 205, 255
      Horizontal align = 2
      Vertical align = 1
    end
  end
  widget GUIWidget "charge"
    Position = 0, 140, 0
    Size = 300, 70
    widget GUITextWidget "txt"
      Position = 0, 0, 0
      Size = 300, 70
      Label = sum_wnd_fortune_charge
      Table = 1
      Font = fonts\fontin11pt.vek_fnt
      Color = 235, 225, 205, 255
      Horizontal align = 2
      Vertical align = 1
    end
  end
end
widget GUIWidget "level_up"
  Position = 251, 700, 0
  Size = 200, 50
  widget GUIButton "btn_lvl"
    Position = 0, 0, 0
    Size = 200, 50
    Label = sum_wnd_lvl
    Table = 1
    Event ID = 7
    Font = fonts\fontin11pt.vek_fnt
  end
end
widget GUIButton "btn_town"
  Position = 451, 790, 0
  Size = 200, 50
  Label = sum_wnd_town
  Table = 1
  Event ID = 2
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "btn_stay"
  Position = 251, 790, 0
  Size = 200, 50
  Label = sum_wnd_stay
  Table = 1
  Event ID = 3
  Font = fonts\fontin15ptbold.vek_fnt
end
