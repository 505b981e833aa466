// The achievement pop-up: slides in from the left, holds, can be clicked
// away, shows its tooltip with the chalices earned, then slides out, turns
// its chalice and vanishes in a puff.

#include "engine/core/files/text_utils.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/base/tooltip.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/effect_manager.h"
#include "game/gui/widgets/kry_chalice_tooltip.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_gui_notifications.h"
#include "game/hud/kry_hud_common.h"
#include "game/hud/kry_tooltips.h"
#include "launcher/core/lum_achiev_manager.h"
#include "launcher/core/lum_app.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace KryHud;

VEK_IMPLEMENT_CLASS(KryGUIAchievNotificationWidget, "KryGUIAchievNotificationWidget",
                    Vek::ClassSpec<KryGUIAchievNotificationWidget>()
                        .Factories([](const VekString& n) -> Vek::RefObj* { return new KryGUIAchievNotificationWidget(n); },
                                   []() -> Vek::RefObj* { return new KryGUIAchievNotificationWidget("unnamed"); })
                        .Base<Vek::GUIWidget>())

namespace {

// What sets the levels apart: panel and name colours, the chalice's sprite number in the launcher
// texture, and the string key of the level's name, null when it has none.
struct LevelLook {
    u32 m_Panel, m_Name, m_Chalice;
    const char* m_LevelKey;
};

const LevelLook& Look(s32 level) {
    static const LevelLook kLooks[4] = {{0xFF432929, 0xFFE1B49D, 126, "achiev_lvl_bronze"},
                                        {0xFF2C3441, 0xFFA0DBDE, 127, "achiev_lvl_silver"},
                                        {0xFF473F1F, 0xFFFFD980, 128, "achiev_lvl_gold"},
                                        {0xFF000000, 0xFFC8C8C8, 128, nullptr}};
    // Levels 1 to 3 take entries 0 to 2; anything else, such as 0 or 4, falls back to the last
    // entry, whose null key leaves the level name empty.
    return kLooks[level >= 1 && level <= 3 ? level - 1 : 3];
}

// A texture that may be missing, without a warning when it is.
Vek::RefPtr<Vek::Texture> OptionalTexture(const char* path) {
    // The file is opened just to learn whether it exists, and released before the texture is
    // loaded. A null result makes the panel skip its paper layer.
    if (Vek::File* f = Vek::Root::Get()->OpenFile(VekString(path), false)) {
        f->Release();
        return LoadTexture(path);
    }
    return Vek::RefPtr<Vek::Texture>();
}

}  // namespace

KryGUIAchievNotificationWidget::KryGUIAchievNotificationWidget(const VekString& name, f32 x, f32 y, u32 achievement,
                                                               s32 level)
    : Vek::GUIWidget(name, x, y, 0), m_Achievement(achievement), m_Level(level) {
    LumAchievManager* manager = LumAchievManager::Get();
    // Without a manager there is no icon texture, and RenderAt then draws nothing.
    if (manager) m_IconTexture = manager->GetIcon();
    m_LauncherTexture = LoadTexture("textures\\launcher_gui.tex");
    m_PaperTexture = OptionalTexture("textures\\paper_treat.tex");
    m_TitleFont = LoadFont("fonts\\fontin15ptbold.vek_fnt");
    m_CaptionFont = LoadFont("fonts\\fontin14pt.vek_fnt");
    const LevelLook& look = Look(level);
    m_PanelColor = look.m_Panel;
    m_NameColor = look.m_Name;
    m_Chalice = look.m_Chalice;
    if (look.m_LevelKey) m_LevelName = Text(look.m_LevelKey);
    if (manager) {
        char key[32];
        // Achievement 7 at level 2 gives "07_2", looked up behind the manager's prefix, and again
        // with "_desc" for the description. A negative level is written as 0.
        std::snprintf(key, sizeof(key), "%02u_%u", achievement, u32(std::max(level, 0)));
        m_Name = Vek::Root::Get()->GetString(manager->m_KeyPrefix + key);
        m_Description = Vek::Root::Get()->GetString(manager->m_KeyPrefix + key + "_desc");
    }
    const f32 T = m_TitleFont ? m_TitleFont->GetTextRect(0, 0, m_Name.c_str()).m_Right : 0;
    f32 w = 319;
    while (w < T) w += 50;
    SetSize(w + 93 + 30, 65);
    // The paper offset comes from a hash of the name, so it stays the same from frame to frame and
    // for a widget made again under that name.
    const f64 q = std::fmod(f64(Vek::HashString(name)) / 978645.3125, 1.0);
    m_PaperX = m_PaperTexture ? f32(m_PaperTexture->GetWidth()) * f32(q) : 0;
    m_PaperY = m_PaperTexture ? (Vek::PerlinNoise3D(0.13f, 0.7f, f32(q)) + 1) * f32(m_PaperTexture->GetHeight()) : 0;
}

KryGUIAchievNotificationWidget::~KryGUIAchievNotificationWidget() = default;

void KryGUIAchievNotificationWidget::PlayShowSound() {
    // The last argument grows by the twelfth root of two per level: 1 at level 1, about 1.12 at
    // level 3.
    PlaySound("sound_kry\\achiev_notify.ogg", 1.0f, std::pow(1.0594631f, f32(m_Level - 1)));
}

void KryGUIAchievNotificationWidget::ShowTooltip() {
    const Vek::Point3D_f32 p = GetPosition();
    // The slide offset is added so that the tooltip starts beside the panel's right edge where it
    // is now, not where it will rest.
    Vek::ToolTip* tip =
        KryTooltips::Start(p.m_X + m_Size.m_X + m_SlideX - 10, p.m_Y + m_SlideY - 5, 400, 128, 200);
    if (!tip) return;
    tip->AddText(m_Name.c_str(), 7, 2, DrawerColor(20), nullptr, 12, 0, 12, 0, 1.2f);
    tip->AddEmptyLine(16);
    tip->AddText(m_Description.c_str(), 2, 22, Vek::Color(0xFFFFFFFFu), nullptr, 12, 0, 12, 0, 1.2f);
    tip->AddEmptyLine(16);
    tip->AddDelimiter(12, -10000, 12, -10000);
    tip->AddEmptyLine(16);
    if (Vek::ToolTipColumns* cols = tip->AddColumnsRelative({0.5, 0.5})) {
        cols->m_Columns[0].AddText(m_LevelName.c_str(), 8, 8, Vek::Color(0xFFFFFFFFu), nullptr, 42, 0, 0, 0, 1.2f);
        cols->m_Columns[1].AddContainer(new KryChaliceTooltipContainer(m_Achievement, m_Level), 0, 0, 0, 0);
    }
}

// Runs the phases in order: slide in after an optional delay, hold, then fade. A negative timer
// marks a phase as done, so the slide timer must drop below zero before the hold starts counting,
// and the hold must run out before the fade does.
bool KryGUIAchievNotificationWidget::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    if (m_SlideTimer >= 0) {
        if (m_SlideDelay > 0) {
            m_SlideDelay -= dt;
            if (m_SlideDelay <= 0) m_SlideDelay = -1;
        } else {
            m_SlideTimer -= dt;
            if (m_SlideTimer < 0) {
                m_SlideTimer = -1;
                // The offset is cleared here because the block below is skipped once the timer is
                // negative; otherwise the last partial offset would stay.
                m_SlideX = 0;
            }
        }
        if (m_SlideTimer >= 0) {
            // During the delay the slide is held at its start; a duration of zero counts as
            // finished, which avoids dividing by it.
            const f32 l = m_SlideDelay > 0 ? 0.0f : m_SlideDuration > 0 ? 1 - m_SlideTimer / m_SlideDuration : 1.0f;
            // The full travel is the width plus the position plus 10. At position 20 and width 442
            // that is 472, which puts the right edge at -10, just off the left of the screen when
            // the parent offset is zero.
            m_SlideX = -(1 - Back(l)) * (m_Size.m_X + m_Position.m_X + 10);
        }
    } else if (m_FadeTimer >= 0) {
        if (m_HoldTimer > 0) {
            m_HoldTimer -= dt;
            if (m_HoldTimer <= 0) m_HoldTimer = -1;
        } else {
            // This branch runs on each update of the fade, so the flag keeps the sound from
            // starting again.
            if (!m_CloseSoundPlayed) {
                m_CloseSoundPlayed = true;
                PlaySound("sound_kry\\achiev_notify_close.ogg");
            }
            m_FadeTimer -= dt;
            if (m_FadeTimer < 0) {
                m_FadeTimer = -1;
                m_Active = false;
            }
            // The timer is already -1 on the last step, so it is clamped to give exactly 1. A long
            // frame that jumps to the end therefore still passes the puff test below.
            const f32 m = 1 - std::max(0.0f, m_FadeTimer) / m_FadeDuration;
            // The puff comes a quarter of a second before the end: with a fade of 1 second, once m
            // reaches 0.75. The flag is set before the sprite and layer are checked, so there is
            // one attempt.
            if (!m_PuffSpawned && m_FadeDuration * m >= m_FadeDuration - 0.25f) {
                m_PuffSpawned = true;
                const Vek::SpriteEntry* e = m_IconTexture ? m_IconTexture->GetSprite(m_Achievement) : nullptr;
                if (KryGUILayer::Get() && e)
                    if (Vek::RefPtr<Vek::EffectInstObj> puff{Vek::EffectManager::Get()->CreateObjInstance(
                            "effects\\achiev_notification_disappear_fx.vek", "puff",
                            m_Position.m_X + m_SlideX + e->m_HotX, m_Position.m_Y + m_SlideY + e->m_HotY, 0, true,
                            false)})
                        if (LumApp* app = LumApp::Get()) app->InsertObject(puff.Get(), VEK_GROUP_DEFAULT, 0);
            }
        }
    }
    return true;
}

void KryGUIAchievNotificationWidget::DrawPanel(const Vek::TextRect& R, f32 squeeze) {
    Vek::Graphics::SetTexture(nullptr);
    // The squeeze narrows just the background fill, from the right; text, paper and frame keep the
    // full rectangle.
    Vek::Graphics::DrawRect(R.m_Left, R.m_Top, R.m_Left + (R.m_Right - R.m_Left) * squeeze, R.m_Bottom, 0, m_PanelColor);
    if (m_CaptionFont)
        m_CaptionFont->RenderTextInRect({R.m_Left + 93, R.m_Top + 5, R.m_Right - 30, R.m_Top + 31}, 0,
                                        Vek::kTextCenter | Vek::kTextCenterVertically, Text("achiev_unlocked").c_str(),
                                        Vek::Color(0xFFFFFFFFu), 1.2f);
    if (m_TitleFont)
        m_TitleFont->RenderTextInRect({R.m_Left + 93, R.m_Top + 20, R.m_Right - 30, R.m_Top + 66}, 0,
                                      Vek::kTextCenter | Vek::kTextCenterVertically, m_Name.c_str(),
                                      Vek::Color(m_NameColor), 1.2f);
    if (m_PaperTexture) {
        // What is batched so far goes out before the blend mode changes, so the fill and text
        // aren't drawn with the paper's mode.
        Vek::Graphics::FlushBatch();
        Vek::Graphics::SetBlendMode(4);
        Vek::Graphics::SetTexture(m_PaperTexture->GetDeviceTexture());
        // The tiling origin is tied to the panel's corner, so the paper moves along with the panel
        // as it slides.
        Vek::Graphics::DrawRectTiled(R.m_Left, R.m_Top, R.m_Right, R.m_Bottom, 0, 0xFFFFFFFF,
                                     f32(m_PaperTexture->GetWidth()), f32(m_PaperTexture->GetHeight()),
                                     R.m_Left - m_PaperX, R.m_Top - m_PaperY);
        BlendAlpha();
    }
    Vek::Graphics::SetTexture(nullptr);
    Vek::Graphics::DrawRectOutline(R.m_Left, R.m_Top, R.m_Right, R.m_Bottom, 0, 2, 0xFFC8A050);
}

// Needs the icon texture and the achievement's sprite to exist; RenderAt checks both before
// calling. The icon and the half-size chalice 30 above it turn by the same angle, each about its
// own point.
void KryGUIAchievNotificationWidget::DrawChalice(const Vek::TextRect& R, f32 angle) {
    const Vek::SpriteEntry* e = m_IconTexture->GetSprite(m_Achievement);
    const f32 x = R.m_Left + f32(e->m_HotX), y = (R.m_Top + R.m_Bottom) / 2;
    m_IconTexture->DrawSprite(x, y, m_Achievement, angle, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
    if (m_LauncherTexture) m_LauncherTexture->DrawSprite(x, y - 30, m_Chalice, angle, 0.5f, 0.5f, 0, Vek::Color(0xFFFFFFFFu));
}

bool KryGUIAchievNotificationWidget::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    if (!m_Active || !m_IconTexture || !m_IconTexture->GetSprite(m_Achievement) || m_Achievement == 0) return true;
    BlendAlpha();
    const Vek::Point3D_f32 p = GetPosition();
    const Vek::TextRect R{p.m_X + x + m_SlideX, p.m_Y + y + m_SlideY, p.m_X + x + m_SlideX + m_Size.m_X,
                          p.m_Y + y + m_SlideY + m_Size.m_Y};
    const bool fading = m_HoldTimer <= 0 && m_FadeTimer >= 0;
    // Runs from 0 at the start of the fade to 1 at its end and splits it into two halves: the
    // panel leaves, then the chalice turns.
    const f32 h = fading ? 1 - m_FadeTimer / m_FadeDuration : 0.0f;
    if (fading) {
        if (h <= 0.5f) {
            Vek::Graphics::SavedClip saved;
            Vek::ClipRect cur;
            const bool had = Vek::Graphics::GetClipRect(&cur);
            // The clip's left edge stays at the panel's resting left edge while the panel moves
            // left, so it seems to be drawn in behind that edge. It is intersected with the
            // current clip so that a parent's limits still hold.
            Vek::ClipRect c = Vek::Graphics::IntersectClip({R.m_Left, R.m_Top - 10, R.m_Right + 10, R.m_Bottom + 10},
                                                           had ? &cur : nullptr);
            Vek::Graphics::SetClipRect(&c);
            const f32 dx = EIQ(4 * h) * m_Size.m_X;
            DrawPanel({R.m_Left - dx, R.m_Top, R.m_Right - dx, R.m_Bottom}, 1.0f);
            // The chalice gets the unshifted rectangle and stays in place while the panel leaves.
            DrawChalice(R, 0);
        } else {
            // With the panel gone, h from 0.5 to 1 becomes an easing argument from 0 to 2, and its
            // result is scaled to full turns.
            DrawChalice(R, EIQ((h - 0.5f) * 4) * 2 * kPi);
        }
        return true;
    }
    // The slide offset turns positive if the easing overshoots 1. The fill is then narrowed so
    // that its right edge stays at the resting place: width 442 and offset 20 give 422/442, and 20
    // + 422 is 442 again.
    DrawPanel(R, m_SlideX > 0 ? (m_Size.m_X - m_SlideX) / m_Size.m_X : 1.0f);
    DrawChalice(R, 0);
    return true;
}
