/*
 * Turns unspent level-up points into health or mana, one click at a time. A click takes the point
 * from the character at once, but the gain travels with a fireball, which adds it on landing or,
 * failing that, in its destructor. The balls belong to the GUI layer and the cauldron, not to the
 * window, so they can finish their flight after it closes. Each way of closing goes through Close,
 * which tells the orbs and the lower bar just once.
 */
#include "game/hud/kry_level_up_frame.h"

#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/gui_events.h"
#include "engine/platform/input/pad_emulator.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "game/hud/kry_health_ball.h"
#include "game/hud/kry_hud_windows.h"
#include "game/hud/kry_in_game_menu.h"
#include "game/hud/kry_mana_ball.h"
#include "launcher/core/lum_app.h"

#include <algorithm>
#include <cmath>

using namespace KryHud;

VEK_IMPLEMENT_CLASS(KryGUILevelUpFrame, "KryGUILevelUpFrame",
                    Vek::ClassSpec<KryGUILevelUpFrame>().ByName().Base<Vek::GUIFrame>())
VEK_IMPLEMENT_CLASS(LvlUpFireBall, "LvlUpFireBall",
                    Vek::ClassSpec<LvlUpFireBall>().Base<Vek::AppObject>().Base<Vek::IPositionable>())

namespace {

bool DungeonInApp() {
    LumApp* app = LumApp::Get();
    return app && app->FindObject(VekString("dungeon"), nullptr, VEK_GROUP_MULTIPLE) != nullptr;
}

// Covers balls bound for the cauldron as well as those bound for the orbs.
bool FireballsAlive() { return !Vek::AutoInstanceList<LvlUpFireBall>::Instances().empty(); }

}  // namespace

KryGUILevelUpFrame::KryGUILevelUpFrame(const VekString& name) : Vek::GUIFrame(name, 300, 200, 0) {
    Import(0, "frames\\level_up.proto_frm");
    m_Counter.Reset(KryFindFrameWidget<Vek::GUITextWidget>(this, "lbl_counter"));
    m_CurrentHp.Reset(KryFindFrameWidget<Vek::GUITextWidget>(this, "lbl_current_hp"));
    m_CurrentMp.Reset(KryFindFrameWidget<Vek::GUITextWidget>(this, "lbl_current_mp"));
    m_HpButton.Reset(KryFindFrameWidget<Vek::GUIButton>(this, "btn_hp"));
    m_MpButton.Reset(KryFindFrameWidget<Vek::GUIButton>(this, "btn_mp"));
    m_Texture = LoadTexture("textures\\gui_kry.tex");
    CenterFrame();
    AddPadNavigationTarget(VekString("btn_hp"), true, 40, 20, 0, 0, 0, 0);
    AddPadNavigationTarget(VekString("btn_mp"), false, 40, 20, 0, 0, 0, 0);
    AddPadNavigationTarget(VekString("btn_close"), false, 40, 20, 0, 0, 0, 0);
    // Looked up inside their buttons, not in the frame: PointOf counts on this nesting when it
    // adds up the positions.
    m_MpBig.Reset(KryFindFrameWidget<Vek::GUISpriteWidget>(m_MpButton.Get(), "spr_mp_big"));
    m_HpBig.Reset(KryFindFrameWidget<Vek::GUISpriteWidget>(m_HpButton.Get(), "spr_hp_big"));
    // A button of the frame file looks its tooltip up in the string table: it takes the key.
    auto tooltip = [](Vek::GUIButton* b, const char* key) {
        if (b) b->SetTooltipText(b->m_Table ? VekString(key) : Text(key));
    };
    tooltip(m_HpButton.Get(), "wnd_lu_btn_health_ttip");
    tooltip(m_MpButton.Get(), "wnd_lu_btn_mana_ttip");
    const KryGameHooks& hooks = KryGetGameHooks();
    f32 delay = 1.0f;
    // The delay grows only for tutorials that are really shown. If 8 was seen, 7 gets a delay of 1
    // and 9 gets 2, with no gap between them.
    for (u32 id : {7u, 8u, 9u})
        if (hooks.m_IsTutorialSeen && !hooks.m_IsTutorialSeen(id) && hooks.m_ShowTutorial) {
            hooks.m_ShowTutorial(id, delay);
            delay += 1.0f;
        }
}

KryGUILevelUpFrame::~KryGUILevelUpFrame() = default;

// Adds up nested positions, each relative to its parent: a frame at (300, 200), a button at (40,
// 60) and a sprite at (10, 5) give (350, 265). A null button or sprite adds nothing.
Vek::Point2D_f32 KryGUILevelUpFrame::PointOf(Vek::GUIButton* button, Vek::GUISpriteWidget* sprite) const {
    Vek::Point2D_f32 p{m_Position.m_X, m_Position.m_Y};
    if (button) p = {p.m_X + button->m_Position.m_X, p.m_Y + button->m_Position.m_Y};
    if (sprite) p = {p.m_X + sprite->m_Position.m_X, p.m_Y + sprite->m_Position.m_Y};
    return p;
}

// The points spent so far become the ball's index, which picks its impact sound. Without a GUI
// layer the ball dies at the end of this method, and its destructor still grants the point.
void KryGUILevelUpFrame::LaunchFireball(s32 kind, Vek::Point2D_f32 from) {
    Vek::RefPtr<LvlUpFireBall> ball(new LvlUpFireBall(kind == 1, kind, from, m_HealthSpent + m_ManaSpent));
    if (KryGUILayer* layer = KryGUILayer::Get()) layer->InsertObject(ball.Get(), KryGUILayer::kGroupObjects, 0);
}

// Gives the bonus for a spent point. The caller passes the opposite colour, so a point in health
// feeds the cauldron's mana. On difficulty 2 a roll replaces the ball and the sounds: 0 to 24
// gives a health scroll, 25 to 49 a mana scroll, 50 to 99 nothing.
void KryGUILevelUpFrame::OnPointSpent(bool mana, Vek::Point2D_f32 from) {
    KryCharacter* ch = Character();
    if (ch && ch->m_Difficulty == 2) {
        const u32 r = Vek::GetRandomEngine().NextBelow(100);
        if (r < 25)
            ch->AddScrollPosition(ch->m_HealthScrolls);
        else if (r < 50)
            ch->AddScrollPosition(ch->m_ManaScrolls);
        return;
    }
    if (Vek::Object* cauldron = KryHudWindows::HudCauldron()) {
        Vek::RefPtr<LvlUpFireBall> ball(new LvlUpFireBall(mana, LvlUpFireBall::kCauldron, from, 0));
        cauldron->InsertObject(ball.Get(), VEK_GROUP_DEFAULT, 0);
    }
    PlaySound("sound_kry\\point_added.ogg");
    PlaySound("sound_kry\\point_added_mana.ogg");
}

bool KryGUILevelUpFrame::OnEvent(Vek::Event& event) {
    if (event.Is(Vek::GUINotifyEvent::Kind) && event.m_Sender != this) {
        KryCharacter* ch = Character();
        switch (event.m_Param) {
            case kClose: Close(false); return false;
            case kHealth:
            case kMana: {
                // Also keeps the decrement below from going under zero when a click arrives after
                // the last point.
                if (!ch || ch->m_LevelUpPoints == 0) return false;
                const Vek::Point2D_f32 hp = PointOf(m_HpButton.Get(), m_HpBig.Get());
                const Vek::Point2D_f32 mp = PointOf(m_MpButton.Get(), m_MpBig.Get());
                if (event.m_Param == kHealth) {
                    LaunchFireball(0, hp);
                    OnPointSpent(true, mp);
                    // Raised only after the launch, so the first ball gets index 0.
                    ++m_HealthSpent;
                } else {
                    LaunchFireball(1, mp);
                    OnPointSpent(false, hp);
                    ++m_ManaSpent;
                }
                --ch->m_LevelUpPoints;
                // The window need not wait for the last balls, as they fly on without it.
                if (ch->m_LevelUpPoints == 0) Close(false);
                return false;
            }
            default: break;
        }
    }
    return true;
}

// May be called again while the frame fades: an unforced call then does nothing, and a forced one
// reaches the base class but does not repeat the notices below, thanks to m_Closed.
void KryGUILevelUpFrame::Close(bool force) {
    if (m_State == Vek::kFrameDisappearing && !force) return;
    Vek::GUIFrame::Close(force);
    if (m_Closed) return;
    m_Closed = true;
    if (KryGUIHealthBall* h = KryGUIHealthBall::Get()) h->CommitPoints();
    if (KryGUIManaBall* m = KryGUIManaBall::Get()) m->CommitPoints();
    if (KryGUILowerBar* bar = KryGUILowerBar::Get()) bar->CheckLevelUp(true);
}

bool KryGUILevelUpFrame::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Close may release the frame, and its members are still used afterwards.
    Vek::RefPtr<KryGUILevelUpFrame> self(this);
    KryCharacter* ch = Character();
    const bool points = ch && ch->m_LevelUpPoints > 0;
    if (!points) {
        // Covers points that ran out other than by a click here: the window stays until no ball is
        // left, with its buttons disabled meanwhile.
        if (!FireballsAlive()) Close(false);
        if (Vek::GUIButton* b = m_HpButton.Get()) b->m_Enabled = false;
        if (Vek::GUIButton* b = m_MpButton.Get()) b->m_Enabled = false;
    }
    if (m_State != Vek::kFrameDisappearing && IsClickedOutside(x, y, z)) Close(false);
    Vek::GUIFrame::UpdateAt(dt, x, y, z);
    if (ch) {
        // Read afresh each frame, so the counter falls on the click while the heart or mana figure
        // rises only when the ball lands.
        if (Vek::GUITextWidget* t = m_Counter.Get()) t->SetLabel(Format("wnd_lu_counter", Decimal(ch->m_LevelUpPoints)));
        if (Vek::GUITextWidget* t = m_CurrentHp.Get()) t->SetLabel(Format("wnd_lu_hearts", Decimal(ch->m_MaxHitPoints)));
        if (Vek::GUITextWidget* t = m_CurrentMp.Get()) t->SetLabel(Format("wnd_lu_mana", Decimal(ch->m_MaxMana)));
    }
    // Opened from the summary, the frame updates the lower bar itself until it starts to fade.
    if (m_FromSummary && m_State != Vek::kFrameDisappearing) {
        if (KryGUILowerBar* bar = KryGUILowerBar::Get()) bar->Update(dt);
        return false;
    }
    return !DungeonInApp();
}

bool KryGUILevelUpFrame::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    Vek::GUIFrame::RenderAt(dt, x, y, z, clip);
    Vek::Texture* t = m_Texture.Get();
    if (!t || m_State == Vek::kFrameDisappearing) return true;
    // Lays a glow over the button under the cursor. Its strength follows m_Hover, at 0.7 of it
    // normally and in full while pressed, when it also sits 5 units lower. Blending goes back to
    // alpha after each sprite so that later drawing is not additive.
    for (auto [button, sprite] : {std::pair{m_HpButton.Get(), 575u}, std::pair{m_MpButton.Get(), 1315u}}) {
        if (!button || button->m_Hover <= 0) continue;
        const f32 bx = m_Position.m_X + x + button->m_Position.m_X + button->m_Size.m_X / 2;
        const f32 by = m_Position.m_Y + y + button->m_Position.m_Y + button->m_Size.m_Y / 2 + (button->m_Pressed ? 5.0f : 0.0f);
        BlendAdditive();
        t->DrawSprite(bx, by, sprite, 0, 2, 2, 0, White(button->m_Hover * (button->m_Pressed ? 1.0f : 0.7f)));
        BlendAlpha();
    }
    return true;
}

// ---- fireballs ----------------------------------------------------------------------------------

LvlUpFireBall::LvlUpFireBall(bool mana, s32 target, Vek::Point2D_f32 start, u32 index)
    : Vek::AppObject(VekString("fireball")), m_Target(target), m_Start(start), m_Current(start), m_Index(index),
      m_Mana(mana) {
    m_Effect.Load(mana ? "effects\\lvl_up_fireball_mana_fx.vek" : "effects\\lvl_up_fireball_health_fx.vek", true);
    // The last branch serves the cauldron and also an orb that does not exist: on a 1024 by 768
    // screen it gives (954, 368).
    if (target == kLifeOrb && KryGUIHealthBall::Get())
        m_End = KryGUIHealthBall::Get()->GetOrbCentre();
    else if (target == kManaOrb && KryGUIManaBall::Get())
        m_End = KryGUIManaBall::Get()->GetAnchor();
    else
        m_End = {ScreenW() - 70, ScreenH() - 400};
    Vek::RandomEngine& rng = Vek::GetRandomEngine();
    const f32 t1 = 0.25f + 0.5f * rng.NextFloat01(), t2 = 0.25f + 0.5f * rng.NextFloat01();
    // Control point of the curve, varied at random so that balls take different paths. In x it
    // lies nearer the end, in y nearer the start: from (100, 100) to (500, 300) with both factors
    // at 0.5 it is (400, 150).
    m_Control = {((m_Start.m_X + t1 * (m_End.m_X - m_Start.m_X)) + m_End.m_X) / 2,
                 ((m_Start.m_Y + t2 * (m_End.m_Y - m_Start.m_Y)) + m_Start.m_Y) / 2};
    // Pulls the curve upwards, so that the ball reaches the cauldron in a high arc.
    if (target == kCauldron) m_Control.m_Y -= 300;
}

// A ball destroyed in flight, for instance along with its layer, still pays out its point, without
// flash or sound.
LvlUpFireBall::~LvlUpFireBall() {
    if (!m_Arrived) Grant(false);
}

// Must run once per ball, which m_Arrived ensures. The flash is left out when the destructor
// calls, and without a character nothing is added.
void LvlUpFireBall::Grant(bool withFlash) {
    KryCharacter* ch = Character();
    if (m_Target == kLifeOrb || m_Target == kManaOrb) {
        if (withFlash) {
            if (m_Target == kLifeOrb && KryGUIHealthBall::Get()) KryGUIHealthBall::Get()->AddExtraPoint();
            if (m_Target == kManaOrb && KryGUIManaBall::Get()) KryGUIManaBall::Get()->AddExtraPoint();
            // Balls from the eighth onwards share the sound of index 7.
            KryGUILowerBar::PlayPointImpactSound(std::min<u32>(m_Index, 7));
        }
        if (ch) {
            if (m_Target == kLifeOrb) {
                // The current value rises with the maximum, so the new point arrives filled.
                ++ch->m_MaxHitPoints;
                ++ch->m_HitPoints;
            } else {
                ++ch->m_MaxMana;
                ++ch->m_Mana;
            }
        }
    } else if (ch) {
        if (m_Mana)
            ch->SetCauldronManaPoints(u16(ch->m_CauldronManaPoints + 1));
        else
            ch->SetCauldronLifePoints(u16(ch->m_CauldronLifePoints + 1));
        if (withFlash) PlaySound("sound_kry\\cauldron_splash.ogg");
    }
}

bool LvlUpFireBall::Update(VekTime dt) {
    // An orb ball flies for two thirds of a second, a cauldron ball for a full one.
    m_Progress += m_Target == kCauldron ? dt : dt * 1.5f;
    if (m_Progress < 1) {
        const f32 p = m_Progress, q = 1 - p;
        // Quadratic Bezier curve: halfway, the weights are 1/4 start, 1/2 control and 1/4 end. The
        // example in the constructor is then at (350, 175).
        m_Current = {q * q * m_Start.m_X + 2 * p * q * m_Control.m_X + p * p * m_End.m_X,
                     q * q * m_Start.m_Y + 2 * p * q * m_Control.m_Y + p * p * m_End.m_Y};
    } else {
        if (!m_Arrived) {
            // Set before granting, so neither a later update nor the destructor grants the point
            // again.
            m_Arrived = true;
            Grant(true);
        }
        m_Current = m_End;
        m_Effect.Stop();
        // The ball rests at its end until the last particles have died, and only then leaves its
        // parents. The extra reference keeps it alive through that call.
        if (m_Effect.Particles() == 0) {
            Vek::RefPtr<LvlUpFireBall> self(this);
            RemoveFromParents();
            return false;
        }
    }
    // Comes after the move, so the effect is updated at the new position. A negative progress
    // would act as a delay, with the effect neither updated nor drawn.
    if (m_Progress >= 0) m_Effect.Update(dt, m_Current.m_X, m_Current.m_Y);
    return true;
}

bool LvlUpFireBall::Render(VekTime dt) {
    if (m_Progress < 0) return true;
    // The scale eases from m_ScaleX and m_ScaleY over the first third of the flight. At their
    // default of 1 it stays 1 throughout.
    const f32 e = EIQ(2 * std::min(3 * m_Progress, 1.0f));
    const f32 sx = m_ScaleX + (1 - m_ScaleX) * e, sy = m_ScaleY + (1 - m_ScaleY) * e;
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    // Moves the origin to the ball and back around the scaling, so the ball grows or shrinks in
    // place instead of sliding across the screen.
    Vek::Graphics::TranslateTransform(m_Current.m_X, m_Current.m_Y);
    Vek::Graphics::ScaleTransform(sx, sy);
    Vek::Graphics::TranslateTransform(-m_Current.m_X, -m_Current.m_Y);
    m_Effect.Draw(m_Current.m_X, m_Current.m_Y);
    Vek::Graphics::SetTransform(saved);
    BlendAlpha();
    return true;
}
