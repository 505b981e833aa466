# The tutorials to show again ("frames\tutorial_options.proto_frm"): the
# template of the boxes ("check"), the text over them and the buttons that
# close (event 1) and check or uncheck all (event 2). The frame grows with
# the boxes.
frame "tutorial_options"
Size = 400, 170
Label = wnd_tutorials_title
Table = 1
Fade Background = 1
Close on ESC = 1
Font = fonts\fontin15ptbold.vek_fnt
widget GUITextWidget "desc"
  Position = 0, 56, 0
  Size = 400, 30
  Label = wnd_tutorials_desc
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 235, 225, 205, 255
  Horizontal align = 2
end
widget GUICheckbox "check"
  Position = 0, 96, 0
  Size = 320, 20
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIWidget "close_gr"
  Position = 0, 0, 0
  Size = 460, 50
  widget GUIButton "toggle"
    Position = 0, 0, 0
    Size = 220, 50
    Label = wnd_tutorials_deselect
    Table = 1
    Event ID = 2
    Font = fonts\fontin15ptbold.vek_fnt
  end
  widget GUIButton "close"
    Position = 240, 0, 0
    Size = 220, 50
    Label = kry_btn_close
    Table = 1
    Event ID = 1
    Font = fonts\fontin15ptbold.vek_fnt
  end
end
