// The spell controllers that follow or act on others, on the fixture room
// with scripted time: the darkness, the disarmor, the mass dispel and the
// dispelling ring's bolts, the follower and the fear aura, the card auras
// round the hero, and the intro wanderer's phases; what each creates, hits
// and costs, how it ends, and its level record.

#include "engine/core/root/random.h"
#include "engine/particles/lightning_fx.h"
#include "game/cards/kry_card.h"
#include "game/creatures/monsters/kry_monster_casting_obj.h"
#include "game/creatures/monsters/kry_monster_records.h"
#include "game/creatures/monsters/kry_monster_type_data.h"
#include "game/objects/kry_combat_objects.h"
#include "game/objects/kry_shockwave.h"
#include "game/objects/kry_skill_bubble.h"
#include "game/spells/kry_cursor_darkness.h"
#include "game/spells/kry_disarmor_dispel.h"
#include "game/spells/kry_following_objs.h"
#include "game/spells/kry_intro_wanderer.h"
#include "game/spells/kry_knock_gfx_ctrl.h"
#include "game/spells/kry_mass_dispel_bolt.h"
#include "launcher/core/lum_achiev_manager.h"
#include "tests/engine/core/script/script_test_support.h"
#include "tests/game/spells/spell_level_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace KryTest {
namespace {

class ControllerTest : public SpellLevelTest {
protected:
    // The card in a slot, in its active phase or not.
    IKryCard* Active(u32 id, bool on) {
        IKryCard* card = m_Hero->GetCardById(id);
        if (!card) card = Slot(id, 1, 0);
        auto* usable = card ? dynamic_cast<KryUsableCard*>(card->GetCardObject()) : nullptr;
        if (usable) usable->m_ActiveFraction = on ? 1.0f : 0.0f;
        return usable ? card : nullptr;
    }
};

// ---- darkness ------------------------------------------------------------------------

TEST_F(ControllerTest, DarknessFadesInFlickersWithinItsBandAndGoesAfterItsTime) {
    KryDarknessControlObj* d = KryStartDarkness(m_Dungeon.Get());
    ASSERT_TRUE(d);
    Vek::RefPtr<KryDarknessControlObj> held(d);
    EXPECT_EQ(KryDarknessControlObj::Get(), d);
    EXPECT_FLOAT_EQ(d->m_Remaining, 12.0f);
    EXPECT_TRUE(m_Dungeon->IsForcedActiveObj(d));
    EXPECT_LT(d->m_Time, 100.0f);
    // Half a second to full darkness; the light then stays between 0.5 and 0.875.
    Frames(0.05f, 10);
    EXPECT_FLOAT_EQ(d->m_Intensity, 1.0f);
    f32 lo = 1, hi = 0;
    for (int i = 0; i < 100; ++i) {
        Frame(0.05f);
        lo = std::min(lo, d->GetLightFactor());
        hi = std::max(hi, d->GetLightFactor());
    }
    EXPECT_GE(lo, 0.5f - 1e-4f);
    EXPECT_LE(hi, 0.875f + 1e-4f);
    EXPECT_LT(lo, hi);
    // It rides along with the camera.
    m_Dungeon->m_CameraX = 700;
    Frame(0.05f);
    EXPECT_FLOAT_EQ(d->m_X, 700.0f);
    // A new start keeps the longer time left and the clock below an hour.
    d->m_Remaining = 20.0f;
    d->m_Time = 7300.0f;
    EXPECT_EQ(KryStartDarkness(m_Dungeon.Get()), d);
    EXPECT_FLOAT_EQ(d->m_Remaining, 20.0f);
    EXPECT_NEAR(d->m_Time, 100.0f, 1e-2f);
    // A flash lifts it almost entirely and is refused while it runs.
    EXPECT_TRUE(d->Flash());
    EXPECT_FALSE(d->Flash());
    Frame(0.05f);
    EXPECT_GT(d->GetLightFactor(), 0.99f);
    Frames(0.05f, 6);
    EXPECT_TRUE(d->Flash());
    // The record keeps the four values.
    auto copy = RoundTrip(d);
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(copy->m_Remaining, d->m_Remaining);
    EXPECT_FLOAT_EQ(copy->m_Intensity, d->m_Intensity);
    EXPECT_FLOAT_EQ(copy->m_Time, d->m_Time);
    EXPECT_FLOAT_EQ(copy->m_Flash, d->m_Flash);
    copy = nullptr;
    // The last second fades it out; then it leaves the level.
    d->m_Remaining = 1.0f;
    Frames(0.1f, 5);
    EXPECT_LT(d->m_Intensity, 0.6f);
    Frames(0.1f, 6);
    EXPECT_FALSE(d->IsInGrid());
    EXPECT_FALSE(m_Dungeon->IsForcedActiveObj(d));
}

// The scripts' flash lifts the darkness of the level; it is refused, with
// the script's warning, without a darkness and while the last one runs.
TEST_F(ControllerTest, AScriptFlashLiftsTheDarkness) {
    VekScriptTest::TestModule module("kry_flash");
    ASSERT_TRUE(module.Build("void flash() { Flash(); }\n"));
    VekTest::LogCapture log;
    ASSERT_TRUE(module.Run("void flash()"));
    EXPECT_EQ(log.Count("Script: flash failed"), 1) << "no darkness";
    Vek::RefPtr<KryDarknessControlObj> d(KryStartDarkness(m_Dungeon.Get()));
    ASSERT_TRUE(d);
    Frames(0.05f, 10);
    const f32 dark = d->GetLightFactor();
    ASSERT_TRUE(module.Run("void flash()"));
    EXPECT_FLOAT_EQ(d->m_Flash, 1.2f);
    EXPECT_EQ(log.Count("Script: flash failed"), 1);
    Frame(0.05f);
    EXPECT_GT(d->GetLightFactor(), std::max(dark, 0.99f));
    ASSERT_TRUE(module.Run("void flash()"));
    EXPECT_EQ(log.Count("Script: flash failed"), 2) << "the last flash still runs";
}

// ---- disarmor and dispel ------------------------------------------------------------

TEST_F(ControllerTest, TheDisarmorStrikesTheShieldUntilItIsDownAndTriggersTheUnshielded) {
    // The game registers the bolt's look; half a second of life.
    Vek::LightningPreset look;
    look.m_Life = 0.5f;
    Vek::VekLightningFX::AddPreset(look, "Disarmor");
    KryMonsterObj* shielded = Place(202, 600, 400);
    KryMonsterObj* plain = Place(101, 700, 300);
    ASSERT_TRUE(shielded && plain && shielded->m_Shield);
    shielded->m_Shield->m_Fade = 1.0f;
    ASSERT_TRUE(shielded->HasActiveShield());
    ASSERT_FALSE(plain->IsTriggered());
    Hold(shielded);
    Hold(plain);
    EXPECT_EQ(KryCastDisarmor(m_Dungeon.Get(), m_Obj.Get()), 2);
    EXPECT_TRUE(plain->IsTriggered());
    std::vector<Vek::RefPtr<KryDisarmorCtrlObj>> ctrls;
    for (KryDisarmorCtrlObj* c : ObjectsOf<KryDisarmorCtrlObj>()) ctrls.emplace_back(c);
    ASSERT_EQ(ctrls.size(), 2u);
    for (const auto& c : ctrls) {
        // A bolt from 400 to 600 units above the monster.
        ASSERT_TRUE(c->m_Lightning) << c->m_Target.Get();
        EXPECT_EQ(c->m_Flags, 0xD50u);
    }
    KryDisarmorCtrlObj* onShield = ctrls[0]->m_Target.Get() == shielded ? ctrls[0].Get() : ctrls[1].Get();
    // The record keeps the timer and the target.
    onShield->m_Timer = 0.03f;
    auto copy = RoundTrip(onShield);
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(copy->m_Timer, 0.03f);
    EXPECT_EQ(copy->m_Target.Get(), shielded);
    EXPECT_FALSE(copy->m_Lightning);
    copy = nullptr;
    // The shield breaks under the first strike after 0.05 s; the disarmor
    // lets the monster go and leaves once its bolt has faded.
    onShield->m_Timer = 0;
    Frame(0.06f);
    EXPECT_FALSE(shielded->HasActiveShield());
    Frame(0.02f);
    EXPECT_EQ(onShield->m_Target.Get(), nullptr);
    for (int i = 0; i < 200 && (ctrls[0]->IsInGrid() || ctrls[1]->IsInGrid()); ++i) Frame(0.05f);
    EXPECT_FALSE(ctrls[0]->IsInGrid());
    EXPECT_FALSE(ctrls[1]->IsInGrid());
    // A disarmor without a target or a bolt goes on its first frame.
    Vek::RefPtr<KryDisarmorCtrlObj> idle(new KryDisarmorCtrlObj);
    ASSERT_TRUE(m_Dungeon->AddObject(idle.Get(), false));
    Frame(0.02f);
    EXPECT_FALSE(idle->IsInGrid());
    Vek::VekLightningFX::ErasePreset("Disarmor");
}

TEST_F(ControllerTest, TheMassDispelCancelsACastEveryThirdOfASecondWhileTheCardIsActive) {
    ASSERT_TRUE(Active(KryDispelCtrlObj::kMassDispelCard, true));
    s32& dispellable = KryMonsterCastingObj::DispellableCount();
    const s32 before = dispellable;
    std::vector<KryMonsterCastingObj*> casts;
    for (f32 x : {500.0f, 700.0f, 900.0f}) {
        KryMonsterCastingObj* cast = PlaceCaster(x, 400);
        ASSERT_TRUE(cast);
        casts.push_back(cast);
    }
    // The level counts the casts in its active cells; the fixture's may not be.
    const s32 bump = std::max(0, 3 - (dispellable - before));
    dispellable += bump;
    Vek::RefPtr<KryDispelCtrlObj> ctrl(KryCastMassDispel(m_Dungeon.Get(), m_Obj.Get()));
    ASSERT_TRUE(ctrl);
    EXPECT_EQ(KryDispelCtrlObj::Get(), ctrl.Get());
    EXPECT_EQ(ctrl->m_Flags, 0x940u);
    // The controller alone for a second: casts go at 0, 0.3 and 0.6 s.
    std::vector<s32> counts;
    for (int i = 0; i < 50; ++i) {
        ctrl->Update(0.02f, m_Dungeon.Get());
        if (i == 0 || i == 14 || i == 29 || i == 49) counts.push_back(ctrl->m_Dispelled);
    }
    EXPECT_EQ(counts, (std::vector<s32>{1, 1, 2, 3}));
    for (KryMonsterCastingObj* cast : casts) EXPECT_TRUE(cast->m_Bubbles[0]->m_Finished);
    // With nothing left to dispel an attempt changes nothing.
    EXPECT_FALSE(ctrl->DispelOne(m_Dungeon.Get()));
    auto copy = RoundTrip(ctrl.Get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_Dispelled, 3);
    EXPECT_EQ(copy->m_Owner.Get(), m_Obj.Get());
    copy = nullptr;
    // It follows the hero, and goes when the card's active phase ends.
    EXPECT_EQ(ctrl->GetPos(), m_Obj->GetRenderPos());
    Active(KryDispelCtrlObj::kMassDispelCard, false);
    Frame(0.02f);
    EXPECT_FALSE(ctrl->IsInGrid());
    dispellable -= bump;
}

// A dispelling ring on a casting monster: a bolt to each of its bubbles and
// every bubble broken by lightning; a monster whose cast the ring may not
// break (no skills, a non-dispellable cast, not casting, dead) gets nothing.
TEST_F(ControllerTest, ADispellingRingSendsABoltToEachBubbleOfAnOrdinaryCast) {
    UseTable(&KryvaneGame::m_MonstersTable, MonstersTable({{101, {}}, {121, {{"skills", "telp"}}}}));
    KryMonsterTypeData::Purge();
    struct Case {
        const char* m_Name;
        s32 m_Type;
        u8 m_Bubbles;
        bool m_NonDispellable;
        u16 m_State;
        u32 m_Bolts;
    };
    const Case cases[] = {
        {"one bubble", 121, 1, false, DMS_CASTING, 1},
        {"three bubbles", 121, 3, false, DMS_CASTING, 3},
        {"a type without skills", 101, 3, false, DMS_CASTING, 0},
        {"a non-dispellable cast", 121, 3, true, DMS_CASTING, 0},
        {"not casting", 121, 3, false, DMS_IDLE, 0},
        {"dead", 121, 3, false, DMS_DEAD, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        KryMonsterObj* m = Place(c.m_Type, 700, 400);
        ASSERT_TRUE(m);
        Vek::RefPtr<KryMonsterCastingObj> cast(KryMonsterCastingObj::Create(m, c.m_NonDispellable, BMS_AXE_THROW));
        ASSERT_TRUE(cast && cast->m_Bubbles[0]);
        for (u8 i = 1; i < c.m_Bubbles; ++i) cast->m_Bubbles[i] = new KrySkillBubble(BMS_AXE_THROW, 0, 1.0f);
        cast->m_Count = c.m_Bubbles;
        m->m_State = c.m_State;
        m->m_CastingObj.Reset(cast.Get());
        Vek::RefPtr<KryShockwave2Obj> ring(new KryShockwave2Obj());
        ring->Setup(m_Dungeon.Get(), 0, 3, KryShockwave2Obj::kDispel, 0, 2, 0, 0, 0, -1.0f, 600, 400);
        ring->HitObject(m, m_Dungeon.Get());
        std::vector<KryMassDispellObj*> bolts = ObjectsOf<KryMassDispellObj>();
        std::erase_if(bolts, [&](KryMassDispellObj* b) { return b->m_Target.Get() != m; });
        ASSERT_EQ(bolts.size(), c.m_Bolts);
        // One bolt ends at each bubble's spot (the level lists them in its own order).
        std::vector<std::pair<f32, f32>> ends, aims;
        for (u32 i = 0; i < c.m_Bolts; ++i) {
            ASSERT_TRUE(bolts[i]->m_Bolt);
            ends.emplace_back(bolts[i]->m_Bolt->m_Start.m_X, bolts[i]->m_Bolt->m_Start.m_Y);
            const Vek::Point2D_f32 aim = KryMassDispellObj::EndPoint(m_Dungeon.Get(), m, s32(i), c.m_Bubbles > 1);
            aims.emplace_back(aim.m_X, aim.m_Y);
        }
        std::sort(ends.begin(), ends.end());
        EXPECT_EQ(ends, aims);
        for (u8 i = 0; i < c.m_Bubbles; ++i) EXPECT_EQ(cast->m_Bubbles[i]->m_Finished, c.m_Bolts > 0) << int(i);
        for (KryMassDispellObj* bolt : bolts) m_Dungeon->RemoveObject(bolt, 0);
        m->m_CastingObj.Reset(nullptr);
        m_Dungeon->RemoveObject(cast.Get(), 0);
        m_Dungeon->RemoveObject(m, 0);
    }
}

// The ring's bolts raise the dispel achievement a level for every three, up
// to its third, and never lower what the profile holds; the mass dispel's
// controller reaches the profile too.
TEST_F(ControllerTest, ADispellingRingsBoltsRaiseTheAchievementByThreesOnly) {
    Vek::RefPtr<LumAchievManager> achievements(new LumAchievManager);
    LumAchievManager::Record* record = achievements->GetRecord(KryShockwave2Obj::kDispelAchievement);
    ASSERT_TRUE(record);
    static u32 s_Bolts = 0;
    KryGetDungeonHooks().m_DispelCastingByBolts = [](KryDungObj*, KryDungeonBase*) { return s_Bolts; };
    KryMonsterObj* m = Place(101, 700, 400);
    ASSERT_TRUE(m);
    struct Case {
        u32 m_Bolts, m_Stored, m_Level;
    };
    for (const Case& c : {Case{1, 0, 0}, Case{3, 0, 1}, Case{9, 0, 3}, Case{10, 1, 3}, Case{3, 2, 2}, Case{0, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.m_Bolts << " bolts over level " << c.m_Stored);
        s_Bolts = c.m_Bolts;
        record->m_Level = c.m_Stored;
        Vek::RefPtr<KryShockwave2Obj> ring(new KryShockwave2Obj());
        ring->Setup(m_Dungeon.Get(), 0, 3, KryShockwave2Obj::kDispel, 0, 2, 0, 0, 0, -1.0f, 600, 400);
        ring->HitObject(m, m_Dungeon.Get());
        EXPECT_EQ(record->m_Level, c.m_Level);
    }
    // The mass dispel's controller raises the same achievement as it goes.
    record->m_Level = 1;
    Vek::RefPtr<KryDispelCtrlObj> ctrl(new KryDispelCtrlObj);
    ctrl->m_Dispelled = 7;
    ctrl = nullptr;
    EXPECT_EQ(record->m_Level, 2u);
}

// ---- followers ------------------------------------------------------------------------

TEST_F(ControllerTest, AFollowerStaysOnItsTargetAndGoesASecondAfterLosingIt) {
    KryMonsterObj* m = Place(101, 600, 400);
    Vek::RefPtr<KryFollowingObj> f(new KryFollowingObj);
    f->SetTarget(m);
    ASSERT_TRUE(m_Dungeon->AddObject(f.Get(), false));
    m_Dungeon->MoveObject(m, 50, 20);
    Hold(m);
    Frames(0.05f, 2);
    EXPECT_NEAR(f->m_X, 650.0f, 2.0f);
    EXPECT_NEAR(f->m_Y, 420.0f, 2.0f);
    // A saved follower in its last second comes back in it, with its time.
    f->m_EndTimer = 0.5f;
    auto copy = RoundTrip(f.Get());
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(copy->m_EndTimer, 0.5f);
    EXPECT_EQ(copy->m_Target.Get(), m);
    copy = nullptr;
    f->m_EndTimer = -1.0f;
    m_Dungeon->RemoveObject(m, 0);
    m_Dungeon->m_DeferredRelease.clear();
    Frame(0.1f);
    EXPECT_FLOAT_EQ(f->m_EndTimer, 0.0f);
    Frames(0.1f, 9);
    EXPECT_TRUE(f->IsInGrid());
    Frame(0.1f);
    EXPECT_FALSE(f->IsInGrid());
}

TEST_F(ControllerTest, AFollowingLightFadesWhenItsTargetDiesHidesOrGoes) {
    enum Loss { kDies, kHides, kGoes };
    for (Loss loss : {kDies, kHides, kGoes}) {
        SCOPED_TRACE(int(loss));
        KryMonsterObj* m = Place(101, 600, 400);
        Hold(m);
        // A dead monster may go by itself.
        Vek::WeakPtr<KryDungObj> alive(m);
        Vek::RefPtr<KryLightObj> l(new KryLightObj);
        l->SetTarget(m);
        l->SetLightParams(4.0f, Vek::Color(0xffffffffu), 0, false, false);
        ASSERT_TRUE(m_Dungeon->AddObject(l.Get(), false));
        Frame(0.05f);
        ASSERT_TRUE(l->m_Light);
        EXPECT_FLOAT_EQ(l->m_Light->m_Fade, 0.0f);
        EXPECT_FLOAT_EQ(l->m_EndTimer, -1.0f);
        if (loss == kDies) m->m_State = DMS_DEAD;
        if (loss == kHides) m->m_Flags |= 0x20000;
        if (loss == kGoes) {
            m_Dungeon->RemoveObject(m, 0);
            m_Dungeon->m_DeferredRelease.clear();
        }
        Frame(0.05f);
        EXPECT_LT(l->m_Light->m_Fade, 0.0f);
        EXPECT_FLOAT_EQ(l->m_EndTimer, 0.0f);
        Frames(0.1f, 9);
        EXPECT_TRUE(l->IsInGrid());
        Frames(0.1f, 2);
        EXPECT_FALSE(l->IsInGrid());
        if (KryDungObj* left = alive.Get(); left && left->IsInGrid()) m_Dungeon->RemoveObject(left, 0);
        m_Dungeon->m_DeferredRelease.clear();
    }
}

// ---- sound waves -----------------------------------------------------------------------

TEST_F(ControllerTest, ACallWakesOnlyTheSleepersItAddressedAsItsFrontReachesThem) {
    KryMonsterObj* caller = Place(101, 600, 400);
    KryMonsterObj* nearBy = Place(101, 700, 400);
    KryMonsterObj* farther = Place(101, 600, 650);
    KryMonsterObj* awake = Place(101, 450, 400);
    KryMonsterObj* outside = Place(101, 1050, 400);
    for (KryMonsterObj* m : {caller, nearBy, farther, awake, outside}) Hold(m);
    awake->m_Status |= kMnstTriggered;
    Vek::RefPtr<KrySoundwaveObj> wave(new KrySoundwaveObj);
    ASSERT_TRUE(wave->Setup(400.0f, 500.0f, 0.3f, caller, KrySoundwaveObj::kWake, 600, 400));
    EXPECT_EQ(wave->m_Flags, KrySoundwaveObj::kFlags);
    ASSERT_EQ(wave->m_Targets.size(), 2u);
    // Two sectors light toward each target, the rest stays dark.
    EXPECT_EQ(std::count(std::begin(wave->m_Arcs), std::end(wave->m_Arcs), 1.0f), 4);
    ASSERT_TRUE(m_Dungeon->AddObject(wave.Get(), false));
    // A sleeper that comes after the call is not woken by it.
    KryMonsterObj* late = Place(101, 600, 300);
    Hold(late);
    Frames(0.1f, 3);
    EXPECT_FALSE(nearBy->IsTriggered());
    // The front (500 a second after 0.3 s) reaches 100 units, then 250.
    Frames(0.1f, 2);
    EXPECT_TRUE(nearBy->IsTriggered());
    EXPECT_FALSE(farther->IsTriggered());
    Frames(0.1f, 4);
    EXPECT_TRUE(farther->IsTriggered());
    EXPECT_FALSE(late->IsTriggered());
    EXPECT_FALSE(outside->IsTriggered());
    // Silent past its radius, it goes at 1.25 of it.
    Frames(0.1f, 2);
    EXPECT_TRUE(wave->IsInGrid());
    Frames(0.1f, 2);
    EXPECT_FALSE(wave->IsInGrid());
}

TEST_F(ControllerTest, AWaveWithNoOneToAddressIsRefusedAndItsRecordReadsBack) {
    KryMonsterObj* caller = Place(101, 600, 400);
    KryMonsterObj* other = Place(101, 700, 400);
    VekTest::LogCapture log;
    Vek::RefPtr<KrySoundwaveObj> none(new KrySoundwaveObj);
    // No monster of the toxic kind stands round.
    EXPECT_FALSE(none->Setup(300.0f, 520.0f, 0.1f, caller, KrySoundwaveObj::kToxic, 600, 400));
    EXPECT_TRUE(log.Contains("Setup soundwave failed"));
    Vek::RefPtr<KrySoundwaveObj> pulse(new KrySoundwaveObj);
    ASSERT_TRUE(pulse->Setup(300.0f, 400.0f, 0, other, KrySoundwaveObj::kPulse, 600, 400));
    ASSERT_EQ(pulse->m_Targets.size(), 1u);
    ASSERT_TRUE(m_Dungeon->AddObject(pulse.Get(), false));
    pulse->AddHitObj(caller);
    Frame(0.1f);
    Vek::RefPtr<KrySoundwaveObj> copy = RoundTrip(pulse.Get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_Type, KrySoundwaveObj::kPulse);
    EXPECT_FLOAT_EQ(copy->m_Progress, pulse->m_Progress);
    EXPECT_EQ(copy->m_Targets.size(), 1u);
    EXPECT_EQ(copy->m_Targets[0].Get(), other);
    EXPECT_TRUE(copy->WasHit(caller));
    EXPECT_FLOAT_EQ(copy->m_Visibility[5], 0.5f);
    EXPECT_TRUE(std::equal(std::begin(copy->m_Arcs), std::end(copy->m_Arcs), std::begin(pulse->m_Arcs)));
    // A type no wave has is refused.
    pulse->m_Type = 7;
    EXPECT_FALSE(RoundTrip(pulse.Get()));
}

TEST_F(ControllerTest, TheFearAuraScaresEachMonsterOncePerScanAndEndsWithItsCard) {
    ASSERT_TRUE(Active(KryFearAura::kFearCard, true));
    Vek::RefPtr<KryFearAura> aura(KryCastFearAura(m_Dungeon.Get(), m_Obj.Get()));
    ASSERT_TRUE(aura);
    EXPECT_EQ(aura->m_Flags, 0x2940u);
    const f32 r = aura->m_ScareRadius;
    ASSERT_GT(r, 0.0f);
    KryMonsterObj* near1 = Place(101, m_Obj->m_X + 0.5f * r, 400);
    KryMonsterObj* near2 = Place(101, m_Obj->m_X, 400 + 0.5f * r);
    KryMonsterObj* listed = Place(101, m_Obj->m_X + 2.0f * r, 400);
    KryMonsterObj* far = Place(101, m_Obj->m_X + 3.0f * r, 400);
    for (KryMonsterObj* m : {near1, near2, listed, far}) Hold(m);
    Frame(0.05f);
    EXPECT_EQ(aura->m_Scared, 2);
    EXPECT_EQ(aura->m_Candidates.size(), 3u);
    // Not again before the next scan; a listed monster that comes in is
    // scared on the next frame.
    Frames(0.05f, 3);
    EXPECT_EQ(aura->m_Scared, 2);
    m_Held.pop_back();
    m_Held.pop_back();
    m_Dungeon->MoveObject(listed, -1.3f * r, 0.4f * r);
    Frame(0.05f);
    EXPECT_EQ(aura->m_Scared, 3);
    auto copy = RoundTrip(aura.Get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_Scared, 3);
    EXPECT_EQ(copy->m_Target.Get(), m_Obj.Get());
    copy = nullptr;
    // The card's active phase ends: the aura stops and goes a second later.
    Active(KryFearAura::kFearCard, false);
    Frame(0.05f);
    EXPECT_TRUE(aura->m_Inactive);
    EXPECT_FLOAT_EQ(aura->m_EndTimer, 0.0f);
    EXPECT_TRUE(aura->m_Candidates.empty());
    Frames(0.05f, 5);
    copy = RoundTrip(aura.Get());
    ASSERT_TRUE(copy);
    EXPECT_NEAR(copy->m_EndTimer, 0.25f, 1e-4f);
    copy = nullptr;
    Frames(0.05f, 21);
    EXPECT_FALSE(aura->IsInGrid());
    (void)far;
}

// ---- card auras -------------------------------------------------------------------------

TEST_F(ControllerTest, ACardAuraFollowsTheHeroWhileItsCardIsActiveAndLingersAfter) {
    constexpr s32 kSpeed = 66;
    ASSERT_TRUE(Active(kSpeed, true));
    KryStartKnockGfxPair(m_Dungeon.Get(), m_Obj.Get(), "effects\\crystalspeed_fx.vek", "effects\\crystalspeed2_fx.vek",
                         -23.0f, kSpeed);
    std::vector<Vek::RefPtr<KryKnockGFXCtrl>> pair;
    for (KryKnockGFXCtrl* c : ObjectsOf<KryKnockGFXCtrl>()) pair.emplace_back(c);
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_TRUE(KryKnockGFXCtrl::ExistsForCard(kSpeed));
    EXPECT_FALSE(KryKnockGFXCtrl::ExistsForCard(17));
    // One in front of the hero, one behind.
    m_Dungeon->MoveObject(m_Obj.Get(), 100, 0);
    Frame(0.05f);
    const Vek::Point2D_f32 hero = m_Obj->GetRenderPos();
    for (const auto& c : pair) {
        EXPECT_NEAR(c->m_X, hero.m_X, 1e-3f);
        EXPECT_NEAR(c->m_Y, hero.m_Y + c->m_OffsetY, 1e-3f);
    }
    // The record keeps the effect, the offset and the card.
    KryKnockGFXCtrl* back = pair[0]->m_OffsetY < 0 ? pair[0].Get() : pair[1].Get();
    auto copy = RoundTrip(back);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_EffectName, "effects\\crystalspeed2_fx.vek");
    EXPECT_FLOAT_EQ(copy->m_OffsetY, -23.0f);
    EXPECT_EQ(copy->m_CardNumber, kSpeed);
    EXPECT_EQ(copy->m_Followed.Get(), m_Obj.Get());
    copy = nullptr;
    // The card stops: they linger, a card again within the time keeps them.
    Active(kSpeed, false);
    Frames(0.1f, 15);
    for (const auto& c : pair) EXPECT_TRUE(c->IsInGrid());
    Active(kSpeed, true);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(pair[0]->m_Linger, 2.0f);
    Active(kSpeed, false);
    for (int i = 0; i < 100 && (pair[0]->IsInGrid() || pair[1]->IsInGrid()); ++i) Frame(0.1f);
    for (const auto& c : pair) EXPECT_FALSE(c->IsInGrid());
    // A card number the character has not behaves like an inactive card.
    Vek::RefPtr<KryKnockGFXCtrl> stray(new KryKnockGFXCtrl(32, VekString("effects\\knock_fx.vek"), 250));
    stray->SetFollowPlayer(m_Obj.Get());
    ASSERT_TRUE(m_Dungeon->AddObject(stray.Get(), false));
    Frames(0.1f, 15);
    EXPECT_TRUE(stray->IsInGrid());
    for (int i = 0; i < 100 && stray->IsInGrid(); ++i) Frame(0.1f);
    EXPECT_FALSE(stray->IsInGrid());
    pair.clear();
    stray = nullptr;
    EXPECT_FALSE(KryKnockGFXCtrl::ExistsForCard(kSpeed));
}

TEST_F(ControllerTest, ACardAuraWhoseEffectNoPackageHoldsAsksForItOnce) {
    constexpr s32 kSpeed = 66;
    ASSERT_TRUE(Active(kSpeed, true));
    VekTest::LogCapture log;
    Vek::RefPtr<KryKnockGFXCtrl> aura(new KryKnockGFXCtrl(32, VekString("effects\\no_such_aura_fx.vek"), kSpeed));
    aura->SetFollowPlayer(m_Obj.Get());
    ASSERT_TRUE(m_Dungeon->AddObject(aura.Get(), false));
    Frames(0.1f, 20);
    EXPECT_TRUE(aura->IsInGrid());
    EXPECT_FALSE(aura->m_Effect);
    EXPECT_EQ(log.Count("Effect Resource <effects\\no_such_aura_fx.vek> not found"), 1);
    Active(kSpeed, false);
    for (int i = 0; i < 100 && aura->IsInGrid(); ++i) Frame(0.1f);
    EXPECT_FALSE(aura->IsInGrid());
}

// ---- intro wanderer ---------------------------------------------------------------------

TEST_F(ControllerTest, TheIntroWanderersPhasesRunOnceStartedAndStepOneAtATime) {
    Vek::RefPtr<KryIntroWanderer> w(new KryIntroWanderer("wanderer"));
    EXPECT_EQ(KryIntroWanderer::Get(), w.Get());
    for (int i = 0; i < 10; ++i) w->Update(1.0f);
    EXPECT_EQ(w->m_Phase, 0);
    // 1.0 s, then 4 units at 2.67 a second (1.5 s), then 2.0 s.
    w->m_Phase = 1;
    struct Step {
        f32 m_Dt;
        s32 m_Phase;
    };
    const Step steps[] = {{0.9f, 1}, {0.2f, 2}, {1.35f, 2}, {0.2f, 3}, {1.8f, 3}, {0.3f, 4}, {10.0f, 4}};
    for (const Step& s : steps) {
        w->Update(s.m_Dt);
        EXPECT_EQ(w->m_Phase, s.m_Phase) << s.m_Dt;
    }
    // A long frame moves one phase at most.
    w->m_Phase = 1;
    w->m_PhaseTime = 0;
    w->Update(100.0f);
    EXPECT_EQ(w->m_Phase, 2);
    EXPECT_FLOAT_EQ(w->m_PhaseTime, 0.0f);
    w = nullptr;
    EXPECT_EQ(KryIntroWanderer::Get(), nullptr);
}

}  // namespace
}  // namespace KryTest
