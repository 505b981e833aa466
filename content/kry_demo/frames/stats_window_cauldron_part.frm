# The basic tab's cauldron ("frames\stats_window_cauldron_part.vek"): the
# hearts, magic and prizes the cauldron holds and the price of a new one.
object GUIWidget "cauldron_part"
Position = 0, 0, 0
Size = 695, 180
widget GUITextWidget "title"
  Position = 20, 0, 0
  Size = 655, 40
  Label = wnd_stats_cauldron_title
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
  Color = 252, 218, 146, 255
  Vertical align = 1
end
widget GUIWidget "right_pane"
  Position = 20, 44, 0
  Size = 655, 130
  widget GUIWidget "prizes_pane"
    Position = 0, 0, 0
    Size = 655, 50
    widget GUITextWidget "hearts"
      Position = 0, 0, 0
      Size = 200, 44
      Font = fonts\fontin15ptbold.vek_fnt
      Color = 255, 255, 255, 255
      Vertical align = 1
    end
    widget GUITextWidget "magic"
      Position = 220, 0, 0
      Size = 200, 44
      Font = fonts\fontin15ptbold.vek_fnt
      Color = 255, 255, 255, 255
      Vertical align = 1
    end
    widget GUITextWidget "prizes"
      Position = 440, 0, 0
      Size = 200, 44
      Font = fonts\fontin15ptbold.vek_fnt
      Color = 255, 255, 255, 255
      Vertical align = 1
    end
  end
  widget GUITextWidget "cost_text"
    Position = 0, 60, 0
    Size = 655, 40
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 230, 220, 200, 255
    Vertical align = 1
  end
end
