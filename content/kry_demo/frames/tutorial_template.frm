# The full-screen tutorial ("frames\tutorial_template.proto_frm"), laid out
# for 1920 x 1080: the title with the counter of the tutorials paged
# through, back (event 7) and next (event 9), up to three sections of a
# picture ("pic" with its "params": a plain frame without the boxed style's
# title band, which would cross the picture, and no paper over it) over a
# text, the close button (event 1) with the skip-all box, and the notes of
# the hardcore and casual modes.
frame "tutorial_template"
Size = 1920, 1080
Fade Background = 1
Block input = 0
Close on ESC = 1
Font = fonts\fontin15ptbold.vek_fnt
widget GUIFrame "title_frame"
  Position = 560, 60, 0
  Size = 800, 90
  Fade Background = 0
  Block input = 0
  Close on ESC = 0
  Font = fonts\fontin15ptbold.vek_fnt
  widget GUITextWidget "title"
    Position = 30, 14, 0
    Size = 740, 44
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 255, 220, 150, 0
    Horizontal align = 2
    Vertical align = 1
  end
  widget GUITextWidget "cur_num"
    Position = 30, 58, 0
    Size = 740, 24
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 200, 190, 170, 255
    Horizontal align = 2
    Vertical align = 1
  end
end
widget GUIButton "btn_back"
  Position = 330, 78, 0
  Size = 180, 50
  Label = wnd_tutorials_back
  Table = 1
  Event ID = 7
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "btn_next"
  Position = 1410, 78, 0
  Size = 180, 50
  Label = wnd_tutorials_next
  Table = 1
  Event ID = 9
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIWidget "tut_0"
  Position = 200, 220, 0
  Size = 440, 660
  widget GUIFrame "pic"
    Position = 0, 0, 0
    Size = 440, 300
    Fade Background = 0
    Block input = 0
    Close on ESC = 0
    widget KryGUIFrameParam "params"
      Frame style = 2
      Paper treatment = 0
    end
  end
  widget GUITextWidget "txt"
    Position = 10, 320, 0
    Size = 420, 330
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 235, 225, 205, 255
    Auto Wrap = 1
  end
end
widget GUIWidget "tut_1"
  Position = 740, 220, 0
  Size = 440, 660
  widget GUIFrame "pic"
    Position = 0, 0, 0
    Size = 440, 300
    Fade Background = 0
    Block input = 0
    Close on ESC = 0
    widget KryGUIFrameParam "params"
      Frame style = 2
      Paper treatment = 0
    end
  end
  widget GUITextWidget "txt"
    Position = 10, 320, 0
    Size = 420, 330
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 235, 225, 205, 255
    Auto Wrap = 1
  end
end
widget GUIWidget "tut_2"
  Position = 1280, 220, 0
  Size = 440, 660
  widget GUIFrame "pic"
    Position = 0, 0, 0
    Size = 440, 300
    Fade Background = 0
    Block input = 0
    Close on ESC = 0
    widget KryGUIFrameParam "params"
      Frame style = 2
      Paper treatment = 0
    end
  end
  widget GUITextWidget "txt"
    Position = 10, 320, 0
    Size = 420, 330
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 235, 225, 205, 255
    Auto Wrap = 1
  end
end
widget GUITextWidget "insane"
  Position = 660, 900, 0
  Size = 600, 40
  Label = kry_tut_note_insane
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 255, 120, 100, 255
  Horizontal align = 2
end
widget GUITextWidget "casual"
  Position = 660, 900, 0
  Size = 600, 40
  Label = kry_tut_note_casual
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 150, 220, 150, 255
  Horizontal align = 2
end
widget GUIWidget "close_group"
  Position = 810, 960, 0
  Size = 300, 100
  widget GUIButton "close"
    Position = 40, 0, 0
    Size = 220, 50
    Label = wnd_tutorials_exit
    Table = 1
    Event ID = 1
    Font = fonts\fontin15ptbold.vek_fnt
  end
  widget GUICheckbox "checkbox"
    Position = 40, 58, 0
    Size = 260, 30
    Label = tut_skip_all
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
  end
end
