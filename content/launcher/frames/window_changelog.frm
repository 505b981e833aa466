# The release notes ("frames\window_changelog.proto_frm"): the window lays
# out its exit button "btnExit" and its list "lstChanges" itself.
frame "window_changelog"
Filter Color = 15, 8, 1, 255
Size = 1000, 800
Label = wnd_changelog_title
Table = 1
Fade Background = 1
Close on ESC = 1
Font = fonts\tiresias24pt.vek_fnt
widget LumWidgetListbox "lstChanges"
  Size = 900, 680
  Show frame = 1
  Background Color = 0, 0, 0, 96
  First Item Color = 40, 28, 12, 160
  Odd Item Color = 30, 22, 10, 120
  Even Color = 20, 14, 6, 120
end
widget GUIButton "btnExit"
  Size = 36, 36
  Label = ""
  widget LumGUIParamObject "style"
    Button type = 5
  end
end
