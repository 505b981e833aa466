# The word that the daredevil hero is lost ("frames\daredevil_lost_dialog.proto_frm"):
# OK closes; the hall-of-fame button, enabled only while online, closes and
# opens the hall of fame. The film of the fallen hero plays in "video".
frame "daredevil_lost_dialog"
Size = 640, 500
Label = wnd_daredevil_lost_title
Table = 1
Fade Background = 1
Font = fonts\fontin15ptbold.vek_fnt
widget KryVideoWidget "video"
  Position = 160, 64, 0
  Size = 320, 180
end
widget GUITextWidget "txt_msg"
  Position = 40, 250, 0
  Size = 560, 140
  Label = wnd_daredevil_lost_text
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 235, 225, 205, 255
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
widget GUIButton "btn_ok"
  Position = 90, 420, 0
  Size = 200, 50
  Label = wnd_daredevil_lost_ok
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "btn_show"
  Position = 350, 420, 0
  Size = 200, 50
  Label = wnd_daredevil_lost_show
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
