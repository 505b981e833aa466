# The word that the rogue may now set out ("frames\char_unlock_window.proto_frm"),
# shown once: the frame puts the coloured rogue where the plain one stands and
# gives OK event id 1. The mage stays plain.
frame "char_unlock_window"
Size = 640, 410
Label = wnd_char_unlock_title
Table = 1
Fade Background = 1
Font = fonts\fontin15ptbold.vek_fnt
widget GUIButton "btn_ok"
  Position = 220, 336, 0
  Size = 200, 50
  Label = wnd_char_unlock_ok
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUITextWidget "txt_congrat"
  Position = 40, 84, 0
  Size = 560, 40
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 255, 215, 120, 255
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
widget GUIWidget "Faces"
  Position = 0, 124, 0
  Size = 640, 100
  widget GUIWidget "Rogue"
    Position = 250, 40, 0
    Size = 1, 1
    widget GUISpriteWidget "portrait"
      Position = 0, 0, 0
      Size = 1, 1
      Texture = textures\gui_kry.tex
      Sprite ID = 891
      Color = 110, 110, 110, 160
    end
    widget GUITextWidget "txt_name"
      Position = -60, 36, 0
      Size = 120, 24
      Label = class_1
      Table = 1
      Font = fonts\fontin11pt.vek_fnt
      Color = 235, 225, 205, 255
      Horizontal align = 2
    end
  end
  widget GUIWidget "Rogue_color"
    Position = 150, 40, 0
    Size = 1, 1
    widget GUISpriteWidget "portrait"
      Position = 0, 0, 0
      Size = 1, 1
      Texture = textures\gui_kry.tex
      Sprite ID = 891
    end
    widget GUITextWidget "txt_name"
      Position = -60, 36, 0
      Size = 120, 24
      Label = class_1
      Table = 1
      Font = fonts\fontin11pt.vek_fnt
      Color = 255, 215, 120, 255
      Horizontal align = 2
    end
  end
  widget GUIWidget "Mage"
    Position = 390, 40, 0
    Size = 1, 1
    widget GUISpriteWidget "portrait"
      Position = 0, 0, 0
      Size = 1, 1
      Texture = textures\gui_kry.tex
      Sprite ID = 892
      Color = 110, 110, 110, 160
    end
    widget GUITextWidget "txt_name"
      Position = -60, 36, 0
      Size = 120, 24
      Label = class_2
      Table = 1
      Font = fonts\fontin11pt.vek_fnt
      Color = 235, 225, 205, 255
      Horizontal align = 2
    end
  end
end
widget GUITextWidget "txt_msg"
  Position = 40, 236, 0
  Size = 560, 90
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 235, 225, 205, 255
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
