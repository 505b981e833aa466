# The level-up window ("frames\level_up.proto_frm"): the points left to
# spend, a button for a point of health and one for a point of mana (each
# with its big sprite, where the fireball starts), the totals, and close.
frame "level_up"
Size = 520, 364
Label = wnd_lu_title
Table = 1
Fade Background = 0
Close on ESC = 1
Font = fonts\fontin15ptbold.vek_fnt
widget GUITextWidget "lbl_counter"
  Position = 30, 96, 0
  Size = 460, 36
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 255, 255, 255, 255
  Horizontal align = 2
  Vertical align = 1
end
widget GUIButton "btn_hp"
  Position = 60, 144, 0
  Size = 180, 110
  Label = wnd_lu_btn_health
  Table = 1
  Event ID = 1
  Font = fonts\fontin15ptbold.vek_fnt
  widget GUISpriteWidget "spr_hp_big"
    Position = 90, 30, 0
    Size = 4, 4
  end
end
widget GUIButton "btn_mp"
  Position = 280, 144, 0
  Size = 180, 110
  Label = wnd_lu_btn_mana
  Table = 1
  Event ID = 2
  Font = fonts\fontin15ptbold.vek_fnt
  widget GUISpriteWidget "spr_mp_big"
    Position = 90, 30, 0
    Size = 4, 4
  end
end
widget GUITextWidget "lbl_current_hp"
  Position = 60, 260, 0
  Size = 180, 30
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 255, 200, 190, 255
  Horizontal align = 2
  Vertical align = 1
end
widget GUITextWidget "lbl_current_mp"
  Position = 280, 260, 0
  Size = 180, 30
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 190, 210, 255, 255
  Horizontal align = 2
  Vertical align = 1
end
widget GUIButton "btn_close"
  Position = 185, 300, 0
  Size = 150, 44
  Label = kry_btn_close
  Table = 1
  Event ID = 0
  Font = fonts\fontin15ptbold.vek_fnt
end
