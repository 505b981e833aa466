# A person's main page in the NPC window ("frames\npc_layout.vek", the
# window's "npc_layout" child): the greeting ("quote") over a column of five
# service buttons in "Buttons", each with its icon, a glow for the
# highlight, its price ("goldLabel") and the look's parameter ("style").
object GUIWidget "npc_layout"
Position = 0, 0, 0
Size = 600, 754
widget GUITextWidget "quote"
  Position = 60, 110, 0
  Size = 480, 190
  Font = fonts\caudex14ptitalic.vek_fnt
  Color = 230, 215, 180, 255
  Horizontal align = 2
  Vertical align = 1
  Auto Wrap = 1
end
widget GUIWidget "Buttons"
  Position = 0, 0, 0
  Size = 600, 754
  widget GUIButton "Gossip"
    Position = 70, 320, 0
    Size = 460, 62
    Label = npc_button1_0
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
    widget GUISpriteWidget "glow"
      Position = 230, 31, 0
      Size = 1, 1
      Texture = textures\npc_window.tex
      Sprite ID = 990
      Color = 255, 255, 255, 0
    end
    widget GUISpriteWidget "icon"
      Position = 34, 31, 0
      Size = 1, 1
      Texture = textures\npc_window.tex
      Sprite ID = 251
    end
    widget GUITextWidget "goldLabel"
      Position = 330, 0, 0
      Size = 118, 62
      Font = fonts\fontin15ptbold.vek_fnt
      Color = 255, 220, 120, 255
      Horizontal align = 3
      Vertical align = 1
    end
    widget KryGUIButtonParam "style"
    end
  end
  widget GUIButton "Heal"
    Position = 70, 400, 0
    Size = 460, 62
    Label = npc_button1_0
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
    widget GUISpriteWidget "glow"
      Position = 230, 31, 0
      Size = 1, 1
      Texture = textures\npc_window.tex
      Sprite ID = 990
      Color = 255, 255, 255, 0
    end
    widget GUISpriteWidget "icon"
      Position = 34, 31, 0
      Size = 1, 1
      Texture = textures\npc_window.tex
      Sprite ID = 251
    end
    widget GUITextWidget "goldLabel"
      Position = 330, 0, 0
      Size = 118, 62
      Font = fonts\fontin15ptbold.vek_fnt
      Color = 255, 220, 120, 255
      Horizontal align = 3
      Vertical align = 1
    end
    widget KryGUIButtonParam "style"
    end
  end
  widget GUIButton "Death Rage"
    Position = 70, 480, 0
    Size = 460, 62
    Label = npc_button1_0
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
    widget GUISpriteWidget "glow"
      Position = 230, 31, 0
      Size = 1, 1
      Texture = textures\npc_window.tex
      Sprite ID = 990
      Color = 255, 255, 255, 0
    end
    widget GUISpriteWidget "icon"
      Position = 34, 31, 0
      Size = 1, 1
      Texture = textures\npc_window.tex
      Sprite ID = 251
    end
    widget GUITextWidget "goldLabel"
      Position = 330, 0, 0
      Size = 118, 62
      Font = fonts\fontin15ptbold.vek_fnt
      Color = 255, 220, 120, 255
      Horizontal align = 3
      Vertical align = 1
    end
    widget KryGUIButtonParam "style"
    end
  end
  widget GUIButton "button4"
    Position = 70, 560, 0
    Size = 460, 62
    Label = npc_button1_0
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
    widget GUISpriteWidget "glow"
      Position = 230, 31, 0
      Size = 1, 1
      Texture = textures\npc_window.tex
      Sprite ID = 990
      Color = 255, 255, 255, 0
    end
    widget GUISpriteWidget "icon"
      Position = 34, 31, 0
      Size = 1, 1
      Texture = textures\npc_window.tex
      Sprite ID = 251
    end
    widget GUITextWidget "goldLabel"
      Position = 330, 0, 0
      Size = 118, 62
      Font = fonts\fontin15ptbold.vek_fnt
      Color = 255, 220, 120, 255
      Horizontal align = 3
      Vertical align = 1
    end
    widget KryGUIButtonParam "style"
    end
  end
  widget GUIButton "button5"
    Position = 70, 640, 0
    Size = 460, 62
    Label = npc_button1_0
    Table = 1
    Font = fonts\fontin15ptbold.vek_fnt
    widget GUISpriteWidget "glow"
      Position = 230, 31, 0
      Size = 1, 1
      Texture = textures\npc_window.tex
      Sprite ID = 990
      Color = 255, 255, 255, 0
    end
    widget GUISpriteWidget "icon"
      Position = 34, 31, 0
      Size = 1, 1
      Texture = textures\npc_window.tex
      Sprite ID = 251
    end
    widget GUITextWidget "goldLabel"
      Position = 330, 0, 0
      Size = 118, 62
      Font = fonts\fontin15ptbold.vek_fnt
      Color = 255, 220, 120, 255
      Horizontal align = 3
      Vertical align = 1
    end
    widget KryGUIButtonParam "style"
    end
  end
end
