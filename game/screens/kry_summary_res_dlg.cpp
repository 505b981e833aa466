/*
 * Takes a text and two buttons through a wait, a fade in and a fade out. UpdateAt drives this:
 * while m_Shown is set it counts m_Delay down, then raises m_Alpha and feeds the buttons; once
 * Hide has cleared the flag it lowers m_Alpha and finally answers false. A button click and the
 * pad's X both end in OnEvent, which hides the dialog. The frame, the text and the buttons share
 * the opacity m_Alpha.
 */
#include "game/screens/kry_summary_res_dlg.h"

#include "engine/core/root/input_source.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_frame.h"
#include "game/app/kry_game_hooks.h"
#include "game/gui/look/kry_gui_drawer.h"
#include "launcher/core/lum_front_end.h"
#include "launcher/core/lum_gui_drawer.h"
#include "launcher/core/lum_gui_param_object.h"

#include <algorithm>

VEK_IMPLEMENT_CLASS(KrySummaryResDlg, "KrySummaryResDlg", Vek::ClassSpec<KrySummaryResDlg>().Base<Vek::GUIWidget>())

namespace {

constexpr f32 kWidth = 300, kHeight = 170, kButtonW = 150, kButtonH = 45;
constexpr s32 kLauncherButtonType = 4;

Vek::RefPtr<Vek::GUIButton> MakeButton(const char* label, s32 eventId, Vek::Font* font) {
    Vek::RefPtr<Vek::GUIButton> button(
        new Vek::GUIButton(VekString(label), 0, 0, 0, eventId, 1, true, true, kButtonW, kButtonH));
    button->SetLabel(VekString(label));
    if (font) button->SetFont(font);
    Vek::RefPtr<LumGUIParamObject> params(new LumGUIParamObject(VekString("params")));
    params->m_ButtonType = kLauncherButtonType;
    button->InsertObject(params.Get(), Vek::kGuiObjects, 0);
    return button;
}

}  // namespace

KrySummaryResDlg::KrySummaryResDlg(f32 x, f32 y, f32 z) : Vek::GUIWidget(VekString(), x, y, z) {
    if (KryGUIDrawer* game = KryGUIDrawer::Get()) m_Font = game->GetFont(8);
    m_Size = {kWidth, kHeight};
    LumGUIDrawer* launcher = LumGUIDrawer::Get();
    Vek::RefPtr<Vek::Font> buttonFont;
    if (Vek::Font* f = Vek::FontManager::Get()->GetFont(VekString("fonts\\tiresias12pt.vek_fnt"), true)) {
        buttonFont = f;
        f->Release();
    }
    m_Change = MakeButton("summary_btn_change_avt", kChange, buttonFont.Get());
    m_Leave = MakeButton("summary_btn_leave_avt", kLeave, launcher ? launcher->GetFont(0) : nullptr);
    // Must follow the creation of both buttons, because SetPosition places them too and skips
    // those that are still null.
    SetPosition({x, y, z});
    SetButtonAlpha(0);
    InsertObject(m_Change.Get(), Vek::kGuiWidgets, 0);
    InsertObject(m_Leave.Get(), Vek::kGuiWidgets, 0);
}

KrySummaryResDlg::~KrySummaryResDlg() = default;

void KrySummaryResDlg::SetPosition(const Vek::Point3D_f32& position) {
    m_Position = position;
    // The buttons need the dialog's position added in, since UpdateAt and RenderAt hand them the
    // parent's x and y unshifted.
    if (m_Change) m_Change->m_Position = {position.m_X, position.m_Y + 130, position.m_Z};
    if (m_Leave) m_Leave->m_Position = {position.m_X + 155, position.m_Y + 130, position.m_Z};
}

void KrySummaryResDlg::SetButtonAlpha(f32 alpha) {
    // The clamp keeps the opacity within the top byte: 0.5 gives 127 and the colour 0x7FFFFFFF.
    const u32 a = u32(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
    for (Vek::GUIButton* button : {m_Change.Get(), m_Leave.Get()})
        if (button) button->m_FilterColor = Vek::Color((a << 24) | 0xFFFFFFu);
}

void KrySummaryResDlg::OpenAvatarsWindow() {
    const KryGameHooks& hooks = KryGetGameHooks();
    Vek::AppObject* hud = hooks.m_HudLayer ? hooks.m_HudLayer() : nullptr;
    Vek::RefPtr<Vek::Object> window(hud ? LumCreateByClassName("LumWindowAvatars", VekString("Avatars")) : nullptr);
    // Without a HUD layer no window is made, so the one check below covers both failures and hud
    // is known to be set after it.
    auto* frame = Vek::VekCast<Vek::GUIFrame>(window.Get());
    if (!frame) {
        Vek::Log(Vek::kLogError, "KrySummaryResDlg -> the avatars window could not be opened");
        return;
    }
    frame->CenterFrame();
    hud->InsertObject(frame, VEK_GROUP_DEFAULT, 0);
}

bool KrySummaryResDlg::OnEvent(Vek::Event& event) {
    if (event.Is(Vek::GUINotifyEvent::Kind) && (event.m_Param == kChange || event.m_Param == kLeave)) {
        // Testing m_Shown stops a second click during the fade out from opening another window.
        if (event.m_Param == kChange && m_Shown) OpenAvatarsWindow();
        Hide();
    }
    return true;
}

bool KrySummaryResDlg::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Keeps the dialog alive to the end of this call, even if an event handler drops the last
    // other reference.
    Vek::RefPtr<KrySummaryResDlg> self(this);
    const f32 step = f32(dt);
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    const Vek::VekController* pad = input.m_InputBlocked ? nullptr : input.m_ActiveController;
    // Tested before the delay, so the pad can answer while the dialog is still invisible.
    if (m_Shown && pad && pad->IsButtonDown(Vek::kPadX)) {
        input.BlockForFrame();
        Vek::GUINotifyEvent change(kChange, this);
        OnEvent(change);
        return true;
    }
    if (m_Shown) {
        m_Delay = std::max(0.0f, m_Delay - step);
        if (m_Delay > 0) return true;
        m_Alpha = std::min(1.0f, m_Alpha + kFadeIn * step);
        // Only now do the buttons take the mouse.
        m_Change->UpdateAt(dt, x, y, z);
        m_Leave->UpdateAt(dt, x, y, z);
        m_Leave->SetSize(kButtonW, kButtonH);
        SetButtonAlpha(m_Alpha);
        return true;
    }
    // A full fade takes a quarter of a second. If hidden during the delay, m_Alpha is still 0 and
    // the answer is false at once. The buttons are not updated here, so they get no clicks from
    // this dialog while fading.
    m_Alpha = std::max(0.0f, m_Alpha - kFadeOut * step);
    SetButtonAlpha(m_Alpha);
    return m_Alpha > 0;
}

bool KrySummaryResDlg::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    LumGUIDrawer* launcher = LumGUIDrawer::Get();
    if (m_Alpha <= 0 || !launcher) return true;
    // The launcher's drawer is current only for this dialog. The early return stands before the
    // switch, so every path that changes the drawer also restores it.
    Vek::IGUIDrawer* previous = Vek::IGUIDrawer::GetCurrentIfSet();
    Vek::IGUIDrawer::SetCurrent(launcher);
    const f32 left = x + m_Position.m_X, top = y + m_Position.m_Y;
    launcher->DrawWindowFrame(left, top, m_Size.m_X, m_Size.m_Y, 0, m_Alpha);
    if (m_Font) {
        const Vek::Color white((u32(m_Alpha * 255.0f) << 24) | 0xFFFFFFu);
        const VekString text = Vek::Root::Get()->GetString(VekString("wnd_summary_autoresearch"));
        m_Font->RenderTextInRect({left + 30, top + 16, left + m_Size.m_X - 30, top + 124}, z, Vek::kTextWrap,
                                 text.c_str(), white, 1.2f);
    }
    m_Change->RenderAt(dt, x, y, z, clip);
    m_Leave->RenderAt(dt, x, y, z, clip);
    Vek::Graphics::SetBlendMode(1);
    Vek::IGUIDrawer::SetCurrent(previous);
    return true;
}
