#pragma once
// The interactive streaming client library as its callers see it: a module
// that is loaded at run time and whose functions are looked up by name.
//
// No such library exists on this platform, so loading yields no module unless
// a function table has been installed (tests install scripted ones).

#include <cstddef>

struct interactive_module;
typedef void* interactive_session;

// A control, participant or other object of the service, by id.
struct interactive_object {
    const char* id;
    size_t idLength;
};

enum interactive_input_type { input_type_key = 0, input_type_click = 1, input_type_move = 2, input_type_custom = 3 };
enum interactive_button_action { button_action_up = 0, button_action_down = 1 };
enum interactive_participant_action { participant_join = 0, participant_leave = 1, participant_update = 2 };

// One viewer input on a control.
struct interactive_input {
    interactive_object control;
    int type;
    const char* participantId;
    size_t participantIdLength;
    // Empty when the input costs nothing.
    const char* transactionId;
    size_t transactionIdLength;
    int buttonAction;
};

struct interactive_participant {
    const char* id;
    size_t idLength;
    const char* userName;
    size_t userNameLength;
};

// Callbacks; the context is the one given with interactive_set_session_context.
typedef void (*interactive_input_handler)(void* context, interactive_session session, const interactive_input* input);
typedef void (*interactive_transaction_complete_handler)(void* context, interactive_session session,
                                                         const char* transactionId, size_t transactionIdLength,
                                                         unsigned int error, const char* errorMessage,
                                                         size_t errorMessageLength);
typedef void (*interactive_state_changed_handler)(void* context, interactive_session session, int previousState,
                                                  int newState);
typedef void (*interactive_participants_changed_handler)(void* context, interactive_session session, int action,
                                                         const interactive_participant* participant);
typedef void (*interactive_control_enumerator)(void* context, interactive_session session,
                                               const interactive_object* control);

// Signatures of the library's functions. Text buffers are given with their
// length, which the call replaces by the length written. 0 means success.
typedef int (*interactive_auth_get_short_code_fn)(const char* clientId, const char* clientSecret, char* shortCode,
                                                  size_t* shortCodeLength, char* shortCodeHandle,
                                                  size_t* shortCodeHandleLength);
typedef int (*interactive_auth_wait_short_code_fn)(const char* clientId, const char* clientSecret,
                                                   const char* shortCodeHandle, char* refreshToken,
                                                   size_t* refreshTokenLength);
typedef int (*interactive_auth_is_token_stale_fn)(const char* token, bool* isStale);
typedef int (*interactive_auth_refresh_token_fn)(const char* clientId, const char* clientSecret, const char* token,
                                                 char* refreshToken, size_t* refreshTokenLength);
typedef int (*interactive_auth_parse_refresh_token_fn)(const char* token, char* authorization,
                                                       size_t* authorizationLength);
typedef int (*interactive_open_session_fn)(interactive_session* session);
typedef void (*interactive_close_session_fn)(interactive_session session);
typedef int (*interactive_set_input_handler_fn)(interactive_session session, interactive_input_handler handler);
typedef int (*interactive_set_transaction_complete_handler_fn)(interactive_session session,
                                                               interactive_transaction_complete_handler handler);
typedef int (*interactive_set_state_changed_handler_fn)(interactive_session session,
                                                        interactive_state_changed_handler handler);
typedef int (*interactive_set_participants_changed_handler_fn)(interactive_session session,
                                                               interactive_participants_changed_handler handler);
typedef int (*interactive_set_session_context_fn)(interactive_session session, void* context);
typedef int (*interactive_connect_fn)(interactive_session session, const char* authorization,
                                      const char* versionId, const char* shareCode, bool setup);
typedef int (*interactive_run_fn)(interactive_session session, unsigned int maxEventsToProcess);
typedef int (*interactive_create_group_fn)(interactive_session session, const char* groupId, const char* sceneId);
typedef int (*interactive_participant_set_group_fn)(interactive_session session, const char* participantId,
                                                    const char* groupId);
typedef int (*interactive_group_set_scene_fn)(interactive_session session, const char* groupId,
                                              const char* sceneId);
typedef int (*interactive_set_ready_fn)(interactive_session session, bool isReady);
typedef int (*interactive_participant_get_user_name_fn)(interactive_session session, const char* participantId,
                                                        char* userName, size_t* userNameLength);
typedef int (*interactive_control_get_meta_property_string_fn)(interactive_session session, const char* controlId,
                                                               const char* key, char* value, size_t* valueLength);
typedef int (*interactive_capture_transaction_fn)(interactive_session session, const char* transactionId);
typedef int (*interactive_scene_get_controls_fn)(interactive_session session, const char* sceneId,
                                                 interactive_control_enumerator enumerator);
typedef int (*interactive_control_set_property_bool_fn)(interactive_session session, const char* controlId,
                                                        const char* key, bool value);
typedef int (*interactive_control_set_property_string_fn)(interactive_session session, const char* controlId,
                                                          const char* key, const char* value);

// One named function of an installed table.
struct interactive_function_entry {
    const char* name;
    void* function;
};

// Loads the library file; null when it is not available.
interactive_module* interactive_load_module(const char* fileName);
// The named function of a loaded module; null when the module lacks it.
void* interactive_find_function(interactive_module* module, const char* name);
void interactive_free_module(interactive_module* module);

// Makes later loads yield a module with these functions (copied; the names
// must stay valid). A null table or a count of 0 removes it again.
void interactive_install_table(const interactive_function_entry* entries, size_t count);
