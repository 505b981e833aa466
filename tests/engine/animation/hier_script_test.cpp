// The script types "HierMover" and "HierHierarchyInstance".

#include "engine/graphics/graphics_script_init.h"
#include "tests/engine/animation/hier_fixture.h"
#include "tests/engine/core/script/script_test_support.h"

namespace {

using namespace Vek;

// Runs script code against a real instance. SetUp prepares the script manager and the graphics
// types before loading the knight, and Run passes m_Inst to a compiled function and hands back its
// integer, so each script reports the step that failed by number and 0 for success.
class HierScript : public VekTest::HierGraphics {
protected:
    void SetUp() override {
        VekTest::HierGraphics::SetUp();
        VekScriptTest::Manager();
        // Comes after Manager(), since the tests look the types up in that manager's engine.
        InitGraphicsScriptFeatures();
        m_Knight = LoadKnight();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use m_Inst
        // without checking it.
        ASSERT_NE(m_Knight, nullptr);
        m_Inst = Instance(m_Knight);
    }
    // Runs "int f(HierHierarchyInstance@)" of the module with the instance.
    int Run(VekScriptTest::TestModule& module, const char* decl) {
        asIScriptFunction* fn = module->GetEngineModule()->GetFunctionByDecl(decl);
        // -999 stands for a missing function or a failed run; it lies outside the codes the
        // scripts return.
        if (!fn) return -999;
        ScriptManager* m = ScriptManager::Get();
        asIScriptContext* ctx = m->RequestContext();
        // AngelScript takes arguments only after Prepare, which sets up the call's stack for this
        // function.
        ctx->Prepare(fn);
        ctx->SetArgObject(0, m_Inst);
        // The return value is read only after a successful run, and before the context goes back
        // to the manager, where it may be reused.
        const int result = m->ExecuteScriptContext(ctx) ? int(ctx->GetReturnDWord()) : -999;
        m->ReturnContext(ctx);
        return result;
    }
    HierHierarchy* m_Knight = nullptr;
    HierHierarchyInstance* m_Inst = nullptr;
};

TEST_F(HierScript, TypesAsDeclared) {
    asIScriptEngine* e = ScriptManager::Get()->m_Engine;
    asITypeInfo* mover = e->GetTypeInfoByName("HierMover");
    ASSERT_NE(mover, nullptr);
    // Script handles to a mover are counted and keep it alive. Handles to an instance, checked
    // below, are not, so a script must not hold one longer than the engine keeps the instance.
    EXPECT_EQ(mover->GetFlags() & (asOBJ_REF | asOBJ_NOCOUNT), asDWORD(asOBJ_REF));
    EXPECT_EQ(mover->GetUserData(0), HierMover::StaticGetClass());
    asITypeInfo* instance = e->GetTypeInfoByName("HierHierarchyInstance");
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetFlags() & (asOBJ_REF | asOBJ_NOCOUNT), asDWORD(asOBJ_REF | asOBJ_NOCOUNT));
    // An exact count: adding or removing a script method of the instance has to be matched here.
    EXPECT_EQ(instance->GetMethodCount(), 20u);
    EXPECT_NE(instance->GetMethodByDecl("s8 AddEffect(const string &in, bool, const string &in, f32 ttl = -1.f)"),
              nullptr);
}

TEST_F(HierScript, ScriptsKillFindAndWalkMovers) {
    m_Inst->InsertMover(new HierMoverWalk);
    // Inserted last without the tail flag, so the idle mover is the head that the script sees,
    // with the walk mover behind it.
    m_Inst->InsertMover(new HierMoverIdle);
    VekScriptTest::TestModule module("hier_script_test");
    // In movers, the counted handle "added" carries the idle mover across RemoveMover, when the
    // list has let go of it. Kill speeds are reciprocals of the times: 0.5 seconds gives 2, and
    // the default gives 5, which is 0.2 seconds.
    ASSERT_TRUE(module.Build(R"(
        int movers(HierHierarchyInstance@ i) {
            HierMover@ head = i.GetFirstMover();
            if (head is null || head.GetNext() is null || head.GetNext().GetNext() !is null) return 1;
            if (head.IsBeingKilled() || head.GetKillSpeed() != -1.0f) return 2;
            if (i.FindMover(-1, null) !is head) return 3;
            if (i.FindMover(-1, HierMover::StaticGetClass()) !is head) return 4;
            head.SetUserID(9);
            if (i.FindMover(9, null) !is head || i.FindMover(8, null) !is null) return 5;
            head.Kill();
            if (head.GetKillSpeed() != 5.0f || !head.IsBeingKilled()) return 6;
            HierMover@ next = head.GetNext();
            next.Kill(0.5f);
            if (next.GetKillSpeed() != 2.0f) return 7;
            RefObj@ r = next;
            HierMover@ back = cast<HierMover>(r);
            if (back !is next) return 8;
            HierMover@ added = cast<HierMover>(i.GetFirstMover());
            i.RemoveMover(added);
            i.InsertMover(added, true);
            if (i.GetFirstMover() !is next || next.GetNext() !is added) return 9;
            if (!added.IsSerializable()) return 10;
            return 0;
        }
        int shows(HierHierarchyInstance@ i) {
            if (!i.SetState("no_legs")) return 1;
            if (i.GetBodyPartEnabled("legs")) return 2;
            if (!i.SetBodyPartShow("*", true)) return 3;
            i.SetCurrentDir(5);
            if (i.GetCurrentDir() != 5) return 4;
            i.SetWobbleEnabled(true);
            i.SetWobblePower(3.0f);
            if (!i.GetWobbleEnabled() || i.GetWobblePower() != 3.0f || i.GetReferenceSpeed() != 50.0f) return 5;
            if (i.AddEffect("fx\\missing.vek", true, "Bounds") != 1) return 6;
            if (!i.KillEffect(1, true) || i.KillEffect(1, false)) return 7;
            i.KillAllMovers();
            return 0;
        }
    )"));
    EXPECT_EQ(Run(module, "int movers(HierHierarchyInstance@)"), 0);
    // The script gave id 9 to the idle mover and then moved it to the tail, so the head has the
    // untouched id 0.
    EXPECT_EQ(m_Inst->GetFirstMover()->GetUserID(), 0) << "the walk mover is the head now";
    EXPECT_EQ(Run(module, "int shows(HierHierarchyInstance@)"), 0);
    EXPECT_NEAR(m_Inst->GetPartData(1)->m_FadeSpeed, 1 / 0.3f, 1e-4) << "fade times default to 0.3 s";
    // The script left out the last argument, so this is the declared default. The effect is still
    // in the list after KillEffect, since no update has run.
    EXPECT_EQ(m_Inst->m_FrontEffects[0]->m_TimeToLive, -1.0f);
    // Both movers are still listed for the same reason. The walk mover had a speed of 2 from the
    // first script, which KillAllMovers replaced with 5.
    for (HierMover* m = m_Inst->GetFirstMover(); m; m = m->GetNext()) EXPECT_NEAR(m->GetKillSpeed(), 5.0f, 1e-4);
}

}  // namespace
