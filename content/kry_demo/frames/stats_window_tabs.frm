# The stats window's tabs ("frames\stats_window_tabs.vek"): basic (id 0) and
# expert (id 1), which the window adds and labels.
object KryGUITabs "tabs"
Position = 14, 70, 0
Size = 720, 44
