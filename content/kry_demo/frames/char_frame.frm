# The new-character window's name page ("frames\char_frame_war.proto_frm",
# "_rog" and "_mag" alike): the name, typed or rolled with the dice ("roll"),
# the class's signature cards (the window puts them into "cards"), close,
# and play to the difficulty page.
frame "char_frame"
Size = 560, 560
Label = char_frame_title
Table = 1
Fade Background = 0
Close on ESC = 1
Font = fonts\fontin15ptbold.vek_fnt
widget GUITextWidget "lbl_prompt"
  Position = 40, 82, 0
  Size = 480, 40
  Label = char_frame_prompt
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 252, 218, 146, 255
  Horizontal align = 2
  Vertical align = 1
end
widget GUIInputbox "input_box"
  Position = 60, 132, 0
  Size = 350, 44
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "roll"
  Position = 424, 128, 0
  Size = 80, 48
  Label = char_frame_roll
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUITextWidget "lbl_rule"
  Position = 40, 184, 0
  Size = 480, 30
  Label = char_frame_rule
  Table = 1
  Font = fonts\fontin11pt.vek_fnt
  Color = 220, 200, 170, 255
  Horizontal align = 2
  Vertical align = 1
end
widget GUIWidget "signature part"
  Position = 40, 222, 0
  Size = 480, 250
  widget GUITextWidget "lbl_cards"
    Position = 0, 0, 0
    Size = 480, 30
    Label = char_frame_cards
    Table = 1
    Font = fonts\fontin11pt.vek_fnt
    Color = 252, 218, 146, 255
    Horizontal align = 2
    Vertical align = 1
  end
  widget GUIWidget "cards"
    Position = 18, 40, 0
    Size = 444, 200
  end
end
widget GUIButton "close"
  Position = 60, 480, 0
  Size = 200, 50
  Label = kry_btn_close
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "play"
  Position = 300, 480, 0
  Size = 200, 50
  Label = char_frame_next
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
