/*
 * Checks the manager that owns the AngelScript engine: its place in the root, the log lines made
 * from compiler messages, the lending of script contexts, the reports on how a call ended, and the
 * release at shutdown. A context is borrowed with RequestContext, prepared, run by
 * ExecuteScriptContext and handed back with ReturnContext; one spare context is lent first and a
 * pool serves calls made while it is out. Most tests share a single manager and engine, so native
 * functions are registered once and state has to be put back.
 */
#include "engine/core/script/script_manager.h"

#include "engine/core/root/root.h"
#include "tests/engine/core/object/test_classes.h"
#include "tests/engine/core/script/script_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;
using VekScriptTest::Manager;
using VekScriptTest::TestModule;
using VekTest::LogCapture;

struct HookGuard {
    // A copy, so later changes to the hooks do not reach it. The destructor writes it back even
    // when an ASSERT leaves the test early.
    RootHooks saved = GetRootHooks();
    ~HookGuard() { GetRootHooks() = saved; }
};

TEST(ScriptManager, SitsInTheRootAsTheFirstManagerToRelease) {
    ScriptManager* m = Manager();
    EXPECT_EQ(m->GetName(), "ScriptManager");
    EXPECT_EQ(m->GetGroupOfParent(Root::Get()), kRootResourceManagers);
    EXPECT_EQ(m->GetReleaseOrder(), 100);
    EXPECT_EQ(m->GetResource("x", true), nullptr);
    EXPECT_EQ(m->GetDefaultResource(), nullptr);
    // The mask compares the lowest three bits: these two flags must be set and the remaining one
    // clear, while higher bits are ignored.
    EXPECT_EQ(m->m_Modules.m_Flags & 7u, kGroupUpdated | kGroupHoldsRefs);
    RefPtr<VekTest::Tracked> other(new VekTest::Tracked("not a module"));
    // The manager's group takes script modules, so an object of another class is turned away.
    EXPECT_EQ(m->InsertObject(other.Get()), VEK_GROUP_NONE);
    TestModule module("Test_Found");
    EXPECT_EQ(m->FindObject("Test_Found", ScriptModule::StaticGetClass(), VEK_GROUP_MULTIPLE), module.Get());
}

TEST(ScriptManager, CompilerMessagesBecomeLogLinesByType) {
    LogCapture log;
    TestModule module("Test_Messages");
    EXPECT_FALSE(module.Build("void f() { uint x = -1; }\nvoid g() { nothing(); }\n", "dir\\msg.as"));
    bool warning = false, error = false, info = false;
    for (const std::string& l : log.Lines()) {
        if (l.find("SCRIPT: dir/msg.as (1,") != std::string::npos && l.find(" W. ") != std::string::npos) warning = true;
        if (l.find("SCRIPT: dir/msg.as (2,") != std::string::npos && l.find(" E. ") != std::string::npos) error = true;
        if (l.find("SCRIPT: dir/msg.as (2,1) Compiling void g()") != std::string::npos && l.find(" I. ") != std::string::npos)
            info = true;
    }
    EXPECT_TRUE(warning && error && info) << ::testing::PrintToString(log.Lines());
}

// The script calls back into the engine, which calls the script again.
bool g_NestedUsedSpare = true;
int g_NestedResult = 0;
// Runs in the middle of a script call, so the active context is busy and a second one is needed.
// The active function leads to the calling module, where Inner is looked up.
void NestedCall() {
    ScriptManager* m = ScriptManager::Get();
    asIScriptContext* active = asGetActiveContext();
    asIScriptFunction* inner = active->GetFunction()->GetModule()->GetFunctionByDecl("int Inner()");
    asIScriptContext* ctx = m->RequestContext();
    // The flag starts as true, so the test also fails if this function is never reached.
    g_NestedUsedSpare = ctx == m->m_SpareContext;
    ctx->Prepare(inner);
    // The return value lives in the context and must be read before the context is handed back.
    g_NestedResult = m->ExecuteScriptContext(ctx) ? int(ctx->GetReturnDWord()) : -1;
    m->ReturnContext(ctx);
}

TEST(ScriptManager, ANestedCallRunsOnAPooledContext) {
    ScriptManager* m = Manager();
    if (!m->m_Engine->GetGlobalFunctionByDecl("void Test_NestedCall()"))
        m->m_Engine->RegisterGlobalFunction("void Test_NestedCall()", asFUNCTION(NestedCall), asCALL_CDECL);
    TestModule module("Test_Nested");
    ASSERT_TRUE(module.Build("int Inner() { return 41; }\nint main() { Test_NestedCall(); return 1; }"));
    // The outer call has to get the spare, or the nested one could receive it and the check below
    // would mean nothing.
    ASSERT_FALSE(m->m_SpareContextInUse);
    EXPECT_EQ(module.RunInt(), 1);
    EXPECT_FALSE(g_NestedUsedSpare);
    EXPECT_EQ(g_NestedResult, 41);
    EXPECT_FALSE(m->m_SpareContextInUse);

    // The spare is handed out first, and is free again once returned.
    asIScriptContext* spare = m->RequestContext();
    EXPECT_EQ(spare, m->m_SpareContext);
    asIScriptContext* pooled = m->RequestContext();
    EXPECT_NE(pooled, spare);
    m->ReturnContext(pooled);
    m->ReturnContext(spare);
    EXPECT_FALSE(m->m_SpareContextInUse);
    m->ReturnContext(spare);  // twice: still not in the engine's pool
    EXPECT_EQ(m->RequestContext(), spare);
    m->ReturnContext(spare);
}

// Both calls are requests to the running context; it stops once the native function has returned
// to the script.
void AbortCall() { asGetActiveContext()->Abort(); }
void SuspendCall() { asGetActiveContext()->Suspend(); }

TEST(ScriptManager, ExecuteReportsHowACallEnded) {
    ScriptManager* m = Manager();
    if (!m->m_Engine->GetGlobalFunctionByDecl("void Test_Abort()")) {
        m->m_Engine->RegisterGlobalFunction("void Test_Abort()", asFUNCTION(AbortCall), asCALL_CDECL);
        m->m_Engine->RegisterGlobalFunction("void Test_Suspend()", asFUNCTION(SuspendCall), asCALL_CDECL);
    }
    TestModule module("Test_Outcomes");
    ASSERT_TRUE(module.Build("class Box { int Get(int i) { array<int> a(3); return a[i]; } }\n"
                             "int Fail(int i) { Box b; return b.Get(i); }\n"
                             "void Abort() { Test_Abort(); }\n"
                             "void Suspend() { Test_Suspend(); }\n",
                             "scripts\\outcomes.as"));
    LogCapture log;
    // A null context is a quiet failure: false, and no line in the log.
    EXPECT_FALSE(m->ExecuteScriptContext(nullptr));
    EXPECT_TRUE(log.Lines().empty());

    asIScriptContext* ctx = m->RequestContext();
    ctx->Prepare(module->GetEngineModule()->GetFunctionByDecl("int Fail(int)"));
    // The array has three elements, so index 3 is the first one outside. The exception arises in
    // Box::Get, and the log has to name that function and not its caller Fail.
    ctx->SetArgDWord(0, 3);
    EXPECT_FALSE(m->ExecuteScriptContext(ctx));
    EXPECT_TRUE(log.Contains("EXCEPTION IN SCIPT scripts/outcomes.as (1, "));
    EXPECT_TRUE(log.Contains("): Index out of bounds"));
    EXPECT_TRUE(log.Contains(" Function: int Box::Get(int)"));

    // A suspended call counts as a success, an aborted one does not.
    EXPECT_TRUE(module.Run("void Suspend()"));
    EXPECT_FALSE(module.Run("void Abort()"));
    EXPECT_TRUE(log.Contains("Script call: aborted"));

    ctx->Unprepare();
    EXPECT_FALSE(m->ExecuteScriptContext(ctx));
    EXPECT_TRUE(log.Contains("ScriptManager::ExecuteScriptContext -> Cannot execute unprepared context"));
    m->ReturnContext(ctx);
}

TEST(ScriptManager, TheRootsFirstInitRegistersTheCoreInterface) {
    // Declared before the second root, hence destroyed after it, so the saved hooks come back when
    // that root is gone.
    HookGuard guard;
    ScriptManager* m = ScriptManager::Get();
    m->m_Features = 0xFF;
    Root root;
    root.VekInit(InitSettings());
    EXPECT_TRUE(m->m_CoreRegistered);
    EXPECT_NE(m->m_Engine->GetTypeInfoByName("Object"), nullptr);
    EXPECT_NE(m->m_Engine->GetGlobalFunctionByDecl("void LOG(const string &in)"), nullptr);
}

TEST(ScriptManager, ShutdownReleasesModulesContextsAndEngine) {
    // Makes sure the shared manager exists before another one is created.
    Manager();
    auto* second = new ScriptManager;  // not the singleton: a manager of the test's own
    ASSERT_NE(second, ScriptManager::Get());
    // A weak pointer adds no reference, so it turns null as soon as the manager lets go of the
    // module.
    WeakPtr<ScriptModule> module(new ScriptModule("Test_ShutdownModule"));
    second->InsertObject(module.Get());
    ASSERT_NE(second->m_Engine, nullptr);
    // What the root's shutdown does: the last reference goes with the removal.
    Root::Get()->RemoveObject(second, kRootResourceManagers);
    EXPECT_EQ(module.Get(), nullptr);
    EXPECT_EQ(second->m_Engine, nullptr);
    EXPECT_EQ(second->m_SpareContext, nullptr);
    EXPECT_EQ(second->GetParentCount(), 0);
    // The removal empties the manager but does not destroy it, so its members can be read above
    // and it is deleted here.
    delete second;
}

}  // namespace
