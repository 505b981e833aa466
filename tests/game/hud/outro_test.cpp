// The class outro: the way down of the completed hell quest starts it once
// per quest level, it hands the way down back when it ends, holding a key
// skips it only in games of quest level 2 and above, and while it plays no
// one else sees a key.

#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/hud/kry_outro.h"
#include "launcher/core/lum_front_end.h"
#include "launcher/core/lum_movie_player.h"
#include "tests/game/hud/hud_layer_fixture.h"

#include <gtest/gtest.h>

namespace {

// Counts the notifications of an id it is sent.
class Receiver : public Vek::Object {
public:
    bool OnEvent(Vek::Event& event) override {
        if (event.Is(Vek::GUINotifyEvent::Kind) && event.m_Param == 6) ++m_Got;
        return true;
    }
    int m_Got = 0;
};

class OutroTest : public KryTest::HudLayerTest {
protected:
    OutroTest() : HudLayerTest({}) {
        LumFrontEndHooks& front = LumGetFrontEndHooks();
        m_SavedHide = front.m_RequestFeedbackHide;
        m_SavedRelease = front.m_ReleaseFeedbackHide;
        s_Hidden = 0;
        front.m_RequestFeedbackHide = [](bool) { ++s_Hidden; };
        front.m_ReleaseFeedbackHide = [] { s_Hidden = std::max(0, s_Hidden - 1); };
    }
    ~OutroTest() override {
        LumGetFrontEndHooks().m_RequestFeedbackHide = m_SavedHide;
        LumGetFrontEndHooks().m_ReleaseFeedbackHide = m_SavedRelease;
        Hold(false);
    }
    // The open game at the quest level.
    void QuestLevel(u8 level) { m_Hero->GetOpenGame()->SetQuestLevel(level); }
    static void Hold(bool down) { Vek::Root::Get()->GetInput().m_Keys['A'] = down ? Vek::kKeyDown : 0; }
    // Started as the crosscut starts it; the receiver counts its end.
    Vek::WeakPtr<KryOutro> Start(u8 characterClass) {
        EXPECT_TRUE(KryGetGameHooks().m_StartOutro(characterClass, &m_Receiver, 6));
        return Vek::WeakPtr<KryOutro>(KryOutro::Get());
    }
    // Updates of 50 ms, the key held or not, while it lasts (the
    // application's group holds it across each, as the test does).
    static void Steps(const Vek::WeakPtr<KryOutro>& outro, int n, bool held) {
        for (int i = 0; i < n && outro.Get(); ++i) {
            Vek::Root::Get()->GetInput().m_InputBlocked = 0;
            Hold(held);
            Vek::RefPtr<KryOutro> step(outro.Get());
            step->Update(0.05f);
        }
    }

    Receiver m_Receiver;
    static inline int s_Hidden = 0;
    void (*m_SavedHide)(bool) = nullptr;
    void (*m_SavedRelease)() = nullptr;
};

TEST_F(OutroTest, HoldingSkipsOnlyFromQuestLevelTwoAndDrainsWhenLetGo) {
    QuestLevel(2);
    Vek::WeakPtr<KryOutro> outro = Start(0);
    ASSERT_TRUE(outro.Get());
    EXPECT_EQ(s_Hidden, 1) << "the feedback button hides while it plays";
    EXPECT_TRUE(m_Receiver.m_Got == 0);
    Steps(outro, 8, true);
    EXPECT_NEAR(outro->m_SkipProgress, 0.8f, 1e-4f);
    EXPECT_TRUE(Vek::Root::Get()->GetInput().m_InputBlocked) << "no one else sees the key";
    Steps(outro, 8, false);
    EXPECT_NEAR(outro->m_SkipProgress, 0.0f, 1e-4f);
    EXPECT_EQ(m_Receiver.m_Got, 0);
    Steps(outro, 10, true);
    EXPECT_EQ(m_Receiver.m_Got, 1) << "half a second of holding skips it";
    EXPECT_FALSE(outro.Get()) << "and it leaves";
    EXPECT_EQ(s_Hidden, 0) << "the feedback button comes back";

    QuestLevel(1);
    outro = Start(0);
    Steps(outro, 10, true);
    ASSERT_TRUE(outro.Get());
    EXPECT_EQ(outro->m_SkipProgress, 0.0f) << "below quest level 2 holding does nothing";
    outro->m_Player->m_Finished = true;
    Steps(outro, 1, false);
    EXPECT_EQ(m_Receiver.m_Got, 2) << "the film's end hands the way down back";
    EXPECT_FALSE(outro.Get());
}

TEST_F(OutroTest, AClassWithoutAFilmEndsInItsFirstFrame) {
    Vek::WeakPtr<KryOutro> outro = Start(7);
    ASSERT_TRUE(outro.Get());
    Steps(outro, 1, false);
    EXPECT_EQ(m_Receiver.m_Got, 1);
    EXPECT_FALSE(outro.Get());
    ASSERT_TRUE(KryGetGameHooks().m_StartOutro(0, nullptr, 6));
    Vek::WeakPtr<KryOutro> unheard(KryOutro::Get());
    EXPECT_FALSE(KryGetGameHooks().m_StartOutro(0, &m_Receiver, 6)) << "one at a time";
    unheard->m_Player->m_Finished = true;
    Steps(unheard, 1, false);
    EXPECT_FALSE(unheard.Get()) << "without a receiver it still ends";
    EXPECT_EQ(m_Receiver.m_Got, 1);
}

}  // namespace
