/*
 * Runs and draws the portrait button for the avatar that LumAvatarManager holds as the current
 * one. UpdateAt turns the cursor position and the enabled flag into fade, hover, press and sweep
 * values; RenderAt draws from those values and does not change them. The manager is looked up
 * again at each use, so a change of avatar shows on the next frame without a call to this class.
 * The research share worked out here fills the bar in the tooltip.
 */
#include "launcher/menu/lum_avatar_button.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/object/property.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_slider.h"
#include "launcher/core/lum_avatar_manager.h"
#include "launcher/core/lum_gui_drawer.h"
#include "launcher/core/lum_tooltip_lines.h"
#include "launcher/menu/lum_avatar_widget.h"
#include "launcher/menu/lum_window_helpers.h"

#include <algorithm>

namespace {

using Vek::Color;

constexpr u32 kWhite = 0xFFFFFFFFu;
constexpr s32 kCentred = Vek::kTextCenter | Vek::kTextWrap;
constexpr s32 kCentredBoth = Vek::kTextCenter | Vek::kTextCenterVertically | Vek::kTextWrap;
constexpr f32 kLineSpacing = 1.2f;

void RegisterProps(Vek::CppClass* c) {
    c->AddValueProperty(Vek::MakeGetSetProp<&LumAvatarButton::GetEnabled, &LumAvatarButton::SetEnabled>("Enabled"));
}

Color Faded(f32 alpha) { return Color(kWhite).ScaleAlpha(std::clamp(alpha, 0.0f, 1.0f)); }

}  // namespace

// The experience left after the total score is taken off is divided by the cost of the avatar's
// row; ids below 3 serve as the row number themselves. With 1500 points, a total of 1000 and a
// cost of 2000 the result is 0.25. A negative remainder gives 0, while a result above 1 is left
// for the caller to cap.
f32 LumResearchFraction(bool unlockedIsFull) {
    LumAvatarManager* manager = LumAvatarManager::Get();
    if (!manager) return 0;
    const s32 id = manager->m_ResearchedAvatar;
    if (unlockedIsFull && manager->IsUnlocked(id)) return 1;
    const f32 points = f32(s64(manager->m_ExperiencePoints) - manager->GetTotalScore());
    const s32 cost = manager->GetRowScore(id >= 3 ? LumAvatarManager::GetAvatarRow(id) : id);
    return cost > 0 && points >= 0 ? points / f32(cost) : 0;
}

VEK_IMPLEMENT_CLASS(LumAvatarButton, "LumAvatarButton",
                    Vek::ClassSpec<LumAvatarButton>().ByName().Stored().Props(&RegisterProps).Base<Vek::GUIWidget>())

LumAvatarButton::LumAvatarButton(const VekString& name) : Vek::GUIWidget(name) {
    // The member takes a reference of its own, so the one that came with GetResource is released
    // right after.
    Vek::Texture* gui = Vek::TextureManager::Get()->GetResource("textures\\launcher_gui.tex", true);
    m_pGuiTexture = gui;
    if (gui) gui->Release();
}

LumAvatarButton::~LumAvatarButton() = default;

bool LumAvatarButton::OnEvent(Vek::Event&) { return false; }

bool LumAvatarButton::Serialize(Vek::ObjectSerializator* ser) {
    if (!Vek::GUIWidget::Serialize(ser)) return false;
    // On loading the version starts at 0, so a read that leaves it untouched fails the comparison
    // below instead of passing as valid.
    u8 version = ser->IsLoading() ? 0 : kVersion;
    ser->SerializeBytes(&version, 1);
    if (version != kVersion) return false;
    bool enabled = m_bEnabled != 0;
    ser->SerializeBools(&enabled, 1);
    m_bEnabled = enabled ? 1 : 0;
    return true;
}

// The share is cut to a whole percent, not rounded: 0.256 gives 25, and 1.3 is held at 99. Passing
// false keeps an unlocked avatar from counting as a full share.
s32 LumAvatarButton::ResearchPercent() { return std::min(s32(100 * LumResearchFraction(false)), 99); }

bool LumAvatarButton::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    const f32 cx = m_Position.m_X + x, cy = m_Position.m_Y + y;
    // At 3 per second a full fade in or out takes a third of a second.
    m_fVisibility = std::clamp(m_fVisibility + (m_bEnabled ? 3 : -3) * dt, 0.0f, 1.0f);
    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& input = root->GetInput();
    if (m_bEnabled && root->IsCursorInRect(cx - 64, cy - 64, cx + 64, cy + 64)) {
        m_fHoverTime = std::min(2.0f, m_fHoverTime + dt);
        if (m_fHoverTime >= 0.5f && Vek::TooltipSystem::Get()) {
            // The tooltip goes to the left unless its left edge would come closer than 5 to the
            // screen's edge. With cx 300 and a width of 128 the test gives 300 - 64 - 20 - 350 =
            // -134, so it moves to the right, at 404.
            u8 placement = Vek::kTooltipLeft;
            f32 ax = cx - m_Size.m_X / 2 - 40;
            if (cx - m_Size.m_X / 2 - 20 - 350 < 5) {
                placement = 0;
                ax = cx + m_Size.m_X / 2 + 40;
            }
            Vek::ToolTip* tip = Vek::TooltipSystem::Get()->StartTooltip(s32(ax), s32(cy - m_Size.m_Y / 2 - 20), 350,
                                                                         100, LumGUIDrawer::Get(), placement);
            if (tip) BuildTooltip(tip);
        }
        // The latch allows one sweep per visit of the cursor and is cleared when the cursor
        // leaves. Coming back during a running sweep lets that one finish before the next starts.
        if (!m_bShining && !m_bHoverLatched) {
            m_bShining = m_bHoverLatched = 1;
            m_fShine = 0;
        }
        if (input.IsKeyPressed(Vek::VK_LBUTTON)) {
            Vek::GUINotifyEvent click(GetEventID(), this);
            NotifyParents(click);
        }
        // RenderAt uses this value as a downward shift, so the button sinks by one unit while the
        // mouse button is held.
        m_fPressed = input.IsKeyDown(Vek::VK_LBUTTON) ? 1.0f : 0.0f;
    } else {
        m_bHoverLatched = 0;
        m_fHoverTime = 0;
        m_fPressed = 0;
    }
    // Kept outside the hover test so that a sweep, which lasts 0.4 seconds, runs to its end after
    // the cursor has left.
    if (m_bShining && (m_fShine += 2.5f * dt) > 1) {
        m_fShine = 0;
        m_bShining = 0;
    }
    return true;
}

void LumAvatarButton::BuildTooltip(Vek::ToolTip* tip) {
    LumAvatarManager* manager = LumAvatarManager::Get();
    LumGUIDrawer* drawer = LumGUIDrawer::Get();
    if (!manager) return;
    Vek::SpriteInfoArray* icons = drawer ? drawer->GetInlineIcons() : nullptr;
    tip->m_Color.SetA(240);
    const s32 id = manager->m_CurrentAvatar;
    const Color white(kWhite), gold(drawer ? drawer->GetColor(0) : Color(0xFFE8BC82u));
    const VekString product = LumText("product_" + manager->GetAvatarGameCode(id));
    tip->AddText(LumText(LumKey("avatar_%d", id)).c_str(), 1, kCentred, gold, nullptr, 0, 0, 0, 5, kLineSpacing);
    tip->AddText(("\"" + LumText(LumKey("avatar_quote_%d", id)) + "\"").c_str(), 0, kCentred, Color(0xFFB4B4B4u),
                 nullptr, 0, 0, 0, 5, kLineSpacing);
    tip->AddText(VekString(Vek::FormatText(LumText("avatar_origin"), 1, product)).c_str(), 0, kCentredBoth, white,
                 nullptr, 10, 5, 10, 10, kLineSpacing);
    tip->AddDelimiter(0, 3, 0, 2);
    // The two widths add up to the 350 that UpdateAt gave the tooltip.
    if (Vek::ToolTipColumns* columns = tip->AddColumns({50, 300})) {
        // The line draws sprite 0 of its second texture under sprite 20 of its first.
        columns->m_Columns[0].AddContainer(new ToolTipAvatarImage(m_pGuiTexture.Get(), manager->m_ResearchedTexture, 0.5f),
                                           0, 2, 25, 0);
        Vek::ToolTip& right = columns->m_Columns[1];
        right.AddText(LumText("avatar_resrch_progress_ttip").c_str(), 0, kCentredBoth, white, icons, 0, 2, 0, 8,
                      kLineSpacing);
        auto* bar = new Vek::GUISlider("bar", 10, 10, 0, 150, 15);
        bar->SetSize(180, 40);
        // A resolution of 100 lets the slider take the percentage as its value directly.
        bar->SetResolution(100);
        bar->m_FilterColor = Color(0xFF64C864u);
        bar->SetValue(u32(ResearchPercent()));
        bar->AddRef();
        auto* line = new ToolTipWidgetContainer(bar);
        right.AddContainer(line, 45, 25, 0, -40);
    }
    tip->AddDelimiter(0, -2, 0, 0);
    tip->AddText(LumText(LumPadDrivesInput() ? "avatar_ttip_click_pad" : "avatar_ttip_click").c_str(), 0, kCentredBoth,
                 white, icons, 0, 0, 0, -5, kLineSpacing);
}

bool LumAvatarButton::RenderAt(VekTime, f32 x, f32 y, f32, const Vek::ClipRect*) {
    const f32 cx = m_Position.m_X + x, cy = m_Position.m_Y + y;
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    // The shift applies to everything drawn below, so the saved transform must be put back before
    // returning.
    Vek::Graphics::TranslateTransform(0, m_fPressed);
    LumAvatarManager* manager = LumAvatarManager::Get();
    Vek::Texture* gui = m_pGuiTexture.Get();
    if (manager && manager->m_CurrentTexture)
        manager->m_CurrentTexture->DrawSprite(cx, cy, 0, 0, 1, 1, 0, Faded(m_fVisibility));
    if (gui) gui->DrawSprite(cx, cy, 20, 0, 1, 1, 0, Faded(m_fVisibility));
    if (m_bShining) LumAvatarWidget::DrawShine(cx, cy, m_fVisibility, m_fShine);
    Vek::Root* root = Vek::Root::Get();
    // With a pad there is a second, additive pass of the frame sprite to brighten the button under
    // the cursor. The blend mode is shared state and has to return to alpha before the next sprite
    // is drawn.
    if (gui && LumPadDrivesInput() && !root->GetInput().m_PadEmulationSuspended && m_bEnabled &&
        root->IsCursorInRect(cx - 68, cy - 64, cx + 64, cy + 64)) {
        Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAdditiveAlpha);
        gui->DrawSprite(cx, cy, 20, 0, 1, 1, 0, Faded(m_fVisibility));
        Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAlpha);
    }
    if (gui) gui->DrawSprite(cx + 57, cy + 57, 22, 0, 1, 1, 0, Faded(m_fVisibility));
    Vek::Graphics::SetTransform(saved);
    return true;
}
