# The fortune teller's card charging page ("frames\npc_layout_charge_cards.vek"),
# the NPC window's "npc_layout" panel: the list whose "Items" section takes
# the grid of item cards, the box that lists the full cards too, the line
# shown while none is listed, the apply button with its price and glow
# (left out with the pad), and back.
object KryGUIChargeWidget "npc_layout"
Position = 0, 0, 0
Size = 590, 600
widget KryGUIListBox "cards"
  Position = 20, 20, 0
  Size = 550, 400
  widget KryGUIListBoxSection "Items"
    Position = 0, 0, 0
    Size = 550, 180
  end
end
widget GUITextWidget "lbl_none"
  Position = 20, 180, 0
  Size = 550, 60
  Label = wnd_charge_none
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 205, 186, 146, 0
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
widget GUICheckbox "AllCards"
  Position = 40, 428, 0
  Size = 400, 32
  Label = wnd_charge_all_cards
  Table = 1
  Font = fonts\fontin11pt.vek_fnt
  Event ID = 1502
end
widget GUISeparator "separator mid"
  Position = 25, 466, 0
  Size = 540, 20
  Vertical = 0
  Table = 0
end
widget GUIButton "buy_upgr"
  Position = 120, 490, 0
  Size = 350, 40
  Label = ""
  Font = fonts\fontin15ptbold.vek_fnt
  Event ID = 1501
  widget GUITextWidget "label"
    Position = 48, 0, 0
    Size = 170, 40
    Font = fonts\fontin15ptbold.vek_fnt
    Vertical align = 1
  end
  widget GUITextWidget "cost"
    Position = 190, 0, 0
    Size = 150, 40
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 255, 220, 120, 255
    Horizontal align = 3
    Vertical align = 1
  end
  widget GUISpriteWidget "glow"
    Position = 175, 20, 0
    Size = 1, 1
    Sprite ID = 125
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
    Event ID = 1000
  end
end
