#pragma once
// The word to a hero that has mastered the whole game, shown before its run
// sets out: OK tells the owner (the select screen) to start and keeps "do
// not show again" in the hero; Close, or a click outside, only closes.

#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_frame.h"

class KryGameMasteredDialog : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(KryGameMasteredDialog)
    explicit KryGameMasteredDialog(const VekString& name = VekString("game_mastered"), Vek::Object* owner = nullptr);

    enum : s32 { kOk = 101, kClose = 102, kDontShow = 901 };

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;

    Vek::WeakPtr<Vek::Object> m_Owner;
    // The event id the owner is sent on OK.
    s32 m_ReplyId = 8;
    Vek::WeakPtr<Vek::GUICheckbox> m_DontShow;
};
