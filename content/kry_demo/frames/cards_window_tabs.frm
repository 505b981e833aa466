# The cards window's tabs ("frames\cards_window_tabs.vek"): all cards (id 0)
# and upgrades (id 1), which the window adds and labels; it gives the
# control event id 2 and the width of the window; the tabs take the look's font.
object KryGUITabs "tabs"
Position = 14, 88, 0
Size = 700, 44
