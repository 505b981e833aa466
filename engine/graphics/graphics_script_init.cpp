#include "engine/graphics/graphics_script_init.h"

#include "engine/core/root/log.h"
#include "engine/core/script/script_features.h"
#include "engine/core/script/script_manager.h"

#include <atomic>

namespace Vek {

void InitGraphicsScriptFeatures() {
    LogScope scope(kLogInfo, "InitGraphicsScriptFeatures...");
    ScriptManager* m = ScriptManager::Get();
    // The graphics types build on the core names (u8, f32, RefObj, Class...):
    // without them there is nothing to register yet.
    static std::atomic<asIScriptEngine*> s_Done{nullptr};
    if (!m->m_Engine || !m->m_CoreRegistered || s_Done.load() == m->m_Engine) return;
    s_Done = m->m_Engine;
    m->RegisterStageFeatures(kGraphicsScriptFeatures);
}

}  // namespace Vek
