// The monster script of a type: its module built once per file through the
// script host, the class "Monster" with its factory and callbacks, and the
// calls that hand a monster's events to its script object.

#include "engine/core/root/log.h"
#include "engine/core/script/script_file.h"
#include "engine/core/script/script_manager.h"
#include "engine/core/script/script_module.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/kry_monster_type_data.h"

#include <set>
#include <string>

using namespace AngelScript;

// Turns a monster type's script file into callable functions and hands a monster's events to them.
// LoadScript finds or builds the module, BindScript looks up the class "Monster" by the
// declarations below, and CreateScriptObject runs the factory. The event calls then run on the
// monster's m_ScriptObject and fall back to a default answer when the function or the object is
// absent. A declaration's place in this array is its index in m_ScriptFunctions, so the order must
// match the kFn values. Files that failed are remembered in one set shared by all types.
const char* const KryMonsterTypeData::kScriptDeclarations[kScriptFnCount] = {
    "Monster @Monster()",
    "bool InitMonster(KryMonsterObj@,KryMonsterState,u8)",
    "bool OnEnterState(KryMonsterObj@,KryMonsterState,KryMonsterState,int)",
    "bool OnDamage(KryMonsterObj@,KryMonsterDmgResult,u16,bool,bool)",
    "f32 OnAttack(KryMonsterObj@,KryDungObj@,KryMonsterAttMode)",
    "bool OnTrigger(KryMonsterObj@,KryDungObj@,bool)",
    "bool OnUnpack(KryMonsterObj@)",
    "bool OnCollideWithWall(KryMonsterObj@)",
    "bool OnCollideWithObj(KryMonsterObj@,KryDungObj@)",
    "bool OnBossStateStart(KryMonsterObj@,int,int)",
    "void OnTimer(KryMonsterObj@,int)",
    "bool OnSlow(KryMonsterObj@,bool)",
    "bool OnScare(KryMonsterObj@)",
    "void OnEvent(KryMonsterObj@,KryMonsterEvent)",
    "f32 GetStarsScale(KryMonsterObj@)",
};

namespace {

// Script files that failed once (a bad path, a build that failed, no class
// or factory): their types stay without a script and nothing is logged again.
std::set<std::string>& FailedScripts() {
    static std::set<std::string> failed;
    return failed;
}

// True only the first time a name is added, which lets the caller log the error once however many
// types use the file.
bool FailOnce(const char* name) { return FailedScripts().insert(name).second; }

// The enumerations of the game's interface name their values KMDR_, KMAM_
// and KME_; the monster scripts are written with BMDR_, BMAM_ and BME_.
// Both names are there before a monster script is built.
void AddScriptNames(asIScriptEngine* engine) {
    struct Alias {
        const char* m_Enum;
        const char* m_Name;
        int m_Value;
    };
    // The numbers repeat the values of the enums in kry_monster_obj.h and must change with them,
    // or scripts would receive a different meaning than the game sends.
    static const Alias kAliases[] = {
        {"KryMonsterDmgResult", "BMDR_NORMAL", 0},   {"KryMonsterDmgResult", "BMDR_REJECTED", 1},
        {"KryMonsterDmgResult", "BMDR_DEATH", 2},    {"KryMonsterDmgResult", "BMDR_BOSS_PROGRESS", 3},
        {"KryMonsterAttMode", "BMAM_NORMAL", 0},     {"KryMonsterAttMode", "BMAM_DOUBLE", 1},
        {"KryMonsterAttMode", "BMAM_CRIT", 2},       {"KryMonsterEvent", "BME_DEFAULT", 0},
        {"KryMonsterEvent", "BME_KANGAROO_HOP", 1},  {"KryMonsterEvent", "BME_GHOST_HIDE", 2},
        {"KryMonsterEvent", "BME_GHOST_UNHIDE", 3},  {"KryMonsterEvent", "BME_COWARD", 4},
        {"KryMonsterEvent", "BME_ANGRY", 5},         {"KryMonsterEvent", "BME_WING_FLAP_START", 6},
        {"KryMonsterEvent", "BME_WING_FLAP_END", 7},
    };
    for (const Alias& a : kAliases) {
        asITypeInfo* type = engine->GetTypeInfoByName(a.m_Enum);
        // An enum the engine does not know is skipped; only a script that uses its names is
        // affected.
        if (!type) continue;
        bool present = false;
        for (asUINT i = 0; i < type->GetEnumValueCount() && !present; ++i) {
            int value = 0;
            const char* name = type->GetEnumValueByIndex(i, &value);
            present = name && std::string(name) == a.m_Name;
        }
        // This runs again for each newly built file while the engine keeps its names, and
        // registering the same enum value twice is an error in AngelScript.
        if (!present) engine->RegisterEnumValue(a.m_Enum, a.m_Name, a.m_Value);
    }
}

// One argument of a call.
struct Arg {
    // The kind must have the size of the declared parameter, since AngelScript refuses an argument
    // of another width: bool and u8 go as kByte, u16 as kWord, int and enums as kDword.
    enum Kind : u8 { kObject, kByte, kWord, kDword } m_Kind;
    void* m_Object = nullptr;
    u32 m_Value = 0;
};

Arg Obj(void* p) { return {Arg::kObject, p, 0}; }
Arg Byte(u32 v) { return {Arg::kByte, nullptr, v}; }
Arg Word(u32 v) { return {Arg::kWord, nullptr, v}; }
Arg Dword(u32 v) { return {Arg::kDword, nullptr, v}; }

enum class Ret : u8 { kNone, kBool, kFloat };

// Runs fn on the script object; false when the call could not run.
bool Call(asIScriptFunction* fn, asIScriptObject* self, std::initializer_list<Arg> args, Ret ret, bool& outBool,
          f32& outFloat) {
    Vek::ScriptManager* scripts = Vek::ScriptManager::Get();
    asIScriptContext* ctx = scripts ? scripts->RequestContext() : nullptr;
    if (!ctx) return false;
    // Prepare comes first because it sets up the call that the object and the arguments are stored
    // in. A negative result from any step clears ok, which skips the remaining steps but still
    // reaches the clean-up below.
    bool ok = ctx->Prepare(fn) >= 0 && ctx->SetObject(self) >= 0;
    asUINT i = 0;
    for (const Arg& a : args) {
        if (!ok) break;
        switch (a.m_Kind) {
            case Arg::kObject: ok = ctx->SetArgObject(i, a.m_Object) >= 0; break;
            case Arg::kByte: ok = ctx->SetArgByte(i, asBYTE(a.m_Value)) >= 0; break;
            case Arg::kWord: ok = ctx->SetArgWord(i, asWORD(a.m_Value)) >= 0; break;
            case Arg::kDword: ok = ctx->SetArgDWord(i, a.m_Value) >= 0; break;
        }
        ++i;
    }
    ok = ok && scripts->ExecuteScriptContext(ctx);
    // The result must be read before Unprepare discards it. On failure outBool and outFloat stay
    // untouched, so the caller's starting values act as defaults.
    if (ok && ret == Ret::kBool) outBool = ctx->GetReturnByte() != 0;
    if (ok && ret == Ret::kFloat) outFloat = ctx->GetReturnFloat();
    ctx->Unprepare();
    // Each path that obtained a context ends here, so a failed call does not keep one out of the
    // manager's hands.
    scripts->ReturnContext(ctx);
    return ok;
}

}  // namespace

// Accepts relative paths only. The path is split at both kinds of slash and a part that is exactly
// ".." is refused: "a/../b" fails, while "a/..b" passes. A colon, as in a drive letter, and
// control characters are refused too.
bool KryMonsterTypeData::IsPackageScriptPath(const char* path) {
    if (!path || !*path || path[0] == '/' || path[0] == '\\') return false;
    std::string part;
    for (const char* c = path;; ++c) {
        // The terminating zero counts as a separator, so the last part is tested as well and
        // "a/.." fails.
        if (*c == '/' || *c == '\\' || *c == 0) {
            if (part == "..") return false;
            part.clear();
            if (*c == 0) break;
            continue;
        }
        // The cast keeps bytes from 0x80 up from comparing as negative where char is signed, so
        // UTF-8 names pass.
        if (*c == ':' || u8(*c) < 0x20) return false;
        part += *c;
    }
    return true;
}

void KryMonsterTypeData::ReleaseScriptFunctions() {
    for (asIScriptFunction*& fn : m_ScriptFunctions) {
        if (fn) fn->Release();
        // Clearing the entry makes a second release harmless and makes the event calls treat the
        // function as absent.
        fn = nullptr;
    }
}

void KryMonsterTypeData::LoadScript(const char* name) {
    m_ScriptModule = nullptr;
    if (FailedScripts().count(name)) return;
    if (!IsPackageScriptPath(name)) {
        if (FailOnce(name))
            Vek::Log(Vek::kLogError, "Bad monster script: %s (only files inside the packages are read)", name);
        return;
    }
    Vek::ScriptManager* scripts = Vek::ScriptManager::Get();
    // Without an engine the name is not marked as failed, so a later load can still succeed.
    if (!scripts || !scripts->m_Engine) return;
    // Types that name the same file share one module, found here by its name, and only the first
    // of them builds it.
    auto* module =
        static_cast<Vek::ScriptModule*>(scripts->FindObject(VekString(name), Vek::ScriptModule::StaticGetClass()));
    if (module) {
        m_ScriptModule = module;
    } else {
        // The names have to be in the engine before Build, or a script using a BMDR_, BMAM_ or
        // BME_ name would not compile.
        AddScriptNames(scripts->m_Engine);
        Vek::RefPtr<Vek::ScriptModule> made(new Vek::ScriptModule(VekString(name)));
        made->InsertObject(new Vek::ScriptFile(VekString(name)));
        scripts->InsertObject(made.Get());
        Vek::Log(Vek::kLogInfo, "Processing Script Sources (%s)...", name);
        made->ProcessSources();
        if (!made->Build()) {
            // The module was inserted before the build; left there, the next type with this file
            // would find it and take it for a built one.
            scripts->RemoveObject(made.Get());
            if (FailOnce(name))
                Vek::Log(Vek::kLogError, "Monster script %s does not compile: monster %d has no script", name,
                         m_TypeId);
            return;
        }
        m_ScriptModule = made;
    }
    BindScript();
    // An empty factory slot is how BindScript reports failure. It has already logged the reason,
    // so the name is only remembered here.
    if (!m_ScriptFunctions[kFnFactory]) {
        scripts->RemoveObject(m_ScriptModule.Get());
        m_ScriptModule = nullptr;
        FailOnce(name);
    }
}

void KryMonsterTypeData::BindScript() {
    if (!m_ScriptModule) return;
    // The old references are dropped first, so binding again does not leak them, and an early
    // return below leaves the table empty.
    ReleaseScriptFunctions();
    asIScriptModule* module = m_ScriptModule->GetEngineModule();
    asITypeInfo* type = module ? module->GetTypeInfoByName("Monster") : nullptr;
    if (!type) {
        Vek::Log(Vek::kLogError, "Monster class not found in script %s", m_ScriptModule->GetName().c_str());
        return;
    }
    asIScriptFunction* factory = type->GetFactoryByDecl(kScriptDeclarations[kFnFactory]);
    if (!factory) {
        Vek::Log(Vek::kLogError, "Monster class in %s does not have proper factory func",
                 m_ScriptModule->GetName().c_str());
        return;
    }
    m_ScriptFunctions[kFnFactory] = factory;
    // The factory is not a method of the class and was looked up separately above. A method the
    // script does not define stays null, which makes it optional; true asks for the virtual
    // method, so the object's own override runs.
    for (u32 i = kFnFactory + 1; i < kScriptFnCount; ++i)
        m_ScriptFunctions[i] = type->GetMethodByDecl(kScriptDeclarations[i], true);
    // The lookups return functions without adding a reference. The one taken here is what
    // ReleaseScriptFunctions gives back.
    for (asIScriptFunction* fn : m_ScriptFunctions)
        if (fn) fn->AddRef();
}

asIScriptObject* KryMonsterTypeData::CreateScriptObject() {
    asIScriptFunction* factory = m_ScriptFunctions[kFnFactory];
    Vek::ScriptManager* scripts = Vek::ScriptManager::Get();
    asIScriptContext* ctx = factory && scripts ? scripts->RequestContext() : nullptr;
    if (!ctx) return nullptr;
    asIScriptObject* made = nullptr;
    if (ctx->Prepare(factory) >= 0 && scripts->ExecuteScriptContext(ctx)) {
        // The factory returns a handle, so the address holds a pointer to the object, not the
        // object itself.
        made = *static_cast<asIScriptObject**>(ctx->GetAddressOfReturnValue());
        // The context owns the returned handle and lets go of it at Unprepare, so the extra
        // reference must be taken before that. It passes to the caller, who has to release it.
        if (made) made->AddRef();
    }
    ctx->Unprepare();
    scripts->ReturnContext(ctx);
    return made;
}

namespace {

// A bool callback: false unless it ran and answered true.
bool CallBool(KryMonsterTypeData* t, KryMonsterTypeData::ScriptFn fn, KryMonsterObj* m, std::initializer_list<Arg> a) {
    asIScriptFunction* f = t->m_ScriptFunctions[fn];
    if (!f || !m || !m->m_ScriptObject) return false;
    bool result = false;
    f32 unused = 0;
    Call(f, m->m_ScriptObject, a, Ret::kBool, result, unused);
    return result;
}

}  // namespace

bool KryMonsterTypeData::CallInitMonster(KryMonsterObj* m, u8 value) {
    return CallBool(this, kFnInitMonster, m, {Obj(m), Dword(m->m_State), Byte(value)});
}

// The new state is read from m_State, so the caller must have stored it already and pass the old
// one as previous.
bool KryMonsterTypeData::CallOnEnterState(KryMonsterObj* m, u8 previous, s32 value) {
    return CallBool(this, kFnOnEnterState, m, {Obj(m), Dword(previous), Dword(m->m_State), Dword(u32(value))});
}

bool KryMonsterTypeData::CallOnDamage(KryMonsterObj* m, u32 result, const KryDamageRecord& r) {
    return CallBool(this, kFnOnDamage, m,
                    {Obj(m), Dword(result), Word(r.m_Amount), Byte(r.m_Flags & 1), Byte((r.m_Flags >> 1) & 1)});
}

f32 KryMonsterTypeData::CallOnAttack(KryMonsterObj* m, KryDungObj* target, u8 mode) {
    asIScriptFunction* f = m_ScriptFunctions[kFnOnAttack];
    if (!f || !m || !m->m_ScriptObject) return 0.0f;
    bool unused = false;
    f32 length = 0;
    // Two defaults differ here: without a callback the answer is 0, but a callback that failed to
    // run gives 20.
    if (!Call(f, m->m_ScriptObject, {Obj(m), Obj(target), Dword(mode)}, Ret::kFloat, unused, length)) return 20.0f;
    return length;
}

bool KryMonsterTypeData::CallOnTrigger(KryMonsterObj* m, KryDungObj* source, bool triggered) {
    return CallBool(this, kFnOnTrigger, m, {Obj(m), Obj(source), Byte(triggered)});
}

bool KryMonsterTypeData::CallOnCollideWithWall(KryMonsterObj* m) {
    return CallBool(this, kFnOnCollideWithWall, m, {Obj(m)});
}

bool KryMonsterTypeData::CallOnCollideWithObj(KryMonsterObj* m, KryDungObj* other) {
    return CallBool(this, kFnOnCollideWithObj, m, {Obj(m), Obj(other)});
}

bool KryMonsterTypeData::CallOnBossStateStart(KryMonsterObj* m) {
    // A monster without boss data reports stage -2, the same value GetBossCurState uses. The cast
    // to u32 keeps the bits, so the script's int reads -2 again.
    s32 index = -2, value = 0;
    if (m && m->m_BossData) {
        const auto& stages = m->m_BossData->m_Stages;
        index = m->m_BossData->m_StageIndex;
        // Only the lookup is clamped, while the script gets the index as it is. With three stages,
        // index -1 reads entry 0 and index 3 reads entry 2; an empty list leaves the value 0.
        if (!stages.empty()) value = s32(stages[size_t(std::clamp<s32>(index, 0, s32(stages.size()) - 1))]);
    }
    return CallBool(this, kFnOnBossStateStart, m, {Obj(m), Dword(u32(index)), Dword(u32(value))});
}

bool KryMonsterTypeData::CallOnTimer(KryMonsterObj* m, s32 id) {
    asIScriptFunction* f = m_ScriptFunctions[kFnOnTimer];
    if (!f || !m || !m->m_ScriptObject) return false;
    bool unused = false;
    f32 unusedF = 0;
    // The callback returns nothing, so true here means that it ran, unlike the bool callbacks,
    // where it is the script's answer.
    return Call(f, m->m_ScriptObject, {Obj(m), Dword(u32(id))}, Ret::kNone, unused, unusedF);
}

bool KryMonsterTypeData::CallOnSlow(KryMonsterObj* m, bool on) {
    return CallBool(this, kFnOnSlow, m, {Obj(m), Byte(on)});
}

bool KryMonsterTypeData::CallOnScare(KryMonsterObj* m) { return CallBool(this, kFnOnScare, m, {Obj(m)}); }

bool KryMonsterTypeData::CallOnEvent(KryMonsterObj* m, s32 event) {
    asIScriptFunction* f = m_ScriptFunctions[kFnOnEvent];
    if (!f || !m || !m->m_ScriptObject) return false;
    bool unused = false;
    f32 unusedF = 0;
    return Call(f, m->m_ScriptObject, {Obj(m), Dword(u32(event))}, Ret::kNone, unused, unusedF);
}

// The scale is 1 when there is no callback and also when the call fails, so a broken script leaves
// the size neutral.
f32 KryMonsterTypeData::CallGetStarsScale(KryMonsterObj* m) {
    asIScriptFunction* f = m_ScriptFunctions[kFnGetStarsScale];
    if (!f || !m || !m->m_ScriptObject) return 1.0f;
    bool unused = false;
    f32 scale = 1.0f;
    if (!Call(f, m->m_ScriptObject, {Obj(m)}, Ret::kFloat, unused, scale)) return 1.0f;
    return scale;
}
