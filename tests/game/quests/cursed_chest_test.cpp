// The cursed chest and the links of the monsters it calls: its waves by
// mod, opening by holding, by the action key or where a click from afar
// sends the hero, the ring of sparks round it, the links that break as
// their monsters go (with rising tones), the landing and the drops once the
// last link has broken, and the records of both.

#include "engine/core/root/random.h"
#include "game/app/levels/kry_balans_monster.h"
#include "game/app/levels/kry_balans_path.h"
#include "game/app/levels/kry_balans_tileset.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/objects/kry_drop_obj.h"
#include "game/objects/kry_level_objects.h"
#include "game/quests/kry_cursed_chest.h"
#include "game/spells/kry_following_objs.h"
#include "game/spells/kry_linked_ctrl_obj.h"
#include "tests/game/quests/quest_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

namespace KryTest {
namespace {

using Chest = KryCursedChestObj;

constexpr u32 DropSlot(u16 type, u16 value) { return u32(value) | (u32(type) << 16); }

class CursedChestTest : public QuestTest {
protected:
    void TearDown() override {
        m_Chests.clear();
        QuestTest::TearDown();
    }
    Chest* AddChest(f32 x, f32 y, u8 strength = 0) {
        Vek::RefPtr<Chest> c(new Chest());
        c->Init(strength, false, x, y);
        c->AddDropSlot(DropSlot(0, 30));
        c->AddDropSlot(DropSlot(0, 40));
        if (!m_Dungeon->AddObject(c.Get(), false)) return nullptr;
        m_Chests.push_back(c);
        return c.Get();
    }
    // The monsters linked to the owner, once their sparks have landed.
    std::vector<KryMonsterObj*> Linked(const KryDungObj* owner) {
        std::vector<KryMonsterObj*> out;
        if (KryLinkedCtrlObj* c = KryLinkedCtrlObj::Get())
            for (const KryLink& l : c->m_Links)
                if (auto* m = Vek::VekCast<KryMonsterObj>(l.m_Monster.Get()); m && l.m_Owner.Get() == owner && !l.m_Broken)
                    out.push_back(m);
        return out;
    }
    std::vector<Vek::RefPtr<Chest>> m_Chests;
};

TEST_F(CursedChestTest, OutsideFreeplayTheWaveFollowsTheMod) {
    struct Case {
        f32 m_Mod;
        size_t m_Size;
        std::set<s32> m_Types;
    };
    for (const Case& c : {Case{0, 8, {602, 603, 604, 605}}, Case{30, 12, {201, 202}}, Case{45, 10, {502, 503}},
                          Case{69.9f, 12, {302, 305, 307}}, Case{95, 10, {506, 614}}, Case{119, 12, {511, 705}},
                          Case{120, 0, {}}, Case{400, 0, {}}}) {
        SCOPED_TRACE(c.m_Mod);
        s32 level = -100;
        const std::vector<s32> wave = Chest::ComposeWave(c.m_Mod, &level);
        EXPECT_EQ(wave.size(), c.m_Size);
        EXPECT_EQ(std::set<s32>(wave.begin(), wave.end()), c.m_Types);
        EXPECT_EQ(level, -100);
    }
}

// In a freeplay game the wave comes from a stretch of a balance path: only
// types available for random spawns, two or three kinds sharing the twelve
// places evenly (the same kind may be drawn twice), one kind when only one is
// left, and the level of the stretch's mod.
TEST_F(CursedChestTest, InAFreeplayGameTheWaveComesFromAStretchOfABalancePath) {
    Vek::RefPtr<KryBalansTileset> tileset(new KryBalansTileset("caves"));
    Vek::RefPtr<KryBalansPath> path(new KryBalansPath("path 0"));
    auto add = [&](u32 type, bool available) {
        Vek::RefPtr<KryBalansMonster> m(new KryBalansMonster("m" + std::to_string(type)));
        m->m_Type = type;
        m->m_StartMod = 0;
        m->m_EndMod = 1;
        m->m_SpawnCurve = {{0.0f, 1.0f}, {1.0f, 1.0f}};
        m->m_AvailableForRandomSpawns = available;
        path->InsertObject(m.Get(), 0, 1);
        return m;
    };
    Vek::RefPtr<KryBalansMonster> kept[] = {add(201, true), add(602, true), add(401, true), add(101, false)};
    tileset->InsertObject(path.Get(), KryBalansTileset::kPathsGroup, 1);
    m_Game->InsertObject(tileset.Get(), kKryGroupBalanceTilesets, 1);
    // Levels by mod: the first tileset's stretch (mods 34.5 to 103.5 of 115) is level 2.
    UseTable(&KryvaneGame::m_ExpTable,
             CsvTable({"level", "exp", "mod"}, {{"1", "0", "0"}, {"2", "10", "30"}, {"3", "20", "110"}, {"4", "30", "200"}}));
    m_Hero->m_SlotNumber = 1;
    m_Hero->ResetToDefaults(true);
    KryFlexiGame* game = m_Hero->GetOpenGame();
    ASSERT_TRUE(game);
    game->m_FreeplayLevel = 1;
    Vek::GetRandomEngine().Seed(70);

    std::set<size_t> shares;
    for (int n = 0; n < 40; ++n) {
        s32 level = -100;
        const std::vector<s32> wave = Chest::ComposeWave(45, &level);
        ASSERT_EQ(wave.size(), 12u);
        EXPECT_EQ(level, 1);
        std::map<s32, size_t> counts;
        for (s32 t : wave) ++counts[t];
        EXPECT_FALSE(counts.count(101)) << "not available for random spawns";
        const bool fourths = std::all_of(counts.begin(), counts.end(), [](auto& c) { return c.second % 4 == 0; });
        const bool halves = std::all_of(counts.begin(), counts.end(), [](auto& c) { return c.second % 6 == 0; });
        EXPECT_TRUE(fourths || halves);
        for (const auto& [type, count] : counts) {
            EXPECT_TRUE(type == 201 || type == 602 || type == 401) << type;
            shares.insert(count);
        }
    }
    EXPECT_TRUE(shares.count(4) && shares.count(6)) << "both two and three kinds are drawn";

    // One type left: all twelve of it.
    kept[1]->m_AvailableForRandomSpawns = kept[2]->m_AvailableForRandomSpawns = false;
    EXPECT_EQ(Chest::ComposeWave(45, nullptr), std::vector<s32>(12, 201));
    // A chest's event sends that wave at the stretch's level.
    Chest* chest = AddChest(600, 400);
    ASSERT_TRUE(chest);
    chest->SetState(Chest::kEvent, false);
    Frame(0.01f);
    EXPECT_EQ(chest->m_WaveSize, 0);
    const std::vector<KrySparkSummonObj*> sparks = ObjectsOf<KrySparkSummonObj>();
    EXPECT_EQ(sparks.size(), size_t(chest->m_Summoned));
    EXPECT_GT(sparks.size(), 0u);
    for (KrySparkSummonObj* spark : sparks) {
        EXPECT_EQ(spark->m_Type, 201);
        EXPECT_EQ(spark->m_Level, 1);
        EXPECT_EQ(spark->m_BossLevel, 0);
    }
    // Outside freeplay the same mod gives the fixed wave.
    game->m_FreeplayLevel = 0;
    const std::vector<s32> fixed = Chest::ComposeWave(45, nullptr);
    EXPECT_EQ(std::set<s32>(fixed.begin(), fixed.end()), (std::set<s32>{502, 503}));
}

TEST_F(CursedChestTest, HoldingTheButtonHalfASecondOpensItAndTheKeyAtOnce) {
    Chest* held = AddChest(600, 400);
    Chest* keyed = AddChest(900, 400);
    ASSERT_TRUE(held && keyed);
    EXPECT_TRUE(held->IsPickable());
    EXPECT_FALSE(held->IsClosed());
    m_Dungeon->m_HoveredInRange.Reset(held);
    Vek::Root::Get()->GetInput().m_InputBlocked = 0;
    Vek::Root::Get()->GetInput().m_Keys[Vek::VK_LBUTTON] = Vek::kKeyDown;
    Frames(0.125f, 3);
    EXPECT_EQ(held->m_State, Chest::kClosed);
    Frame(0.125f);
    EXPECT_EQ(held->m_State, Chest::kOpening);
    Vek::Root::Get()->GetInput().m_Keys[Vek::VK_LBUTTON] = 0;
    EXPECT_FALSE(held->m_Flags & kDungObjHoverable);

    m_Dungeon->m_HoveredInRange.Reset(keyed);
    m_Recorder.m_ActionPressed = true;
    Frame(0.01f);
    m_Recorder.m_ActionPressed = false;
    EXPECT_EQ(keyed->m_State, Chest::kOpening);
}

// A click on the chest from beyond reach sends the hero walking up to it:
// it opens once he stands in reach, and an opening one takes no more clicks.
TEST_F(CursedChestTest, TheHeroSentToItByAClickFromAfarOpensItInReach) {
    m_Recorder.m_ClickDistSq = 62500.0f;
    Chest* chest = AddChest(900, 450);
    ASSERT_TRUE(chest);
    ASSERT_FALSE(m_Dungeon->IsInActivationRange(chest));
    m_Obj->StartApproach(chest, m_Dungeon.Get());
    ASSERT_EQ(m_Obj->m_State, KryPlayerObj::kStateWalking);
    for (int i = 0; i < 80 && chest->m_State == Chest::kClosed; ++i) {
        m_Obj->Update(0.05f, m_Dungeon.Get(), 0);
        Frame(0.05f);
    }
    EXPECT_EQ(chest->m_State, Chest::kOpening) << "the hero at " << m_Obj->m_X;
    EXPECT_TRUE(m_Dungeon->IsInActivationRange(chest));
    KryIClickTarget* target = KryAs<KryIClickTarget>(chest);
    ASSERT_TRUE(target);
    EXPECT_FALSE(target->TakesClick());
}

// A wave that brings no monster (the mods of 120 and above): the chest
// lands at once, stomps, and scatters its contents a second later.
TEST_F(CursedChestTest, WithoutAWaveTheChestLandsAndDropsItsContents) {
    Chest* chest = AddChest(600, 400);
    ASSERT_TRUE(chest);
    chest->SetState(Chest::kOpening, false);
    chest->m_WaveSize = 0;
    Frames(0.25f, 4);
    EXPECT_EQ(chest->m_State, Chest::kEvent);
    Frames(0.01f, 2);
    EXPECT_EQ(chest->m_State, Chest::kWon);
    Frames(0.25f, 4);
    EXPECT_EQ(chest->m_State, Chest::kLanded);
    EXPECT_FALSE(chest->DropsReleased());
    Frames(0.25f, 4);
    EXPECT_EQ(chest->m_State, Chest::kOpened);
    EXPECT_TRUE(chest->DropsReleased());
    EXPECT_TRUE(chest->IsClosed());
    EXPECT_FALSE(chest->IsPickable());
    EXPECT_EQ(ObjectsOf<KryDropObj>().size(), 2u);
}

// Its ingredient slot gives the three ingredients of a chest of its kind.
TEST_F(CursedChestTest, ItsIngredientSlotGivesThreeIngredients) {
    Chest* chest = AddChest(600, 400);
    ASSERT_TRUE(chest);
    chest->AddDropSlot(DropSlot(KryDropObj::kIngredient, 0));
    chest->SetState(Chest::kOpening, false);
    chest->m_WaveSize = 0;
    for (int i = 0; i < 40 && !chest->DropsReleased(); ++i) Frame(0.1f);
    ASSERT_TRUE(chest->DropsReleased());
    std::multiset<u8> kinds;
    for (KryDropObj* d : ObjectsOf<KryDropObj>()) kinds.insert(d->m_Kind);
    EXPECT_EQ(kinds.size(), 3u);
    EXPECT_EQ(kinds.count(KryDropObj::kIngredients), 1u);
    EXPECT_EQ(kinds.count(KryDropObj::kIngredient), 0u);
}

TEST_F(CursedChestTest, TheWaveStandsEvenlyRoundTheChestAndItsLinksHoldTheEvent) {
    Chest* chest = AddChest(600, 400);
    ASSERT_TRUE(chest);
    chest->SetState(Chest::kEvent, false);
    chest->m_WaveSize = 0;
    // Three of a kind from straight ahead, a third of a turn apart.
    const u32 sent = Chest::SummonEvenlyAround(m_Dungeon.Get(), {201, 202, 201}, chest, -100, {600, 402}, {0, -63},
                                               {600, 400}, {1, 0}, 150);
    chest->m_Summoned = u8(sent);
    ASSERT_EQ(sent, 3u);
    // The sparks on the way hold the event; the links come as they land
    // (0.2 s apart, under 0.9 s of flight for 150 units).
    EXPECT_EQ(chest->m_Link.m_CtrlByte, 3);
    EXPECT_EQ(chest->m_Link.m_Count, 0);
    EXPECT_EQ(chest->LinkedCount(), 3u);
    Frames(0.05f, 18);
    EXPECT_EQ(chest->m_Link.m_CtrlByte + chest->m_Link.m_Count, 3);
    EXPECT_GT(chest->m_Link.m_Count, 0);
    EXPECT_GT(chest->m_Link.m_CtrlByte, 0);
    EXPECT_EQ(chest->m_State, Chest::kEvent);
    Frames(0.05f, 10);
    ASSERT_NE(KryLinkedCtrlObj::Get(), nullptr);
    EXPECT_EQ(chest->m_Link.m_CtrlByte, 0);
    EXPECT_EQ(chest->m_Link.m_Count, 3);
    EXPECT_EQ(chest->m_Link.m_Max, 3);
    std::vector<KryMonsterObj*> monsters = Linked(chest);
    ASSERT_EQ(monsters.size(), 3u);
    std::set<s32> angles;
    for (KryMonsterObj* m : monsters) {
        EXPECT_TRUE(m->IsInGrid());
        const f32 dx = m->m_X - 600, dy = m->m_Y - 400;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 150.0f, 25.0f);
        angles.insert(s32(std::lround(std::atan2(dy, dx) * 180 / 3.14159265f / 10)) * 10);
    }
    EXPECT_EQ(angles, (std::set<s32>{-120, 0, 120}));
    EXPECT_EQ(chest->m_State, Chest::kEvent);
    // A white light stays on each linked monster.
    std::vector<KryLightObj*> lights = ObjectsOf<KryLightObj>();
    ASSERT_EQ(lights.size(), 3u);
    for (KryLightObj* l : lights) {
        ASSERT_TRUE(l->m_Light);
        EXPECT_EQ(l->m_Light->m_Color, Vek::Color(0xffffffffu));
        EXPECT_FLOAT_EQ(l->m_Light->m_Radius, 4.0f);
        KryDungObj* m = l->m_Target.Get();
        ASSERT_TRUE(m);
        EXPECT_NEAR(l->m_X, m->GetRenderPos().m_X, 1.0f);
        EXPECT_NEAR(l->m_Y, m->GetRenderPos().m_Y, 1.0f);
    }

    // Each monster that goes breaks its link; the event waits for the last.
    for (size_t i = 0; i < monsters.size(); ++i) {
        m_Dungeon->RemoveObject(monsters[i], 0);
        Frames(0.01f, 2);
        EXPECT_EQ(chest->m_Link.m_Count, u8(2 - i));
        EXPECT_EQ(chest->m_State, i < 2 ? Chest::kEvent : Chest::kWon);
    }
    // The lights fade with their monsters gone.
    for (KryLightObj* l : ObjectsOf<KryLightObj>()) {
        ASSERT_TRUE(l->m_Light);
        EXPECT_LT(l->m_Light->m_Fade, 0.0f);
        EXPECT_GE(l->m_EndTimer, 0.0f);
    }
    // The broken chains run back and go, and with them the controller and,
    // a second after their monsters, the lights.
    Frames(0.25f, 5);
    EXPECT_EQ(KryLinkedCtrlObj::Get(), nullptr);
    EXPECT_TRUE(ObjectsOf<KryLightObj>().empty());
}

TEST_F(CursedChestTest, TheTonesOfBrokenLinksClimbBySemitones) {
    struct Case {
        s32 m_Broken, m_Total;
        f32 m_Semitones;
    };
    for (const Case c : {Case{1, 3, -1}, Case{2, 3, 0}, Case{3, 3, 1}, Case{1, 2, -1}, Case{2, 2, 1},
                         Case{1, 12, -6}, Case{12, 12, 6}, Case{1, 1, -1}}) {
        SCOPED_TRACE(testing::Message() << c.m_Broken << "/" << c.m_Total);
        EXPECT_NEAR(KryLinkedCtrlObj::LinkTonePitch(c.m_Broken, c.m_Total), std::pow(2.0f, c.m_Semitones / 12), 1e-5f);
    }
}

TEST_F(CursedChestTest, AChestSavedDuringItsEventKeepsItsLinksAndSummonsNoSecondWave) {
    Chest* chest = AddChest(600, 400, 7);
    ASSERT_TRUE(chest);
    chest->SetState(Chest::kEvent, false);
    chest->m_WaveSize = 0;
    chest->m_Summoned = u8(Chest::SummonEvenlyAround(m_Dungeon.Get(), {201, 202}, chest, -100, {600, 402}, {0, -63},
                                                     {600, 400}, {1, 0}, 150));
    Frames(0.25f, 6);
    ASSERT_EQ(Linked(chest).size(), 2u);

    Vek::RefPtr<Chest> copy = RoundTrip(chest);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_State, Chest::kEvent);
    EXPECT_EQ(copy->m_Strong, 1);
    EXPECT_EQ(copy->m_WaveSize, 0);
    EXPECT_EQ(copy->m_Link.m_Count, 2);
    EXPECT_EQ(copy->GetDropSlotCount(), 2u);

    // The controller's record brings back its links; on loading the owners'
    // counts are counted again from them.
    KryLinkedCtrlObj* ctrl = KryLinkedCtrlObj::Get();
    ASSERT_TRUE(ctrl);
    Vek::RefPtr<KryLinkedCtrlObj> links = RoundTrip(ctrl);
    ASSERT_TRUE(links);
    ASSERT_EQ(links->m_Links.size(), 2u);
    EXPECT_EQ(links->m_Links[0].m_Owner.Get(), chest);
    chest->m_Link.m_Count = 9;
    links->OnLoaded(m_Dungeon.Get());
    EXPECT_EQ(chest->m_Link.m_Count, 2);
    EXPECT_EQ(chest->m_Link.m_Max, 2);
}

TEST_F(CursedChestTest, ADamagedRecordIsRefusedAndACountWithoutLinksEndsTheEvent) {
    Chest* chest = AddChest(600, 400);
    ASSERT_TRUE(chest);
    for (u8 state : {u8(2), u8(7), u8(200)}) {
        SCOPED_TRACE(int(state));
        chest->m_State = state;
        VekTest::LogCapture log;
        EXPECT_FALSE(RoundTrip(chest));
        EXPECT_TRUE(log.Contains("is no cursed chest's"));
    }
    // Links counted that no controller holds do not keep the chest waiting.
    chest->SetState(Chest::kEvent, false);
    chest->m_WaveSize = 0;
    chest->m_Link.m_Count = 4;
    Frames(0.01f, 2);
    EXPECT_EQ(chest->m_Link.m_Count, 0);
    EXPECT_EQ(chest->m_State, Chest::kWon);
}

}  // namespace
}  // namespace KryTest
