# The run summary ("frames\summary_frame.proto_frm"): the avatar score
# counted up, the rank it gives, the badges and achievements stamped along
# the row near the bottom (drawn by the code at y 708 to 728), and ok.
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
