# A person's gossips in the NPC window ("frames\npc_layout_gossips_overview.vek",
# the window's "npc_layout" child): the list the panel fills with a button
# for each gossip heard and a lock for each still to come (the sage's also
# with the bestiary), and the way back.
object KryGUIGossipsOverviewControls "npc_layout"
Position = 0, 0, 0
Size = 600, 754
widget KryGUIListBox "listbox"
  Position = 40, 100, 0
  Size = 520, 550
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
