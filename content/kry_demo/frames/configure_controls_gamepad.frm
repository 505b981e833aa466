# The controls window's game pad page ("frames\configure_controls_gamepad.vek"):
# a note on the pad in use, the pad's fixed mapping (filled by the window)
# and its mouse emulation.
object GUIWidget "body"
Position = 0, 0, 0
Size = 760, 760
widget GUITextWidget "steam_controller_info"
  Position = 40, 130, 0
  Size = 680, 40
  Label = kry_ctrl_store_pad_info
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 230, 220, 200, 255
  Vertical align = 1
end
widget GUITextWidget "xbox_controller_info"
  Position = 40, 130, 0
  Size = 680, 40
  Label = kry_ctrl_pad_info
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 230, 220, 200, 255
  Vertical align = 1
end
widget KryGUIListBox "xbox_mapping"
  Position = 30, 180, 0
  Size = 700, 480
  Section Header Height = 36
end
widget GUICheckbox "chk_mouse_emu"
  Position = 40, 690, 0
  Size = 660, 36
  Label = kry_ctrl_mouse_emu
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
