#pragma once
// The question at the hero's tombstone while the bar holds cards again:
// the hand held at the fall back into the lower bar's slots, or the hand
// held now kept. Nothing behind it takes input while it is open; put away
// unanswered, it leaves every card out of the slots.

#include "engine/gui/gui_frame.h"

class KryRestoreHandDialog : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(KryRestoreHandDialog)
    explicit KryRestoreHandDialog(const VekString& name = VekString("unnamed"));
    ~KryRestoreHandDialog() override;

    // The buttons' events: the old hand back, the hand kept.
    enum : s32 { kRestore = 0, kKeep = 1 };

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;

    bool m_Answered = false;
    bool m_Blocking = true;
};
