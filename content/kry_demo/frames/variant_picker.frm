# The variant picker ("frames\variant_picker.proto_frm"): the card's variants
# in five columns of the list "cards" (its section "section1"), and the
# close button (event id 1001).
frame "variant_picker"
Size = 680, 470
Label = frm_cardpicker_title
Table = 1
Fade Background = 0
Font = fonts\fontin15ptbold.vek_fnt
widget KryGUIListBox "cards"
  Position = 20, 70, 0
  Size = 630, 320
  Section Header Height = 0
  widget KryGUIListBoxSection "section1"
    Position = 0, 0, 0
    Size = 610, 1
  end
end
widget GUIButton "btn_close"
  Position = 240, 404, 0
  Size = 200, 46
  Label = kry_btn_close
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
