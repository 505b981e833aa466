# The fortune teller's rune selling page ("frames\npc_layout_sell_runes.vek"),
# the NPC window's "npc_layout" panel: the box the rune widgets are placed
# in (four a row), the sell button and back.
object KrySellRunesControls "npc_layout"
Position = 0, 0, 0
Size = 600, 600
widget GUITextWidget "lbl_header"
  Position = 10, 10, 0
  Size = 580, 40
  Label = npc_gypsy_sell_runes_header
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 205, 186, 146, 255
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
widget GUIWidget "runes"
  Position = 0, 50, 0
  Size = 600, 400
end
widget GUIButton "btn_sell"
  Position = 165, 470, 0
  Size = 270, 46
  Label = npc_gypsy_sell_runes_pick
  Font = fonts\fontin15ptbold.vek_fnt
  widget GUISpriteWidget "glow"
    Position = 135, 23, 0
    Size = 1, 1
    Sprite ID = 125
  end
end
widget GUIWidget "buttons"
  Position = 0, 540, 0
  Size = 600, 50
  widget GUIButton "back"
    Position = 180, 0, 0
    Size = 240, 46
    Label = npc_btn_back
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
  end
end
