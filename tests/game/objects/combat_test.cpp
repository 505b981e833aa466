// The close-combat objects on the game level: a swing without a target
// only fades; an awake monster that is never hit is missed unless the blow
// cannot miss, a sleeping one always is hit; throws keep their speed and
// arc by length and report a carried object that died of the start
// damage; the hero's stun is a game of catching stars that ends it; a
// floating text fades on its clock; orbs wait for the hero and heal him.

#include "engine/core/object/app_object.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/objects/kry_collect_effects.h"
#include "game/objects/kry_combat_objects.h"
#include "game/objects/kry_dropped_orb.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_stun_objs.h"
#include "game/objects/kry_swist_obj.h"
#include "game/objects/kry_throw_control.h"
#include "game/spells/kry_spell_objects.h"
#include "tests/game/objects/objects_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace KryTest {
namespace {

class Combat : public ObjectsTest {};

TEST_F(Combat, ASwingWithoutATargetOnlyFadesAndGoes) {
    KrySwistObj* swing = KrySwistObj::Strike(m_Dungeon.Get(), nullptr, 0, 0, {1, 0, 0}, nullptr, 666, 1.0f);
    ASSERT_TRUE(swing);
    Vek::RefPtr<KrySwistObj> hold(swing);
    Frames(0.05f, 20);
    EXPECT_FALSE(swing->IsInGrid());
    EXPECT_FALSE(swing->m_Resolved);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(Combat, AnAwakeMonsterNeverHitIsMissedUnlessTheBlowCannotMiss) {
    struct Case {
        bool m_Awake;
        u32 m_Flags;
        bool m_Hit;
    };
    for (const Case& c : {Case{true, 0, false}, Case{true, KrySwistObj::kCannotMiss, true}, Case{false, 0, true}}) {
        KryMonsterObj* m = Place(301, 500, 400, 10);
        ASSERT_TRUE(m);
        m->m_TypeData->m_ChanceToBeHit = 0;
        if (c.m_Awake) m->Trigger(0, m_Obj.Get(), false);
        ASSERT_EQ(m->IsTriggered(), c.m_Awake);
        ASSERT_TRUE(KrySwistObj::Strike(m_Dungeon.Get(), m, 0, c.m_Flags, {1, 0, 0}, nullptr, 666, 1.0f));
        Frames(0.05f, 4);
        EXPECT_EQ(m->m_Hearts < 10, c.m_Hit) << c.m_Awake << " " << c.m_Flags;
        const std::vector<std::string> texts = Texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string(Vek::Root::Get()->GetString(VekString("dung_miss")).c_str())), c.m_Hit ? 0 : 1);
        OnlyHero();
    }
}

// The blow's chance follows the hero's difficulty and what the slotted
// cards add against the monster's family; on a frozen monster the legendary
// frozen-damage parameters multiply the damage.
TEST_F(Combat, TheHitChanceFollowsDifficultyAndFamilyAndTheFrozenTakeMore) {
    struct Case {
        u8 m_Difficulty;
        f32 m_Factor, m_FamilyBonus;
        s32 m_Chance;
    };
    KryPassiveBonusRecord& bonus = m_Game->m_PassiveBonus;
    // Type 301 is of family 3 (ghosts, word 13).
    for (const Case& c :
         {Case{2, 0.8f, 0, 40}, Case{0, 1.2f, 0, 60}, Case{1, 1.0f, 0.2f, 60}, Case{1, 1.0f, 0.9f, 95}}) {
        KryMonsterObj* m = Place(301, 500, 400, 10);
        ASSERT_TRUE(m);
        m->m_TypeData->m_ChanceToBeHit = 50;
        m_Hero->m_Difficulty = c.m_Difficulty;
        m_Game->m_DifficultyMultipliers[0][c.m_Difficulty] = c.m_Factor;
        bonus.Clear();
        bonus.SetFloat(KryPassiveBonusRecord::kFamilyDamageBonus + 2, c.m_FamilyBonus);
        bonus.SetFloat(KryPassiveBonusRecord::kFamilyDamageBonus + 3, 5.0f);
        KrySwistObj* swing = KrySwistObj::Strike(m_Dungeon.Get(), m, 0, 0, {1, 0, 0}, nullptr, 666, 1.0f);
        ASSERT_TRUE(swing);
        EXPECT_EQ(swing->GetHitChance(m), c.m_Chance) << int(c.m_Difficulty) << " " << c.m_FamilyBonus;
        OnlyHero();
    }
    for (const s32 frozenParams : {0, 2}) {
        KryMonsterObj* m = Place(301, 500, 400, 10);
        ASSERT_TRUE(m);
        m->m_TypeData->m_ChanceToBeHit = 100;
        m->SetFrozen(nullptr, true);
        ASSERT_TRUE(m->IsFrozen());
        bonus.Clear();
        bonus.SetFloat(u32(KryPassiveBonusRecord::LegendChanceWord(79)), f32(frozenParams));
        ASSERT_TRUE(
            KrySwistObj::Strike(m_Dungeon.Get(), m, 0, KrySwistObj::kCannotMiss, {1, 0, 0}, nullptr, 666, 1.0f));
        Frames(0.05f, 4);
        EXPECT_EQ(s32(m->m_Hearts), 10 - (1 + frozenParams)) << frozenParams;
        OnlyHero();
    }
}

TEST_F(Combat, AThrowKeepsItsSpeedAndArcByLengthAndAThrowOfTheDeadIsRefused) {
    struct Case {
        f32 m_Length;
        f32 m_Speed, m_Height;
    };
    // Length 0 counts as 1: 2.5 a second; 300: 650; 5000: 3000 and the highest arc.
    for (const Case& c : {Case{0, 2.5f, 70}, Case{300, 650, 70}, Case{500, 750, 100}}) {
        KryMonsterObj* m = Place(101, 300, 400, 10);
        ASSERT_TRUE(m);
        Vek::RefPtr<KryThrowControlObj> t(new KryThrowControlObj());
        ASSERT_TRUE(t->TrySetupThrow(m, m_Dungeon.Get(), 0, 1.0f, 1.0f, KryDamageRecord{0, 0, 0}, true,
                                     300 + c.m_Length, 400)) << c.m_Length;
        EXPECT_FLOAT_EQ(t->m_Speed, c.m_Speed) << c.m_Length;
        EXPECT_FLOAT_EQ(t->m_ArcHeight, c.m_Height) << c.m_Length;
        EXPECT_FLOAT_EQ(t->GetHeight(), 0.0f);
        t->m_Travelled = 0.5f * t->m_Distance;
        EXPECT_FLOAT_EQ(t->GetHeight(), c.m_Height) << "the peak halfway";
        OnlyHero();
    }
    Vek::RefPtr<KryThrowControlObj> far(new KryThrowControlObj());
    KryMonsterObj* m = Place(101, 150, 400, 10);
    far->m_Distance = 5000;
    ASSERT_TRUE(far->TrySetupThrow(m, m_Dungeon.Get(), 0, 1.0f, 1.0f, KryDamageRecord{0, 0, 0}, true, 5150, 400));
    EXPECT_FLOAT_EQ(far->m_Speed, 3000.0f);
    EXPECT_FLOAT_EQ(far->m_ArcHeight, 650.0f);
    OnlyHero();

    // The start damage kills it: nothing is carried and no spot stays reserved.
    KryMonsterObj* frail = Place(101, 300, 400, 1);
    Vek::RefPtr<KryThrowControlObj> t(new KryThrowControlObj());
    EXPECT_FALSE(t->TrySetupThrow(frail, m_Dungeon.Get(), KryThrowControlBaseObj::kStartDamage, 1.0f, 1.0f,
                                  KryDamageRecord{5, 0, 0}, true, 600, 400));
    EXPECT_TRUE(All<KryReservedSpaceObj>().empty());
    EXPECT_FALSE(frail->GetThrowControl());
}

// The interface layer the stun's layer goes into.
class StunHud : public Vek::AppObject {
public:
    StunHud() : Vek::AppObject("hud") {
        SetGroupCount(1);
        SetGroup(0, &m_Children);
    }
    Vek::AppObjectGroup m_Children;
};

class StunCatching : public Combat {
protected:
    void SetUp() override {
        Combat::SetUp();
        s_Hud = new StunHud();
        KryGetGameHooks().m_HudLayer = [] { return static_cast<Vek::AppObject*>(s_Hud.Get()); };
        UseGlobals({{"stun_player_stars", 2.0f}});
    }
    void TearDown() override {
        KryGetGameHooks().m_HudLayer = nullptr;
        s_Hud->ReleaseGroups(false);
        s_Hud = nullptr;
        Combat::TearDown();
    }
    static inline Vek::RefPtr<StunHud> s_Hud;
};

TEST_F(StunCatching, TheHerosStunLastsUntilEveryStarIsCaught) {
    ASSERT_TRUE(m_Obj->Stun(nullptr, 1.0f));
    EXPECT_EQ(m_Obj->m_State, KryPlayerObj::kStateStunned);
    KryStunLayer* layer = KryStunLayer::Get();
    ASSERT_TRUE(layer);
    ASSERT_EQ(layer->m_Stars.size(), 2u);
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    input.m_CursorX = input.m_CursorY = -5000;
    for (int i = 0; i < 20; ++i) {
        layer->Update(0.1f);
        Frame(0.1f);
    }
    EXPECT_EQ(m_Obj->m_State, KryPlayerObj::kStateStunned) << "no star caught";
    for (size_t k = 0; k < layer->m_Stars.size(); ++k) {
        const Vek::Point2D_f32 p = layer->GetStarPosition(layer->m_Stars[k], layer->m_Elapsed + 0.05f);
        input.m_CursorX = s32(p.m_X);
        input.m_CursorY = s32(p.m_Y);
        layer->Update(0.05f);
        EXPECT_GE(layer->m_Stars[k].m_Capture, 0.0f) << k;
    }
    // The layer fades out in half a second and goes; the stun ends half a
    // second later.
    for (int i = 0; i < 12; ++i) {
        if (KryStunLayer* l = KryStunLayer::Get()) l->Update(0.1f);
        Frame(0.1f);
    }
    EXPECT_FALSE(KryStunLayer::Get()) << "the layer went";
    EXPECT_NE(m_Obj->m_State, KryPlayerObj::kStateStunned);
}

// A heal over time: one heart a tick, the ticks spread over a second with
// the first at once, each showing the heal on the monster, under a warm
// light that is not saved and ends with the controller.
class Healing : public Combat {
protected:
    void SetUp() override {
        Combat::SetUp();
        s_Effects.clear();
        m_MakeFx = KryGetDungeonHooks().m_MakePartFx;
        KryGetDungeonHooks().m_MakePartFx = [](const char* effect, f32) -> KryDungObj* {
            s_Effects.push_back(effect);
            return nullptr;
        };
    }
    void TearDown() override {
        KryGetDungeonHooks().m_MakePartFx = m_MakeFx;
        Combat::TearDown();
    }
    // Out of the hero's reach.
    KryMonsterObj* Hurt(u8 hearts) {
        KryMonsterObj* m = Place(401, 1000, 400, 10);
        if (m) m->m_Hearts = hearts;
        return m;
    }
    KryHealCtrlObj* Heal(KryDungObj* target, s32 ticks) {
        Vek::RefPtr<KryHealCtrlObj> heal(new KryHealCtrlObj(ticks));
        heal->SetTarget(target);
        return m_Dungeon->AddObject(heal.Get(), false) ? heal.Get() : nullptr;
    }
    s32 HealEffects() const {
        return s32(std::count(s_Effects.begin(), s_Effects.end(), "effects\\dung_char_heal_small_fx.vek"));
    }
    static inline std::vector<std::string> s_Effects;
    KryDungObj* (*m_MakeFx)(const char*, f32) = nullptr;
};

TEST_F(Healing, AHealTicksOverASecondUnderAWarmLight) {
    KryMonsterObj* m = Hurt(4);
    ASSERT_TRUE(m);
    Vek::RefPtr<KryHealCtrlObj> heal(Heal(m, 3));
    ASSERT_TRUE(heal);
    Frames(0.05f, 1);
    EXPECT_EQ(m->m_Hearts, 5) << "the first tick on the first update";
    EXPECT_EQ(HealEffects(), 1);
    EXPECT_FLOAT_EQ(m->m_HeartsAnim, 1.0f);
    auto* light = Vek::VekCast<KryLightFXObj>(heal->m_LightFx.Get());
    ASSERT_TRUE(light);
    EXPECT_EQ(light->m_Target.Get(), m);
    EXPECT_FALSE(light->m_Flags & kDungObjSerializable);
    EXPECT_EQ(light->m_Color.m_Value, 0xB9FFE1B9u);
    Frames(0.05f, 12);
    EXPECT_EQ(m->m_Hearts, 6) << "the second after a third of a second";
    Frames(0.05f, 8);
    EXPECT_EQ(m->m_Hearts, 7);
    EXPECT_EQ(HealEffects(), 3);
    EXPECT_FALSE(heal->IsInGrid()) << "done on the update after its last tick";
    EXPECT_FLOAT_EQ(light->m_Keep, 0.0f) << "its light fades out";
    Frames(0.05f, 20);
    EXPECT_EQ(m->m_Hearts, 7);
    // A long frame runs every tick due in it.
    OnlyHero();
    m = Hurt(2);
    heal = Heal(m, 4);
    Frames(0.6f, 1);
    EXPECT_EQ(m->m_Hearts, 5);
    // Only a monster is healed.
    Vek::RefPtr<KryHealCtrlObj> none(Heal(m_Obj.Get(), 2));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->m_Target.Get());
    Frames(0.05f, 1);
    EXPECT_FALSE(none->IsInGrid());
}

TEST_F(Healing, AHiddenMonsterHealsUnseenAndAReloadedHealGoesOn) {
    KryMonsterObj* m = Hurt(2);
    ASSERT_TRUE(m);
    Vek::RefPtr<KryHealCtrlObj> heal(Heal(m, 5));
    Frames(0.05f, 1);
    Vek::RefPtr<KryDungObj> light(heal->m_LightFx.Get());
    ASSERT_TRUE(light);
    m->m_Flags |= 0x20000;
    Frames(0.05f, 4);
    EXPECT_FALSE(heal->m_LightFx.Get()) << "the light is let go";
    EXPECT_FLOAT_EQ(Vek::VekCast<KryLightFXObj>(light.Get())->m_Keep, 0.0f);
    EXPECT_EQ(m->m_Hearts, 4) << "it still heals";
    EXPECT_EQ(HealEffects(), 1) << "unseen";
    m->m_Flags &= ~0x20000u;
    Frames(0.05f, 1);
    EXPECT_TRUE(heal->m_LightFx.Get()) << "a new light once it shows again";

    Vek::RefPtr<KryDungeon> loaded = Reload();
    ASSERT_TRUE(loaded);
    std::vector<KryHealCtrlObj*> back = All<KryHealCtrlObj>(loaded.Get());
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->m_Ticks, heal->m_Ticks);
    EXPECT_FLOAT_EQ(back[0]->m_Interval, 0.2f);
    EXPECT_FLOAT_EQ(back[0]->m_Accumulator, heal->m_Accumulator);
    EXPECT_TRUE(KryAs<KryIMonster>(back[0]->m_Target.Get()));
    EXPECT_FALSE(back[0]->m_LightFx.Get()) << "made anew on its next update";
    EXPECT_TRUE(All<KryLightFXObj>(loaded.Get()).empty()) << "the light is not saved";
    loaded->ClearAllObjects();

    // Records beyond a skill's ticks or without their times are refused.
    Vek::RefPtr<KryHealCtrlObj> copy(new KryHealCtrlObj());
    for (int bad = 0; bad < 3; ++bad) {
        Vek::RefPtr<KryHealCtrlObj> r(new KryHealCtrlObj(2));
        if (bad == 0) r->m_Ticks = 1000;
        if (bad == 1) r->m_Interval = std::numeric_limits<f32>::quiet_NaN();
        if (bad == 2) r->m_Accumulator = -1.0f;
        EXPECT_FALSE(CopyRecord(r.Get(), copy.Get())) << bad;
    }
}

// Out of a stun, the hero stands and acts: a stun in the next three
// seconds is shaken off (a boss that stuns with its charges held him
// stunned, stun after stun).
TEST_F(StunCatching, AHeroJustOutOfAStunShakesOffTheNextForThreeSeconds) {
    ASSERT_TRUE(m_Obj->Stun(nullptr, 1.0f));
    KryStunLayer::CatchAll();
    for (int i = 0; i < 20 && m_Obj->m_State == KryPlayerObj::kStateStunned; ++i) {
        if (KryStunLayer* l = KryStunLayer::Get()) l->Update(0.1f);
        Frame(0.1f);
    }
    ASSERT_EQ(m_Obj->m_State, KryPlayerObj::kStateStanding);
    Frames(0.1f, 25);
    {
        VekTest::LogCapture log;
        EXPECT_FALSE(m_Obj->Stun(nullptr, 1.0f));
        EXPECT_TRUE(log.Contains("Stun avoided"));
    }
    EXPECT_EQ(m_Obj->m_State, KryPlayerObj::kStateStanding);
    Frames(0.1f, 6);
    EXPECT_TRUE(m_Obj->Stun(nullptr, 1.0f));
    EXPECT_EQ(m_Obj->m_State, KryPlayerObj::kStateStunned);
}

TEST_F(Combat, AFloatingTextFadesOnItsClockAndGoes) {
    Vek::RefPtr<KryTextObj> text(new KryTextObj(8));
    text->Setup(120.0f, VekString("+5"), Vek::Color(0xFFFFFFFFu), 1.5f, nullptr);
    text->SetPos(500, 400);
    ASSERT_TRUE(m_Dungeon->AddObject(text.Get(), false));
    std::vector<f32> alphas;
    for (int i = 0; i < 7; ++i) {
        alphas.push_back(text->Fade());
        Frame(0.25f);
    }
    EXPECT_EQ(alphas, (std::vector<f32>{0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.0f}));
    EXPECT_FALSE(text->IsInGrid()) << "gone at 1.5 s";
}

TEST_F(Combat, AnOrbWaitsForTheHeroAndHealsHim) {
    m_Hero->m_HitPoints = 5;
    Vek::RefPtr<KryDroppedOrbObj> orb(new KryDroppedOrbObj());
    orb->Launch(true, 0, 700, 400, 0.0f, 40.0f);
    ASSERT_TRUE(m_Dungeon->AddObject(orb.Get(), false));
    KryMonsterObj* spider = Place(301, 800, 400, 3);
    EXPECT_FALSE(orb->AttractTo(spider)) << "still bouncing";
    Frames(0.5f, 20);
    EXPECT_TRUE(orb->IsInGrid()) << "lifetime 0: it never expires";
    // The cursor over it: the level's hover test marks it.
    ASSERT_TRUE(orb->HitTest(m_Dungeon.Get(), orb->m_X, orb->m_Y - 5.0f, true, false));
    m_Dungeon->m_Hovered.Reset(orb.Get());
    Frame(0.05f);
    m_Dungeon->m_Hovered.Reset();
    EXPECT_EQ(m_Hero->m_HitPoints, 6);
    EXPECT_FALSE(orb->IsInGrid());
}

}  // namespace
}  // namespace KryTest
