#pragma once
// The script host: owns the script engine, turns its compiler messages into
// log lines, hands out execution contexts and holds the script modules.

#include "engine/core/object/dyn_group_helper.h"
#include "engine/core/resources/resource_manager_base.h"
#include "engine/core/root/singleton.h"
#include "engine/core/script/angel_script.h"

namespace Vek {

class ScriptModule;

// The version the scripts were written for; a library that refuses it gets
// its own version number instead.
constexpr asDWORD kScriptEngineVersion = 23300;

// A new script engine, or null when the library cannot create one.
asIScriptEngine* CreateScriptEngine();

class ScriptManager : public DynGroupHelper<ResourceManagerBase>, public Singleton<ScriptManager> {
    VEK_DECLARE_CLASS(ScriptManager)

    ScriptManager();
    ~ScriptManager() override;

    static ScriptManager* Get() { return Singleton<ScriptManager>::Get(); }

    // The manager serves no resources.
    Object* GetResource(const VekString& path, bool addRef, Class* cls = nullptr) override { return nullptr; }
    bool ReloadResource(Object* resource) override { return false; }
    s32 GetReleaseOrder() override { return 100; }
    Object* GetDefaultResource() override { return nullptr; }
    // Releases the modules, the contexts and the engine and leaves the root;
    // the object itself belongs to the singleton.
    void DeleteThis() override;

    // The spare context while it is free, else one from the engine's pool.
    asIScriptContext* RequestContext();
    // Marks the spare free again, or gives a pooled context back.
    void ReturnContext(asIScriptContext* ctx);
    // Runs a prepared context; false (with a logged reason) unless it
    // finished or was suspended. The context is neither unprepared nor returned.
    bool ExecuteScriptContext(asIScriptContext* ctx);
    void MessageCallback(const asSMessageInfo* msg);

    // Registers the core script interface for m_Features on m_Engine, once.
    void RegisterCoreFeatures();
    // Registers the feature groups of a later stage (graphics, audio) that
    // m_Features selects.
    void RegisterStageFeatures(u8 stage);

    asIScriptEngine* m_Engine = nullptr;
    asIScriptContext* m_SpareContext = nullptr;
    bool m_SpareContextInUse = false;
    u8 m_Features = 0;
    bool m_CoreRegistered = false;
    StdVectorDynGroup<ScriptModule> m_Modules;

private:
    void ReleaseEngine();
};

}  // namespace Vek
