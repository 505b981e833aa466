#pragma once
// The town portal as a widget: three particle effects for the portal
// appearing, standing open (looping) and collapsing, run as a small state
// machine. While open it tells whether the cursor is over it and draws a
// soft glow that follows the hover. Owners drive the phases through the
// fields; a widget left alone stands open. Reaching "gone" does not remove
// it: its owner does.

#include "engine/core/object/ref_obj.h"
#include "engine/gui/gui_widget.h"

namespace Vek {
class EffectInstObj;
}

class KryPortalWidget : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(KryPortalWidget)
    enum State : s32 { kAppearing = 0, kOpen = 1, kCollapsing = 2, kGone = 3 };
    enum CloseRequest : s32 { kStayOpen = 0, kCloseNow = 1, kCloseAfterCycle = 2 };
    static constexpr f32 kWidth = 129.0f;
    static constexpr f32 kHeight = 159.0f;

    explicit KryPortalWidget(const VekString& name = VekString("unnamed"), f32 x = 100, f32 y = 100, f32 z = 0);
    ~KryPortalWidget() override;

    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    // Its bottom centre lies 10 below the widget's place.
    Vek::TextRect GetRect(f32 x, f32 y, f32 z) const override;

    s32 m_CloseRequest = kStayOpen;
    f32 m_Speed = 1.0f;
    f32 m_Progress = 0.0f;
    s32 m_State = kOpen;
    Vek::RefPtr<Vek::EffectInstObj> m_StillEffect;
    Vek::RefPtr<Vek::EffectInstObj> m_AppearEffect;
    Vek::RefPtr<Vek::EffectInstObj> m_DisappearEffect;
    bool m_Hovered = false;
    f32 m_Highlight = 0.0f;

private:
    Vek::EffectInstObj* Current() const;
};
