# The chat game bot's options ("frames\network_options.proto_frm"): the
# service tabs (the window adds "twitch" and "mixer" when the file has none),
# the connection's status line, the close button, and the viewers' options
# on the right; the window loads the service's panel ("left_panel") from
# frames\network_options_tab_twitch.vek or _mixer.vek. The window gives the
# widgets their event ids and the labels of the status and the two scroll bars.
frame "network_options"
Size = 780, 520
Label = network_options_title
Table = 1
Fade Background = 1
Close on ESC = 0
Font = fonts\fontin15ptbold.vek_fnt
widget KryGUITabs "tabs"
  Position = 30, 70, 0
  Size = 340, 44
end
widget GUITextWidget "lbl_status"
  Position = 30, 430, 0
  Size = 520, 30
  Label = ""
  Table = 0
  Auto Wrap = 0
  Font = fonts\fontin14pt.vek_fnt
  Color = 205, 186, 146, 255
end
widget GUIButton "close"
  Position = 590, 440, 0
  Size = 160, 46
  Label = network_close
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIWidget "right_panel"
  Position = 400, 80, 0
  Size = 350, 340
  widget GUICheckbox "chk_usenames"
    Position = 0, 0, 0
    Size = 340, 30
    Label = network_chk_usenames
    Table = 1
  end
  widget GUICheckbox "chk_enablepositive"
    Position = 0, 40, 0
    Size = 340, 30
    Label = network_chk_positive
    Table = 1
  end
  widget GUICheckbox "chk_enablenegative"
    Position = 0, 80, 0
    Size = 340, 30
    Label = network_chk_negative
    Table = 1
  end
  widget GUICheckbox "chk_enableposspecials"
    Position = 0, 120, 0
    Size = 340, 30
    Label = network_chk_posspecials
    Table = 1
  end
  widget GUICheckbox "chk_enablenegativespecials"
    Position = 0, 160, 0
    Size = 340, 30
    Label = network_chk_negspecials
    Table = 1
  end
  widget GUITextWidget "lbl_influence"
    Position = 0, 206, 0
    Size = 340, 26
    Label = ""
    Table = 0
    Auto Wrap = 0
    Font = fonts\fontin14pt.vek_fnt
    Color = 205, 186, 146, 255
  end
  widget GUIScrollbar "scroll_influence"
    Position = 0, 236, 0
    Size = 300, 16
    Vertical = 0
    Resolution = 3
    Displayed elements = 1
    Smooth = 0
  end
  widget GUITextWidget "lbl_voting"
    Position = 0, 270, 0
    Size = 340, 26
    Label = ""
    Table = 0
    Auto Wrap = 0
    Font = fonts\fontin14pt.vek_fnt
    Color = 205, 186, 146, 255
  end
  widget GUIScrollbar "scroll_voting"
    Position = 0, 300, 0
    Size = 300, 16
    Vertical = 0
    Resolution = 11
    Displayed elements = 1
    Smooth = 0
  end
end
