// Fountains, sarcophagi and prize stands on the game level: a fountain
// refills the hero once and again after its refill time, and says so when
// he needs nothing; a sarcophagus opens and lets six drops out from a second
// on; a prize stand is taken by a click or a half-second pad hold; a click
// on any of them, a stolen card or a tombstone out of reach walks the hero
// up to it, where it acts; records read back (older fountain records
// without the spotted flag) and bad types are refused.

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/animation/hier_manager.h"
#include "engine/core/root/input_source.h"
#include "engine/core/root/random.h"
#include "game/objects/kry_collect_effects.h"
#include "game/objects/kry_drop_obj.h"
#include "game/objects/kry_fountain_obj.h"
#include "game/objects/kry_player_tombstone.h"
#include "game/objects/kry_prize_stand.h"
#include "game/objects/kry_sarcophagus.h"
#include "game/objects/kry_stolen_card.h"
#include "tests/engine/animation/hier_fixture.h"
#include "tests/game/objects/objects_fixture.h"
#include "tests/support/record_serializator.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace KryTest {
namespace {

constexpr u32 Slot(u16 type, u16 value) { return u32(value) | (u32(type) << 16); }

// An object whose picture is the circle of 30 round the point 20 above its foot.
template <class T>
struct Pictured : T {
    bool HitTest(KryDungeonBase*, f32 x, f32 y, bool, bool) override {
        return (x - this->m_X) * (x - this->m_X) + (y - this->m_Y + 20) * (y - this->m_Y + 20) <= 900.0f;
    }
};

class Props : public ObjectsTest {
protected:
    // The test figure stands in for the prop's body.
    template <class T>
    T* WithBody(T* obj) {
        if (!obj) return obj;
        delete obj->m_HierInst;
        obj->m_HierInst = m_Figure->CreateInstance();
        return obj;
    }
    KryFountainObj* Fountain(u8 type, f32 x) {
        auto* f = new KryFountainObj();
        f->Init(type, false, x, 420);
        return WithBody(Add(f));
    }
    std::vector<f32> Appears() {
        std::vector<f32> out;
        for (KryDropObj* d : All<KryDropObj>()) out.push_back(d->m_Appear);
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(Props, AFountainRefillsTheHeroOnceAndAgainAfterItsRefillTime) {
    UseGlobals({{"fountain_refill_time", 2.0f}});
    m_Hero->m_HitPoints = 4;
    KryFountainObj* health = Fountain(0, 500);
    ASSERT_TRUE(health);
    ClickOn(health);
    EXPECT_EQ(m_Hero->m_HitPoints, 10);
    EXPECT_TRUE(health->m_Empty);
    EXPECT_FALSE(health->IsPickable());
    EXPECT_FLOAT_EQ(health->m_RefillTimer, 2.0f);
    EXPECT_EQ(m_Hero->m_Fountains, 1);
    EXPECT_EQ(m_Hero->m_Statistics[KryCharacter::kStatBossKills], 0u) << "a fountain is no boss";

    // Full: the next fountain tells the hero so and stays full.
    KryFountainObj* other = Fountain(1, 800);
    ClickOn(other);
    EXPECT_FALSE(other->m_Empty);
    EXPECT_EQ(Texts(), (std::vector<std::string>{Vek::Root::Get()->GetString(VekString("dung_potion_no_need")).c_str()}));

    Frames(0.5f, 5);
    EXPECT_FALSE(health->m_Empty) << "refilled after two seconds";
    EXPECT_TRUE(health->IsPickable());
}

TEST_F(Props, AFountainRecordReadsBackAndOlderRecordsHaveNoSpottedFlag) {
    KryFountainObj* f = Fountain(11, 500);
    f->m_Discovered = true;
    f->m_Empty = true;
    f->m_RefillTimer = 3.5f;
    for (const u8 version : {u8(8), u8(7)}) {
        m_Dungeon->m_RecordVersion = version;
        VekTest::RecordSerializator out(false);
        ASSERT_TRUE(f->Serialize(&out, m_Dungeon.Get()));
        Vek::RefPtr<KryFountainObj> back(new KryFountainObj());
        VekTest::RecordSerializator in(true);
        in.m_File->m_Data = out.m_File->m_Data;
        ASSERT_TRUE(back->Serialize(&in, m_Dungeon.Get()));
        EXPECT_EQ(back->m_Kind, 11);
        EXPECT_EQ(back->m_Discovered, version > 7);
        EXPECT_TRUE(back->m_Empty);
        EXPECT_FLOAT_EQ(back->m_RefillTimer, 3.5f);
        // A type of no fountain.
        f->m_Kind = 5;
        VekTest::RecordSerializator o2(false);
        ASSERT_TRUE(f->Serialize(&o2, m_Dungeon.Get()));
        f->m_Kind = 11;
        VekTest::RecordSerializator i2(true);
        i2.m_File->m_Data = o2.m_File->m_Data;
        VekTest::LogCapture log;
        Vek::RefPtr<KryFountainObj> bad(new KryFountainObj());
        EXPECT_FALSE(bad->Serialize(&i2, m_Dungeon.Get()));
        EXPECT_TRUE(log.Contains("bad fountain type 5"));
    }
}

TEST_F(Props, ASarcophagusOpensAndLetsItsSixDropsOutFromASecondOn) {
    auto* s = new KrySarcophagusObj();
    s->Init(0, Vek::GetRandomEngine(), 0, false, 600, 420);
    for (u16 i = 0; i < 6; ++i) s->AddDropSlot(Slot(0, u16(10 + i)));
    ASSERT_TRUE(WithBody(Add(s)));
    EXPECT_TRUE(s->IsPickable());
    ClickOn(s);
    Frames(0.05f, 1);
    EXPECT_FALSE(s->IsPickable());
    EXPECT_TRUE(s->DropsReleased());
    // 1.0, 1.2, ... 2.0 s after the opening, at 2.5 appear a second; one
    // frame of 0.05 s has passed since.
    const std::vector<f32> a = Appears();
    ASSERT_EQ(a.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(a[i], -5.0f + 0.5f * f32(i) + 2.5f * 0.05f, 1e-4f) << i;

    Vek::RefPtr<KryDungeon> loaded = Reload();
    ASSERT_TRUE(loaded);
    auto back = All<KrySarcophagusObj>(loaded.Get());
    ASSERT_EQ(back.size(), 1u);
    EXPECT_FALSE(back[0]->IsPickable()) << "an opened one stays open";
    EXPECT_EQ(back[0]->GetDropSlotCount(), 0u);
    loaded->ClearAllObjects();
}

// Through the level's own hover test: a click on a sarcophagus beyond reach
// walks the hero up to it and leaves it shut until he stands in reach,
// where it opens; a click on one in reach opens it at once.
TEST_F(Props, AClickOnASarcophagusOpensItOnlyOnceTheHeroStandsInReach) {
    // Its outline: 120 wide, from 200 above its foot to 20 below.
    struct Outlined : KrySarcophagusObj {
        bool HitTest(KryDungeonBase*, f32 x, f32 y, bool, bool) override {
            return std::abs(x - m_X) < 60 && y > m_Y - 200 && y < m_Y + 20;
        }
    };
    auto sarcophagus = [&](f32 x) {
        auto* s = new Outlined();
        s->Init(2, Vek::GetRandomEngine(), 0, false, x, 420);
        return WithBody(Add(s));
    };
    KrySarcophagusObj* s = sarcophagus(760);
    ASSERT_TRUE(s);
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    // The cursor on a point of the sarcophagus's body.
    auto pointOn = [&](KrySarcophagusObj* on) {
        const Vek::Point2D_f32 base = m_Dungeon->WorldToScreen(on->m_X, on->m_Y);
        for (s32 dy = -300; dy <= 40; dy += 4)
            for (s32 dx = -100; dx <= 100; dx += 4) {
                const Vek::Point2D_f32 w = m_Dungeon->ScreenToWorld(base.m_X + f32(dx), base.m_Y + f32(dy));
                if (!on->HitTest(m_Dungeon.Get(), w.m_X, w.m_Y, true, false)) continue;
                input.m_CursorX = s32(base.m_X) + dx;
                input.m_CursorY = s32(base.m_Y) + dy;
                return true;
            }
        return false;
    };
    auto click = [&](KrySarcophagusObj* on) {
        ASSERT_TRUE(pointOn(on));
        m_Dungeon->UpdateHoveredObject();
        input.m_InputBlocked = 0;
        Press(kLeftMouse);
        Frame(0.05f);
        Release(kLeftMouse);
    };
    KryPlayerObj* p = m_Obj.Get();
    ASSERT_TRUE(pointOn(s));
    m_Dungeon->UpdateHoveredObject();
    EXPECT_EQ(m_Dungeon->GetHoveredObject(), s);
    EXPECT_EQ(m_Dungeon->GetHoveredInRangeObject(), nullptr);
    click(s);
    EXPECT_TRUE(s->IsPickable());
    EXPECT_EQ(p->m_State, KryPlayerObj::kStateWalking);
    for (int i = 0; i < 60 && s->IsPickable(); ++i) {
        m_Dungeon->UpdateHoveredObject();
        Frame(0.05f);
    }
    // Opened where the hero stood in reach.
    EXPECT_FALSE(s->IsPickable());
    EXPECT_TRUE(m_Dungeon->IsInActivationRange(s)) << p->m_X;
    EXPECT_LT(std::abs(p->m_X - s->m_X), 250.0f) << p->m_X;

    // Behind him, clear of his own figure.
    KrySarcophagusObj* near = sarcophagus(p->m_X - 120);
    ASSERT_TRUE(near);
    ASSERT_TRUE(pointOn(near));
    // As the engine starts a frame: the opening's blocked input passes.
    input.m_InputBlocked = 0;
    m_Dungeon->UpdateHoveredObject();
    EXPECT_EQ(m_Dungeon->GetHoveredInRangeObject(), near);
    click(near);
    EXPECT_FALSE(near->IsPickable());
}

// Through the level's own hover test, a click on an object beyond the
// hero's reach walks him up to it along the path, and there it acts as a
// click in reach does. Each lies 160 units off the path, farther than a walk
// to the clicked point brings the hero and than a stolen card or a
// tombstone is taken by walking near it.
TEST_F(Props, AClickOnAnObjectOutOfReachWalksTheHeroUpToItAndActs) {
    constexpr f32 kX = 900, kY = 560;
    struct Case {
        const char* m_What;
        std::function<KryDungObj*()> m_Make;
        std::function<bool(KryDungObj*)> m_Acted;
    };
    const Case cases[] = {
        {"a fountain",
         [&]() -> KryDungObj* {
             m_Hero->m_HitPoints = 4;
             auto* f = new Pictured<KryFountainObj>();
             f->Init(0, false, kX, kY);
             return WithBody(Add(f));
         },
         [&](KryDungObj*) { return m_Hero->m_HitPoints == 10; }},
        {"a prize stand",
         [&]() -> KryDungObj* {
             auto* p = new Pictured<KryPrizeStandObj>();
             p->Init(0, Vek::GetRandomEngine(), 0, false, kX, kY);
             p->AddDropSlot(Slot(0, 25));
             return WithBody(Add(p));
         },
         [](KryDungObj* o) { return static_cast<KryPrizeStandObj*>(o)->m_Consumed; }},
        {"a stolen card",
         [&]() -> KryDungObj* {
             auto* c = new Pictured<KryStolenCardObj>();
             c->Init(0, KryStolenCardObj::kSingle, kX, kY, kX, kY);
             c->m_Landed = true;
             c->m_Timer = KryStolenCardObj::kStopped;
             return Add(c);
         },
         [](KryDungObj* o) { return !o->IsInGrid(); }},
        {"a tombstone",
         [&]() -> KryDungObj* {
             auto* t = new Pictured<KryPlayerTombstoneObj>();
             t->Init(kX, kY);
             return Add(t);
         },
         [](KryDungObj* o) { return !o->IsInGrid(); }},
    };
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_What);
        m_Obj->PlaceOnNode(m_Dungeon.Get(), Node(200, 400), true);
        const Vek::RefPtr<KryDungObj> obj(c.m_Make());
        ASSERT_TRUE(obj);
        ASSERT_FALSE(m_Dungeon->IsInActivationRange(obj.Get()));
        input.m_InputBlocked = 0;
        PointAt(obj->m_X, obj->m_Y - 20);
        m_Dungeon->UpdateHoveredObject();
        ASSERT_EQ(m_Dungeon->GetHoveredObject(), obj.Get());
        Press(kLeftMouse);
        bool acted = false;
        for (int i = 0; i < 60 && !acted; ++i) {
            input.m_InputBlocked = 0;
            m_Dungeon->UpdateHoveredObject();
            Frame(0.05f);
            if (i == 0) Release(kLeftMouse);
            acted = c.m_Acted(obj.Get());
        }
        EXPECT_TRUE(acted) << "the hero at " << m_Obj->m_X << ", " << m_Obj->m_Y;
        EXPECT_TRUE(m_Dungeon->IsInActivationRange(obj.Get()));
        m_Dungeon->ClearAllObjects();
        m_Dungeon->m_DeferredRelease.clear();
        m_Dungeon->AddObject(m_Obj.Get(), false);
    }
}

TEST_F(Props, APrizeStandIsTakenByAClickOrAHalfSecondPadHold) {
    auto stand = [&](u8 type, f32 x) {
        auto* p = new KryPrizeStandObj();
        p->Init(type, Vek::GetRandomEngine(), 0, false, x, 420);
        p->AddDropSlot(Slot(0, 25));
        return WithBody(Add(p));
    };
    KryPrizeStandObj* shelf = stand(0, 500);
    ASSERT_TRUE(shelf);
    ClickOn(shelf);
    EXPECT_TRUE(shelf->m_Consumed);
    EXPECT_FALSE(shelf->IsPickable());
    EXPECT_EQ(All<KryDropObj>().size(), 1u);

    KryPrizeStandObj* shrine = stand(10, 800);
    EXPECT_TRUE(shrine->IsShrine());
    Vek::RefPtr<Vek::VekController> pad(new Vek::VekController);
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    input.m_ActiveController = pad.Get();
    input.m_PadInput = 1;
    input.m_InputBlocked = 0;
    m_Dungeon->m_PadSelection.Reset(shrine);
    pad->PressButton(Vek::kPadA);
    Frames(0.1f, 3);
    EXPECT_NEAR(shrine->m_HoldProgress, 0.6f, 1e-4f);
    pad->ReleaseButton(Vek::kPadA);
    Frames(0.1f, 1);
    EXPECT_NEAR(shrine->m_HoldProgress, 0.4f, 1e-4f) << "it drains as fast";
    pad->PressButton(Vek::kPadA);
    Frames(0.1f, 3);
    EXPECT_TRUE(shrine->m_Consumed);
    m_Dungeon->m_PadSelection.Reset();

    // A consumed stand comes back consumed.
    Vek::RefPtr<KryDungeon> loaded = Reload();
    ASSERT_TRUE(loaded);
    auto back = All<KryPrizeStandObj>(loaded.Get());
    ASSERT_EQ(back.size(), 2u);
    for (KryPrizeStandObj* b : back) {
        EXPECT_TRUE(b->m_Consumed);
        EXPECT_FALSE(b->IsPickable());
    }
    loaded->ClearAllObjects();
}

// A stand told to face left (a random facing, or a direction of 3..10)
// mirrors only a body that has a second direction: on a one-direction
// body the mirrored direction draws nothing and no click finds it.
TEST_F(Props, AStandFacingLeftMirrorsOnlyABodyWithASecondDirection) {
    auto body = [](const char* name, u32 directions) {
        Vek::RefPtr<Vek::HierHierarchy> h(new Vek::HierHierarchy(name));
        h->m_DirectionCount = s32(directions);
        for (u32 d = 0; d < directions; ++d)
            h->InsertObject(new Vek::HierDirection, Vek::HierHierarchy::kDirectionsGroup, 1);
        VekTest::AddSpritePart(h.Get(), "body", 1, 0, [](u32) { return Vek::Point2D_s32(0, 0); }, directions);
        Vek::HierarchyManager::Get()->InsertObject(h.Get());
        return h;
    };
    Vek::RefPtr<Vek::HierHierarchy> shelf = body("props\\maze_bookcase.vek", 1);
    Vek::RefPtr<Vek::HierHierarchy> shrine = body("props\\maze_shrine.vek", 2);
    struct Case {
        u8 m_Type;
        s8 m_Direction;
        u8 m_Drawn;
    };
    for (const Case& c : {Case{0, 5, 0}, Case{0, 0, 0}, Case{10, 5, 1}, Case{10, 0, 0}}) {
        Vek::RefPtr<KryPrizeStandObj> stand(new KryPrizeStandObj());
        stand->Init(c.m_Type, Vek::GetRandomEngine(), c.m_Direction, false, 500, 420);
        ASSERT_TRUE(stand->m_HierInst) << int(c.m_Type);
        EXPECT_EQ(stand->m_HierInst->GetCurrentDir(), c.m_Drawn) << int(c.m_Type) << " facing " << int(c.m_Direction);
    }
    // A random facing on the one-direction body: always its one direction.
    for (u32 seed = 1; seed <= 8; ++seed) {
        Vek::RandomEngine random(seed);
        Vek::RefPtr<KryPrizeStandObj> stand(new KryPrizeStandObj());
        stand->Init(0, random, -1, false, 500, 420);
        ASSERT_TRUE(stand->m_HierInst);
        EXPECT_EQ(stand->m_HierInst->GetCurrentDir(), 0u) << seed;
    }
    Vek::HierarchyManager::Get()->RemoveObject(shelf.Get());
    Vek::HierarchyManager::Get()->RemoveObject(shrine.Get());
}

}  // namespace
}  // namespace KryTest
