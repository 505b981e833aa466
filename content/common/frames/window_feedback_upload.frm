# The feedback window while its form is sent ("frames\window_feedback_upload.proto_frm"):
# the spinning icon, then the outcome.
frame "window_feedback_upload"
Filter Color = 15, 8, 1, 255
Size = 700, 720
Label = feedback_title
Table = 1
Font = fonts\tiresias24pt.vek_fnt
widget GUISpriteWidget "icoProgress"
  Position = 350, 300, 0
  Texture = textures\launcher_gui.tex
  Sprite ID = 10
end
widget GUITextWidget "lblUploadResult"
  Position = 50, 400, 0
  Size = 600, 80
  Font = fonts\tiresias24pt.vek_fnt
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
