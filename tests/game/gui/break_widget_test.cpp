// The lock-break widget: the steps of its break at their times, the pieces
// it shatters into, going away by itself, a reset, and its saved form.

#include "engine/graphics/textures/texture.h"
#include "engine/graphics/textures/texture_manager.h"
#include "game/gui/look/kry_break_widget.h"
#include "tests/engine/gui/gui_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using namespace Vek;

class BreakWidget : public VekTest::GuiGraphicsTest {
protected:
    void SetUp() override {
        VekTest::GuiGraphicsTest::SetUp();
        m_Sheet = new Texture("textures\\locks.tex");
        ASSERT_TRUE(m_Sheet->CreateEmpty(256, 256));
        // 1: a lock 40 x 48; 2 to 4: locks of other sizes.
        m_Sheet->AddSprite(0, 0, 40, 48, 20, 24);
        m_Sheet->AddSprite(0, 0, 20, 20, 10, 10);
        m_Sheet->AddSprite(0, 0, 61, 16, 30, 8);
        m_Sheet->AddSprite(0, 0, 4, 6, 2, 3);
        TextureManager::Get()->InsertObject(m_Sheet.Get());
    }
    void TearDown() override {
        TextureManager::Get()->RemoveObject(m_Sheet.Get());
        m_Sheet = nullptr;
        VekTest::GuiGraphicsTest::TearDown();
    }
    static RefPtr<KryBreakWidget> Lock(u32 sprite = 1) {
        return RefPtr<KryBreakWidget>(
            new KryBreakWidget("lock", "textures\\locks.tex", "textures\\locks.tex", sprite, 1, 2.0f, 300, 200));
    }
    // The vertices the widget draws at offset 0.
    std::vector<BasicVertex> DrawnBy(KryBreakWidget* w) {
        Drawn();
        w->Draw(0, 0, 0);
        return Drawn();
    }
    RefPtr<Texture> m_Sheet;
};

// From "Break!" on, step by step: the back effect at 0.5 s, the glow rising
// from then on and full from 1.5 s, the main effect at 1.7 s, the shatter
// after 1.9 s, the glow gone at 2.1 s, finished after 3.7 s; with
// AutoRelease the widget then leaves its parent.
TEST_F(BreakWidget, TheBreakRunsItsStepsAtTheirTimes) {
    RefPtr<GUIWidget> parent(new GUIWidget("parent"));
    RefPtr<KryBreakWidget> w = Lock();
    w->m_AutoRelease = true;
    parent->InsertObject(w.Get(), kGuiWidgets, 1);
    w->PlayLockLoad();
    EXPECT_TRUE(w->IsBreaking());
    struct Moment {
        f32 m_Time;
        bool m_Back, m_Main, m_Shattered, m_Finished;
        f32 m_Glow;
    };
    const Moment moments[] = {
        {0.4f, false, false, false, false, 0.0f}, {0.6f, true, false, false, false, 0.1f},
        {1.0f, true, false, false, false, 0.5f},  {1.6f, true, false, false, false, 1.0f},
        {1.8f, true, true, false, false, 1.0f},   {2.0f, true, true, true, false, 0.5f},
        {2.2f, true, true, true, false, 0.0f},    {3.6f, true, true, true, false, 0.0f},
        {3.75f, true, true, true, true, 0.0f},
    };
    f32 t = 0;
    std::set<std::pair<f32, f32>> shakes;
    for (const Moment& m : moments) {
        while (t < m.m_Time - 1e-4f) {
            EXPECT_TRUE(w->UpdateAt(0.05f, 0, 0, 0));
            t += 0.05f;
            EXPECT_LE(std::fabs(w->m_ShakeX), 2.0f);
            EXPECT_LE(std::fabs(w->m_ShakeY), 2.0f);
            shakes.insert({w->m_ShakeX, w->m_ShakeY});
        }
        EXPECT_EQ(w->m_BackFxStarted, m.m_Back) << "at " << m.m_Time;
        EXPECT_EQ(w->m_MainFxStarted, m.m_Main) << "at " << m.m_Time;
        EXPECT_EQ(w->HasShattered(), m.m_Shattered) << "at " << m.m_Time;
        EXPECT_EQ(w->IsFinished(), m.m_Finished) << "at " << m.m_Time;
        EXPECT_NEAR(w->m_Glow, m.m_Glow, 0.02f) << "at " << m.m_Time;
        if (m.m_Time >= 1.0f) EXPECT_FLOAT_EQ(w->m_ShakeInterval, 0.0f) << "the lock shakes every frame from 1 s on";
    }
    EXPECT_GT(shakes.size(), 5u) << "the lock shakes";
    EXPECT_TRUE(DrawnBy(w.Get()).empty()) << "a finished lock draws nothing";
    // Its next step lets it go: the parent no longer holds it.
    EXPECT_FALSE(w->UpdateAt(0.05f, 0, 0, 0));
    EXPECT_EQ(parent->m_Widgets.Size(), 0u);
    EXPECT_EQ(w->GetRefCount(), 1) << "only the test holds it";
}

// The lock is cut into pieces of about 15 texels a side, at least two each
// way, which fly from where the widget stands plus its parents' offset.
TEST_F(BreakWidget, TheLockShattersIntoPiecesOfAboutFifteenTexels) {
    struct Case {
        u32 m_Sprite;
        size_t m_Pieces;
    };
    for (const Case& c : {Case{1, 2 * 3}, Case{2, 2 * 2}, Case{3, 4 * 2}, Case{4, 2 * 2}}) {
        RefPtr<KryBreakWidget> w = Lock(c.m_Sprite);
        w->PlayLockLoad();
        for (int i = 0; i < 39; ++i) w->UpdateAt(0.05f, 100, 50, 0);
        ASSERT_TRUE(w->m_Crash) << "sprite " << c.m_Sprite;
        EXPECT_EQ(w->m_Crash->m_Pieces.size(), c.m_Pieces) << "sprite " << c.m_Sprite;
        const SpriteEntry* e = m_Sheet->GetSprite(c.m_Sprite);
        EXPECT_NEAR(w->m_Crash->m_Position.m_X, 400 - f32(e->m_HotX), 0.01f);
        EXPECT_NEAR(w->m_Crash->m_Position.m_Y, 250 - f32(e->m_HotY), 0.01f);
    }
}

// Without a lock texture an idle widget draws nothing; "Reset!" shows a
// finished lock again, and it can break again.
TEST_F(BreakWidget, ResetShowsTheLockAgainAndItBreaksAgain) {
    RefPtr<KryBreakWidget> bare(new KryBreakWidget("bare"));
    EXPECT_TRUE(DrawnBy(bare.Get()).empty());

    RefPtr<KryBreakWidget> w = Lock();
    EXPECT_EQ(DrawnBy(w.Get()).size(), 4u) << "the idle lock";
    w->PlayLockLoad();
    for (int i = 0; i < 80; ++i) w->UpdateAt(0.05f, 0, 0, 0);
    ASSERT_TRUE(w->IsFinished());
    w->Reset();
    EXPECT_FALSE(w->IsBreaking());
    EXPECT_FALSE(w->HasShattered());
    EXPECT_FALSE(w->m_Crash);
    EXPECT_FLOAT_EQ(w->m_ShakeInterval, 0.2f);
    EXPECT_EQ(DrawnBy(w.Get()).size(), 4u) << "the lock shows again";
    w->PlayLockLoad();
    for (int i = 0; i < 40; ++i) w->UpdateAt(0.05f, 0, 0, 0);
    EXPECT_TRUE(w->HasShattered()) << "and breaks again";
}

// The record reads back; a widget stored while breaking loads finished and
// draws nothing; a version 2 record plays the breaking sound; version 0
// and versions the widget does not know are refused.
TEST_F(BreakWidget, ItsSavedFormReadsBackAndAStoredBreakLoadsFinished) {
    RefPtr<KryBreakWidget> w = Lock();
    w->m_Color = Color(0xFF806040u);
    w->m_Rotation = 0.5f;
    w->m_GlowScale = 3.0f;
    w->m_AutoRelease = true;
    w->m_PlayBreakSound = false;
    RefPtr<KryBreakWidget> back = VekTest::LoadObject<KryBreakWidget>(VekTest::SaveObject(w.Get()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetTexture(), m_Sheet.Get());
    EXPECT_EQ(back->GetGlowTexture(), m_Sheet.Get());
    EXPECT_EQ(back->m_Color.m_Value, 0xFF806040u);
    EXPECT_FLOAT_EQ(back->m_Rotation, 0.5f);
    EXPECT_EQ(back->m_SpriteId, 1u);
    EXPECT_FLOAT_EQ(back->m_GlowScale, 3.0f);
    EXPECT_TRUE(back->m_AutoRelease);
    EXPECT_FALSE(back->m_PlayBreakSound);
    EXPECT_FALSE(back->IsFinished());

    w->PlayLockLoad();
    RefPtr<KryBreakWidget> broken = VekTest::LoadObject<KryBreakWidget>(VekTest::SaveObject(w.Get()));
    ASSERT_TRUE(broken);
    EXPECT_TRUE(broken->IsFinished());
    EXPECT_TRUE(DrawnBy(broken.Get()).empty());

    const std::string widget = VekTest::WidgetBlockV1(0, 0, 1, 1, 0, "lock");
    const auto record = [&](u8 version) {
        VekTest::Bytes b;
        b.U8(version).U8(1).Str("textures\\locks.tex").U32(0xFFFFFFFFu).F32(0).U32(1).U8(0).F32(1).U8(0).U8(0);
        b.U32(1).U8(0);
        return VekTest::ObjectFile("KryBreakWidget", "lock", widget + b.Data());
    };
    RefPtr<KryBreakWidget> v2 = VekTest::LoadObject<KryBreakWidget>(record(2));
    ASSERT_TRUE(v2);
    EXPECT_TRUE(v2->m_PlayBreakSound);
    EXPECT_EQ(v2->GetTexture(), m_Sheet.Get());
    EXPECT_FALSE(v2->GetGlowTexture());
    EXPECT_FALSE(VekTest::LoadObject<KryBreakWidget>(record(0)));
    EXPECT_FALSE(VekTest::LoadObject<KryBreakWidget>(record(4)));
}

}  // namespace
