# The downgrade of one card ("frames\card_downgrade.proto_frm"): the card
# at "card", the runes it gives back fan out below it, the text of their
# number, and the buttons of the three steps (choose, not possible, done).
frame "card_downgrade"
Size = 620, 640
Label = frm_card_dwng_title
Table = 1
Fade Background = 1
Font = fonts\fontin15ptbold.vek_fnt
widget GUIWidget "card"
  Position = 310, 200, 0
  Size = 1, 1
end
widget GUITextWidget "lbl_desc"
  Position = 40, 470, 0
  Size = 540, 60
  Font = fonts\fontin11pt.vek_fnt
  Color = 235, 225, 205, 255
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
widget GUIButton "btn_downgrade"
  Position = 60, 560, 0
  Size = 240, 50
  Label = frm_card_dwng_btn_downgrade
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  widget GUITextWidget "lbl_cost"
    Position = 140, 0, 0
    Size = 90, 50
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 255, 220, 120, 255
    Horizontal align = 3
    Vertical align = 1
  end
end
widget GUIButton "btn_back"
  Position = 320, 560, 0
  Size = 240, 50
  Label = kry_btn_back
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "btn_back2"
  Position = 190, 560, 0
  Size = 240, 50
  Label = kry_btn_back
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "btn_ok"
  Position = 190, 560, 0
  Size = 240, 50
  Label = kry_btn_ok
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "btn_close"
  Position = 566, 10, 0
  Size = 44, 44
  Label = X
  Table = 0
  Font = fonts\fontin15ptbold.vek_fnt
end
