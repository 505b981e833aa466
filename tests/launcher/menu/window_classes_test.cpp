/*
 * Checks how the launcher's window and widget classes stand in the class registry. One table
 * compares names with expected bases, then two loops ask each class for its stored mark. Together
 * the loops cover the table exactly, 14 stored and 8 not, so a new class belongs in the table and
 * in one of the loops.
 */
#include "tests/support/test_support.h"

#include "engine/core/object/class.h"

#include <gtest/gtest.h>

namespace {

// The achievement, avatar, feedback, share and release-notes windows and
// their widgets register by their names; what frame and object files may
// hold is marked stored, the singletons and live objects are not.
TEST(LauncherWindowClasses, RegisterWithTheirBasesAndStoredMarks) {
    // The last value is false in every row, for stored and unstored classes alike, so the stored
    // mark needs the separate loops below.
    VekTest::ExpectClassesRegistered({
        {"LumWindowChangelog", {"GUIFrame"}, false},
        {"LumAchieveListboxItem", {"GUIWidget"}, false},
        {"LumAchieveListboxScoreBarItem", {"GUIWidget"}, false},
        {"LumShadingWidget", {"GUIWidget"}, false},
        {"LumFlickerWidget", {"GUIWidget"}, false},
        {"LumAchieveListTabMgr", {"GUIWidget"}, false},
        {"LumWindowAchievements", {"GUIFrame"}, false},
        {"LumAvatarWidget", {"GUIWidget"}, false},
        {"LumAvatarButton", {"GUIWidget"}, false},
        {"LumAvatarsTree", {"GUIWidget"}, false},
        {"LumWindowAvatars", {"GUIFrame"}, false},
        {"AvatarFlyer", {"RefObj"}, false},
        {"LumWindowAvatarUnlock", {"GUIFrame"}, false},
        {"LumAvatarUnlockFadeCtrl", {"AppObject"}, false},
        {"LumWindowAutoResearchAvatar", {"GUIFrame"}, false},
        {"LumFeedbackWindow", {"GUIFrame"}, false},
        {"LumFeedbackButton", {"AppObject"}, false},
        {"LumSurveyWidget", {"GUIFrame"}, false},
        {"LumWindowFeedbackAgreement", {"GUIFrame"}, false},
        {"LumWindowShare", {"GUIFrame"}, false},
        {"LumWindowSupporterAcknowledgement", {"GUIFrame"}, false},
        {"SupporterAckResponseObserver", {"AppObject"}, false},
    });
    // IsStored is called directly on the result of the lookup, so a name listed here must belong
    // to a registered class.
    for (const char* stored :
         {"LumWindowChangelog", "LumAchieveListboxItem", "LumAchieveListboxScoreBarItem", "LumShadingWidget",
          "LumFlickerWidget", "LumAchieveListTabMgr", "LumWindowAchievements", "LumAvatarWidget", "LumAvatarButton",
          "LumAvatarsTree", "LumWindowAutoResearchAvatar", "LumWindowFeedbackAgreement", "LumWindowShare",
          "LumWindowSupporterAcknowledgement"})
        EXPECT_TRUE(Vek::Class::FindClass(stored)->IsStored()) << stored;
    // The base does not decide the mark: LumWindowShare and LumWindowAvatars are both GUIFrame
    // classes, yet only the first is stored. A wrong mark is reported with the name of its class.
    for (const char* live : {"LumWindowAvatars", "AvatarFlyer", "LumWindowAvatarUnlock", "LumAvatarUnlockFadeCtrl",
                             "LumFeedbackWindow", "LumFeedbackButton", "LumSurveyWidget", "SupporterAckResponseObserver"})
        EXPECT_FALSE(Vek::Class::FindClass(live)->IsStored()) << live;
}

}  // namespace
