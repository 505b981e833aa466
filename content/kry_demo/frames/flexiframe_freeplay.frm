# The freeplay choices of the game-length frame ("frames\flexiframe_freeplay.proto_frm"):
# the tileset entries (a button, its name below it) and the four difficulty
# buttons, each with its lock.
frame "flexiframe_freeplay"
Size = 540, 640
Label = cc_flexi_fp_title
Table = 1
Fade Background = 0
Font = fonts\fontin15ptbold.vek_fnt
widget GUIWidget "tilesets"
  Position = 0, 80, 0
  Size = 540, 100
  widget GUIWidget "maze"
    Position = 40, 0, 0
    Size = 150, 90
    widget GUIButton "btn"
      Position = 0, 0, 0
      Size = 150, 50
      Font = fonts\fontin15ptbold.vek_fnt
    end
    widget GUITextWidget "label"
      Position = 0, 58, 0
      Size = 150, 30
      Font = fonts\fontin11pt.vek_fnt
      Color = 205, 186, 146, 255
      Horizontal align = 2
      Vertical align = 1
    end
    widget GUISpriteWidget "lock"
      Position = 120, 20, 0
      Size = 1, 1
      Texture = textures\gui_kry.tex
      Sprite ID = 249
      Color = 255, 255, 255, 0
    end
  end
  widget GUIWidget "catacombs"
    Position = 195, 0, 0
    Size = 150, 90
    widget GUIButton "btn"
      Position = 0, 0, 0
      Size = 150, 50
      Font = fonts\fontin15ptbold.vek_fnt
    end
    widget GUITextWidget "label"
      Position = 0, 58, 0
      Size = 150, 30
      Font = fonts\fontin11pt.vek_fnt
      Color = 205, 186, 146, 255
      Horizontal align = 2
      Vertical align = 1
    end
    widget GUISpriteWidget "lock"
      Position = 120, 20, 0
      Size = 1, 1
      Texture = textures\gui_kry.tex
      Sprite ID = 249
      Color = 255, 255, 255, 0
    end
  end
  widget GUIWidget "hell"
    Position = 350, 0, 0
    Size = 150, 90
    widget GUIButton "btn"
      Position = 0, 0, 0
      Size = 150, 50
      Font = fonts\fontin15ptbold.vek_fnt
    end
    widget GUITextWidget "label"
      Position = 0, 58, 0
      Size = 150, 30
      Font = fonts\fontin11pt.vek_fnt
      Color = 205, 186, 146, 255
      Horizontal align = 2
      Vertical align = 1
    end
    widget GUISpriteWidget "lock"
      Position = 120, 20, 0
      Size = 1, 1
      Texture = textures\gui_kry.tex
      Sprite ID = 249
      Color = 255, 255, 255, 0
    end
  end
end
widget GUIWidget "diff_buttons"
  Position = 0, 210, 0
  Size = 540, 340
  widget GUIButton "normal"
    Position = 70, 0, 0
    Size = 400, 70
    Label = cc_flexi_fp_unlocked_diff_0
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
    widget GUISpriteWidget "lock"
      Position = 370, 35, 0
      Size = 1, 1
      Texture = textures\gui_kry.tex
      Sprite ID = 249
    end
  end
  widget GUIButton "hard"
    Position = 70, 84, 0
    Size = 400, 70
    Label = cc_flexi_fp_unlocked_diff_1
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
    widget GUISpriteWidget "lock"
      Position = 370, 35, 0
      Size = 1, 1
      Texture = textures\gui_kry.tex
      Sprite ID = 249
    end
  end
  widget GUIButton "nightmare"
    Position = 70, 168, 0
    Size = 400, 70
    Label = cc_flexi_fp_unlocked_diff_2
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
    widget GUISpriteWidget "lock"
      Position = 370, 35, 0
      Size = 1, 1
      Texture = textures\gui_kry.tex
      Sprite ID = 249
    end
  end
  widget GUIButton "massacre"
    Position = 70, 252, 0
    Size = 400, 70
    Label = cc_flexi_fp_unlocked_diff_3
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
    widget GUISpriteWidget "lock"
      Position = 370, 35, 0
      Size = 1, 1
      Texture = textures\gui_kry.tex
      Sprite ID = 249
    end
  end
end
widget GUIButton "btn_close"
  Position = 484, 14, 0
  Size = 40, 40
  Label = cc_flexi_close
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
