/*
 * Owns the script engine, one spare execution context and the group of script modules, and passes
 * script failures and compiler messages to the root's log. A root hook filled at static
 * initialisation triggers the core registration, which hands over the feature mask once; later
 * stages go through the feature list. A caller requests a context, prepares it, executes it and
 * returns it. Teardown can run twice, through DeleteThis and then the destructor, so the release
 * step nulls what it lets go.
 */
#include "engine/core/script/script_manager.h"

#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/core/script/core_script_interface.h"
#include "engine/core/script/script_module.h"

namespace Vek {

namespace {

void RegisterScriptManagerProperties(CppClass* c) {
    c->AddGroupProperty(new GroupProperty("Script Modules", 0, 0, ScriptModule::StaticGetClass()));
}

// The root's first initialisation registers the core interface, but only
// when a script manager exists by then.
void RegisterCoreScriptsHook() {
    if (ScriptManager* m = Singleton<ScriptManager>::GetIfExists()) m->RegisterCoreFeatures();
}

// Initialising this constant fills the hook; the comma operator discards the call's result and
// yields true.
const bool s_HookFilled = (SetHookIfEmpty(GetRootHooks().m_RegisterCoreScripts, &RegisterCoreScriptsHook), true);

}  // namespace

VEK_IMPLEMENT_CLASS(ScriptManager, "ScriptManager",
                    ClassSpec<ScriptManager>().Props(&RegisterScriptManagerProperties).Base<ResourceManagerBase>())

asIScriptEngine* CreateScriptEngine() {
    if (asIScriptEngine* engine = asCreateScriptEngine(kScriptEngineVersion)) return engine;
    asIScriptEngine* engine = asCreateScriptEngine(ANGELSCRIPT_VERSION);
    if (engine)
        Root::Get()->Log(kLogInfo, "ScriptManager -> script library %s does not accept version %u, using %u",
                         asGetLibraryVersion(), unsigned(kScriptEngineVersion), unsigned(ANGELSCRIPT_VERSION));
    return engine;
}

ScriptManager::ScriptManager() : DynGroupHelper<ResourceManagerBase>(VekString("ScriptManager")) {
    LogScope scope(kLogInfo, "ScriptManager Init ... ");
    SetGroupCount(1);
    SetGroup(0, &m_Modules);
    m_Modules.m_Flags = kGroupUpdated | kGroupHoldsRefs;
    m_Engine = CreateScriptEngine();
    if (m_Engine) {
        m_Engine->SetMessageCallback(asMETHOD(ScriptManager, MessageCallback), this, asCALL_THISCALL);
        // The engine keeps its own copy of each section, because the module code frees its text
        // buffers before Build runs.
        m_Engine->SetEngineProperty(asEP_COPY_SCRIPT_SECTIONS, true);
        m_SpareContext = m_Engine->CreateContext();
    } else {
        Root::Get()->Log(kLogError, "ScriptManager -> Could not create the script engine");
    }
    m_SpareContextInUse = false;
    InsertIntoRoot();
    // The mask must be set before RegisterCoreFeatures runs, since a core registration with 0 is
    // not repeated.
    m_Features = 0;
}

ScriptManager::~ScriptManager() {
    // Leaving the root must not run DeleteThis again.
    m_RefCount = kRefCountDeleting;
    if (GetParentLinks()) RemoveFromParents();
    m_Modules.Clear(this, 0);
    ReleaseEngine();
}

void ScriptManager::DeleteThis() {
    // Modules go first: one destroyed here may still run CloseModule, which needs the engine and a
    // context.
    m_Modules.Clear(this, 0);
    ReleaseEngine();
    RemoveFromParents();
}

void ScriptManager::ReleaseEngine() {
    // The pointers become null so that a second call, from the destructor after DeleteThis, does
    // nothing.
    if (m_SpareContext) m_SpareContext->Release();
    m_SpareContext = nullptr;
    m_SpareContextInUse = false;
    if (m_Engine) m_Engine->ShutDownAndRelease();
    m_Engine = nullptr;
}

// The spare serves the outermost call; a script call nested inside it finds the flag set and takes
// a pooled context. Without an engine or a spare the result is null.
asIScriptContext* ScriptManager::RequestContext() {
    if (m_SpareContext && !m_SpareContextInUse) {
        m_SpareContextInUse = true;
        return m_SpareContext;
    }
    return m_Engine ? m_Engine->RequestContext() : nullptr;
}

void ScriptManager::ReturnContext(asIScriptContext* ctx) {
    if (!ctx) return;
    if (ctx == m_SpareContext) {
        // The spare never enters the engine's pool, even when returned twice.
        m_SpareContextInUse = false;
        return;
    }
    if (m_Engine) m_Engine->ReturnContext(ctx);
}

bool ScriptManager::ExecuteScriptContext(asIScriptContext* ctx) {
    if (!ctx) return false;
    Root* root = Root::Get();
    const int r = ctx->Execute();
    switch (r) {
    case asEXECUTION_FINISHED:
    case asEXECUTION_SUSPENDED:
        return true;
    case asEXECUTION_ABORTED: return LogFailure(kLogWarning, "Script call: aborted");
    case asEXECUTION_EXCEPTION: {
        int column = 0;
        const char* section = nullptr;
        const int line = ctx->GetExceptionLineNumber(&column, &section);
        const char* text = ctx->GetExceptionString();
        root->Log(kLogError, "EXCEPTION IN SCIPT %s (%d, %d): %s", section ? section : "", line, column,
                  text ? text : "");
        if (asIScriptFunction* fn = ctx->GetExceptionFunction())
            root->Log(kLogError, " Function: %s", fn->GetDeclaration(true, false, false));
        return false;
    }
    case asCONTEXT_NOT_PREPARED:
        return LogFailure(kLogError, "ScriptManager::ExecuteScriptContext -> Cannot execute unprepared context");
    default: return LogFailure(kLogError, "ScriptManager::ExecuteScriptContext -> Unknown error");
    }
}

void ScriptManager::MessageCallback(const asSMessageInfo* msg) {
    const s32 level = msg->type == asMSGTYPE_ERROR ? kLogError : msg->type == asMSGTYPE_WARNING ? kLogWarning : kLogInfo;
    Root::Get()->Log(level, "SCRIPT: %s (%d,%d) %s", msg->section ? msg->section : "", msg->row, msg->col,
                     msg->message ? msg->message : "");
}

void ScriptManager::RegisterCoreFeatures() {
    if (!m_Engine || m_CoreRegistered) return;
    // Set first, so that a call arriving during the registration returns at once.
    m_CoreRegistered = true;
    RegisterCoreScriptInterface(m_Engine, m_Features);
}

// Unlike the core, stages are not remembered: a second call with the same stage runs its functions
// again.
void ScriptManager::RegisterStageFeatures(u8 stage) { RegisterScriptFeatures(m_Engine, m_Features, stage); }

}  // namespace Vek
