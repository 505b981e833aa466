#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "game/app/kryvane_game.h"
#include "game/dungeon/dungeon_startup.h"
#include "tests/game/dungeon/dungeon_fixture.h"
#include "tests/support/memory_package.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using KryTest::TestDungeon;

// A level whose camera sits at (2000, 1000) with a view 1000 units wide, so
// R = 0.8 x 1000 = 800 and full volume reaches 200 units.
class DungeonSounds : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dungeon = new TestDungeon;
        const f32 view[4] = {0, 0, 1000, 600};
        std::copy(view, view + 4, m_Dungeon->m_ViewRect);
        m_Dungeon->m_CameraX = 2000;
        m_Dungeon->m_CameraY = 1000;
        m_A = new Vek::Sound("a.ogg");
        m_B = new Vek::Sound("b.ogg");
    }
    void Add(s32 category, Vek::Sound* sound, u8 priority) {
        KryDungSoundEntry e;
        e.m_Sound = sound;
        e.m_Priority = priority;
        m_Dungeon->m_Sounds[category].push_back(e);
    }
    Vek::RefPtr<TestDungeon> m_Dungeon;
    Vek::RefPtr<Vek::Sound> m_A, m_B;
};

// Full volume near the camera, linear fade from R / 4 to R, silence beyond;
// pan (x - cx) / R; the distance scale multiplies the squared distance.
TEST_F(DungeonSounds, AttenuationByDistance) {
    m_Dungeon->m_SoundVolumeFactor = 0.5f;
    m_Dungeon->m_SoundPitchFactor = 1.25f;
    struct Case {
        f32 m_X, m_Y, m_Scale;
        f32 m_Volume, m_Pan;
    };
    const Case cases[] = {
        {2000, 1000, 1, 0.5f, 0},          {2100, 1000, 1, 0.5f, 0.125f},     {2200, 1000, 1, 0.5f, 0.25f},
        {2400, 1000, 1, 0.5f * 2 / 3, 0.5f}, {2000, 600, 1, 0.5f * 2 / 3, 0}, {2800, 1000, 1, 0, 1},
        {2801, 1000, 1, 0, 0},             {1200, 1000, 1, 0, -1},            {2200, 1000, 4, 0.5f * 2 / 3, 0.25f},
    };
    for (const Case& c : cases) {
        const KrySoundAttenuation a = m_Dungeon->ComputeSoundAttenuation(c.m_Scale, c.m_X, c.m_Y);
        EXPECT_NEAR(a.m_Volume, c.m_Volume, 1e-6) << c.m_X << "," << c.m_Y;
        EXPECT_NEAR(a.m_Pan, c.m_Pan, 1e-6) << c.m_X << "," << c.m_Y;
        EXPECT_EQ(a.m_Pitch, 1.25f);
    }
    // The zoom widens the heard area.
    m_Dungeon->m_Zoom2 = 0.5f;
    EXPECT_NEAR(m_Dungeon->ComputeSoundAttenuation(1, 2800, 1000).m_Volume, 0.5f * (1 - 400.0f / 1200.0f), 1e-6);
}

// Requests of one sound in a frame merge into one play at the loudest
// volume, the weighted mean pan, the highest priority and the first pitch;
// a delayed request plays at once and is not merged.
TEST_F(DungeonSounds, RequestsOfAFrameMerge) {
    m_Dungeon->PlayDungSound(m_A.Get(), {1900, 1000}, 1.0f, 1.5f, 0, KDSP_MEDIUM);
    m_Dungeon->PlayDungSound(m_A.Get(), {2000, 1000}, 1.0f, 0.5f, 0, KDSP_MEDIUM);
    m_Dungeon->PlayDungSound(m_A.Get(), {2100, 1000}, 1.0f, 0.7f, 0, KDSP_MEDIUM);
    m_Dungeon->PlayDungSound(m_B.Get(), {2000, 1000}, 0.5f, 1.0f, 0.5f, KDSP_LOW);
    ASSERT_EQ(m_Dungeon->m_Played.size(), 1u);
    EXPECT_EQ(m_Dungeon->m_Played[0].m_Sound, m_B.Get());
    EXPECT_EQ(m_Dungeon->m_Played[0].m_Delay, 0.5f);
    EXPECT_TRUE(m_Dungeon->m_Played[0].m_Force);
    ASSERT_EQ(m_Dungeon->m_PlayingSounds.size(), 1u);
    const KryPendingSound& p = m_Dungeon->m_PlayingSounds.begin()->second;
    EXPECT_EQ(p.m_Count, 3);
    EXPECT_EQ(p.m_Pitch, 1.5f);
    EXPECT_NEAR(p.m_Pan, 0, 1e-6);
    EXPECT_EQ(p.m_Volume, 1);
    m_Dungeon->PlayDungSound(m_A.Get(), {2200, 1000}, 0.5f, 1.0f, 0, KDSP_HIGH);
    // wOld = (0.25 + 0.5) x 3 x 1, wNew = (0.5 + 0.5) x 0.5: pan 0.25 x 0.5 / 2.75.
    EXPECT_NEAR(p.m_Pan, 0.25f * 0.5f / 2.75f, 1e-6);
    EXPECT_EQ(p.m_Priority, KDSP_HIGH);
    m_Dungeon->FlushDungSounds(0);
    ASSERT_EQ(m_Dungeon->m_Played.size(), 2u);
    EXPECT_EQ(m_Dungeon->m_Played[1].m_Sound, m_A.Get());
    EXPECT_TRUE(m_Dungeon->m_Played[1].m_Force);
    EXPECT_TRUE(m_Dungeon->m_PlayingSounds.empty());
    EXPECT_EQ(m_Dungeon->m_Loudness, 1);
    // Too far away or too quiet: nothing.
    m_Dungeon->PlayDungSound(m_A.Get(), {5000, 1000});
    m_Dungeon->PlayDungSound(m_A.Get(), {2000, 1000}, 0.001f);
    m_Dungeon->PlayDungSound(nullptr, {2000, 1000});
    EXPECT_TRUE(m_Dungeon->m_PlayingSounds.empty());
}

// The loudness gate: after this frame's decay, LOW plays while loudness <=
// 5 v + 5, MEDIUM while <= 7 v + 8, HIGH always; refused plays add nothing.
TEST_F(DungeonSounds, LoudnessGate) {
    struct Case {
        f32 m_Loudness;
        u8 m_Priority;
        f32 m_Volume;
        bool m_Played;
    };
    const Case cases[] = {
        {6.0f, KDSP_LOW, 0.2f, true},     {6.1f, KDSP_LOW, 0.2f, false},   {9.4f, KDSP_MEDIUM, 0.2f, true},
        {9.5f, KDSP_MEDIUM, 0.2f, false}, {100.0f, KDSP_HIGH, 0.2f, true}, {0.0f, 3, 0.2f, false},
    };
    for (const Case& c : cases) {
        m_Dungeon->m_Played.clear();
        m_Dungeon->m_Loudness = c.m_Loudness;
        m_Dungeon->PlayDungSound(m_A.Get(), {2000, 1000}, c.m_Volume, 1, 0, c.m_Priority);
        m_Dungeon->FlushDungSounds(0);
        EXPECT_EQ(m_Dungeon->m_Played.size(), c.m_Played ? 1u : 0u) << c.m_Loudness << " " << int(c.m_Priority);
        EXPECT_NEAR(m_Dungeon->m_Loudness, c.m_Loudness + (c.m_Played ? c.m_Volume : 0), 1e-5);
    }
    // Decay: loudness - loudness x dt, or minus dt at 0, never below 0.
    m_Dungeon->m_Loudness = 4;
    m_Dungeon->FlushDungSounds(0.25f);
    EXPECT_EQ(m_Dungeon->m_Loudness, 3);
    m_Dungeon->m_Loudness = 0;
    m_Dungeon->FlushDungSounds(0.25f);
    EXPECT_EQ(m_Dungeon->m_Loudness, 0);
    // A refused MEDIUM play does not count.
    m_Dungeon->m_PlayResult = -1;
    m_Dungeon->PlayDungSound(m_A.Get(), {2000, 1000}, 0.5f, 1, 0, KDSP_MEDIUM);
    m_Dungeon->FlushDungSounds(0);
    EXPECT_EQ(m_Dungeon->m_Loudness, 0);
}

// Random sounds by category: the k-th entry for the next value mod n;
// a category without entries plays nothing and draws nothing.
TEST_F(DungeonSounds, RandomSoundsOfACategory) {
    m_Dungeon->PlayRandomSoundOfType(KDST_HIT_PAW, 0, 2000, 1000, 1, 1);
    EXPECT_TRUE(m_Dungeon->m_PlayingSounds.empty());
    Add(KDST_HIT_PAW, m_A.Get(), KDSP_LOW);
    Add(KDST_HIT_PAW, m_B.Get(), KDSP_MEDIUM);
    Vek::GetRandomEngine().Seed(5);
    const KryDungSoundEntry e = m_Dungeon->GetRandomSound(KDST_HIT_PAW);
    EXPECT_EQ(e.m_Sound.Get(), Vek::RandomEngine(5).Next() % 2 == 0 ? m_A.Get() : m_B.Get());
    Vek::GetRandomEngine().Seed(5);
    const u32 before = Vek::GetRandomEngine().GetIndex();
    EXPECT_FALSE(m_Dungeon->GetRandomSound(KDST_FOOTSTEP_SILENT).m_Sound);
    m_Dungeon->PlayRandomSoundOfType(KDST_FOOTSTEP_SILENT, 0, 2000, 1000, 1, 1);
    EXPECT_EQ(Vek::GetRandomEngine().GetIndex(), before);
    EXPECT_TRUE(m_Dungeon->m_PlayingSounds.empty());
    // Frozen hits vary volume and pitch, debris only pitch.
    Add(KDST_HIT_FROZEN, m_A.Get(), KDSP_HIGH);
    Vek::GetRandomEngine().Seed(8);
    m_Dungeon->PlayRandomSoundOfType(KDST_HIT_FROZEN, 0, 2000, 1000, 1, 1);
    Vek::RandomEngine same(8);
    const f32 v = Vek::WordToFloat(same.Next(), 0.8f, 1.0f), pitch = Vek::WordToFloat(same.Next(), 0.9f, 1.1f);
    const KryPendingSound& p = m_Dungeon->m_PlayingSounds.at(m_A.Get());
    EXPECT_FLOAT_EQ(p.m_Volume, v);
    EXPECT_FLOAT_EQ(p.m_Pitch, pitch);
    EXPECT_EQ(p.m_Priority, KDSP_HIGH);
}

// The hero's lines reach the level only while it has a player; a line keeps
// its voice file when a package holds it, and goes without one otherwise.
TEST_F(DungeonSounds, HeroLinesGoToTheLevelWithTheVoiceThePackagesHold) {
    KryVoiceLineHooks& voices = KryvaneGame::GetVoiceLineHooks();
    const KryVoiceLineHooks savedVoices = voices;
    KryDungeonHooks& hooks = KryGetDungeonHooks();
    const KryDungeonHooks savedHooks = hooks;
    voices = KryVoiceLineHooks();
    KryInstallVoiceLines();
    ASSERT_TRUE(voices.m_CanAddDialog && voices.m_AddDialog);

    static std::vector<std::pair<std::string, std::string>> made;
    made.clear();
    hooks.m_MakeDialog = [](const char* text, const char* voice, u32, Vek::Color, f32, bool) -> KryDungObj* {
        made.emplace_back(text, voice);
        return nullptr;
    };
    Vek::RefPtr<VekTest::MemoryPackage> files(new VekTest::MemoryPackage());
    files->Add("voices\\war_hit_0.ogg", "OggS");
    Vek::Root::Get()->InsertObject(files.Get(), Vek::kRootPackages, 0);

    KryDungeonBase::SetCurrent(m_Dungeon.Get());
    EXPECT_FALSE(voices.m_CanAddDialog());
    Vek::RefPtr<KryTest::TestObj> hero(new KryTest::TestObj(2000, 1000));
    m_Dungeon->m_CameraTarget = hero.Get();
    EXPECT_TRUE(voices.m_CanAddDialog());
    voices.m_AddDialog("Ouch.", "voices\\war_hit_0.ogg", 2, 1, 0.1f);
    voices.m_AddDialog("Down I go.", "voices\\war_0_first.ogg", 2, 1, 3.3f);
    const std::vector<std::pair<std::string, std::string>> expected = {{"Ouch.", "voices\\war_hit_0.ogg"},
                                                                       {"Down I go.", ""}};
    EXPECT_EQ(made, expected);

    Vek::Root::Get()->RemoveObject(files.Get(), Vek::kRootPackages);
    hooks = savedHooks;
    voices = savedVoices;
}

}  // namespace
