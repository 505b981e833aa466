# The character select screen's way to the hall of fame
# ("frames\selscreen_hof.vek", at the top right; the screen gives it event id 6).
object GUIButton "selscreen_hof"
Position = 0, 0, 0
Size = 240, 40
Label = sel_hof
Table = 1
Font = fonts\fontin15ptbold.vek_fnt
