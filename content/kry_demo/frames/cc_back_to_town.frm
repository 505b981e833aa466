# The crosscut screen's way back up ("frames\cc_back_to_town.vek", in the
# HUD layer while the crosscut is shown): the button "btn" (event 666),
# centred at the top of the screen by the crosscut, with the town
# reminder's mark and number at its right end (shown when the town offers
# the hero something).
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
  widget GUISpriteWidget "exclem_ico"
    Position = 152, 6, 0
    Size = 1, 1
    Texture = textures\gui_kry.tex
    Sprite ID = 809
    Color = 255, 255, 255, 0
  end
  widget GUITextWidget "exclem_txt"
    Position = 166, -5, 0
    Size = 22, 20
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 255, 232, 160, 255
    Horizontal align = 2
  end
end
