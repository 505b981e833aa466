# The wait while something loads ("frames\loading_dialog.proto_frm"): the
# message (shown as given) and the turning marker ring of the dungeon's sheet.
frame "loading_dialog"
Size = 420, 200
Fade Background = 1
Close on ESC = 0
Font = fonts\fontin15ptbold.vek_fnt
widget GUITextWidget "lblMsg"
  Position = 30, 40, 0
  Size = 360, 50
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 235, 225, 205, 255
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
widget GUISpriteWidget "sprSpinner"
  Position = 210, 140, 0
  Size = 1, 1
  Texture = textures\dungeon.tex
  Sprite ID = 41
end
