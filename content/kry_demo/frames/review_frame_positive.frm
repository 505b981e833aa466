# The review question after a yes ("frames\review_frame_positive.proto_frm").
frame "review_frame_positive"
Size = 640, 340
Label = review_title
Table = 1
Fade Background = 1
Font = fonts\fontin15ptbold.vek_fnt
widget GUITextWidget "txt_answer"
  Position = 40, 70, 0
  Size = 560, 140
  Label = review_positive_text
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 235, 225, 205, 255
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
widget GUIButton "but_review"
  Position = 90, 250, 0
  Size = 200, 50
  Label = review_go
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "close"
  Position = 350, 250, 0
  Size = 200, 50
  Label = review_close
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
