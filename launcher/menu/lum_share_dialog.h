#pragma once
// Asks where to share something ("share_dialog"): one button per share
// target (1 Facebook, 2 Twitter) made from the template buttons of
// "frames\share_dialog.proto_frm", and a close button. The choice goes to
// the owners (held weakly) as a LumShareEvent; the dialog then closes. A
// click outside or the pad's B button closes it too.

#include "engine/core/object/event.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_frame.h"

#include <cstdint>
#include <map>

// The share target chosen (m_Param: 1 Facebook, 2 Twitter; the sender is the dialog).
struct LumShareEvent : Vek::Event {
    static const Vek::EventKind Kind;
    explicit LumShareEvent(s32 target = 0, Vek::Object* dialog = nullptr) : Event(Kind, target, dialog) {}
};

class LumShareDialog : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(LumShareDialog)
    static constexpr s32 kCloseEvent = 100;
    static constexpr s32 kTargetCount = 2;
    // The name is not used: the dialog is always "share_dialog".
    explicit LumShareDialog(const VekString& name = VekString("unnamed"));
    ~LumShareDialog() override;

    // A new dialog titled by the key that tells the owner; the caller
    // inserts it into the launcher's application.
    static LumShareDialog* Create(const VekString& titleKey, Vek::Object* owner);
    void AddObserver(Vek::Object* object);
    void BuildShareButtons();
    void BindCloseButton();
    void SetupPadNavigation();
    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;

    std::map<std::uintptr_t, Vek::WeakPtr<Vek::Object>> m_Observers;
    Vek::WeakPtr<Vek::GUIButton> m_ShareButtons[3];
    Vek::WeakPtr<Vek::GUIButton> m_CloseButton;
};
