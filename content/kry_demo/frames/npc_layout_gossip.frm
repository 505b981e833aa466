# A gossip told in the NPC window ("frames\npc_layout_gossip.vek", the
# window's "npc_layout" child): the first paragraph's text ("gossip_content",
# the panel adds the others below it) and the button that reveals the rest,
# goes on to the next gossip or back.
object KryGUIGossipControls "npc_layout"
Position = 0, 0, 0
Size = 600, 754
widget GUITextWidget "gossip_content"
  Position = 50, 110, 0
  Size = 500, 60
  Font = fonts\fontin14pt.vek_fnt
  Color = 230, 215, 180, 255
  Horizontal align = 0
  Vertical align = 0
  Auto Wrap = 1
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
