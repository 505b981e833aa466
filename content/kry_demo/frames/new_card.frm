# The window of a card the hero has just found ("frames\new_card.proto_frm"):
# the card stands in its upper part (the identify sequence brings it there),
# below it its name, description and tags, and the buttons keep it ("resume")
# or put it into the lower bar ("resume&equip").
frame "new_card"
Size = 440, 470
Label = kry_crd_disco_title
Table = 1
Fade Background = 0
Close on ESC = 1
Font = fonts\fontin15ptbold.vek_fnt
widget GUIWidget "description"
  Position = 20, 222, 0
  Size = 400, 150
  widget GUITextWidget "card_name"
    Position = 0, 0, 0
    Size = 400, 30
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 255, 230, 170, 255
    Horizontal align = 2
    Vertical align = 1
  end
  widget GUITextWidget "card_desc"
    Position = 10, 34, 0
    Size = 380, 66
    Font = fonts\fontin11pt.vek_fnt
    Color = 235, 225, 205, 255
    Horizontal align = 2
    Vertical align = 0
    Auto Wrap = 1
  end
  widget GUITextWidget "card_tags"
    Position = 0, 104, 0
    Size = 400, 30
    Font = fonts\fontin11pt.vek_fnt
  end
end
widget GUIButton "resume&equip"
  Position = 30, 402, 0
  Size = 180, 46
  Label = kry_crd_disco_equip
  Table = 1
  Event ID = 2
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "resume"
  Position = 230, 402, 0
  Size = 180, 46
  Label = kry_crd_disco_resume
  Table = 1
  Event ID = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
