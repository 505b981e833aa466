# The cards that can go down a level ("frames\card_downgrade_sel.proto_frm"):
# the list "cards" (the downgrades in "section1", the disenchants in a
# section the frame adds), the box that lists equipped cards too, the
# downgrade button with its price, and back.
frame "card_downgrade_sel"
Size = 900, 700
Label = frm_card_dwng_sel_title
Table = 1
Fade Background = 0
Font = fonts\fontin15ptbold.vek_fnt
widget KryGUIListBox "cards"
  Position = 20, 100, 0
  Size = 860, 460
  widget KryGUIListBoxSection "section1"
    Position = 0, 0, 0
    Size = 840, 1
    Label = frm_card_dwng_sec_downgradable
    Table = 1
  end
end
widget GUICheckbox "chk_equipped"
  Position = 30, 570, 0
  Size = 400, 32
  Label = frm_card_dwng_show_equipped
  Table = 1
  Font = fonts\fontin11pt.vek_fnt
end
widget GUIButton "btn_downgrade"
  Position = 150, 620, 0
  Size = 280, 50
  Label = frm_card_dwng_btn_downgrade
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  widget GUITextWidget "lbl_cost"
    Position = 180, 0, 0
    Size = 90, 50
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 255, 220, 120, 255
    Horizontal align = 3
    Vertical align = 1
  end
end
widget GUIButton "btn_back"
  Position = 470, 620, 0
  Size = 280, 50
  Label = kry_btn_back
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "btn_close"
  Position = 846, 10, 0
  Size = 44, 44
  Label = X
  Table = 0
  Font = fonts\fontin15ptbold.vek_fnt
end
