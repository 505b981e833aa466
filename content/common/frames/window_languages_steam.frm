# The languages dialog ("frames\window_languages_steam.proto_frm"): the rows in
# "grp_langs" (the window copies "product_0" for each product below it),
# the buttons in "grp_buttons" (moved down by the rows added).
frame "window_languages_steam"
Size = 520, 280
Label = wnd_langs_title
Table = 1
Fade Background = 1
Filter Color = 15, 8, 1, 255
Close on ESC = 0
Font = fonts\tiresias18pt.vek_fnt
widget GUIWidget "grp_langs"
  Position = 30, 60, 0
  Size = 460, 80
  widget GUIWidget "product_0"
    Position = 0, 0, 0
    Size = 460, 80
    widget GUITextWidget "lbl_title"
      Position = 0, 20, 0
      Size = 210, 40
      Font = fonts\tiresias18pt.vek_fnt
      Color = 255, 255, 255, 255
      Vertical align = 1
    end
    widget GUIButton "btn_lang"
      Position = 220, 20, 0
      Size = 240, 40
      Font = fonts\tiresias18pt.vek_fnt
    end
  end
end
widget GUIWidget "grp_buttons"
  Position = 30, 200, 0
  Size = 460, 50
  widget GUIButton "btn_more"
    Position = 0, 0, 0
    Size = 220, 40
    Label = wnd_langs_btn_more
    Table = 1
    Font = fonts\tiresias18pt.vek_fnt
  end
  widget GUIButton "btn_ok"
    Position = 240, 0, 0
    Size = 220, 40
    Label = wnd_btn_ok
    Table = 1
    Font = fonts\tiresias18pt.vek_fnt
  end
end
