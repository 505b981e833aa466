# The avatars ("frames\avatars.proto_frm"): the tree of avatars over the
# whole width (the window lays its rows out and scrolls it), the current
# avatar and the researched one with its progress, and the two buttons.
frame "avatars"
Filter Color = 15, 8, 1, 255
Size = 1240, 1050
Label = wnd_avatars_title
Table = 1
Fade Background = 1
Close on ESC = 0
Font = fonts\tiresias24pt.vek_fnt
widget LumAvatarsTree "tree"
  Position = 0, 50, 0
  Size = 1200, 841
end
widget GUIScrollbar "Scrollbar"
  Position = 1205, 50, 0
  Size = 841, 20
  Vertical = 1
end
widget GUIWidget "currentAvatar"
  Position = 60, 895, 0
  Size = 520, 150
  widget LumAvatarWidget "avWidget"
    Position = 75, 75, 0
  end
  widget GUITextWidget "lblCurrentCaption"
    Position = 160, 20, 0
    Size = 340, 30
    Label = wnd_avatars_current
    Table = 1
    Font = fonts\tiresias12pt.vek_fnt
    Color = 180, 180, 180, 255
  end
  widget GUITextWidget "Avatar Name2"
    Position = 160, 50, 0
    Size = 340, 40
    Font = fonts\tiresias24pt.vek_fnt
    Color = 232, 188, 130, 255
  end
end
widget GUIWidget "researchedAvatar"
  Position = 600, 895, 0
  Size = 380, 150
  widget LumAvatarWidget "avWidget"
    Position = 75, 75, 0
  end
  widget GUITextWidget "lblResearchCaption"
    Position = 160, 10, 0
    Size = 220, 30
    Label = wnd_avatars_researched
    Table = 1
    Font = fonts\tiresias12pt.vek_fnt
    Color = 180, 180, 180, 255
  end
  widget GUITextWidget "Avatar Name2"
    Position = 160, 36, 0
    Size = 220, 34
    Font = fonts\tiresias18pt.vek_fnt
    Color = 232, 188, 130, 255
  end
  widget GUIProgressbar "Progressbar"
    Position = 160, 80, 0
    Size = 210, 20
    Max Progress = 100
    Vertical = 0
  end
  widget GUITextWidget "ProgressTxt"
    Position = 160, 104, 0
    Size = 210, 24
    Font = fonts\tiresias12pt.vek_fnt
  end
end
widget GUIButton "Send to website"
  Position = 990, 960, 0
  Size = 220, 40
  Label = wnd_avatars_share
  Table = 1
  Event ID = 7
  Font = fonts\tiresias18pt.vek_fnt
end
widget GUIButton "exit button"
  Position = 1190, 10, 0
  Size = 36, 36
  Event ID = 2
  Label = ""
  widget LumGUIParamObject "style"
    Button type = 5
  end
end
