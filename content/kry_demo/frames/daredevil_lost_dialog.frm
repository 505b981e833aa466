# The word that the daredevil hero is lost ("frames\daredevil_lost_dialog.proto_frm"):
# OK closes; the hall-of-fame button, enabled only while online, closes and
# opens the hall of fame.
frame "daredevil_lost_dialog"
Size = 640, 320
Label = wnd_daredevil_lost_title
Table = 1
Fade Background = 1
Font = fonts\fontin15ptbold.vek_fnt
widget GUITextWidget "txt_msg"
  Position = 40, 70, 0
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
  Position = 90, 240, 0
  Size = 200, 50
  Label = wnd_daredevil_lost_ok
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "btn_show"
  Position = 350, 240, 0
  Size = 200, 50
  Label = wnd_daredevil_lost_show
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
