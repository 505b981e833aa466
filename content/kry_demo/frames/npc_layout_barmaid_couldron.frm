# The barmaid's cauldron page ("frames\npc_layout_barmaid_couldron.vek"), the
# NPC window's "npc_layout" panel: the barmaid's words, the counters of life,
# mana and prizes with the buy button and its price over the cauldron, the
# next purchase's price, and back.
object KryGUICauldronControls "npc_layout"
Position = 0, 0, 0
Size = 600, 754
widget GUITextWidget "quote"
  Position = 30, 90, 0
  Size = 540, 100
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 235, 225, 205, 255
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
widget GUIWidget "cauldron_place"
  Position = 200, 358, 0
  Size = 1, 1
end
widget GUIWidget "prize_counters"
  Position = 20, 198, 0
  Size = 560, 462
  widget GUIRectWidget "rect"
    Position = 5, 5, 0
    Size = 550, 452
    Color = 37, 40, 48, 128
  end
  widget GUIInnerFrame "frame"
    Position = 0, 0, 0
    Size = 560, 462
  end
  widget GUISeparator "separator"
    Position = 30, 330, 0
    Size = 500, 20
    Vertical = 0
    Table = 0
  end
  widget GUITextWidget "life"
    Position = 10, 350, 0
    Size = 180, 40
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 255, 120, 110, 255
    Horizontal align = 2
    Vertical align = 1
  end
  widget GUITextWidget "mana"
    Position = 190, 350, 0
    Size = 180, 40
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 120, 160, 255, 255
    Horizontal align = 2
    Vertical align = 1
  end
  widget GUITextWidget "prizes"
    Position = 370, 350, 0
    Size = 180, 40
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 255, 220, 120, 255
    Horizontal align = 2
    Vertical align = 1
  end
  widget GUIButton "collect"
    Position = 130, 405, 0
    Size = 300, 56
    Font = fonts\fontin15ptbold.vek_fnt
    widget GUITextWidget "label"
      Position = 20, 0, 0
      Size = 140, 56
      Font = fonts\fontin15ptbold.vek_fnt
      Horizontal align = 1
      Vertical align = 1
    end
    widget GUITextWidget "cost"
      Position = 160, 0, 0
      Size = 120, 56
      Font = fonts\fontin15ptbold.vek_fnt
      Color = 255, 220, 120, 255
      Horizontal align = 3
      Vertical align = 1
    end
    widget KryGUIButtonParam "style"
    end
  end
  widget GUIButton "help"
    Position = 470, 410, 0
    Size = 46, 46
    Label = ?
    Table = 0
    Font = fonts\fontin15ptbold.vek_fnt
    widget KryGUIButtonParam "style"
    end
  end
  widget GUITextWidget "next_cost"
    Position = 0, 395, 0
    Size = 560, 40
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 255, 220, 120, 0
    Horizontal align = 2
    Vertical align = 1
  end
end
widget GUIWidget "Buttons"
  Position = 0, 672, 0
  Size = 600, 60
  widget GUIButton "back"
    Position = 180, 0, 0
    Size = 240, 50
    Label = npc_btn_back
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
  end
end
