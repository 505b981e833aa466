# The quest master frame ("frames\master_quest.proto_frm"): the quest's
# picture, title and description, its three tiers ("cc_qm_btn_1" to
# "cc_qm_btn_3", tiers 2 to 4) each with its price in golden keys and its
# marks (locked, done, the key, above the hero's level), the stars of the
# tiers done, and the close button (event 99). The code fills them.
frame "master_frame"
Size = 820, 590
Label = cc_qm_frame_title
Table = 1
Fade Background = 1
Font = fonts\fontin15ptbold.vek_fnt
widget GUISpriteWidget "quest_icon"
  Position = 110, 175, 0
  Size = 1, 1
  Texture = textures\quest_banners.tex
  Sprite ID = 84
end
widget GUITextWidget "quest_title"
  Position = 200, 100, 0
  Size = 580, 40
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 252, 218, 146, 255
  Vertical align = 1
end
widget GUITextWidget "quest_description"
  Position = 200, 145, 0
  Size = 580, 100
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 235, 225, 205, 255
  Auto Wrap = 1
end
widget GUIButton "cc_qm_btn_1"
  Position = 190, 280, 0
  Size = 420, 60
  Label = cc_qm_btn_diff_1
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  widget KryGUIButtonParam "params"
  end
  widget GUISpriteWidget "spr_glow"
    Position = 210, 30, 0
    Size = 1, 1
    Texture = textures\gui_kry.tex
    Sprite ID = 360
    Color = 255, 255, 255, 0
  end
  widget GUISpriteWidget "spr_lock"
    Position = 34, 30, 0
    Size = 1, 1
    Texture = textures\gui_kry.tex
    Sprite ID = 249
  end
  widget GUISpriteWidget "spr_checked"
    Position = 34, 30, 0
    Size = 1, 1
    Texture = textures\gui_kry.tex
    Sprite ID = 544
    Color = 255, 255, 255, 0
  end
  widget GUITextWidget "txt_price"
    Position = 322, 0, 0
    Size = 40, 60
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 242, 196, 67, 255
    Horizontal align = 3
    Vertical align = 1
  end
  widget GUISpriteWidget "spr_key"
    Position = 384, 30, 0
    Size = 1, 1
    Texture = textures\gui_kry.tex
    Sprite ID = 363
  end
  widget GUIWidget "tip_key"
    Position = 322, 0, 0
    Size = 90, 60
  end
  widget GUISpriteWidget "spr_warning"
    Position = 440, 30, 0
    Size = 1, 1
    Texture = textures\gui_kry.tex
    Sprite ID = 809
    Color = 255, 255, 255, 0
  end
  widget GUIWidget "tip_low_level"
    Position = 424, 14, 0
    Size = 32, 32
  end
end
widget GUIButton "cc_qm_btn_2"
  Position = 190, 360, 0
  Size = 420, 60
  Label = cc_qm_btn_diff_2
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  widget KryGUIButtonParam "params"
  end
  widget GUISpriteWidget "spr_glow"
    Position = 210, 30, 0
    Size = 1, 1
    Texture = textures\gui_kry.tex
    Sprite ID = 360
    Color = 255, 255, 255, 0
  end
  widget GUISpriteWidget "spr_lock"
    Position = 34, 30, 0
    Size = 1, 1
    Texture = textures\gui_kry.tex
    Sprite ID = 249
  end
  widget GUISpriteWidget "spr_checked"
    Position = 34, 30, 0
    Size = 1, 1
    Texture = textures\gui_kry.tex
    Sprite ID = 544
    Color = 255, 255, 255, 0
  end
  widget GUITextWidget "txt_price"
    Position = 322, 0, 0
    Size = 40, 60
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 242, 196, 67, 255
    Horizontal align = 3
    Vertical align = 1
  end
  widget GUISpriteWidget "spr_key"
    Position = 384, 30, 0
    Size = 1, 1
    Texture = textures\gui_kry.tex
    Sprite ID = 363
  end
  widget GUIWidget "tip_key"
    Position = 322, 0, 0
    Size = 90, 60
  end
  widget GUISpriteWidget "spr_warning"
    Position = 440, 30, 0
    Size = 1, 1
    Texture = textures\gui_kry.tex
    Sprite ID = 809
    Color = 255, 255, 255, 0
  end
  widget GUIWidget "tip_low_level"
    Position = 424, 14, 0
    Size = 32, 32
  end
end
widget GUIButton "cc_qm_btn_3"
  Position = 190, 440, 0
  Size = 420, 60
  Label = cc_qm_btn_diff_3
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  widget KryGUIButtonParam "params"
  end
  widget GUISpriteWidget "spr_glow"
    Position = 210, 30, 0
    Size = 1, 1
    Texture = textures\gui_kry.tex
    Sprite ID = 360
    Color = 255, 255, 255, 0
  end
  widget GUISpriteWidget "spr_lock"
    Position = 34, 30, 0
    Size = 1, 1
    Texture = textures\gui_kry.tex
    Sprite ID = 249
  end
  widget GUISpriteWidget "spr_checked"
    Position = 34, 30, 0
    Size = 1, 1
    Texture = textures\gui_kry.tex
    Sprite ID = 544
    Color = 255, 255, 255, 0
  end
  widget GUITextWidget "txt_price"
    Position = 322, 0, 0
    Size = 40, 60
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 242, 196, 67, 255
    Horizontal align = 3
    Vertical align = 1
  end
  widget GUISpriteWidget "spr_key"
    Position = 384, 30, 0
    Size = 1, 1
    Texture = textures\gui_kry.tex
    Sprite ID = 363
  end
  widget GUIWidget "tip_key"
    Position = 322, 0, 0
    Size = 90, 60
  end
  widget GUISpriteWidget "spr_warning"
    Position = 440, 30, 0
    Size = 1, 1
    Texture = textures\gui_kry.tex
    Sprite ID = 809
    Color = 255, 255, 255, 0
  end
  widget GUIWidget "tip_low_level"
    Position = 424, 14, 0
    Size = 32, 32
  end
end
widget GUIWidget "stars_1"
  Position = 640, 288, 0
  Size = 44, 44
  widget GUISpriteWidget "star1"
    Position = 22, 22, 0
    Size = 1, 1
    Texture = textures\gui_kry.tex
    Sprite ID = 562
    Color = 255, 210, 70, 0
  end
end
widget GUIWidget "stars_2"
  Position = 640, 368, 0
  Size = 88, 44
  widget GUISpriteWidget "star1"
    Position = 22, 22, 0
    Size = 1, 1
    Texture = textures\gui_kry.tex
    Sprite ID = 562
    Color = 255, 210, 70, 0
  end
  widget GUISpriteWidget "star2"
    Position = 66, 22, 0
    Size = 1, 1
    Texture = textures\gui_kry.tex
    Sprite ID = 562
    Color = 255, 210, 70, 0
  end
end
widget GUIWidget "stars_3"
  Position = 640, 448, 0
  Size = 132, 44
  widget GUISpriteWidget "star1"
    Position = 22, 22, 0
    Size = 1, 1
    Texture = textures\gui_kry.tex
    Sprite ID = 562
    Color = 255, 210, 70, 0
  end
  widget GUISpriteWidget "star2"
    Position = 66, 22, 0
    Size = 1, 1
    Texture = textures\gui_kry.tex
    Sprite ID = 562
    Color = 255, 210, 70, 0
  end
  widget GUISpriteWidget "star3"
    Position = 110, 22, 0
    Size = 1, 1
    Texture = textures\gui_kry.tex
    Sprite ID = 562
    Color = 255, 210, 70, 0
  end
end
widget GUIButton "btn_close"
  Position = 310, 520, 0
  Size = 200, 50
  Label = cc_qm_close
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
