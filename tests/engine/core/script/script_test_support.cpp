/*
 * Keeps a named script module in the manager singleton for the length of a test and runs its
 * functions by declaration. Build comes first, since a lookup finds only functions that were
 * compiled. Each run borrows a context from the manager, prepares it, executes it and hands it
 * back.
 */
#include "tests/engine/core/script/script_test_support.h"

#include "engine/core/root/root.h"

namespace VekScriptTest {

using namespace Vek;

ScriptManager* Manager() {
    ScriptManager* m = ScriptManager::Get();
    if (!m->m_CoreRegistered) {
        m->m_Features = 0xFF;
        m->RegisterCoreFeatures();
    }
    return m;
}

TestModule::TestModule(const std::string& name, bool callInitClose) {
    ScriptManager* m = Manager();
    m_Module = new ScriptModule(name, callInitClose);
    m->InsertObject(m_Module.Get(), VEK_GROUP_DEFAULT);
}

TestModule::~TestModule() { Manager()->RemoveObject(m_Module.Get()); }

bool TestModule::Build(const std::string& code, const std::string& section) {
    m_Module->AddScriptSection(section, code.data(), code.size(), false);
    return m_Module->Build();
}

bool TestModule::Run(const char* declaration) {
    asIScriptFunction* fn = m_Module->GetEngineModule()->GetFunctionByDecl(declaration);
    if (!fn) return false;
    ScriptManager* m = Manager();
    asIScriptContext* ctx = m->RequestContext();
    ctx->Prepare(fn);
    const bool ok = m->ExecuteScriptContext(ctx);
    m->ReturnContext(ctx);
    return ok;
}

int TestModule::RunInt(const char* declaration) {
    asIScriptFunction* fn = m_Module->GetEngineModule()->GetFunctionByDecl(declaration);
    // A missing function and a failed run both give -999, so a script that itself returns -999
    // cannot be told from a failure.
    if (!fn) return -999;
    ScriptManager* m = Manager();
    asIScriptContext* ctx = m->RequestContext();
    ctx->Prepare(fn);
    // The return value is read while the context is still held, before ReturnContext gives it up.
    const int result = m->ExecuteScriptContext(ctx) ? int(ctx->GetReturnDWord()) : -999;
    m->ReturnContext(ctx);
    return result;
}

}  // namespace VekScriptTest
