// The dungeon library's start-up: the calls of the game's script interface
// that reach the level and its objects (the current level, effects, lights,
// decals, sounds, timers and the floor tests of KryDungeon; position,
// radius and light of KryDungObj; the body of KryVisualBaseObj). A call on an
// object of another class answers its type's default.

#include "engine/animation/hier_instance.h"
#include "engine/core/root/log.h"
#include "engine/platform/media/sound.h"
#include "game/app/kry_script_interface.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/dungeon_startup.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/objects/kry_visual_base_obj.h"
#include "launcher/core/lum_front_end.h"

namespace {

using AngelScript::asIScriptGeneric;

// GetObject hands over an untyped pointer, so it is read as a RefObj first and only then cast to
// T; a cast from void* adjusts no address, so the first type must be exactly the one the object
// was passed as. A null result sends the wrapper to its fallback.
template <class T>
T* Self(asIScriptGeneric* gen) {
    return Vek::VekCast<T>(static_cast<Vek::RefObj*>(gen->GetObject()));
}

// A handle argument is the object pointer itself, hence GetArgAddress here against GetArgObject
// for the values below. An object of another class comes back null; AddFxToObj, AddLightFxToObj
// and AddSpiderThreadToObj of the level test for that themselves.
KryDungObj* ArgObj(asIScriptGeneric* gen, u32 i) {
    return Vek::VekCast<KryDungObj>(static_cast<Vek::RefObj*>(gen->GetArgAddress(i)));
}

// The argument's storage holds a const char*, so it takes one more dereference to reach the text.
// Null becomes an empty string, so the level's methods get no null text from here. The characters
// are not copied: the pointer is good only while the script's own text is.
const char* ArgText(asIScriptGeneric* gen, u32 i) {
    const char* text = *static_cast<const char**>(gen->GetArgObject(i));
    return text ? text : "";
}

Vek::Point2D_f32 ArgPoint(asIScriptGeneric* gen, u32 i) {
    return *static_cast<Vek::Point2D_f32*>(gen->GetArgObject(i));
}

Vek::Color ArgColor(asIScriptGeneric* gen, u32 i) { return *static_cast<Vek::Color*>(gen->GetArgObject(i)); }

bool ArgBool(asIScriptGeneric* gen, u32 i) { return gen->GetArgByte(i) != 0; }

// ---- KryDungeon ------------------------------------------------------------------

void Get(asIScriptGeneric* gen) { gen->SetReturnAddress(KryDungeon::Get()); }

// Arguments are fetched by position, so the indices must match the declaration in kBindings. The
// calling script fills in the declared defaults, so all six arguments arrive even when the call
// names only the first four.
void AddFxToObj(asIScriptGeneric* gen) {
    KryDungeon* d = Self<KryDungeon>(gen);
    gen->SetReturnAddress(d ? d->AddFxToObj(ArgText(gen, 0), ArgObj(gen, 1), ArgBool(gen, 2), ArgBool(gen, 3),
                                            gen->GetArgFloat(4), ArgBool(gen, 5))
                            : nullptr);
}

void AddFxOnPos(asIScriptGeneric* gen) {
    KryDungeon* d = Self<KryDungeon>(gen);
    gen->SetReturnAddress(d ? d->AddFxOnPos(ArgText(gen, 0), ArgPoint(gen, 1), gen->GetArgFloat(2), ArgBool(gen, 3))
                            : nullptr);
}

void AddLightFxToObj(asIScriptGeneric* gen) {
    KryDungeon* d = Self<KryDungeon>(gen);
    gen->SetReturnAddress(d ? d->AddLightFxToObj(ArgObj(gen, 0), gen->GetArgFloat(1), gen->GetArgFloat(2),
                                                 gen->GetArgFloat(3), gen->GetArgFloat(4), ArgColor(gen, 5))
                            : nullptr);
}

void IsPointOnFloor(asIScriptGeneric* gen) {
    KryDungeon* d = Self<KryDungeon>(gen);
    gen->SetReturnByte(d && d->IsPointOnFloor(gen->GetArgFloat(0), gen->GetArgFloat(1)));
}

// Answers true only for a fire that FindFireAt accepts: one with a stack count above one whose own
// radius covers the point. A fire with a single stack does not count.
void IsPointInFire(asIScriptGeneric* gen) {
    KryDungeon* d = Self<KryDungeon>(gen);
    const Vek::Point2D_f32 p = ArgPoint(gen, 0);
    gen->SetReturnByte(d && d->FindFireAt(p.m_X, p.m_Y) != nullptr);
}

void ScheduleMonsterTimerCall(asIScriptGeneric* gen) {
    // The call needs both the level and the object. The last argument travels as an unsigned
    // 32-bit word and is turned back into s32, so a script's -1 stays -1.
    if (KryDungeon* d = Self<KryDungeon>(gen); d && ArgObj(gen, 0))
        d->ScheduleMonsterTimerCall(ArgObj(gen, 0), gen->GetArgFloat(1), s32(gen->GetArgDWord(2)));
}

void AddDecalOnPos(asIScriptGeneric* gen) {
    KryDungeon* d = Self<KryDungeon>(gen);
    gen->SetReturnAddress(d ? d->AddDecalOnPos(ArgPoint(gen, 0), s32(gen->GetArgDWord(1)), gen->GetArgFloat(2),
                                               gen->GetArgFloat(3), ArgBool(gen, 4), ArgBool(gen, 5))
                            : nullptr);
}

// Arguments 3 and 4 are declared u32 and stay unsigned, while 5 (the preset) and 9 (s32) are
// converted back to signed. The C++ compiler cannot compare this order with the declaration
// string, so the two must be changed together.
void AddShrapnelsOnPos(asIScriptGeneric* gen) {
    KryDungeon* d = Self<KryDungeon>(gen);
    if (!d) return;
    d->AddShrapnelsOnPos(ArgPoint(gen, 0), gen->GetArgFloat(1), gen->GetArgFloat(2), gen->GetArgDWord(3),
                         gen->GetArgDWord(4), s32(gen->GetArgDWord(5)), ArgText(gen, 6), gen->GetArgFloat(7),
                         gen->GetArgFloat(8), s32(gen->GetArgDWord(9)), gen->GetArgFloat(10), gen->GetArgFloat(11),
                         ArgBool(gen, 12), gen->GetArgFloat(13), gen->GetArgFloat(14));
}

void GetCamPos(asIScriptGeneric* gen) {
    KryDungeon* d = Self<KryDungeon>(gen);
    // A local is enough here, because AngelScript copies a value-type result into its own return
    // storage during SetReturnObject.
    Vek::Point2D_f32 p = d ? Vek::Point2D_f32{f32(d->m_CameraX), f32(d->m_CameraY)} : Vek::Point2D_f32{};
    gen->SetReturnObject(&p);
}

void PlayDungSound(asIScriptGeneric* gen) {
    KryDungeon* d = Self<KryDungeon>(gen);
    // The sound is cast from Vek::Object and not from RefObj, so ArgObj cannot serve here. A null
    // or foreign object makes the whole call do nothing.
    auto* sound = Vek::VekCast<Vek::Sound>(static_cast<Vek::Object*>(gen->GetArgAddress(0)));
    if (d && sound)
        d->PlayDungSound(sound, ArgPoint(gen, 1), gen->GetArgFloat(2), gen->GetArgFloat(3), gen->GetArgFloat(4),
                         u8(gen->GetArgDWord(5)));
}

void AddSpiderThreadToObj(asIScriptGeneric* gen) {
    if (KryDungeon* d = Self<KryDungeon>(gen)) d->AddSpiderThreadToObj(ArgObj(gen, 0), ArgPoint(gen, 1));
}

// ---- KryDungObj, KryVisualBaseObj ----------------------------------------------

void GetPos(asIScriptGeneric* gen) {
    KryDungObj* o = Self<KryDungObj>(gen);
    Vek::Point2D_f32 p = o ? o->GetPos() : Vek::Point2D_f32{};
    gen->SetReturnObject(&p);
}

void GetRadius(asIScriptGeneric* gen) {
    KryDungObj* o = Self<KryDungObj>(gen);
    gen->SetReturnFloat(o ? o->GetRadius() : 0.0f);
}

void HasLight(asIScriptGeneric* gen) {
    KryDungObj* o = Self<KryDungObj>(gen);
    gen->SetReturnByte(o && o->HasLight());
}

void SetLightParams(asIScriptGeneric* gen) {
    // Argument 2 is declared u8 and passed on as a number, unlike the two bools after it, which
    // are reduced to true or false.
    if (KryDungObj* o = Self<KryDungObj>(gen))
        o->SetLightParams(gen->GetArgFloat(0), ArgColor(gen, 1), gen->GetArgByte(2), ArgBool(gen, 3), ArgBool(gen, 4));
}

void IsSerializationEnabled(asIScriptGeneric* gen) {
    KryDungObj* o = Self<KryDungObj>(gen);
    gen->SetReturnByte(o && o->IsSerializationEnabled());
}

void SetSerializationEnabled(asIScriptGeneric* gen) {
    if (KryDungObj* o = Self<KryDungObj>(gen)) o->SetSerializationEnabled(ArgBool(gen, 0));
}

void SetHierarchy(asIScriptGeneric* gen) {
    KryVisualBaseObj* o = Self<KryVisualBaseObj>(gen);
    gen->SetReturnByte(o && o->SetHierarchy(ArgText(gen, 0), gen->GetArgByte(1)));
}

void GetHierInst(asIScriptGeneric* gen) {
    KryVisualBaseObj* o = Self<KryVisualBaseObj>(gen);
    gen->SetReturnAddress(o ? o->GetHierInst() : nullptr);
}

}  // namespace

void KryInstallDungeon() {
    struct Binding {
        const char* m_Type;
        const char* m_Declaration;
        AngelScript::asGENFUNC_t m_Impl;
    };
    // The declaration fixes the order and types that a wrapper reads by index: in AddDecalOnPos
    // the f32 with the default 10.0f is the third parameter and is read with GetArgFloat(2). The
    // defaults live only in these strings, so changing one affects the script calls that omit that
    // argument.
    static const Binding kBindings[] = {
        {"KryDungeon", "KryDungeon@+ Get()", &Get},
        {"KryDungeon", "KryPartFXObj@+ AddFxToObj(charptr,KryDungObj@+,bool,bool,f32=0.0f,bool=false)", &AddFxToObj},
        {"KryDungeon", "KryPartFXObj@+ AddFxOnPos(charptr,Point2D_f32,f32=0.0f,bool=false)", &AddFxOnPos},
        {"KryDungeon",
         "KryLightFXObj@+ AddLightFxToObj(KryDungObj@+,f32=1.f,f32=1.f,f32=1.f,f32=1.f,Color=Color(255,225,185,255))",
         &AddLightFxToObj},
        {"KryDungeon", "bool IsPointOnFloor(f32,f32)", &IsPointOnFloor},
        {"KryDungeon", "bool IsPointInFire(Point2D_f32)", &IsPointInFire},
        {"KryDungeon", "void ScheduleMonsterTimerCall(KryDungObj@+,f32,int)", &ScheduleMonsterTimerCall},
        {"KryDungeon", "KryDungObj@+ AddDecalOnPos(Point2D_f32,KryDecalPreset,f32=10.0f,f32=0.0f,bool=true,bool=false)",
         &AddDecalOnPos},
        {"KryDungeon",
         "void AddShrapnelsOnPos(Point2D_f32,f32,f32,u32,u32,KryDecalPreset,charptr,f32,f32,s32,f32,f32,bool,f32=0.f,"
         "f32=0.f)",
         &AddShrapnelsOnPos},
        {"KryDungeon", "Point2D_f32 GetCamPos()", &GetCamPos},
        {"KryDungeon",
         "void PlayDungSound(Sound@+,Point2D_f32,f32=1.0f,f32=1.0f,f32=0.0f,KryDungSoundPriority=KDSP_MEDIUM)",
         &PlayDungSound},
        {"KryDungeon", "void AddSpiderThreadToObj(KryDungObj@+,Point2D_f32)", &AddSpiderThreadToObj},
        {"KryDungObj", "Point2D_f32 GetPos() const", &GetPos},
        {"KryDungObj", "f32 GetRadius() const", &GetRadius},
        {"KryDungObj", "bool HasLight() const", &HasLight},
        {"KryDungObj", "void SetLightParams(f32,Color,u8,bool,bool)", &SetLightParams},
        {"KryDungObj", "bool IsSerializationEnabled()", &IsSerializationEnabled},
        {"KryDungObj", "void SetSerializationEnabled(bool)", &SetSerializationEnabled},
        {"KryVisualBaseObj", "bool SetHierarchy(charptr, u8)", &SetHierarchy},
        {"KryVisualBaseObj", "HierHierarchyInstance@ GetHierInst() const", &GetHierInst},
    };
    for (const Binding& b : kBindings) KryScript::Bind(b.m_Type, b.m_Declaration, b.m_Impl);
    KryInstallLevelEntry();
    KryInstallVoiceLines();
    // A cinematic holds the launcher's feedback button away until it ends.
    KryGetDungeonHooks().m_FeedbackButtonHide = [](bool hide) {
        // The front-end hooks are fetched at each call and not when the lambda is installed, so a
        // launcher that sets them later is still reached. Either may be empty, in which case that
        // request is dropped.
        const LumFrontEndHooks& front = LumGetFrontEndHooks();
        if (hide && front.m_RequestFeedbackHide) front.m_RequestFeedbackHide(false);
        if (!hide && front.m_ReleaseFeedbackHide) front.m_ReleaseFeedbackHide();
    };
}
