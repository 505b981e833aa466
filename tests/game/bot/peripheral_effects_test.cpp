// The effects of game events on a lighting keyboard.

#include "engine/platform/media/lighting_peripheral_fx.h"
#include "game/bot/kry_peripheral_effects.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A keyboard of 6 rows and 21 columns that keeps its key colours.
class TestKeyboard : public Vek::PeripheralImplInterface {
public:
    bool Init() override { return true; }
    void SetKeyColor(u16, u32) override {}
    void SetCell(u32 row, u32 column, u8 r, u8 g, u8 b) override { m_Cells[row][column] = Vek::Color(r, g, b, 255); }
    u32 GetRowCount() override { return 6; }
    u32 GetColumnCount() override { return 21; }
    Vek::Color GetCell(u32 row, u32 column) override { return m_Cells[row][column]; }
    void Fill(u32) override {}
    void ClearFrame() override {}
    void Present() override {}
    s32 GetDeviceType() override { return 1; }
    Vek::Color m_Cells[6][21];
};

TEST(PeripheralCastEffect, TheSlotsKeyLightsAndTheLightSpreadsThenEnds) {
    KryPeripheralEffects* effects = KryPeripheralEffects::Get();
    effects->m_Effects.clear();
    effects->AddCastEffect('1', 0xFF0000FFu);
    EXPECT_TRUE(effects->m_Effects.empty()) << "no lighting device: nothing";

    Vek::VekPeripheralFx* leds = Vek::VekPeripheralFx::Get();
    auto* keyboard = new TestKeyboard();
    leds->m_Devices.push_back(keyboard);
    for (auto& row : keyboard->m_Cells)
        for (Vek::Color& c : row) c = Vek::Color(100, 100, 100, 255);
    effects->AddCastEffect('1', 0xFF0000FFu);
    ASSERT_EQ(effects->m_Effects.size(), 1u);
    auto* cast = KryPeripheralEffects::CastEffect::Get();
    ASSERT_TRUE(cast);
    EXPECT_EQ(cast->m_KeyColumn, 1);
    EXPECT_EQ(cast->m_KeyRow, 1);
    // One update of 0.1 s: the four cells beside the centre rise to 0.6;
    // the centre's neighbours, raised before it in the pass, stay below 0.7.
    effects->Update(0.1f);
    EXPECT_FLOAT_EQ(cast->m_Intensity[1 * 5 + 2], 0.6f);
    EXPECT_FLOAT_EQ(cast->m_Intensity[2 * 5 + 1], 0.6f);
    EXPECT_FLOAT_EQ(cast->m_Intensity[2 * 5 + 2], 1.0f);
    EXPECT_FLOAT_EQ(cast->m_Intensity[0], 0.0f);
    // The patch starts at column 0, row 0 (the key's column and row less 2, not below 0).
    EXPECT_EQ(keyboard->m_Cells[2][2], Vek::Color(0, 0, 255, 255)) << "the centre in the card's colour";
    EXPECT_EQ(keyboard->m_Cells[2][1], Vek::Color(39, 39, 193, 255)) << "0.6 of the colour, truncated";
    EXPECT_EQ(keyboard->m_Cells[0][0], Vek::Color(100, 100, 100, 255));
    // Over a second it ends.
    for (int i = 0; i < 10; ++i) effects->Update(0.1f);
    EXPECT_TRUE(effects->m_Effects.empty());
    EXPECT_FALSE(KryPeripheralEffects::CastEffect::Get());
    // A key code outside the table's range lights column 1 of the top row.
    effects->AddCastEffect(3, 0xFFFF0000u);
    EXPECT_EQ(KryPeripheralEffects::CastEffect::Get()->m_KeyRow, 0);
    EXPECT_EQ(KryPeripheralEffects::CastEffect::Get()->m_KeyColumn, 1);
    effects->m_Effects.clear();
    leds->m_Devices.clear();
    delete keyboard;
}

Vek::Color Vec(u8 r, u8 g, u8 b) { return Vek::Color(r, g, b, 255); }

// A lighting keyboard registered for one test, removed with the fixture.
class PeripheralGrid : public ::testing::Test {
protected:
    void SetUp() override {
        KryPeripheralEffects::Get()->m_Effects.clear();
        m_Keyboard = new TestKeyboard();
        Vek::VekPeripheralFx::Get()->m_Devices.push_back(m_Keyboard);
    }
    void TearDown() override {
        KryPeripheralEffects::Get()->m_Effects.clear();
        auto& devices = Vek::VekPeripheralFx::Get()->m_Devices;
        devices.erase(std::find(devices.begin(), devices.end(), m_Keyboard));
        delete m_Keyboard;
    }
    // One frame: the grid from black, then the effects.
    void Frame(VekTime dt) {
        for (auto& row : m_Keyboard->m_Cells)
            for (Vek::Color& c : row) c = Vek::Color(0, 0, 0, 255);
        KryPeripheralEffects::Get()->Update(dt);
    }
    Vek::Color Cell(u32 row, u32 column) const { return m_Keyboard->m_Cells[row][column]; }
    TestKeyboard* m_Keyboard = nullptr;
};

TEST_F(PeripheralGrid, SwipesSweepTheGridAndTheEarlierShowsWhereTheyMeet) {
    KryPeripheralEffects* fx = KryPeripheralEffects::Get();
    fx->AddSwipeEffect(Vek::Color(0xFFFF0000u));
    Frame(0.5f);
    struct Case {
        u32 m_Column;
        u8 m_Red;
    } cases[] = {{10, 255}, {9, 170}, {11, 170}, {8, 85}, {12, 85}, {7, 0}, {13, 0}};
    for (const Case& c : cases) EXPECT_EQ(Cell(3, c.m_Column).R(), c.m_Red) << "column " << c.m_Column;
    fx->AddSwipeEffect(Vek::Color(0xFF0000FFu));
    Frame(0.0f);
    EXPECT_EQ(Cell(0, 10), Vec(255, 0, 0)) << "the first one's band over the second's";
    EXPECT_EQ(Cell(0, 0), Vec(0, 0, 255)) << "the second one's band beside it";
    Frame(0.6f);
    EXPECT_EQ(fx->m_Effects.size(), 1u) << "the first ended after a second";
    Frame(0.5f);
    EXPECT_TRUE(fx->m_Effects.empty());
}

TEST_F(PeripheralGrid, TheFreezeBorderFollowsItsOwnerUntilItEnds) {
    KryPeripheralEffects* fx = KryPeripheralEffects::Get();
    fx->SetFreeze(1.0f, false);
    fx->SetFreeze(0.5f, false);
    ASSERT_EQ(fx->m_Effects.size(), 1u) << "one effect, however often the owner asks";
    Frame(0.1f);
    for (u32 row = 0; row < 6; ++row)
        for (u32 column = 0; column < 21; ++column) {
            const bool border = row < 2 || row > 3 || column < 3 || column > 18;
            EXPECT_EQ(Cell(row, column), border ? Vec(25, 25, 127) : Vec(0, 0, 0)) << row << "," << column;
        }
    fx->SetFreeze(0.0f, true);
    Frame(0.1f);
    EXPECT_TRUE(fx->m_Effects.empty());
    EXPECT_FALSE(KryPeripheralEffects::FreezeEffect::Get());
}

TEST_F(PeripheralGrid, DeathRunsDownTheRowsAndFadesWithoutTheDeathScreen) {
    KryPeripheralEffects* fx = KryPeripheralEffects::Get();
    fx->AddDeathEffect();
    // No death screen: it has 0.1 s to grow, then fades within a sixth of a second.
    Frame(0.05f);
    EXPECT_EQ(Cell(0, 4).R(), u8(0.3f * 255));
    EXPECT_EQ(Cell(1, 4).R(), 0) << "the row above is not above 0.7 yet";
    Frame(0.05f);
    EXPECT_EQ(Cell(0, 4).R(), u8(0.6f * 255));
    Frame(0.1f);
    EXPECT_EQ(Cell(0, 4).R(), 0);
    for (int i = 0; i < 8; ++i) Frame(0.1f);
    EXPECT_TRUE(fx->m_Effects.empty());
}

TEST_F(PeripheralGrid, NothingStartsWithoutADevice) {
    TearDown();
    KryPeripheralEffects* fx = KryPeripheralEffects::Get();
    fx->AddSwipeEffect(Vek::Color(0xFFFFFFFFu));
    fx->AddDeathEffect();
    fx->SetFreeze(1.0f, false);
    EXPECT_TRUE(fx->m_Effects.empty());
    SetUp();
}

}  // namespace
