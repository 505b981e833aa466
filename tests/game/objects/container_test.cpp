// Chests and barrels on the game level: a chest opens by a click and lets
// its drops out one after another but never breaks; a barrel breaks by its
// chances (explosion, drops, a skeleton with the first slot); the cook
// quest's barrel runs its outcome without a quest controller; records read
// back and a record whose slots do not fit is refused.

#include "engine/core/root/random.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/objects/kry_container_obj.h"
#include "game/objects/kry_cook_pot.h"
#include "game/objects/kry_drop_obj.h"
#include "game/objects/kry_entrance_obj.h"
#include "game/objects/kry_small_objects.h"
#include "game/spells/kry_missile_obj.h"
#include "game/spells/kry_spell_objects.h"
#include "tests/game/objects/objects_fixture.h"
#include "tests/support/record_serializator.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace KryTest {
namespace {

constexpr u32 Slot(u16 type, u16 value) { return u32(value) | (u32(type) << 16); }

class Containers : public ObjectsTest {
protected:
    KryContainerObj* Make(u8 type, f32 x, f32 y, std::initializer_list<u32> slots = {}) {
        auto* c = new KryContainerObj();
        c->Init(type, Vek::GetRandomEngine(), 0, false, x, y);
        for (u32 s : slots) c->AddDropSlot(s);
        return Add(c);
    }
    std::vector<f32> Appears() {
        std::vector<f32> out;
        for (KryDropObj* d : All<KryDropObj>()) out.push_back(d->m_Appear);
        std::sort(out.begin(), out.end());
        return out;
    }
};

// A tileset's chest and the population's golden chest alike.
TEST_F(Containers, AChestNeverBreaksAndAClickLetsItsDropsOutOneAfterAnother) {
    for (u8 kind : {u8(10), u8(KryContainerObj::kGoldenChest)}) {
        SCOPED_TRACE(int(kind));
        KryContainerObj* chest = Make(kind, 600, 420, {Slot(0, 10), Slot(0, 20), Slot(9, 0)});
        ASSERT_TRUE(chest);
        KryDamageRecord hit{5, 0, 0};
        EXPECT_EQ(chest->Damage(m_Obj.Get(), hit, m_Dungeon.Get(), 0, 0), 0);
        EXPECT_TRUE(chest->IsInGrid());
        EXPECT_TRUE(chest->IsPickable());

        ClickOn(chest);
        EXPECT_TRUE(chest->m_Opened);
        EXPECT_TRUE(chest->DropsReleased());
        EXPECT_FALSE(chest->IsPickable());
        // 0.2 s apart: appear values 0, -0.5 and -1 at 2.5 a second.
        EXPECT_EQ(Appears(), (std::vector<f32>{-1.0f, -0.5f, 0.0f}));
        for (KryDropObj* d : All<KryDropObj>()) {
            const f32 dx = d->m_X - chest->m_X, dy = d->m_Y - chest->m_Y;
            EXPECT_GT(dx * dx + dy * dy, 0.0f) << "off the chest";
        }
        // A second click opens nothing more.
        ClickOn(chest);
        EXPECT_EQ(All<KryDropObj>().size(), 3u);
        m_Dungeon->ClearAllObjects();
        m_Dungeon->AddObject(m_Obj.Get(), false);
    }
}

// An ingredient slot of a golden chest gives three ingredients; a plain
// chest's gives one.
TEST_F(Containers, AGoldenChestGivesThreeIngredientsForOne) {
    const std::pair<u8, u8> cases[] = {{u8(10), u8(KryDropObj::kIngredient)},
                                       {u8(KryContainerObj::kGoldenChest), u8(KryDropObj::kIngredients)}};
    for (const auto& [kind, drop] : cases) {
        SCOPED_TRACE(int(kind));
        KryContainerObj* chest = Make(kind, 600, 420, {Slot(KryDropObj::kIngredient, 0)});
        ASSERT_TRUE(chest);
        ClickOn(chest);
        const std::vector<KryDropObj*> drops = All<KryDropObj>();
        ASSERT_EQ(drops.size(), 1u);
        EXPECT_EQ(drops[0]->m_Kind, drop);
        m_Dungeon->ClearAllObjects();
        m_Dungeon->AddObject(m_Obj.Get(), false);
    }
}

// Through the level's own hover test, a click on an object beyond the
// hero's reach walks him up to it along the path, and there it acts as a
// click in reach does: the warrior breaks a barrel, a chest opens, a drop
// is taken (the stairs in reach that it lies on are not).
TEST_F(Containers, AClickOnAnObjectOutOfReachWalksTheHeroUpToItAndActs) {
    const Vek::RefPtr<Vek::Texture> sheet =
        SpriteSheet("textures\\maze.tex", 700, {622, 623, 624, 626, 627, 628, 629}, 80, 90);
    // Where the object was taken: gone, or a chest opened.
    auto taken = [](KryDungObj* obj) {
        auto* chest = Vek::VekCast<KryContainerObj>(obj);
        return !obj->IsInGrid() || (chest && chest->m_Opened);
    };
    struct Case {
        const char* m_What;
        s32 m_Kind;  // a container's type, or -1 for a drop on stairs
    };
    for (const Case& c : {Case{"a barrel", 0}, Case{"a chest", 10}, Case{"a drop on stairs", -1}}) {
        SCOPED_TRACE(c.m_What);
        m_Obj->PlaceOnNode(m_Dungeon.Get(), Node(200, 400), true);
        Vek::RefPtr<KryDungObj> obj;
        Vek::RefPtr<KryEntranceObj> stairs;
        if (c.m_Kind >= 0) {
            KryContainerObj* container = Make(u8(c.m_Kind), 900, 420);
            ASSERT_TRUE(container);
            container->m_Texture = sheet;
            obj = container;
        } else {
            // The level's way in, within the hero's reach, under a scroll
            // that lies beyond it.
            stairs = new KryEntranceObj();
            stairs->Setup(1, 4, 0, nullptr, Vek::Color(0xffffffffu), 0.0f, 560, 400, 1, 1, 0, 0, 0, 0);
            stairs->SetHitPolygon({{-120, -120}, {120, -120}, {120, 40}, {-120, 40}}, 560, 400);
            stairs->m_PathNode = Node(600, 400);
            ASSERT_TRUE(Add(stairs.Get()));
            // Its picture: the circle of 20 round it.
            struct Pictured : KryDropObj {
                bool HitTest(KryDungeonBase*, f32 x, f32 y, bool, bool) override {
                    return (x - m_X) * (x - m_X) + (y - m_Y) * (y - m_Y) <= 400.0f;
                }
            };
            auto* drop = new Pictured();
            drop->InitOtherType(KryDropObj::kHealthScroll);
            drop->SetPos(560, 420);
            drop->m_Appear = 1.0f;
            drop->m_Flags |= kDungObjHoverable;
            obj = Add(drop);
            ASSERT_TRUE(obj);
            ASSERT_TRUE(m_Dungeon->IsInActivationRange(stairs.Get()));
        }
        ASSERT_FALSE(m_Dungeon->IsInActivationRange(obj.Get()));
        // As the engine starts a frame: no input blocked.
        Vek::InputState& input = Vek::Root::Get()->GetInput();
        input.m_InputBlocked = 0;
        PointAt(obj->m_X, obj->m_Y - (c.m_Kind >= 0 ? 20.0f : 5.0f));
        m_Dungeon->UpdateHoveredObject();
        ASSERT_EQ(m_Dungeon->GetHoveredObject(), obj.Get());
        Press(kLeftMouse);
        bool done = false;
        for (int i = 0; i < 60 && !done; ++i) {
            input.m_InputBlocked = 0;
            m_Dungeon->UpdateHoveredObject();
            Frame(0.05f);
            if (i == 0) Release(kLeftMouse);
            done = taken(obj.Get());
        }
        EXPECT_TRUE(done) << "the hero at " << m_Obj->m_X;
        EXPECT_TRUE(m_Dungeon->IsInActivationRange(obj.Get()));
        EXPECT_FALSE(m_Obj->m_State == KryPlayerObj::kStateActing && m_Obj->m_Action == KryPlayerObj::kActionEntrance);
        m_Dungeon->ClearAllObjects();
        m_Dungeon->m_DeferredRelease.clear();
        m_Dungeon->AddObject(m_Obj.Get(), false);
    }
}

TEST_F(Containers, ABarrelBreaksByItsChances) {
    struct Case {
        const char* m_What;
        f32 m_Explode, m_Skeleton;
        bool m_Slots;
        size_t m_Drops, m_Monsters;
        bool m_Exploded;
    };
    const Case cases[] = {
        {"an empty barrel explodes", 1.0f, 0.0f, false, 0, 0, true},
        {"a barrel with slots never explodes", 1.0f, 0.0f, true, 2, 0, false},
        {"a skeleton takes the first slot", 0.0f, 1.0f, true, 0, 1, false},
    };
    for (const Case& c : cases) {
        UseGlobals({{"barrel_exp_chance", c.m_Explode}, {"barrel_skel_chance", c.m_Skeleton}});
        KryContainerObj* barrel = Make(0, 600, 420);
        if (c.m_Slots) {
            barrel->AddDropSlot(Slot(0, 7));
            barrel->AddDropSlot(Slot(9, 0));
        }
        Vek::RefPtr<KryContainerObj> hold(barrel);
        KryDamageRecord hit{1, 0, 0};
        EXPECT_EQ(barrel->Damage(m_Obj.Get(), hit, m_Dungeon.Get(), 0, 0), 1) << c.m_What;
        EXPECT_FALSE(barrel->IsInGrid()) << c.m_What;
        EXPECT_EQ(All<KryDropObj>().size(), c.m_Drops) << c.m_What;
        const auto monsters = All<KryMonsterObj>();
        ASSERT_EQ(monsters.size(), c.m_Monsters) << c.m_What;
        if (!monsters.empty()) {
            ASSERT_EQ(monsters[0]->GetDropSlotCount(), 1u);
            EXPECT_EQ(monsters[0]->GetDropSlot(0), Slot(0, 7));
        }
        EXPECT_EQ(All<KryBarrelCrushObj>().size(), 1u) << c.m_What;
        // An explosion leaves a crater.
        EXPECT_EQ(All<KryDecalObj>().size(), c.m_Exploded ? 1u : 0u) << c.m_What;
        EXPECT_EQ(All<KryShockwave2Obj>().size(), c.m_Exploded ? 1u : 0u) << c.m_What;
        m_Dungeon->ClearAllObjects();
        m_Dungeon->AddObject(m_Obj.Get(), false);
    }
    // What climbs out is a plain monster of the barrel's kind, never a boss.
    UseGlobals({{"barrel_exp_chance", 0.0f}, {"barrel_skel_chance", 1.0f}});
    for (const auto& [kind, type] : {std::pair<u8, s32>{0, 401}, {1, 201}, {2, 107}}) {
        SCOPED_TRACE(int(kind));
        VekTest::LogCapture log;
        Vek::RefPtr<KryContainerObj> barrel(Make(kind, 600, 420));
        KryDamageRecord hit{1, 0, 0};
        barrel->Damage(m_Obj.Get(), hit, m_Dungeon.Get(), 0, 0);
        const auto monsters = All<KryMonsterObj>();
        ASSERT_EQ(monsters.size(), 1u);
        EXPECT_EQ(monsters[0]->m_BossData, nullptr);
        ASSERT_TRUE(monsters[0]->m_TypeData);
        EXPECT_EQ(monsters[0]->m_TypeData->m_TypeId, type);
        EXPECT_FALSE(log.Contains("Failed to init boss"));
        m_Dungeon->ClearAllObjects();
        m_Dungeon->AddObject(m_Obj.Get(), false);
    }
}

// The cook quest's barrel asks the quest what comes out; without a quest
// controller in the level it breaks with nothing but its debris, and the
// fireball ring is eight fireballs.
TEST_F(Containers, TheCookBarrelRunsItsOutcomeWithOrWithoutAQuestController) {
    KryDungeonHooks& hooks = KryGetDungeonHooks();
    auto saved = hooks.m_RollCookBarrelOutcome;
    hooks.m_RollCookBarrelOutcome = nullptr;
    KryContainerObj* plain = Make(KryContainerObj::kCookBarrel, 600, 420);
    KryDamageRecord hit{1, 0, 0};
    EXPECT_EQ(plain->Damage(m_Obj.Get(), hit, m_Dungeon.Get(), 0, 0), 1);
    EXPECT_TRUE(All<KryContainerObj>().empty());
    EXPECT_EQ(All<KryBarrelCrushObj>().size(), 1u);
    EXPECT_TRUE(All<KryMissileObj>().empty());

    hooks.m_RollCookBarrelOutcome = [](KryDungObj*) { return s32(3); };
    KryContainerObj* fire = Make(KryContainerObj::kCookBarrel, 800, 420);
    EXPECT_EQ(fire->Damage(m_Obj.Get(), hit, m_Dungeon.Get(), 0, 0), 1);
    EXPECT_EQ(All<KryMissileObj>().size(), 8u);
    hooks.m_RollCookBarrelOutcome = saved;
}

TEST_F(Containers, RecordsReadBackAndSlotsBeyondTheRecordAreRefused) {
    KryContainerObj* chest = Make(11, 600, 420, {Slot(0, 10), Slot(12, 0)});
    chest->m_PrizeIndex = 3;
    KryContainerObj* opened = Make(10, 800, 420);
    opened->Open(m_Dungeon.Get());
    Vek::RefPtr<KryDungeon> loaded = Reload();
    ASSERT_TRUE(loaded);
    auto back = All<KryContainerObj>(loaded.Get());
    ASSERT_EQ(back.size(), 2u);
    std::sort(back.begin(), back.end(), [](auto* a, auto* b) { return a->m_X < b->m_X; });
    EXPECT_EQ(back[0]->m_Kind, 11);
    EXPECT_FALSE(back[0]->m_Opened);
    EXPECT_EQ(back[0]->m_PrizeIndex, 3);
    ASSERT_EQ(back[0]->GetDropSlotCount(), 2u);
    EXPECT_EQ(back[0]->GetDropSlot(1), Slot(12, 0));
    EXPECT_TRUE(back[1]->m_Opened);
    EXPECT_EQ(back[1]->GetDropSlotCount(), 0u);
    loaded->ClearAllObjects();

    // The slot count sits right after the dungeon-object record.
    VekTest::RecordSerializator base(false);
    ASSERT_TRUE(chest->KryDungObj::Serialize(&base, m_Dungeon.Get()));
    VekTest::RecordSerializator out(false);
    ASSERT_TRUE(chest->Serialize(&out, m_Dungeon.Get()));
    const size_t at = base.m_File->m_Data.size();
    ASSERT_EQ(out.m_File->m_Data[at], 2);
    for (u8 count : {u8(3), u8(255)}) {
        VekTest::RecordSerializator in(true);
        in.m_File->m_Data = out.m_File->m_Data;
        in.m_File->m_Data[at] = count;
        VekTest::LogCapture log;
        Vek::RefPtr<KryContainerObj> bad(new KryContainerObj());
        if (count == 255) {
            EXPECT_FALSE(bad->Serialize(&in, m_Dungeon.Get()));
            EXPECT_TRUE(log.Contains("drop slots do not fit the record"));
        } else {
            // Three slots eat the type bytes: the rest no longer reads as a container.
            EXPECT_FALSE(bad->Serialize(&in, m_Dungeon.Get()) && in.m_File->m_Position == s32(in.m_File->m_Data.size()));
        }
    }
}

}  // namespace
}  // namespace KryTest
