# The controls window ("frames\configure_controls.proto_frm"): its tabs
# (keyboard 1001, game pad 1002, which the window adds and labels), accept
# (event id 1) and the defaults (event id 2); the page of the chosen tab is
# put in as "body".
frame "configure_controls"
Size = 760, 860
Label = kry_ctrl_frame_title
Table = 1
Fade Background = 1
Font = fonts\fontin15ptbold.vek_fnt
widget KryGUITabs "tabs"
  Position = 20, 70, 0
  Size = 720, 44
end
widget GUIButton "btn_defaults"
  Position = 80, 780, 0
  Size = 260, 48
  Label = kry_ctrl_frame_defaults
  Table = 1
  Event ID = 2
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "btn_accept"
  Position = 420, 780, 0
  Size = 260, 48
  Label = kry_btn_ok
  Table = 1
  Event ID = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
