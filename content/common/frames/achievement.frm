# The achievements ("frames\achievement.proto_frm"): the profile, its
# avatar (a button to the avatars), score, rank and progress at the top, the
# podium with its three chalices, and the list of achievements below.
frame "achievement"
Filter Color = 15, 8, 1, 255
Size = 1540, 940
Fade Background = 1
Close on ESC = 0
Font = fonts\tiresias12pt.vek_fnt
widget GUIWidget "grpCurrentAvatar"
  Position = 40, 60, 0
  Size = 800, 160
  widget LumAvatarButton "btnAvatar"
    Position = 80, 80, 0
    Size = 128, 128
    Enabled = 1
  end
  widget GUITextWidget "lblPlayerName"
    Position = 170, 20, 0
    Size = 400, 40
    Font = fonts\tiresias24pt.vek_fnt
    Color = 232, 188, 130, 255
  end
  widget GUIWidget "grpTotalScore"
    Position = 170, 70, 0
    Size = 300, 40
    widget GUITextWidget "lblTotalScoreCaption"
      Size = 140, 30
      Label = wnd_achiev_score_caption
      Table = 1
      Font = fonts\tiresias18pt.vek_fnt
    end
    widget GUITextWidget "lblTotalScore"
      Position = 150, 0, 0
      Size = 150, 30
      Font = fonts\tiresias18pt.vek_fnt
      Color = 255, 215, 0, 255
    end
  end
  widget GUIWidget "grpTotalProgress"
    Position = 170, 110, 0
    Size = 600, 60
    widget GUIProgressbar "prgTotalProgress"
      Position = 0, 8, 0
      Size = 360, 20
      Vertical = 0
    end
    widget GUITextWidget "lblCurrentRank"
      Position = 380, 0, 0
      Size = 260, 30
      Font = fonts\tiresias18pt.vek_fnt
    end
    widget GUITextWidget "lblNextRank"
      Position = 0, 30, 0
      Size = 360, 24
      Font = fonts\tiresias12pt.vek_fnt
      Color = 180, 180, 180, 255
    end
  end
end
widget GUIWidget "grpPodium"
  Position = 1040, 40, 0
  Size = 460, 190
  widget GUISpriteWidget "sprPodium"
    Position = 230, 150, 0
    Texture = textures\launcher_gui.tex
    Sprite ID = 130
  end
  widget GUISpriteWidget "sprChalice2"
    Position = 90, 90, 0
    Texture = textures\launcher_gui.tex
    Sprite ID = 133
  end
  widget GUISpriteWidget "sprChalice3"
    Position = 230, 70, 0
    Texture = textures\launcher_gui.tex
    Sprite ID = 135
  end
  widget GUISpriteWidget "sprChalice1"
    Position = 370, 100, 0
    Texture = textures\launcher_gui.tex
    Sprite ID = 131
  end
  widget GUITextWidget "lblChalice2Perc"
    Position = 40, 125, 0
    Size = 100, 24
    Font = fonts\tiresias18pt.vek_fnt
    Horizontal align = 2
  end
  widget GUITextWidget "lblChalice3Perc"
    Position = 180, 110, 0
    Size = 100, 24
    Font = fonts\tiresias18pt.vek_fnt
    Horizontal align = 2
  end
  widget GUITextWidget "lblChalice1Perc"
    Position = 320, 135, 0
    Size = 100, 24
    Font = fonts\tiresias18pt.vek_fnt
    Horizontal align = 2
  end
  widget GUIWidget "grpChalice2Tip"
    Position = 60, 50, 0
    Size = 60, 100
  end
  widget GUIWidget "grpChalice3Tip"
    Position = 200, 30, 0
    Size = 60, 100
  end
  widget GUIWidget "grpChalice1Tip"
    Position = 340, 60, 0
    Size = 60, 100
  end
end
# A row of the list holds the icon (108 wide) and three level columns of a
# third of the rest each; a column's title and description are 428 wide and
# its bar 409, so the list is 1440 wide: 444 a column, all of it in view.
# Its scroll bar runs 20 to 40 right of it, inside the frame.
widget GUIWidget "grpAchievements"
  Position = 50, 250, 0
  Size = 1440, 660
  widget LumWidgetListbox "lstAchievList"
    Position = 0, 0, 0
    Size = 1440, 660
    Show frame = 1
    Background Color = 0, 0, 0, 96
    First Item Color = 40, 28, 12, 160
    Odd Item Color = 30, 22, 10, 120
    Even Color = 20, 14, 6, 120
  end
end
widget GUIButton "btnExit"
  Position = 1490, 14, 0
  Size = 36, 36
  Label = ""
  widget LumGUIParamObject "style"
    Button type = 5
  end
end
