# The sage's identify page ("frames\npc_layout_identify_cards.vek"), the NPC
# window's "npc_layout" panel: the list that takes the unidentified cards,
# the line shown while there are none, the identify button with its price,
# the identify-all button and back.
object KryGUIIdentifyControls "npc_layout"
Position = 0, 0, 0
Size = 590, 600
widget KryGUIListBox "listbox"
  Position = 20, 20, 0
  Size = 550, 440
end
widget GUITextWidget "lbl_none"
  Position = 20, 200, 0
  Size = 550, 60
  Label = npc_sage_identify_none
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 205, 186, 146, 255
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
widget GUIButton "btn_identify"
  Position = 20, 486, 0
  Size = 270, 40
  Label = ""
  Font = fonts\fontin15ptbold.vek_fnt
  widget GUITextWidget "label"
    Position = 40, 0, 0
    Size = 160, 40
    Font = fonts\fontin15ptbold.vek_fnt
    Vertical align = 1
  end
  widget GUITextWidget "cost"
    Position = 170, 0, 0
    Size = 90, 40
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 255, 220, 120, 255
    Horizontal align = 3
    Vertical align = 1
  end
  widget GUISpriteWidget "glow"
    Position = 135, 20, 0
    Size = 1, 1
    Sprite ID = 125
  end
  widget KryGUIButtonParam "style"
  end
end
widget GUIButton "btn_all"
  Position = 300, 486, 0
  Size = 270, 40
  Label = npc_sage_identify_all_btn_label
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  widget GUITextWidget "cost"
    Position = 200, 0, 0
    Size = 60, 40
    Font = fonts\fontin15ptbold.vek_fnt
    Horizontal align = 3
    Vertical align = 1
  end
  widget KryGUIButtonParam "style"
  end
end
widget GUIWidget "buttons"
  Position = 0, 540, 0
  Size = 590, 50
  widget GUIButton "back"
    Position = 175, 0, 0
    Size = 240, 46
    Label = npc_btn_back
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
  end
end
