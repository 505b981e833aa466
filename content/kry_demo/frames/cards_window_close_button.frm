# The cards window's close button ("frames\cards_window_close_button.vek");
# the window names it "close_button", gives it event id 1 and places it at
# its top right corner.
object GUIButton "close_button"
Position = 0, 0, 0
Size = 44, 44
Label = X
Table = 0
Font = fonts\fontin15ptbold.vek_fnt
