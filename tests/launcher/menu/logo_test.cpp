/*
 * Checks the logo's opening, its glints and the gate drawn with it by stepping their clocks by
 * hand and reading their fields directly. The logo tests go through a fixture whose clock counts
 * the time already played, so each test names rising moments and drives a single logo. The gate
 * tests need no fixture: they build gates from points in code and pass them through an in-memory
 * save and load, using the point widths as marks of order.
 */
#include "launcher/menu/lum_logo.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/memory_file.h"
#include "engine/core/files/vector_file.h"
#include "engine/gui/gui_events.h"
#include "launcher/menu/lum_logo_gate.h"
#include "tests/launcher/menu/menu_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Vek;
using LumTest::MenuTest;

constexpr f32 kFrame = 1.0f / 48;

class LogoTest : public MenuTest {
protected:
    // Frames of 1/48 s until the logo's clock reaches t seconds.
    void RunTo(LumLogo* logo, f32 t) {
        // Half a frame of tolerance stops at the frame nearest to t, so rounding in the summed
        // clock cannot add an extra one. For t = 5.85 that is 281 frames, or about 5.854 s. A t
        // already passed runs nothing.
        while (m_Clock + kFrame / 2 < t) {
            logo->Update(kFrame);
            m_Clock += kFrame;
        }
    }
    static int Glints(LumLogo* logo) {
        std::vector<Object*> children;
        logo->m_Objects.EnumObjects(children);
        int n = 0;
        // The logo's group may hold other objects, so only those that cast to a glint count.
        for (Object* o : children) n += VekCast<LumLogoGlow>(o) ? 1 : 0;
        return n;
    }
    f32 m_Clock = 0;
};

// The flash, the picture and the first pair of glints on the logo's clock.
TEST_F(LogoTest, FlashPictureAndGlintsComeOnTime) {
    RefPtr<LumLogo> logo(new LumLogo("LumLogo"));
    logo->Play();
    RunTo(logo.Get(), 5.85f);
    EXPECT_LT(logo->m_FlashClock, 0.0f);
    RunTo(logo.Get(), 6.4f);
    // The sine peaks at a flash clock of 0.5; the tolerance of 0.01 accepts about 0.455 to 0.545,
    // the middle of the flash.
    EXPECT_NEAR(std::sin(3.14159265f * logo->m_FlashClock), 1.0f, 0.01f);
    RunTo(logo.Get(), 6.85f);
    EXPECT_EQ(logo->m_PictureAlpha, 0.0f);
    RunTo(logo.Get(), 7.85f);
    EXPECT_EQ(Glints(logo.Get()), 0);
    EXPECT_GT(logo->m_PictureAlpha, 0.7f);
    RunTo(logo.Get(), 7.95f);
    EXPECT_EQ(Glints(logo.Get()), 1);
    RunTo(logo.Get(), 8.05f);
    EXPECT_EQ(Glints(logo.Get()), 1);
    RunTo(logo.Get(), 8.2f);
    EXPECT_EQ(Glints(logo.Get()), 2);
    EXPECT_FLOAT_EQ(logo->m_PictureAlpha, 1.0f);
    EXPECT_FLOAT_EQ(logo->m_FlashClock, 1.0f);
    EXPECT_FLOAT_EQ(logo->m_Scale, 1.0f);
    // The glints leave by themselves.
    RunTo(logo.Get(), 9.6f);
    EXPECT_EQ(Glints(logo.Get()), 0);
}

// A frame longer than a step runs whole steps and keeps the rest.
TEST_F(LogoTest, TimeRunsInWholeStepsAndTheDelayTakesOneStepAFrame) {
    RefPtr<LumLogo> logo(new LumLogo("LumLogo"));
    logo->Update(0.1f);
    // One step is taken from the 0.1 s here, although two fit: the start delay is still running.
    // With the delay set to -6 below, the same frame takes both.
    EXPECT_NEAR(logo->m_StepTime, 0.1f - LumLogo::kStep, 1e-6f);
    logo->m_StartDelay = -6;
    logo->m_StepTime = 0;
    logo->Update(0.1f);
    EXPECT_NEAR(logo->m_StepTime, 0.1f - 2 * LumLogo::kStep, 1e-6f);
}

// Skipping to the end twice changes nothing the second time.
TEST_F(LogoTest, SkipToEndIsIdempotent) {
    RefPtr<LumLogo> logo(new LumLogo("LumLogo"));
    logo->SkipToEnd();
    EXPECT_TRUE(logo->m_IntroEnded && logo->m_GateDone);
    EXPECT_EQ(logo->m_FlashClock, 1.0f);
    EXPECT_EQ(logo->m_PictureDelay, 0.0f);
    for (auto& letter : logo->m_Letters) EXPECT_EQ(letter->m_Alpha, 1.0f);
    const f32 glint = logo->m_GlintTimer;
    EXPECT_GE(glint, 5.0f);
    EXPECT_LT(glint, 8.0f);
    logo->SkipToEnd();
    // The timer may start anywhere from 5 to 8, so only an exact match with the stored value shows
    // that the second skip did not set it again.
    EXPECT_EQ(logo->m_GlintTimer, glint);
    EXPECT_EQ(logo->GetGate(), nullptr);
}

// The glint band sweeps from 50 pixels left of the sprite to 80 right of it.
TEST_F(LogoTest, AGlintSweepsAcrossItsSprite) {
    RefPtr<Texture> texture(new Texture("glint"));
    ASSERT_TRUE(texture->CreateEmpty(256, 256));
    const s32 sprite = texture->AddSprite(0, 0, 40, 20, 20, 10);
    RefPtr<LumLogoGlow> glow(new LumLogoGlow("Lumlogo blik"));
    glow->Setup(texture.Get(), sprite, 4, 4, 1.0f, 2, 100, 100);
    EXPECT_EQ(glow->m_Left, 20.0f);
    // The sprite is 40 wide with its centre at 20, drawn at scale 4 around x = 100: 100 - 20 * 4 =
    // 20 and 100 + 20 * 4 = 180. The sweep then runs from 20 - 50 = -30 to 180 + 80 = 260.
    EXPECT_EQ(glow->m_Right, 180.0f);
    EXPECT_EQ(glow->m_SweepStart, -30.0f);
    EXPECT_EQ(glow->m_SweepEnd, 260.0f);
    EXPECT_NEAR(glow->m_Nodes[2].top.opacity, 1.0f, 1e-6f);
    EXPECT_NEAR(glow->m_Nodes[0].top.opacity, 0.0f, 1e-6f);
    // The lower edge lies 30 pixels further left, which slants the band.
    EXPECT_EQ(glow->m_Nodes[1].bottom.x, glow->m_Nodes[1].top.x - 30);
    glow->Update(0.5f);
    // Half of the 290-pixel way: -30 + 145 = 115.
    EXPECT_FLOAT_EQ(glow->m_Sweep, 115.0f);
}

std::string SaveGate(LumLogoGate* gate) {
    RefPtr<VectorFile> f(VectorFile::Create());
    BasicSerializator ser(f.Get(), false);
    EXPECT_TRUE(ser.SaveHierarchy(gate));
    return std::string(f->m_Data.begin(), f->m_Data.end());
}

// Returns null when the load fails or the root is not a gate.
RefPtr<LumLogoGate> LoadGate(const std::string& bytes) {
    RefPtr<MemoryFile> f(MemoryFile::CreateReadOnly(bytes.data(), s32(bytes.size())));
    BasicSerializator ser(f.Get(), false);
    RefPtr<Object> root(ser.LoadHierarchy(nullptr, true, false));
    // The loader's result carries a reference of its own; with root holding another, this one must
    // be dropped or the gate would leak.
    if (root) root->Release();
    return RefPtr<LumLogoGate>(VekCast<LumLogoGate>(root.Get()));
}

std::vector<f32> Widths(LumLogoGate* gate) {
    std::vector<Object*> points;
    gate->m_NavPoints.EnumObjects(points);
    std::vector<f32> out;
    for (Object* p : points) out.push_back(VekCast<LumGPoint>(p)->m_Width);
    return out;
}

// Points added in code are appended; a stored gate comes back reversed,
// and a second round trip restores the first order.
TEST(LogoGate, ARoundTripReversesItsPoints) {
    RefPtr<LumLogoGate> gate(new LumLogoGate("gate"));
    gate->m_Duration = 3.5f;
    for (f32 w : {1.0f, 2.0f, 3.0f}) {
        RefPtr<LumGPoint> p(new LumGPoint("p"));
        p->m_Width = w;
        p->m_Pos = Point2D_f32(w * 10, w);
        gate->InsertObject(p.Get(), LumLogoGate::kNavPoints, 0);
    }
    EXPECT_EQ(Widths(gate.Get()), std::vector<f32>({1, 2, 3}));
    RefPtr<LumLogoGate> once = LoadGate(SaveGate(gate.Get()));
    ASSERT_TRUE(once);
    EXPECT_EQ(once->m_Duration, 3.5f);
    EXPECT_FALSE(once->m_Loading);
    EXPECT_EQ(Widths(once.Get()), std::vector<f32>({3, 2, 1}));
    RefPtr<LumLogoGate> twice = LoadGate(SaveGate(once.Get()));
    ASSERT_TRUE(twice);
    EXPECT_EQ(Widths(twice.Get()), std::vector<f32>({1, 2, 3}));
}

// A wrong version fails the load; the gate file then yields no gate.
TEST(LogoGate, AWrongVersionYieldsNoGate) {
    RefPtr<LumLogoGate> gate(new LumLogoGate("gate"));
    std::string bytes = SaveGate(gate.Get());
    // Finds the version as a byte of 1 directly before the four bytes of the duration, searching
    // from the end. This relies on the file storing the float as it lies in memory.
    const size_t at = bytes.rfind(std::string("\x01", 1) + std::string(reinterpret_cast<const char*>(&gate->m_Duration), 4));
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 2;
    VekTest::LogCapture log;
    EXPECT_FALSE(LoadGate(bytes));
}

// The drawing length counts the gaps between strokes; the drawing ends at
// the duration and the dust stops.
TEST(LogoGate, PlayMeasuresThePathAndTheDrawingEnds) {
    RefPtr<LumLogoGate> gate(new LumLogoGate("gate"));
    // The steps measure 50, 0 and 10, which gives the length of 60 below. The repeated point adds
    // nothing.
    const Point2D_f32 pts[] = {{0, 0}, {30, 40}, {30, 40}, {30, 50}};
    for (const Point2D_f32& p : pts) {
        RefPtr<LumGPoint> point(new LumGPoint("p"));
        point->m_Pos = p;
        gate->InsertObject(point.Get(), LumLogoGate::kNavPoints, 0);
    }
    gate->Update(1.0f);
    // Time does not count until Play is called.
    EXPECT_EQ(gate->m_Elapsed, 0.0f);
    gate->Play();
    EXPECT_FLOAT_EQ(gate->m_NavLength, 60.0f);
    gate->Update(1.0f);
    EXPECT_FALSE(gate->IsFinished());
    gate->Update(1.5f);
    EXPECT_TRUE(gate->IsFinished());
    // The updates add up to 2.5 s, and the elapsed time stops exactly at the duration instead of
    // running past it.
    EXPECT_EQ(gate->m_Elapsed, gate->m_Duration);
    EXPECT_FLOAT_EQ(gate->m_EffectPower, 0.0f);
}

}  // namespace
