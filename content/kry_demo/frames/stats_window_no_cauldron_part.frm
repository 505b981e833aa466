# The basic tab's cauldron place while the hero has none
# ("frames\stats_window_no_cauldron_part.vek").
object GUIWidget "no_cauldron_part"
Position = 0, 0, 0
Size = 695, 180
widget GUITextWidget "title"
  Position = 20, 0, 0
  Size = 655, 80
  Label = wnd_stats_no_cauldron
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 200, 190, 170, 255
  Vertical align = 1
end
