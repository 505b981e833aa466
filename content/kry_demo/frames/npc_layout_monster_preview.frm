# The sage's page for one monster type in the NPC window
# ("frames\npc_layout_monster_preview.vek", the window's "npc_layout" child):
# the title line, the figure drawn by the panel at (303, 220), the kill count,
# the description and the way back or to the neighbouring types.
object KryGUIMonsterViewControls "npc_layout"
Position = 0, 0, 0
Size = 600, 754
widget GUISeparator "name_separator"
  Position = 60, 90, 0
  Size = 480, 30
  Vertical = 0
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUITextWidget "kill_count"
  Position = 50, 400, 0
  Size = 500, 30
  Font = fonts\fontin14pt.vek_fnt
  Color = 205, 186, 146, 255
  Horizontal align = 1
  Vertical align = 1
end
widget GUITextWidget "gossip_content"
  Position = 50, 440, 0
  Size = 500, 200
  Font = fonts\fontin14pt.vek_fnt
  Color = 230, 215, 180, 255
  Horizontal align = 0
  Vertical align = 0
  Auto Wrap = 1
end
widget GUIWidget "buttons"
  Position = 0, 670, 0
  Size = 600, 60
  widget GUIButton "prev"
    Position = 20, 0, 0
    Size = 170, 50
    Label = npc_btn_previous
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
  end
  widget GUIButton "back"
    Position = 215, 0, 0
    Size = 170, 50
    Label = npc_btn_back
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
  end
  widget GUIButton "next"
    Position = 410, 0, 0
    Size = 170, 50
    Label = npc_btn_next
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
  end
end
