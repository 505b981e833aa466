# The basic tab's middle ("frames\stats_window_mid_part.vek"): a tinted band
# ("background"), life and mana (their inline icons set by the window), the
# level-up button (event id 2) with its icon, the icon's glow and the
# button's glow, and the price of the next resurrection.
object GUIWidget "mid_part"
Position = 0, 0, 0
Size = 695, 180
widget GUISpriteWidget "background"
  Position = 0, 0, 0
  Size = 57.9, 11.25
  Texture = textures\gui_kry.tex
  Sprite ID = 337
  Color = 188, 186, 103, 24
end
widget GUITextWidget "health"
  Position = 20, 16, 0
  Size = 320, 40
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 255, 200, 190, 255
  Vertical align = 1
end
widget GUITextWidget "mana"
  Position = 20, 64, 0
  Size = 320, 40
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 190, 210, 255, 255
  Vertical align = 1
end
widget GUIButton "lvlup_btn"
  Position = 380, 24, 0
  Size = 290, 70
  Label = wnd_stats_nolvlup_lbl
  Table = 1
  Event ID = 2
  Font = fonts\fontin15ptbold.vek_fnt
  widget GUISpriteWidget "lvlup_glow"
    Position = 145, 35, 0
    Size = 1, 1
    Texture = textures\gui_kry.tex
    Sprite ID = 704
    Color = 255, 230, 160, 0
  end
  widget GUISpriteWidget "icon_glow"
    Position = 30, 35, 0
    Size = 1, 1
    Texture = textures\gui_kry.tex
    Sprite ID = 704
    Color = 252, 218, 146, 0
  end
  widget GUISpriteWidget "icon"
    Position = 30, 35, 0
    Size = 1, 1
    Texture = textures\gui_kry.tex
    Sprite ID = 336
    Color = 255, 255, 255, 150
  end
end
widget GUITextWidget "resurrection_cost"
  Position = 20, 120, 0
  Size = 655, 40
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 255, 255, 255, 255
  Vertical align = 1
end
