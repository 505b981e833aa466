# The dice's cost under the dice button over the crosscut
# ("frames\flexiframe_dice_tooltip.proto_frm"): "cost" with the gold icon,
# "warn" shown while the gold does not reach it (the frame then grows by 20).
frame "flexiframe_dice_tooltip"
Size = 200, 40
Font = fonts\fontin15ptbold.vek_fnt
widget GUITextWidget "cost"
  Position = 10, 5, 0
  Size = 180, 30
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 252, 218, 146, 255
  Horizontal align = 2
  Vertical align = 1
end
widget GUITextWidget "warn"
  Position = 10, 34, 0
  Size = 180, 22
  Label = cc_flexi_dice_warn
  Table = 1
  Font = fonts\fontin11pt.vek_fnt
  Color = 230, 90, 80, 0
  Horizontal align = 2
  Vertical align = 1
end
