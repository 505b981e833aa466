// The game's script interface: every declaration registered, a script that
// calls each of them, the slots that the classes' libraries bind, and the
// values the interface answers itself.

#include "engine/animation/hier_mover.h"
#include "game/app/kry_generic_effect_params.h"
#include "game/app/kry_script_interface.h"
#include "game/app/kryvane_game.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "tests/engine/core/script/script_test_support.h"
#include "tests/game/app/game_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace AngelScript;

// Drives both halves of the call test: the methods of each type named here are called, and a
// global function whose namespace equals one of these names counts as the game's own. A name added
// or dropped therefore also shifts the function count that test expects.
constexpr const char* kTypes[] = {"KryDungObj",    "KryVisualBaseObj", "KryMonsterObj", "KryPartFXObj",
                                  "KryLightFXObj", "KryDungeon",       "KryFlyingMover"};

// The interface is registered with the first game root of the process.
asIScriptEngine* Engine() {
    Vek::RefPtr<KryvaneGame> game(new KryvaneGame("Kryvane Game"));
    game->SetPacksComplete(false);
    // The engine belongs to the script manager and is used after the local game root has been let
    // go on return, so the tests hold no game of their own while scripts run.
    return Vek::ScriptManager::Get()->m_Engine;
}

// A local variable for each parameter, so that the call can pass it whatever
// the parameter's kind (in, out and in-out references included).
std::string CallOf(asIScriptEngine* e, asIScriptFunction* f, const std::string& callee) {
    // Builds script text in two strings, the declarations and the argument list, and joins them
    // around the callee. For callee "o.F" with a float and a bool parameter the result is "float
    // p0 = 0; bool p1 = false; o.F(p0, p1);", one statement per line. A return value is dropped.
    std::string locals, args;
    for (asUINT i = 0; i < f->GetParamCount(); ++i) {
        int typeId = 0;
        asDWORD flags = 0;
        f->GetParam(i, &typeId, &flags);
        const std::string name = "p" + std::to_string(i);
        std::string type = e->GetTypeDeclaration(typeId, true);
        // The order of the branches matters. A handle's type id can carry object bits too, so
        // handles are picked out before the object test; their declaration already ends in "@", so
        // null can be assigned. A charptr is set from a named string that lives as long as the
        // wrapper function, not from a temporary. Ids above asTYPEID_DOUBLE that reach that branch
        // are enumerations, which take no plain 0 and need the conversion written out.
        if (typeId & asTYPEID_OBJHANDLE)
            locals += type + " " + name + " = null;\n";
        else if (type == "charptr")
            locals += "string s" + name + " = \"x\";\ncharptr " + name + " = s" + name + ";\n";
        else if (typeId & asTYPEID_MASK_OBJECT)
            locals += type + " " + name + ";\n";
        else if (type == "bool")
            locals += "bool " + name + " = false;\n";
        else if (typeId > asTYPEID_DOUBLE)
            locals += type + " " + name + " = " + type + "(0);\n";
        else
            locals += type + " " + name + " = 0;\n";
        args += (i ? ", " : "") + name;
    }
    return locals + callee + "(" + args + ");\n";
}

TEST(ScriptInterface, AScriptCallsEveryRegisteredFunction) {
    // Every registered function gets a small script function of its own, "m0", "m1" and on for
    // methods, "g0" and on for globals. All are compiled as one module, so a single declaration
    // that scripts cannot call fails the build, and each is then run separately, so a failure
    // names its wrapper.
    asIScriptEngine* e = Engine();
    std::string code;
    std::vector<std::string> methodCalls, methodTypes, globalCalls;

    // The methods of the game's types, on an object of each.
    for (const char* type : kTypes) {
        asITypeInfo* info = e->GetTypeInfoByName(type);
        ASSERT_TRUE(info) << type;
        for (asUINT m = 0; m < info->GetMethodCount(); ++m) {
            asIScriptFunction* f = info->GetMethodByIndex(m);
            const std::string name = f->GetName();
            // The number is the list's size before the push below, so "m7" is methodCalls[7].
            const std::string fn = "m" + std::to_string(methodCalls.size());
            // A conversion operator is reached through the syntax that triggers it rather than by
            // name: for opImplCast, initialising a variable of the operator's return type from o
            // makes the script compiler insert the call.
            std::string body;
            if (name == "opImplCast")
                body = std::string(e->GetTypeDeclaration(f->GetReturnTypeId(), true)) + " r = o;\n";
            else if (name == "opCast")
                body = std::string(type) + "@ c = cast<" + type + ">(o);\n";
            else
                body = CallOf(e, f, std::string("o.") + name);
            code += "void " + fn + "(" + type + "@ o) {\n" + body + "}\n";
            methodCalls.push_back(fn);
            // Kept in step with methodCalls: the run loop uses one index for both to choose the
            // object a wrapper receives.
            methodTypes.push_back(type);
        }
    }
    // The functions in the types' namespaces and the global ones.
    for (asUINT g = 0; g < e->GetGlobalFunctionCount(); ++g) {
        asIScriptFunction* f = e->GetGlobalFunctionByIndex(g);
        const std::string ns = f->GetNamespace();
        // The engine may hold global functions from elsewhere, so one is kept only if its
        // namespace is a listed type or if a declaration without a type resolves to this very
        // function pointer.
        bool ours = false;
        for (const char* type : kTypes) ours = ours || ns == type;
        for (const KryScript::Declaration& d : KryScript::GetDeclarations())
            ours = ours || (!*d.m_Type && e->GetGlobalFunctionByDecl(d.m_Text) == f);
        if (!ours) continue;
        const std::string fn = "g" + std::to_string(globalCalls.size());
        code += "void " + fn + "() {\n" + CallOf(e, f, ns.empty() ? f->GetName() : ns + "::" + f->GetName()) + "}\n";
        globalCalls.push_back(fn);
    }
    // 7 + 1 + 32 = 40. The fixed number also catches a filter that matches too little, which would
    // otherwise leave functions uncalled without any failure.
    EXPECT_EQ(globalCalls.size(), 40u) << "seven class getters, the current dungeon and 32 functions";

    VekScriptTest::TestModule module("kry_interface");
    ASSERT_TRUE(module.Build(code)) << code;
    // An object for the methods bound here to run on: an object for the
    // dungeon's object methods, a monster for the monster's (they read its
    // members), a mover for the flying mover's.
    Vek::RefPtr<Vek::AppObject> object(new Vek::AppObject("probe"));
    Vek::RefPtr<KryMonsterObj> monster(new KryMonsterObj());
    Vek::RefPtr<Vek::HierMover> mover(new Vek::HierMoverIdle());
    Vek::ScriptManager* scripts = Vek::ScriptManager::Get();
    for (size_t i = 0; i < methodCalls.size(); ++i) {
        asIScriptFunction* fn = module->GetEngineModule()->GetFunctionByName(methodCalls[i].c_str());
        ASSERT_TRUE(fn);
        asIScriptContext* ctx = scripts->RequestContext();
        ctx->Prepare(fn);
        // SetArgObject takes a void pointer, which cannot be adjusted to a base class later, so
        // the conversion to RefObj happens here, while the real type is still known. It also gives
        // the three branches one common type.
        Vek::RefObj* self = methodTypes[i] == "KryFlyingMover"  ? static_cast<Vek::RefObj*>(mover.Get())
                            : methodTypes[i] == "KryMonsterObj" ? static_cast<Vek::RefObj*>(monster.Get())
                                                                : static_cast<Vek::RefObj*>(object.Get());
        ctx->SetArgObject(0, self);
        EXPECT_TRUE(scripts->ExecuteScriptContext(ctx)) << fn->GetDeclaration();
        scripts->ReturnContext(ctx);
    }
    // These wrappers take no arguments, so the module can run them by declaration without a
    // context prepared by hand.
    for (const std::string& call : globalCalls) EXPECT_TRUE(module.Run(("void " + call + "()").c_str())) << call;
    // The one reference left is the RefPtr's in this test. A higher count means a handle was never
    // released, a lower one that it was released too often.
    EXPECT_EQ(object->GetRefCount(), 1) << "every handle the calls took was given back";
    EXPECT_EQ(monster->GetRefCount(), 1);
    EXPECT_EQ(mover->GetRefCount(), 1);
}

TEST(ScriptInterface, TheEnumerationsAndTheFunctionsWithAnswersOfTheirOwn) {
    Engine();
    VekScriptTest::TestModule module("kry_values");
    // dirs() packs three directions into one int, two decimal digits each, which is enough for
    // sectors 0 to 15: 10 * 10000 + 6 * 100 + 2 = 100602.
    ASSERT_TRUE(module.Build(
        "int dead() { return DMS_DEAD; }\n"
        "int generic() { return TRANS_GENERIC; }\n"
        "int mud() { return DECAL_MUD_SMALL; }\n"
        "int tileset() { return GetCurTilesetID(); }\n"
        "int dir(float a, float b) { return DeltaToDir(a, b); }\n"
        "int dirs() { return DeltaToDir(0, 1) * 10000 + DeltaToDir(1, 0) * 100 + DeltaToDir(0, -1); }\n"
        "int fire() { GenericEffectParams p; p.Preset(HGEP_FIRE_DISAPPEAR); return int(p.m_SimGrav.m_Y); }\n"
        "int goat() { GenericEffectParams p; p.Preset(HGEP_GOAT_DISAPPEAR); return int(p.m_SimGrav.m_Y); }\n"
        "int flash() { Flash(); Flash(); return 0; }\n"
        "int dungeon() { return KryDungeon::Get() is null ? 1 : 0; }\n"));
    EXPECT_EQ(module.RunInt("int dead()"), 12);
    EXPECT_EQ(module.RunInt("int generic()"), -1);
    EXPECT_EQ(module.RunInt("int mud()"), 9);
    EXPECT_EQ(module.RunInt("int tileset()"), 0) << "no open game";
    EXPECT_EQ(module.RunInt("int fire()"), -98);
    EXPECT_EQ(module.RunInt("int goat()"), 98);
    EXPECT_EQ(module.RunInt("int dungeon()"), 1) << "null outside a level";
    // Capturing starts just before the script that calls Flash() twice, so the count of 2 is one
    // message per call.
    VekTest::LogCapture log;
    module.RunInt("int flash()");
    EXPECT_EQ(log.Count("Script: flash failed"), 2) << "no darkness controller";
    // The deltas (0, 1), (1, 0) and (0, -1): sectors 10, 6 and 2.
    EXPECT_EQ(module.RunInt("int dirs()"), 100602);
    // Walks the circle in steps of 22.5 degrees, starting at the delta (0, 1). Directions count
    // down as the angle grows: step 0 gives 10, step 4, the delta (1, 0), gives 6, and step 12
    // gives (10 - 12 + 16) % 16 = 14. Without the added 16 the remainder would be negative from
    // step 11 on.
    for (int sector = 0; sector < 16; ++sector) {
        const f32 angle = f32(sector) * 2.0f * 3.14159265f / 16.0f;
        EXPECT_EQ(KryScript::DeltaToDir(std::sin(angle), std::cos(angle)), (10 - sector + 16) % 16) << sector;
    }
}

TEST(ScriptInterface, ALibraryBindsWhatACallDoes) {
    Engine();
    // Captures nothing, so it can be passed as a plain function pointer. The -1 for a missing
    // object lets the 2.5 checked below prove that the script's object reached the bound function.
    auto radius = [](asIScriptGeneric* gen) {
        auto* self = static_cast<Vek::RefObj*>(gen->GetObject());
        gen->SetReturnFloat(self ? 2.5f : -1.0f);
    };
    ASSERT_TRUE(KryScript::Bind("KryDungObj", "f32 GetRadius() const", radius));
    // The declaration has to match the registered one, const included; otherwise Bind reports
    // false.
    EXPECT_FALSE(KryScript::Bind("KryDungObj", "f32 GetRadius()", radius));
    VekScriptTest::TestModule module("kry_bind");
    ASSERT_TRUE(module.Build("float r(KryMonsterObj@ m) { return m.GetRadius(); }\n"));
    asIScriptFunction* fn = module->GetEngineModule()->GetFunctionByName("r");
    // A plain object stands in for the monster: only the call bound here may
    // run on it, not the monster library's own bindings.
    Vek::RefPtr<Vek::AppObject> object(new Vek::AppObject("probe"));
    Vek::ScriptManager* scripts = Vek::ScriptManager::Get();
    asIScriptContext* ctx = scripts->RequestContext();
    ctx->Prepare(fn);
    ctx->SetArgObject(0, static_cast<Vek::RefObj*>(object.Get()));
    VekTest::LogCapture log;
    ASSERT_TRUE(scripts->ExecuteScriptContext(ctx));
    // The result lives in the context, so it is read before the context is handed back.
    EXPECT_FLOAT_EQ(ctx->GetReturnFloat(), 2.5f) << "bound on the set, so also on the derived types";
    scripts->ReturnContext(ctx);
    EXPECT_FALSE(log.Contains("GetRadius")) << "a bound call says nothing";
    // The interface is registered once per process and outlasts this test, so null replaces the
    // test's function before later tests use the same engine.
    KryScript::Bind("KryDungObj", "f32 GetRadius() const", nullptr);
}

// Every preset sets every field; an unknown one gives the default disappear.
TEST(GenericEffectParams, PresetsSetEveryFieldAndAnUnknownOneIsTheDefaultDisappear) {
    // The two fill patterns differ in every bit, so a byte that Preset leaves alone differs
    // between a and b and memcmp finds it. Padding bytes are compared as well, so a new field that
    // introduces padding can fail this test even when Preset sets it.
    GenericEffectParams a, b;
    std::memset(static_cast<void*>(&a), 0x55, sizeof(a));
    std::memset(static_cast<void*>(&b), 0xAA, sizeof(b));
    for (u32 preset = 0; preset < kHgepPresetCount; ++preset) {
        a.Preset(preset);
        b.Preset(preset);
        EXPECT_EQ(std::memcmp(&a, &b, sizeof(a)), 0) << preset;
    }
    // The same object is reused without clearing, since the loop above has shown that a preset
    // leaves nothing of the earlier contents.
    a.Preset(kHgepDefaultAppear);
    EXPECT_EQ(a.m_Flags, 27u);
    EXPECT_FLOAT_EQ(a.m_AngSpeedMin, -1.14f);
    EXPECT_FLOAT_EQ(a.m_StartSpreadX, 100);
    a.Preset(kHgepSkeletonDisappear);
    EXPECT_FLOAT_EQ(a.m_CrashMaxX, 1.1f);
    EXPECT_FLOAT_EQ(a.m_CrashMinX, -1.1f);
    EXPECT_FLOAT_EQ(a.m_BounceFloorOffset, -20);
    EXPECT_EQ(a.m_CrashColorEnd.m_Value, 0x00FFFFFFu);
    a.Preset(kHgepFireDisappear);
    EXPECT_FLOAT_EQ(a.f32CrashScaleMax, 0.3f);
    EXPECT_EQ(a.m_CrashColorEnd.m_Value, 0xFF000000u);
    VekTest::LogCapture log;
    // At this point a still holds the fire preset, so being equal to b afterwards means the
    // fallback wrote the whole default rather than leaving the old values in place.
    a.Preset(8);
    b.Preset(kHgepDefaultDisappear);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof(a)), 0);
    EXPECT_TRUE(log.Contains("Bad generic effect preset: 8"));
}

}  // namespace
