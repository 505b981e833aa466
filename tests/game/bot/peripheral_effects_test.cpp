// The cast effect of a card on a lighting keyboard.

#include "engine/platform/media/lighting_peripheral_fx.h"
#include "game/bot/kry_peripheral_effects.h"

#include <gtest/gtest.h>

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

}  // namespace
