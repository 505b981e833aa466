#include "tests/support/engine_class_table.h"

#include <gtest/gtest.h>

namespace {

// The engine classes of the GUI framework.
TEST(EngineClasses, GuiClassesRegisterAsTheTableSays) {
    VekTest::ExpectEngineClassesRegistered({
        "IGUIDrawer",     "GUIProtoDrawer", "GUIWidget",          "GUIDrawerSetterWidget",
        "GUIFrame",       "GUIButton",      "GUICheckbox",        "GUIInnerFrame",
        "GUIRectWidget",  "GUISeparator",   "GUITransformWidget", "GUISpriteWidget",
        "GUIProgressbar", "GUIListbox",     "GUIScrollbar",       "GUISlider",
        "GUIInputWidget", "GUIInputbox",    "GUIKeySelectBox",    "GUITextWidget",
    });
}

TEST(EngineClasses, GuiWidgetPropertiesByName) {
    VekTest::ExpectEnginePropertiesFound({
        {"GUISpriteWidget", "Children"},
        {"GUISpriteWidget", "Texture"},
        {"GUISpriteWidget", "Sprite ID"},
        {"GUISpriteWidget", "Color"},
        {"GUISpriteWidget", "Rotation"},
        {"GUISpriteWidget", "Blend Mode"},
        {"GUIProgressbar", "Filter Color"},
        {"GUIProgressbar", "Max Progress"},
        {"GUIProgressbar", "Progress"},
        {"GUIProgressbar", "Enabled"},
        {"GUIProgressbar", "Vertical"},
        {"GUIProgressbar", "Glow Enabled"},
        {"GUIProgressbar", "GlowPower"},
        {"GUIListbox", "Filter Color"},
        {"GUIListbox", "Enabled"},
        {"GUIListbox", "Font"},
        {"GUIScrollbar", "Filter Color"},
        {"GUIScrollbar", "Resolution"},
        {"GUIScrollbar", "Scroll Pos"},
        {"GUIScrollbar", "Displayed elements"},
        {"GUIScrollbar", "Display arrows"},
        {"GUIScrollbar", "Smooth"},
        {"GUIScrollbar", "Enabled"},
        {"GUIScrollbar", "Vertical"},
        {"GUISlider", "Filter Color"},
        {"GUISlider", "Resolution"},
        {"GUISlider", "Scroll Pos"},
        {"GUISlider", "Enabled"},
        {"GUISlider", "Vertical"},
        {"GUISlider", "Allow Jump"},
        {"GUISlider", "Knob Size"},
        {"GUISlider", "Glow Enabled"},
        {"GUISlider", "GlowPower"},
        {"GUISlider", "Require focus under Pad"},
        {"GUIInputWidget", "Max Label Length"},
        {"GUIInputbox", "Filter Color"},
        {"GUIInputbox", "Font"},
        {"GUIInputbox", "Enabled"},
        {"GUIInputbox", "Text Navigation"},
        {"GUIInputbox", "Enable multiple lines"},
        {"GUITextWidget", "Color"},
        {"GUITextWidget", "Font"},
        {"GUITextWidget", "Line Spacing"},
        {"GUITextWidget", "Font Scale"},
        {"GUITextWidget", "Horizontal align"},
        {"GUITextWidget", "Vertical align"},
        {"GUITextWidget", "Auto Wrap"},
        {"GUITextWidget", "Clip"},
        {"GUITextWidget", "Shadow alpha"},
        {"GUITextWidget", "Shadow offset"},
        {"GUITextWidget", "Progress"},
        {"GUITextWidget", "Progres chars"},
    });
}

}  // namespace
