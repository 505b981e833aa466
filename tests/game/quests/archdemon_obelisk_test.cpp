// The hell obelisks: the waves by variant and quest level, the door they
// keep locked, waking by the action key, the sparks of a running wave, the
// bolt that opens the door, the hero's lines and the record.

#include "engine/particles/particle_effect.h"
#include "engine/particles/radial_emitter.h"
#include "engine/particles/velocity_affectors.h"
#include "game/objects/kry_door_obj.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_lighning_obj.h"
#include "game/objects/kry_sound_obj.h"
#include "game/quests/kry_quest_objects.h"
#include "tests/game/quests/quest_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace KryTest {
namespace {

using Obelisk = KryArchdemonObeliskCtrlObj;

class ArchdemonObeliskTest : public QuestTest {
protected:
    void TearDown() override {
        m_Obelisks.clear();
        QuestTest::TearDown();
    }
    Obelisk* AddObelisk(u8 variant, f32 x, f32 y, Vek::Point2D_f32 door) {
        Vek::RefPtr<Obelisk> o(new Obelisk());
        o->SetPos(x, y);
        o->Setup(variant, door.m_X, door.m_Y);
        if (!m_Dungeon->AddObject(o.Get(), false)) return nullptr;
        m_Obelisks.push_back(o);
        return o.Get();
    }
    KryDoorObj* AddDoor(f32 x, f32 y) {
        Vek::RefPtr<KryDoorObj> door(new KryDoorObj());
        door->SetPos(x, y);
        return m_Dungeon->AddObject(door.Get(), false) ? door.Get() : nullptr;
    }
    std::vector<Vek::RefPtr<Obelisk>> m_Obelisks;
};

TEST_F(ArchdemonObeliskTest, TheWaveFollowsTheVariantAndTheQuestLevel) {
    struct Case {
        u8 m_Variant, m_Quest;
        s32 m_Adjust;
        size_t m_Entries;
        f32 m_Duration;
        // The first entry's level and that of the first extra.
        s32 m_FirstLevel, m_ExtraLevel;
    };
    for (const Case c : {Case{0, 0, 5, 5, 16, 1, -1}, Case{0, 1, 5, 5, 16, 1, -1}, Case{0, 3, 2, 7, 16, 3, 29},
                         Case{0, 5, -1, 9, 16, 0, 26}, Case{3, 2, 4, 10, 19, 0, 1}, Case{4, 6, 3, 12, 22, 16, -1},
                         Case{6, 4, 0, 13, 22, 20, 24}}) {
        SCOPED_TRACE(testing::Message() << int(c.m_Variant) << " q" << int(c.m_Quest));
        const std::vector<Obelisk::Entry> s = Obelisk::BuildSchedule(c.m_Variant, c.m_Quest, c.m_Adjust);
        ASSERT_EQ(s.size(), c.m_Entries);
        // The closing entry comes last and sets the duration.
        EXPECT_EQ(s.back().m_MonsterType, 0u);
        EXPECT_FLOAT_EQ(s.back().m_End, c.m_Duration);
        EXPECT_EQ(s.back().m_Level, 1);
        EXPECT_EQ(s.front().m_Level, c.m_FirstLevel);
        const size_t base = c.m_Variant == 0 ? 4 : c.m_Variant == 3 ? 8 : c.m_Variant == 4 ? 11 : 9;
        if (c.m_ExtraLevel >= 0) EXPECT_EQ(s[base].m_Level, c.m_ExtraLevel);
    }
    EXPECT_TRUE(Obelisk::BuildSchedule(7, 3, 0).empty());
}

TEST_F(ArchdemonObeliskTest, TheActionKeyWakesTheObeliskAndItsWaveOpensTheDoor) {
    KryDoorObj* door = AddDoor(900, 300);
    // Near the hero, who greets it.
    Obelisk* o = AddObelisk(0, 400, 400, {880, 320});
    ASSERT_TRUE(door && o);
    o->MapGenNotify(nullptr, m_Dungeon.Get(), 0);
    EXPECT_EQ(o->m_Door.Get(), door);
    EXPECT_GT(door->m_LockState, 1.0f);
    // The schedule is fixed for the test: five monsters a second for a second, then the close.
    o->m_Schedule = {{0, 1, 5, 1, 0, 1}, {0, 3, 2, 0, 0, 1}};
    o->m_Duration = 3;

    // Not targeted: the key does nothing.
    m_Recorder.m_ActionPressed = true;
    Frame(0.25f);
    EXPECT_EQ(o->m_State, Obelisk::kWaiting);
    EXPECT_TRUE(o->IsPickable());
    m_Dungeon->m_Hovered.Reset(o);
    Frame(0.25f);
    ASSERT_EQ(o->m_State, Obelisk::kActive);
    EXPECT_FALSE(o->IsPickable());
    m_Recorder.m_ActionPressed = false;
    m_Dungeon->m_Hovered.Reset(nullptr);

    // One frame owing more than one monster summons that many.
    auto summoned = [&] { return ObjectsOf<KrySparkSummonObj>().size() + ObjectsOf<KryMonsterObj>().size(); };
    Frame(0.5f);
    EXPECT_EQ(summoned(), 2u);
    // Both ends of an entry count: at 0.75 and at exactly 1.0.
    Frames(0.25f, 2);
    EXPECT_EQ(summoned(), 4u);
    Frames(0.25f, 7);
    EXPECT_EQ(o->m_State, Obelisk::kActive);
    EXPECT_EQ(summoned(), 4u);
    Frame(0.25f);
    ASSERT_EQ(o->m_State, Obelisk::kFinished);
    EXPECT_FLOAT_EQ(o->m_EventTime, 3.0f);
    EXPECT_EQ(ObjectsOf<KryLighningObj>().size(), 1u);
    EXPECT_LE(door->m_LockState, 1.0f);
    EXPECT_EQ(Obelisk::CountFinished(), 1);
    // The first variant greets the hero on approach, once.
    EXPECT_EQ(m_Recorder.m_Lines, std::vector<u32>{33});
}

// The obelisks our tilesets place summon only monsters of our table, at
// every quest level (a missing type would come as the table's first row).
TEST_F(ArchdemonObeliskTest, OurObelisksWavesSummonMonstersOfOurTable) {
    auto lines = [](const std::filesystem::path& file) {
        std::vector<std::string> out;
        std::istringstream in(VekTest::ReadFileBytes(file));
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    };
    std::set<u32> types;
    for (const std::string& line : lines(std::filesystem::path(VEK_CONTENT_DIR) / "kry_demo/data/kryvane_monsters.csv"))
        if (const size_t semi = line.find(';'); semi != std::string::npos && semi + 1 < line.size())
            types.insert(u32(std::atoi(line.c_str() + semi + 1)));
    std::set<u32> variants;
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(VEK_CONTENT_DIR) / "kry_full/tilesets"))
        for (const std::string& line : lines(e.path()))
            if (const size_t at = line.find("ArchdemonObeliskCtrlElement"); at != std::string::npos) {
                const size_t type = line.find("\"Type\" ", at);
                ASSERT_NE(type, std::string::npos) << line;
                variants.insert(u32(std::atoi(line.c_str() + type + 7)));
            }
    ASSERT_FALSE(variants.empty());
    for (u32 v : variants)
        for (u8 q = 0; q <= 6; ++q)
            for (const Obelisk::Entry& e : Obelisk::BuildSchedule(u8(v), q, 0))
                if (e.m_MonsterType)
                    EXPECT_TRUE(types.count(e.m_MonsterType))
                        << "variant " << v << " q" << int(q) << " type " << e.m_MonsterType;
}

TEST_F(ArchdemonObeliskTest, TheLastObelisksHaveTheirOwnLines) {
    std::vector<Obelisk*> done;
    for (u8 v = 1; v <= 6; ++v) done.push_back(AddObelisk(v, 150.0f + 100 * v, 150, {0, 0}));
    for (size_t i = 0; i + 1 < done.size(); ++i) done[i]->EnterState(Obelisk::kFinished);
    // Variant 1 comments its own end.
    EXPECT_EQ(m_Recorder.m_Lines, std::vector<u32>{34});
    done.back()->EnterState(Obelisk::kFinished);
    EXPECT_EQ(m_Recorder.m_Lines, (std::vector<u32>{34, 36}));
    // The seventh, near the hero: its greeting and the last-one line.
    Obelisk* last = AddObelisk(0, m_Obj->m_X + 50, m_Obj->m_Y, {0, 0});
    ASSERT_TRUE(last);
    Frame(0.1f);
    EXPECT_EQ(m_Recorder.m_Lines, (std::vector<u32>{34, 36, 33, 37}));
    EXPECT_EQ(last->m_VoiceSaid, 1);
}

// The wave's monsters come as plain monsters of their entry's type and
// level, never as bosses (the entry's level is a rescale, not a boss level).
TEST_F(ArchdemonObeliskTest, TheWaveSummonsPlainMonstersOfItsEntries) {
    Obelisk* o = AddObelisk(0, 400, 400, {0, 0});
    ASSERT_TRUE(o);
    o->m_Schedule = {{0, 1, 3, 201, 0, 7}, {0, 1, 3, 602, 0, 3}, {0, 2, 2, 0, 0, 1}};
    o->m_Duration = 2;
    VekTest::LogCapture log;
    o->EnterState(Obelisk::kActive);
    // The sparks fly at speeds of the shared generator: until each has landed.
    Frames(0.25f, 8);
    for (int i = 0; i < 40 && !ObjectsOf<KrySparkSummonObj>().empty(); ++i) Frames(0.25f, 1);
    const std::vector<KryMonsterObj*> monsters = ObjectsOf<KryMonsterObj>();
    ASSERT_EQ(monsters.size(), 4u);
    std::multiset<s32> types;
    for (KryMonsterObj* m : monsters) {
        EXPECT_EQ(m->m_BossData, nullptr);
        ASSERT_TRUE(m->m_TypeData);
        types.insert(m->m_TypeData->m_TypeId);
        EXPECT_EQ(m->m_TypeData->m_Rescale, m->m_TypeData->m_TypeId == 201 ? 7 : 3);
    }
    EXPECT_EQ(types, (std::multiset<s32>{201, 201, 602, 602}));
    EXPECT_FALSE(log.Contains("Failed to init boss"));
}

TEST_F(ArchdemonObeliskTest, ARunningWaveIsSavedAndResumes) {
    Obelisk* o = AddObelisk(2, 600, 400, {0, 0});
    ASSERT_TRUE(o);
    o->m_State = Obelisk::kActive;
    o->m_EventTime = 4.5f;
    o->m_ActivationFade = 1.0f;
    o->m_VoiceSaid = 1;
    Vek::RefPtr<Obelisk> copy = RoundTrip(o);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_State, Obelisk::kActive);
    EXPECT_FLOAT_EQ(copy->m_EventTime, 4.5f);
    EXPECT_EQ(copy->m_Variant, 2);
    EXPECT_FLOAT_EQ(copy->m_Duration, 17.0f);
    ASSERT_EQ(copy->m_Schedule.size(), o->m_Schedule.size());
    for (size_t i = 0; i < o->m_Schedule.size(); ++i) {
        EXPECT_EQ(copy->m_Schedule[i].m_MonsterType, o->m_Schedule[i].m_MonsterType);
        EXPECT_EQ(copy->m_Schedule[i].m_Level, o->m_Schedule[i].m_Level);
        EXPECT_FLOAT_EQ(copy->m_Schedule[i].m_End, o->m_Schedule[i].m_End);
    }
    EXPECT_EQ(copy->m_VoiceSaid, 1);
    // A damaged entry count is refused.
    o->m_State = 9;
    EXPECT_FALSE(RoundTrip(o));
}

// Woken, the front effect's crest and body parts fall under their gravity
// instead of being pushed out and in; the charge's pitch rises by five
// semitones over the wave.
TEST_F(ArchdemonObeliskTest, AWaveSwitchesTheFrontEffectsForcesAndRaisesTheCharge) {
    Obelisk* o = AddObelisk(0, 600, 400, {0, 0});
    ASSERT_TRUE(o);
    Vek::RefPtr<Vek::ParticleEffect> effect(new Vek::ParticleEffect(VekString("front")));
    std::vector<Vek::ParticleAffector*> affectors;
    for (const char* part : {"family_crest", "body_parts", "sparks"}) {
        Vek::RefPtr<Vek::RadialEmitter> emitter(new Vek::RadialEmitter(VekString(part)));
        for (const char* name : {"gravity_on_click", "force_out", "force_in"}) {
            Vek::RefPtr<Vek::AffForce> a(new Vek::AffForce(VekString(name)));
            emitter->InsertObject(a.Get(), Vek::ParticleEmitter::kAffectorsGroup, 1);
            affectors.push_back(a.Get());
        }
        effect->InsertObject(emitter.Get(), Vek::ParticleEffect::kElementsGroup, 1);
    }
    o->m_FrontEffect = std::make_unique<Vek::EffectInstanceBase>();
    o->m_FrontEffect->SetEffect(effect.Get());
    for (const bool on : {true, false}) {
        o->SetEffectsActivated(on);
        for (size_t part = 0; part < 2; ++part) {
            EXPECT_EQ(affectors[part * 3]->m_Enabled, on) << part;
            EXPECT_EQ(affectors[part * 3 + 1]->m_Enabled, !on) << part;
            EXPECT_EQ(affectors[part * 3 + 2]->m_Enabled, !on) << part;
        }
        for (size_t k = 6; k < 9; ++k) EXPECT_TRUE(affectors[k]->m_Enabled) << "other parts keep theirs";
    }
    o->m_FrontEffect.reset();

    o->m_Schedule = {{0, 1, 5, 0, 0, 1}};
    o->m_Duration = 4;
    o->m_State = Obelisk::kActive;
    f32 pitch = 0;
    for (int i = 0; i < 15; ++i) {
        Frame(0.25f);
        auto* charge = Vek::VekCast<KrySoundObj>(o->m_ChargeSound.Get());
        ASSERT_TRUE(charge) << i;
        EXPECT_GT(charge->m_Pitch, pitch);
        pitch = charge->m_Pitch;
    }
    EXPECT_NEAR(pitch, 1.0f + 3.75f / 4.0f * 0.33484f, 1e-3f);
}

}  // namespace
}  // namespace KryTest
