# The fortune teller's rune fusion page ("frames\npc_layout_fuse_runes.vek"),
# the NPC window's "npc_layout" panel: the places of the seven rune slots
# (two runes of a kind make one of the next: card_0 and card_1 make card_4,
# card_2 and card_3 card_5, card_4 and card_5 card_6), the three fuse buttons
# with their price, and back and the way to the card upgrades.
object KryGUIFuseControls "npc_layout"
Position = 0, 0, 0
Size = 600, 754
widget GUIWidget "card_0"
  Position = 70, 150, 0
  Size = 1, 1
end
widget GUIWidget "card_1"
  Position = 230, 150, 0
  Size = 1, 1
end
widget GUIWidget "card_2"
  Position = 370, 150, 0
  Size = 1, 1
end
widget GUIWidget "card_3"
  Position = 530, 150, 0
  Size = 1, 1
end
widget GUIWidget "card_4"
  Position = 150, 350, 0
  Size = 1, 1
end
widget GUIWidget "card_5"
  Position = 450, 350, 0
  Size = 1, 1
end
widget GUIWidget "card_6"
  Position = 300, 540, 0
  Size = 1, 1
end
widget GUIButton "fuse_button_1"
  Position = 50, 220, 0
  Size = 200, 46
  Label = npc_gypsy_fuse_fuse
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  widget GUITextWidget "lbl_cost"
    Position = 120, 0, 0
    Size = 70, 46
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 255, 220, 120, 255
    Horizontal align = 3
    Vertical align = 1
  end
  widget KryGUIButtonParam "style"
  end
end
widget GUIButton "fuse_button_2"
  Position = 350, 220, 0
  Size = 200, 46
  Label = npc_gypsy_fuse_fuse
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  widget GUITextWidget "lbl_cost"
    Position = 120, 0, 0
    Size = 70, 46
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 255, 220, 120, 255
    Horizontal align = 3
    Vertical align = 1
  end
  widget KryGUIButtonParam "style"
  end
end
widget GUIButton "fuse_button_3"
  Position = 200, 420, 0
  Size = 200, 46
  Label = npc_gypsy_fuse_fuse
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  widget GUITextWidget "lbl_cost"
    Position = 120, 0, 0
    Size = 70, 46
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 255, 220, 120, 255
    Horizontal align = 3
    Vertical align = 1
  end
  widget KryGUIButtonParam "style"
  end
end
widget GUIWidget "buttons"
  Position = 0, 670, 0
  Size = 600, 60
  widget GUIButton "back"
    Position = 50, 0, 0
    Size = 240, 50
    Label = kry_btn_back
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
  end
  widget GUIButton "upgr"
    Position = 310, 0, 0
    Size = 240, 50
    Label = npc_gypsy_fuse_to_upgrade
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
  end
end
