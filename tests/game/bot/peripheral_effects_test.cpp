// The effects of game events on a lighting keyboard.

#include "compat/lighting/lighting.h"
#include "engine/core/root/root.h"
#include "engine/platform/media/lighting_peripheral_fx.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/bot/kry_peripheral_effects.h"
#include "game/objects/kry_stun_objs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// A keyboard of 6 rows and 21 columns that keeps its key colours.
class TestKeyboard : public Vek::PeripheralImplInterface {
public:
    bool Init() override { return true; }
    // Single keys and grid cells are kept apart, so a test can tell which of the two ways an
    // effect used.
    void SetKeyColor(u16 key, u32 colour) override { m_Keys[key] = colour; }
    void SetCell(u32 row, u32 column, u8 r, u8 g, u8 b) override { m_Cells[row][column] = Vek::Color(r, g, b, 255); }
    u32 GetRowCount() override { return 6; }
    u32 GetColumnCount() override { return 21; }
    Vek::Color GetCell(u32 row, u32 column) override { return m_Cells[row][column]; }
    // Filling, clearing and presenting do nothing, so cells and keys keep their last value until a
    // test resets them.
    void Fill(u32) override {}
    void ClearFrame() override {}
    void Present() override {}
    s32 GetDeviceType() override { return 1; }
    Vek::Color m_Cells[6][21];
    // Only keys that were set are in here, which tells a key that was not touched from one set to
    // black.
    std::map<u16, u32> m_Keys;
};

TEST(PeripheralCastEffect, TheSlotsKeyLightsAndTheLightSpreadsThenEnds) {
    KryPeripheralEffects* effects = KryPeripheralEffects::Get();
    // The effects object is shared by the whole process, so anything left by another test is
    // dropped first.
    effects->m_Effects.clear();
    effects->AddCastEffect('1', 0xFF0000FFu);
    EXPECT_TRUE(effects->m_Effects.empty()) << "no lighting device: nothing";

    Vek::VekPeripheralFx* leds = Vek::VekPeripheralFx::Get();
    auto* keyboard = new TestKeyboard();
    // The device list holds plain pointers. The test owns the keyboard and must take it off the
    // list before deleting it.
    leds->m_Devices.push_back(keyboard);
    // A grey ground shows both the blending and the cells that the effect leaves alone.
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
    // The intensities form a 5 by 5 patch stored row by row. The centre is index 12, and the two
    // cells checked here are the ones above it and to its left.
    EXPECT_FLOAT_EQ(cast->m_Intensity[1 * 5 + 2], 0.6f);
    EXPECT_FLOAT_EQ(cast->m_Intensity[2 * 5 + 1], 0.6f);
    EXPECT_FLOAT_EQ(cast->m_Intensity[2 * 5 + 2], 1.0f);
    EXPECT_FLOAT_EQ(cast->m_Intensity[0], 0.0f);
    // The patch starts at column 0, row 0 (the key's column and row less 2, not below 0).
    EXPECT_EQ(keyboard->m_Cells[2][2], Vek::Color(0, 0, 255, 255)) << "the centre in the card's colour";
    // Red is 0.4 of the grey 100, which comes out just under 40 and is cut to 39. Blue is 0.4 of
    // 100 plus 0.6 of 255, or 193.
    EXPECT_EQ(keyboard->m_Cells[2][1], Vek::Color(39, 39, 193, 255)) << "0.6 of the colour, truncated";
    EXPECT_EQ(keyboard->m_Cells[0][0], Vek::Color(100, 100, 100, 255));
    // Over a second it ends.
    for (int i = 0; i < 10; ++i) effects->Update(0.1f);
    // By now 1.1 s have passed, counting the first update.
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
    // The effects are cleared before the keyboard is registered, so a test starts with none
    // running.
    void SetUp() override {
        KryPeripheralEffects::Get()->m_Effects.clear();
        m_Keyboard = new TestKeyboard();
        Vek::VekPeripheralFx::Get()->m_Devices.push_back(m_Keyboard);
    }
    // Only this fixture's keyboard leaves the list. It must be on the list when this runs, so each
    // TearDown needs a SetUp before it.
    void TearDown() override {
        KryPeripheralEffects::Get()->m_Effects.clear();
        auto& devices = Vek::VekPeripheralFx::Get()->m_Devices;
        devices.erase(std::find(devices.begin(), devices.end(), m_Keyboard));
        delete m_Keyboard;
    }
    // One frame: the grid from black, then the effects.
    void Frame(VekTime dt) {
        // Cells and keys are wiped before the update, so that what a test reads was lit in this
        // frame alone.
        for (auto& row : m_Keyboard->m_Cells)
            for (Vek::Color& c : row) c = Vek::Color(0, 0, 0, 255);
        m_Keyboard->m_Keys.clear();
        KryPeripheralEffects::Get()->Update(dt);
    }
    Vek::Color Cell(u32 row, u32 column) const { return m_Keyboard->m_Cells[row][column]; }
    TestKeyboard* m_Keyboard = nullptr;
};

// A swipe crosses the 21 columns in a second, so at 0.5 s its middle is on column 10. The light
// falls by a third of 255 with each column: 255, 170, 85, 0.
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
    // A step of 0 draws without moving anything. The first band is still at column 10 and the new
    // one is at column 0.
    Frame(0.0f);
    EXPECT_EQ(Cell(0, 10), Vec(255, 0, 0)) << "the first one's band over the second's";
    EXPECT_EQ(Cell(0, 0), Vec(0, 0, 255)) << "the second one's band beside it";
    // This brings the first swipe to 1.1 s and the second to 0.6 s, and the frame after it ends
    // the second as well.
    Frame(0.6f);
    EXPECT_EQ(fx->m_Effects.size(), 1u) << "the first ended after a second";
    Frame(0.5f);
    EXPECT_TRUE(fx->m_Effects.empty());
}

TEST_F(PeripheralGrid, TheFreezeBorderFollowsItsOwnerUntilItEnds) {
    KryPeripheralEffects* fx = KryPeripheralEffects::Get();
    fx->SetFreeze(1.0f, false);
    // The later strength replaces the earlier one: blue is half of 255, cut to 127.
    fx->SetFreeze(0.5f, false);
    ASSERT_EQ(fx->m_Effects.size(), 1u) << "one effect, however often the owner asks";
    Frame(0.1f);
    for (u32 row = 0; row < 6; ++row)
        for (u32 column = 0; column < 21; ++column) {
            // The border is two rows high at the top and bottom, three columns wide on the left
            // and two on the right. Rows 2 and 3 stay dark from column 3 to 18.
            const bool border = row < 2 || row > 3 || column < 3 || column > 18;
            EXPECT_EQ(Cell(row, column), border ? Vec(25, 25, 127) : Vec(0, 0, 0)) << row << "," << column;
        }
    fx->SetFreeze(0.0f, true);
    Frame(0.1f);
    EXPECT_TRUE(fx->m_Effects.empty());
    EXPECT_FALSE(KryPeripheralEffects::FreezeEffect::Get());
}

// A row brightens by 6 a second, so 0.05 s gives 0.3 and 0.1 s gives 0.6. It fades at the same
// rate, so 0.1 s later the 0.6 is gone.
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
    // Called by hand to take the keyboard off the list. SetUp at the end registers a new one,
    // because the framework runs TearDown again after the test and expects it there.
    TearDown();
    KryPeripheralEffects* fx = KryPeripheralEffects::Get();
    fx->AddSwipeEffect(Vek::Color(0xFFFFFFFFu));
    fx->AddDeathEffect();
    fx->SetFreeze(1.0f, false);
    EXPECT_TRUE(fx->m_Effects.empty());
    SetUp();
}

// The grid with a game whose current hero is poisoned or not, and the
// lighting kit started for the zones.
class PeripheralHero : public PeripheralGrid {
protected:
    // The key table is filled here because the tutorial test reads a key from it. With 100 hit
    // points and 40 mana, each of the four keys stands for 25 hit points or 10 mana.
    void SetUp() override {
        PeripheralGrid::SetUp();
        lighting::Init();
        m_Game = new KryvaneGame("Kryvane Game");
        m_Game->ResetKeyTable();
        m_Hero = new KryCharacter("warrior", 0);
        m_Game->InsertObject(m_Hero.Get());
        m_Game->m_CurrentCharacter = m_Hero.Get();
        m_Hero->m_MaxHitPoints = 100;
        m_Hero->m_HitPoints = 100;
        m_Hero->m_MaxMana = 40;
        m_Hero->m_Mana = 40;
    }
    // The effects are cleared while the hero still exists, and the game forgets its current
    // character before the hero is released. The two user options get back the values that the
    // stun test changes.
    void TearDown() override {
        PeripheralGrid::TearDown();
        m_Game->m_CurrentCharacter = nullptr;
        m_Hero = nullptr;
        m_Game = nullptr;
        lighting::SetUserOption("stun", 1);
        lighting::SetUserOption("ambient", 100);
        lighting::Shutdown();
    }
    // Returns 0 for a key not set in this frame. A key set to black gives 0xFF000000 instead.
    u32 Key(u16 key) const {
        const auto it = m_Keyboard->m_Keys.find(key);
        return it == m_Keyboard->m_Keys.end() ? 0 : it->second;
    }
    // A zone that was never lit comes back as black, so this cannot tell the two apart. Tests that
    // need the difference look the zone up themselves.
    static lighting::Rgb Speaker(int zone) {
        const auto zones = lighting::GetState().m_Zones;
        const auto it = zones.find({lighting::kZoneSpeaker, zone});
        return it == zones.end() ? lighting::Rgb{} : it->second;
    }
    Vek::RefPtr<KryvaneGame> m_Game;
    Vek::RefPtr<KryCharacter> m_Hero;
};

// Key codes 116 to 119 are F5 to F8 and show health, and 120 to 123 are F9 to F12 and show mana.
// With 87 hit points three keys are full and F8 gets 12 / 25 of 255, which is 122 or 0x7A.
TEST_F(PeripheralHero, HealthAndManaFillTheFunctionKeysByQuarters) {
    struct Case {
        u16 m_Hp, m_Mana, m_GreenMana;
        f32 m_Poison;
        u32 m_F5, m_F8, m_F9, m_F12;
    } cases[] = {
        {100, 40, 0, 0, 0xFFFF0000u, 0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu},
        {75, 40, 0, 0, 0xFFFF0000u, 0xFF000000u, 0xFF0000FFu, 0xFF0000FFu},
        {75, 40, 0, 3.0f, 0xFF00FF00u, 0xFF000000u, 0xFF0000FFu, 0xFF0000FFu},
        // 12 of the last quarter's 25 (122 of 255); usable mana leaves the green mana out.
        {87, 25, 10, 0, 0xFFFF0000u, 0xFF7A0000u, 0xFF0000FFu, 0xFF000000u},
        {0, 0, 0, 0, 0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u},
    };
    for (const Case& c : cases) {
        m_Hero->m_HitPoints = c.m_Hp;
        m_Hero->m_Mana = c.m_Mana;
        m_Hero->m_GreenMana = c.m_GreenMana;
        m_Hero->m_PoisonTimer = c.m_Poison;
        Frame(0.1f);
        EXPECT_EQ(Key(116), c.m_F5) << c.m_Hp;
        // This is F7, the third quarter. All rows but the last have at least 75 hit points, so it
        // is as bright as F5 there.
        EXPECT_EQ(Key(118), c.m_Hp == 0 ? 0xFF000000u : c.m_F5) << c.m_Hp;
        EXPECT_EQ(Key(119), c.m_F8) << c.m_Hp;
        EXPECT_EQ(Key(120), c.m_F9) << c.m_Mana;
        EXPECT_EQ(Key(123), c.m_F12) << c.m_Mana;
    }
}

TEST_F(PeripheralHero, PoisonDropsRiseFromTheBottomRowAndFadeOnceItEnds) {
    KryPeripheralEffects* fx = KryPeripheralEffects::Get();
    m_Hero->m_PoisonTimer = 5.0f;
    fx->AddPoisonEffect();
    fx->AddPoisonEffect();
    ASSERT_EQ(fx->m_Effects.size(), 1u) << "one poison effect at a time";
    auto* poison = KryPeripheralEffects::PoisonEffect::Get();
    Frame(0.01f);
    ASSERT_EQ(poison->m_Drops.size(), 3u) << "three drops at once";
    for (const auto& drop : poison->m_Drops) {
        EXPECT_EQ(drop.m_Row, 5);
        // Each drop dims at its own speed, so the expected green is worked out from the drop
        // itself after 0.01 s.
        EXPECT_EQ(Cell(5, u32(drop.m_Column)).G(), u8((1.0f - drop.m_FadeSpeed * 0.01f) * 255));
    }
    // Followed alone (no more spawns): it reaches row 0 after 2.5 s and goes half a second later.
    KryPeripheralEffects::PoisonEffect::Drop drop;
    drop.m_Row = 5;
    // A fade speed of 0 keeps the drop at full brightness, so only its movement changes what is
    // seen.
    drop.m_FadeSpeed = 0.0f;
    poison->m_Drops.assign(1, drop);
    poison->m_SpawnTimer = 100.0f;
    // Five rows at half a second each take 2.5 s. The steps are slightly longer than 0.1 s, so
    // that rounding in the sum cannot leave the drop just short of the last row.
    for (int i = 0; i < 25; ++i) Frame(0.1001f);
    ASSERT_EQ(poison->m_Drops.size(), 1u);
    EXPECT_EQ(poison->m_Drops[0].m_Row, 0);
    EXPECT_EQ(Cell(0, 0), Vec(0, 255, 0));
    for (int i = 0; i < 5; ++i) Frame(0.1001f);
    EXPECT_TRUE(poison->m_Drops.empty());
    // The poison ends: the drops dim within a second, the lower rows go black.
    poison->m_Drops.assign(1, drop);
    // So little time left already counts as the end of the poison, and the effect starts to fade.
    m_Hero->m_PoisonTimer = 0.05f;
    Frame(0.5f);
    // The row is read from the drop, which goes on rising while it fades. Its own fade speed is 0,
    // so the 127 comes from the ending alone.
    EXPECT_EQ(Cell(u32(poison->m_Drops[0].m_Row), 0).G(), 127) << "half faded";
    Frame(0.5f);
    EXPECT_TRUE(fx->m_Effects.empty());
    EXPECT_FALSE(KryPeripheralEffects::PoisonEffect::Get());
}

TEST_F(PeripheralHero, StunPulsesTheSpeakersUnlessTheUserSwitchedItOff) {
    KryPeripheralEffects* fx = KryPeripheralEffects::Get();
    fx->SetStun(true);
    fx->SetStun(true);
    ASSERT_EQ(fx->m_Effects.size(), 1u);
    Frame(0.25f);
    // Phase A 0.25, phase B 0.75: both at sin(pi / 4).
    const lighting::Rgb amber{70, 56, 0};
    for (int zone = 0; zone < 4; ++zone) EXPECT_EQ(Speaker(zone), amber) << zone;
    Frame(0.25f);
    // The first pair's phase is now 0.5, the top of the sine at the full 100 and 80. The second
    // pair's is 1.0, where the sine is back at 0. A quarter second earlier both were at 0.7071,
    // cut to 70 and 56.
    EXPECT_EQ(Speaker(0), (lighting::Rgb{100, 80, 0}));
    EXPECT_EQ(Speaker(1), (lighting::Rgb{0, 0, 0})) << "the second pair half a second behind";
    EXPECT_EQ(Cell(3, 10), Vec(0, 0, 0)) << "no grid cells";
    EXPECT_EQ(lighting::GetState().m_TargetDevices, lighting::kDevicePerKeyRgb);

    // Restarting the kit drops the colours shown so far, so an earlier amber cannot be taken for a
    // new one.
    lighting::Shutdown();
    lighting::Init();
    lighting::SetUserOption("stun", 0);
    Frame(0.25f);
    EXPECT_EQ(Speaker(0), (lighting::Rgb{})) << "switched off: nothing shown, not even the ambient light";
    // Outside a dungeon the ambient grey (0x32 of 255 at 100 %) lights the other zones.
    const auto zones = lighting::GetState().m_Zones;
    // The lookup throws if the zone was not lit, so it checks for that too. 50 of 255 is 19.6 %,
    // cut to 19, and half the intensity gives 9.
    EXPECT_EQ(zones.at({lighting::kZoneMouse, 1}), (lighting::Rgb{19, 19, 19}));
    EXPECT_EQ(zones.at({lighting::kZoneHeadset, 0}), (lighting::Rgb{19, 19, 19}));
    lighting::SetUserOption("ambient", 50);
    fx->SetStun(false);
    // This frame removes the effect, and only the next one gives the speakers back to the ambient
    // light.
    Frame(0.1f);
    EXPECT_TRUE(fx->m_Effects.empty());
    Frame(0.1f);
    EXPECT_EQ(Speaker(3), (lighting::Rgb{9, 9, 9})) << "the speakers show it again, at the chosen intensity";
    EXPECT_FALSE(KryPeripheralEffects::StunEffect::Get());
}

TEST_F(PeripheralHero, TheTutorialLightsTheGamesKeysAloneUntilAKeyIsPressed) {
    KryPeripheralEffects* fx = KryPeripheralEffects::Get();
    fx->CreateTutorialEffect();
    fx->CreateTutorialEffect();
    ASSERT_EQ(fx->m_Effects.size(), 1u);
    const u8 key = m_Game->m_KeyTable[11];
    ASSERT_NE(key, 255);
    Frame(0.5f);
    // The brightness grows by 1 a second, so half a second gives 127, or 0x7F.
    EXPECT_EQ(Key(key), 0xFF7F007Fu) << "half bright after half a second";
    EXPECT_EQ(Key(116), 0u) << "no health keys meanwhile";
    // Ten more seconds pass without a key, and the effect is still there at full brightness.
    for (int i = 0; i < 10; ++i) Frame(1.0f);
    EXPECT_EQ(fx->m_Effects.size(), 1u) << "held at 3 s without a key";
    EXPECT_EQ(Key(key), 0xFFFF00FFu);
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    // Saved because the input state is shared, and unblocked only for the one key press.
    const bool blocked = input.m_InputBlocked;
    input.m_InputBlocked = false;
    input.m_Keys[' '] = Vek::kKeyDown | Vek::kKeyPressed;
    Frame(0.1f);
    // Released after a single frame, so the effect sees one press. It then takes more than 0.1 s
    // to go, and is gone after 0.25 s.
    input.m_Keys[' '] = 0;
    input.m_InputBlocked = blocked;
    EXPECT_EQ(fx->m_Effects.size(), 1u);
    Frame(0.15f);
    EXPECT_TRUE(fx->m_Effects.empty());
    Frame(0.1f);
    EXPECT_EQ(Key(116), 0xFFFF0000u) << "the health keys again";
}

TEST_F(PeripheralHero, ThePoisonedHeroAndTheStunOverlayStartTheirEffects) {
    // The installed hooks are what lets the hero and the stun overlay reach the effects. The copy
    // puts the old ones back at the end.
    const KryGameHooks saved = KryGetGameHooks();
    KryInstallBot();
    KryPeripheralEffects* fx = KryPeripheralEffects::Get();
    m_Hero->m_PoisonTimer = 5.0f;
    // The hero asks for the effect in every update while poisoned, and the second request must not
    // add another.
    m_Hero->UpdatePoison(false, 0.1f, false, false);
    m_Hero->UpdatePoison(false, 0.1f, false, false);
    EXPECT_EQ(fx->m_Effects.size(), 1u);
    EXPECT_TRUE(KryPeripheralEffects::PoisonEffect::Get());
    fx->m_Effects.clear();
    m_Hero->m_HitPoints = 0;
    m_Hero->UpdatePoison(false, 0.1f, false, false);
    EXPECT_TRUE(fx->m_Effects.empty()) << "not for a dead hero";

    {
        // The overlay lives only in this block. Its end stops the stun, and the next frame removes
        // the effect.
        Vek::RefPtr<KryStunLayer> stun(new KryStunLayer(VekString("stun"), 0));
        stun->Update(0.1f);
        stun->Update(0.1f);
        ASSERT_EQ(fx->m_Effects.size(), 1u);
        EXPECT_TRUE(KryPeripheralEffects::StunEffect::Get());
    }
    Frame(0.1f);
    EXPECT_TRUE(fx->m_Effects.empty()) << "gone with the overlay";
    KryGetGameHooks() = saved;
}

TEST(PeripheralSlotKeys, TheCardsKindRechargeFlashAndUseDecideTheKeysColour) {
    // A flash of -1 means none. Kind 0 is green, 1 red and 2 blue. Half recharged leaves 0.6 of
    // 255, or 0x99, and a card that cannot be used takes 0.7 of that, or 0x6B.
    struct Case {
        u8 m_Kind;
        bool m_Usable;
        f32 m_Recharge;
        bool m_CanUse;
        f32 m_Flash;
        u32 m_Colour;
    } cases[] = {
        {0, false, 0, false, -1, 0xFF00FF00u},
        {1, true, 0, true, -1, 0xFFFF0000u},
        // Recharging half way and not usable: blue by 0.6, then by 0.7.
        {2, true, 0.5f, false, -1, 0xFF00006Bu},
        {2, true, 0.5f, true, -1, 0xFF000099u},
        // A flash at its height is white, and the use check waits.
        {2, true, 0, false, 0.5f, 0xFFFFFFFFu},
        // An artifact is no usable card: nothing dims it.
        {0, false, 0.5f, false, -1, 0xFF00FF00u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            KryPeripheralEffects::SlotKeyColour(c.m_Kind, c.m_Usable, c.m_Recharge, c.m_CanUse, c.m_Flash).m_Value,
            c.m_Colour)
            << int(c.m_Kind) << " " << c.m_Recharge << " " << c.m_Flash;
}

}  // namespace
