# The feedback form ("frames\window_feedback.proto_frm"): the topic field
# and its list, the description, the six moods, the e-mail address and the
# buttons; each group's "lblError" shows when its part is missing.
frame "window_feedback"
Filter Color = 15, 8, 1, 255
Size = 700, 720
Label = feedback_title
Table = 1
Fade Background = 1
Close on ESC = 0
Font = fonts\tiresias24pt.vek_fnt
widget GUIWidget "grpTopic"
  Position = 40, 70, 0
  Size = 620, 80
  widget GUITextWidget "lblTopicCaption"
    Size = 300, 24
    Label = feedback_topic
    Table = 1
    Font = fonts\tiresias12pt.vek_fnt
  end
  widget GUIInnerFrame "frmTopic"
    Position = 0, 26, 0
    Size = 620, 40
  end
  widget GUITextWidget "lblTopic"
    Position = 12, 34, 0
    Size = 596, 30
    Label = feedback_topic_choose
    Table = 1
    Font = fonts\tiresias18pt.vek_fnt
  end
  widget GUITextWidget "lblError"
    Position = 320, 0, 0
    Size = 300, 24
    Label = feedback_error_topic
    Table = 1
    Font = fonts\tiresias12pt.vek_fnt
    Color = 255, 96, 64, 0
    Horizontal align = 1
  end
end
widget GUIWidget "grpDescription"
  Position = 40, 160, 0
  Size = 620, 240
  widget GUITextWidget "lblDescCaption"
    Size = 300, 24
    Label = feedback_description
    Table = 1
    Font = fonts\tiresias12pt.vek_fnt
  end
  widget GUIInputbox "inDesc"
    Position = 0, 26, 0
    Size = 620, 200
    Enable multiple lines = 1
    Max Label Length = 2000
    Font = fonts\tiresias18pt.vek_fnt
  end
  widget GUITextWidget "lblDescShadow"
    Position = 12, 36, 0
    Size = 596, 30
    Label = feedback_description_hint
    Table = 1
    Font = fonts\tiresias18pt.vek_fnt
  end
  widget GUITextWidget "lblError"
    Position = 320, 0, 0
    Size = 300, 24
    Label = feedback_error_description
    Table = 1
    Font = fonts\tiresias12pt.vek_fnt
    Color = 255, 96, 64, 0
    Horizontal align = 1
  end
end
widget GUIWidget "grpEmoticon"
  Position = 40, 410, 0
  Size = 620, 100
  widget GUITextWidget "lblMoodCaption"
    Size = 300, 24
    Label = feedback_mood
    Table = 1
    Font = fonts\tiresias12pt.vek_fnt
  end
  widget GUIWidget "grpFaces"
    widget GUITextWidget "face_0"
      Position = 25, 30, 0
      Size = 80, 60
      Label = ":)"
      Font = fonts\tiresias24pt.vek_fnt
      Horizontal align = 2
      Vertical align = 1
    end
    widget GUITextWidget "face_1"
      Position = 128, 30, 0
      Size = 80, 60
      Label = ":("
      Font = fonts\tiresias24pt.vek_fnt
      Horizontal align = 2
      Vertical align = 1
    end
    widget GUITextWidget "face_2"
      Position = 231, 30, 0
      Size = 80, 60
      Label = ">:("
      Font = fonts\tiresias24pt.vek_fnt
      Horizontal align = 2
      Vertical align = 1
    end
    widget GUITextWidget "face_3"
      Position = 334, 30, 0
      Size = 80, 60
      Label = ":O"
      Font = fonts\tiresias24pt.vek_fnt
      Horizontal align = 2
      Vertical align = 1
    end
    widget GUITextWidget "face_4"
      Position = 437, 30, 0
      Size = 80, 60
      Label = ":/"
      Font = fonts\tiresias24pt.vek_fnt
      Horizontal align = 2
      Vertical align = 1
    end
    widget GUITextWidget "face_5"
      Position = 540, 30, 0
      Size = 80, 60
      Label = ":P"
      Font = fonts\tiresias24pt.vek_fnt
      Horizontal align = 2
      Vertical align = 1
    end
  end
  widget GUIWidget "grpColor"
    widget GUISpriteWidget "ico_0"
      Position = 45, 40, 0
      Texture = textures\launcher_gui.tex
      Sprite ID = 101
    end
    widget GUISpriteWidget "ico_1"
      Position = 148, 40, 0
      Texture = textures\launcher_gui.tex
      Sprite ID = 101
    end
    widget GUISpriteWidget "ico_2"
      Position = 251, 40, 0
      Texture = textures\launcher_gui.tex
      Sprite ID = 101
    end
    widget GUISpriteWidget "ico_3"
      Position = 354, 40, 0
      Texture = textures\launcher_gui.tex
      Sprite ID = 101
    end
    widget GUISpriteWidget "ico_4"
      Position = 457, 40, 0
      Texture = textures\launcher_gui.tex
      Sprite ID = 101
    end
    widget GUISpriteWidget "ico_5"
      Position = 560, 40, 0
      Texture = textures\launcher_gui.tex
      Sprite ID = 101
    end
  end
  widget GUIWidget "grpBoxes"
    widget GUIWidget "box_0"
      Position = 25, 30, 0
      Size = 80, 60
    end
    widget GUIWidget "box_1"
      Position = 128, 30, 0
      Size = 80, 60
    end
    widget GUIWidget "box_2"
      Position = 231, 30, 0
      Size = 80, 60
    end
    widget GUIWidget "box_3"
      Position = 334, 30, 0
      Size = 80, 60
    end
    widget GUIWidget "box_4"
      Position = 437, 30, 0
      Size = 80, 60
    end
    widget GUIWidget "box_5"
      Position = 540, 30, 0
      Size = 80, 60
    end
  end
  widget GUITextWidget "lblError"
    Position = 320, 0, 0
    Size = 300, 24
    Label = feedback_error_mood
    Table = 1
    Font = fonts\tiresias12pt.vek_fnt
    Color = 255, 96, 64, 0
    Horizontal align = 1
  end
end
widget GUIWidget "grpEmail"
  Position = 40, 520, 0
  Size = 620, 80
  widget GUITextWidget "lblEmailCaption"
    Size = 300, 24
    Label = feedback_email
    Table = 1
    Font = fonts\tiresias12pt.vek_fnt
  end
  widget GUIInputbox "inEmail"
    Position = 0, 26, 0
    Size = 620, 40
    Max Label Length = 254
    Font = fonts\tiresias18pt.vek_fnt
  end
  widget GUITextWidget "lblEmailShadow"
    Position = 12, 34, 0
    Size = 596, 30
    Label = feedback_email_hint
    Table = 1
    Font = fonts\tiresias18pt.vek_fnt
  end
  widget GUITextWidget "lblError"
    Position = 320, 0, 0
    Size = 300, 24
    Label = feedback_error_email
    Table = 1
    Font = fonts\tiresias12pt.vek_fnt
    Color = 255, 96, 64, 0
    Horizontal align = 1
  end
end
widget GUIWidget "grpTopicSelect"
  Position = 40, 136, 0
  Size = 620, 250
  widget GUIRectWidget "rectBackground"
    Size = 620, 250
    Color = 24, 18, 8, 0
  end
  widget GUIInnerFrame "frmTopicSelect"
    Size = 620, 250
    Color = 255, 255, 255, 0
  end
  widget GUITextWidget "topic_0"
    Position = 16, 10, 0
    Size = 588, 38
    Label = feedback_topic_0
    Table = 1
    Font = fonts\tiresias18pt.vek_fnt
    Vertical align = 1
  end
  widget GUITextWidget "topic_1"
    Position = 16, 48, 0
    Size = 588, 38
    Label = feedback_topic_1
    Table = 1
    Font = fonts\tiresias18pt.vek_fnt
    Vertical align = 1
  end
  widget GUITextWidget "topic_2"
    Position = 16, 86, 0
    Size = 588, 38
    Label = feedback_topic_2
    Table = 1
    Font = fonts\tiresias18pt.vek_fnt
    Vertical align = 1
  end
  widget GUITextWidget "topic_3"
    Position = 16, 124, 0
    Size = 588, 38
    Label = feedback_topic_3
    Table = 1
    Font = fonts\tiresias18pt.vek_fnt
    Vertical align = 1
  end
  widget GUITextWidget "topic_4"
    Position = 16, 162, 0
    Size = 588, 38
    Label = feedback_topic_4
    Table = 1
    Font = fonts\tiresias18pt.vek_fnt
    Vertical align = 1
  end
  widget GUITextWidget "topic_5"
    Position = 16, 200, 0
    Size = 588, 38
    Label = feedback_topic_5
    Table = 1
    Font = fonts\tiresias18pt.vek_fnt
    Vertical align = 1
  end
end
widget GUIButton "btnExit"
  Position = 40, 640, 0
  Size = 260, 44
  Label = wnd_btn_cancel
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "btnSubmit"
  Position = 400, 640, 0
  Size = 260, 44
  Label = feedback_send
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
