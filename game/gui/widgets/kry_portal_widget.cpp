/*
 * Runs a four-state machine over three particle effects created in the constructor. UpdateAt
 * advances the progress by speed times dt, changes state when a phase is complete or a close is
 * asked for, and steps the effect that Current picks; RenderAt then draws that effect over the
 * hover glow. An effect may be null, so the phases run on the progress alone and work without it.
 */
#include "game/gui/widgets/kry_portal_widget.h"

#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/effect_manager.h"

#include <algorithm>

namespace G = Vek::Graphics;

namespace {

// An instance named "portal" at the origin, advanced by the seconds; null
// (logged by the manager) when the effect is missing.
Vek::RefPtr<Vek::EffectInstObj> PortalEffect(const char* path, f32 advance) {
    Vek::EffectManager* manager = Vek::EffectManager::Get();
    Vek::RefPtr<Vek::EffectInstObj> effect(
        manager ? manager->CreateObjInstance(VekString(path), VekString("portal"), 0, 0, 0, false, false) : nullptr);
    if (effect && advance > 0) effect->Update(advance);
    return effect;
}

}  // namespace

VEK_IMPLEMENT_CLASS(KryPortalWidget, "KryPortalWidget",
                    Vek::ClassSpec<KryPortalWidget>().ByName().Base<Vek::GUIWidget>())

KryPortalWidget::KryPortalWidget(const VekString& name, f32 x, f32 y, f32 z)
    : Vek::GUIWidget(name, x, y, z), m_StillEffect(PortalEffect("effects\\town_portal_still.vek", 0.017f)),
      m_AppearEffect(PortalEffect("effects\\town_portal_appear.vek", 0)),
      m_DisappearEffect(PortalEffect("effects\\town_portal_disappear.vek", 0.17f)) {
    SetSize(kWidth, kHeight);
}

KryPortalWidget::~KryPortalWidget() = default;

Vek::EffectInstObj* KryPortalWidget::Current() const {
    switch (m_State) {
        case kAppearing: return m_AppearEffect.Get();
        case kOpen: return m_StillEffect.Get();
        case kCollapsing: return m_DisappearEffect.Get();
        default: return nullptr;
    }
}

Vek::TextRect KryPortalWidget::GetRect(f32 x, f32 y, f32) const {
    // With the widget at (100, 100) and no offset the rectangle runs from 35.5 to 164.5 across and
    // from -49 to 110 down.
    const f32 left = m_Position.m_X + x - kWidth / 2, top = m_Position.m_Y + y - (kHeight - 10);
    return Vek::TextRect{left, top, left + kWidth, top + kHeight};
}

bool KryPortalWidget::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    const f32 step = f32(dt);
    m_Hovered = false;
    m_Progress += m_Speed * step;
    // The next phase from its start, at its speed.
    const auto enter = [this](s32 state, f32 speed) {
        m_State = state;
        m_Progress = 0;
        m_Speed = speed;
    };
    if (m_State == kAppearing && m_Progress >= 1) {
        enter(kOpen, 1.0f);
    } else if (m_State == kOpen) {
        if (m_CloseRequest == kCloseNow || (m_CloseRequest == kCloseAfterCycle && m_Progress >= 1)) {
            // At speed 0.33 the collapse takes about three seconds to bring the progress to 1.
            enter(kCollapsing, 0.33f);
        } else {
            const Vek::TextRect r = GetRect(x, y, z);
            const Vek::Root* root = Vek::Root::Get();
            m_Hovered = root && root->IsCursorInRect(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom);
        }
    } else if (m_State == kCollapsing && m_Progress >= 1) {
        enter(kGone, 1.0f);
    }
    // Current is asked after the state change, so a phase just entered gets this frame's step and
    // isn't drawn unadvanced.
    if (Vek::EffectInstObj* effect = Current()) effect->Update(dt);
    // The glow fills in an eighth of a second and fades in a quarter. Since the hover flag is set
    // only while open, a collapsing portal lets it fade.
    m_Highlight = std::clamp(m_Highlight + (m_Hovered ? 8.0f : -4.0f) * step, 0.0f, 1.0f);
    return true;
}

bool KryPortalWidget::RenderAt(VekTime, f32 x, f32 y, f32, const Vek::ClipRect*) {
    if (m_State == kGone) return true;
    {
        const G::SavedClip clip;
        G::SetClipRect(nullptr);
        const GfxMatrix saved = G::GetTransform();
        G::TranslateTransform(m_Position.m_X + x, m_Position.m_Y + y);
        // The glow is the still effect drawn four times, half a unit to each side, with the
        // highlight as its power. Position and power must be put back afterwards, because the same
        // instance is drawn as the main effect while open.
        if (Vek::EffectInstObj* still = m_StillEffect.Get(); still && m_Highlight > 0) {
            still->m_Power = m_Highlight;
            const Vek::Point3D_f32 at = still->m_Position;
            static constexpr f32 kShifts[4][2] = {{-0.5f, 0}, {0.5f, 0}, {0, -0.5f}, {0, 0.5f}};
            for (const auto& s : kShifts) {
                still->m_Position = Vek::Point3D_f32(at.m_X + s[0], at.m_Y + s[1], at.m_Z);
                still->Render(0);
            }
            still->m_Position = at;
            G::SetBlendMode(G::kBlendAlpha);
            still->m_Power = 1.0f;
        }
        if (Vek::EffectInstObj* effect = Current()) effect->Render(0);
        G::SetTransform(saved);
    }
    G::SetBlendMode(G::kBlendAlpha);
    return true;
}
