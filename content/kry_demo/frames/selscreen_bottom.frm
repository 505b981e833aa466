# The character select screen's bottom panel ("frames\selscreen_bottom.vek"),
# placed 1200 above the screen's bottom: one button per class (the screen
# widens the chosen one and lines the others up after it), "enter" with its
# glow, the spinner of a start being prepared and the chat game bot's button
# with its two service icons (the screen gives it event id 7). Event ids:
# 2 warrior, 3 rogue, 4 mage, 5 enter. The rogue and the mage carry the padlock of a
# locked class.
object GUIWidget "selscreen_bottom"
Position = 0, 0, 0
Size = 1920, 1200
widget GUIButton "warrior"
  Position = 40, 1096, 0
  Size = 618, 84
  Event ID = 2
  Font = fonts\fontin15ptbold.vek_fnt
  widget GUISpriteWidget "icon"
    Position = 44, 42, 0
    Size = 1, 1
    Sprite ID = 890
  end
end
widget GUIButton "rogue"
  Position = 676, 1096, 0
  Size = 140, 84
  Event ID = 3
  Font = fonts\fontin15ptbold.vek_fnt
  widget GUISpriteWidget "icon"
    Position = 44, 42, 0
    Size = 1, 1
    Sprite ID = 891
  end
  widget GUISpriteWidget "lock"
    Position = 95, 42, 0
    Size = 1, 1
    Sprite ID = 1182
  end
end
widget GUIButton "mage"
  Position = 834, 1096, 0
  Size = 140, 84
  Event ID = 4
  Font = fonts\fontin15ptbold.vek_fnt
  widget GUISpriteWidget "icon"
    Position = 44, 42, 0
    Size = 1, 1
    Sprite ID = 892
  end
  widget GUISpriteWidget "lock"
    Position = 95, 42, 0
    Size = 1, 1
    Sprite ID = 1182
  end
end
widget GUISpriteWidget "glow"
  Position = 1290, 1138, 0
  Size = 1, 1
  Sprite ID = 125
  Color = 252, 218, 146, 128
end
widget GUIButton "enter"
  Position = 1290, 1100, 0
  Size = 340, 76
  Label = create_char
  Table = 1
  Event ID = 5
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUISpriteWidget "loading_icon"
  Position = 1253, 1122, 0
  Size = 1, 1
  Sprite ID = 1179
end
widget GUIButton "twitch_button"
  Position = 1780, 1104, 0
  Size = 110, 68
  Label = ""
  Font = fonts\fontin11pt.vek_fnt
  widget GUISpriteWidget "glow"
    Position = 55, 34, 0
    Size = 1, 1
    Sprite ID = 125
  end
  widget GUISpriteWidget "ico_twitch"
    Position = 35, 34, 0
    Size = 1, 1
    Sprite ID = 1198
  end
  widget GUISpriteWidget "ico_mixer"
    Position = 75, 34, 0
    Size = 1, 1
    Sprite ID = 1199
  end
end
