#include "compat/presence/presence.h"

#include <mutex>

namespace presence {

namespace {

// Constructed before main and destroyed after every later static, so the program
// may shut the kit down from its own exit-time destructors.
std::mutex g_Mutex;
State g_State;

const char* Text(const char* s) { return s ? s : ""; }

}  // namespace

compat::LogChannel& Log() {
    static compat::LogChannel channel;
    return channel;
}

void Initialize(const char* applicationId, const EventHandlers* handlers, bool autoRegister,
                const char* storeApplicationId) {
    std::lock_guard<std::mutex> lock(g_Mutex);
    g_State = State();
    g_State.m_Initialised = true;
    g_State.m_ApplicationId = Text(applicationId);
    g_State.m_StoreApplicationId = Text(storeApplicationId);
    g_State.m_AutoRegister = autoRegister;
    if (handlers) g_State.m_Handlers = *handlers;
    Log().Write(2, "presence: started for application %s (store application %s)", g_State.m_ApplicationId.c_str(),
                g_State.m_StoreApplicationId.empty() ? "none" : g_State.m_StoreApplicationId.c_str());
}

void UpdatePresence(const Presence& p) {
    std::lock_guard<std::mutex> lock(g_Mutex);
    if (!g_State.m_Initialised) return;
    g_State.m_Presence = p;
    g_State.m_HasPresence = true;
    ++g_State.m_Updates;
    Log().Write(2, "presence: \"%s\" / \"%s\", images %s (%s), %s (%s)", p.m_State.c_str(), p.m_Details.c_str(),
                p.m_LargeImageKey.c_str(), p.m_LargeImageText.c_str(), p.m_SmallImageKey.c_str(),
                p.m_SmallImageText.c_str());
}

void Shutdown() {
    std::lock_guard<std::mutex> lock(g_Mutex);
    if (!g_State.m_Initialised) return;
    g_State = State();
    Log().Write(2, "presence: shut down");
}

State GetState() {
    std::lock_guard<std::mutex> lock(g_Mutex);
    return g_State;
}

}  // namespace presence
