// What lies on the floor: spider webs and traps.

#include "game/objects/kry_web_trap_objs.h"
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

}  // namespace
