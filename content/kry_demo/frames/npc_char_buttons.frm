# The NPC window's bookmarks ("frames\npc_char_buttons.vek"): the three
# looks a person's bookmark is copied from, normal, selected and disabled,
# each with the person's portrait ("icon") and the mark of a new gossip
# ("gossip").
object GUIWidget "npc_char_buttons"
Position = 0, 0, 0
Size = 100, 100
widget GUIButton "button_normal"
  Position = 0, 0, 0
  Size = 84, 84
  Label =
  widget GUISpriteWidget "icon"
    Position = 42, 42, 0
    Size = 1, 1
    Texture = textures\npc_window.tex
    Sprite ID = 254
    Color = 255, 255, 255, 255
  end
  widget GUISpriteWidget "gossip"
    Position = 70, 14, 0
    Size = 1, 1
    Texture = textures\npc_window.tex
    Sprite ID = 991
    Color = 255, 255, 255, 0
  end
  widget KryGUIButtonParam "style"
  end
end
widget GUIButton "button_selected"
  Position = 0, 0, 0
  Size = 84, 84
  Label =
  widget GUISpriteWidget "icon"
    Position = 42, 42, 0
    Size = 1, 1
    Texture = textures\npc_window.tex
    Sprite ID = 254
    Color = 255, 255, 255, 255
  end
  widget GUISpriteWidget "gossip"
    Position = 70, 14, 0
    Size = 1, 1
    Texture = textures\npc_window.tex
    Sprite ID = 991
    Color = 255, 255, 255, 0
  end
  widget KryGUIButtonParam "style"
  end
end
widget GUIButton "button_disabled"
  Position = 0, 0, 0
  Size = 84, 84
  Label =
  widget GUISpriteWidget "icon"
    Position = 42, 42, 0
    Size = 1, 1
    Texture = textures\npc_window.tex
    Sprite ID = 254
    Color = 120, 120, 120, 255
  end
  widget GUISpriteWidget "gossip"
    Position = 70, 14, 0
    Size = 1, 1
    Texture = textures\npc_window.tex
    Sprite ID = 991
    Color = 255, 255, 255, 0
  end
  widget KryGUIButtonParam "style"
  end
end
