// Monster casts on the fixture level with scripted time: each skill's cast
// time from the skills table, at most three distinct skills, bubbles that
// appear one after another, a dispelled bubble that casts nothing, the
// choice rules of the spits, the summoning steps and the skill rows'
// counts, the teleport bolt's decisions, falling rocks and rock slides, the
// carrot, the cleansweep and the mana burn.

#include "engine/particles/effect_instance.h"
#include "engine/particles/lightning_fx.h"
#include "engine/particles/rect_emitter.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game_base.h"
#include "game/cards/kry_card.h"
#include "game/creatures/ai/kry_ai_behaviours.h"
#include "game/creatures/ai/kry_ai_controllers.h"
#include "game/creatures/monsters/kry_monster_casting_obj.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/monsters/monster_values.h"
#include "game/dungeon/kry_running_game.h"
#include "game/gui/kry_icon_helper.h"
#include "game/objects/kry_combat_objects.h"
#include "game/objects/kry_furniture_objs.h"
#include "game/objects/kry_ground_sprite_fx.h"
#include "game/objects/kry_lighning_obj.h"
#include "game/quests/kry_quest_objects.h"
#include "game/spells/kry_spell_objects.h"
#include "tests/engine/particles/particle_fixture.h"
#include "tests/game/creatures/monster_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <tuple>

namespace {

using namespace KryTest;

// The monster type the tests cast with; UseTypes writes its row in the monsters table.
constexpr s32 kCaster = 121;

// The skills table: every skill's row with a cast time of 1 s, or the given one.
std::string SkillsTable(const std::map<u8, std::vector<std::string>>& rows) {
    std::vector<std::vector<std::string>> cells;
    for (u32 skill = 0; skill < BMS_COUNT; ++skill) {
        auto it = rows.find(u8(skill));
        // A row given by the caller replaces cells from the cast time on: {"1.5"} changes the cast
        // time alone, while {"1", "300", "12"} reaches as far as var0. It may hold at most six
        // values, as the row has seven cells and the first is the name.
        std::vector<std::string> row = {"s" + std::to_string(skill), "1", "300", "0", "0", "0", "0"};
        if (it != rows.end())
            for (size_t i = 0; i < it->second.size(); ++i) row[i + 1] = it->second[i];
        cells.push_back(row);
    }
    return CsvTable({"skill", "Cast Time", "Spr", "var0", "var1", "var2", "var3"}, cells);
}

// The objects of a class in the level.
template <class T>
std::vector<T*> ObjectsIn(KryDungeonBase* level) {
    // dynamic_cast also takes objects of derived classes. The result holds plain pointers, so it
    // is good only as long as the level keeps the objects; ask again after frames have run.
    std::vector<T*> out;
    level->ForEachObject([&](KryDungObj* o) {
        if (T* t = dynamic_cast<T*>(o)) out.push_back(t);
    });
    return out;
}

// The context source is a plain function without state, so the context a test changes lives in a
// global that the function returns.
KryMonsterValues::GameContext g_Context;
KryMonsterValues::GameContext Context() { return g_Context; }

// Builds small skill and monster tables and drives casts in two ways. Run updates the casting
// object alone, which leaves rocks, sparks and monsters where they are; Frames, from the base,
// steps the level. Tests that go through several cases build a new level after a case so that its
// objects do not show up in the next.
class MonsterCasting : public MonsterTest {
protected:
    void SetUp() override {
        MonsterTest::SetUp();
        // Cleared for each test, so a freeplay level set in one does not reach the next.
        g_Context = {};
        // Two global times the tests below count with: a dispel fills in 1.5 s, and a cast that
        // cannot be dispelled takes 0.8 s whatever its skill's row says.
        UseTable(&KryvaneGame::m_GlobalsTable, GlobalsTable({{"disp_time", 1.5f}, {"cast_time_non_disp", 0.8f}}));
        UseTable(&KryvaneGame::m_SkillsTable, SkillsTable({{BMS_TELP, {"1.5"}}, {BMS_AXE_THROW, {"0.5"}}}));
        UseTypes({});
    }
    void UseTypes(const std::map<std::string, std::string>& caster) {
        // The defaults for the casting type. Keys given by the caller replace them or are added,
        // so a test names just what it changes.
        std::map<std::string, std::string> c = {
            {"skills", "telp"}, {"skill_ch", "100"}, {"att_rad", "100"}, {"trig_rad", "600"}};
        for (const auto& [k, v] : caster) c[k] = v;
        // Type data already built from an earlier table is purged, so that the next Spawn reads
        // the new row. Monsters for a case are therefore spawned after this call.
        KryMonsterTypeData::Purge();
        UseTable(
            &KryvaneGame::m_MonstersTable,
            MonstersTable({{kCaster, c}, {102, {}}, {106, {}}, {401, {}}, {406, {}}, {601, {}}, {602, {}}, {701, {}}}));
    }
    // The reference in m_Held keeps the cast alive once it has left the level, so a test can still
    // ask it about its state. The next call replaces that reference. Create can return null, when
    // the caster has no usable skill, and this passes it on.
    KryMonsterCastingObj* Cast(KryMonsterObj* caster, u8 spec, bool nonDisp = false) {
        KryMonsterCastingObj* c = KryMonsterCastingObj::Create(caster, nonDisp, spec);
        m_Held = c;
        return c;
    }
    // The casting object alone, dt a step, for the seconds.
    void Run(KryMonsterCastingObj* c, f32 seconds, f32 dt = 0.02f) {
        // The small margin absorbs the rounding error of the summed steps: 0.1 s at 0.02 s a step
        // should make five updates, not a sixth because the sum came out slightly below 0.1.
        for (f32 t = 0; t < seconds - 1e-4f; t += dt) c->Update(dt, m_Level.Get());
    }
    std::vector<KryMonsterObj*> MonstersOf(s32 type) {
        std::vector<KryMonsterObj*> out;
        m_Level->ForEachObject([&](KryDungObj* o) {
            auto* m = Vek::VekCast<KryMonsterObj>(o);
            if (m && m->m_TypeData && m->m_TypeData->m_TypeId == type) out.push_back(m);
        });
        return out;
    }
    // Frames until every summoning spark has brought its monster in.
    void LandSparks() {
        // Bounded at 40 frames, 2 s in all, so a spark that does not land makes the following
        // count fail and does not hang the test.
        for (int i = 0; i < 40 && !ObjectsIn<KrySparkSummonObj>(m_Level.Get()).empty(); ++i) Frames(0.05f);
    }
    void TearDown() override {
        // The cast is let go before the base class tears down the level it was made in.
        m_Held = nullptr;
        MonsterTest::TearDown();
    }
    Vek::RefPtr<KryMonsterCastingObj> m_Held;
};

TEST_F(MonsterCasting, EachSkillCastsAfterItsCastTime) {
    struct Case {
        const char* m_Name;
        u8 m_Skill;
        bool m_NonDispellable;
        f32 m_CastTime;
        const char* m_Controller;
    };
    // The third case has no row of its own and so shows the table's default of 1 s; the last
    // repeats the first skill and shows that the global time wins over the 1.5 s of its row.
    const Case cases[] = {
        {"telp: 1.5 s from the table", BMS_TELP, false, 1.5f, "KryAITeleport"},
        {"axe throw: 0.5 s", BMS_AXE_THROW, false, 0.5f, "KryAIStationaryAttack"},
        {"charge: the table's 1 s", BMS_CHARGE, false, 1.0f, "KryAICharge"},
        {"non-dispellable: the global cast time", BMS_TELP, true, 0.8f, "KryAITeleport"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        KryMonsterObj* caster = Spawn(kCaster, 500, 400);
        KryMonsterCastingObj* cast = Cast(caster, c.m_Skill, c.m_NonDispellable);
        ASSERT_TRUE(cast);
        ASSERT_EQ(cast->m_Count, 1);
        EXPECT_NEAR(cast->m_Bubbles[0]->m_FillRate, 1.0f / c.m_CastTime, 1e-4f);
        // Checked on both sides of the end: for 1.5 s the first run stops at about 1.44 s, with
        // the bubble still filling, and the second at about 1.54 s, when the skill's controller
        // must be on top.
        Run(cast, c.m_CastTime - 0.06f);
        EXPECT_FALSE(caster->TopControllerIs(c.m_Controller));
        EXPECT_TRUE(cast->IsBusy());
        Run(cast, 0.1f);
        EXPECT_TRUE(caster->TopControllerIs(c.m_Controller));
        EXPECT_FALSE(cast->IsBusy());
        // Burst, shrink and the light's fade, then it is gone.
        Run(cast, 1.5f);
        EXPECT_FALSE(cast->IsInGrid());
        // A new level removes the caster and its controllers before the next case; the player has
        // to be placed again, as the checks for a usable skill need one.
        BuildLevel();
        PlacePlayer(1000, 400);
    }
}

TEST_F(MonsterCasting, ACastHoldsAtMostThreeDistinctSkills) {
    struct Case {
        const char* m_Name;
        const char* m_Skills;
        const char* m_Count;
        u8 m_Expected;
    };
    // The expected count is the smallest of what was asked, the three slots and the usable skills.
    // When that is zero, no casting object is made at all.
    const Case cases[] = {
        {"five asked, three slots", "telp,charge,axe_throw,orb_throw", "5", 3},
        {"three asked, two usable", "telp,charge", "3", 2},
        {"one of one", "telp", "1", 1},
        {"nothing usable: no cast", "heal_1", "1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // Equal minimum and maximum fix the number of skills, which leaves just the choice among
        // them to chance.
        UseTypes({{"skills", c.m_Skills}, {"skill_min", c.m_Count}, {"skill_max", c.m_Count}});
        // The skills are drawn at random, so the case is repeated; one draw could miss a duplicate
        // by luck.
        for (int round = 0; round < 5; ++round) {
            KryMonsterObj* caster = Spawn(kCaster, 500, 400);
            KryMonsterCastingObj* cast = Cast(caster, KryMonsterCastingObj::kSkillsOfType);
            if (c.m_Expected == 0) {
                EXPECT_FALSE(cast);
                continue;
            }
            ASSERT_TRUE(cast);
            EXPECT_EQ(cast->m_Count, c.m_Expected);
            std::set<s32> skills;
            for (u32 i = 0; i < cast->m_Count; ++i) skills.insert(cast->m_Bubbles[i]->m_Skill);
            // A set drops duplicates, so its size matches the bubble count only if the skills all
            // differ.
            EXPECT_EQ(skills.size(), size_t(c.m_Expected));
        }
    }
}

TEST_F(MonsterCasting, BubblesAppearOneAfterAnotherAndADispelledOneCastsNothing) {
    UseTypes({{"skills", "telp,charge,axe_throw"}, {"skill_min", "3"}, {"skill_max", "3"}});
    KryMonsterObj* caster = Spawn(kCaster, 500, 400);
    KryMonsterCastingObj* cast = Cast(caster, KryMonsterCastingObj::kSkillsOfType);
    ASSERT_TRUE(cast);
    ASSERT_EQ(cast->m_Count, 3);
    // The row is centred over the caster, 56 apart.
    EXPECT_FLOAT_EQ(cast->BubbleX(0), cast->m_X - 56.0f);
    EXPECT_FLOAT_EQ(cast->BubbleX(2), cast->m_X + 56.0f);
    Run(cast, 0.2f);
    // 0.2 s bring the first bubble to a scale of 0.4 while the second has not begun. A further 0.1
    // s starts the second but not yet the third, so the bubbles start at different times and not
    // together.
    EXPECT_NEAR(cast->m_Bubbles[0]->m_Scale, 0.4f, 0.03f);
    EXPECT_EQ(cast->m_Bubbles[1]->m_Scale, 0.0f);
    Run(cast, 0.1f);
    EXPECT_GT(cast->m_Bubbles[1]->m_Scale, 0.0f);
    EXPECT_EQ(cast->m_Bubbles[2]->m_Scale, 0.0f);
    // The hero breaks the charge bubble; the others still cast.
    const s32 broken = cast->m_Bubbles[1]->m_Skill;
    // Dispel works on the selected bubble, so the selection is set first. The skill was read from
    // the slot above because the order of the three is random.
    cast->m_Selected = 1;
    cast->Dispel(m_Level.Get());
    EXPECT_TRUE(cast->m_Bubbles[1]->m_Finished);
    Run(cast, 2.5f);
    EXPECT_FALSE(cast->IsBusy());
    const char* controller = broken == BMS_TELP     ? "KryAITeleport"
                             : broken == BMS_CHARGE ? "KryAICharge"
                                                    : "KryAIStationaryAttack";
    // The two other skills put their own controllers on the caster, so looking at the top one
    // would not tell. The whole list is walked, and the broken skill's controller must not be in
    // it.
    u32 found = 0;
    for (KryMonsterAIControllerBase* c = caster->m_AIHead.Get(); c; c = c->m_Next.Get())
        found += std::string(c->GetClass()->GetName().c_str()) == controller;
    EXPECT_EQ(found, 0u);
}

TEST_F(MonsterCasting, SpitsByDistance) {
    struct Case {
        f32 m_PlayerX;
        bool m_Spit, m_SmallSpit;
    };
    // Attack radius 100, trigger radius 600 from the caster at 400.
    const Case cases[] = {{450, true, false}, {800, true, true}, {1090, true, false}};
    // The player stands 50, 400 and 690 away: inside the attack radius, between the two radii, and
    // beyond the trigger radius. The small spit is allowed in the middle case alone, the large one
    // in all three.
    KryMonsterObj* caster = Spawn(kCaster, 400, 400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_PlayerX);
        PlacePlayer(c.m_PlayerX, 400);
        EXPECT_EQ(KryMonsterCastingObj::CanCastSkill(BMS_SPIDER_SPIT, m_Level.Get(), caster), c.m_Spit);
        EXPECT_EQ(KryMonsterCastingObj::CanCastSkill(BMS_SPIDER_SPIT_SMALL, m_Level.Get(), caster), c.m_SmallSpit);
    }
    // No player, no skill.
    m_Level->m_Player = nullptr;
    EXPECT_FALSE(KryMonsterCastingObj::CanCastSkill(BMS_TELP, m_Level.Get(), caster));
}

TEST_F(MonsterCasting, RingsLieOnTheirCircleHalfAStepTurnedForEvenCounts) {
    struct Case {
        u32 m_Count;
        f32 m_FirstAngle;
    };
    const f32 pi = std::numbers::pi_v<f32>;
    const Case cases[] = {{1, 0.0f}, {3, 0.0f}, {4, pi / 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Count);
        KryMonsterObj* caster = Spawn(kCaster, 600, 400);
        KryMonsterCastingObj* cast = Cast(caster, BMS_TELP);
        ASSERT_TRUE(cast);
        cast->SummonRing(401, c.m_Count, 200.0f, caster, -100, 0, {600, 400}, {1, 0});
        // Sparks fly from the cast to each place first.
        EXPECT_TRUE(MonstersOf(401).empty());
        // The monsters do not exist yet at this point; there is one spark for each place, and all
        // of them start at the cast. LandSparks then runs the frames that bring the monsters in.
        const std::vector<KrySparkSummonObj*> sparks = ObjectsIn<KrySparkSummonObj>(m_Level.Get());
        ASSERT_EQ(sparks.size(), c.m_Count);
        EXPECT_EQ(sparks[0]->GetPos(), cast->GetPos());
        LandSparks();
        const std::vector<KryMonsterObj*> made = MonstersOf(401);
        ASSERT_EQ(made.size(), c.m_Count);
        // The caster keeps a list of what its skills summoned, and the refusal of skill 48 below
        // rests on those monsters being alive.
        EXPECT_EQ(caster->m_SkillSummons.size(), c.m_Count);
        std::set<s32> steps;
        for (KryMonsterObj* m : made) {
            const f32 dx = m->m_X - 600.0f, dy = m->m_Y - 400.0f;
            EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 200.0f, 2.0f);
            EXPECT_EQ(m->m_State, DMS_APPEAR);
            // The angle is measured from the first place and divided by the step between places,
            // so a monster on its place gives a whole number. With four, the step is pi / 2 and
            // the first angle pi / 4: a monster at -3 pi / 4 gives -pi, and so k = -2.
            f32 a = std::atan2(dy, dx) - c.m_FirstAngle;
            const f32 step = 2 * pi / f32(c.m_Count);
            const f32 k = a / step;
            EXPECT_NEAR(k, std::round(k), 0.02f);
            // atan2 returns angles from -pi to pi, so k can be negative; the double remainder
            // turns -2 of 4 into place 2. A full set at the end means that no two monsters share a
            // place.
            steps.insert((s32(std::round(k)) % s32(c.m_Count) + s32(c.m_Count)) % s32(c.m_Count));
        }
        EXPECT_EQ(steps.size(), size_t(c.m_Count));
        // Linked summons alive: no linked summoning again.
        EXPECT_FALSE(KryMonsterCastingObj::CanCastSkill(48, m_Level.Get(), caster));
        BuildLevel();
        PlacePlayer(1000, 400);
    }
}

TEST_F(MonsterCasting, ACircleLeavesABlockedDirectionEmpty) {
    // Six monsters at 150 to 200 from (600, 400), 60 degrees apart. The distance varies within
    // that range, so the checks below test the range and not one radius.
    KryMonsterCastingObj::SummonInCircle(m_Level.Get(), 401, -100, 150, 200, 6, {600, 400}, 0);
    std::vector<KryMonsterObj*> made = MonstersOf(401);
    ASSERT_EQ(made.size(), 6u);
    for (KryMonsterObj* m : made) {
        const f32 dx = m->m_X - 600.0f, dy = m->m_Y - 400.0f, d = std::sqrt(dx * dx + dy * dy);
        EXPECT_GE(d, 149.9f);
        EXPECT_LT(d, 200.1f);
    }
    // A wall where the direction (1, 0) lands: that one stays empty.
    BuildLevel();
    PlacePlayer(1000, 400);
    // The monster in direction (1, 0) would land at an x between 750 and 800, and the wall at 775
    // spans y from 300 to 500 across that way.
    AddWall(775, 300, 775, 500);
    KryMonsterCastingObj::SummonInCircle(m_Level.Get(), 401, -100, 150, 200, 6, {600, 400}, 0);
    made = MonstersOf(401);
    EXPECT_EQ(made.size(), 5u);
    // The next directions are 60 degrees off, so they reach at most x = 600 + 200 * 0.5 = 700. A
    // monster beyond 720 could only be the one that should be blocked.
    for (KryMonsterObj* m : made) EXPECT_LT(m->m_X, 720.0f);
}

TEST_F(MonsterCasting, SkillRowsSummonTheirCounts) {
    struct Case {
        u8 m_Skill;
        u8 m_Freeplay;
        s32 m_Type;
        u32 m_Count;
    };
    // Skill 22 appears twice to show the effect of the freeplay level: two monsters at level 0,
    // four at level 4.
    const Case cases[] = {
        {22, 0, 106, 2}, {22, 4, 106, 4}, {62, 4, 406, 4}, {66, 2, 406, 4}, {18, 0, 102, 4}, {23, 0, 401, 4},
    };
    KryMonsterValues::SetGameContextSource(&Context);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "skill " << s32(c.m_Skill) << " freeplay " << s32(c.m_Freeplay));
        // The level is set before the skill runs, as the count of monsters is worked out in
        // ExecuteSkill.
        g_Context.m_FreeplayLevel = c.m_Freeplay;
        KryMonsterObj* caster = Spawn(kCaster, 500, 400);
        KryMonsterCastingObj* cast = Cast(caster, BMS_TELP);
        ASSERT_TRUE(cast);
        cast->ExecuteSkill(c.m_Skill, m_Level.Get(), 0, -60);
        LandSparks();
        EXPECT_EQ(MonstersOf(c.m_Type).size(), c.m_Count);
        BuildLevel();
        PlacePlayer(1000, 400);
    }
    // The capture has to exist before the call whose message it should catch.
    VekTest::LogCapture log;
    KryMonsterObj* caster = Spawn(kCaster, 500, 400);
    Cast(caster, BMS_TELP)->ExecuteSkill(32, m_Level.Get(), 0, 0);
    EXPECT_TRUE(log.Contains("Skill 32 logic not implemented"));
}

// What the skills summon is what they name as theirs: the content builder
// checks those types against the monster table.
TEST_F(MonsterCasting, EverySkillSummonsOnlyTheTypesItNames) {
    // First pass: collect the types the skills name, so that the monsters table below has a row
    // for each. A summoned monster is then not missed for want of its row.
    std::set<s32> all;
    for (u32 skill = 0; skill < BMS_COUNT; ++skill)
        for (s32 type : KryMonsterCastingObj::SummonedTypes(u8(skill))) all.insert(type);
    std::vector<std::pair<s32, std::map<std::string, std::string>>> rows = {
        {kCaster, {{"skills", "telp"}, {"skill_ch", "100"}, {"att_rad", "100"}, {"trig_rad", "600"}}}};
    for (s32 type : all) rows.push_back({type, {}});
    KryMonsterTypeData::Purge();
    UseTable(&KryvaneGame::m_MonstersTable, MonstersTable(rows));
    std::set<s32> summoned;
    for (u32 skill = 0; skill < BMS_COUNT; ++skill) {
        // The level's random types, the quest controllers and no skill at all.
        if ((skill >= 34 && skill <= 38) || skill == 32 || skill == 79) continue;
        SCOPED_TRACE(skill);
        BuildLevel();
        PlacePlayer(1000, 400);
        KryMonsterObj* caster = Spawn(kCaster, 500, 400);
        KryMonsterCastingObj* cast = Cast(caster, BMS_TELP);
        ASSERT_TRUE(cast);
        // The caster and whatever else is already in the level are noted before the skill runs; a
        // monster outside this set was brought in by the skill.
        std::set<KryDungObj*> before;
        m_Level->ForEachObject([&](KryDungObj* o) { before.insert(o); });
        cast->ExecuteSkill(u8(skill), m_Level.Get(), 0, -60);
        LandSparks();
        const std::vector<s32>& named = KryMonsterCastingObj::SummonedTypes(u8(skill));
        m_Level->ForEachObject([&](KryDungObj* o) {
            auto* m = Vek::VekCast<KryMonsterObj>(o);
            if (!m || before.count(o) || !m->m_TypeData) return;
            summoned.insert(m->m_TypeData->m_TypeId);
            // The check goes one way: a summoned type must be named, but a named type need not
            // appear in this run, since some skills may choose among theirs.
            EXPECT_NE(std::find(named.begin(), named.end(), m->m_TypeData->m_TypeId), named.end())
                << m->m_TypeData->m_TypeId;
        });
    }
    // A lower bound on the distinct types seen. Without it the loop would also pass if the skills
    // summoned nothing.
    EXPECT_GE(summoned.size(), 20u);
}

TEST_F(MonsterCasting, ARingAroundThePlayerFromTheCastersOwnSpotUsesItsFacing) {
    // Player and caster share one spot, so the direction from one to the other has no length and
    // cannot be normalised. The ring must still come out at its full radius of 200.
    PlacePlayer(600, 400);
    KryMonsterObj* caster = Spawn(kCaster, 600, 400);
    KryMonsterCastingObj* cast = Cast(caster, BMS_TELP);
    ASSERT_TRUE(cast);
    // Skill 49: a ring of four zombies around the player, turned from the caster towards it.
    cast->ExecuteSkill(49, m_Level.Get(), 0, 0);
    LandSparks();
    const std::vector<KryMonsterObj*> made = MonstersOf(601);
    ASSERT_EQ(made.size(), 4u);
    for (KryMonsterObj* m : made) {
        const f32 dx = m->m_X - 600.0f, dy = m->m_Y - 400.0f;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 200.0f, 2.0f);
    }
}

TEST_F(MonsterCasting, TheTeleportBoltsDecisions) {
    KryMonsterObj* caster = Spawn(kCaster, 500, 400);
    // The controller is updated by hand, so its return value can be read after each decision: skip
    // the monster's own state, run it, or pop the controller when the work is done.
    Vek::RefPtr<KryAITeleportBolt> bolt(new KryAITeleportBolt(1, 2.5f));
    // Idle: it hides and rides a bolt.
    EXPECT_EQ(bolt->Update(0.02f, caster, m_Level.Get()), KryMonsterAIControllerBase::kSkipState);
    EXPECT_EQ(caster->m_State, DMS_DISAPPEAR);
    // The flag 0x20000 goes on as the caster starts to hide and must be off again once it has
    // landed.
    EXPECT_TRUE(caster->m_Flags & 0x20000);
    ASSERT_TRUE(bolt->m_Missile.Get());
    EXPECT_TRUE(bolt->m_Missile->m_Flags & 0x80000);
    // While it disappears its own state runs.
    EXPECT_EQ(bolt->Update(0.02f, caster, m_Level.Get()), KryMonsterAIControllerBase::kRunState);
    // Hidden, the bolt gone: it lands near by.
    caster->m_State = DMS_HIDDEN;
    // The missile is taken out by hand in place of its flight. It is still held by the deferred
    // list after that, so the list is cleared too before the controller is asked again.
    m_Level->RemoveObject(bolt->m_Missile.Get(), 0);
    m_Level->m_DeferredRelease.clear();
    EXPECT_EQ(bolt->Update(0.02f, caster, m_Level.Get()), KryMonsterAIControllerBase::kPop);
    EXPECT_EQ(caster->m_State, DMS_APPEAR);
    EXPECT_FALSE(caster->m_Flags & 0x20000);
    // The landing place is random, so the test checks its bounds: at most 400 from the start on
    // either axis.
    const f32 dx = caster->m_X - 500.0f, dy = caster->m_Y - 400.0f;
    EXPECT_LE(std::fabs(dx), 400.0f);
    EXPECT_LE(std::fabs(dy), 400.0f);
}

TEST_F(MonsterCasting, FallingRocksLandOnThePlayerAtTheirDelays) {
    struct Case {
        u8 m_Skill;
        u8 m_Deluxe, m_Kind;
        std::vector<f32> m_Delays;
        const char* m_Marker;
    };
    const Case cases[] = {
        {BMS_METEOR, 1, 1, {1.0f}, "KryMonsterCastingObj::ExecuteSkill BMS_METEOR"},
        {BMS_ARCHMETEOR, 1, 4, {1.0f}, "KryMonsterCastingObj::ExecuteSkill BMS_ARCHMETEOR"},
        {BMS_ARCHMETEOR_MULT, 1, 4, {0.0f, 1.5f, 3.0f}, "KryMonsterCastingObj::ExecuteSkill BMS_ARCHMETEOR"},
    };
    // The row's last value, 3 in var2, goes with the three rocks expected of the multiple skill;
    // the other two skills keep their default rows and drop one.
    UseTable(&KryvaneGame::m_SkillsTable, SkillsTable({{BMS_ARCHMETEOR_MULT, {"1", "300", "0", "0", "3"}}}));
    // The critical damage is set to a value of its own so that the damage of the rocks can be
    // compared with the type's.
    UseTypes({{"crit_dmg", "3"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(s32(c.m_Skill));
        PlacePlayer(700, 400);
        KryMonsterObj* caster = Spawn(kCaster, 400, 400);
        Cast(caster, BMS_TELP)->ExecuteSkill(c.m_Skill, m_Level.Get(), 0, -60);
        std::vector<KryAvalangeObj*> rocks = ObjectsIn<KryAvalangeObj>(m_Level.Get());
        ASSERT_EQ(rocks.size(), c.m_Delays.size());
        // The level lists its objects by grid cell and not by time of launch, so the delays are
        // compared as a multiset, without regard to order.
        std::multiset<f32> delays;
        for (KryAvalangeObj* r : rocks) {
            EXPECT_EQ(r->GetPos(), Vek::Point2D_f32(700, 400));
            EXPECT_EQ(r->m_HoldsMonster, c.m_Deluxe != 0);
            EXPECT_EQ(r->m_KindFlags, c.m_Kind);
            EXPECT_EQ(r->m_Damage, caster->m_TypeData->m_CritDmg);
            // A waiting rock's clock is negative and runs up to zero, where the fall begins, so
            // the negated clock is the delay still ahead.
            delays.insert(-r->m_Clock);
        }
        // A rock without a fall time comes in at once (0.05 s).
        std::multiset<f32> expected;
        for (f32 d : c.m_Delays) expected.insert(d > 0 ? d : 0.05f);
        EXPECT_EQ(delays, expected);
        const std::vector<KryReservedSpaceObj*> markers = ObjectsIn<KryReservedSpaceObj>(m_Level.Get());
        ASSERT_EQ(markers.size(), c.m_Delays.size());
        for (KryReservedSpaceObj* m : markers) {
            EXPECT_EQ(m->m_Tag, c.m_Marker);
            EXPECT_EQ(m->m_Radius, 40.0f);
        }
        // Each falls for half a second after its time, lands and is gone.
        Frames(0.05f, 24);
        // After 1.2 s the single rock, which falls from 1.0 to 1.5 s, is still there. Of the
        // three, the one that came in at 0.05 s has landed, and those of 1.5 and 3.0 s remain. The
        // further 2.6 s reach 3.8 s, past the last landing at 3.5 s.
        EXPECT_EQ(ObjectsIn<KryAvalangeObj>(m_Level.Get()).size(), c.m_Delays.size() == 1 ? 1u : 2u);
        Frames(0.05f, 52);
        EXPECT_TRUE(ObjectsIn<KryAvalangeObj>(m_Level.Get()).empty());
        BuildLevel();
    }
    // The fire wave's rocks: "var0" of its row, at most ten.
    UseTable(&KryvaneGame::m_SkillsTable, SkillsTable({{40, {"1", "300", "12"}}}));
    PlacePlayer(700, 400);
    KryMonsterObj* caster = Spawn(kCaster, 400, 400);
    Cast(caster, BMS_TELP)->ExecuteSkill(40, m_Level.Get(), 0, -60);
    const std::vector<KryAvalangeObj*> rocks = ObjectsIn<KryAvalangeObj>(m_Level.Get());
    ASSERT_EQ(rocks.size(), 10u);
    EXPECT_FALSE(rocks[0]->m_HoldsMonster);
    EXPECT_EQ(rocks[0]->m_KindFlags, 1);
}

TEST_F(MonsterCasting, ARockSlideFallsAlongThePlayersPath) {
    struct Case {
        u8 m_Skill;
        u32 m_Rocks;
        u8 m_Deluxe;
    };
    const Case cases[] = {{BMS_AVAL, 3, 0}, {BMS_AVAL_DELUXE, 3, 1}, {BMS_AVAL_SIMP, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(s32(c.m_Skill));
        PlacePlayer(600, 400);
        // Set beforehand so that the check at the end can tell whether the skill leaves the
        // player's flag as it found it.
        m_Player->m_Flags |= 0x2;
        // The caster stands off the path, at y = 300, while the rocks are expected at y = 400:
        // their line comes from the player's path and not from the caster.
        KryMonsterObj* caster = Spawn(kCaster, 400, 300);
        Cast(caster, BMS_TELP)->ExecuteSkill(c.m_Skill, m_Level.Get(), 0, -60);
        const std::vector<KryAvalangeObj*> rocks = ObjectsIn<KryAvalangeObj>(m_Level.Get());
        ASSERT_EQ(rocks.size(), c.m_Rocks);
        for (KryAvalangeObj* r : rocks) {
            // On the path, within 300 of the player.
            EXPECT_NEAR(r->m_Y, 400.0f, 0.01f);
            EXPECT_LE(std::fabs(r->m_X - 600.0f), 300.0f);
            EXPECT_EQ(r->m_HoldsMonster, c.m_Deluxe != 0);
            EXPECT_EQ(r->m_KindFlags, 2);
            EXPECT_FLOAT_EQ(r->m_Clock, -1.0f);
        }
        // The placed rocks' markers are taken away again; the player's flag is back.
        EXPECT_TRUE(ObjectsIn<KryReservedSpaceObj>(m_Level.Get()).empty());
        EXPECT_TRUE(m_Player->m_Flags & 0x2);
        BuildLevel();
    }
}

TEST_F(MonsterCasting, TheCarrotFliesToTheFreePotNearestThePlayer) {
    UseTypes({{"skills", "carrot_cook"}});
    KryMonsterObj* caster = Spawn(kCaster, 400, 400);
    // Without a pot in the level the skill is not offered, and running it all the same logs a
    // message and makes no carrot.
    EXPECT_FALSE(KryMonsterCastingObj::CanCastSkill(BMS_CARROT_COOK, m_Level.Get(), caster));
    {
        VekTest::LogCapture log;
        Cast(caster, BMS_TELP)->ExecuteSkill(BMS_CARROT_COOK, m_Level.Get(), 0, 0);
        EXPECT_TRUE(log.Contains("Carrot controller failed to locate pots"));
        EXPECT_TRUE(ObjectsIn<KryCookCarrotObj>(m_Level.Get()).empty());
    }
    PlacePlayer(900, 400);
    Vek::RefPtr<KryCookPot> pots[3] = {new KryCookPot(), new KryCookPot(), new KryCookPot()};
    // From the player at (900, 400) the pots are about 583, 100 and 200 away. The nearest is used,
    // so the third is the right answer; the first would win if the distance were ignored.
    pots[0]->Setup(20, false, 400, 700);
    pots[1]->Setup(20, true, 900, 500);  // used: skipped though nearest
    pots[2]->Setup(20, false, 700, 400);
    for (auto& pot : pots) m_Level->AddObject(pot.Get(), false);
    EXPECT_TRUE(KryMonsterCastingObj::CanCastSkill(BMS_CARROT_COOK, m_Level.Get(), caster));
    Cast(caster, BMS_TELP)->ExecuteSkill(BMS_CARROT_COOK, m_Level.Get(), 0, 0);
    const std::vector<KryCookCarrotObj*> carrots = ObjectsIn<KryCookCarrotObj>(m_Level.Get());
    ASSERT_EQ(carrots.size(), 1u);
    KryCookCarrotObj* carrot = carrots[0];
    EXPECT_EQ(carrot->m_Pot.Get(), pots[2].Get());
    EXPECT_EQ(carrot->m_Start, Vek::Point2D_f32(400, 350));
    // The carrot starts 50 above the caster, at (400, 350), and flies to (700, 400): 300 across
    // and 50 down, about 304 in all. That makes an arc of about 182 and a flight of about 1.01 s
    // at 300 per second.
    const f32 d = std::sqrt(300.0f * 300.0f + 50.0f * 50.0f);
    EXPECT_NEAR(carrot->m_ArcHeight, d * 0.6f, 1e-3f);
    EXPECT_NEAR(carrot->m_Duration, d / 300.0f, 1e-4f);
    // Not a boss: no entries, two free pots; the count below zero is the first kind.
    EXPECT_EQ(carrot->m_Kind, 0);
    // 1.01 s are 20 whole frames of 0.05 s; the two extra ones cover the cut-off rest and the
    // landing.
    Frames(0.05f, s32(d / 300.0f / 0.05f) + 2);
    EXPECT_TRUE(ObjectsIn<KryCookCarrotObj>(m_Level.Get()).empty());
}

TEST_F(MonsterCasting, CleansweepBindsItsControllerToTheCaster) {
    KryMonsterObj* caster = Spawn(kCaster, 400, 400);
    // The sweep is carried out by an object of its own in the level, which refers back to the
    // caster; ExecuteSkill just has to put it there with the right caster.
    Cast(caster, BMS_TELP)->ExecuteSkill(BMS_ARCH_CLEANSWEEP, m_Level.Get(), 0, 0);
    const std::vector<KryArchdemonCleansweepCtrlObj*> sweeps = ObjectsIn<KryArchdemonCleansweepCtrlObj>(m_Level.Get());
    ASSERT_EQ(sweeps.size(), 1u);
    EXPECT_EQ(sweeps[0]->m_Caster.Get(), caster);
    EXPECT_EQ(sweeps[0]->m_SweepRadius, 4000.0f);
}

// A stand-in of the HUD layer with one group.
class HudLayer : public Vek::AppObject {
public:
    HudLayer() : Vek::AppObject("hud") {
        SetGroupCount(1);
        SetGroup(0, &m_Group);
    }
    // The group is a member of this class and would be destroyed before the base destructor runs,
    // so its objects are released here, while it still exists.
    ~HudLayer() override { ReleaseGroups(true); }
    Vek::AppObjectGroup m_Group;
};

TEST_F(MonsterCasting, ManaBurnTakesItsShareOfTheManaAndStrikesTheOrb) {
    UseTable(&KryvaneGame::m_SkillsTable, SkillsTable({{BMS_MANA_BURN, {"1", "300", "0.25"}}}));
    Vek::RefPtr<KryCharacter> hero(new KryCharacter("warrior", 0));
    m_Game->m_CurrentCharacter = hero.Get();
    struct Case {
        u16 m_Max, m_Mana, m_Left;
    };
    // A quarter of 90 is 22 (truncated); never below zero.
    const Case cases[] = {{90, 50, 28}, {90, 10, 0}, {0, 10, 10}};
    KryMonsterObj* caster = Spawn(kCaster, 400, 400);
    // The share is taken of the maximum and not of what is left: with a maximum of 90, 50 drops by
    // 22 to 28, and 10 would fall below zero and stops at 0. A maximum of 0 has a share of 0, so
    // the 10 stay.
    for (const Case& c : cases) {
        hero->m_MaxMana = c.m_Max;
        hero->m_Mana = c.m_Mana;
        Cast(caster, BMS_TELP)->ExecuteSkill(BMS_MANA_BURN, m_Level.Get(), 0, 0);
        EXPECT_EQ(hero->m_Mana, c.m_Left);
    }
    // With the orb on the HUD the lightning runs from the bubble to it.
    KryGameHooks& hooks = KryGetGameHooks();
    // The hooks are shared by the whole program, so a copy is kept and put back at the end; the
    // ones set here point at things of this test.
    const KryGameHooks saved = hooks;
    Vek::RefPtr<Vek::AppObject> layer(new HudLayer());
    // The hooks are lambdas without captures. They cannot reach the test's locals, but they can
    // reach statics.
    static Vek::AppObject* s_Layer;
    static f32 s_Flash;
    s_Layer = layer.Get();
    s_Flash = 0;
    hooks.m_HudLayer = [] { return s_Layer; };
    hooks.m_GetManaOrbPos = [](f32& x, f32& y) {
        x = 60;
        y = 700;
        return true;
    };
    hooks.m_FlashManaOrb = [](f32 v) { s_Flash = v; };
    KryMonsterCastingObj* cast = Cast(caster, BMS_TELP);
    // 28 and -60 are the bubble's offset from the cast, and the lightning has to start there.
    cast->ExecuteSkill(BMS_MANA_BURN, m_Level.Get(), 28, -60);
    Vek::Object* bolt = layer->FindObject("mana_burn_lightning", nullptr, VEK_GROUP_MULTIPLE);
    ASSERT_TRUE(bolt);
    auto* lightning = static_cast<Vek::VekLightningFX*>(bolt);
    EXPECT_EQ(cast->m_AttachedEffect.Get(), lightning);
    EXPECT_EQ(lightning->m_End, Vek::Point2D_f32(60, 700));
    const Vek::Point2D_f32 at = m_Level->WorldToScreen(cast->m_X, cast->m_Y);
    // The HUD works in screen pixels: the cast's position is converted first and the offset added
    // afterwards, so the offset itself is not changed by the conversion.
    EXPECT_EQ(lightning->m_Start, Vek::Point2D_f32(at.m_X + 28, at.m_Y - 60));
    EXPECT_EQ(s_Flash, 1.0f);
    hooks = saved;
    // The game holds a plain pointer to the character, so it is cleared before the local reference
    // goes.
    m_Game->m_CurrentCharacter = nullptr;
}

TEST_F(MonsterCasting, ALongCastLaysItsRingOnTheFloor) {
    KryMonsterObj* caster = Spawn(kCaster, 500, 400);
    KryMonsterCastingObj* cast = Cast(caster, BMS_TELP);
    ASSERT_TRUE(cast);
    // One short step is enough for the cast to lay its first ring.
    Run(cast, 0.02f);
    std::vector<KryGroundSpriteFXObj*> rings = ObjectsIn<KryGroundSpriteFXObj>(m_Level.Get());
    ASSERT_EQ(rings.size(), 1u);
    KryGroundSpriteFXObj* ring = rings[0];
    EXPECT_EQ(ring->GetPos(), cast->GetPos());
    ASSERT_EQ(ring->m_Layers.size(), 2u);
    EXPECT_EQ(ring->m_Layers[0].m_Sprite, 130u);
    EXPECT_EQ(ring->m_Layers[1].m_Sprite, 131u);
    // The two layers turn at the same speed in opposite directions.
    EXPECT_FLOAT_EQ(ring->m_Layers[0].m_Spin, -ring->m_Layers[1].m_Spin);
    EXPECT_FLOAT_EQ(ring->GetLifetime(), 2.0f);
    EXPECT_TRUE(ring->m_RemoveWhenDone);
    // How its layers show over time: each fades in over 0.5 s (the second
    // 0.3 s later) and out over 0.5 s after its stay.
    struct Case {
        f32 m_Time;
        f32 m_First, m_Second;
    };
    const Case cases[] = {{0.25f, 0.5f, 0.0f}, {0.55f, 1.0f, 0.5f}, {1.5f, 0.5f, 1.0f}, {1.9f, 0.0f, 0.2f}};
    // The first layer is full from 0.5 to 1.25 s, so at 1.5 s it is halfway out. The second starts
    // at 0.3 s: at 0.55 s it has 0.25 of its 0.5 s of fade-in, and at 1.9 s it has 0.1 of its 0.5
    // s of fade-out left, which is 0.2. It ends at 2.0 s, the ring's lifetime.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Time);
        EXPECT_NEAR(ring->m_Layers[0].AlphaAt(c.m_Time), c.m_First, 1e-4f);
        EXPECT_NEAR(ring->m_Layers[1].AlphaAt(c.m_Time), c.m_Second, 1e-4f);
    }
    // The ring copies its cast's flag 0x1000 and goes at its end; with more
    // than a second of cast left a new one follows after 0.75 s.
    cast->m_Flags |= 0x1000;
    // The ring copies the flag in its own update, so the level has to take a frame; Run would
    // update the cast alone.
    Frames(0.02f);
    EXPECT_TRUE(ring->m_Flags & 0x1000);
    // The cast takes 1.5 s and has now run about 0.8 s. That is past the 0.75 s, but with about
    // 0.7 s left there is no second ring.
    Run(cast, 0.76f);
    EXPECT_EQ(ObjectsIn<KryGroundSpriteFXObj>(m_Level.Get()).size(), 1u);
    // 42 frames are 2.1 s, a little more than the ring's lifetime of 2 s.
    Frames(0.05f, 42);
    EXPECT_TRUE(ObjectsIn<KryGroundSpriteFXObj>(m_Level.Get()).empty());
}

struct CardHookState {
    bool m_Slotted = false;
    u8 m_ParamLevel = 0;
};
// The hook lambdas below have no captures, so they read the state of the current case from here.
CardHookState g_Cards;

TEST_F(MonsterCasting, ABrokenBubbleSendsTheCardsShockwave) {
    KryMonsterHooks& hooks = KryGetMonsterHooks();
    const KryMonsterHooks saved = hooks;
    // Both hooks answer for card 41, and the second for its parameter 58 alone; the wave needs the
    // card to be ready and the parameter to have a level above zero.
    hooks.m_GetCard = [](u32 id, KryMonsterCard& out) {
        out = {};
        out.m_Ready = id == 41 && g_Cards.m_Slotted;
        out.m_Level = g_Cards.m_ParamLevel;
        return out.m_Ready;
    };
    hooks.m_FindVariantParam = [](u32 id, u32 kind, u8& level) {
        level = g_Cards.m_ParamLevel;
        return id == 41 && kind == 58 && g_Cards.m_ParamLevel > 0;
    };
    struct Case {
        const char* m_Name;
        bool m_Slotted;
        u8 m_Level;
        const char* m_Tags;
        bool m_Wave;
        u8 m_Element, m_Size;
        f32 m_Value;
    };
    // The caster's tag picks the wave's element: 0 without a tag, 1 for fire, 3 for poison. The
    // level picks the rest: damage 1 at level 1 and 2 at levels 2 and 3, with the larger size 4 at
    // level 3 alone.
    const Case cases[] = {
        {"not slotted", false, 1, "", false, 0, 0, 0},
        {"slotted without the legend", true, 0, "", false, 0, 0, 0},
        {"level 1, a plain caster", true, 1, "", true, 0, 3, 1.0f},
        {"level 3, a poisonous caster", true, 3, "poison", true, 3, 4, 2.0f},
        {"level 2, a fiery caster", true, 2, "fire", true, 1, 3, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // Set before the cast is made and its bubble ended, as the hooks read these values when
        // they are called.
        g_Cards = {c.m_Slotted, c.m_Level};
        UseTypes({{"tags", c.m_Tags}});
        KryMonsterObj* caster = Spawn(kCaster, 500, 400);
        KryMonsterCastingObj* cast = Cast(caster, BMS_TELP);
        ASSERT_TRUE(cast);
        // The bubble is ended directly as dispelled, without input or a dispel time, so what
        // follows is the effect of the ending alone.
        cast->FinishBubble(KrySkillBubble::kDispel, 0);
        EXPECT_TRUE(cast->m_Bubbles[0]->m_Finished);
        const std::vector<KryShockwave2Obj*> waves = ObjectsIn<KryShockwave2Obj>(m_Level.Get());
        ASSERT_EQ(waves.size(), c.m_Wave ? 1u : 0u);
        if (c.m_Wave) {
            EXPECT_EQ(waves[0]->Side(), 2);
            EXPECT_EQ(waves[0]->m_Kind, c.m_Element);
            EXPECT_EQ(waves[0]->m_SizeIndex, c.m_Size);
            EXPECT_EQ(waves[0]->m_Damage, u8(c.m_Value));
            EXPECT_EQ(waves[0]->GetPos(), cast->GetPos());
        }
        BuildLevel();
        PlacePlayer(1000, 400);
    }
    hooks = saved;
}

// The pad as the device in use, its B button set for each frame.
class PadInput {
public:
    // The old values are saved before they are overwritten and put back by the destructor, so they
    // return even when a failed assertion leaves the test early. The input holds a pointer to
    // m_Pad, which is why the object must live as long as the pad is in use.
    PadInput() {
        Vek::InputState& input = Vek::Root::Get()->GetInput();
        m_Saved = {input.m_ActiveController, input.m_PadInput, input.m_PadCursorCounter};
        input.m_ActiveController = &m_Pad;
        input.m_PadInput = 1;
        input.m_PadCursorCounter = 0;
    }
    ~PadInput() {
        Vek::InputState& input = Vek::Root::Get()->GetInput();
        input.m_ActiveController = std::get<0>(m_Saved);
        input.m_PadInput = std::get<1>(m_Saved);
        input.m_PadCursorCounter = std::get<2>(m_Saved);
    }
    // The bits stay as set: nothing here turns a press into a held button between updates. A test
    // passes the pressed bit for one step and then sets the down bit alone.
    void Set(u8 bits) { m_Pad.m_Buttons[Vek::kPadB] = bits; }
    Vek::VekController m_Pad;

private:
    std::tuple<Vek::VekController*, u8, s32> m_Saved;
};

TEST_F(MonsterCasting, ThePadDispelsTheCastOfTheMonsterItSelected) {
    KryInstallIconHelper();
    // A cast time of 5 s leaves room for the dispel attempts, which would otherwise race the end
    // of the cast.
    UseTable(&KryvaneGame::m_SkillsTable, SkillsTable({{BMS_TELP, {"5"}}}));
    PadInput pad;
    KryMonsterObj* caster = Spawn(kCaster, 500, 400);
    KryMonsterCastingObj* cast = Cast(caster, BMS_TELP);
    ASSERT_TRUE(cast);
    // Held while another object is selected: nothing.
    pad.Set(Vek::kKeyDown | Vek::kKeyPressed);
    Run(cast, 0.5f);
    EXPECT_EQ(cast->m_DispelProgress, 0.0f);
    // Pressed with the caster selected, then held: the dispel fills at 1 / 1.5 s.
    m_Level->m_PadSelected = caster;
    // The press gets a single step, and the button is held after that. Together 0.02 + 0.7 = 0.72
    // s of the 1.5 s are filled, about 0.48.
    Run(cast, 0.02f);
    pad.Set(Vek::kKeyDown);
    Run(cast, 0.7f);
    EXPECT_NEAR(cast->m_DispelProgress, 0.72f / 1.5f, 0.02f);
    EXPECT_EQ(KryMonsterCastingObj::ActiveDispelTarget(), cast);
    // A further 0.9 s make 1.62 s, past the 1.5 s, so the bubble is finished and the progress
    // starts again from zero.
    Run(cast, 0.9f);
    ASSERT_TRUE(cast->m_Bubbles[0]);
    EXPECT_TRUE(cast->m_Bubbles[0]->m_Finished);
    EXPECT_EQ(cast->m_DispelProgress, 0.0f);
    // The dispelled bubble casts nothing.
    pad.Set(0);
    // As long as the full cast time, so a bubble that was still going to cast would have done so
    // by now.
    Run(cast, 5.0f);
    EXPECT_FALSE(caster->TopControllerIs("KryAITeleport"));

    // A tap: a press, released a frame later, leaves the hint with the pad's B.
    KryMonsterCastingObj* next = Cast(caster, BMS_TELP);
    ASSERT_TRUE(next);
    pad.Set(Vek::kKeyDown | Vek::kKeyPressed);
    Run(next, 0.02f);
    // Letting go right after the press is a tap: too short to dispel, so the player is told to
    // hold the button.
    pad.Set(Vek::kKeyReleased);
    Run(next, 0.02f);
    const std::vector<KryTextObj*> hints = ObjectsIn<KryTextObj>(m_Level.Get());
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0]->m_Text, Vek::Root::Get()->GetString("dung_dispell_pad_hint"));
    ASSERT_EQ(hints[0]->m_Icons.size(), 1u);
    EXPECT_EQ(hints[0]->m_Icons[0].m_Sprite, u32(KryIconHelper::kGlyphB));
    EXPECT_EQ(hints[0]->GetPos(), Vek::Point2D_f32(next->m_X + 28.0f, next->m_Y));
    EXPECT_EQ(hints[0]->m_Color, Vek::Color(0xFFC8C8C8u));
    EXPECT_FLOAT_EQ(hints[0]->m_Duration, 1.5f);
    // The hint starts above the caster's hearts, and 24 higher when the monster is unpacked.
    EXPECT_FLOAT_EQ(hints[0]->m_Rise,
                    caster->m_HeartsHeight + 80.0f + ((caster->m_Status & kMnstUnpacked) ? 24.0f : 0.0f));
    // The hint rises and fades; then it is gone.
    Frames(0.1f);
    EXPECT_NEAR(hints[0]->Fade(), 0.4f, 1e-4f);
    // With the first frame these make 1.6 s, past the hint's duration of 1.5 s.
    Frames(0.1f, 15);
    EXPECT_TRUE(ObjectsIn<KryTextObj>(m_Level.Get()).empty());
}

// The mouse on the bubbles: a press is the cast's alone (input blocked for
// the frame); the dispel's sparks come at the selected bubble while the
// button is held, stop when it is let go, and the cast waits for the last.
TEST_F(MonsterCasting, TheMouseDispelTakesTheClickAndShowsItsSparksWhileHeld) {
    // An installed running game is left alone; one installed here is taken out again at the end,
    // so the next test finds the state it expects.
    const bool installed = KryDungeonGame::IsInstalled();
    if (!installed) KryDungeonGame::Install(&KryRunningGame::Instance());
    Vek::RefPtr<Vek::ParticleEffect> sparks = VekTest::MakeEffect(1.0f, -1);
    Vek::RectEmitter* emitter = VekTest::AddPointEmitter(sparks.Get(), 50);
    emitter->SetTexture(SpriteTexture());
    // Minimum and maximum are the same, so a spark lives exactly 0.8 s. The waits below are
    // measured against that.
    emitter->m_LifeMin = emitter->m_LifeMax = 0.8f;
    // The effect is registered under the path the cast asks for, so the test decides which
    // particles the dispel shows.
    AddEffectFile("effects\\skill_dispell_during.vek", sparks.Get());
    UseTypes({{"skills", "telp,charge"}, {"skill_min", "2"}, {"skill_max", "2"}});
    UseTable(&KryvaneGame::m_SkillsTable, SkillsTable({{BMS_TELP, {"5"}}, {BMS_CHARGE, {"5"}}}));
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    // Plays the part of the input update: at each step it writes the mouse button and lifts the
    // block. The pressed bit is dropped after the first step, so a long call is one press followed
    // by holding.
    auto frame = [&](KryMonsterCastingObj* c, u8 key, f32 seconds) {
        for (f32 t = 0; t < seconds - 1e-4f; t += 0.02f) {
            input.m_Keys[Vek::VK_LBUTTON] = key;
            input.m_InputBlocked = 0;
            c->Update(0.02f, m_Level.Get());
            key &= u8(~Vek::kKeyPressed);
        }
    };
    KryMonsterObj* caster = Spawn(kCaster, 500, 400);
    KryMonsterCastingObj* cast = Cast(caster, KryMonsterCastingObj::kSkillsOfType);
    ASSERT_TRUE(cast);
    ASSERT_EQ(cast->m_Count, 2);
    frame(cast, 0, 0.6f);
    m_Level->m_Hovered = cast;
    // The hovered cast takes the mouse, and the selected index says which of its bubbles the
    // dispel works on; both have to be set before the press.
    cast->m_Selected = 1;
    // The press starts the dispel and is blocked for the rest of the frame.
    frame(cast, Vek::kKeyDown | Vek::kKeyPressed, 0.02f);
    EXPECT_GT(cast->m_DispelProgress, 0.0f);
    EXPECT_TRUE(input.m_InputBlocked);
    // The button's bits are still set, but the block hides the press from whatever asks later in
    // the same frame.
    EXPECT_FALSE(input.IsKeyPressed(Vek::VK_LBUTTON));
    ASSERT_TRUE(cast->m_DispelEffect);
    frame(cast, Vek::kKeyDown, 0.5f);
    Vek::EmitterInstanceData* record = cast->m_DispelEffect->GetEmitterRecord(0);
    ASSERT_TRUE(record && record->m_First);
    EXPECT_FALSE(cast->m_DispelEffect->IsFinished());
    // The sparks are made at the second bubble, so their positions also show that the effect
    // follows the selection and not the middle of the cast.
    for (const Vek::Particle* q = record->m_First; q; q = q->m_Next) {
        EXPECT_NEAR(q->m_X, cast->BubbleX(1), 1e-3f);
        EXPECT_NEAR(q->m_Y, cast->m_BubbleY, 1e-3f);
    }
    // Let go: no more sparks, the last ones die out; the same effect again on the next press.
    Vek::EffectInstanceBase* effect = cast->m_DispelEffect.get();
    frame(cast, Vek::kKeyReleased, 0.02f);
    // 0.9 s without the button outlast the 0.8 s of the last spark, so the effect runs dry.
    frame(cast, 0, 0.9f);
    EXPECT_TRUE(effect->IsFinished());
    EXPECT_EQ(effect->GetParticleCount(), 0u);
    frame(cast, Vek::kKeyDown | Vek::kKeyPressed, 0.1f);
    // The pointer is the same as before: the finished effect is started again and not replaced.
    EXPECT_EQ(cast->m_DispelEffect.get(), effect);
    EXPECT_FALSE(effect->IsFinished());
    EXPECT_GT(effect->GetParticleCount(), 0u);
    // The dispel of both bubbles ends the cast; it goes once its last spark has died.
    frame(cast, Vek::kKeyDown, 1.5f);
    ASSERT_TRUE(cast->m_Bubbles[1]);
    EXPECT_TRUE(cast->m_Bubbles[1]->m_Finished);
    // The dispel of the next bubble begins with a new press, and 1.56 s cover the 1.5 s it takes.
    cast->m_Selected = 0;
    frame(cast, Vek::kKeyDown | Vek::kKeyPressed, 1.56f);
    ASSERT_TRUE(cast->m_Bubbles[0]);
    EXPECT_TRUE(cast->m_Bubbles[0]->m_Finished);
    EXPECT_FALSE(cast->IsBusy());
    // Bubbles and light are gone after 0.6 s; the sparks are not.
    frame(cast, 0, 0.6f);
    EXPECT_TRUE(cast->AreBubblesDone(true));
    // Sparks made just before the end are about 0.6 s old and live 0.8 s, so they keep the cast in
    // the level. The next 0.3 s bring them to 0.9 s, and it goes.
    EXPECT_GT(effect->GetParticleCount(), 0u);
    EXPECT_TRUE(cast->IsInGrid());
    frame(cast, 0, 0.3f);
    EXPECT_FALSE(cast->IsInGrid());

    // A press on a cast that cannot be dispelled is taken as well: the hero neither walks nor strikes.
    KryMonsterCastingObj* plain = Cast(caster, BMS_TELP, true);
    ASSERT_TRUE(plain);
    m_Level->m_Hovered = plain;
    frame(plain, Vek::kKeyDown | Vek::kKeyPressed, 0.02f);
    EXPECT_TRUE(input.m_InputBlocked);
    EXPECT_FALSE(plain->m_DispelEffect);
    // The input belongs to the root and outlives the test, so the block, the button and the
    // hovered object are reset by hand.
    input.m_InputBlocked = 0;
    input.m_Keys[Vek::VK_LBUTTON] = 0;
    m_Level->m_Hovered = nullptr;
    if (!installed) KryDungeonGame::Install(nullptr);
}

// The outbreak of an angry family-7 monster drops a rock of kind 3 on the
// hero, falling after a second; other families drop none.
TEST_F(MonsterCasting, AFamilySevenOutbreakDropsARockOnTheHero) {
    PlacePlayer(700, 400);
    // Type 701 comes first and must have lost its rock by the end of its pass, because the second
    // pass expects to find none in the same level.
    for (const s32 type : {701, kCaster}) {
        KryMonsterObj* m = Spawn(type, 500, 400);
        Vek::RefPtr<KryAIAnger> anger(new KryAIAnger());
        // Stepped until the outbreak, phase 2, with a limit of 100 steps so that a controller that
        // does not get there fails the check after the loop.
        for (int i = 0; i < 100 && anger->m_Phase < 2; ++i) anger->Update(0.02f, m, m_Level.Get());
        ASSERT_EQ(anger->m_Phase, 2) << type;
        const std::vector<KryAvalangeObj*> rocks = ObjectsIn<KryAvalangeObj>(m_Level.Get());
        if (type != 701) {
            EXPECT_TRUE(rocks.empty());
            continue;
        }
        ASSERT_EQ(rocks.size(), 1u);
        EXPECT_EQ(rocks[0]->GetPos(), m_Player->GetPos());
        EXPECT_EQ(rocks[0]->m_KindFlags, 3);
        EXPECT_FALSE(rocks[0]->m_HoldsMonster);
        EXPECT_FLOAT_EQ(rocks[0]->m_Clock, -1.0f);
        EXPECT_TRUE(rocks[0]->m_Flags & 0x2);
        // It lands on the hero half a second after its fall time and breaks on him.
        Frames(0.1f, 16);
        // 16 frames of 0.1 s are 1.6 s: 1 s of waiting, half a second of falling and a frame to
        // spare.
        EXPECT_TRUE(ObjectsIn<KryAvalangeObj>(m_Level.Get()).empty());
    }
}

TEST(PadGlyphs, TheGlyphOfAPadActionShowsOnlyWhileThePadIsInUse) {
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    const u8 saved = input.m_PadInput;
    const s32 counter = input.m_PadCursorCounter;
    struct Case {
        u8 m_PadInput;
        s32 m_Counter;
        u32 m_Action;
        s32 m_Sprite;
    };
    // A glyph needs the pad input on and a counter that is not negative: 0 and 2 show it, -1 hides
    // it. Action A gives 0 even with the pad in use, so 0 stands for no glyph.
    const Case cases[] = {{1, 0, KryIconHelper::kPadB, 1056}, {1, 0, KryIconHelper::kPadX, 1066},
                          {1, 2, KryIconHelper::kPadY, 1067}, {1, 0, KryIconHelper::kPadA, 0},
                          {1, -1, KryIconHelper::kPadB, 0},   {0, 0, KryIconHelper::kPadB, 0}};
    for (const Case& c : cases) {
        input.m_PadInput = c.m_PadInput;
        input.m_PadCursorCounter = c.m_Counter;
        EXPECT_EQ(KryIconHelper::Get().GetPadIconSprite(c.m_Action), c.m_Sprite)
            << "pad " << s32(c.m_PadInput) << " counter " << c.m_Counter << " action " << c.m_Action;
    }
    // The two fields are put back by hand, as they belong to the root and other tests read them.
    input.m_PadInput = saved;
    input.m_PadCursorCounter = counter;
}

// Filled by the hook that shows a tutorial and read by the one that asks whether it was seen. A
// tutorial therefore counts as seen from the moment it is shown.
std::vector<u32> g_Tutorials;

TEST_F(MonsterCasting, ADispellableCastShowsTheDispelTutorialOnce) {
    KryGameHooks& hooks = KryGetGameHooks();
    const KryGameHooks saved = hooks;
    g_Tutorials.clear();
    hooks.m_ShowTutorial = [](u32 id, f32) { g_Tutorials.push_back(id); };
    hooks.m_IsTutorialSeen = [](u32 id) {
        return std::find(g_Tutorials.begin(), g_Tutorials.end(), id) != g_Tutorials.end();
    };
    KryMonsterObj* caster = Spawn(kCaster, 500, 400);
    // The cast that cannot be dispelled comes first, when nothing has been seen yet, so the empty
    // list is due to its kind. Of the two that follow, the first shows tutorial 110 and the second
    // finds it seen.
    ASSERT_TRUE(Cast(caster, BMS_TELP, true));
    EXPECT_TRUE(g_Tutorials.empty());
    ASSERT_TRUE(Cast(caster, BMS_TELP));
    ASSERT_TRUE(Cast(caster, BMS_TELP));
    EXPECT_EQ(g_Tutorials, std::vector<u32>{110});
    hooks = saved;
}

TEST_F(MonsterCasting, TeleportingOthersDrawsABoltToEachOfThem) {
    // The bolts are found by preset name, so the presets are registered before the skill runs.
    KryvaneGameBase::RegisterArchSkillBolts();
    // The row's var0 of 400 is the reach: the monster 200 away gets a bolt, the one 600 away does
    // not.
    UseTable(&KryvaneGame::m_SkillsTable, SkillsTable({{BMS_TELP_OTHERS, {"1", "300", "400"}}}));
    KryMonsterObj* caster = Spawn(kCaster, 500, 400);
    KryMonsterObj* near = Spawn(102, 700, 400);
    Spawn(102, 1100, 400);
    KryMonsterCastingObj* cast = Cast(caster, BMS_TELP);
    ASSERT_TRUE(cast);
    cast->ExecuteSkill(BMS_TELP_OTHERS, m_Level.Get(), 28, -60);
    const std::vector<KryLighningObj*> bolts = ObjectsIn<KryLighningObj>(m_Level.Get());
    ASSERT_EQ(bolts.size(), 1u);
    ASSERT_TRUE(bolts[0]->m_Bolt);
    const Vek::VekLightningFX& bolt = *bolts[0]->m_Bolt;
    // This bolt lies in the level and not on the HUD, so the bubble's height of 60 is multiplied
    // by the level's vertical scale, while the 28 to the side are taken as they are.
    const Vek::Point2D_f32 start(caster->m_X + 28.0f, caster->m_Y - 60.0f * m_Level->m_VerticalScale);
    EXPECT_EQ(bolt.m_Start, start);
    EXPECT_EQ(bolt.m_End, Vek::Point2D_f32(near->m_X, near->m_Y - 50.0f));
    // The middle point is the mean of both ends, raised by 200, which bends the bolt upwards.
    EXPECT_EQ(bolt.m_Middle, Vek::Point2D_f32((start.m_X + near->m_X) / 2, (start.m_Y + near->m_Y) / 2 - 200.0f));
    EXPECT_EQ(bolt.m_Preset, Vek::VekLightningFX::FindPreset("Teleport Others"));
    EXPECT_EQ(bolts[0]->m_Followed.Get(), caster);
    // Its life of 0.5 s and the fade, then the object is gone.
    Frames(0.05f, 10);
    // At 0.5 s its life has just run out and the fade is still to come, so the object is there;
    // one more second is enough for the rest.
    EXPECT_EQ(ObjectsIn<KryLighningObj>(m_Level.Get()).size(), 1u);
    Frames(0.05f, 20);
    EXPECT_TRUE(ObjectsIn<KryLighningObj>(m_Level.Get()).empty());
}

TEST_F(MonsterCasting, ABoneShieldGlowsOnEachShieldedMonster) {
    // var0 of 500 is the reach, which takes in the other monster at 150.
    UseTable(&KryvaneGame::m_SkillsTable, SkillsTable({{BMS_GIVE_BONESHIELD, {"1", "300", "500", "2"}}}));
    KryMonsterObj* caster = Spawn(kCaster, 500, 400);
    KryMonsterObj* other = Spawn(102, 650, 400);
    other->m_Hearts = other->m_MaxHearts = 3;
    KryMonsterCastingObj* cast = Cast(caster, BMS_TELP);
    ASSERT_TRUE(cast);
    cast->ExecuteSkill(BMS_GIVE_BONESHIELD, m_Level.Get(), 0, 0);
    ASSERT_TRUE(other->m_Status & kMnstBoneSkin);
    const std::vector<KryLightFXObj*> glows = ObjectsIn<KryLightFXObj>(m_Level.Get());
    // The caster is within its own reach too, yet there is one glow, and it belongs to the other
    // monster.
    ASSERT_EQ(glows.size(), 1u);
    KryLightFXObj* glow = glows[0];
    EXPECT_EQ(glow->m_Target.Get(), other);
    EXPECT_EQ(glow->m_Color, Vek::Color(255, 215, 44, 255));
    // The glow is left out of a saved level.
    EXPECT_FALSE(glow->m_Flags & kDungObjSerializable);
    ASSERT_TRUE(glow->m_Light);
    EXPECT_FLOAT_EQ(glow->m_Light->m_Radius, 2.0f);
    // A second of fade-in, no stay, a second of fade-out; it follows its monster.
    const f32 brightness[] = {0.5f, 1.0f, 0.5f};
    // Steps of half a second: halfway in, full at 1 s, halfway out at 1.5 s.
    for (f32 b : brightness) {
        Frames(0.05f, 10);
        EXPECT_NEAR(glow->Brightness(), b, 0.03f);
    }
    const f32 before = glow->m_X;
    m_Level->MoveObject(other, 40, 0);
    Frames(0.05f, 2);
    EXPECT_GE(glow->m_X, before + 40.0f);
    EXPECT_NEAR(glow->m_X, other->GetRenderPos().m_X, 20.0f);
    // With the 0.1 s above these bring the glow to 2.2 s, past its 2 s.
    Frames(0.05f, 12);
    EXPECT_TRUE(ObjectsIn<KryLightFXObj>(m_Level.Get()).empty());
}

TEST_F(MonsterCasting, TheCharactersStageRaisesTheSkillCounts) {
    // var0 to var3 hold 2, 3, 4 and 5, so the count of spits tells which column was read: level 10
    // reads var1, and levels 35 and 50 both end at var3.
    UseTable(&KryvaneGame::m_SkillsTable, SkillsTable({{BMS_SPIDER_SPIT, {"1", "300", "2", "3", "4", "5"}}}));
    Vek::RefPtr<KryCharacter> hero(new KryCharacter("warrior", 0));
    m_Game->m_CurrentCharacter = hero.Get();
    struct Case {
        u8 m_Level;
        s32 m_Spits;
    };
    // Spits: "var0" + k_C of the row; the stage follows the level, at most 3.
    const Case cases[] = {{1, 2}, {10, 3}, {20, 4}, {35, 5}, {50, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(s32(c.m_Level));
        hero->m_Level = c.m_Level;
        KryMonsterObj* caster = Spawn(kCaster, 500, 400);
        Cast(caster, BMS_TELP)->ExecuteSkill(BMS_SPIDER_SPIT, m_Level.Get(), 0, 0);
        // The spit's controller must be at the head of the list; the cast fails the test if
        // another kind is there.
        auto* spit = dynamic_cast<KryAISpiderSpit*>(caster->m_AIHead.Get());
        ASSERT_TRUE(spit);
        EXPECT_EQ(spit->m_SpitsLeft, c.m_Spits);
        BuildLevel();
        PlacePlayer(1000, 400);
    }
    m_Game->m_CurrentCharacter = nullptr;
}

// A slotted card whose current variant holds legend 35 at a state.
Vek::RefPtr<KryArtifactCard> LegendCard(s8 slot, u8 state, bool legend) {
    // Returns a card ready to be asked for its parameters. A slot of -1 means not slotted. The
    // variant's state is one above the legend's level: state 2 is level 1 and state 4 is level 3.
    // Without the legend the variant is still there, but empty.
    Vek::RefPtr<KryArtifactCard> card(new KryArtifactCard());
    card->m_Slot = slot;
    auto* variant = new KryCardVariant("legend");
    variant->m_State = state;
    if (legend) variant->InsertObject(new KryCardUniversalParam("KryCardUniversalParam_35", 35), VEK_GROUP_DEFAULT, 1);
    card->InsertObject(variant);
    return card;
}

TEST_F(MonsterCasting, TheSlottedCardsLegendsRaiseTheFireOnDispelChance) {
    struct Case {
        const char* m_Name;
        s8 m_Slot;
        bool m_Blocked;
        u8 m_State;
        bool m_Legend;
        f32 m_Chance;
    };
    const Case cases[] = {
        {"level 1", 0, false, 2, true, 0.3f},        {"level 3", 4, false, 4, true, 0.5f},
        {"not slotted", -1, false, 2, true, 0.0f}, {"blocked by a boss", 0, true, 2, true, 0.0f},
        {"without the legend", 0, false, 2, false, 0.0f},
    };
    const u32 word = u32(KryPassiveBonusRecord::LegendChanceWord(35));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        Vek::RefPtr<KryArtifactCard> card = LegendCard(c.m_Slot, c.m_State, c.m_Legend);
        card->m_BossBlocked = c.m_Blocked;
        // NotifyParams adds to the record, so it is cleared first; otherwise the chances of the
        // earlier cases would pile up.
        m_Game->m_PassiveBonus.Clear();
        card->NotifyParams(0.02f);
        EXPECT_NEAR(m_Game->m_PassiveBonus.Float(word), c.m_Chance, 1e-6f);
    }
    // Two such cards add up.
    Vek::RefPtr<KryArtifactCard> a = LegendCard(0, 2, true), b = LegendCard(1, 3, true);
    m_Game->m_PassiveBonus.Clear();
    a->NotifyParams(0.02f);
    b->NotifyParams(0.02f);
    // State 2 gives 0.3 and state 3 gives 0.4, together 0.7.
    EXPECT_NEAR(m_Game->m_PassiveBonus.Float(word), 0.7f, 1e-6f);
    // The record belongs to the game object, so it is left empty again.
    m_Game->m_PassiveBonus.Clear();
}

TEST(MonsterCastingClass, TheCastingObjectIsMadeByName) {
    // The class is looked up by its registered name, the way an object is made when just the name
    // is known, and this catches a class that was not registered.
    Vek::Class* cls = LumFindClass("KryMonsterCastingObj");
    ASSERT_TRUE(cls);
    EXPECT_TRUE(cls->IsKindOf(KryDungObj::StaticGetClass()));
    Vek::RefPtr<Vek::RefObj> made(cls->CreateObjectUnnamed());
    ASSERT_TRUE(made);
    // An object made this way has no caster and no skill, so the test looks at what the
    // constructor alone sets: its flags.
    EXPECT_EQ(static_cast<KryMonsterCastingObj*>(made.Get())->m_Flags, 0x788u);
}

}  // namespace
