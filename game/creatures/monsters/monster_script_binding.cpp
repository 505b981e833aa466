// The monster's methods and the mover factories as the monster scripts call
// them, bound to the game's script interface (the dungeon's start-up binds
// the level's and the dungeon objects' calls); and the library's start-up.

#include "engine/animation/hier_mover.h"
#include "engine/core/root/color.h"
#include "engine/core/root/point.h"
#include "engine/core/root/root_hooks.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kry_generic_effect_params.h"
#include "game/app/kry_script_interface.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/creatures/kry_creatures.h"
#include "game/creatures/monsters/kry_monster_boss.h"
#include "game/creatures/monsters/kry_monster_casting_obj.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/movers/action_movers.h"
#include "game/creatures/movers/appear_movers.h"
#include "game/creatures/movers/color_movers.h"
#include "game/creatures/movers/fade_movers.h"
#include "game/creatures/movers/floor_appear_movers.h"
#include "game/creatures/movers/jitter_movers.h"
#include "game/creatures/movers/jump_movers.h"
#include "game/creatures/movers/sequence_movers.h"
#include "game/creatures/movers/teleport_movers.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_throw_control.h"

#include <string>

using namespace AngelScript;

// The table is built on the first call, so code that runs during static initialisation can use it
// too. Everyone gets the same object by reference, and a change to a hook is seen by later callers
// at once.
KryMonsterHooks& KryGetMonsterHooks() {
    static KryMonsterHooks hooks;
    return hooks;
}

namespace {

// The cast is unchecked, so this belongs only in entries bound to KryMonsterObj. The mover
// factories are global functions and have no object to return.
KryMonsterObj* Self(asIScriptGeneric* g) { return static_cast<KryMonsterObj*>(g->GetObject()); }
// Arguments count from zero and leave the object out. Nothing ties the index or the getter to the
// declaration string, so a change to a declaration must be matched by hand in its handler.
f32 F(asIScriptGeneric* g, asUINT i) { return g->GetArgFloat(i); }
bool B(asIScriptGeneric* g, asUINT i) { return g->GetArgByte(i) != 0; }
// The reference points to the script engine's argument, which lasts only for the call. Handlers
// copy the coordinates out or pass them on at once.
const Vek::Point2D_f32& P(asIScriptGeneric* g, asUINT i) {
    return *static_cast<const Vek::Point2D_f32*>(g->GetArgObject(i));
}
Vek::Color C(asIScriptGeneric* g, asUINT i) { return *static_cast<const Vek::Color*>(g->GetArgObject(i)); }
void RetBool(asIScriptGeneric* g, bool v) { g->SetReturnByte(v ? 1 : 0); }
// A new mover handed to the script; the script's handle takes the reference.
void RetMover(asIScriptGeneric* g, Vek::HierMover* m) { g->SetReturnAddress(m); }

// An empty m_Type marks a global function; otherwise it names the script class that gets the
// method. The handlers are lambdas without captures, which is what lets them convert to the plain
// function pointer in m_Fn.
struct Binding {
    const char* m_Type;
    const char* m_Decl;
    asGENFUNC_t m_Fn;
};

// The declaration is what scripts compile against, defaults included, so a handler finds every
// declared argument filled in even if the script left it out. Changing a name, a type or a default
// here changes what existing scripts mean. Some handlers adjust a value on the way: a speed_mult
// of 1 in CreateJumpFlexMover reaches the mover as 8.
const Binding kBindings[] = {
    // The monster.
    {"KryMonsterObj", "KryMonsterState GetState() const",
     [](asIScriptGeneric* g) { g->SetReturnDWord(Self(g)->m_State); }},
    {"KryMonsterObj", "KryMonsterState GetState()", [](asIScriptGeneric* g) { g->SetReturnDWord(Self(g)->m_State); }},
    {"KryMonsterObj", "bool IsTriggered()", [](asIScriptGeneric* g) { RetBool(g, Self(g)->IsTriggered()); }},
    {"KryMonsterObj", "bool IsUnpacked()", [](asIScriptGeneric* g) { RetBool(g, Self(g)->IsUnpacked()); }},
    {"KryMonsterObj", "bool IsDead()", [](asIScriptGeneric* g) { RetBool(g, Self(g)->IsDead()); }},
    {"KryMonsterObj", "bool IsAcceptingDamage(bool poison_tick = false)",
     [](asIScriptGeneric* g) { RetBool(g, Self(g)->IsAcceptingDamage(B(g, 0))); }},
    {"KryMonsterObj", "f32 GetMoveSpeed()", [](asIScriptGeneric* g) { g->SetReturnFloat(Self(g)->GetMoveSpeed()); }},
    {"KryMonsterObj", "f32 GetScale()", [](asIScriptGeneric* g) { g->SetReturnFloat(Self(g)->GetScale()); }},
    {"KryMonsterObj", "void SetScale(f32=1.0f)", [](asIScriptGeneric* g) { Self(g)->SetScale(F(g, 0)); }},
    {"KryMonsterObj", "bool IsSlowed()", [](asIScriptGeneric* g) { RetBool(g, Self(g)->IsSlowed()); }},
    {"KryMonsterObj", "bool IsFrozen()", [](asIScriptGeneric* g) { RetBool(g, Self(g)->IsFrozen()); }},
    {"KryMonsterObj", "bool IsPoison()", [](asIScriptGeneric* g) { RetBool(g, Self(g)->IsPoisonMonster()); }},
    {"KryMonsterObj", "bool IsFire()", [](asIScriptGeneric* g) { RetBool(g, Self(g)->IsFireMonster()); }},
    {"KryMonsterObj", "bool IsIce()", [](asIScriptGeneric* g) { RetBool(g, Self(g)->IsIceMonster()); }},
    {"KryMonsterObj", "f32 GetThrowRemainingDuration()",
     [](asIScriptGeneric* g) { g->SetReturnFloat(Self(g)->GetThrowRemainingDuration()); }},
    {"KryMonsterObj", "bool IsThrowable()", [](asIScriptGeneric* g) { RetBool(g, Self(g)->IsThrowable()); }},
    {"KryMonsterObj", "bool HasThrowStyle(KryThrowStyle ts)",
     [](asIScriptGeneric* g) { RetBool(g, Self(g)->HasThrowStyle(g->GetArgDWord(0))); }},
    {"KryMonsterObj", "bool IsMelee()", [](asIScriptGeneric* g) { RetBool(g, Self(g)->IsMelee()); }},
    {"KryMonsterObj", "bool IsCastingNonDisp()", [](asIScriptGeneric* g) { RetBool(g, Self(g)->IsCastingNonDisp()); }},
    {"KryMonsterObj", "bool IsBoss()", [](asIScriptGeneric* g) { RetBool(g, Self(g)->IsBoss()); }},
    {"KryMonsterObj", "s8 GetBossCurState()",
     [](asIScriptGeneric* g) { g->SetReturnByte(u8(Self(g)->GetBossCurState())); }},
    {"KryMonsterObj", "u32 GetBossCurStateID()",
     [](asIScriptGeneric* g) { g->SetReturnDWord(Self(g)->GetBossCurStateID()); }},
    {"KryMonsterObj", "bool IsTriggerSkillUsed()",
     [](asIScriptGeneric* g) { RetBool(g, Self(g)->IsTriggerSkillUsed()); }},
    {"KryMonsterObj", "void AppearFromGround(const string &in, f32, bool=false)",
     [](asIScriptGeneric* g) {
         // The name is passed as a pointer into the script's string and is valid only during the
         // call; a callee that needs it longer has to copy it.
         const auto* name = static_cast<const std::string*>(g->GetArgObject(0));
         Self(g)->AppearFromGround(name->c_str(), F(g, 1), B(g, 2));
     }},
    {"KryMonsterObj", "void BounceAppear(f32=125.0f)", [](asIScriptGeneric* g) { Self(g)->BounceAppear(F(g, 0)); }},
    {"KryMonsterObj", "void ElasticAppear()", [](asIScriptGeneric* g) { Self(g)->ElasticAppear(); }},
    {"KryMonsterObj", "void BounceScaleAppear(void)", [](asIScriptGeneric* g) { Self(g)->BounceScaleAppear(); }},
    {"KryMonsterObj", "void GenericEffect(GenericEffectParams &in)",
     [](asIScriptGeneric* g) {
         Self(g)->GenericEffect(*static_cast<const GenericEffectParams*>(g->GetArgAddress(0)));
     }},
    {"KryMonsterObj", "HierMover@+ InsertFallDownMover(f32=150.f, bool=false, f32=1.f)",
     [](asIScriptGeneric* g) { g->SetReturnAddress(Self(g)->InsertFallDownMover(F(g, 0), B(g, 1), F(g, 2))); }},
    {"KryMonsterObj", "HierMover@+ InsertAccelMover(Point2D_f32, f32=1.f)",
     [](asIScriptGeneric* g) {
         // The point counts as one argument although it is unpacked into two floats, so the float
         // after it has index 1 and not 2.
         const Vek::Point2D_f32& a = P(g, 0);
         g->SetReturnAddress(Self(g)->InsertAccelMover(a.m_X, a.m_Y, F(g, 1)));
     }},
    {"KryMonsterObj", "void DisappearCustom(HierMover@+, f32=0.f)",
     [](asIScriptGeneric* g) { Self(g)->DisappearCustom(static_cast<Vek::HierMover*>(g->GetArgObject(0)), F(g, 1)); }},
    {"KryMonsterObj", "void AppearCustom(HierMover@+, f32=1.0f)",
     [](asIScriptGeneric* g) { Self(g)->AppearCustom(static_cast<Vek::HierMover*>(g->GetArgObject(0)), F(g, 1)); }},
    {"KryMonsterObj", "void TeleportEffect(bool appear)",
     [](asIScriptGeneric* g) { Self(g)->TeleportEffect(B(g, 0)); }},
    {"KryMonsterObj",
     "void Say(const string &in, const string& in='', SpeakerIcon icon_id = SPEAKER_GENERIC_MONSTER, bool "
     "high_priority = false)",
     [](asIScriptGeneric* g) {
         // Both texts are pointers into script strings that live for this call only. The icon is
         // an enum and is read as a 32-bit value, the priority flag as a byte.
         const auto* key = static_cast<const std::string*>(g->GetArgObject(0));
         const auto* second = static_cast<const std::string*>(g->GetArgObject(1));
         Self(g)->Say(key->c_str(), second->c_str(), g->GetArgDWord(2), B(g, 3));
     }},
    {"KryMonsterObj", "f32 GetAngerRatio()", [](asIScriptGeneric* g) { g->SetReturnFloat(Self(g)->GetAngerRatio()); }},
    // Mover factories.
    {"", "HierMover@+ CreateHitMover(f32=4.0f,f32=4.0f)",
     [](asIScriptGeneric* g) { RetMover(g, new KryHitMover(F(g, 0), F(g, 1), Vek::Color(0xFFFF0000u))); }},
    {"", "HierMover@+ CreateWalkMover(f32 multi, KryDungSoundType foot_sound, KryDungObj@+ owner)",
     [](asIScriptGeneric* g) {
         // The sound is a script enum, read as 32 bits and turned into a signed number. The owner
         // comes as an untyped pointer, so the cast relies on the declaration naming KryDungObj. A
         // null handle in the script arrives here as a null owner.
         RetMover(g,
                  new PlayerWalkMover(F(g, 0), s32(g->GetArgDWord(1)), static_cast<KryDungObj*>(g->GetArgObject(2))));
     }},
    {"", "HierMover@+ CreateBounceAppearMover(f32 height, f32 duration=1.0f)",
     [](asIScriptGeneric* g) { RetMover(g, new KryAppearBounceMover(F(g, 0), F(g, 1))); }},
    {"", "HierMover@+ CreateFloorAppearMover(f32 height)",
     [](asIScriptGeneric* g) { RetMover(g, new KryFloorAppearMover(F(g, 0), 10)); }},
    {"", "HierMover@+ CreateBounceScaleAppearMover(void)",
     [](asIScriptGeneric* g) { RetMover(g, new KryAppearScaleMover()); }},
    {"", "HierMover@+ CreateActionMover(Point2D_f32 delta,f32 speed=1.0f,u8 num_actions=1)",
     [](asIScriptGeneric* g) {
         // The script gives the delta first, but the mover takes the speed first, hence argument 1
         // before the coordinates. The number of actions is declared as u8 and must be read as a
         // byte.
         const Vek::Point2D_f32& d = P(g, 0);
         RetMover(g, new KryActionMover(F(g, 1), d.m_X, d.m_Y, g->GetArgByte(2)));
     }},
    {"", "HierMover@+ CreateDirectionalFadeMover(Point2D_f32 delta,f32 speed=1.0f,bool reverse=false)",
     [](asIScriptGeneric* g) {
         // The order changes here as well: the speed, script argument 1, leads, then come the
         // coordinates of argument 0 and the reverse flag.
         const Vek::Point2D_f32& d = P(g, 0);
         RetMover(g, new KryDirectionalFadeMover(F(g, 1), d.m_X, d.m_Y, B(g, 2)));
     }},
    {"", "HierMover@+ CreateFlyMover(f32 speed_multi)",
     [](asIScriptGeneric* g) { RetMover(g, new KryFlyingMover(F(g, 0))); }},
    {"", "HierMover@+ CreateRotateMover(u8 rot, bool clockwise, f32 duration)",
     [](asIScriptGeneric* g) { RetMover(g, new KryRotateMover(F(g, 2), g->GetArgByte(0), B(g, 1), 0)); }},
    {"", "HierMover@+ CreateFallDownMover(f32 height, bool keel_right, f32 duration)",
     [](asIScriptGeneric* g) { RetMover(g, new KryFallDownMover(F(g, 0), F(g, 2), B(g, 1), 0)); }},
    {"", "HierMover@+ CreateAccelMover(Point2D_f32 accel, f32 duration)",
     [](asIScriptGeneric* g) {
         // The mover wants the duration, a second number fixed at zero here, and then the
         // acceleration. All of these are plain numbers, so the compiler would accept a swapped
         // pair without complaint.
         const Vek::Point2D_f32& a = P(g, 0);
         RetMover(g, new KryAccelMover(F(g, 1), 0, a.m_X, a.m_Y));
     }},
    {"", "HierMover@+ CreateFadeMover(bool fade_in, f32 duration)",
     [](asIScriptGeneric* g) { RetMover(g, new KryFadeMover(F(g, 1), 0, B(g, 0))); }},
    {"", "HierMover@+ CreateDisappearSpiderStyleMover(f32 height, f32 duration)",
     [](asIScriptGeneric* g) { RetMover(g, new KryDisappearSpiderStyleMover(F(g, 0), F(g, 1))); }},
    {"", "HierMover@+ CreateStompMover(int num_stomps, int num_legs, f32 speed, f32 scale=1.0f)",
     [](asIScriptGeneric* g) {
         // Script ints are fetched as unsigned 32-bit values; the casts restore the sign, so a
         // script's -1 arrives as -1.
         RetMover(g, new KryLegStompMover(s32(g->GetArgDWord(0)), s32(g->GetArgDWord(1)), F(g, 2), F(g, 3)));
     }},
    {"", "HierMover@+ CreateTeleportMover(bool appear, Point2D_f32 monst_pos)",
     [](asIScriptGeneric* g) {
         // The script chooses just the direction and the position. The leading 1.0f and the false
         // after the flag are fixed for each teleport mover made this way.
         const Vek::Point2D_f32& p = P(g, 1);
         RetMover(g, new KryTeleportMover(1.0f, B(g, 0), false, p.m_X, p.m_Y));
     }},
    {"", "HierMover@+ CreateElasticBounceFallMover(f32 height, f32 mid_height, f32 time=1.f, f32 mid_time=0.8f)",
     [](asIScriptGeneric* g) { RetMover(g, new KryAppearEalasticBounceMover(F(g, 0), F(g, 1), F(g, 2), F(g, 3))); }},
    {"", "HierMover@+ CreateConstantScaleMover(f32 scale)",
     [](asIScriptGeneric* g) { RetMover(g, new KryConstantScaleMover(F(g, 0))); }},
    {"", "HierMover@+ CreateSmoothFallMover(f32 height, f32 fall_duration, f32 bounce_height, f32 bounce_duration)",
     [](asIScriptGeneric* g) { RetMover(g, new KryAppearSmoothFallMover(600.0f, F(g, 1), F(g, 2), F(g, 3), 1)); }},
    {"", "HierMover@+ CreateCastMover(f32 height)",
     [](asIScriptGeneric* g) { RetMover(g, new KryMonsterCastMover()); }},
    {"", "HierMover@+ CreateColorizeMover(Color multi_color, Color add_color, f32 duration, f32 fade_times, f32 delay)",
     [](asIScriptGeneric* g) { RetMover(g, new KryColorizeMover(F(g, 2), C(g, 0), C(g, 1), F(g, 3), F(g, 4))); }},
    {"", "HierMover@+ CreateIdleMover(f32 multi)",
     [](asIScriptGeneric* g) { RetMover(g, new Vek::HierMoverIdle(F(g, 0))); }},
    {"", "HierMover@+ CreateBossIdleMover(f32 multi)",
     [](asIScriptGeneric* g) { RetMover(g, new HierMoverBossIdle(F(g, 0))); }},
    {"",
     "HierMover@+ CreateJumpFlexMover(f32 flex_power=0.25f,f32 speed_mult=1.0f,bool for_player=false, f32 "
     "delay=0.0f)",
     [](asIScriptGeneric* g) { RetMover(g, new KryJumpFlexMover(F(g, 0), F(g, 1) * 8.0f, B(g, 2), F(g, 3))); }},
};

// Guards the one-time installation and is never reset, so the hooks and script bindings are set up
// once per process. It is a plain bool without locking, so the first call must not race with
// another.
bool g_Installed = false;

}  // namespace

// Connects the creature code to the rest of the game: first the creature parts install themselves,
// then the script table is bound, then the hooks of the game, the levels, the dungeon and the
// sparks are filled in. Callers may repeat the call without effect.
void KryInstallCreatures() {
    if (g_Installed) return;
    // Set before the work starts, so a call that comes back here during the installation returns
    // at once and does not bind the table twice.
    g_Installed = true;
    KryInstallMonsterDeath();
    KryInstallMonsterOverlay();
    KryInstallMonsterCasting();
    KryInstallCharacterHooks();
    KryInstallPlayerRunHooks();
    KryInstallSoundwaves();
    // Binds the table from top to bottom. The strings handed over are literals, so their pointers
    // stay valid for the whole run.
    for (const Binding& b : kBindings) KryScript::Bind(b.m_Type, b.m_Decl, b.m_Fn);
    // The game's boss of a level: any fitting boss, none left out.
    Vek::SetHookIfEmpty(KryGetFlexiGameHooks().m_PickBossType, +[](u8 level, Vek::RandomEngine& random) {
        // The null pointer and the zero after it pass no list of bosses to leave out.
        return KryPickBossType(level, random, nullptr, 0, true);
    });
    KryGameHooks& game = KryGetGameHooks();
    // A purge handler that is already set stays, and this one hands back the result of Purge. The
    // dungeon's hook of the same name, set below, is replaced in any case and drops that result.
    if (!game.m_PurgeMonsterTypes) game.m_PurgeMonsterTypes = [] { return KryMonsterTypeData::Purge(); };
    // The level places spawns by the radius their monsters will have.
    KryDungeonHooks& dungeon = KryGetDungeonHooks();
    // A level that asks for it drops the cached types as it goes.
    dungeon.m_PurgeMonsterTypes = [] { KryMonsterTypeData::Purge(); };
    // Tested first so that a radius lookup set earlier keeps its place.
    if (!dungeon.m_GetMonsterTypeRadius)
        dungeon.m_GetMonsterTypeRadius = [](u16 type) {
            // The RefPtr holds the type data while its radius is read and lets go of it when the
            // lambda ends. The type number is reinterpreted as signed, the form that Get is given
            // here.
            Vek::RefPtr<KryMonsterTypeData> data(KryMonsterTypeData::Get(s16(type), 0, -100));
            return data ? data->m_Radius : 20.0f;
        };
    // A summoning spark makes its monster on arrival: its place is kept by
    // the radius of the type at the level; a boss gets its bar; the creature
    // that cast the spark counts the monster among its summons.
    KrySparkHooks& spark = KryGetSparkHooks();
    // The unary plus turns the lambda into a plain function pointer before it is passed on. This
    // lookup uses the level it is given, unlike the dungeon's, which passes a fixed one. The type
    // is narrowed to 16 bits, so it has to fit in that range. A type without data gets a radius of
    // 20.
    Vek::SetHookIfEmpty(spark.m_TypeRadius, +[](s32 type, s32 level) {
        Vek::RefPtr<KryMonsterTypeData> data(KryMonsterTypeData::Get(s16(type), 0, level));
        return data ? data->m_Radius : 20.0f;
    });
    Vek::SetHookIfEmpty(spark.m_ShowBossBar, +[](KryDungObj* obj) {
        auto* monster = Vek::VekCast<KryMonsterObj>(obj);
        // The bar hook is looked up when a boss arrives and not at installation, so it may be set
        // later. While it is empty the boss simply gets no bar.
        if (monster && KryGetMonsterHooks().m_AddBossToBar) KryGetMonsterHooks().m_AddBossToBar(monster);
    });
    Vek::SetHookIfEmpty(spark.m_Summoned, +[](KryDungObj* obj, KryDungObj* summoner, u32 statusBits) {
        // An object that is not a monster is left alone. The status bits are added to those the
        // monster already has and none are cleared.
        auto* monster = Vek::VekCast<KryMonsterObj>(obj);
        if (!monster) return;
        monster->m_Status |= statusBits;
        // The new monster is recorded only when its summoner is itself a monster; with another
        // kind of summoner it still keeps the status bits set above.
        if (auto* caster = Vek::VekCast<KryMonsterObj>(summoner)) caster->m_SkillSummons.push_back(monster);
    });
    if (!dungeon.m_DispelCasting)
        dungeon.m_DispelCasting = [](KryDungObj* obj, KryDungeonBase* level) {
            auto* monster = Vek::VekCast<KryMonsterObj>(obj);
            // The conditional keeps the second cast from reading m_CastingObj through a null
            // monster. If the object is no monster, or its casting object is not of the expected
            // class, nothing is dispelled.
            if (auto* cast = monster ? Vek::VekCast<KryMonsterCastingObj>(monster->m_CastingObj.Get()) : nullptr)
                cast->DispelAllWithLightning(level);
        };
    Vek::SetHookIfEmpty(dungeon.m_DispelCastingByBolts, +[](KryDungObj* obj, KryDungeonBase* level) -> u32 {
        auto* monster = Vek::VekCast<KryMonsterObj>(obj);
        // Stricter than the lightning hook above: a monster that is dead, has no type data or has
        // no skills returns 0 before its casting is looked up. The order matters, as m_Skills is
        // read through m_TypeData.
        if (!monster || monster->IsDead() || !monster->m_TypeData || monster->m_TypeData->m_Skills.empty()) return 0;
        KryMonsterCastingObj* cast = KryMonsterCastingObj::DispellableOf(monster);
        // A monster with nothing to dispel also gives 0, so the caller cannot tell this case from
        // the refusals above.
        return cast ? cast->DispelWithBolts(level) : 0;
    });
    // Thrown figures crouch before the throw and bounce when they land.
    if (!KryThrowControlBaseObj::s_AddJumpMover)
        KryThrowControlBaseObj::s_AddJumpMover = [](KryDungObj* obj, f32 strength, f32 speed, bool hero) {
            // Objects without a visual or a hierarchy instance are skipped, and no mover is
            // created for them. The speed goes in as given, while the script's CreateJumpFlexMover
            // multiplies its own by 8, so the same number means a different speed in the two
            // places.
            auto* visual = Vek::VekCast<KryVisualBaseObj>(obj);
            if (visual && visual->m_HierInst) visual->m_HierInst->InsertMover(new KryJumpFlexMover(strength, speed, hero, 0), true);
        };
    // The hook asks for the count each time it is called, so it follows the cache as types are
    // loaded and purged.
    if (!KryvaneGame::s_StoredMonsterTypesHook)
        KryvaneGame::s_StoredMonsterTypesHook = [] { return KryMonsterTypeData::CachedCount(); };
}
