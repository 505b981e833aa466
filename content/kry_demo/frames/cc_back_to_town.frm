# The crosscut screen's way back up ("frames\cc_back_to_town.vek", in the
# HUD layer while the crosscut is shown): the button "btn" (event 666),
# centred at the top of the screen by the crosscut.
object GUIFrame "cc_back_to_town"
Size = -1, -1
Fade Background = 0
widget GUIButton "btn"
  Position = 880, 7, 0
  Size = 160, 40
  Label = cc_back_to_town
  Table = 1
  Event ID = 666
  Font = fonts\fontin15ptbold.vek_fnt
end
