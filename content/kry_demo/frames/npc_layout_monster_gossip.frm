# The sage's bestiary page in the NPC window ("frames\npc_layout_monster_gossip.vek",
# the window's "npc_layout" child): the family's gossip ("gossip_content"),
# the strip of the family's monster types ("monster_browser": its header and
# the section the panel fills) and the way back or on.
object KryGUIMonsterGossipControls "npc_layout"
Position = 0, 0, 0
Size = 600, 754
widget GUITextWidget "gossip_content"
  Position = 50, 110, 0
  Size = 500, 300
  Font = fonts\fontin14pt.vek_fnt
  Color = 230, 215, 180, 255
  Horizontal align = 0
  Vertical align = 0
  Auto Wrap = 1
end
widget GUIWidget "monster_browser"
  Position = 20, 450, 0
  Size = 560, 190
  widget GUITextWidget "header"
    Position = 30, 0, 0
    Size = 500, 30
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 205, 186, 146, 255
    Horizontal align = 0
    Vertical align = 1
  end
  widget KryGUIListBoxSection "monsters"
    Position = 0, 40, 0
    Size = 560, 130
  end
end
widget GUIWidget "buttons"
  Position = 0, 670, 0
  Size = 600, 60
  widget GUIButton "back"
    Position = 180, 0, 0
    Size = 240, 50
    Label = npc_btn_back
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
  end
end
