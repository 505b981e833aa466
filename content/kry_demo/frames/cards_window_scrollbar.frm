# The cards window's scroll bar ("frames\cards_window_scrollbar.vek") along
# its right edge; the window sets its length and range (in pixels).
object GUIScrollbar "scrollbar"
Position = 700, 140, 0
Size = 668, 22
Vertical = 1
Resolution = 1
Displayed elements = 1
Smooth = 1
