/*
 * Checks which voice file, subtitle, numbers and log warnings come out when the game root is asked
 * to play a class's sound by id. SetUp swaps the game's voice hooks for lambdas that append to
 * file-wide lists, so a call travels from PlayClassSound through the game's own code into a hook,
 * and the test then reads the list. Random variants are predicted by a second generator given the
 * same seed as the shared one, and the two must draw in step. TearDown puts the former hooks back,
 * as they outlive a single test.
 */
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "tests/game/app/game_tables_fixture.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

using VekTest::GameTablesTest;

// The fields stand in the order of the dialog hook's arguments, because SetUp fills the struct by
// position. Swapping the two strings or the two u32 fields would still compile and mix up the
// checks.
struct Played {
    VekString m_Subtitle, m_File;
    u32 m_Kind = 0, m_Flag = 0;
    f32 m_Fade = 0;
};

std::vector<Played> g_Dialogs;
std::vector<VekString> g_Sounds;
bool g_LevelReady = true;

class VoicesTest : public GameTablesTest {
protected:
    void SetUp() override {
        GameTablesTest::SetUp();
        g_Dialogs.clear();
        g_Sounds.clear();
        g_LevelReady = true;
        KryVoiceLineHooks& hooks = KryvaneGame::GetVoiceLineHooks();
        // The copy has to be taken before the first hook is replaced, or TearDown would restore a
        // recorder.
        m_Saved = hooks;
        hooks.m_CanAddDialog = [] { return g_LevelReady; };
        hooks.m_AddDialog = [](const VekString& text, const VekString& file, u32 kind, u32 flag, f32 fade) {
            g_Dialogs.push_back({text, file, kind, flag, fade});
        };
        hooks.m_PlaySound = [](const VekString& file) { g_Sounds.push_back(file); };
        // The key is the voice file's name without folder and extension; the first test expects
        // this text as that line's subtitle.
        Vek::Root::Get()->m_StringTable.m_Strings["mage_0_first"] =
            std::make_unique<VekString>("I have been here before.");
    }
    void TearDown() override {
        KryvaneGame::GetVoiceLineHooks() = m_Saved;
        Vek::Root::Get()->m_StringTable.m_Strings.erase("mage_0_first");
        GameTablesTest::TearDown();
    }
    KryVoiceLineHooks m_Saved;
};

TEST_F(VoicesTest, DialogueLinesNameTheClassesFileAndSubtitle) {
    m_Game->PlayClassSound(2, 13);
    ASSERT_EQ(g_Dialogs.size(), 1u);
    EXPECT_EQ(g_Dialogs[0].m_File, "voices\\mage_0_first.ogg");
    EXPECT_EQ(g_Dialogs[0].m_Subtitle, "I have been here before.");
    EXPECT_EQ(g_Dialogs[0].m_Kind, 4u);
    EXPECT_EQ(g_Dialogs[0].m_Flag, 1u);
    EXPECT_FLOAT_EQ(g_Dialogs[0].m_Fade, 3.3f);

    // In these rows the kind is the class plus 2: 0 (war) gives 2, 1 (rogue) gives 3 and 2 (mage)
    // gives 4. Flag and fade vary with the id, such as flag 0 for ids 1 and 23.
    struct Case {
        u8 m_Class;
        u32 m_Id;
        const char* m_File;
        u32 m_Kind, m_Flag;
        f32 m_Fade;
    };
    const Case cases[] = {
        {0, 0, "voices\\war_q0_intro.ogg", 2, 1, 0.1f},     {1, 1, "voices\\rogue_q0_find_key.ogg", 3, 0, 0.1f},
        {0, 8, "voices\\war_0_erectus_op.ogg", 2, 1, 1.2f}, {1, 45, "voices\\rogue_charge.ogg", 3, 1, 0.0f},
        {2, 49, "voices\\mage_mag_killed.ogg", 4, 1, 6.0f}, {0, 47, "voices\\war_war_killed.ogg", 2, 1, 7.0f},
        {2, 65, "voices\\mage_q2_intro.ogg", 4, 1, 0.1f},   {1, 23, "voices\\rogue_cant_do.ogg", 3, 0, 0.1f},
    };
    // The last row's dialog stays in the list after the loop and the subtitle check below reads
    // it, so the rogue_cant_do row must remain last.
    for (const Case& c : cases) {
        g_Dialogs.clear();
        m_Game->PlayClassSound(c.m_Class, c.m_Id);
        ASSERT_EQ(g_Dialogs.size(), 1u) << c.m_Id;
        EXPECT_EQ(g_Dialogs[0].m_File, c.m_File);
        EXPECT_EQ(g_Dialogs[0].m_Kind, c.m_Kind);
        EXPECT_EQ(g_Dialogs[0].m_Flag, c.m_Flag);
        EXPECT_FLOAT_EQ(g_Dialogs[0].m_Fade, c.m_Fade);
    }
    // A line whose subtitle is missing shows the string table's text for it.
    EXPECT_EQ(g_Dialogs[0].m_Subtitle, Vek::Root::Get()->GetString("rogue_cant_do"));
}

TEST_F(VoicesTest, RandomVariantsFollowTheSharedGenerator) {
    struct Case {
        u32 m_Id;
        VekString m_Prefix;
        // Draws the expected number from the mirror; it has to use the generator just as the game
        // does for that id, or later rounds drift apart.
        u32 (*m_Expected)(Vek::RandomEngine&);
    };
    const Case cases[] = {
        {20, "voices\\war_0_funny", [](Vek::RandomEngine& r) { return r.Next() & 1u; }},
        {52, "voices\\war_cursed", [](Vek::RandomEngine& r) { return (r.Next() & 1u) + 1; }},
        {53, "voices\\war_sarc", [](Vek::RandomEngine& r) { return (r.Next() & 1u) + 1; }},
        {25, "voices\\war_happy_", [](Vek::RandomEngine& r) { return r.NextBelow(4); }},
        {31, "voices\\war_slay_slow_", [](Vek::RandomEngine& r) { return r.NextBelow(2); }},
    };
    for (const Case& c : cases) {
        // Both generators start at the same state. For id 52 a low bit of 0 predicts
        // war_cursed1.ogg and a bit of 1 predicts war_cursed2.ogg.
        Vek::GetRandomEngine().Seed(31);
        Vek::RandomEngine mirror(31);
        std::set<VekString> files;
        for (s32 i = 0; i < 24; ++i) {
            g_Dialogs.clear();
            m_Game->PlayClassSound(0, c.m_Id);
            ASSERT_EQ(g_Dialogs.size(), 1u);
            EXPECT_EQ(g_Dialogs[0].m_File, c.m_Prefix + std::to_string(c.m_Expected(mirror)) + ".ogg");
            files.insert(g_Dialogs[0].m_File);
        }
        // Two different names among the 24 show that the number really varies for this id.
        EXPECT_GE(files.size(), 2u) << c.m_Id;
    }
    EXPECT_EQ(std::count_if(g_Dialogs.begin(), g_Dialogs.end(),
                            [](const Played& p) { return p.m_File == "voices\\war_cursed0.ogg"; }),
              0);
}

TEST_F(VoicesTest, PlainSoundsAndTheDisgustCooldown) {
    m_Game->PlayClassSound(1, 6);
    m_Game->PlayClassSound(1, 6);
    EXPECT_EQ(g_Sounds, std::vector<VekString>{"voices\\rogue_disgust.ogg"}) << "once within 60 seconds";
    // With 60 seconds set by the first play, 0.1 is left here, so the sound is still held back; at
    // 0 it plays again.
    m_Game->m_VoiceCooldown -= 59.9f;
    m_Game->PlayClassSound(1, 6);
    EXPECT_EQ(g_Sounds.size(), 1u);
    m_Game->m_VoiceCooldown = 0.0f;
    m_Game->PlayClassSound(1, 6);
    EXPECT_EQ(g_Sounds.size(), 2u);

    g_Sounds.clear();
    Vek::GetRandomEngine().Seed(8);
    // The mirror makes one draw, for the hit sound, which is played last. Ids 24 and 41 must
    // therefore take nothing from the shared generator.
    Vek::RandomEngine mirror(8);
    m_Game->PlayClassSound(2, 24);
    m_Game->PlayClassSound(2, 41);
    m_Game->PlayClassSound(2, 26);
    EXPECT_EQ(g_Sounds, (std::vector<VekString>{"voices\\mage_death.ogg", "voices\\mage_rage.ogg",
                                                "voices\\mage_hit_" + std::to_string(mirror.NextBelow(5)) + ".ogg"}));
    EXPECT_TRUE(g_Dialogs.empty());
}

TEST_F(VoicesTest, UnknownIdsWarnAndLinesWaitForAReadyLevel) {
    VekTest::LogCapture log;
    for (u32 id : {27u, 28u, 29u, 39u, 66u, 1000u}) m_Game->PlayClassSound(0, id);
    EXPECT_TRUE(log.Contains("PlayCharacterSound: Sound 28 not implemented"));
    EXPECT_EQ(log.Count("not implemented"), 6);
    log.Clear();
    // UINT32_MAX is -1 as a u32; it is passed over silently, unlike the unknown ids above.
    m_Game->PlayCharacterSound(UINT32_MAX);
    EXPECT_EQ(log.Count("not implemented"), 0) << "-1 does nothing";

    g_LevelReady = false;
    // Id 13 is a valid line, as the first test shows, so the closed level is what drops it.
    m_Game->PlayClassSound(0, 13);
    EXPECT_TRUE(g_Dialogs.empty()) << "dropped without a level and a player";
    // Default-constructed hooks carry none of the lambdas from SetUp, and a voice line must still
    // return normally with them.
    KryvaneGame::GetVoiceLineHooks() = KryVoiceLineHooks();
    m_Game->PlayVoiceLine(2, 1, "war_0_first", 3.3f);
    EXPECT_TRUE(g_Dialogs.empty());
}

}  // namespace
