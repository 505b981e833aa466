# The Twitch panel of the chat game bot's options
# ("frames\network_options_tab_twitch.vek"): the login (user name and chat
# token, masked), the page where a token is got, connecting by itself next
# time, subscribers only, and the connect button.
object GUIWidget "left_panel"
Position = 30, 130, 0
Size = 350, 290
widget GUITextWidget "lbl_user"
  Position = 0, 0, 0
  Size = 340, 24
  Label = network_user
  Table = 1
  Font = fonts\fontin14pt.vek_fnt
  Color = 205, 186, 146, 255
end
widget GUIInputbox "input_user"
  Position = 0, 26, 0
  Size = 340, 34
  Label = ""
  Table = 0
end
widget GUITextWidget "lbl_pass"
  Position = 0, 70, 0
  Size = 340, 24
  Label = network_pass
  Table = 1
  Font = fonts\fontin14pt.vek_fnt
  Color = 205, 186, 146, 255
end
widget GUIInputbox "input_pass"
  Position = 0, 96, 0
  Size = 340, 34
  Label = ""
  Table = 0
end
widget GUIButton "btn_pass"
  Position = 0, 138, 0
  Size = 340, 34
  Label = network_btn_pass
  Table = 1
  Font = fonts\fontin11pt.vek_fnt
end
widget GUICheckbox "chk_autoconnect"
  Position = 0, 182, 0
  Size = 340, 30
  Label = network_chk_autoconnect
  Table = 1
end
widget GUICheckbox "chk_onlysubs"
  Position = 0, 214, 0
  Size = 340, 30
  Label = network_chk_onlysubs
  Table = 1
end
widget GUIButton "btn_connect"
  Position = 0, 250, 0
  Size = 200, 40
  Label = network_connect
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
