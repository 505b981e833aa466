/*
 * Wraps the loaded streaming library and gathers what its callbacks report. OnStateChanged
 * prepares the group and declares the session ready, OnParticipantsChanged puts arriving viewers
 * into that group, and OnInput turns a press into a ChatMessage. A press with a transaction waits
 * in m_PendingTransactions until OnTransactionComplete confirms it; others go straight to
 * m_PendingMessages, which the connection empties. The scene name is shared between threads and
 * guarded by a mutex.
 */
#include "engine/platform/online/streaming_mixer_context.h"

#include "engine/core/root/log.h"

#include <cstring>

namespace Vek {

// The smallest bound wins. With a 7-byte buffer holding six characters and a zero, a reported
// length of 7 gives 6 characters; a reported 2000 for a 1024-byte buffer never reads past 1024.
VekString LibraryText(const char* buffer, size_t reportedLength, size_t bufferSize) {
    if (!buffer) return VekString();
    const size_t limit = std::min(reportedLength, bufferSize);
    return VekString(buffer, strnlen(buffer, limit));
}

namespace {

// For counted text from the library's structures, which needs no terminating zero; the length is
// taken as given. Null gives an empty string.
VekString Text(const char* text, size_t length) {
    return text ? VekString(text, length) : VekString();
}

}  // namespace

// A failed load leaves m_Library null; the object stays usable and every Call then returns -1.
MixerContext::MixerContext() : m_Library(interactive_load_module(kLibraryName)) {}

// Functions found in the library must not be running or called after this, so the context has to
// outlive every thread that uses Call.
MixerContext::~MixerContext() {
    interactive_free_module(m_Library);
}

// Returns a copy, so the caller can use the name after the lock is released.
VekString MixerContext::GetScene() const {
    std::lock_guard<std::mutex> lock(m_SceneMutex);
    return m_Scene;
}

void MixerContext::SetScene(const VekString& scene) {
    std::lock_guard<std::mutex> lock(m_SceneMutex);
    m_Scene = scene;
}

// OnControl takes no argument for the command, so the wanted command and the result travel through
// members. The result is read as soon as Call returns. True only means that the enumeration
// worked: when no control matches, controlId is empty.
bool MixerContext::FindControl(interactive_session session, const VekString& command, VekString& controlId,
                               int& error) {
    m_WantedCommand = command;
    m_FoundControl.clear();
    error = Call<interactive_scene_get_controls_fn>("interactive_scene_get_controls", session, GetScene().c_str(),
                                                    &MixerContext::OnControl);
    controlId = m_FoundControl;
    m_WantedCommand.clear();
    m_FoundControl.clear();
    return error == 0;
}

void MixerContext::OnControl(void* context, interactive_session session, const interactive_object* control) {
    auto* ctx = static_cast<MixerContext*>(context);
    // The first match wins; once one is found, the remaining controls are passed over.
    if (!ctx || !control || !ctx->m_FoundControl.empty()) return;
    const VekString id = Text(control->id, control->idLength);
    char value[64] = {};
    size_t length = sizeof(value);
    const int err = ctx->Call<interactive_control_get_meta_property_string_fn>(
        "interactive_control_get_meta_property_string", session, id.c_str(), "command", value, &length);
    // A control whose "command" cannot be read counts as no match and does not stop the search.
    if (err == 0 && LibraryText(value, length, sizeof(value)) == ctx->m_WantedCommand) ctx->m_FoundControl = id;
}

void MixerContext::OnStateChanged(void* context, interactive_session session, int previousState, int newState) {
    auto* ctx = static_cast<MixerContext*>(context);
    Log(kLogTemporary, "Mixer state: %d -> %d", previousState, newState);
    if (!ctx) return;
    // The order matters: the group must exist before participants are assigned to it, and the
    // session is declared ready only after that. If the group cannot be created, neither later
    // step runs. A failed participant handler is only logged.
    if (previousState == 1 && newState == 2) {
        int err = ctx->Call<interactive_create_group_fn>("interactive_create_group", session, kGroup,
                                                         ctx->GetScene().c_str());
        if (err) {
            Log(kLogError, "Mixer connection: creating group error %d", err);
        } else {
            err = ctx->Call<interactive_set_participants_changed_handler_fn>(
                "interactive_set_participants_changed_handler", session, &MixerContext::OnParticipantsChanged);
            if (err) Log(kLogWarning, "Mixer connection: set participant handler error %d", err);
            err = ctx->Call<interactive_set_ready_fn>("interactive_set_ready", session, true);
            if (err) Log(kLogError, "Mixer connection: set ready error %d", err);
        }
    }
    // Recomputed at each change: 2 -> 3 sets it and 3 -> 2 clears it again, which makes
    // TickConnected hold back messages.
    ctx->m_Ready = newState == 3;
}

void MixerContext::OnParticipantsChanged(void* context, interactive_session session, int action,
                                         const interactive_participant* participant) {
    auto* ctx = static_cast<MixerContext*>(context);
    // Only joins matter; each new participant goes into the one group, whose scene SetScene
    // switches.
    if (!ctx || !participant || action != participant_join) return;
    const VekString id = Text(participant->id, participant->idLength);
    const int err = ctx->Call<interactive_participant_set_group_fn>("interactive_participant_set_group", session,
                                                                     id.c_str(), kGroup);
    if (err) Log(kLogWarning, "Mixer participant: error %d", err);
}

void MixerContext::OnInput(void* context, interactive_session session, const interactive_input* input) {
    auto* ctx = static_cast<MixerContext*>(context);
    if (!ctx) {
        Log(kLogError, "Mixer input: missing context");
        return;
    }
    // Only the downward half of a key press or click counts, so pressing and releasing a button
    // gives one message.
    if (!input || (input->type != input_type_key && input->type != input_type_click) ||
        input->buttonAction != button_action_down)
        return;

    ChatMessage message;
    const VekString participant = Text(input->participantId, input->participantIdLength);
    char name[256] = {};
    size_t nameLength = sizeof(name);
    int err = ctx->Call<interactive_participant_get_user_name_fn>("interactive_participant_get_user_name", session,
                                                                  participant.c_str(), name, &nameLength);
    // A failed lookup of the name or the command leaves that field empty; the message is still
    // passed on.
    if (err)
        Log(kLogWarning, "Mixer input: failed to obtain sender name (%d)", err);
    else
        message.m_Sender = LibraryText(name, nameLength, sizeof(name));

    const VekString control = Text(input->control.id, input->control.idLength);
    char command[256] = {};
    size_t commandLength = sizeof(command);
    err = ctx->Call<interactive_control_get_meta_property_string_fn>(
        "interactive_control_get_meta_property_string", session, control.c_str(), "command", command, &commandLength);
    if (err)
        Log(kLogWarning, "Mixer input: failed to obtain msg from control (%d)", err);
    else
        message.m_Text = LibraryText(command, commandLength, sizeof(command));

    const VekString transaction = Text(input->transactionId, input->transactionIdLength);
    // Without a transaction there is nothing to confirm, so the message is ready at once.
    if (transaction.empty()) {
        ctx->m_PendingMessages.push_back(message);
        return;
    }
    // The message is stored before the capture, so that a completion finds it. It is copied
    // because the failure log below still needs its text.
    ctx->m_PendingTransactions[transaction] = message;
    err = ctx->Call<interactive_capture_transaction_fn>("interactive_capture_transaction", session,
                                                        transaction.c_str());
    if (err) {
        // A transaction that was not captured never completes.
        ctx->m_PendingTransactions.erase(transaction);
        Log(kLogWarning, "Mixer input: failed to capture transaction %s (%s)", transaction.c_str(),
            message.m_Text.c_str());
    }
}

void MixerContext::OnTransactionComplete(void* context, interactive_session, const char* transactionId,
                                         size_t transactionIdLength, unsigned int error, const char* errorMessage,
                                         size_t errorMessageLength) {
    auto* ctx = static_cast<MixerContext*>(context);
    if (!ctx) {
        Log(kLogError, "Mixer transaction: missing context");
        return;
    }
    auto it = ctx->m_PendingTransactions.find(Text(transactionId, transactionIdLength));
    // Ids that were never stored, or were already completed or erased, are ignored.
    if (it == ctx->m_PendingTransactions.end()) return;
    // The message is moved out first, since erasing the entry destroys it.
    ChatMessage message = std::move(it->second);
    ctx->m_PendingTransactions.erase(it);
    // Only a completed transaction delivers its message; on an error the message is dropped and
    // the library's reason logged.
    if (error == 0)
        ctx->m_PendingMessages.push_back(std::move(message));
    else
        Log(kLogWarning, "Mixer transaction: %s (%d)", Text(errorMessage, errorMessageLength).c_str(), int(error));
}

}  // namespace Vek
