# The Mixer panel of the chat game bot's options
# ("frames\network_options_tab_mixer.vek"): connecting by itself next time,
# forgetting the stored authorisation, and the connect button.
object GUIWidget "left_panel"
Position = 30, 130, 0
Size = 350, 290
widget GUITextWidget "lbl_mixer"
  Position = 0, 0, 0
  Size = 340, 120
  Label = network_mixer_hint
  Table = 1
  Font = fonts\fontin14pt.vek_fnt
  Color = 205, 186, 146, 255
end
widget GUICheckbox "chk_autoconnect"
  Position = 0, 130, 0
  Size = 340, 30
  Label = network_chk_autoconnect
  Table = 1
end
widget GUIButton "btn_forget"
  Position = 0, 170, 0
  Size = 340, 36
  Label = network_btn_forget
  Table = 1
  Font = fonts\fontin11pt.vek_fnt
end
widget GUIButton "btn_connect"
  Position = 0, 250, 0
  Size = 200, 40
  Label = network_connect
  Table = 1
  Font = fonts\fontin15ptbold.vek_fnt
end
