# After a death in a mastered quest ("frames\master_quest_death.proto_frm"):
# the golden keys left, the way back to town ("btn_back", event 1) and the
# retry for the keys of the quest's level ("btn_retry", event 2, its price in
# "txt_price"). Escape does not close it.
frame "master_quest_death"
Size = 600, 330
Label = death_qm_title
Table = 1
Fade Background = 1
Font = fonts\fontin15ptbold.vek_fnt
widget GUITextWidget "txt_keys_left"
  Position = 40, 80, 0
  Size = 520, 110
  Label = death_qm_keys_left
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 235, 225, 205, 255
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
widget GUIButton "btn_back"
  Position = 50, 240, 0
  Size = 230, 50
  Label = death_qm_back
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "btn_retry"
  Position = 320, 240, 0
  Size = 230, 50
  Label = death_qm_retry
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  widget GUITextWidget "txt_price"
    Position = 146, 0, 0
    Size = 30, 50
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 242, 196, 67, 255
    Horizontal align = 3
    Vertical align = 1
  end
  widget GUISpriteWidget "spr_key"
    Position = 196, 25, 0
    Size = 1, 1
    Texture = textures\gui_kry.tex
    Sprite ID = 363
  end
  widget KryGUIButtonParam "params"
  end
end
