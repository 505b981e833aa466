# The fortune teller's card upgrade page ("frames\npc_layout_upgrade_cards.vek"),
# the NPC window's "npc_layout" panel: the paper the ready glow lies over,
# the place of the card slot, the rune row (its four placeholders go; the
# page lays out the slots the next level needs), the upgrade button with
# its price and glow, and back, to the rune fusion and to the downgrade.
object KryGUIUpgradeControls "npc_layout"
Position = 0, 0, 0
Size = 600, 640
widget GUISpriteWidget "decor"
  Position = 310, 300, 0
  Size = 1, 1
  Sprite ID = 355
  Color = 255, 255, 255, 0
end
widget GUITextWidget "lbl_header"
  Position = 20, 10, 0
  Size = 580, 40
  Label = npc_gypsy_upgrade_header
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 205, 186, 146, 255
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
widget GUIWidget "card"
  Position = 311, 170, 0
  Size = 1, 1
end
widget GUIWidget "cards"
  Position = 0, 0, 0
  Size = 600, 520
  widget GUIWidget "rune_1"
    Position = 131, 431, 0
    Size = 1, 1
  end
  widget GUIWidget "rune_2"
    Position = 251, 431, 0
    Size = 1, 1
  end
  widget GUIWidget "rune_3"
    Position = 371, 431, 0
    Size = 1, 1
  end
  widget GUIWidget "rune_4"
    Position = 491, 431, 0
    Size = 1, 1
  end
end
widget GUIButton "btn_upgrade"
  Position = 170, 520, 0
  Size = 280, 46
  Label = npc_gypsy_upgrade_upgrade
  Font = fonts\fontin15ptbold.vek_fnt
  widget GUITextWidget "lbl_cost"
    Position = 190, 0, 0
    Size = 84, 46
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 255, 220, 120, 255
    Horizontal align = 3
    Vertical align = 1
  end
  widget GUISpriteWidget "glow"
    Position = 140, 23, 0
    Size = 1, 1
    Sprite ID = 125
  end
  widget KryGUIButtonParam "style"
  end
end
widget GUIWidget "buttons"
  Position = 0, 580, 0
  Size = 600, 50
  widget GUIButton "back"
    Position = 5, 0, 0
    Size = 190, 46
    Label = npc_btn_back
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
  end
  widget GUIButton "fuse"
    Position = 205, 0, 0
    Size = 190, 46
    Label = npc_gypsy_upgrade_to_fuse
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
  end
  widget GUIButton "downgrade"
    Position = 405, 0, 0
    Size = 190, 46
    Label = npc_gypsy_upgrade_to_downgrade
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
  end
end
