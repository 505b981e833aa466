/*
 * Holds the one hook table, built on first use, and finds application children by class name, null
 * without app or class.
 */
#include "game/app/kry_game_hooks.h"

#include "launcher/core/lum_app.h"
#include "launcher/core/lum_front_end.h"

KryGameHooks& KryGetGameHooks() {
    static KryGameHooks hooks;
    return hooks;
}

Vek::Object* KryFindInApp(const char* className) {
    LumApp* app = LumApp::Get();
    Vek::Class* cls = LumFindClass(className);
    return app && cls ? app->FindObject(VekString(), cls, VEK_GROUP_MULTIPLE) : nullptr;
}
