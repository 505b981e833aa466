#pragma once
// The session context of the interactive streaming library: the loaded
// library, and what its callbacks collect on the connection thread.

#include "compat/streaming/interactive_library.h"
#include "engine/platform/online/chat_network_connection.h"

#include <list>
#include <map>
#include <mutex>
#include <type_traits>

namespace Vek {

class MixerContext {
public:
    static constexpr const char* kLibraryName = "interactivity.dll";
    static constexpr const char* kGroup = "main";

    MixerContext();
    ~MixerContext();
    MixerContext(const MixerContext&) = delete;
    MixerContext& operator=(const MixerContext&) = delete;

    // Looks the function up and calls it: -1 without the library, -2 when the
    // library lacks it, else its result (0 for success; 0 for functions without one).
    template <class Fn, class... Args>
    int Call(const char* name, Args... args) {
        if (!m_Library) return -1;
        void* f = interactive_find_function(m_Library, name);
        if (!f) return -2;
        Fn fn = reinterpret_cast<Fn>(f);
        if constexpr (std::is_void_v<std::invoke_result_t<Fn, Args...>>) {
            fn(args...);
            return 0;
        } else {
            return fn(args...);
        }
    }

    VekString GetScene() const;
    void SetScene(const VekString& scene);

    // The control of the scene whose "command" meta property is the command;
    // false (with the error in error) when the enumeration failed.
    bool FindControl(interactive_session session, const VekString& command, VekString& controlId, int& error);

    // Library callbacks; the context pointer is this object.
    static void OnStateChanged(void* context, interactive_session session, int previousState, int newState);
    static void OnParticipantsChanged(void* context, interactive_session session, int action,
                                      const interactive_participant* participant);
    static void OnInput(void* context, interactive_session session, const interactive_input* input);
    static void OnTransactionComplete(void* context, interactive_session session, const char* transactionId,
                                      size_t transactionIdLength, unsigned int error, const char* errorMessage,
                                      size_t errorMessageLength);
    static void OnControl(void* context, interactive_session session, const interactive_object* control);

    interactive_module* m_Library = nullptr;
    // Connection thread only, from here on.
    std::map<VekString, ChatMessage> m_PendingTransactions;
    std::list<ChatMessage> m_PendingMessages;
    bool m_Ready = false;

private:
    // Main thread, while the controls of a scene are enumerated.
    VekString m_WantedCommand;
    VekString m_FoundControl;
    mutable std::mutex m_SceneMutex;
    VekString m_Scene = "default";
};

// Text of a buffer the library filled: up to the reported length, the end of
// the buffer or the first zero byte, whichever comes first.
VekString LibraryText(const char* buffer, size_t reportedLength, size_t bufferSize);

}  // namespace Vek
