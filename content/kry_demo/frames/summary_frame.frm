# The run summary ("frames\summary_frame.proto_frm"): the avatar score
# counted up, the rank it gives, the badges and achievements stamped along
# the row near the bottom (drawn by the code at y 708 to 728), and ok.
# "gr_avt": the profile's avatar left of the score (its holder is the
# avatar's centre, where the unlock's burst and the flight back land; the
# launcher puts its avatar widget there with the holder's event id) with
# the profile's name, and right of it the avatar under research with what
# the score must reach for it (its picture centred on the research square
# at 515..575, 313..373; the code frames it with the launcher's avatar
# frame), and below, the research's bar "next_avt", which the code draws
# with the launcher's drawer through its holder "next_avt_look".
# "gr_score": under the rank's lines the rank's bar "bar_rank", which the
# code draws with the launcher's drawer through its holder "bar_setter".
frame "summary_frame"
Size = 702, 880
Label = wnd_summary_title
Table = 1
Fade Background = 0
Font = fonts\fontin15ptbold.vek_fnt
widget GUITextWidget "lbl_score"
  Position = 111, 150, 0
  Size = 480, 40
  Label = wnd_summary_score
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 235, 225, 205, 255
  Horizontal align = 2
  Vertical align = 1
end
widget GUITextWidget "lbl_score_val"
  Position = 111, 220, 0
  Size = 480, 60
  Label = wnd_summary_score
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 255, 215, 120, 255
  Horizontal align = 2
  Vertical align = 1
end
widget GUITextWidget "lbl_rank"
  Position = 111, 330, 0
  Size = 480, 40
  Label = wnd_summary_rank
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 235, 225, 205, 255
  Horizontal align = 2
  Vertical align = 1
end
widget GUITextWidget "lbl_rank_val"
  Position = 111, 380, 0
  Size = 480, 40
  Label = wnd_summary_rank
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 255, 215, 120, 255
  Horizontal align = 2
  Vertical align = 1
end
widget GUITextWidget "lbl_next_rank_val"
  Position = 111, 430, 0
  Size = 480, 40
  Label = wnd_summary_rank
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 200, 190, 170, 255
  Horizontal align = 2
  Vertical align = 1
end
widget GUIButton "ok"
  Position = 251, 790, 0
  Size = 200, 50
  Label = wnd_summary_ok
  Table = 1
  Event ID = 2
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIWidget "gr_avt"
  Position = 0, 0, 0
  Size = 0, 0
  widget GUIWidget "avt_holder"
    Position = 115, 345, 0
    Size = 0, 0
    Event ID = 50
  end
  widget GUITextWidget "prof_name"
    Position = 15, 425, 0
    Size = 200, 30
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 235, 225, 205, 255
    Horizontal align = 2
    Vertical align = 1
  end
  widget GUIWidget "progBar"
    Position = 445, 300, 0
    Size = 0, 0
    widget GUIWidget "next_avatar"
      Position = 100, 43, 0
      Size = 0, 0
      widget GUISpriteWidget "spr_next_av"
        Position = 0, 0, 0
        Size = 0.34, 0.34
      end
      widget GUISpriteWidget "spr_frame"
        Position = 0, 0, 0
        Size = 0.75, 0.75
      end
    end
    widget GUITextWidget "lbl_to_next"
      Position = 0, 95, 0
      Size = 200, 24
      Font = fonts\fontin11pt.vek_fnt
      Color = 200, 190, 170, 255
      Horizontal align = 2
    end
    widget GUITextWidget "lbl_next_avt_val"
      Position = 0, 119, 0
      Size = 200, 30
      Font = fonts\fontin15ptbold.vek_fnt
      Color = 255, 215, 120, 255
      Horizontal align = 2
    end
    widget GUIDrawerSetterWidget "next_avt_look"
      Position = 0, 0, 0
      Size = 0, 0
      widget GUISlider "next_avt"
        Position = 25, 182, 0
        Size = 150, 20
        Vertical = 0
        Resolution = 100
        Knob Size = 0
        Enabled = 0
        Filter Color = 100, 200, 100, 255
      end
    end
  end
end
widget GUIWidget "gr_score"
  Position = 0, 0, 0
  Size = 0, 0
  widget GUIWidget "gr_score_lbls"
    Position = 0, 0, 0
    Size = 0, 0
    widget GUIDrawerSetterWidget "bar_setter"
      Position = 0, 0, 0
      Size = 0, 0
      widget GUIProgressbar "bar_rank"
        Position = 251, 482, 0
        Size = 200, 20
        Vertical = 0
        Max Progress = 100
        Enabled = 0
        Filter Color = 235, 180, 70, 255
      end
    end
  end
end
