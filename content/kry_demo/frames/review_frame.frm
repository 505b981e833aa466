# Whether the player likes the game ("frames\review_frame.proto_frm"): the
# two answers, each a button over its glow; the frame fills their events.
frame "review_frame"
Size = 640, 400
Label = review_title
Table = 1
Fade Background = 1
Font = fonts\fontin15ptbold.vek_fnt
widget GUITextWidget "txt_question"
  Position = 40, 70, 0
  Size = 560, 80
  Label = review_question
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 235, 225, 205, 255
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
widget GUIWidget "Buttons"
  Position = 0, 170, 0
  Size = 640, 120
  widget GUIWidget "positive"
    Position = 90, 0, 0
    Size = 200, 100
    widget GUISpriteWidget "spr_glow"
      Position = 100, 30, 0
      Size = 1, 1
      Texture = textures\gui_kry.tex
      Sprite ID = 333
      Color = 255, 255, 255, 96
    end
    widget GUIButton "btn"
      Position = 0, 0, 0
      Size = 200, 60
      Label = review_yes
      Table = 1
      Font = fonts\fontin15ptbold.vek_fnt
    end
  end
  widget GUIWidget "negative"
    Position = 350, 0, 0
    Size = 200, 100
    widget GUISpriteWidget "spr_glow"
      Position = 100, 30, 0
      Size = 1, 1
      Texture = textures\gui_kry.tex
      Sprite ID = 333
      Color = 255, 255, 255, 96
    end
    widget GUIButton "btn"
      Position = 0, 0, 0
      Size = 200, 60
      Label = review_no
      Table = 1
      Font = fonts\fontin15ptbold.vek_fnt
    end
  end
end
widget GUICheckbox "dontshow"
  Position = 60, 300, 0
  Size = 40, 40
end
widget GUIButton "close"
  Position = 220, 320, 0
  Size = 200, 50
  Label = review_close
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
