#include "tests/support/engine_class_table.h"

#include <gtest/gtest.h>

namespace {

// The engine classes of the table that the GUI framework has built so far.
TEST(EngineClasses, GuiClassesRegisterAsTheTableSays) {
    VekTest::ExpectEngineClassesRegistered({
        "IGUIDrawer",
        "GUIProtoDrawer",
        "GUIWidget",
        "GUIDrawerSetterWidget",
        "GUIFrame",
        "GUIButton",
        "GUICheckbox",
        "GUIInnerFrame",
        "GUIRectWidget",
        "GUISeparator",
        "GUITransformWidget",
    });
}

}  // namespace
