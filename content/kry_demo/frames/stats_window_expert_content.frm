# The expert tab of the stats window ("frames\stats_window_expert_content.vek"):
# the list the window fills with its sections of statistics.
object GUIWidget "content"
Position = 0, 0, 0
Size = 755, 800
widget KryGUIListBox "listbox"
  Position = 30, 130, 0
  Size = 695, 654
  Section Header Height = 36
end
