// The input glyphs: which origin of an action shows when, the glyph a world
// object shows, and the inline icons rewritten for keyboard and mouse, the
// store's pads and other pads.

#include "engine/core/root/root.h"
#include "engine/graphics/textures/sprite_info.h"
#include "engine/platform/input/steam_input_source.h"
#include "game/gui/kry_icon_helper.h"
#include "launcher/core/lum_app.h"
#include "tests/engine/platform/store_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;

// Gives each test a table of 95 glyph entries with recognisable values, and puts the global input
// state back afterwards.
struct InputGlyphs : VekTest::StoreTest {
    InputGlyphs() {
        Start();
        m_Table = new SpriteInfoArray(new SpriteInfo[95], 95);
        for (u32 i = 0; i < 95; ++i) {
            // A different number for each entry, and a spacing of 7, so a test can tell an entry
            // left alone from one that was written: entry 74 still reads 5074.
            m_Table->m_Entries[i].m_Sprite = 5000 + i;
            m_Table->m_Entries[i].m_SpacingAfter = 7;
        }
    }
    ~InputGlyphs() override {
        InputState& input = Root::Get()->GetInput();
        input.m_PadInput = 0;
        input.m_PadCursorCounter = 0;
        // The active controller points into the input source's own array, so it is cleared before
        // the pads are removed; otherwise the global input would keep it for the next test.
        input.m_ActiveController = nullptr;
        store::Controller& pads = Layer().GetController();
        for (store::Handle pad : m_Pads) pads.RemovePad(pad);
    }
    const SpriteInfo& Icon(u32 i) { return m_Table->m_Entries[i]; }
    static void UsePad(bool pad) {
        InputState& input = Root::Get()->GetInput();
        input.m_PadInput = pad ? 1 : 0;
        // Cleared along with the switch, so a count left by an earlier step cannot affect the new
        // mode.
        input.m_PadCursorCounter = 0;
    }
    RefPtr<SpriteInfoArray> m_Table;
    std::vector<store::Handle> m_Pads;
};

TEST_F(InputGlyphs, BoundOriginsShowInTurnOverSixSeconds) {
    KryIconHelper helper;
    EXPECT_EQ(helper.GetActionGlyph(2), 0) << "nothing bound";
    helper.m_DigitalCount[2] = 3;
    helper.m_DigitalOrigins[2][0] = 11, helper.m_DigitalOrigins[2][1] = 12, helper.m_DigitalOrigins[2][2] = 13;
    // Three origins share the six seconds, two seconds each: 1.99 is still the first, 2 the
    // second, 4.5 the third, and 6.5 is 0.5 into the next round.
    const std::pair<f32, s32> three[] = {{0, 11}, {1.99f, 11}, {2, 12}, {4.5f, 13}, {6.5f, 11}};
    for (const auto& [clock, origin] : three) {
        helper.m_Clock = clock;
        EXPECT_EQ(helper.GetActionGlyph(2), origin) << clock;
    }
    helper.m_AnalogCount[1] = 2;
    helper.m_AnalogOrigins[1][0] = 21, helper.m_AnalogOrigins[1][1] = 22;
    // Two origins get three seconds each, so 5.99 is the end of the second one's turn and 6 starts
    // over with the first.
    for (const auto& [clock, origin] : {std::pair{5.99f, 22}, std::pair{6.0f, 21}}) {
        helper.m_Clock = clock;
        EXPECT_EQ(helper.GetAnalogActionGlyph(1), origin) << clock;
    }
    helper.m_Clock = 99999.9f;
    // The step takes the clock just past 100000, where it has to start again near zero.
    helper.Refresh(0.2f);
    EXPECT_LT(helper.m_Clock, 1.0f) << "the clock wraps";
}

TEST_F(InputGlyphs, AWorldObjectShowsThePlainPadGlyphsOrTheStores) {
    KryIconHelper helper;
    struct Case {
        bool m_Pad, m_Store;
        u32 m_Action;
        s32 m_Sprite;
    };
    helper.m_DigitalCount[3] = 1;
    helper.m_DigitalOrigins[3][0] = 40;
    // On a store pad the sprite is 1832 plus the origin: action 3 has origin 40 and gives 1872,
    // while action 2 has none and stays at 1832. On a plain pad the bound origin plays no part,
    // and action 2 has no glyph at all.
    const Case cases[] = {{false, false, 3, 0}, {true, false, 3, 1056}, {true, false, 0, 1066}, {true, false, 1, 1067},
                          {true, false, 2, 0},   {true, true, 3, 1872},  {true, true, 2, 1832}};
    // The helper is never handed the app, yet follows its m_StorePad, so an app has to exist
    // before the helper is asked.
    LumApp app("Kryvane");
    for (const Case& c : cases) {
        UsePad(c.m_Pad);
        app.m_StorePad = c.m_Store ? 1 : 0;
        EXPECT_EQ(helper.GetPadIconSprite(c.m_Action), c.m_Sprite) << "pad " << c.m_Pad << " store " << c.m_Store
                                                                    << " action " << c.m_Action;
    }
}

TEST_F(InputGlyphs, TheInlineIconsForKeyboardPadAndStore) {
    KryIconHelper helper;
    LumApp app("Kryvane");
    UsePad(true);
    // False follows the input in use; true, further down, asks for the pad's look whatever the
    // input is.
    helper.FillGlyphTable(m_Table.Get(), false);
    EXPECT_EQ(Icon(9).m_Sprite, 1074u);
    EXPECT_FLOAT_EQ(Icon(9).m_OffsetY, 3);
    EXPECT_FLOAT_EQ(Icon(9).m_SpacingAfter, 2);
    EXPECT_EQ(Icon(54).m_Sprite, 727u);
    EXPECT_EQ(Icon(60).m_Color.m_Value, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(Icon(60).m_Scale, -0.85f);
    EXPECT_EQ(Icon(67).m_Sprite, 1055u);
    // This entry gets a new sprite but keeps the spacing of 7 from the fixture.
    EXPECT_FLOAT_EQ(Icon(67).m_SpacingAfter, 7) << "frame only";
    EXPECT_EQ(Icon(74).m_Sprite, 5074u) << "an entry no look sets";
    EXPECT_TRUE(Icon(9).m_Texture);
    // Back on the keyboard only entries 9, 10, 49, 52 and 57 change.
    UsePad(false);
    // The table is not reset in between, so entries the keyboard's look does not write still hold
    // what the pad's look put there.
    helper.FillGlyphTable(m_Table.Get(), false);
    EXPECT_EQ(Icon(9).m_Sprite, 365u);
    EXPECT_EQ(Icon(49).m_Sprite, 365u);
    EXPECT_EQ(Icon(10).m_Sprite, 366u);
    EXPECT_EQ(Icon(52).m_Sprite, 1156u);
    EXPECT_EQ(Icon(57).m_Sprite, 1156u);
    EXPECT_FLOAT_EQ(Icon(9).m_SpacingAfter, 0);
    EXPECT_EQ(Icon(54).m_Sprite, 727u) << "keeps its last pad glyph";
    EXPECT_EQ(Icon(67).m_Sprite, 1055u);
    // Forced, the pad's look even on the keyboard.
    helper.FillGlyphTable(m_Table.Get(), true);
    EXPECT_EQ(Icon(9).m_Sprite, 1074u);
}

TEST_F(InputGlyphs, TheStoresPadsGiveTheirOwnGlyphs) {
    store::Controller& pads = Layer().GetController();
    m_Pads.push_back(pads.AddPad());
    // The numbers in braces are the origins; they come back below as offsets into the glyph
    // sprites.
    ASSERT_TRUE(pads.BindDigitalActionOrigins(m_Pads[0], "KrYControls", "PAD_A", {5}));
    ASSERT_TRUE(pads.BindDigitalActionOrigins(m_Pads[0], "KrYControls", "PAD_MENU", {9, 10}));
    SteamInputSource* source = SteamInputSource::Get();
    ASSERT_TRUE(source);
    // The poll has to come before m_Controllers[0] is used, as it is what makes the new pad known
    // to the source.
    ASSERT_TRUE(source->Poll());
    InputState& input = Root::Get()->GetInput();
    input.m_ActiveController = &source->m_Controllers[0];
    UsePad(true);
    LumApp app("Kryvane");
    app.m_StorePad = 1;
    KryIconHelper helper;
    // A step of 0 reads the bindings without moving the clock, so the first origin is on show.
    helper.Refresh(0);
    EXPECT_EQ(helper.m_DigitalCount[2], 1);
    EXPECT_EQ(helper.m_DigitalCount[12], 2);
    helper.FillGlyphTable(m_Table.Get(), false);
    // Origin 5 appears from two different bases: 2028 in entry 9, giving 2033, and 1832 in entry
    // 67, giving 1837.
    EXPECT_EQ(Icon(9).m_Sprite, 2028u + 5);
    EXPECT_FLOAT_EQ(Icon(9).m_OffsetY, 5);
    EXPECT_EQ(Icon(67).m_Sprite, 1832u + 5);
    EXPECT_EQ(Icon(81).m_Sprite, 1832u + 9);
    EXPECT_EQ(Icon(68).m_Sprite, 1832u) << "B: nothing bound";
    // Two origins take three seconds each, so a clock of 3 is exactly where the second one starts:
    // 1842 instead of 1841.
    helper.Refresh(3.0f);
    helper.FillGlyphTable(m_Table.Get(), false);
    EXPECT_EQ(Icon(81).m_Sprite, 1832u + 10) << "the second origin's turn";
}

}  // namespace
