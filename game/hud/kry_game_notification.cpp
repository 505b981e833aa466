// The banner that announces one game event in the middle of the screen: a
// paper strip that unrolls from its centre over a growing glow, with the
// event's text and picture, sparkles, a jingle and a closing sound.

#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/effect_manager.h"
#include "game/app/kryvane_game.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_gui_notifications.h"
#include "game/hud/kry_hud_common.h"

#include <algorithm>
#include <cmath>

using namespace KryHud;

// The second factory makes an instance under the name "unnamed", for creation where no name is at
// hand.
VEK_IMPLEMENT_CLASS(KryGUIGameNotificationWidget, "KryGUIGameNotificationWidget",
                    Vek::ClassSpec<KryGUIGameNotificationWidget>()
                        .Factories([](const VekString& n) -> Vek::RefObj* { return new KryGUIGameNotificationWidget(n); },
                                   []() -> Vek::RefObj* { return new KryGUIGameNotificationWidget("unnamed"); })
                        .Base<Vek::GUIWidget>())

KryGUIGameNotificationWidget::KryGUIGameNotificationWidget(const VekString& name, f32 x, f32 y, s32 kind)
    : Vek::GUIWidget(name, x, y, 0), m_Kind(kind) {
    // Both resources may fail to load. The code below checks the font before each use, and
    // RenderAt draws nothing at all without the texture.
    m_Font = LoadFont("fonts\\fontin15ptbold.vek_fnt");
    m_Texture = LoadTexture("textures\\gui_kry.tex");
}

KryGUIGameNotificationWidget::~KryGUIGameNotificationWidget() = default;

// The value means something different for each kind: an input device for kController, a monster
// for kMonster, and otherwise a gossip whose speaker is looked up. A portrait of 0 means none, and
// RenderAt then skips it.
void KryGUIGameNotificationWidget::SetSubject(s32 value) {
    KryvaneGame* game = Game();
    if (m_Kind == kController) {
        m_Subject = value;
        m_Portrait = 0;
    } else if (m_Kind == kMonster) {
        m_Subject = game ? game->GetMonsterIcon(u32(value)) : 0;
        m_Portrait = 759;
    } else {
        const s32 id = game ? game->GetGossipCharId(value) : -1;
        // Only speakers 0 to 3 have a portrait, in consecutive sprites, so id 2 gives 757 + 2 =
        // 759. Any other id, or no game, gives 0.
        m_Portrait = id >= 0 && id <= 3 ? u32(757 + id) : 0;
        m_Subject = 0;
    }
}

// The remaining kinds appear without a jingle. Setup does not start it either, so it has to be
// asked for separately.
void KryGUIGameNotificationWidget::PlayJingle() {
    if (m_Kind == kLevelClear) PlayStream("music\\jingle_level_clear.ogg");
    if (m_Kind == kGossip || m_Kind == kMonster) PlayStream("music\\jingle_new_gossip.ogg");
}

void KryGUIGameNotificationWidget::SetPosition(const Vek::Point3D_f32& position) {
    const Vek::Point3D_f32 old = m_Position;
    m_Position = position;
    if (Vek::EffectInstObj* fx = m_Sparkles.Get()) {
        fx->SetPosition(position);
        fx->Translate(position.m_X - old.m_X, position.m_Y - old.m_Y);
    }
}

void KryGUIGameNotificationWidget::StopEffect() {
    if (Vek::EffectInstObj* fx = m_Sparkles.Get()) fx->RemoveFromParents();
    m_Sparkles.Reset(nullptr);
}

// Called once when the banner opens, and again at twice the scale when it closes. A failure is
// only logged, and the banner goes on without sparkles.
void KryGUIGameNotificationWidget::SpawnSparkles(f32 scale) {
    if (!KryGUILayer::Get()) {
        Vek::Log(Vek::kLogError, "LevelUp notification: no KryGUI");
        return;
    }
    Vek::RefPtr<Vek::EffectInstObj> fx(Vek::EffectManager::Get()->CreateObjInstance(
        "effects\\game_notification_simple_fx.vek", "sparklings", m_Position.m_X, m_Position.m_Y, 0, true, false));
    if (!fx) {
        Vek::Log(Vek::kLogError, "LevelUp notification: no effect");
        return;
    }
    fx->m_Scale = {scale, scale};
    // The effect is handed to the notifications layer while the local reference still holds it.
    // m_Sparkles is then used to move it and take it away.
    if (KryGUINotifications* n = KryGUINotifications::Get()) n->AddEffect(fx.Get());
    m_Sparkles.Reset(fx.Get());
}

// Runs from the first UpdateAt, not the constructor. RenderAt depends on the size and middle width
// found here, so it draws nothing before that.
void KryGUIGameNotificationWidget::Setup() {
    if (m_Kind == kMonster) m_Picture = LoadTexture("textures\\gossip.tex");
    m_Middle = SpriteW(m_Texture.Get(), 754);
    // The title of a cleared level can be wider than the plain strip, so the middle part grows to
    // the text width plus 26. The other kinds keep the sprite's width and wrap their text instead.
    if (m_Kind == kLevelClear && m_Font)
        m_Middle = std::max(m_Middle, m_Font->GetTextRect(0, 0, Text("notif_lvl_clear").c_str()).m_Right + 26);
    SetSize(SpriteW(m_Texture.Get(), 1192) + m_Middle + SpriteW(m_Texture.Get(), 1193) + 200, 200);
    m_State = 0;
    m_Progress = 0;
    SpawnSparkles(1);
}

// Steps through the states: 0 opens, 1 holds, 2 closes and 3 is finished. No branch leaves state
// 3, and the answer is true even then, so the end has to be read from the state.
bool KryGUIGameNotificationWidget::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    if (!m_SetUp) {
        Setup();
        m_SetUp = true;
    }
    switch (m_State) {
        case 0:
            // Opening takes 2 units of time, because progress grows at half the rate of dt.
            m_Progress += dt * 0.5f;
            if (m_Progress >= 1) {
                m_State = 1;
                m_Progress = 0;
            }
            break;
        case 1:
            // While holding, progress is elapsed time and not a share, so it can pass 1. RenderAt
            // uses it to fade in the exit hint.
            m_Progress += dt;
            // A hold time that is zero or negative on entry never runs out, so the banner then
            // stays until something outside changes its state or hold time.
            if (m_HoldTime > 0) {
                m_HoldTime -= dt;
                if (m_HoldTime <= 0) {
                    m_Progress = 0;
                    m_State = 2;
                    StopEffect();
                    SpawnSparkles(2);
                    PlaySound("sound_kry\\dung_notify_close.ogg");
                }
            }
            break;
        case 2:
            // A cleared level closes over 2 units of time instead of 1, which leaves room for the
            // exit hint to outlast the banner.
            m_Progress += m_Kind == kLevelClear ? dt * 0.5f : dt;
            if (m_Progress >= 1) {
                m_State = 3;
                m_Progress = 0;
            }
            break;
        default: break;
    }
    return true;
}

// L is the left edge of the middle part, M its width, v the unrolled share from 0 to 1, W the full
// width and cx the centre.
void KryGUIGameNotificationWidget::DrawBanner(f32 L, f32 cy, f32 M, f32 v, f32 W, f32 cx) {
    Vek::Texture* t = m_Texture.Get();
    auto pieces = [&] {
        const Vek::Color white(0xFFFFFFFFu);
        DrawTiledH(t, 754, L, L + M, cy, 1, white);
        t->DrawSprite(L, cy, 1192, 0, 1, 1, 0, white);
        t->DrawSprite(L + M, cy, 1193, 0, 1, 1, 0, white);
        BlendAdditive();
        DrawTiledH(t, 755, L, L + M, cy, 2, white);
        t->DrawSprite(L, cy, 1194, 0, 2, 2, 0, white);
        t->DrawSprite(L + M, cy, 1195, 0, 2, 2, 0, white);
        // Alpha blending has to be back before returning, because the unrolling case draws the
        // pieces twice.
        BlendAlpha();
    };
    if (v >= 1) {
        pieces();
        return;
    }
    Vek::Graphics::SavedClip saved;
    Vek::ClipRect cur;
    const bool had = Vek::Graphics::GetClipRect(&cur);
    const GfxMatrix m = Vek::Graphics::GetTransform();
    // Each half of the whole banner is slid towards the centre and cut off there, so its end piece
    // travels outwards as v grows. With W = 600 and v = 0.5 the shift is 150, and the left end
    // sits at cx - 150 instead of cx - 300.
    const f32 shift = (1 - v) * W / 2;
    // A clip already in force is intersected and not replaced, so the banner cannot draw outside
    // it.
    Vek::ClipRect left = Vek::Graphics::IntersectClip({cx - v * W / 2, -100000, cx, 100000}, had ? &cur : nullptr);
    Vek::Graphics::SetClipRect(&left);
    Vek::Graphics::TranslateTransform(shift, 0);
    pieces();
    Vek::Graphics::SetTransform(m);
    Vek::ClipRect right = Vek::Graphics::IntersectClip({cx, -100000, cx + v * W / 2, 100000}, had ? &cur : nullptr);
    Vek::Graphics::SetClipRect(&right);
    Vek::Graphics::TranslateTransform(-shift, 0);
    pieces();
    Vek::Graphics::SetTransform(m);
}

bool KryGUIGameNotificationWidget::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    Vek::Texture* t = m_Texture.Get();
    if (!m_SetUp || m_State == 3 || !t) return true;
    BlendAlpha();
    const f32 W = m_Size.m_X, H = m_Size.m_Y;
    const f32 cx = m_Position.m_X + x, cy = m_Position.m_Y + y;
    const Vek::TextRect R{cx - W / 2, cy - H / 2, cx + W / 2, cy + H / 2};
    const f32 p = m_Progress;
    const bool k0 = m_Kind == kLevelClear;
    // Picks the share of one part's animation: s0 while opening, s2 while closing, both clamped to
    // 0 to 1. During the hold it is 1, whatever the progress.
    auto factor = [&](f32 s0, f32 s2) { return m_State == 0 ? Clamp01(s0) : m_State == 2 ? Clamp01(s2) : 1.0f; };
    // Glow.
    const f32 fg = factor(2 * p, k0 ? (p - 0.25f) * 4 : (p - 0.5f) * 2);
    const f32 g = m_State == 0 ? EIQ(2 * fg) : m_State == 2 ? EIQ(2 * (1 - fg)) : 1.0f;
    if (g > 0) t->DrawSprite(cx, cy, 752, 0, 4 * g, 4 * g, 0, White(g));
    // Banner.
    const f32 fb = factor(p / 0.34f, k0 ? (p - 0.33f) / 0.17f : (p - 0.66f) / 0.34f);
    const f32 v = m_State == 0 ? Back(fb) : m_State == 2 ? Back(1 - fb) : 1.0f;
    // Cutting off the fraction puts the strip on a whole coordinate: cx = 640 with a middle of 101
    // gives 589, not 589.5.
    const f32 L = std::trunc(cx - m_Middle / 2);
    if (v > 0.001f) DrawBanner(L, cy, m_Middle, std::min(v, 1.0f), W, cx);
    // Texts.
    const Vek::Color c20 = DrawerColor(20);
    auto textColor = [&](f32 f) {
        if (m_State == 0) return ScaleAlpha(c20, EIQ(2 * f));
        if (m_State == 2) return ScaleAlpha(c20, EIQ(2 * (1 - f)));
        return c20;
    };
    // Skips text only while opening, before its alpha rises above 0. While closing it is still
    // drawn, with its fading alpha.
    auto visible = [&](f32 f) { return !(m_State == 0 && EIQ(2 * f) <= 0); };
    Vek::Font* font = m_Font.Get();
    // A text wider than its place takes more lines upwards, clear of the portrait.
    auto bottomText = [&](const VekString& s, f32 l, f32 r, Vek::Color col) {
        if (font)
            font->RenderTextInRect({l, R.m_Top, r, cy - 16}, 0,
                                   Vek::kTextCenter | Vek::kTextAlignBottom | Vek::kTextWrap, s.c_str(), col, 1.2f);
    };
    if (k0) {
        const f32 f = factor((p - 0.5f) * 2, 4 * p);
        const VekString title = Text("notif_lvl_clear");
        const f32 tw = font ? font->GetTextRect(0, 0, title.c_str()).m_Right : 0;
        const f32 iconShift = SpriteW(t, 751) - SpriteHotX(t, 751) + 10;
        if (visible(f) && font) {
            Vek::Color col = c20;
            if (m_State == 0) col = ScaleAlpha(c20, std::min(1.5f * f, 1.0f));
            if (m_State == 2) col = ScaleAlpha(c20, EIQ(2 * Clamp01(1 - f)));
            // Only the left edge moves, so the centred title shifts right by half of iconShift,
            // making room for the icon. The icon's own position below adds the same half.
            font->RenderTextInRect({R.m_Left + iconShift, R.m_Top - 26, R.m_Right, R.m_Bottom - 26}, 0,
                                   Vek::kTextCenter | Vek::kTextCenterVertically, title.c_str(), col, 1.2f);
        }
        // While opening, the icon waits until f = 0.66, which is progress 0.83, about when the
        // title reaches full alpha.
        const f32 k = m_State == 0 ? std::max((f - 0.66f) * 3, 0.0f) : m_State == 2 ? 1 - f : 1.0f;
        if (k > 0) {
            const f32 ix = cx - tw / 2 - iconShift + SpriteHotX(t, 751) + iconShift / 2, iy = cy - 26;
            t->DrawSprite(ix, iy, 751, 0, Back(k), Back(k), 0, White(EIQ(2 * k)));
            BlendAdditive();
            t->DrawSprite(ix, iy, 756, 0, 2 * Back(k), 2 * Back(k), 0, White(EIQ(2 * k)));
            BlendAlpha();
        }
        // The exit hint fades in over the first 0.25 of the hold. On closing it stays whole until
        // progress 0.875, long after the banner has rolled up at 0.5, and is gone at 1.
        f32 h = m_State == 0 ? 0.0f : m_State == 1 ? std::min(4 * p, 1.0f) : Clamp01((p - 0.875f) * 8);
        f32 ha = m_State == 2 ? 1 - h : h;
        if (m_State == 0) ha = 0;
        if (ha > 0 && font)
            font->RenderTextInRect({R.m_Left, R.m_Top, R.m_Right, R.m_Bottom - 35}, 0,
                                   Vek::kTextCenter | Vek::kTextAlignBottom,
                                   Text(PadActive() ? "notif_lvl_clear_exit_hint_pad" : "notif_lvl_clear_exit_hint").c_str(),
                                   ScaleAlpha(c20, ha), 1.2f);
    }
    // The sprite rises from 80 below its place as k goes from 0 to 1, so k = 0.5 draws it 40
    // lower. The clip ends at cy - 6, which makes it seem to come up from behind the strip.
    auto portrait = [&](u32 sprite, f32 f, f32 lift) {
        const f32 k = m_State == 0 ? Back(f) : m_State == 2 ? Back(1 - f) : 1.0f;
        if (k <= 0 || !sprite) return;
        Vek::Graphics::SavedClip saved;
        Vek::ClipRect cur;
        const bool had = Vek::Graphics::GetClipRect(&cur);
        Vek::ClipRect r = Vek::Graphics::IntersectClip({R.m_Left, R.m_Top, R.m_Right, cy - 6}, had ? &cur : nullptr);
        Vek::Graphics::SetClipRect(&r);
        t->DrawSprite(cx - 75, cy + (1 - k) * 80 - lift, sprite, 0, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
    };
    if (m_Kind == kGossip || m_Kind == kMonster) {
        // The parts follow the banner in turn. On opening the portrait starts at progress 0.5, the
        // text at 0.75 and the monster picture at 0.8. On closing the picture goes first, then the
        // portrait from 0.125 and the text from 0.25, all before the strip rolls up at 0.66.
        const f32 ft = factor((p - 0.75f) * 4, (p - 0.25f) * 4);
        if (visible(ft)) bottomText(Text(m_Kind == kGossip ? "notif_new_gossip" : "notif_new_monster"), cx - 40, cx + 120, textColor(ft));
        portrait(m_Portrait, factor((p - 0.5f) / 0.3f, (p - 0.125f) * 4), 0);
        if (m_Kind == kMonster && m_Picture) {
            const f32 fm = factor((p - 0.8f) / 0.2f, 4 * p);
            f32 scale = 0.5f, a = 1.0f;
            if (m_State == 0) scale = 0.5f * Back(fm);
            if (m_State == 2) {
                const f32 gg = EIQ(2 * (1 - fm));
                scale = 0.5f * gg;
                a = gg;
            }
            if (scale > 0) m_Picture->DrawSprite(cx - 50, cy - 8, u32(m_Subject), 0, scale, scale, 0, White(a));
        }
    } else if (m_Kind == kDeathRage) {
        const f32 f = factor((p - 0.5f) * 2, 4 * p);
        if (visible(f)) bottomText(Text("notif_deathrage_used"), cx - 120, cx + 120, textColor(f));
    } else if (m_Kind == kController) {
        const f32 f = factor((p - 0.5f) / 0.3f, (p - 0.25f) * 4);
        if (visible(f))
            bottomText(Text(m_Subject == 1 ? "notif_input_gamepad" : "notif_input_mouse_keyboard"), cx - 40, cx + 120,
                       textColor(f));
        // This kind ignores m_Portrait and picks its sprite from the subject, raised by 36. Any
        // subject other than 1 shows mouse and keyboard.
        portrait(m_Subject == 1 ? 1072 : 1073, f, 36);
    }
    BlendAlpha();
    return true;
}
