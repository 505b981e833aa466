#pragma once
// Announces that an avatar has been researched: its picture (locked, with
// the researched mark) and its name, a button that also closes an open
// avatars window (Enter), a close button (Escape) and a check box that turns
// the announcement off for the current profile. Made by class name, its
// avatar given through the "AvatarID" property.

#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_text_widget.h"

class LumWindowAutoResearchAvatar : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(LumWindowAutoResearchAvatar)
    static constexpr s32 kCloseBothEvent = 1;
    static constexpr s32 kCloseEvent = 2;
    static constexpr s32 kCheckboxEvent = 3;

    explicit LumWindowAutoResearchAvatar(const VekString& name = VekString("unnamed"));
    ~LumWindowAutoResearchAvatar() override;

    s32 GetAvatarID() const { return m_AvatarId; }
    void SetAvatarID(const s32& id);
    // Starts the disappearing at once, unless it runs already.
    virtual void CloseWindow();

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;

    Vek::GUITextWidget* m_QuoteLabel = nullptr;
    s32 m_AvatarId = 0;

private:
    // The action of a notification code, with the click sound.
    void Act(s32 code, Vek::Object* sender);
};
