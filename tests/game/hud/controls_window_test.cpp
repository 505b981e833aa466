// The controls window from the game's packages: the options menu's controls
// button opens it; a key rebound there is stored with the game's settings
// and read back; a table that would give one key to two actions is refused.

#include "engine/gui/gui_events.h"
#include "engine/gui/gui_key_select_box.h"
#include "game/gui/dialogs/kry_controls_frame.h"
#include "game/hud/kry_in_game_menu.h"
#include "tests/game/hud/hud_layer_fixture.h"

#include <gtest/gtest.h>

namespace {

class ControlsWindowTest : public KryTest::HudLayerTest {
protected:
    ControlsWindowTest() : HudLayerTest({"common", "kry_demo", "kry_lang_en_demo"}) {
        Vek::Root::Get()->LoadStringTable("kry_demo_main.utf8");
        m_Game->ResetKeyTable();
    }
    // The key box of the action on the open window's keyboard page.
    static Vek::GUIKeySelectBox* BoxOf(u32 action) {
        for (auto* entry : Vek::AutoInstanceList<Vek::GUIKeySelectBox>::Instances()) {
            auto* box = static_cast<Vek::GUIKeySelectBox*>(entry);
            if (box->m_UserValue == s32(action)) return box;
        }
        return nullptr;
    }
    KryControlsFrame* OpenFromOptions() {
        Vek::RefPtr<KryOptionsMenu> options(new KryOptionsMenu("Options"));
        m_App->InsertObject(options.Get(), VEK_GROUP_DEFAULT, 0);
        options->SetState(Vek::kFrameShown);
        Vek::GUINotifyEvent controls(KryOptionsMenu::kControls, nullptr);
        options->OnEvent(controls);
        for (int i = 0; i < 40; ++i) Frame();
        return KryControlsFrame::Get();
    }
};

TEST_F(ControlsWindowTest, TheOptionsMenuOpensItAndARebindingIsSavedAndReadBack) {
    Vek::RefPtr<KryControlsFrame> frame(OpenFromOptions());
    ASSERT_NE(frame.Get(), nullptr) << "made by name from the options menu";
    // Actions 4 to 29 but Escape's (26) have a row on the keyboard page.
    for (u32 action = 0; action < kKryActionCount; ++action)
        EXPECT_EQ(BoxOf(action) != nullptr, action >= 4 && action != 26) << action;
    Vek::GUIKeySelectBox* stats = BoxOf(21);
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->m_Key, 'U');
    EXPECT_NE(std::find(stats->m_ForbiddenKeys.begin(), stats->m_ForbiddenKeys.end(), 27),
              stats->m_ForbiddenKeys.end());
    stats->m_Key = 'K';
    Vek::GUINotifyEvent accept(KryControlsFrame::kEventAccept, nullptr);
    frame->OnEvent(accept);
    EXPECT_EQ(m_Game->m_KeyTable[21], 'K');

    // The settings file holds it: a game that reads it back has the key.
    m_Game->m_KeyTable[21] = 'U';
    ASSERT_TRUE(m_Game->SerializeGameData(true));
    EXPECT_EQ(m_Game->m_KeyTable[21], 'K');
    EXPECT_EQ(m_Game->m_KeyTable[22], 'I') << "the others keep theirs";
}

TEST_F(ControlsWindowTest, OneKeyForTwoActionsIsRefused) {
    u8 keys[kKryActionCount];
    std::copy(std::begin(m_Game->m_KeyTable), std::end(m_Game->m_KeyTable), keys);
    keys[22] = keys[21];
    EXPECT_FALSE(m_Game->SetKeyBindings(keys));
    EXPECT_EQ(m_Game->m_KeyTable[22], 'I');
    keys[22] = kKryUnboundKey;
    keys[28] = kKryUnboundKey;
    EXPECT_TRUE(m_Game->SetKeyBindings(keys)) << "unbound actions share 255";

    // Through the window: accept with a clash keeps the table and the window.
    m_Game->ResetKeyTable();
    Vek::RefPtr<KryControlsFrame> frame(OpenFromOptions());
    ASSERT_NE(frame.Get(), nullptr);
    Vek::GUIKeySelectBox* cards = BoxOf(22);
    ASSERT_NE(cards, nullptr);
    cards->m_Key = 'U';
    Vek::GUINotifyEvent accept(KryControlsFrame::kEventAccept, nullptr);
    frame->OnEvent(accept);
    EXPECT_EQ(m_Game->m_KeyTable[22], 'I');
    EXPECT_FALSE(frame->m_Accepted);
    EXPECT_NE(frame->m_State, Vek::kFrameDisappearing);
    // The defaults put the box right again, and accept takes them.
    Vek::GUINotifyEvent defaults(KryControlsFrame::kEventDefaults, nullptr);
    frame->OnEvent(defaults);
    EXPECT_EQ(cards->m_Key, 'I');
    frame->OnEvent(accept);
    EXPECT_TRUE(frame->m_Accepted);
}

}  // namespace
