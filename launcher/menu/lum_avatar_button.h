#pragma once
// The player's current avatar as a button in its frame: a light sweep when
// the cursor comes onto it, a click notification with its event id to the
// parents, and after half a second a tooltip with the avatar's name, quote
// and origin and the research progress of the avatar being researched.
//
// Record (after the widget's): u8 version 1, u8 enabled.

#include "engine/graphics/textures/texture.h"
#include "engine/gui/gui_widget.h"

namespace Vek {
class ToolTip;
}

class LumAvatarButton : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(LumAvatarButton)
    static constexpr u8 kVersion = 1;

    explicit LumAvatarButton(const VekString& name = VekString("unnamed"));
    ~LumAvatarButton() override;

    bool GetEnabled() const { return m_bEnabled != 0; }
    void SetEnabled(const bool& on) { m_bEnabled = on ? 1 : 0; }

    // Refuses every event.
    bool OnEvent(Vek::Event& event) override;
    bool Serialize(Vek::ObjectSerializator* ser) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;

    void BuildTooltip(Vek::ToolTip* tip);
    // The research bar's value: the share of the researched avatar's cost
    // collected, in percent, at most 99.
    static s32 ResearchPercent();

    Vek::RefPtr<Vek::Texture> m_pGuiTexture;
    f32 m_fVisibility = 0;
    u8 m_bEnabled = 0;
    f32 m_fHoverTime = 0;
    f32 m_fPressed = 0;
    u8 m_bShining = 0;
    u8 m_bHoverLatched = 0;
    f32 m_fShine = 0;
};

// The share of the researched avatar's cost collected so far (0..1 and
// beyond), 0 without a cost; 1 when it is unlocked already.
f32 LumResearchFraction(bool unlockedIsFull);
