/*
 * Publishes the game's enumerations, classes, methods and mover factories to AngelScript. The
 * table g_Slots holds the declarations, and Register gives the engine one entry point, Dispatch,
 * for all of them, with the slot's address as auxiliary data. At call time Dispatch runs the
 * slot's implementation or answers with a zero of the return type, so Bind may fill slots before
 * or after Register. The table is static and shared by every engine registered, and its addresses
 * have to stay put while an engine lives. Casts, class getters and GenericEffectParams go to the
 * engine directly, outside the table.
 */
#include "game/app/kry_script_interface.h"

#include "engine/animation/hier_manager.h"
#include "engine/animation/hier_script_interface.h"
#include "engine/core/root/root.h"
#include "engine/core/script/core_script_interface.h"
#include "engine/particles/effect_manager.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_generic_effect_params.h"
#include "game/app/kryvane_game.h"
#include "launcher/core/lum_front_end.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>
#include <string>

using Vek::Root;

namespace KryScript {

namespace {

// The method sets (named after the class whose operations they reach) and
// the global functions ("").
constexpr const char* kGlobal = "";

// Decides which pass registers a slot: RegisterSet takes the methods and RegisterGlobals the
// global functions. A namespace function is passed over by both, so Register adds it by hand.
enum SlotKind : u8 {
    kMethod,
    // A function in the namespace of the set's type.
    kNamespaceFunction,
    kGlobalFunction,
};

// m_Set and m_Text together are the key that FindSlot compares character by character, and m_Text
// is also the declaration AngelScript parses. Even a changed space therefore makes a Bind call
// with the former spelling fail.
struct Slot {
    const char* m_Set;
    const char* m_Text;
    SlotKind m_Kind;
    // Null makes Dispatch give the default answer. It is read on every call, so it can change
    // while scripts are loaded.
    asGENFUNC_t m_Impl;
    // Set by the first call that finds no implementation, so a script calling every frame logs a
    // single line.
    bool m_Warned;
};

// ---- defaults of their own --------------------------------------------

void PreLoadHierarchy(asIScriptGeneric* gen) {
    const auto* path = static_cast<const std::string*>(gen->GetArgObject(0));
    // The reference stays with the script's caller: the hierarchy stays loaded.
    gen->SetReturnByte(Vek::HierarchyManager::Get()->GetHierarchy(*path, true) != nullptr);
}

// Gives back one reference of the kind PreLoadHierarchy leaves with the caller, so two preloads of
// a path take two releases. The answer tells whether the path was found, not whether the hierarchy
// was unloaded.
void ReleaseHierarchy(asIScriptGeneric* gen) {
    const auto* path = static_cast<const std::string*>(gen->GetArgObject(0));
    Vek::Object* found = Vek::HierarchyManager::Get()->FindObject(*path);
    if (found) found->Release();
    gen->SetReturnByte(found != nullptr);
}

void PreLoadEffect(asIScriptGeneric* gen) {
    const auto* path = static_cast<const std::string*>(gen->GetArgObject(0));
    // The result is tested but not released, which leaves a reference for ReleaseEffect to give
    // back.
    gen->SetReturnByte(Vek::EffectManager::Get()->GetEffect(*path, true) != nullptr);
}

void ReleaseEffect(asIScriptGeneric* gen) {
    const auto* path = static_cast<const std::string*>(gen->GetArgObject(0));
    Vek::Object* found = Vek::EffectManager::Get()->FindObject(*path);
    if (found) found->Release();
    gen->SetReturnByte(found != nullptr);
}

void DeltaToDirGeneric(asIScriptGeneric* gen) {
    gen->SetReturnDWord(u32(DeltaToDir(gen->GetArgFloat(0), gen->GetArgFloat(1))));
}

void GetCurTilesetId(asIScriptGeneric* gen) {
    // The game's tileset comes with the game structures; without an open
    // game the answer is 0.
    gen->SetReturnByte(0);
}

void Flash(asIScriptGeneric*) { Root::Get()->Log(Vek::kLogWarning, "Script: flash failed"); }

void ColorizeEnable(asIScriptGeneric*) {
    Root::Get()->Log(Vek::kLogWarning, "Script: dungeon light colorize failed (1)");
}

void ColorizeDisable(asIScriptGeneric*) {
    Root::Get()->Log(Vek::kLogWarning, "Script: dungeon light colorize failed (2)");
}

// ---- the slots, in registration order ---------------------------------

Slot g_Slots[] = {
    // Dungeon-object set.
    {"KryDungObj", "Point2D_f32 GetPos() const", kMethod, nullptr, false},
    {"KryDungObj", "f32 GetRadius() const", kMethod, nullptr, false},
    {"KryDungObj", "bool HasLight() const", kMethod, nullptr, false},
    {"KryDungObj", "void SetLightParams(f32,Color,u8,bool,bool)", kMethod, nullptr, false},
    {"KryDungObj", "bool IsSerializationEnabled()", kMethod, nullptr, false},
    {"KryDungObj", "void SetSerializationEnabled(bool)", kMethod, nullptr, false},
    // Visual set.
    {"KryVisualBaseObj", "bool SetHierarchy(charptr, u8)", kMethod, nullptr, false},
    {"KryVisualBaseObj", "HierHierarchyInstance@ GetHierInst() const", kMethod, nullptr, false},
    // Monster set.
    {"KryMonsterObj", "KryMonsterState GetState() const", kMethod, nullptr, false},
    {"KryMonsterObj", "bool IsTriggered()", kMethod, nullptr, false},
    {"KryMonsterObj", "bool IsUnpacked()", kMethod, nullptr, false},
    {"KryMonsterObj", "bool IsDead()", kMethod, nullptr, false},
    {"KryMonsterObj", "bool IsAcceptingDamage(bool poison_tick = false)", kMethod, nullptr, false},
    {"KryMonsterObj", "f32 GetMoveSpeed()", kMethod, nullptr, false},
    {"KryMonsterObj", "f32 GetScale()", kMethod, nullptr, false},
    {"KryMonsterObj", "void SetScale(f32=1.0f)", kMethod, nullptr, false},
    {"KryMonsterObj", "bool IsSlowed()", kMethod, nullptr, false},
    {"KryMonsterObj", "bool IsFrozen()", kMethod, nullptr, false},
    {"KryMonsterObj", "bool IsPoison()", kMethod, nullptr, false},
    {"KryMonsterObj", "bool IsFire()", kMethod, nullptr, false},
    {"KryMonsterObj", "bool IsIce()", kMethod, nullptr, false},
    {"KryMonsterObj", "f32 GetThrowRemainingDuration()", kMethod, nullptr, false},
    {"KryMonsterObj", "bool IsThrowable()", kMethod, nullptr, false},
    {"KryMonsterObj", "bool HasThrowStyle(KryThrowStyle ts)", kMethod, nullptr, false},
    {"KryMonsterObj", "bool IsMelee()", kMethod, nullptr, false},
    {"KryMonsterObj", "bool IsCastingNonDisp()", kMethod, nullptr, false},
    {"KryMonsterObj", "KryMonsterState GetState()", kMethod, nullptr, false},
    {"KryMonsterObj", "bool IsBoss()", kMethod, nullptr, false},
    {"KryMonsterObj", "s8 GetBossCurState()", kMethod, nullptr, false},
    {"KryMonsterObj", "u32 GetBossCurStateID()", kMethod, nullptr, false},
    {"KryMonsterObj", "bool IsTriggerSkillUsed()", kMethod, nullptr, false},
    {"KryMonsterObj", "void AppearFromGround(const string &in, f32, bool=false)", kMethod, nullptr, false},
    {"KryMonsterObj", "void BounceAppear(f32=125.0f)", kMethod, nullptr, false},
    {"KryMonsterObj", "void ElasticAppear()", kMethod, nullptr, false},
    {"KryMonsterObj", "void BounceScaleAppear(void)", kMethod, nullptr, false},
    {"KryMonsterObj", "void GenericEffect(GenericEffectParams &in)", kMethod, nullptr, false},
    {"KryMonsterObj", "HierMover@+ InsertFallDownMover(f32=150.f, bool=false, f32=1.f)", kMethod, nullptr, false},
    {"KryMonsterObj", "HierMover@+ InsertAccelMover(Point2D_f32, f32=1.f)", kMethod, nullptr, false},
    {"KryMonsterObj", "void DisappearCustom(HierMover@+, f32=0.f)", kMethod, nullptr, false},
    {"KryMonsterObj", "void AppearCustom(HierMover@+, f32=1.0f)", kMethod, nullptr, false},
    {"KryMonsterObj", "void TeleportEffect(bool appear)", kMethod, nullptr, false},
    {"KryMonsterObj",
     "void Say(const string &in, const string& in='', SpeakerIcon icon_id = SPEAKER_GENERIC_MONSTER, bool "
     "high_priority = false)",
     kMethod, nullptr, false},
    {"KryMonsterObj", "f32 GetAngerRatio()", kMethod, nullptr, false},
    // Particle-effect set.
    {"KryPartFXObj", "bool GetFollowFront()", kMethod, nullptr, false},
    {"KryPartFXObj", "void SetFollowFront(bool)", kMethod, nullptr, false},
    {"KryPartFXObj", "bool GetAutoRelease()", kMethod, nullptr, false},
    {"KryPartFXObj", "void SetAutoRelease(bool)", kMethod, nullptr, false},
    {"KryPartFXObj", "f32 GetSplitRange()", kMethod, nullptr, false},
    {"KryPartFXObj", "void SetSplitRange(f32)", kMethod, nullptr, false},
    {"KryPartFXObj", "Point2D_f32 GetEmitterOffset()", kMethod, nullptr, false},
    {"KryPartFXObj", "void SetEmitterOffset(Point2D_f32)", kMethod, nullptr, false},
    {"KryPartFXObj", "void Destroy()", kMethod, nullptr, false},
    {"KryPartFXObj", "void Kill()", kMethod, nullptr, false},
    // Light-effect set.
    {"KryLightFXObj", "f32 GetKeepTime()", kMethod, nullptr, false},
    {"KryLightFXObj", "void SetKeepTime(f32)", kMethod, nullptr, false},
    // Dungeon set.
    {"KryDungeon", "KryPartFXObj@+ AddFxToObj(charptr,KryDungObj@+,bool,bool,f32=0.0f,bool=false)", kMethod, nullptr,
     false},
    {"KryDungeon", "KryPartFXObj@+ AddFxOnPos(charptr,Point2D_f32,f32=0.0f,bool=false)", kMethod, nullptr, false},
    {"KryDungeon",
     "KryLightFXObj@+ AddLightFxToObj(KryDungObj@+,f32=1.f,f32=1.f,f32=1.f,f32=1.f,Color=Color(255,225,185,255))",
     kMethod, nullptr, false},
    {"KryDungeon", "bool IsPointOnFloor(f32,f32)", kMethod, nullptr, false},
    {"KryDungeon", "bool IsPointInFire(Point2D_f32)", kMethod, nullptr, false},
    {"KryDungeon", "void ScheduleMonsterTimerCall(KryDungObj@+,f32,int)", kMethod, nullptr, false},
    {"KryDungeon", "KryDungObj@+ AddDecalOnPos(Point2D_f32,KryDecalPreset,f32=10.0f,f32=0.0f,bool=true,bool=false)",
     kMethod, nullptr, false},
    {"KryDungeon",
     "void AddShrapnelsOnPos(Point2D_f32,f32,f32,u32,u32,KryDecalPreset,charptr,f32,f32,s32,f32,f32,bool,f32=0.f,f32=0."
     "f)",
     kMethod, nullptr, false},
    {"KryDungeon", "Point2D_f32 GetCamPos()", kMethod, nullptr, false},
    {"KryDungeon",
     "void PlayDungSound(Sound@+,Point2D_f32,f32=1.0f,f32=1.0f,f32=0.0f,KryDungSoundPriority=KDSP_MEDIUM)", kMethod,
     nullptr, false},
    {"KryDungeon", "void AddSpiderThreadToObj(KryDungObj@+,Point2D_f32)", kMethod, nullptr, false},
    {"KryDungeon", "KryDungeon@+ Get()", kNamespaceFunction, nullptr, false},
    // Mover factories.
    {kGlobal, "HierMover@+ CreateHitMover(f32=4.0f,f32=4.0f)", kGlobalFunction, nullptr, false},
    {kGlobal, "HierMover@+ CreateWalkMover(f32 multi, KryDungSoundType foot_sound, KryDungObj@+ owner)",
     kGlobalFunction, nullptr, false},
    {kGlobal, "HierMover@+ CreateBounceAppearMover(f32 height, f32 duration=1.0f)", kGlobalFunction, nullptr, false},
    {kGlobal, "HierMover@+ CreateFloorAppearMover(f32 height)", kGlobalFunction, nullptr, false},
    {kGlobal, "HierMover@+ CreateBounceScaleAppearMover(void)", kGlobalFunction, nullptr, false},
    {kGlobal, "HierMover@+ CreateActionMover(Point2D_f32 delta,f32 speed=1.0f,u8 num_actions=1)", kGlobalFunction,
     nullptr, false},
    {kGlobal, "HierMover@+ CreateDirectionalFadeMover(Point2D_f32 delta,f32 speed=1.0f,bool reverse=false)",
     kGlobalFunction, nullptr, false},
    {kGlobal, "HierMover@+ CreateFlyMover(f32 speed_multi)", kGlobalFunction, nullptr, false},
    {kGlobal, "HierMover@+ CreateRotateMover(u8 rot, bool clockwise, f32 duration)", kGlobalFunction, nullptr, false},
    {kGlobal, "HierMover@+ CreateFallDownMover(f32 height, bool keel_right, f32 duration)", kGlobalFunction, nullptr,
     false},
    {kGlobal, "HierMover@+ CreateAccelMover(Point2D_f32 accel, f32 duration)", kGlobalFunction, nullptr, false},
    {kGlobal, "HierMover@+ CreateFadeMover(bool fade_in, f32 duration)", kGlobalFunction, nullptr, false},
    {kGlobal, "HierMover@+ CreateDisappearSpiderStyleMover(f32 height, f32 duration)", kGlobalFunction, nullptr, false},
    {kGlobal, "HierMover@+ CreateStompMover(int num_stomps, int num_legs, f32 speed, f32 scale=1.0f)", kGlobalFunction,
     nullptr, false},
    {kGlobal, "HierMover@+ CreateTeleportMover(bool appear, Point2D_f32 monst_pos)", kGlobalFunction, nullptr, false},
    {kGlobal, "HierMover@+ CreateElasticBounceFallMover(f32 height, f32 mid_height, f32 time=1.f, f32 mid_time=0.8f)",
     kGlobalFunction, nullptr, false},
    {kGlobal, "HierMover@+ CreateConstantScaleMover(f32 scale)", kGlobalFunction, nullptr, false},
    {kGlobal,
     "HierMover@+ CreateSmoothFallMover(f32 height, f32 fall_duration, f32 bounce_height, f32 bounce_duration)",
     kGlobalFunction, nullptr, false},
    {kGlobal, "HierMover@+ CreateCastMover(f32 height)", kGlobalFunction, nullptr, false},
    {kGlobal,
     "HierMover@+ CreateColorizeMover(Color multi_color, Color add_color, f32 duration, f32 fade_times, f32 delay)",
     kGlobalFunction, nullptr, false},
    {kGlobal, "HierMover@+ CreateIdleMover(f32 multi)", kGlobalFunction, nullptr, false},
    {kGlobal, "HierMover@+ CreateBossIdleMover(f32 multi)", kGlobalFunction, nullptr, false},
    {kGlobal,
     "HierMover@+ CreateJumpFlexMover(f32 flex_power=0.25f,f32 speed_mult=1.0f,bool for_player=false, f32 "
     "delay=0.0f)",
     kGlobalFunction, nullptr, false},
    // Flying-mover set.
    {"KryFlyingMover", "f32 GetSpeedMultiplier()", kMethod, nullptr, false},
    {"KryFlyingMover", "void SetSpeedMultiplier(f32)", kMethod, nullptr, false},
    {"KryFlyingMover", "f32 GetNoiseSpeed()", kMethod, nullptr, false},
    {"KryFlyingMover", "void SetNoiseSpeed(f32)", kMethod, nullptr, false},
    {"KryFlyingMover", "f32 GetNoiseStrength()", kMethod, nullptr, false},
    {"KryFlyingMover", "void SetNoiseStrength(f32)", kMethod, nullptr, false},
    // The remaining global functions.
    {kGlobal, "bool PreLoadHierarchy(const string &in)", kGlobalFunction, &PreLoadHierarchy, false},
    {kGlobal, "bool ReleaseHierarchy(const string &in)", kGlobalFunction, &ReleaseHierarchy, false},
    {kGlobal, "bool PreLoadEffect(const string &in)", kGlobalFunction, &PreLoadEffect, false},
    {kGlobal, "bool ReleaseEffect(const string &in)", kGlobalFunction, &ReleaseEffect, false},
    {kGlobal, "s32 DeltaToDir(f32, f32)", kGlobalFunction, &DeltaToDirGeneric, false},
    {kGlobal, "u8 GetCurTilesetID()", kGlobalFunction, &GetCurTilesetId, false},
    {kGlobal, "void Flash()", kGlobalFunction, &Flash, false},
    {kGlobal, "void QuestDungLightColorizeEnable(Color)", kGlobalFunction, &ColorizeEnable, false},
    {kGlobal, "void QuestDungLightColorizeDisable()", kGlobalFunction, &ColorizeDisable, false},
};

// The type's default answer, for a slot nothing implements yet.
void ReturnDefault(asIScriptGeneric* gen) {
    asDWORD flags = 0;
    const int typeId = gen->GetReturnTypeId(&flags);
    // A void function has no return value to set, so it has to leave before the setters below.
    if (typeId == asTYPEID_VOID) return;
    // Tested before the object mask, because the type id of a handle carries object bits too and
    // would otherwise be treated as a value. Scripts can compare the null handle they get.
    if (typeId & asTYPEID_OBJHANDLE) {
        gen->SetReturnAddress(nullptr);
        return;
    }
    asIScriptEngine* engine = gen->GetEngine();
    // An object returned by value is built in memory reserved for it, so the zeros are written in
    // place. GetPos(), for example, answers a Point2D_f32 with all bytes zero. A declaration that
    // returns another type by value needs one for which all zeros are a valid state.
    if (typeId & asTYPEID_MASK_OBJECT) {
        asITypeInfo* type = engine->GetTypeInfoById(typeId);
        if (void* at = gen->GetAddressOfReturnLocation(); at && type) std::memset(at, 0, type->GetSize());
        return;
    }
    // The setter has to match the width of the type. IsDead() takes one byte and answers false;
    // GetScale() takes the four-byte default, where zero bits are 0.0f; GetState() takes it too
    // and answers 0, which is DMS_IDLE.
    switch (engine->GetSizeOfPrimitiveType(typeId)) {
        case 1: gen->SetReturnByte(0); break;
        case 2: gen->SetReturnWord(0); break;
        case 8: gen->SetReturnQWord(0); break;
        default: gen->SetReturnDWord(0); break;
    }
}

void Dispatch(asIScriptGeneric* gen) {
    // The auxiliary pointer is the slot given at registration, which is how one function can stand
    // behind every declaration in the table.
    Slot* slot = static_cast<Slot*>(gen->GetAuxiliary());
    if (slot->m_Impl) {
        slot->m_Impl(gen);
        return;
    }
    if (!slot->m_Warned) {
        slot->m_Warned = true;
        Root::Get()->Log(Vek::kLogWarning, "Script: %s%s%s is not available yet", slot->m_Set, *slot->m_Set ? "::" : "",
                         slot->m_Text);
    }
    ReturnDefault(gen);
}

// type is the script class that receives the methods, set the group of slots they come from. The
// two differ where a class takes over the methods of a base: KryMonsterObj receives the KryDungObj
// set as well as its own. Both classes then point at the same slots, so one Bind of GetPos serves
// them all and its warning appears once for all of them.
void RegisterSet(asIScriptEngine* e, const char* type, const char* set) {
    for (Slot& slot : g_Slots)
        if (slot.m_Kind == kMethod && std::strcmp(slot.m_Set, set) == 0)
            e->RegisterObjectMethod(type, slot.m_Text, asFUNCTION(Dispatch), asCALL_GENERIC, &slot);
}

// Register calls this twice, with true for the mover factories and false for the rest, so the two
// calls together cover each global function once.
void RegisterGlobals(asIScriptEngine* e, bool movers) {
    for (Slot& slot : g_Slots) {
        if (slot.m_Kind != kGlobalFunction) continue;
        // The return type tells the groups apart, and the prefix compared is 11 characters long.
        // CreateFlyMover matches, while DeltaToDir, whose text starts with s32, does not. A
        // factory declared with another handle form, such as a plain @, would land in the second
        // group.
        const bool mover = std::strncmp(slot.m_Text, "HierMover@+", 11) == 0;
        if (mover == movers) e->RegisterGlobalFunction(slot.m_Text, asFUNCTION(Dispatch), asCALL_GENERIC, &slot);
    }
}

// ---- the casts and class getters of the game's types ------------------

// "X@ opImplCast()": the object's part of the named class, with a
// reference, or null when the object is not one.
void CastTo(asIScriptGeneric* gen) {
    auto* obj = static_cast<Vek::RefObj*>(gen->GetObject());
    // The class is looked up by name on each call, from the string RegisterCast passed as
    // auxiliary data. A name without a class gives a null handle.
    const Vek::Class* target = LumFindClass(static_cast<const char*>(gen->GetAuxiliary()));
    void* part = obj && target ? obj->CastTo(target) : nullptr;
    // The reference is counted on the object, while the address returned is that of the part,
    // which may differ. The declaration says @ without +, so AngelScript takes over a handle that
    // already owns its reference and releases it later. Without this AddRef the object could be
    // destroyed while still in use.
    if (part) obj->AddRef();
    gen->SetReturnAddress(part);
}

// opImplCast lets a script use the type where target is expected without writing a cast. The
// target type has to be registered already. Its name must outlive the engine, because only the
// pointer is kept for CastTo; the callers here pass literals. decl may go after the call, since
// the engine parses it there.
void RegisterCast(asIScriptEngine* e, const char* type, const char* target) {
    const std::string decl = std::string(target) + "@ opImplCast()";
    e->RegisterObjectMethod(type, decl.c_str(), asFUNCTION(CastTo), asCALL_GENERIC, const_cast<char*>(target));
}

// Builds the index into the function, because RegisterType takes a getter without arguments.
// TypeName<2>::StaticGetClass, for example, is a plain function that looks up KryMonsterObj.
template <size_t N>
struct TypeName {
    // Register picks these by position, so a name inserted in the middle would tie each later
    // script type to another class. New names belong at the end.
    static constexpr const char* kNames[] = {"KryDungObj",    "KryVisualBaseObj", "KryMonsterObj", "KryPartFXObj",
                                             "KryLightFXObj", "KryDungeon",       "KryFlyingMover"};
    static Vek::Class* StaticGetClass() { return LumFindClass(kNames[N]); }
};

// The getter serves twice: it is called at once for the class that goes with the script type, and
// it is passed on as the function behind the type's static class getter. The type is registered
// first, so that functions which mention it can be parsed.
void RegisterType(asIScriptEngine* e, const char* name, Vek::Class* (*getter)()) {
    Vek::RegisterScriptRefType(e, name, getter());
    Vek::RegisterScriptStaticGetClass(e, name, getter);
}

// Run for the five dungeon-object types, which gives each the base methods and a cast to RefObj.
// KryDungeon and KryFlyingMover do without it and cast to Object instead.
void RegisterDungeonObjectSet(asIScriptEngine* e, const char* type) {
    RegisterSet(e, type, "KryDungObj");
    RegisterCast(e, type, "RefObj");
}

// Comes on top of RegisterDungeonObjectSet and does not replace it. The cast needs KryDungObj to
// be registered earlier.
void RegisterVisualSet(asIScriptEngine* e, const char* type) {
    RegisterSet(e, type, "KryVisualBaseObj");
    RegisterCast(e, type, "KryDungObj");
}

// ---- the enumerations and the effect parameters -----------------------

struct EnumValue {
    const char* m_Name;
    // Signed, because KryMonsterTransType has a value of -1.
    s32 m_Value;
};

// The enumeration has to exist before its values, which are added to it by name.
void RegisterEnum(asIScriptEngine* e, const char* name, std::initializer_list<EnumValue> values) {
    e->RegisterEnum(name);
    for (const EnumValue& v : values) e->RegisterEnumValue(name, v.m_Name, v.m_Value);
}

// Scripts and native code exchange the bare numbers, so each is written out instead of counted,
// and gaps have to stay. KryMonsterState goes from 2 to 4 and KryDecalPreset from 5 to 9; closing
// a gap would shift the meaning of the values after it.
void RegisterEnums(asIScriptEngine* e) {
    RegisterEnum(e, "KryMonsterState",
                 {{"DMS_IDLE", 0},
                  {"DMS_MOVE_TO_DEST", 1},
                  {"DMS_ATTACK", 2},
                  {"DMS_INCAPACITATED", 4},
                  {"DMS_CASTING", 5},
                  {"DMS_QUEST_INTRO", 6},
                  {"DMS_JUMP", 7},
                  {"DMS_STONESKIN", 8},
                  {"DMS_APPEAR", 9},
                  {"DMS_DISAPPEAR", 10},
                  {"DMS_HIDDEN", 11},
                  {"DMS_DEAD", 12},
                  {"DMS_DEAD_PRE_EXP", 13}});
    // The declaration of PlayDungSound names KDSP_MEDIUM as its default argument, so that name has
    // to stay in step with the table of slots.
    RegisterEnum(e, "KryDungSoundPriority", {{"KDSP_LOW", 0}, {"KDSP_MEDIUM", 1}, {"KDSP_HIGH", 2}});
    RegisterEnum(e, "KryMonsterDmgResult",
                 {{"KMDR_NORMAL", 0}, {"KMDR_REJECTED", 1}, {"KMDR_DEATH", 2}, {"KMDR_BOSS_PROGRESS", 3}});
    RegisterEnum(e, "HierGenericEffectPreset",
                 {{"HGEP_DEFAULT_APPEAR", 0},
                  {"HGEP_DEFAULT_DISAPPEAR", 1},
                  {"HGEP_ZOMBIE_DISAPPEAR", 2},
                  {"HGEP_SKELETON_DISAPPEAR", 3},
                  {"HGEP_FROZEN_DISAPPEAR", 4},
                  {"HGEP_FIRE_DISAPPEAR", 5},
                  {"HGEP_GOAT_DISAPPEAR", 6}});
    // Single bits that can be joined: HGEF_BACKWARDS, HGEF_FADE_OUT and HGEF_SCALING together make
    // 1 + 2 + 32 = 35. A new flag needs a bit of its own, not the next number.
    RegisterEnum(e, "HierGenericEffectFlags",
                 {{"HGEF_BACKWARDS", 1},
                  {"HGEF_FADE_OUT", 2},
                  {"HGEF_FADE_FPS_LIMIT", 4},
                  {"HGEF_CRUMBLE_FPS_LIMIT", 8},
                  {"HGEF_DELAY_FROM_TOP", 16},
                  {"HGEF_SCALING", 32},
                  {"HGEF_SCALING_FPS_LIMIT", 64},
                  {"HGEF_COLOR", 128},
                  {"HGEF_COLOR_FPS_LIMIT", 256},
                  {"HGEF_FORWARD_GRAVITY", 512},
                  {"HGEF_FORWARD_PULL", 1024},
                  {"HGEF_FORWARD_CRASH", 2048},
                  {"HGEF_FORWARD_BOUNCE", 4096}});
    RegisterEnum(e, "EaseType",
                 {{"EASE_LINEAR", 0},
                  {"EASE_SCURVE", 1},
                  {"EASE_BACK", 2},
                  {"EASE_QUAD", 3},
                  {"EASE_CUBIC", 4},
                  {"EASE_BOUNCE", 5},
                  {"EASE_QUART", 6},
                  {"EASE_ELASTIC", 7}});
    RegisterEnum(e, "KryDecalPreset",
                 {{"DECAL_BLOOD", 0},
                  {"DECAL_POISON", 1},
                  {"DECAL_CRATER", 2},
                  {"DECAL_CRATER_BIG", 3},
                  {"DECAL_ICE", 4},
                  {"DECAL_ICE_BIG", 5},
                  {"DECAL_MUD_SMALL", 9}});
    RegisterEnum(e, "KryDungSoundType", {{"KDST_HIT_PAW", 0},           {"KDST_HIT_CRUST", 1},
                                         {"KDST_HIT_WET", 2},           {"KDST_HIT_PLAYER", 3},
                                         {"KDST_HIT_HARD", 4},          {"KDST_HIT_ARMOR", 5},
                                         {"KDST_HIT_FROZEN", 6},        {"KDST_HIT_FIRE", 7},
                                         {"KDST_BLOODSPLAT", 8},        {"KDST_EXP_CHARGE", 9},
                                         {"KDST_BARREL_CRASH", 10},     {"KDST_BARREL_EXP", 11},
                                         {"KDST_DEBRIS", 12},           {"KDST_FOOTSTEP_SILENT", 13},
                                         {"KDST_FOOTSTEP_PLAYER", 14},  {"KDST_FOOTSTEP_SKELETON", 15},
                                         {"KDST_FOOTSTEP_ARMORED", 16}, {"KDST_FOOTSTEP_HOOF", 17},
                                         {"KDST_FOOTSTEP_SNAKE", 18},   {"KDST_FOOTSTEP_SPIDER", 19},
                                         {"KDST_FOOTSTEP_ZOMBIE", 20},  {"KDST_FOOTSTEP_BOSS", 21}});
    // Single bits again, unlike the counted enumerations around it: KRY_THROW_ICE with
    // KRY_THROW_STUN makes 8 + 128 = 136.
    RegisterEnum(e, "KryThrowStyle",
                 {{"KRY_THROW_THROW", 1},
                  {"KRY_THROW_FIRE_JUMP", 2},
                  {"KRY_THROW_APPLY_SPEED_MULTI_SHORT", 4},
                  {"KRY_THROW_ICE", 8},
                  {"KRY_THROW_ROGUE_KNOCK", 16},
                  {"KRY_THROW_SLOW", 32},
                  {"KRY_THROW_SPAWN_FIRE", 64},
                  {"KRY_THROW_STUN", 128},
                  {"KRY_THROW_SHOCK_JUMP", 256}});
    RegisterEnum(e, "KryMonsterAttMode", {{"KMAM_NORMAL", 0}, {"KMAM_DOUBLE", 1}, {"KMAM_CRIT", 2}});
    RegisterEnum(e, "KryMonsterEvent",
                 {{"KME_DEFAULT", 0},
                  {"KME_KANGAROO_HOP", 1},
                  {"KME_GHOST_HIDE", 2},
                  {"KME_GHOST_UNHIDE", 3},
                  {"KME_COWARD", 4},
                  {"KME_ANGRY", 5},
                  {"KME_WING_FLAP_START", 6},
                  {"KME_WING_FLAP_END", 7}});
    // Say names SPEAKER_GENERIC_MONSTER as its default argument. It has the value 1, and the
    // numbers 0 and 2 to 4 have no name here.
    RegisterEnum(e, "SpeakerIcon",
                 {{"SPEAKER_GENERIC_MONSTER", 1},
                  {"SPEAKER_EVIL_WARRIOR", 5},
                  {"SPEAKER_EVIL_ROGUE", 6},
                  {"SPEAKER_EVIL_MAGE", 7},
                  {"SPEAKER_COOK", 8},
                  {"SPEAKER_ANTIPOPE", 9},
                  {"SPEAKER_ARCHDEMON", 10},
                  {"SPEAKER_ANGEL", 11}});
    RegisterEnum(e, "KryMonsterTransType", {{"TRANS_GENERIC", -1}, {"TRANS_TELEPORT", 1}, {"TRANS_PIMP_RAIN", 2}});
}

// A free function with the object as first argument, the form asCALL_CDECL_OBJFIRST calls. The
// script's HierGenericEffectPreset arrives as a plain u32, since script enumerations registered
// this way are 32 bits wide.
void PresetParams(GenericEffectParams* params, u32 preset) { params->Preset(preset); }

// Pairs a script declaration with the offset of the native field. AngelScript does not compare the
// declared type with the field's, so a field that changes its type needs its declaration changed
// too, or scripts would read and write the wrong width at that place.
#define KRY_PARAM(decl, field) \
    { decl, offsetof(GenericEffectParams, field) }

void RegisterEffectParams(asIScriptEngine* e) {
    // As a POD value type the struct is copied byte by byte, and no constructor, destructor or
    // assignment has to be registered. That holds only while it has no member that owns something,
    // such as a string.
    e->RegisterObjectType("GenericEffectParams", sizeof(GenericEffectParams), asOBJ_VALUE | asOBJ_POD);
    e->RegisterObjectMethod("GenericEffectParams", "void Preset(HierGenericEffectPreset)", asFUNCTION(PresetParams),
                            asCALL_CDECL_OBJFIRST);
    struct Property {
        const char* m_Decl;
        size_t m_Offset;
    };
    const Property properties[] = {
        KRY_PARAM("u32 m_Flags", m_Flags),
        KRY_PARAM("f32 m_SpanMin", m_SpanMin),
        // This one declaration separates with a tab.
        KRY_PARAM("f32\tm_SpanMax", m_SpanMax),
        KRY_PARAM("f32 m_SpeedMult", m_SpeedMult),
        KRY_PARAM("f32 m_AngSpeedMin", m_AngSpeedMin),
        KRY_PARAM("f32 m_AngSpeedMax", m_AngSpeedMax),
        KRY_PARAM("f32 m_MaxDelay", m_MaxDelay),
        KRY_PARAM("f32 m_FadeStart", m_FadeStart),
        KRY_PARAM("f32 m_FadeEnd", m_FadeEnd),
        KRY_PARAM("f32 m_FadeToVal", m_FadeToVal),
        KRY_PARAM("f32 m_CrumbeEnd", m_CrumbeEnd),
        KRY_PARAM("f32 m_CrumblePower", m_CrumblePower),
        KRY_PARAM("f32 m_ScaleStart", m_ScaleStart),
        KRY_PARAM("f32 m_ScaleEnd", m_ScaleEnd),
        KRY_PARAM("f32 m_ScaleEndVal", m_ScaleEndVal),
        KRY_PARAM("f32 m_ColorStart", m_ColorStart),
        KRY_PARAM("f32 m_ColorEnd", m_ColorEnd),
        KRY_PARAM("f32 m_FPS", m_FPS),
        KRY_PARAM("Color m_ColorEndVal", m_ColorEndVal),
        KRY_PARAM("f32 m_SimXMin", m_SimXMin),
        KRY_PARAM("f32 m_SimXMax", m_SimXMax),
        KRY_PARAM("f32 m_SimYMin", m_SimYMin),
        KRY_PARAM("f32 m_SimYMax", m_SimYMax),
        KRY_PARAM("Point2D_f32 m_SimGrav", m_SimGrav),
        KRY_PARAM("f32 m_SimPullPower", m_SimPullPower),
        KRY_PARAM("f32 m_SimPullYOffset", m_SimPullYOffset),
        KRY_PARAM("f32 m_CrashTime", m_CrashTime),
        KRY_PARAM("f32 m_BounceFloorOffset", m_BounceFloorOffset),
        KRY_PARAM("f32 m_BounceFloorOffsetVar", m_BounceFloorOffsetVar),
        KRY_PARAM("f32 m_ColorizeFadeTime", m_ColorizeFadeTime),
        KRY_PARAM("f32 m_StartSpreadX", m_StartSpreadX),
        KRY_PARAM("f32 m_StartSpreadY", m_StartSpreadY),
        KRY_PARAM("f32 m_ShadowFadeDelay", m_ShadowFadeDelay),
        KRY_PARAM("EaseType m_EaseX", m_EaseX),
        KRY_PARAM("EaseType m_EaseY", m_EaseY),
        KRY_PARAM("f32 m_CrashMaxX", m_CrashMaxX),
        KRY_PARAM("f32 m_CrashMinX", m_CrashMinX),
        KRY_PARAM("f32 m_CrashMaxY", m_CrashMaxY),
        KRY_PARAM("f32 m_CrashMinY", m_CrashMinY),
        KRY_PARAM("f32 m_CrashMaxOmega", m_CrashMaxOmega),
        KRY_PARAM("f32 m_CrashMinOmega", m_CrashMinOmega),
        KRY_PARAM("f32 m_CrashEffectSpeed", m_CrashEffectSpeed),
        KRY_PARAM("f32 m_CrashDuration", m_CrashDuration),
        KRY_PARAM("Color m_CrashColorStart", m_CrashColorStart),
        KRY_PARAM("Color m_CrashColorEnd", m_CrashColorEnd),
        KRY_PARAM("f32 f32CrashScaleMax", f32CrashScaleMax),
        KRY_PARAM("f32 f32CrashScaleMin", f32CrashScaleMin),
    };
    // offsetof follows the struct, so moving a field there needs no change here. Renaming a
    // property in its declaration does break the scripts that use it.
    for (const Property& p : properties) e->RegisterObjectProperty("GenericEffectParams", p.m_Decl, int(p.m_Offset));
}

#undef KRY_PARAM

// Compares the exact text of both keys, so GetState() and GetState() const of KryMonsterObj are
// two entries that are bound separately. The pointer leads into g_Slots itself, which lets Bind
// change the slot in place.
Slot* FindSlot(const char* set, const char* text) {
    for (Slot& slot : g_Slots)
        if (std::strcmp(slot.m_Set, set) == 0 && std::strcmp(slot.m_Text, text) == 0) return &slot;
    return nullptr;
}

}  // namespace

// Sorts the angle of (a, b) into 16 sectors of pi / 8 and answers 0 to 15; the length of the
// vector plays no part. (0, 1) gives 10, (1, 0) gives 6, (0, -1) gives 2 and (-1, 0) gives 14. (0,
// 0) gives 10 as well, since atan2 answers 0 for it.
s32 DeltaToDir(f32 a, f32 b) {
    constexpr f64 kTurn = 2.0 * std::numbers::pi;
    // pi / 16 is half a sector. It puts the axes in the middle of a sector, not on a border where
    // rounding would decide.
    f64 d = std::numbers::pi / 16.0 - std::atan2(f64(a), f64(b));
    // Brings d into one turn from 0 upward. For (1, 0) d is -7 pi / 16, the floor is -1, and the
    // turn added makes it 25 pi / 16.
    d -= std::floor(d / kTurn) * kTurn;
    // Going on with (1, 0): 25 / 32 of a turn times 16 is 12.5, plus 10 is 22.5, cut to 22, and 22
    // % 16 is 6. The sum is not negative, so the cut rounds down and the remainder stays within 0
    // to 15.
    return s32(d / kTurn * 16.0 + 10.0) % 16;
}

// AngelScript parses a declaration when it is registered and refuses types it does not know, so
// the order below follows from what uses what. Types used here but not registered here, such as
// Color, Point2D_f32, HierMover, RefObj and Object, have to be in the engine before this is
// called.
void Register(asIScriptEngine* e) {
    if (!e) return;
    // Applies to what is registered after it, so it comes first. With all bits set the interface
    // is visible to a script module with any non-zero access mask.
    e->SetDefaultAccessMask(0xFFFFFFFFu);
    // Goes before the effect parameters, which use EaseType and HierGenericEffectPreset, and
    // before the monster set, which uses KryMonsterState, KryThrowStyle and SpeakerIcon.
    RegisterEnums(e);
    RegisterEffectParams(e);

    RegisterType(e, "KryDungObj", &TypeName<0>::StaticGetClass);
    RegisterDungeonObjectSet(e, "KryDungObj");

    RegisterType(e, "KryVisualBaseObj", &TypeName<1>::StaticGetClass);
    RegisterDungeonObjectSet(e, "KryVisualBaseObj");
    RegisterVisualSet(e, "KryVisualBaseObj");

    // Types registered by the application do not inherit from each other in AngelScript, so the
    // sets of both bases are registered again on this type. The casts add up to RefObj, KryDungObj
    // and KryVisualBaseObj.
    RegisterType(e, "KryMonsterObj", &TypeName<2>::StaticGetClass);
    RegisterDungeonObjectSet(e, "KryMonsterObj");
    RegisterVisualSet(e, "KryMonsterObj");
    RegisterSet(e, "KryMonsterObj", "KryMonsterObj");
    RegisterCast(e, "KryMonsterObj", "KryVisualBaseObj");

    // This type and the light effects come before KryDungeon, because AddFxToObj and
    // AddLightFxToObj return handles to them.
    RegisterType(e, "KryPartFXObj", &TypeName<3>::StaticGetClass);
    RegisterDungeonObjectSet(e, "KryPartFXObj");
    RegisterSet(e, "KryPartFXObj", "KryPartFXObj");
    RegisterCast(e, "KryPartFXObj", "KryDungObj");

    RegisterType(e, "KryLightFXObj", &TypeName<4>::StaticGetClass);
    RegisterDungeonObjectSet(e, "KryLightFXObj");
    RegisterSet(e, "KryLightFXObj", "KryLightFXObj");
    RegisterCast(e, "KryLightFXObj", "KryDungObj");

    RegisterType(e, "KryDungeon", &TypeName<5>::StaticGetClass);
    Vek::RegisterObjectScriptMethods(e, "KryDungeon");
    RegisterSet(e, "KryDungeon", "KryDungeon");
    RegisterCast(e, "KryDungeon", "Object");
    // Puts Get() into the namespace KryDungeon, so scripts write KryDungeon::Get(). The text given
    // to FindSlot has to match its table entry exactly, because the pointer found becomes the slot
    // that Dispatch works on.
    e->SetDefaultNamespace("KryDungeon");
    e->RegisterGlobalFunction("KryDungeon@+ Get()", asFUNCTION(Dispatch), asCALL_GENERIC,
                              FindSlot("KryDungeon", "KryDungeon@+ Get()"));
    // Back to the global namespace, or the factories and types registered below would end up
    // inside KryDungeon.
    e->SetDefaultNamespace("");

    // The factories follow the object types because CreateWalkMover takes a KryDungObj as its
    // owner.
    RegisterGlobals(e, true);

    RegisterType(e, "KryFlyingMover", &TypeName<6>::StaticGetClass);
    Vek::RegisterHierMoverScriptMethods(e, "KryFlyingMover");
    RegisterSet(e, "KryFlyingMover", "KryFlyingMover");
    RegisterCast(e, "KryFlyingMover", "Object");

    RegisterGlobals(e, false);
}

// Replaces the function pointer in the slot. The engine holds the slot and not the function, so
// the change takes effect at the next script call. An implementation bound to a base set such as
// KryDungObj is also called for the derived types that share it, so it has to cope with all of
// them. A null implementation brings the default answer back.
bool Bind(const char* type, const char* declaration, asGENFUNC_t implementation) {
    Slot* slot = type && declaration ? FindSlot(type, declaration) : nullptr;
    // An unknown key changes nothing and answers false. A null type or declaration ends here too
    // and is logged as empty text.
    if (!slot) {
        Root::Get()->Log(Vek::kLogError, "KryScript::Bind -> %s::%s is not a declaration of the game's interface",
                         type ? type : "", declaration ? declaration : "");
        return false;
    }
    slot->m_Impl = implementation;
    // Lets the warning appear once more if a later Bind with null takes the implementation away.
    slot->m_Warned = false;
    return true;
}

// Lists the slots in table order, bound or not. Each pair is the key that Bind expects, so a
// caller can go through the list and bind by it.
std::vector<Declaration> GetDeclarations() {
    std::vector<Declaration> out;
    for (const Slot& slot : g_Slots) out.push_back({slot.m_Set, slot.m_Text});
    return out;
}

}  // namespace KryScript

void KryvaneGame::RegisterScriptInterface(AngelScript::asIScriptEngine* engine) { KryScript::Register(engine); }
