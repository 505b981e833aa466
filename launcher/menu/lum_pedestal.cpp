/*
 * Shows the books on pedestals in the main menu and turns clicks on them into starting a game or
 * opening its options window. LumPedestalsManager owns the pedestals, fits their 1920 by 1080
 * layout to the screen and passes Update and Render on to them. A pedestal's Update reads the
 * cursor and the profile and moves the timers, fades and phases, which Render turns into sprites,
 * text and effects. Select and Deselect only set targets that Update then blends towards. PlayGame
 * hides the other pedestals, gives an intro player to the main menu and closes the GUI layer.
 */
#include "launcher/menu/lum_pedestal.h"
#include "launcher/menu/lum_feedback_button.h"

#include "compat/d3d/gfx_math.h"
#include "engine/core/object/property.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle_effect.h"
#include "engine/platform/input/pad_emulator.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_game_base.h"
#include "launcher/core/lum_gui_drawer.h"
#include "launcher/core/lum_gui_layer.h"
#include "launcher/core/lum_mod_config.h"
#include "launcher/core/lum_profile.h"
#include "launcher/core/lum_settings.h"
#include "launcher/menu/lum_game_intro_player.h"
#include "launcher/menu/lum_main_menu.h"
#include "launcher/menu/lum_menu_common.h"
#include "launcher/menu/lum_window_game_management.h"
#include "launcher/menu/lum_window_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using Vek::Point2D_f32;
constexpr f32 kPi = 3.14159265358979f;

void RegisterPedestalProps(Vek::CppClass* c) {
    using P = LumPedestal;
    using Vek::MemberOffset;
    using Vek::MemberProp;
    c->AddValueProperty(new MemberProp<Point2D_f32>("Pos", MemberOffset(&P::m_Pos)));
    c->AddValueProperty(new MemberProp<Point2D_f32>("Pos HiLight", MemberOffset(&P::m_PosHighlight)));
    c->AddValueProperty(new MemberProp<Point2D_f32>("Pos Shaft", MemberOffset(&P::m_PosShaft)));
    c->AddValueProperty(new MemberProp<u32>("Book Sprite", MemberOffset(&P::m_BookSprite)));
    c->AddValueProperty(new MemberProp<u32>("Highlight Sprite", MemberOffset(&P::m_HighlightSprite)));
    c->AddValueProperty(new MemberProp<u32>("Shaft Sprite", MemberOffset(&P::m_ShaftSprite)));
    c->AddValueProperty(new Vek::GetSetPointerProp<P, Vek::Texture>(
        "Texture books", [](P* p) { return p->GetBooksTexture(); },
        [](P* p, Vek::Texture* const& t) {
            p->SetBooksTexture(t);
            return true;
        },
        false, Vek::Texture::StaticGetClass()));
    c->AddValueProperty(new Vek::GetSetMemberProp<P, Vek::Color>(
        "Colore", [](P* p) { return p->GetShaftTarget(); },
        [](P* p, const Vek::Color& v) {
            p->SetShaftTarget(v);
            return true;
        },
        false, nullptr));
    c->AddValueProperty(new Vek::GetSetMemberProp<P, bool>(
        "Pintal", [](P* p) { return p->GetPintal(); },
        [](P* p, const bool& v) {
            p->SetPintal(v);
            return true;
        },
        false, nullptr));
    c->AddValueProperty(new Vek::GetSetMemberProp<P, Vek::Color>(
        "Pedestal filter", [](P* p) { return p->GetHighlightTarget(); },
        [](P* p, const Vek::Color& v) {
            p->SetHighlightTarget(v);
            return true;
        },
        false, nullptr));
    c->AddValueProperty(new MemberProp<Point2D_f32>("BBOX LT", MemberOffset(&P::m_BoxLT)));
    c->AddValueProperty(new MemberProp<Point2D_f32>("BBOX RB", MemberOffset(&P::m_BoxRB)));
}

void RegisterManagerProps(Vek::CppClass* c) {
    c->AddGroupProperty(new Vek::GroupProperty("Pedestals", 0, 0, Vek::AppObject::StaticGetClass()));
}

Vek::Color Alpha(Vek::Color c, f32 factor) {
    c.SetA(u8(std::clamp(f32(c.A()) * factor, 0.0f, 255.0f)));
    return c;
}

// Takes alpha in 0 to 255, unlike the 0 to 1 of LumWhite: 127.5 gives an alpha byte of 127.
u32 WhiteAlpha(f32 a255) { return (u32(std::clamp(a255, 0.0f, 255.0f)) << 24) | 0xFFFFFFu; }

bool MenuWindowOpen() { return LumWindowMenu::Exists(); }

// The side menu or a window of the launcher's GUI layer is open.
bool LauncherWindowOpen() {
    const LumGUILayer* layer = LumGUILayer::Get();
    return MenuWindowOpen() || (layer && layer->m_Windows.Size() > 0);
}

}  // namespace

VEK_IMPLEMENT_CLASS(LumPedestal, "LumPedestal",
                    Vek::ClassSpec<LumPedestal>().ByName().Stored().Props(&RegisterPedestalProps).Base<Vek::AppObject>())
VEK_IMPLEMENT_CLASS(LumPedestalsManager, "LumPedestalsManager",
                    Vek::ClassSpec<LumPedestalsManager>().ByName().Props(&RegisterManagerProps).Base<Vek::AppObject>())

// ---- effects ------------------------------------------------------------------------

LumPedestalFx::~LumPedestalFx() {
    // The instance was given the effect by pointer, so it is destroyed before the reference to the
    // effect is released.
    m_Instance.reset();
    if (m_Effect) m_Effect->Release();
}

// Can be called again on a loaded object: the old instance and effect reference go first. When the
// effect cannot be had, an instance without effect remains and Update and Render do nothing.
void LumPedestalFx::Load(const char* path, bool stopped) {
    m_Instance.reset();
    if (m_Effect) m_Effect->Release();
    m_Effect = Vek::EffectManager::Get()->GetEffect(path, true);
    m_Instance = std::make_unique<Vek::EffectInstanceBase>();
    if (m_Effect) m_Instance->SetEffect(m_Effect);
    SetEmitting(!stopped);
}

void LumPedestalFx::SetEmitting(bool on) {
    if (!m_Instance) return;
    if (on)
        m_Instance->m_Flags &= u8(~Vek::EffectInstanceBase::kFinished);
    else
        m_Instance->m_Flags |= Vek::EffectInstanceBase::kFinished;
}

void LumPedestalFx::Update(VekTime dt) {
    if (m_Instance && m_Effect) m_Instance->Update(dt, 0, 0, 0, 0, 1);
}

void LumPedestalFx::Render(f32 x, f32 y, f32 alpha) {
    if (m_Instance && m_Effect) m_Instance->FlushPendingUpdate(0, x, y, 0, alpha);
}

// ---- pedestal -----------------------------------------------------------------------

LumPedestal::LumPedestal(const VekString& name) : Vek::AppObject(name) {
    m_BooksTexture = LumLoadTexture("textures\\lum_logo.tex");
    m_pPedestalsTexture = LumLoadTexture("textures\\pedestals.tex");
    // The glow emits from the start and is shown or hidden by m_fGlowFxAlpha alone; the other two
    // start stopped, and Update lets the book effect emit on hover and the dust when the book
    // closes.
    m_pGlowFx.Load("effects\\book_glow_fx.vek", false);
    m_pBookFx.Load("effects\\book_closed_fx.vek", true);
    m_pDustFx.Load("effects\\book_dust_closed_fx.vek", true);
    m_TitleFont = LumLoadFont("fonts\\tiresias18pt.vek_fnt");
    m_HintFont = LumLoadFont("fonts\\tiresias12pt.vek_fnt");
}

LumPedestal::~LumPedestal() = default;

// Both effects come back as new, stopped instances, so particles in flight are lost; for the book
// effect Update turns emission on again while the cursor is over it.
void LumPedestal::LoadBookEffects(bool open) {
    m_pBookFx.Load(open ? "effects\\book_open_fx.vek" : "effects\\book_closed_fx.vek", true);
    m_pDustFx.Load(open ? "effects\\book_dust_open_fx.vek" : "effects\\book_dust_closed_fx.vek", true);
}

void LumPedestal::Setup(s32 id, u32 bookSprite, u32 shaftSprite, u32 highlightSprite, u32 glowClosed, u32 glowOpen,
                        f32 showDelay, f32 x, f32 y, f32 hx, f32 hy, f32 sx, f32 sy) {
    m_GameId = id;
    m_BookSprite = bookSprite;
    m_ShaftSprite = shaftSprite;
    m_HighlightSprite = highlightSprite;
    m_GlowSpriteClosed = glowClosed;
    m_GlowSpriteOpen = glowOpen;
    m_fShowDelay = m_fDelayLeft = showDelay;
    m_Pos = m_HomePos = Point2D_f32(x, y);
    m_PosHighlight = Point2D_f32(hx, hy);
    m_PosShaft = Point2D_f32(sx, sy);
    m_BooksTexture = LumLoadTexture("textures\\lum_logo.tex");
    m_pPedestalsTexture = LumLoadTexture("textures\\pedestals.tex");
    m_bStarted = false;
    m_bBookOpen = false;
    // Here game 1 alone becomes a pad target and selects itself two seconds after being shown;
    // with a pad in use and its cursor counter at 0, the cursor is also placed on it.
    m_Pintal = id == 1;
    if (id == 1) {
        m_fAutoSelectDelay = 2.0f;
        Vek::InputState& input = Vek::Root::Get()->GetInput();
        if (input.m_PadInput && input.m_PadCursorCounter == 0) {
            input.m_CursorX = s32(x);
            input.m_CursorY = s32(y);
        }
    }
    LumProfile* profile = LumProfile::GetCurrent();
    if (profile && profile->m_LastPlayedGame == LumGetGameCode(id)) {
        m_bBookOpen = true;
        LoadBookEffects(true);
    }
}

void LumPedestal::Select(bool sound) {
    // The blend starts from the colours as they are now, not from the idle ones, so a selection in
    // the middle of another blend does not jump.
    m_ShaftFrom = m_ShaftColor;
    m_HighlightFrom = m_HighlightColor;
    m_ShaftTo = m_ShaftTarget;
    m_HighlightTo = m_HighlightTarget;
    m_fColorBlend = 0;
    m_bSelected = true;
    m_bCloseSoundDone = false;
    if (sound) LumPlayMenuSound("sound\\book_selected.ogg");
}

// Only sets targets: the label, glow and book go back to rest in later Updates. m_bCloseSoundDone
// is left alone, so repeated calls do not repeat the thump.
void LumPedestal::Deselect() {
    m_ShaftFrom = m_ShaftColor;
    m_HighlightFrom = m_HighlightColor;
    m_ShaftTo = m_HighlightTo = m_IdleColor;
    m_fColorBlend = 0;
    m_bSelected = false;
}

void LumPedestal::OnClick(s32 button) {
    // The first click only selects the book; a click on the selected book acts, the left button
    // starting the game and the right one opening its options.
    if (!m_bSelected) {
        Select();
        return;
    }
    if (button == 0) {
        LumGamePlatformManager::EnsureInstance();
        LumProfile* profile = LumProfile::GetCurrent();
        // The intro plays when this profile has not played the game yet, and also when there is no
        // profile.
        PlayGame(!(profile && profile->HasPlayedGame(m_GameId)));
    } else if (button == 1) {
        Vek::RefPtr<LumWindowGameManagement> window(new LumWindowGameManagement("Options"));
        window->Setup(button, m_GameId, this, m_Pos.m_X, m_Pos.m_Y);
        LumInsertIntoGuiLayer(window.Get());
    }
}

// Creates the intro player for both ways of starting and lets the main menu take it over; with no
// manager or main menu above it, the player is prepared but not handed on.
void LumPedestal::PlayGame(bool playIntro) {
    LumGamePlatformManager::EnsureInstance();
    auto* manager = static_cast<LumPedestalsManager*>(FindParent(VekString(), LumPedestalsManager::StaticGetClass()));
    LumMainMenu* menu = nullptr;
    if (manager) {
        // Also locks the other pedestals, so that a later ShowPedestals cannot bring them back
        // while the game starts.
        manager->HideOthers(this);
        menu = static_cast<LumMainMenu*>(manager->FindParent(VekString(), LumMainMenu::StaticGetClass()));
    }
    m_pIntroPlayer = new LumGameIntroPlayer("intro");
    const VekString code = LumGetGameCode(m_GameId);
    char hd[64], sd[64], audio[64], subtitles[64];
    std::snprintf(hd, sizeof hd, "lum_%s_hd.ogv", code.c_str());
    std::snprintf(sd, sizeof sd, "lum_%s.ogv", code.c_str());
    std::snprintf(audio, sizeof audio, "lum_%s.ogg", code.c_str());
    std::snprintf(subtitles, sizeof subtitles, "%s_intro", code.c_str());
    if (playIntro) {
        m_bBookOpen = false;
        m_pIntroPlayer->PrepareIntro(code, hd, sd, audio, subtitles);
        m_pIntroPlayer->Begin();
        if (menu) menu->HandOver(m_pIntroPlayer.Get(), false);
        m_bStarted = true;
        // Both fades start far above 1 and are clamped to 1 in Render, which keeps the book fully
        // visible for a while before it fades. Falling by 2 a second, 4.72 reaches 1 after 1.86 s
        // and the book is gone after 2.36 s.
        m_fStartFadeBook = m_fStartFadeOverlay = 4.72f;
        m_bShown = false;
        m_bSelected = false;
    } else {
        m_pIntroPlayer->PrepareDirectStart(code);
        if (menu) menu->HandOver(m_pIntroPlayer.Get(), true);
        LumPlayMenuSound("sound\\book_start.ogg");
    }
    if (LumGUILayer* layer = LumGUILayer::Get()) layer->m_Closing = true;
}

void LumPedestal::RefreshBookState() {
    // The open book belongs to the game played last, not to every game played, and without a
    // profile the book is closed.
    LumProfile* profile = LumProfile::GetCurrent();
    m_bBookOpen = profile && profile->m_LastPlayedGame == LumGetGameCode(m_GameId);
    LoadBookEffects(m_bBookOpen);
}

Point2D_f32 LumPedestal::GetReferenceCursor() const {
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    Point2D_f32 cursor(f32(input.m_CursorX), f32(input.m_CursorY));
    auto* manager = static_cast<LumPedestalsManager*>(
        const_cast<LumPedestal*>(this)->FindParent(VekString(), LumPedestalsManager::StaticGetClass()));
    if (!manager) return cursor;
    // The inverse undoes the manager's vertical offset and scale. At 2560x1600 the scale is 4/3
    // and the offset 60, so the cursor at (1280, 880) becomes (960, 600) in the 1920-wide layout
    // in which the hit boxes are given.
    const GfxMatrix m = GfxMatrixMultiply(GfxMatrixTranslation(0, manager->m_fOffsetY, 0),
                                          GfxMatrixScaling(manager->m_fScale, manager->m_fScale, 1));
    GfxMatrix inverse;
    if (!GfxMatrixInverse(m, &inverse)) return cursor;
    const GfxVector3 p = GfxVec3TransformCoord(GfxVector3{cursor.m_X, cursor.m_Y, 0}, inverse);
    return Point2D_f32(p.x, p.y);
}

bool LumPedestal::IsCursorInHitBox(const Point2D_f32& p) const {
    return p.m_X >= m_BoxLT.m_X && p.m_X <= m_BoxRB.m_X && p.m_Y >= m_BoxLT.m_Y && p.m_Y <= m_BoxRB.m_Y;
}

bool LumPedestal::Update(VekTime dt) {
    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& input = root->GetInput();
    LumProfile* profile = LumProfile::GetCurrent();
    // The open book follows whether the profile played this game; comparing
    // with the last refresh's result keeps it from being rebuilt each frame
    // while another product was played last.
    const bool played = profile && profile->HasPlayedGame(m_GameId);
    if (played != m_PlayedSeen) {
        m_PlayedSeen = played;
        RefreshBookState();
    }
    // With a pad the selection follows the cursor without a click, but not while the countdown to
    // the automatic selection is still running.
    if (input.m_PadInput && m_fAutoSelectDelay <= 0) {
        if (root->IsCursorInRect(m_BoxLT.m_X, m_BoxLT.m_Y, m_BoxRB.m_X, m_BoxRB.m_Y)) {
            if (!m_bSelected) Select();
        } else {
            Deselect();
        }
    }
    if (m_bShown && m_fAutoSelectDelay > 0) {
        m_fAutoSelectDelay -= dt;
        // The outer test needs a value above 0, so the crossing happens once and the book is not
        // selected again on later frames.
        if (m_fAutoSelectDelay <= 0) {
            Select();
            if (LumFeedbackButton* tab = LumFeedbackButton::Get()) tab->Nudge(2.0f);
        }
    }
    // Brings back, without its sound, the selection that DeselectAll took away for a window. The
    // request is used up even when the pedestal is hidden or started.
    if (m_bReselect && !LauncherWindowOpen()) {
        m_bReselect = false;
        if (m_bShown && !m_bStarted && !m_bSelected) Select(false);
    }
    const Point2D_f32 cursor = GetReferenceCursor();
    // A pedestal at zero fade neither moves nor reacts to clicks. As the fade grows only at the
    // end of Update, this begins one frame after it starts to appear.
    if (m_fFade > 0) {
        m_fRiseTime = std::min(m_fRiseTime + dt, m_fRiseDuration);
        const f32 k = m_fRiseDuration > 0 ? m_fRiseTime / m_fRiseDuration : 1.0f;
        // The book moves in a straight line from the rise start to its home. With 2.4 s for the
        // way, 0.6 s gives k = 0.25, and a rise from (751, 607) to (748, 602) stands at (750.25,
        // 605.75).
        m_Pos = m_RiseStartPos + Point2D_f32((m_HomePos.m_X - m_RiseStartPos.m_X) * k,
                                             (m_HomePos.m_Y - m_RiseStartPos.m_Y) * k);
        LumApp* app = LumApp::Get();
        const bool cursorUsable = !(app && app->IsCursorHidden()) || input.IsPadMode();
        const bool hovered = cursorUsable && IsCursorInHitBox(cursor) && m_bShown && !m_bStarted &&
                             !input.m_InputBlocked && !MenuWindowOpen();
        // Runs only on the frame in which the cursor enters, as restarting the blend on each frame
        // would hold the colour back.
        if (hovered && !m_bHovered && !m_bSelected) {
            m_ShaftFrom = m_ShaftColor;
            m_HighlightFrom = m_HighlightColor;
            m_ShaftTo = m_HighlightTo = m_IdleColor;
            m_fColorBlend = 0;
        }
        m_bHovered = hovered;
        m_pBookFx.SetEmitting(hovered);
        if (hovered) {
            if (input.IsKeyPressed(Vek::VK_LBUTTON)) OnClick(0);
            // m_bStarted is asked again because the left click just before may have started the
            // intro in this same frame.
            if (m_bHovered && !m_bStarted && input.IsKeyPressed(Vek::VK_RBUTTON)) OnClick(1);
        } else if ((input.IsKeyPressed(Vek::VK_LBUTTON) || input.IsKeyPressed(Vek::VK_RBUTTON)) && !m_bStarted) {
            // A click elsewhere closes the book; hovered is also false behind the side menu or
            // with input blocked, so such a click counts as elsewhere.
            Deselect();
        }
        const f32 r3 = 3 * dt;
        // The title's wave, the glow's pulse and the book's bob go on as long
        // as the book is selected: they move in whole frames of the films.
        const f32 film = LumFilmStep(m_FilmTick);
        if (m_bSelected) {
            m_fLabelFade = std::min(1.0f, m_fLabelFade + r3);
            m_fLabelScale = std::min(1.0f, m_fLabelScale + r3);
            m_fWavePhase += film / 5;
            if (m_fOpen < 1) m_fWavePhase += film / 5;
            m_fGlow = std::min(1.0f, m_fGlow + m_fRiseRate * dt);
            m_fGlowFxAlpha = std::min(1.0f, m_fGlowFxAlpha + dt);
            m_fPulsePhase += 0.7f * film;
            // Sine is 0 at both 0 and pi, so the wrap causes no jump and the brightness does not
            // go negative.
            if (m_fPulsePhase > kPi) m_fPulsePhase -= kPi;
            m_fOpen = std::min(1.0f, m_fOpen + dt);
        } else {
            m_fGlowFxAlpha = std::max(0.0f, m_fGlowFxAlpha - dt);
            m_fLabelFade = std::max(0.0f, m_fLabelFade - r3);
            m_fLabelScale = std::max(0.0f, m_fLabelScale - r3);
            m_fOpen = std::max(0.0f, m_fOpen - dt);
            if (m_bHovered) {
                // Under the cursor an unselected book settles at a glow of 0.3, falling from above
                // or rising from below without passing it.
                if (m_fGlow > 0.3f)
                    m_fGlow = std::max(0.3f, m_fGlow - m_fFallRate * dt);
                else
                    m_fGlow = std::min(0.3f, m_fGlow + m_fRiseRate * dt);
            } else {
                m_fGlow = std::max(0.0f, m_fGlow - m_fFallRate * dt);
                // The thump and the dust come when the closing book is a quarter open, 0.75 s
                // after a fully open one is deselected, and once for each selection.
                if (m_fOpen <= 0.25f && !m_bCloseSoundDone) {
                    m_bCloseSoundDone = true;
                    if (m_pDustFx.m_Instance) m_pDustFx.m_Instance->Reset(false);
                    m_pDustFx.SetEmitting(true);
                    LumPlayMenuSound("sound\\book_thump.ogg");
                }
            }
        }
        m_fColorBlend = std::min(1.0f, m_fColorBlend + m_fRiseRate * dt);
        m_ShaftColor = m_ShaftFrom.Lerp(m_ShaftTo, m_fColorBlend);
        m_HighlightColor = m_HighlightFrom.Lerp(m_HighlightTo, m_fColorBlend);
        // The exact comparison works because the minimum above sets m_fOpen to exactly 1. Until
        // then both phases run back towards 0; the pulse loses 3 a second against the 0.7 added
        // above, so it starts from rest when the book is open.
        if (m_fOpen == 1) {
            m_fBobPhase += film;
            if (m_fBobPhase > kPi) m_fBobPhase -= kPi;
        } else {
            m_fBobPhase = std::max(0.0f, m_fBobPhase - r3);
            m_fPulsePhase = std::max(0.0f, m_fPulsePhase - r3);
        }
        // The effects move on with the films' frames too, so that an idle
        // menu changes its picture only with them.
        m_pGlowFx.Update(film);
        m_pBookFx.Update(film);
        m_pDustFx.Update(film);
    }
    if (m_bShown) {
        if (m_fDelayLeft > 0) {
            m_fDelayLeft -= dt;
        } else {
            m_fDelayLeft = -1;
            m_fFade = std::min(1.0f, m_fFade + dt);
        }
    } else {
        m_fFade = std::max(0.0f, m_fFade - dt);
        // The start fades run outside the block above, which stops once m_fFade is 0. The overlay
        // follows the book until that has fallen to 1 and then drops twice as fast, over a quarter
        // second instead of half.
        if (m_bStarted) {
            m_pBookFx.SetEmitting(false);
            m_pDustFx.SetEmitting(false);
            m_fStartFadeBook = std::max(0.0f, m_fStartFadeBook - 2 * dt);
            m_fStartFadeOverlay =
                std::max(0.0f, m_fStartFadeOverlay - (m_fStartFadeBook <= 1 ? 4 : 2) * dt);
        }
    }
    return true;
}

bool LumPedestal::Render(VekTime) {
    Vek::Texture* books = m_BooksTexture.Get();
    if (!books) return true;
    // Opened and unopened books have their own sprites, four apart: with m_BookSprite 1 they are 1
    // to 3 for the unopened book and 5 to 7 for the opened one.
    const u32 base = m_BookSprite + (m_bBookOpen ? 4 : 0);
    const f32 fade = m_fFade;
    // The bob pushes the book down by 0 to 5 units while opening lifts it by m_fLift. The sprites
    // drawn at m_Pos itself do not take part, so they stay in place.
    const f32 bookY = std::sin(m_fBobPhase) * 5 + m_Pos.m_Y - m_fLift * LumEaseInOut(m_fOpen);
    Vek::Graphics::SetBlendMode(1);
    books->DrawSprite(m_Pos.m_X, m_Pos.m_Y, base + 1, 0, 2, 2, 0, Vek::Color(WhiteAlpha(255 * (1 - m_fOpen) * fade)));
    books->DrawSprite(m_Pos.m_X, m_Pos.m_Y, base + 2, 0, 2, 2, 0, Vek::Color(WhiteAlpha(255 * m_fOpen * fade)));
    m_pDustFx.Render(m_Pos.m_X, bookY + 35, fade);
    books->BlitSprite(m_Pos.m_X, bookY, base, 0, Vek::Color(WhiteAlpha(255 * fade)));
    // Uses its own fades instead of m_fFade, which is down to 0 within a second of the start; the
    // book therefore outlasts the rest of the pedestal.
    if (m_bStarted) {
        books->DrawSprite(m_Pos.m_X, m_Pos.m_Y, base + 2, 0, 2, 2, 0,
                          Vek::Color(WhiteAlpha(255 * std::min(1.0f, m_fStartFadeOverlay))));
        books->BlitSprite(m_Pos.m_X, bookY, base, 0, Vek::Color(WhiteAlpha(255 * std::min(1.0f, m_fStartFadeBook))));
    }
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    // Eases the labels from 0.8 to full size, fast at first: m_fLabelScale 0 gives 0.8, 0.5 gives
    // 0.975 and 1 gives 1.
    const f32 s = 0.8f + 0.2f * (1 + std::pow(m_fLabelScale - 1, 3.0f));
    // Each call applies before the ones made earlier: about "Pos".
    Vek::Graphics::TranslateTransform(m_Pos.m_X, m_Pos.m_Y);
    Vek::Graphics::ScaleTransform(s, s);
    Vek::Graphics::TranslateTransform(-m_Pos.m_X, -m_Pos.m_Y);
    RenderLabels();
    Vek::Graphics::SetBlendMode(2);
    books->DrawSprite(m_Pos.m_X, bookY, m_bBookOpen ? m_GlowSpriteOpen : m_GlowSpriteClosed, 0, 4, 4, 0,
                      Vek::Color(WhiteAlpha(std::sin(m_fPulsePhase) * 0.2f * 255 * fade)));
    Vek::Graphics::SetTransform(saved);
    Vek::Graphics::SetBlendMode(1);
    m_pGlowFx.Render(m_Pos.m_X, bookY, m_fGlowFxAlpha * 0.5f);
    m_pBookFx.Render(m_Pos.m_X, bookY, fade);
    if (m_fGlow > 0 && m_pPedestalsTexture) {
        Vek::Graphics::SetBlendMode(2);
        m_pPedestalsTexture->BlitSprite(m_PosHighlight.m_X, m_PosHighlight.m_Y, m_HighlightSprite, 0,
                                        Alpha(m_HighlightColor, m_fGlow * fade));
        m_pPedestalsTexture->DrawSprite(m_PosShaft.m_X, m_PosShaft.m_Y, m_ShaftSprite, 0, 4, 4, 0,
                                        Alpha(m_ShaftColor, m_fGlow * fade));
    }
    Vek::Graphics::SetBlendMode(1);
    return true;
}

void LumPedestal::RenderLabels() {
    // Sine and easing are chained: a fade of 0.5 gives 0.71 and then an opacity of about 0.83.
    const f32 a = LumEaseInOut(std::sin(m_fLabelFade * kPi / 2));
    const Vek::Color color(WhiteAlpha(255 * a));
    const f32 x = m_Pos.m_X, y = m_Pos.m_Y;
    const bool gui = LumModConfig::Get()->m_LauncherMenuExtras != 0;
    Vek::Root* root = Vek::Root::Get();
    if (gui && a > 0) {
        if (m_TitleFont)
            m_TitleFont->RenderTextInRectScale(Vek::TextRect{x - 100, y - 160, x + 100, y - 140}, 0, Vek::kTextCenter,
                                               root->GetString("product_" + LumGetGameCode(m_GameId)).c_str(), 1.2f,
                                               color);
        Vek::SpriteInfoArray* icons = LumGUIDrawer::Exists() ? LumGUIDrawer::Get()->GetInlineIcons() : nullptr;
        const u32 iconCount = icons ? icons->m_Count : 0;
        const Vek::SpriteInfo* iconData = icons ? icons->m_Entries : nullptr;
        const bool pad = root->GetInput().m_PadInput != 0;
        if (m_HintFont) {
            m_HintFont->RenderTextInRectScale(Vek::TextRect{x - 100, y - 120, x + 100, y - 110}, 0, Vek::kTextCenter,
                                              root->GetString(pad ? "lclick_pad" : "lclick").c_str(), 1.2f, color, 1,
                                              iconCount, iconData);
            m_HintFont->RenderTextInRectScale(Vek::TextRect{x - 100, y - 100, x + 100, y - 90}, 0, Vek::kTextCenter,
                                              root->GetString(pad ? "rclick_pad" : "rclick").c_str(), 1.2f, color, 1,
                                              iconCount, iconData);
        }
    }
    RenderTitleArt(a);
}

void LumPedestal::RenderTitleArt(f32 a) {
    Vek::Texture* books = m_BooksTexture.Get();
    const Vek::SpriteEntry* e = books ? books->GetSprite(u32(m_TitleSprite)) : nullptr;
    if (!e || a <= 0) return;
    const bool gui = LumModConfig::Get()->m_LauncherMenuExtras != 0;
    // The title and hint texts fill the space from 160 to 90 above the book, so the art moves up
    // over them when they are shown.
    const f32 lift = gui ? -240.0f : -125.0f;
    const Vek::Color color(WhiteAlpha(255 * a));
    Vek::Graphics::SetBlendMode(2);
    books->DrawSprite(m_Pos.m_X, m_Pos.m_Y + lift, u32(m_TitleSprite + 1), 0, 2, 2, 0, color);
    Vek::Graphics::SetBlendMode(1);
    Vek::Graphics::SetTexture(books->GetDeviceTexture());
    const f32 x0 = m_Pos.m_X - f32(e->m_HotX), y0 = m_Pos.m_Y - f32(e->m_HotY) + lift;
    const f32 cw = f32(e->Width()) / 5, ch = f32(e->Height()) / 5;
    const f32 du = (e->m_RightU - e->m_LeftU) / 5, dv = (e->m_BottomV - e->m_TopV) / 5;
    const f32 p = m_fWavePhase;
    // Corners are moved by up to about 5 units of noise that depends only on their grid place and
    // the phase. Cells that share a corner therefore compute the same point, and the 25 quads show
    // no gaps.
    auto vertex = [&](s32 i, s32 j) {
        Vek::BasicVertex v;
        const f32 x = x0 + f32(i) * cw, y = y0 + f32(j) * ch;
        v.m_X = x + 5 * Vek::PerlinNoise3D(0.5f * x + p, 0.5f * y + p, 1.33f);
        v.m_Y = y + 5 * Vek::PerlinNoise3D(0.5f * y + p, 0.5f * v.m_X + p, 1.33f);
        v.m_Color = color.m_Value;
        v.m_U = e->m_LeftU + f32(i) * du;
        v.m_V = e->m_TopV + f32(j) * dv;
        return v;
    };
    for (s32 j = 0; j < 5; ++j)
        for (s32 i = 0; i < 5; ++i) {
            const Vek::BasicVertex quad[4] = {vertex(i, j), vertex(i + 1, j), vertex(i + 1, j + 1), vertex(i, j + 1)};
            Vek::Graphics::AddQuad(quad);
        }
}

// ---- manager ------------------------------------------------------------------------

LumPedestalsManager::LumPedestalsManager(const VekString& name) : Vek::AppObject(name) {
    SetGroupCount(1);
    SetGroup(0, &m_Pedestals);
    // The group holds references, so the pedestals live on after the local pointers here are gone.
    m_Pedestals.m_Flags = Vek::kGroupHoldsRefs | Vek::kGroupSerialized;
    Vek::RefPtr<LumPedestal> kry(new LumPedestal("kry"));
    kry->Setup(1, 1, 4, 10, 32, 33, 0.0f, 748, 602, 654, 541, 753, 620);
    kry->m_BoxLT = Vek::Point2D_f32(653, 307);
    kry->m_BoxRB = Vek::Point2D_f32(855, 888);
    kry->m_RiseStartPos = Vek::Point2D_f32(751, 607);
    kry->m_ShaftTarget = Vek::Color(171, 56, 26, 255);
    kry->m_HighlightTarget = Vek::Color(214, 105, 73, 255);
    kry->m_fRiseDuration = 2.4f;
    kry->m_fRiseTime = 0.0f;
    kry->m_TitleSprite = 40;
    InsertObject(kry.Get(), VEK_GROUP_DEFAULT, 0);
    // The family's further product: not owned here, so it stays locked and hidden.
    Vek::RefPtr<LumPedestal> other(new LumPedestal("further"));
    other->Setup(2, 1, 4, 10, 32, 33, 0.5f, 1172, 602, 1078, 541, 1177, 620);
    other->m_bLocked = true;
    InsertObject(other.Get(), VEK_GROUP_DEFAULT, 0);
    UpdateLayout();
}

// m_Pedestals is destroyed before the base class that was given its address, so the groups are
// released while it still exists.
LumPedestalsManager::~LumPedestalsManager() { ReleaseGroups(true); }

template <class F>
static void ForEachPedestal(Vek::StdVectorDynGroup<Vek::AppObject>& group, F f) {
    // The members are copied into a list first, so the callback may change the group without
    // disturbing the walk.
    std::vector<Vek::Object*> members;
    group.EnumObjects(members);
    for (Vek::Object* m : members)
        if (auto* p = Vek::VekCast<LumPedestal>(m)) f(p);
}

LumPedestal* LumPedestalsManager::GetPedestal(s32 gameId) {
    LumPedestal* found = nullptr;
    ForEachPedestal(m_Pedestals, [&](LumPedestal* p) {
        if (!found && p->m_GameId == gameId) found = p;
    });
    return found;
}

void LumPedestalsManager::ShowPedestals() {
    ForEachPedestal(m_Pedestals, [](LumPedestal* p) {
        // A locked pedestal stays hidden; for the others the delay is reset so that each showing
        // staggers the books anew.
        if (p->m_bLocked) return;
        p->m_bShown = true;
        p->m_fDelayLeft = p->m_fShowDelay;
    });
}

void LumPedestalsManager::ShowPedestalsAtOnce() {
    ForEachPedestal(m_Pedestals, [](LumPedestal* p) {
        if (p->m_bLocked) return;
        p->m_bShown = true;
        p->m_fDelayLeft = 0;
        p->m_fFade = 1;
        p->m_fRiseTime = p->m_fRiseDuration;
    });
}

void LumPedestalsManager::HideOthers(LumPedestal* pedestal) {
    ForEachPedestal(m_Pedestals, [pedestal](LumPedestal* p) {
        if (p == pedestal) return;
        p->m_bShown = false;
        p->m_bLocked = true;
    });
}

void LumPedestalsManager::DeselectAll() {
    ForEachPedestal(m_Pedestals, [](LumPedestal* p) {
        // Also one that the click opening the window deselected just now.
        if (p->m_bSelected || p->m_fLabelFade > 0) p->m_bReselect = true;
        // Comes after the test because it clears m_bSelected; m_fLabelFade lags behind by up to a
        // third of a second, which is how a selection lost just now is still seen.
        p->Deselect();
    });
}

void LumPedestalsManager::AddPadTargets(Vek::PadEmuLayer* layer) {
    if (!layer) return;
    ForEachPedestal(m_Pedestals, [layer](LumPedestal* p) {
        if (!p->m_Pintal) return;
        // The pedestal's address serves as target id, so adding the targets again skips those
        // already present.
        const std::uintptr_t id = std::uintptr_t(p);
        for (const Vek::PadEmuTarget& t : layer->m_Targets)
            if (t.m_Id == id) return;
        layer->AddTarget(false, id, true, -1, (p->m_BoxLT.m_X + p->m_BoxRB.m_X) / 2,
                         (p->m_BoxLT.m_Y + p->m_BoxRB.m_Y) / 2, p->m_BoxLT.m_X, p->m_BoxLT.m_Y, p->m_BoxRB.m_X,
                         p->m_BoxRB.m_Y, 0, 0);
    });
}

void LumPedestalsManager::UpdateLayout() {
    Vek::Root* root = Vek::Root::Get();
    m_fScale = f32(root->GetScreenWidth()) / 1920.0f;
    // The offset is in layout units, before scaling. At 1920x1200 it is 60; at 2560x1080 it is
    // (810 - 1080) / 2 = -135, cutting top and bottom equally.
    m_fOffsetY = (f32(root->GetScreenHeight()) / m_fScale - 1080.0f) * 0.5f;
}

bool LumPedestalsManager::Update(VekTime dt) {
    UpdateLayout();
    ForEachPedestal(m_Pedestals, [dt](LumPedestal* p) {
        // Holds a reference while the pedestal updates, as its own click handling can start a game
        // or open a window.
        Vek::RefPtr<LumPedestal> held(p);
        p->Update(dt);
    });
    return true;
}

bool LumPedestalsManager::Render(VekTime dt) {
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    Vek::Graphics::ScaleTransform(m_fScale, m_fScale);
    Vek::Graphics::TranslateTransform(1.0f, m_fOffsetY);
    std::list<Vek::AppObject*> members;
    std::vector<Vek::Object*> all;
    m_Pedestals.EnumObjects(all);
    for (Vek::Object* o : all)
        if (auto* a = Vek::VekCast<Vek::AppObject>(o)) members.push_back(a);
    Vek::RenderMembers(members, dt, true);
    Vek::Graphics::SetTransform(saved);
    return true;
}
