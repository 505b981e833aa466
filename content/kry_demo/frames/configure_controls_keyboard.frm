# The controls window's keyboard page ("frames\configure_controls_keyboard.vek"):
# the list the window fills with a row per action (its name and its key box)
# and the mouse options.
object GUIWidget "body"
Position = 0, 0, 0
Size = 760, 760
widget KryGUIListBox "listbox"
  Position = 30, 130, 0
  Size = 700, 480
  Section Header Height = 36
end
widget GUICheckbox "chk_mouse_walk"
  Position = 40, 630, 0
  Size = 660, 36
  Label = kry_ctrl_mouse_walk
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUICheckbox "chk_smart_walk"
  Position = 40, 672, 0
  Size = 660, 36
  Label = kry_ctrl_smart_walk
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUICheckbox "chk_mouse_swap"
  Position = 40, 714, 0
  Size = 660, 36
  Label = kry_ctrl_mouse_swap
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
