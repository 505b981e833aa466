# The game-length frame ("frames\flexiframe.proto_frm"), layouts 0 and 1:
# the slider stands in "flexi_slider"; the frame lays the five length presets
# out from the two templates and fills the rewards. A preset's play time is
# set right, clear of its name and of the padlock; the per-cent sign and the
# gold coin are moved just right of their numbers' text.
frame "flexiframe"
Size = 540, 830
Label = cc_flexi_title
Table = 1
Fade Background = 0
Font = fonts\fontin15ptbold.vek_fnt
widget GUIWidget "head_section"
  Position = 0, 76, 0
  Size = 540, 70
  widget GUITextWidget "txt_head"
    Position = 40, 0, 0
    Size = 460, 70
    Label = cc_flexi_head
    Table = 1
    Font = fonts\fontin11pt.vek_fnt
    Color = 235, 225, 205, 255
    Horizontal align = 2
    Vertical align = 1
  end
end
widget GUIWidget "mid_section"
  Position = 0, 140, 0
  Size = 540, 460
  widget GUIWidget "flexi_slider"
    Position = 50, 0, 0
    Size = 60, 460
  end
  widget GUIButton "button_active"
    Position = 150, 0, 0
    Size = 300, 64
    Font = fonts\fontin15ptbold.vek_fnt
    widget GUITextWidget "label"
      Position = 24, 0, 0
      Size = 120, 64
      Font = fonts\fontin15ptbold.vek_fnt
      Color = 235, 225, 205, 255
      Horizontal align = 0
      Vertical align = 1
    end
    widget GUITextWidget "time"
      Position = 140, 0, 0
      Size = 94, 64
      Font = fonts\fontin11pt.vek_fnt
      Color = 235, 225, 205, 255
      Horizontal align = 3
      Vertical align = 1
    end
  end
  widget GUIButton "button_inactive"
    Position = 150, 95, 0
    Size = 300, 64
    Font = fonts\fontin15ptbold.vek_fnt
    widget GUITextWidget "label"
      Position = 24, 0, 0
      Size = 120, 64
      Font = fonts\fontin15ptbold.vek_fnt
      Color = 150, 140, 125, 255
      Horizontal align = 0
      Vertical align = 1
    end
    widget GUITextWidget "time"
      Position = 140, 0, 0
      Size = 94, 64
      Font = fonts\fontin11pt.vek_fnt
      Color = 150, 140, 125, 255
      Horizontal align = 3
      Vertical align = 1
    end
  end
end
widget GUIWidget "rewards_section"
  Position = 0, 610, 0
  Size = 540, 110
  widget GUITextWidget "txt_rewards"
    Position = 20, 0, 0
    Size = 160, 30
    Label = cc_flexi_rewards
    Table = 1
    Font = fonts\fontin11pt.vek_fnt
    Color = 205, 186, 146, 255
    Horizontal align = 2
    Vertical align = 1
  end
  widget GUITextWidget "rewards_num"
    Position = 20, 30, 0
    Size = 160, 50
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 255, 255, 255, 255
    Horizontal align = 2
    Vertical align = 1
  end
  widget GUIWidget "tip_rewards"
    Position = 20, 0, 0
    Size = 160, 80
  end
  widget GUITextWidget "txt_progress"
    Position = 190, 0, 0
    Size = 160, 30
    Label = cc_flexi_progress
    Table = 1
    Font = fonts\fontin11pt.vek_fnt
    Color = 205, 186, 146, 255
    Horizontal align = 2
    Vertical align = 1
  end
  widget GUITextWidget "progress_num"
    Position = 190, 30, 0
    Size = 140, 50
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 255, 255, 255, 255
    Horizontal align = 2
    Vertical align = 1
  end
  widget GUITextWidget "progress_num_percent"
    Position = 300, 30, 0
    Size = 40, 50
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 255, 255, 255, 255
    Horizontal align = 0
    Vertical align = 1
    Auto Wrap = 0
  end
  widget GUIWidget "tip_progress"
    Position = 190, 0, 0
    Size = 160, 80
  end
  widget GUITextWidget "txt_gold"
    Position = 360, 0, 0
    Size = 160, 30
    Label = cc_flexi_gold
    Table = 1
    Font = fonts\fontin11pt.vek_fnt
    Color = 205, 186, 146, 255
    Horizontal align = 2
    Vertical align = 1
  end
  widget GUITextWidget "gold_num"
    Position = 360, 30, 0
    Size = 130, 50
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 255, 215, 120, 255
    Horizontal align = 2
    Vertical align = 1
  end
  widget GUISpriteWidget "gold_icon"
    Position = 500, 55, 0
    Size = 1, 1
    Texture = textures\gui_kry.tex
    Sprite ID = 330
  end
  widget GUIWidget "tip_gold"
    Position = 360, 0, 0
    Size = 160, 80
  end
end
widget GUIButton "btn_start"
  Position = 60, 750, 0
  Size = 200, 56
  Label = cc_flexi_start
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "btn_back"
  Position = 280, 750, 0
  Size = 200, 56
  Label = cc_flexi_back
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
widget GUIButton "btn_close"
  Position = 484, 14, 0
  Size = 40, 40
  Label = cc_flexi_close
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
