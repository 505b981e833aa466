#pragma once
// A local stand-in for the chat client's rich-presence kit: the presence is kept
// in memory and logged; no client is ever connected, so no handler is called.

#include "compat/log_handler.h"

#include <string>

namespace presence {

struct User {
    std::string m_Id, m_Name;
};

// Called by a real kit when its connection changes; kept but never called here.
struct EventHandlers {
    void (*m_Ready)(const User& user) = nullptr;
    void (*m_Disconnected)(int code, const char* message) = nullptr;
    void (*m_Errored)(int code, const char* message) = nullptr;
    void (*m_JoinGame)(const char* secret) = nullptr;
    void (*m_SpectateGame)(const char* secret) = nullptr;
    void (*m_JoinRequest)(const User& user) = nullptr;
};

struct Presence {
    std::string m_State;
    std::string m_Details;
    std::string m_LargeImageKey, m_LargeImageText;
    std::string m_SmallImageKey, m_SmallImageText;
};

// The kit's state, for inspection.
struct State {
    bool m_Initialised = false;
    std::string m_ApplicationId;
    std::string m_StoreApplicationId;  // empty: none
    bool m_AutoRegister = false;
    EventHandlers m_Handlers;
    bool m_HasPresence = false;
    Presence m_Presence;
    int m_Updates = 0;
};

// storeApplicationId may be null or empty for none.
void Initialize(const char* applicationId, const EventHandlers* handlers, bool autoRegister,
                const char* storeApplicationId);
// The kit copies the record.
void UpdatePresence(const Presence& presence);
void Shutdown();

State GetState();
compat::LogChannel& Log();

}  // namespace presence
