# The character select screen's way back to the launcher
# ("frames\selscreen_back.vek", on the top band; event id 1).
object GUIButton "back"
Position = 24, 6, 0
Size = 160, 40
Label = sel_back
Table = 1
Event ID = 1
Font = fonts\fontin15ptbold.vek_fnt
