// What lies on the floor and stands beside the hero: spider webs, traps and
// the lobs that leave them, the companion golem and the rogue's decoys.

#include "game/objects/kry_web_trap_objs.h"
#include "game/spells/kry_companion_objs.h"
#include "game/spells/kry_spell_objects.h"
#include "tests/game/dungeon/level_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;

class FloorObjects : public LevelTest {};

template <class T>
std::vector<T*> ObjectsOf(KryDungeon& d) {
    std::vector<T*> out;
    d.ForEachObject([&out](KryDungObj* o) {
        if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
    });
    return out;
}

// The object's updates over the time, as the level makes them while it is in.
void Step(KryDungeon& d, KryDungObj* obj, f32 seconds) {
    for (f32 t = 0; t < seconds - 1e-4f && obj->IsInGrid(); t += 0.05f) obj->Update(0.05f, &d);
}

TEST(FloorObjectClasses, Register) {
    VekTest::ExpectClassesRegistered({
        {"KrySpiderWebObj", {"KryDungObj"}, false},
        {"KryTrapObj", {"KryDungObj"}, false},
        {"KryGolemObj", {"KryVisualBaseSmoothedObj"}, false},
        {"KryRogueDecoyObj", {"KryVisualBaseSmoothedObj"}, false},
    });
}

// A big web is wide and takes one of the two big looks; the web waits for
// its delay before it can run out, then goes at the end of its life.
TEST_F(FloorObjects, WebSizeLookAndLife) {
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    for (bool big : {false, true}) {
        Vek::RefPtr<KrySpiderWebObj> web(new KrySpiderWebObj());
        web->Init(1.0f, big, 500, 400);
        EXPECT_FLOAT_EQ(web->m_Radius, big ? 120.0f : 80.0f);
        const u32 first = big ? KrySpiderWebObj::kBigSprite : KrySpiderWebObj::kSmallSprite;
        EXPECT_TRUE(web->m_Sprite == first || web->m_Sprite == first + 1) << web->m_Sprite;
        EXPECT_FLOAT_EQ(web->m_Clock, -1.0f);
        EXPECT_EQ(web->m_Fresh, big);
        web->m_LifeTime = 2.0f;
        ASSERT_TRUE(d->AddObject(web.Get(), false));
        Step(*d, web.Get(), 2.5f);
        EXPECT_TRUE(web->IsInGrid()) << "the delay does not count towards the life";
        EXPECT_FALSE(web->m_Fresh);
        Step(*d, web.Get(), 0.6f);
        EXPECT_FALSE(web->IsInGrid());
    }
}

// An object is in a web when the two squared radii together reach the
// squared distance of the centres, which is less than edge to edge.
TEST_F(FloorObjects, WhatTouchesAWeb) {
    Vek::RefPtr<KryDungObj> probe(new KryDungObj());
    probe->m_Radius = 20.0f;
    EXPECT_FALSE(KrySpiderWebObj::TouchesAnyWeb(probe.Get()));
    {
        Vek::RefPtr<KrySpiderWebObj> web(new KrySpiderWebObj());
        web->Init(0, false, 0, 0);
        for (const auto& [distance, in] : {std::pair(0.0f, true), std::pair(80.0f, true), std::pair(82.0f, true),
                                           std::pair(83.0f, false), std::pair(100.0f, false)}) {
            probe->SetPos(0, distance);
            EXPECT_EQ(KrySpiderWebObj::TouchesAnyWeb(probe.Get()), in) << distance;
        }
        probe->SetPos(0, 0);
    }
    EXPECT_FALSE(KrySpiderWebObj::TouchesAnyWeb(probe.Get())) << "a web that is gone holds nothing";
}

// A touch lights the fuse once and lets the toucher through; at the end of
// the fuse the trap goes, and an elemental trap sets fire under its victim.
TEST_F(FloorObjects, TrapFuseAndBlast) {
    m_Game.m_Constants["fire_radius"] = 50;
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    TestMonster* near = AddMonster(*d, 560, 400);
    TestMonster* far = AddMonster(*d, 800, 400);
    Vek::RefPtr<KryTrapObj> trap(new KryTrapObj());
    trap->Setup(1, 0, 12, 500, 400);
    EXPECT_EQ(trap->m_Variant, s32(KryTrapObj::kVariants) - 1);
    ASSERT_TRUE(d->AddObject(trap.Get(), false));
    Step(*d, trap.Get(), 2.0f);
    EXPECT_TRUE(trap->IsArmed()) << "an untouched trap waits";
    EXPECT_EQ(trap->OnObjectCollision(near, d.Get()), -1);
    EXPECT_FLOAT_EQ(trap->m_Fuse, 1.0f);
    Step(*d, trap.Get(), 0.5f);
    trap->OnObjectCollision(near, d.Get());
    EXPECT_NEAR(trap->m_Fuse, 0.5f, 1e-3f) << "a second touch does not light it again";
    Step(*d, trap.Get(), 0.55f);
    EXPECT_FALSE(trap->IsInGrid());
    EXPECT_TRUE(d->FindFireAt(near->m_X, near->m_Y));
    EXPECT_FALSE(d->FindFireAt(far->m_X, far->m_Y));
}

// Where a lob lands: a web lob leaves a small web, a trap seed a trap of its
// kind, lit at once when it lands on something that stands there.
TEST_F(FloorObjects, LobLandings) {
    struct Case {
        u8 m_Kind;
        bool m_OnMonster;
        bool m_Web;
        s32 m_TrapKind;
    };
    for (const Case& c : {Case{KryLobObj::kWebLob, false, true, -1}, Case{KryLobObj::kElectricTrapSeed, false, false, 0},
                          Case{KryLobObj::kElementalTrapSeed, true, false, 1}, Case{0, false, false, -1}}) {
        SCOPED_TRACE(int(c.m_Kind));
        Vek::RefPtr<KryDungeon> d = MakeLevel();
        if (c.m_OnMonster) AddMonster(*d, 700, 400);
        Vek::RefPtr<KryLobObj> lob(new KryLobObj());
        lob->ThrowToPosition(c.m_Kind, 0, 0, nullptr, 0, {400, 400}, {700, 400});
        ASSERT_TRUE(d->AddObject(lob.Get(), false));
        Step(*d, lob.Get(), KryLobObj::kFlightTime + 0.1f);
        EXPECT_FALSE(lob->IsInGrid());
        const std::vector<KrySpiderWebObj*> webs = ObjectsOf<KrySpiderWebObj>(*d);
        ASSERT_EQ(webs.size(), c.m_Web ? 1u : 0u);
        if (c.m_Web) {
            EXPECT_FLOAT_EQ(webs[0]->m_X, 700.0f);
            EXPECT_FLOAT_EQ(webs[0]->m_Radius, 80.0f);
        }
        const std::vector<KryTrapObj*> traps = ObjectsOf<KryTrapObj>(*d);
        ASSERT_EQ(traps.size(), c.m_TrapKind >= 0 ? 1u : 0u);
        if (c.m_TrapKind >= 0) {
            EXPECT_EQ(traps[0]->m_Kind, c.m_TrapKind);
            EXPECT_LT(traps[0]->m_Variant, s32(KryTrapObj::kVariants));
            EXPECT_FLOAT_EQ(traps[0]->m_Fuse, c.m_OnMonster ? 0.25f : KryTrapObj::kArmed);
        }
    }
}

// The golem takes blows until its health is gone; the hero and traps pass
// through it, and the level's slot offers it as a target only while it stands.
TEST_F(FloorObjects, GolemHealthAndPassage) {
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    const KryDungeonHooks& hooks = KryGetDungeonHooks();
    ASSERT_TRUE(hooks.m_GetGolem);
    EXPECT_EQ(hooks.m_GetGolem(), nullptr);
    Vek::RefPtr<KryGolemObj> golem(new KryGolemObj());
    golem->m_MaxHealth = golem->m_Health = 5;
    EXPECT_EQ(hooks.m_GetGolem(), golem.Get());
    Vek::RefPtr<KryTrapObj> trap(new KryTrapObj());
    TestMonster* monster = AddMonster(*d, 600, 400);
    EXPECT_EQ(golem->OnObjectCollision(d->GetPlayerObj(), d.Get()), -1);
    EXPECT_EQ(golem->OnObjectCollision(trap.Get(), d.Get()), -1);
    EXPECT_EQ(golem->OnObjectCollision(monster, d.Get()), 1);
    for (const auto& [amount, answer, left] :
         {std::tuple(0, 0, 5), std::tuple(3, 1, 2), std::tuple(4, 2, 0), std::tuple(1, 0, 0)}) {
        KryDamageRecord hit{u16(amount), 0};
        EXPECT_EQ(golem->Damage(monster, hit, d.Get(), 0, 0), answer) << amount;
        EXPECT_EQ(golem->m_Health, left) << amount;
    }
    EXPECT_TRUE(golem->IsDead());
    EXPECT_EQ(golem->OnObjectCollision(monster, d.Get()), -1);
    EXPECT_EQ(hooks.m_GetGolem(), nullptr);
    Vek::RefPtr<KryGolemObj> next(new KryGolemObj());
    EXPECT_EQ(KryGolemObj::Get(), next.Get()) << "the last one made is the current one";
}

// A decoy phases in after its wait, stands while its controller lives and
// phases out without it; the hero's hits and hits while it phases do nothing.
TEST_F(FloorObjects, DecoyPhasesAndHits) {
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    TestMonster* monster = AddMonster(*d, 600, 400);
    Vek::RefPtr<KryRogueDecoyCtrlObj> control(new KryRogueDecoyCtrlObj());
    Vek::RefPtr<KryRogueDecoyObj> decoy(new KryRogueDecoyObj(control.Get(), "char\\warrior1.vek"));
    decoy->SetPos(500, 400);
    decoy->m_State = KryRogueDecoyObj::kWaiting;
    decoy->m_Timer = 0.25f;
    ASSERT_TRUE(d->AddObject(decoy.Get(), false));
    KryDamageRecord hit{1, 0};
    Step(*d, decoy.Get(), 0.3f);
    EXPECT_EQ(decoy->m_State, KryRogueDecoyObj::kAppearing);
    EXPECT_EQ(decoy->Damage(monster, hit, d.Get(), 0, 0), 0);
    Step(*d, decoy.Get(), KryRogueDecoyObj::kAppearTime + 0.05f);
    EXPECT_EQ(decoy->m_State, KryRogueDecoyObj::kSeek);
    EXPECT_EQ(decoy->Damage(monster, hit, d.Get(), 0, 0), 1);
    EXPECT_EQ(decoy->Damage(d->GetPlayerObj(), hit, d.Get(), 0, 0), 0);
    EXPECT_EQ(decoy->OnObjectCollision(d->GetPlayerObj(), d.Get()), -1);
    EXPECT_EQ(decoy->OnObjectCollision(monster, d.Get()), 1);
    control = nullptr;
    Step(*d, decoy.Get(), 0.1f);
    EXPECT_EQ(decoy->m_Dismissed, 1);
    EXPECT_EQ(decoy->m_State, KryRogueDecoyObj::kDisappearing);
    Step(*d, decoy.Get(), KryRogueDecoyObj::kDisappearTime + 0.1f);
    EXPECT_FALSE(decoy->IsInGrid());
}

}  // namespace
