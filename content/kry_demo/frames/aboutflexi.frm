# What the game-length frame is about ("frames\aboutflexi.proto_frm"), over
# its back effect; "btn_close" closes it.
frame "aboutflexi"
Size = 760, 420
Label = cc_flexi_about_title
Table = 1
Fade Background = 1
Font = fonts\fontin15ptbold.vek_fnt
widget GUITextWidget "txt_about"
  Position = 50, 70, 0
  Size = 660, 250
  Label = cc_flexi_about_text
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 235, 225, 205, 255
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
widget GUIButton "btn_close"
  Position = 280, 340, 0
  Size = 200, 50
  Label = kry_btn_ok
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
