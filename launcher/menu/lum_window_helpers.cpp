/*
 * Free functions shared by the launcher's windows: widget search, frame import, the closing
 * animation, checks on form input, the share dialog and sounds. They keep no state of their own
 * and work on the frame or text passed in, or on the engine's and launcher's global objects. Where
 * such an object may be absent, the function returns early instead of failing.
 */
#include "launcher/menu/lum_window_helpers.h"

#include "engine/core/files/file.h"
#include "engine/core/root/log.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound_manager.h"
#include "launcher/core/lum_app.h"
#include "launcher/menu/lum_share_dialog.h"

#include <cstdio>

Vek::GUIWidget* LumFindWidget(Vek::Object* root, const VekString& name, const Vek::Class* cls) {
    auto* widget = Vek::VekCast<Vek::GUIWidget>(root);
    if (!widget) return nullptr;
    // The root itself is never tested, only what lies below it. A child is compared before its own
    // children, so a parent wins over a match nested in it.
    for (Vek::GUIWidget* child : widget->m_Widgets.Members()) {
        if ((name.empty() || child->GetName() == name) && (!cls || child->GetClass()->IsKindOf(cls))) return child;
        if (Vek::GUIWidget* found = LumFindWidget(child, name, cls)) return found;
    }
    return nullptr;
}

bool LumImportFrameFile(Vek::GUIFrame* frame, const char* path, bool clear) {
    Vek::File* file = Vek::Root::Get()->OpenFile(path, true);
    if (!file) return false;
    // The import may bring in the name stored in the file, so the old one is saved here and set
    // again afterwards, whether or not the read succeeded.
    const VekString name = frame->GetName();
    // Clearing waits until the file is open, so a missing file leaves the old widgets in place.
    if (clear) frame->m_Widgets.Clear(frame, Vek::kGuiWidgets);
    const bool read = frame->ImportFromFile(0, file);
    file->Release();
    frame->SetName(name);
    return read;
}

void LumStartDisappearing(Vek::GUIFrame* frame) {
    // The state test makes repeated calls harmless: the closing event is raised once and a running
    // animation does not restart.
    if (!frame || frame->m_State == Vek::kFrameDisappearing) return;
    frame->RaiseGuiEvent(Vek::kGuiEventFrameClosing);
    frame->m_State = Vek::kFrameDisappearing;
    frame->m_Progress = 1;
}

VekString LumKey(const char* format, s32 number) {
    char key[64];
    // The format must take exactly one int. Output beyond 63 characters is cut off, still with its
    // terminator.
    std::snprintf(key, sizeof key, format, number);
    return key;
}

bool LumIsValidEmail(std::string_view text) {
    const size_t at = text.find('@');
    if (at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos) return false;
    const size_t dot = text.rfind('.');
    return dot != std::string_view::npos && dot >= at + 2 && dot < text.size() - 1;
}

bool LumIsFormAddressAllowed(const VekString& address) {
    if (address.rfind("https://", 0) == 0) return address.size() > 8;
    if (address.rfind("http://", 0) != 0) return false;
    const VekString rest = address.substr(7);
    const size_t end = rest.find_first_of("/?#");
    VekString host = rest.substr(0, end);
    if (host.rfind("[::1]", 0) == 0) return host.size() == 5 || host[5] == ':';
    host = host.substr(0, host.find(':'));
    if (host == "localhost") return true;
    // 127.a.b.c with numbers only.
    if (host.rfind("127.", 0) != 0) return false;
    s32 dots = 0;
    for (char c : host) {
        if (c == '.') ++dots;
        else if (c < '0' || c > '9') return false;
    }
    return dots == 3;
}

bool LumOpenShareDialog(const VekString& titleKey, Vek::Object* owner) {
    LumApp* app = LumApp::Get();
    if (!app) {
        Vek::Log(Vek::kLogWarning, "LumOpenShareDialog -> no launcher application");
        return false;
    }
    app->InsertObject(LumShareDialog::Create(titleKey, owner), VEK_GROUP_DEFAULT);
    return true;
}

bool LumIsShareAnswer(const Vek::Event& event) { return event.Is(LumShareEvent::Kind); }

void LumPlaySound(const VekString& name) {
    if (!Vek::Audio::IsAvailable()) return;
    if (Vek::SoundManager* sounds = Vek::SoundManager::Get()) sounds->PlaySound(name);
}
