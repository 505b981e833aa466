// The time line of a playing effect, instances (pending steps, copies,
// resets, saving) and the effect manager's instance objects and reload.

#include "engine/core/object/property.h"
#include "engine/particles/effect_inst_obj.h"
#include "tests/engine/particles/particle_fixture.h"
#include "tests/engine/particles/probe_element.h"
#include "tests/support/test_support.h"

#include <cmath>

namespace {

using namespace Vek;
using VekTest::LogCapture;

using VekTest::ProbeElement;

TEST(EffectTimeLine, PassesLoopsAndFinishes) {
    struct Case {
        const char* m_What;
        f32 m_Time, m_Reset;
        s16 m_Loops;
        std::vector<f32> m_Steps;
        f32 m_EffectTime;
        bool m_Finished;
        s16 m_Remaining;
    };
    const Case cases[] = {
        {"one pass", 1.0f, 0, 0, {0.5f, 0.5f, 0.5f}, 1.0f, true, -1},
        {"first step inside the pass", 1.0f, 0, 0, {0.75f}, 0.75f, false, 0},
        {"repeats from the reset time", 1.0f, 0.25f, 2, {1.25f}, 0.5f, false, 1},
        {"two repeats then the end", 1.0f, 0.25f, 2, {0.5f, 0.75f, 0.75f, 0.75f}, 1.0f, true, -1},
        {"one step over several passes", 1.0f, 0.5f, 5, {2.75f}, 0.75f, false, 1},
        {"endless", 1.0f, 0.5f, -1, {0.75f, 0.75f, 0.75f}, 0.75f, false, -2},
        {"any negative count is endless", 1.0f, 0, -7, {3.5f}, 0.5f, false, -2},
        // Reset time not below the effect time with endless loops: the pass
        // ends at the effect time instead of wrapping for ever.
        {"reset after the end, endless", 1.0f, 2.0f, -1, {1.5f, 0.25f}, 1.0f, false, -2},
        {"zero time line, endless", 0.0f, 0.0f, -1, {0.1f}, 0.0f, false, -2},
        {"reset after the end, finite", 1.0f, 2.0f, 3, {1.5f}, 1.0f, true, -1},
    };
    for (const Case& c : cases) {
        // MakeEffect takes the loops before the reset time, while the case table lists the reset
        // time first.
        RefPtr<ParticleEffect> e = VekTest::MakeEffect(c.m_Time, c.m_Loops, c.m_Reset);
        EffectInstanceBase inst;
        inst.SetEffect(e.Get());
        // The steps go straight to StepElements, undrawn and with full alpha, so the pending time
        // of Update plays no part here.
        for (f32 dt : c.m_Steps) inst.StepElements(dt, 0, 0, 0, 0, 1, false);
        // A finished time line is held at the effect time: three steps of 0.5 add up to 1.5, yet
        // the first case ends at 1.0.
        EXPECT_FLOAT_EQ(inst.GetEffectTime(), c.m_EffectTime) << c.m_What;
        EXPECT_EQ(inst.IsFinished(), c.m_Finished) << c.m_What;
        EXPECT_EQ(inst.GetRemainingLoops(), c.m_Remaining) << c.m_What;
    }
}

// The span from reset to end is about 1e-6, so a step of 1000 covers roughly a billion passes.
// Taking off one span at a time would never end: near 999 neighbouring f32 values lie about 6e-5
// apart, and subtracting 1e-6 changes nothing. Rounding makes the exact end time unimportant, so
// just the bounds of the pass are checked.
TEST(EffectTimeLine, EndlessLoopsOverATinySpanStayWithinThePass) {
    RefPtr<ParticleEffect> e = VekTest::MakeEffect(1.0f, -1, 1.0f - 1e-6f);
    EffectInstanceBase inst;
    inst.SetEffect(e.Get());
    inst.StepElements(1000.0f, 0, 0, 0, 0, 1, false);
    EXPECT_LE(inst.GetEffectTime(), 1.0f);
    EXPECT_GE(inst.GetEffectTime(), e->m_ResetTime);
}

// Update puts a frame's time aside and FlushPendingUpdate steps it with drawing on. If time is
// still pending when the next Update comes, that older time is stepped first without drawing, so
// an effect off screen lags one frame behind but loses no time.
TEST(EffectInstances, PendingStepsOfUpdateAndFlush) {
    RefPtr<ParticleEffect> e = VekTest::MakeEffect();
    e->m_RotationOffset = 0.5f;
    auto* probe = new ProbeElement;
    // The effect holds the probe from here on; the raw pointer is good while the probe stays in
    // the effect.
    e->InsertObject(probe, 0, 1);
    EffectInstanceBase inst;
    inst.SetEffect(e.Get());

    // Visible: each frame's time is stepped once, while drawing.
    for (int i = 0; i < 3; ++i) {
        inst.Update(1.0f / 60, 1.0f, 0, 0, 0, 0.75f);
        // Turn i has seen i earlier flushes, so the count must still be i after Update and grows
        // to i + 1 with the flush.
        EXPECT_EQ(probe->m_Steps.size(), size_t(i)) << "Update never steps here";
        inst.FlushPendingUpdate(1.0f, 0, 0, 0, 0.75f);
    }
    ASSERT_EQ(probe->m_Steps.size(), 3u);
    for (const auto& s : probe->m_Steps) {
        EXPECT_FLOAT_EQ(s.m_Dt, 1.0f / 60);
        EXPECT_TRUE(s.m_Render);
        // The instance's rotation of 1.0 plus the effect's rotation offset of 0.5.
        EXPECT_FLOAT_EQ(s.m_Rotation, 1.5f);
        EXPECT_FLOAT_EQ(s.m_Alpha, 0.75f);
    }

    // Invisible: the second update steps the first frame's time, undrawn.
    probe->m_Steps.clear();
    // The last flush left nothing pending, so this first update has no older time to step.
    inst.Update(0.1f, 0, 0, 0, 0, 1);
    EXPECT_TRUE(probe->m_Steps.empty());
    inst.Update(0.2f, 0, 0, 0, 0, 1);
    ASSERT_EQ(probe->m_Steps.size(), 1u);
    EXPECT_FLOAT_EQ(probe->m_Steps[0].m_Dt, 0.1f);
    EXPECT_FALSE(probe->m_Steps[0].m_Render);
    EXPECT_FLOAT_EQ(inst.m_PendingDt, 0.2f);

    // Speed multiplier 2: twice the frame time, and the total time with it.
    e->m_SpeedMultiplier = 2;
    // Steps the 0.2 left over from the invisible part. Otherwise the next Update would step it and
    // the probe would record two steps instead of one.
    inst.FlushPendingUpdate(0, 0, 0, 0, 1);
    probe->m_Steps.clear();
    // Read while nothing is pending, so the difference below covers the one frame of 0.25 * 2 =
    // 0.5.
    const f32 total = inst.GetTotalTime();
    inst.Update(0.25f, 0, 0, 0, 0, 1);
    inst.FlushPendingUpdate(0, 0, 0, 0, 1);
    ASSERT_EQ(probe->m_Steps.size(), 1u);
    EXPECT_FLOAT_EQ(probe->m_Steps[0].m_Dt, 0.5f);
    EXPECT_FLOAT_EQ(inst.GetTotalTime() - total, 0.5f);

    // Drawing with nothing pending only draws.
    probe->m_Steps.clear();
    inst.FlushPendingUpdate(0, 0, 0, 0, 1);
    ASSERT_EQ(probe->m_Steps.size(), 1u);
    // The flush still runs a step, with a time of 0, because elements draw inside their step.
    // Skipping it would make the effect vanish in a frame drawn twice.
    EXPECT_EQ(probe->m_Steps[0].m_Dt, 0.0f);
    EXPECT_TRUE(probe->m_Steps[0].m_Render);
}

// The emitter's rate of 8 and the step of 0.125 make one particle per step, so the particle counts
// below can be read as numbers of steps since the records were last emptied.
TEST(EffectInstances, AssignCopyResetAndSave) {
    RefPtr<ParticleEffect> e = VekTest::MakeEffect(4.0f, 2);
    VekTest::AddPointEmitter(e.Get(), 8);
    EffectInstanceBase inst;
    inst.SetEffect(e.Get());
    VekTest::StepTimes(inst, 10, 0.125f);
    EXPECT_EQ(inst.GetParticleCount(), 10u);
    EXPECT_EQ(e->GetPlayerCount(), 1u);

    // With no target given, CopyTo creates the instance and the caller owns it, hence the
    // unique_ptr. A target passed in is filled instead, as the saving test below does.
    std::unique_ptr<EffectInstanceBase> copy(inst.CopyTo(nullptr));
    EXPECT_EQ(copy->GetEffect(), e.Get());
    EXPECT_EQ(copy->GetEffectTime(), inst.GetEffectTime());
    EXPECT_EQ(copy->GetTotalTime(), inst.GetTotalTime());
    EXPECT_EQ(copy->GetRemainingLoops(), inst.GetRemainingLoops());
    // The copy takes over the time line and the flags, but its records start anew.
    EXPECT_EQ(copy->m_Flags, inst.m_Flags);
    EXPECT_EQ(copy->GetParticleCount(), 0u);
    VekTest::StepTimes(*copy, 1, 0.125f);
    EXPECT_EQ(copy->GetParticleCount(), 1u) << "fresh records: no particles copied";

    // Without clear the particles live on while the time line restarts.
    inst.Reset(false);
    // Both kinds of reset set the time line back; the argument decides whether the particles go
    // too. The 10 old particles plus one new one give 11 here, while the clearing reset leaves
    // just the new one.
    EXPECT_EQ(inst.GetEffectTime(), 0.0f);
    VekTest::StepTimes(inst, 1, 0.125f);
    EXPECT_EQ(inst.GetParticleCount(), 11u);
    inst.Reset(true);
    EXPECT_EQ(inst.GetParticleCount(), 0u);
    VekTest::StepTimes(inst, 1, 0.125f);
    EXPECT_EQ(inst.GetParticleCount(), 1u);

    // The same effect again: the time line restarts, the particles vanish.
    inst.SetEffect(e.Get());
    EXPECT_EQ(inst.GetEffectTime(), 0.0f);
    VekTest::StepTimes(inst, 1, 0.125f);
    EXPECT_EQ(inst.GetParticleCount(), 1u);
    // Setting no effect signs the instance off as a player. The count was 2 with the copy, so 1 is
    // left.
    inst.SetEffect(nullptr);
    EXPECT_EQ(e->GetPlayerCount(), 1u) << "the copy still plays";
}

// GetRecord answers for an element of any kind, GetEmitterRecord just for emitters. A null result
// covers three cases that callers need not tell apart: no effect set, an element of another kind,
// and an index past the end.
TEST(EffectInstances, EmitterRecordsByElementIndex) {
    RefPtr<ParticleEffect> e = VekTest::MakeEffect();
    VekTest::AddPointEmitter(e.Get(), 8);
    e->InsertObject(new ProbeElement, 0, 1);
    EffectInstanceBase inst;
    EXPECT_EQ(inst.GetEmitterRecord(0), nullptr) << "no effect";
    inst.SetEffect(e.Get());
    EXPECT_EQ(inst.GetEmitterRecord(0), inst.GetRecord(0));
    EXPECT_NE(inst.GetEmitterRecord(0), nullptr);
    EXPECT_EQ(inst.GetEmitterRecord(1), nullptr) << "another kind of element";
    EXPECT_NE(inst.GetRecord(1), nullptr);
    EXPECT_EQ(inst.GetEmitterRecord(2), nullptr) << "beyond the elements";
    // The largest u32, for which a bounds check written as index + 1 would wrap to 0 and pass.
    EXPECT_EQ(inst.GetEmitterRecord(0xFFFFFFFFu), nullptr);
}

class EffectInstanceFiles : public VekTest::ParticleGraphics {};

TEST_F(EffectInstanceFiles, SavedInstanceRestartsEmptyAtItsPlace) {
    RefPtr<ParticleEffect> e = VekTest::MakeEffect(1.0f, 3);
    VekTest::AddPointEmitter(e.Get(), 16);
    AddEffectFile("fx\\play.vek", e.Get());
    EffectInstanceBase inst;
    inst.SetEffect(EffectManager::Get()->GetEffect("fx\\play.vek", false));
    // Update alone would leave the 0.25 pending and the time line at 0; the flush steps it so
    // there is a place to save.
    inst.Update(0.25f, 0, 0, 0, 0, 1);
    inst.FlushPendingUpdate(0, 0, 0, 0, 1);
    ASSERT_EQ(inst.GetEffectTime(), 0.25f);

    // SaveBlock and LoadBlock work on an Object, so this wrapper hands its Serialize on to the
    // instance it contains.
    struct Holder : Object {
        bool Serialize(ObjectSerializator* ser) override { return m_Inst.Serialize(ser); }
        EffectInstanceBase m_Inst;
    };
    RefPtr<Holder> out(new Holder);
    inst.CopyTo(&out->m_Inst);
    std::string block = VekTest::SaveBlock(out.Get());
    const std::string path = "fx\\play.vek";
    // The block opens with a byte of 1 and the length of the effect's path, 11, as a four-byte
    // word: five bytes in all. The effect is stored by path and not by content, so loading needs
    // the manager to find that file.
    EXPECT_EQ(block.substr(0, 5), std::string(1, '\x01') + VekTest::Word(u32(path.size())));
    RefPtr<Holder> in(new Holder);
    ASSERT_TRUE(VekTest::LoadBlock(in.Get(), block));
    // The same pointer, not an equal effect: the manager hands out the effect it has already
    // loaded for this path.
    EXPECT_EQ(in->m_Inst.GetEffect(), inst.GetEffect());
    EXPECT_EQ(in->m_Inst.GetEffectTime(), 0.25f);
    EXPECT_EQ(in->m_Inst.GetTotalTime(), 0.25f);
    EXPECT_EQ(in->m_Inst.GetRemainingLoops(), 3);
    EXPECT_EQ(in->m_Inst.GetParticleCount(), 0u);
}

TEST_F(EffectInstanceFiles, ReloadInPlaceRebuildsThePlayersRecords) {
    RefPtr<ParticleEffect> e = VekTest::MakeEffect();
    VekTest::AddPointEmitter(e.Get(), 8);
    AddEffectFile("fx\\reload.vek", e.Get());
    // Passing true adds a reference for the caller. It is given back by the Release below, once
    // hold has taken its own; releasing first could drop the last reference.
    ParticleEffect* loaded = EffectManager::Get()->GetEffect("fx\\reload.vek", true);
    RefPtr<ParticleEffect> hold(loaded);
    loaded->Release();
    EffectInstanceBase inst;
    inst.SetEffect(loaded);
    VekTest::StepTimes(inst, 5, 0.125f);
    ASSERT_EQ(inst.GetParticleCount(), 5u);
    EffectInstObj* registered = EffectManager::Get()->CreateObjInstance("fx\\reload.vek", "reg", 0, 0, 0, false, true);
    ASSERT_NE(registered, nullptr);
    // The test keeps no reference to the registered instance, so unlinking it from the effect must
    // free it.
    WeakPtr<EffectInstObj> weak(registered);
    EXPECT_EQ(loaded->m_Instances.Size(), 1u);

    // The file now holds two emitters; the old element is destroyed.
    VekTest::AddPointEmitter(e.Get(), 16);
    AddEffectFile("fx\\reload.vek", e.Get());
    // The weak pointer has to be taken before the reload, since it is the old element's end that
    // is checked.
    WeakPtr<EffectElement> old(loaded->Elements()[0]);
    // The reload fills the existing effect object, so loaded and the instances that play it stay
    // valid while the elements are replaced.
    ASSERT_TRUE(EffectManager::Get()->ReloadResource(loaded));
    EXPECT_EQ(old.Get(), nullptr);
    ASSERT_EQ(loaded->GetElementCount(), 2u);
    EXPECT_EQ(loaded->m_Instances.Size(), 0u) << "registered instances are unlinked";
    EXPECT_EQ(weak.Get(), nullptr);
    ASSERT_EQ(inst.GetRecordCount(), 2u);
    VekTest::StepTimes(inst, 1, 0.125f);
    // The rates 8 and 16 give 1 + 2 particles in a step of 0.125. The five earlier ones went with
    // the old records.
    EXPECT_EQ(inst.GetParticleCount(), 3u) << "new records for the new elements";

    // A file that holds no effect leaves the effect as it was.
    AddFile("fx\\reload.vek", "not an object file");
    // The new content has to prove readable before the old elements are dropped, or a failed
    // reload would empty an effect that is being played.
    EXPECT_FALSE(EffectManager::Get()->ReloadResource(loaded));
    EXPECT_EQ(loaded->GetElementCount(), 2u);
}

TEST_F(EffectInstanceFiles, ElementsEditedInPlaceKeepRecordsInStep) {
    RefPtr<ParticleEffect> e = VekTest::MakeEffect();
    RectEmitter* first = VekTest::AddPointEmitter(e.Get(), 8);
    EffectInstanceBase inst;
    inst.SetEffect(e.Get());
    VekTest::StepTimes(inst, 3, 0.125f);
    VekTest::AddPointEmitter(e.Get(), 8);
    // Players follow an edit at once, without a step in between, so a record index matches its
    // element index at any time.
    EXPECT_EQ(inst.GetRecordCount(), 2u);
    e->RemoveObject(first, 0);
    EXPECT_EQ(inst.GetRecordCount(), 1u);
    VekTest::StepTimes(inst, 1, 0.125f);
    // The first emitter's three particles left with its record. The second emitter has run for one
    // step, hence one particle.
    EXPECT_EQ(inst.GetParticleCount(), 1u);
}

TEST_F(EffectInstanceFiles, ManagerProperties) {
    EffectManager* m = EffectManager::Get();
    EXPECT_EQ(m->GetName(), "ParticleEffectManager");
    EXPECT_EQ(ParticleEffect::StaticGetClass()->GetResourceManager(), m);
    ValueProperty* detail = EffectManager::StaticGetClass()->FindValueProperty("Particle Detail Multi.");
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->SetValueString(m, "0.5"));
    EXPECT_EQ(EffectManager::GetDetailMultiplier(), 0.5f);
    detail->SetValueString(m, "-1");
    EXPECT_EQ(EffectManager::GetDetailMultiplier(), 0.5f) << "negative values are ignored";
    // The multiplier is static and would otherwise stay at 0.5 for the tests that run after this
    // one.
    EffectManager::SetDetailMultiplier(1.0f);

    // Keep Effects holds loaded effects after their users let go.
    RefPtr<ParticleEffect> e = VekTest::MakeEffect();
    AddEffectFile("fx\\kept.vek", e.Get());
    AddEffectFile("fx\\loose.vek", e.Get());
    ParticleEffect* loose = m->GetEffect("fx\\loose.vek", false);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->GetRefCount(), 0) << "the manager holds no reference of its own";
    m->SetKeepEffects(true);
    // A weak pointer adds no reference, so the count of 1 below is the manager's own. It was taken
    // when the effect was loaded with keeping switched on, and switching it off again does not
    // drop it.
    WeakPtr<ParticleEffect> kept(m->GetEffect("fx\\kept.vek", false));
    m->SetKeepEffects(false);
    ASSERT_NE(kept.Get(), nullptr);
    EXPECT_EQ(kept->GetRefCount(), 1);
}

TEST_F(EffectInstanceFiles, CreateObjInstance) {
    RefPtr<ParticleEffect> e = VekTest::MakeEffect();
    AddEffectFile("fx\\obj.vek", e.Get());
    LogCapture log;
    // A failed load gives null and names the path in the log, so the capture has to exist before
    // the call.
    EXPECT_EQ(EffectManager::Get()->CreateObjInstance("fx\\nope.vek", "x", 0, 0, 0, true, true), nullptr);
    EXPECT_TRUE(log.Contains("EffectManager::CreateObjInstance -> Could not load effect: fx\\nope.vek"));

    // Of the two flags, the first asks for removal when finished and the second for registration
    // in the effect's list. Unregistered, the object has no other holder, so the RefPtr keeps it
    // alive.
    RefPtr<EffectInstObj> obj(EffectManager::Get()->CreateObjInstance("fx\\obj.vek", "torch", 5, 6, 7, true, false));
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->GetName(), "torch");
    EXPECT_EQ(obj->GetPosition(), Point3D_f32(5, 6, 7));
    EXPECT_NE(obj->m_Flags & EffectInstanceBase::kRemoveWhenFinished, 0);
    ParticleEffect* effect = obj->GetEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->m_Instances.Size(), 0u);

    // Inserting into the effect: an idle instance gets the effect, another
    // effect's instance is kept with a warning.
    RefPtr<EffectInstObj> idle(new EffectInstObj("idle"));
    effect->InsertObject(idle.Get());
    EXPECT_EQ(idle->GetEffect(), effect);
    RefPtr<ParticleEffect> other = VekTest::MakeEffect();
    other->SetName("other");
    RefPtr<EffectInstObj> foreign(new EffectInstObj("foreign"));
    foreign->SetEffect(other.Get());
    // The mismatch does not stop the insertion: the list holds both instances afterwards, and the
    // foreign one is reported by name.
    effect->InsertObject(foreign.Get());
    EXPECT_TRUE(log.Contains("Inserting instance foreign into effect fx\\obj.vek (effect mismatch)"));
    EXPECT_EQ(effect->m_Instances.Size(), 2u);
    effect->RemoveObject(idle.Get());
    effect->RemoveObject(foreign.Get());
}

}  // namespace
