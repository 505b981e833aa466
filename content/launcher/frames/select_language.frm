# The language window ("frames\select_language.proto_frm"): the window
# copies "btnLangTemplate" once per language (its "icoComunity" marks a
# community translation), keeps "btnOk" and the link "txtUrl" at the bottom
# and grows by the rows and columns of buttons it adds.
frame "select_language"
Size = 424, 368
Label = wnd_lang_title
Table = 1
Fade Background = 1
Filter Color = 15, 8, 1, 255
Close on ESC = 0
Font = fonts\tiresias18pt.vek_fnt
widget GUIButton "btnLangTemplate"
  Position = 72, 70, 0
  Size = 280, 40
  Toggle = 1
  Font = fonts\tiresias18pt.vek_fnt
  widget GUISpriteWidget "icoComunity"
    Position = 262, 20, 0
    Texture = textures\launcher_gui.tex
    Sprite ID = 177
    Color = 255, 255, 255, 0
  end
end
widget GUITextWidget "txtUrl"
  Position = 62, 240, 0
  Size = 300, 30
  Label = wnd_lang_community_link
  Table = 1
  Font = fonts\tiresias12pt.vek_fnt
  Color = 255, 112, 128, 255
  Horizontal align = 2
  Vertical align = 1
end
widget GUIButton "btnOk"
  Position = 122, 296, 0
  Size = 180, 40
  Label = wnd_btn_ok
  Table = 1
  Font = fonts\tiresias18pt.vek_fnt
end
