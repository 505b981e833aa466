// The particle-effect object on the fixture level: made by the level's
// effect services, following its object, waiting out its delay, and gone
// once its effect has played; an unknown effect makes nothing.

#include "engine/particles/effect_manager.h"
#include "engine/particles/rect_emitter.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_part_fx_obj.h"
#include "game/objects/kry_small_objects.h"
#include "tests/engine/particles/particle_fixture.h"
#include "tests/game/dungeon/dungeon_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;

// Each test gets a level with one carrier at (400, 400) and one registered effect. It asks the
// level for an effect object, steps time with Frames and reads the object's place, particles and
// grid membership.
class PartFxObj : public VekTest::ParticleGraphics {
protected:
    void SetUp() override {
        VekTest::ParticleGraphics::SetUp();
        // Fills the hooks through which the level makes effect objects.
        KryPartFXObj::InstallHooks();
        RefPtr<ParticleEffect> puff = VekTest::MakeEffect(0.5f, 0);
        RectEmitter* e = VekTest::AddPointEmitter(puff.Get(), 20);
        e->SetTexture(SpriteTexture());
        // Equal bounds fix each particle's life at 0.2 s, so the frame counts in the tests don't
        // hang on chance.
        e->m_LifeMin = e->m_LifeMax = 0.2f;
        AddEffectFile("effects\\puff.vek", puff.Get());
        m_Level = new KryDungeonBase("fx_level");
        KryTest::BuildFixtureRoom(*m_Level);
        KryDungeonBase::SetCurrent(m_Level.Get());
        m_Carrier = new KryDropColliderObj();
        m_Carrier->SetPos(400, 400);
        m_Level->AddObject(m_Carrier.Get(), false);
    }
    void TearDown() override {
        m_Level->ClearAllObjects();
        // Drops the references the level still holds to removed objects, while the level itself is
        // alive.
        m_Level->m_DeferredRelease.clear();
        KryDungeonBase::SetCurrent(nullptr);
        m_Carrier = nullptr;
        m_Level = nullptr;
        // Asks only for an existing manager. The objects are gathered first, so that none is
        // removed during the enumeration.
        if (EffectManager* m = EffectManager::GetIfExists()) {
            std::vector<Object*> left;
            m->EnumObjects(0, left);
            for (Object* o : left) m->RemoveObject(o);
        }
        VekTest::ParticleGraphics::TearDown();
    }
    // Clearing the deferred list after each step lets removed objects go, so a test must hold its
    // own reference to one it still reads.
    void Frames(f32 dt, int n) {
        for (int i = 0; i < n; ++i) {
            m_Level->UpdateGridObjects(dt);
            m_Level->m_DeferredRelease.clear();
        }
    }

    RefPtr<KryDungeonBase> m_Level;
    RefPtr<KryDungObj> m_Carrier;
};

TEST_F(PartFxObj, AnUnknownEffectMakesNothing) {
    EXPECT_FALSE(m_Level->AddFxToObj("effects\\nothing.vek", m_Carrier.Get(), true, true));
    EXPECT_FALSE(m_Level->AddFxOnPos("effects\\nothing.vek", {300, 300}));
    u32 n = 0;
    m_Level->ForEachObject([&](KryDungObj* o) { n += Vek::VekCast<KryPartFXObj>(o) != nullptr; });
    EXPECT_EQ(n, 0u);
}

TEST_F(PartFxObj, ItFollowsItsObjectAndGoesWhenItsEffectHasPlayed) {
    // This reference keeps p valid for the last check, made after the object has left the grid.
    RefPtr<KryDungObj> fx(m_Level->AddFxToObj("effects\\puff.vek", m_Carrier.Get(), true, true));
    auto* p = Vek::VekCast<KryPartFXObj>(fx.Get());
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->m_Following);
    EXPECT_FLOAT_EQ(p->m_Y, 401.0f);
    m_Level->MoveObject(m_Carrier.Get(), 100, 0);
    Frames(0.05f, 3);
    // The carrier's 400 plus the move of 100.
    EXPECT_FLOAT_EQ(p->m_RenderX, 500.0f);
    EXPECT_FLOAT_EQ(p->m_RenderY, 405.0f);
    EXPECT_GT(p->m_Instance->GetParticleCount(), 0u);
    // The carrier gone: the effect stays where it was, stops and goes once
    // its particles have died.
    m_Level->RemoveObject(m_Carrier.Get(), 0);
    m_Carrier = nullptr;
    Frames(0.05f, 2);
    EXPECT_FALSE(p->m_Following);
    EXPECT_FLOAT_EQ(p->m_RenderX, 500.0f);
    // Ten frames are 0.5 s, well over the 0.2 s a particle lives.
    Frames(0.05f, 10);
    EXPECT_FALSE(p->IsInGrid());
}

TEST_F(PartFxObj, ADelayKeepsItFrozen) {
    RefPtr<KryDungObj> fx(m_Level->AddFxOnPos("effects\\puff.vek", {300, 300}, 0.3f));
    auto* p = Vek::VekCast<KryPartFXObj>(fx.Get());
    ASSERT_TRUE(p);
    // 0.2 s in all, short of the 0.3 s delay; the four later frames bring it to 0.6 s.
    Frames(0.1f, 2);
    EXPECT_EQ(p->m_Instance->GetParticleCount(), 0u);
    // A clock still at zero shows that the effect was not stepped at all, rather than merely
    // emitting nothing.
    EXPECT_FLOAT_EQ(p->m_Instance->GetTotalTime(), 0.0f);
    Frames(0.1f, 4);
    EXPECT_GT(p->m_Instance->GetTotalTime(), 0.0f);
}

}  // namespace
