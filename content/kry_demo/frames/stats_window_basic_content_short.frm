# The basic tab of the stats window on a screen below 1100 high
# ("frames\stats_window_basic_content_short.vek"): the zones of its three parts.
object GUIWidget "content"
Position = 0, 0, 0
Size = 755, 800
widget GUIWidget "top_zone"
  Position = 30, 130, 0
  Size = 695, 280
end
widget GUIWidget "mid_zone"
  Position = 30, 400, 0
  Size = 695, 180
end
widget GUIWidget "cauldron_zone"
  Position = 30, 590, 0
  Size = 695, 180
end
