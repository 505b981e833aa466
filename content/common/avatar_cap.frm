# The capacity bar of the avatar tree ("data\avatar_cap.vek"), drawn above
# the last avatar the player can reach.
object GUIWidget "avatar_cap"
Position = 100, 0, 0
Size = 1000, 60
widget GUIRectWidget "line"
  Position = 0, 44, 0
  Size = 1000, 4
  Color = 200, 160, 80, 255
end
widget GUITextWidget "label"
  Position = 0, 8, 0
  Size = 1000, 30
  Label = avt_screen_cap_bar
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
  Color = 232, 188, 130, 255
  Horizontal align = 2
end
