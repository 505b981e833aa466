# What a section of the run summary's to-do page shows when nothing there
# applies ("frames\nothing.vek").
object GUITextWidget "nothing"
Position = 0, 60, 0
Size = 300, 150
Label = sum_wnd_nothing
Table = 1
Font = fonts\fontin11pt.vek_fnt
Color = 170, 160, 140, 255
Horizontal align = 2
Vertical align = 1
