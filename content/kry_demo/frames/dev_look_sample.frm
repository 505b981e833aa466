# A frame of every widget kind in the game's look, for the developer's
# setting KRY_DEV_FRAME (frames\dev_look_sample.proto_frm): buttons of each
# type, check boxes, an input and a key-select box, scroll bars, separators
# of each style, an inner frame with a text, a sprite and the engine's list
# box (Escape closes it).
frame "dev_look_sample"
Size = 900, 640
Label = The game's look
Table = 0
Fade Background = 1
widget GUIButton "btnNormal"
  Position = 40, 100, 0
  Size = 190, 40
  Label = Normal
  Table = 0
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "btnToggle"
  Position = 250, 100, 0
  Size = 190, 40
  Label = Toggle
  Table = 0
  Font = fonts\fontin15ptbold.vek_fnt
  Toggle = 1
end
widget GUIButton "btnDisabled"
  Position = 460, 100, 0
  Size = 190, 40
  Label = Disabled
  Table = 0
  Font = fonts\fontin15ptbold.vek_fnt
  Enabled = 0
end
widget GUIButton "btnInactive"
  Position = 670, 100, 0
  Size = 190, 40
  Label = Inactive
  Table = 0
  Font = fonts\fontin15ptbold.vek_fnt
  widget KryGUIButtonParam "style"
    Active = 0
  end
end
widget GUICheckbox "chkOne"
  Position = 40, 166, 0
  Size = 200, 30
  Label = A check box
  Table = 0
end
widget GUICheckbox "chkTwo"
  Position = 260, 166, 0
  Size = 200, 30
  Label = Checked
  Table = 0
  Checked = 1
end
widget GUICheckbox "chkOff"
  Position = 480, 166, 0
  Size = 200, 30
  Label = Disabled
  Table = 0
  Checked = 1
  Enabled = 0
end
widget GUISeparator "sepPlain"
  Position = 40, 212, 0
  Size = 820, 20
  Vertical = 0
  Label = Separator
  Table = 0
end
widget GUIInputbox "inpName"
  Position = 40, 248, 0
  Size = 300, 34
  Label = Type here
  Table = 0
end
widget GUIKeySelectBox "keyAction"
  Position = 360, 248, 0
  Size = 200, 34
  Label = Q
  Table = 0
end
widget GUIScrollbar "barAcross"
  Position = 580, 257, 0
  Size = 220, 16
  Vertical = 0
  Resolution = 5
  Displayed elements = 1
  Smooth = 0
end
widget GUIScrollbar "barDown"
  Position = 840, 248, 0
  Size = 330, 16
  Vertical = 1
  Resolution = 10
  Displayed elements = 3
  Smooth = 0
end
widget GUIInnerFrame "innText"
  Position = 40, 304, 0
  Size = 380, 120
end
widget GUITextWidget "lblInner"
  Position = 55, 318, 0
  Size = 350, 96
  Label = An inner frame holds this text; the paper of the frame shows through.
  Table = 0
  Font = fonts\fontin14pt.vek_fnt
  Color = 205, 186, 146, 255
  Auto Wrap = 1
end
widget GUISeparator "sepOrnament"
  Position = 440, 304, 0
  Size = 400, 30
  Vertical = 0
  Label = Ornament
  Table = 0
  widget KryGUISeparatorParam "style"
    Separator style = 8
  end
end
widget GUISeparator "sepDouble"
  Position = 440, 344, 0
  Size = 400, 30
  Vertical = 0
  Label = Double
  Table = 0
  widget KryGUISeparatorParam "style"
    Separator style = 6
  end
end
widget GUIButton "btnBar"
  Position = 440, 392, 0
  Size = 120, 40
  Label = Bar
  Table = 0
  Font = fonts\fontin15ptbold.vek_fnt
  widget KryGUIButtonParam "style"
    Button type = 3
  end
end
widget GUIButton "btnSquare"
  Position = 580, 392, 0
  Size = 60, 40
  Label =
  Table = 0
  Font = fonts\fontin15ptbold.vek_fnt
  widget KryGUIButtonParam "style"
    Button type = 4
    Mini button\Texture = textures\gui_kry.tex
    Mini button\Sprite id = 1177
    Mini button\Sprite scale = 0.7, 0.7
  end
end
widget GUIButton "btnFlat"
  Position = 660, 392, 0
  Size = 180, 40
  Label = Flat
  Table = 0
  Font = fonts\fontin15ptbold.vek_fnt
  widget KryGUIButtonParam "style"
    Button type = 13
  end
end
widget GUIButton "btnProgress"
  Position = 440, 456, 0
  Size = 400, 40
  Label = Progress
  Table = 0
  Font = fonts\fontin15ptbold.vek_fnt
  widget KryGUIButtonParam "style"
    Progress = 0.4
  end
end
widget GUISpriteWidget "sprEmblem"
  Position = 80, 500, 0
  Texture = textures\gui_kry.tex
  Sprite ID = 1177
end
widget GUIListbox "lstEngine"
  Position = 140, 446, 0
  Size = 280, 110
end
