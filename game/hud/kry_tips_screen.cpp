/*
 * Keeps a finished level waiting behind a page of its own until the player goes on. Update moves a
 * few clocks (m_Timer, m_Appear, m_Fade, m_SwitchProgress) and reads the input, while Render
 * derives each alpha, scale and offset from those clocks and changes none of them. HandOverLevel
 * passes the level on, either from Update halfway through the fade or from the destructor, and
 * works only once because it clears m_Level.
 */
#include "game/hud/kry_tips_screen.h"

#include "engine/core/root/easing.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/graphics_types.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/base/gui_drawer.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/app/levels/kry_level_entry_hooks.h"
#include "game/hud/kry_hud_common.h"
#include "launcher/core/lum_app.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace KryHud;

VEK_IMPLEMENT_CLASS(KryTipsScreen, "KryTipsScreen", Vek::ClassSpec<KryTipsScreen>().Base<Vek::AppObject>())

namespace {

constexpr u32 kKeyLeftButton = 1, kKeyAlt = 18, kKeyLeft = 37, kKeyRight = 39;

bool Inside(const Vek::TextRect& r, f32 x, f32 y) {
    return x >= r.m_Left && x <= r.m_Right && y >= r.m_Top && y <= r.m_Bottom;
}

}  // namespace

KryTipsScreen::KryTipsScreen(Vek::AppObject* level, bool loaded, bool firstVisit)
    : Vek::AppObject(VekString("tips screen")), m_Level(level), m_Loaded(loaded), m_FirstVisit(firstVisit) {
    m_LogoTexture = LoadTexture("textures\\loader_logo.tex");
    m_GuiTexture = LoadTexture("textures\\gui_kry.tex");
    m_TipFont = LoadFont("fonts\\fontin15ptbold.vek_fnt");
    m_PromptFont = LoadFont("fonts\\fontin14pt.vek_fnt");
    m_DisclaimerFont = LoadFont("fonts\\fontinsc28pt.vek_fnt");
    // Without this string m_TipCount stays -1, which turns off both the browsing in Update and the
    // drawing in DrawTip.
    if (Vek::Root::Get()->HasString(VekString("game_tip_total"))) m_TipCount = std::atoi(Text("game_tip_total").c_str());
    // The tips are numbered from 0, so with 20 tips the start is one of 0 to 19.
    if (m_TipCount > 1) m_TipIndex = s32(Vek::GetRandomEngine().Next() % u32(m_TipCount));
    Vek::Root::Get()->Log(Vek::kLogInfo, "KryTipsScreen -> the level waits for a key");
}

KryTipsScreen::~KryTipsScreen() {
    // If the screen goes away before its fade got halfway, the level is still handed over here.
    // After a normal fade m_Level is already null and the call does nothing.
    HandOverLevel();
    if (m_FirstVisit)
        if (KryvaneGame* game = Game()) game->m_DungeonVisited = 1;
}

Vek::TextRect KryTipsScreen::GetTipRect() {
    const Vek::Root* root = Vek::Root::Get();
    const s32 W = root->GetScreenWidth(), H = root->GetScreenHeight();
    // On a 1920 by 1080 screen a is 1280 and left is 320, so the box is 320 to 1600 by 720 to
    // 1080.
    const s32 a = 2 * W / 3, left = (W - a) / 2;
    return {f32(left), f32(H - H / 3), f32(left + a), f32(H)};
}

Vek::TextRect KryTipsScreen::GetArrowRect(bool right) {
    const Vek::TextRect r = GetTipRect();
    // For the box 320 to 1600 by 720 to 1080 the top is (720 + 1080 - 70) / 2 = 865. The left
    // square covers 265 to 335 and the right one 1585 to 1655, so each overlaps the box by 15.
    const f32 ty = f32((s32(r.m_Top) + s32(r.m_Bottom) - 70) / 2);
    const f32 x = right ? r.m_Right - 15 : r.m_Left - 55;
    return {x, ty, x + 70, ty + 70};
}

bool KryTipsScreen::IsContinuePressed() {
    const Vek::InputState& in = Vek::Root::Get()->GetInput();
    // While the pad drives the game only its A button counts and the keyboard is not asked. Update
    // sets the cursor counter to 0 before it calls this, so there the last test holds.
    if (in.m_ActiveController && in.m_PadInput && in.m_PadCursorCounter == 0)
        return in.m_ActiveController->IsButtonPressed(Vek::kPadA) && !in.m_InputBlocked;
    // Nothing counts while Alt is down, so a key combination with Alt does not let the player in.
    return in.IsAnyKeyPressed() && !in.IsKeyDown(kKeyAlt);
}

VekString KryTipsScreen::TipText(s32 i) {
    char key[32];
    // Tip 7 is looked up as game_tip_007_pad first and as game_tip_007 after that.
    std::snprintf(key, sizeof key, "game_tip_%03d_pad", i);
    if (PadActive() && Vek::Root::Get()->HasString(VekString(key))) return Text(key);
    std::snprintf(key, sizeof key, "game_tip_%03d", i);
    return Text(key);
}

void KryTipsScreen::HandOverLevel() {
    if (!m_Level) return;
    // The local reference keeps the level alive while the member is cleared. Clearing it before
    // the calls below makes any later or nested call return at once.
    Vek::RefPtr<Vek::AppObject> level = m_Level;
    m_Level = nullptr;
    LumApp* app = LumApp::Get();
    if (!app) return;
    app->InsertObject(level.Get(), VEK_GROUP_DEFAULT, 1);
    const KryLevelEntryHooks& hooks = KryGetLevelEntryHooks();
    // The hook is asked after the insertion, when the level is already in the application. Without
    // the hook the inserted level itself is started.
    Vek::Object* live = hooks.m_CurrentDungeon ? hooks.m_CurrentDungeon() : level.Get();
    if (live && hooks.m_NotifyStartGame) hooks.m_NotifyStartGame(live, m_Loaded);
}

bool KryTipsScreen::Update(VekTime vdt) {
    const f32 dt = f32(vdt);
    Vek::InputState& in = Vek::Root::Get()->GetInput();
    // The counter is set to 0 for the tests in this method and in IsContinuePressed, which need it
    // at 0. Both ways out after this point must put the saved value back.
    const s32 padCursor = in.m_PadCursorCounter;
    in.m_PadCursorCounter = 0;
    // 1. Browsing the tips.
    if (!m_FirstVisit && m_TipCount > 0) {
        // All inputs of the frame are added up, so a step left and a step right cancel out. Only
        // the sign is used later: a sum of 2 still moves one tip.
        s32 sum = 0;
        const f32 cx = f32(in.m_CursorX), cy = f32(in.m_CursorY);
        auto arrow = [&](bool right, f32& hover, s32 step) {
            if (!in.m_InputBlocked && Inside(GetArrowRect(right), cx, cy)) {
                hover = Rise(hover, 8, dt);
                if (in.IsKeyPressed(kKeyLeftButton)) sum += step;
            } else {
                hover = Fall(hover, 4, dt);
            }
        };
        arrow(false, m_LeftHover, -1);
        arrow(true, m_RightHover, 1);
        if (in.IsKeyPressed(kKeyLeft)) {
            sum -= 1;
            m_LeftHover = 1;
        }
        if (in.IsKeyPressed(kKeyRight)) {
            sum += 1;
            m_RightHover = 1;
        }
        if (const Vek::VekController* pad = in.m_ActiveController;
            pad && m_SwitchProgress < 0 && !in.m_InputBlocked && in.m_PadCursorCounter == 0) {
            if (pad->m_LeftStickX < -0.5f) sum -= 1;
            if (pad->m_LeftStickX > 0.5f) sum += 1;
        }
        if (sum != 0) {
            m_SwitchProgress = 1;
            m_SwitchDirection = sum < 0 ? -1 : 1;
            // This comes before the test for going on below, which looks at the same frame's
            // input.
            in.BlockForFrame();
            static const s32 kClick = Vek::kGuiEventButtonPressed;
            if (Vek::IGUIDrawer* drawer = Drawer()) drawer->OnGuiEvent(nullptr, &kClick, 0, 0, 0, 0);
        }
        if (m_SwitchDirection != 0) {
            // At 3 per second a slide takes a third of a second. m_TipIndex changes only at its
            // end, and until then DrawTip shows both tips.
            m_SwitchProgress -= 3 * dt;
            if (m_SwitchProgress <= 0) {
                // Adding m_TipCount keeps the remainder from going negative: from tip 0 of 5, a
                // step left gives (-1 + 5 + 0) % 5 = 4.
                m_TipIndex = (m_SwitchDirection + m_TipCount + m_TipIndex) % m_TipCount;
                m_SwitchDirection = 0;
                m_SwitchProgress = -1;
            }
        }
    }
    // 2. Going on.
    if (m_Timer >= 0 && !m_Continued && IsContinuePressed()) {
        // Going from 2 to 1 is what starts the fade, because step 3 runs only below 2.
        m_Fade = std::min(m_Fade, 1.0f);
        PlaySound("sound_kry\\other_click.ogg");
        m_Continued = true;
        Vek::Root::Get()->Log(Vek::kLogInfo, "KryTipsScreen -> the player goes on");
    }
    // Nothing else answers the input while the screen is there.
    in.BlockForFrame();
    // 3. The fade out hands the level over halfway and ends the screen.
    if (m_Fade < 2) {
        // The fade from 1 to 0 takes two thirds of a second, and the level goes over after about
        // one third. The calls in the frames after that find m_Level null.
        m_Fade -= 1.5f * dt;
        if (m_Fade <= 0.5f) HandOverLevel();
        if (m_Fade <= 0) {
            in.m_PadCursorCounter = padCursor;
            // Leaving the parents may drop the last reference to the screen, so this one keeps the
            // object alive until the method returns.
            Vek::RefPtr<KryTipsScreen> self(this);
            RemoveFromParents();
            return true;
        }
    }
    m_Appear = Rise(m_Appear, 3, dt);
    // Comparing the time before and after the step plays the sound exactly once, 1.2 s after the
    // start, however long the frame was.
    const f32 before = m_Timer;
    m_Timer += dt;
    if (before < -0.3f && m_Timer >= -0.3f) {
        PlaySound("sound_kry\\dungeon_generated.ogg", 0.7f);
        const KryCharacter* ch = Character();
        const KryFlexiGame* game = ch ? ch->GetOpenGame() : nullptr;
        if (game && game->GetQuestLevel() != 0) PlaySound("sound_kry\\cathedral.ogg", 1.0f, 1.0f, 0.5f);
    }
    in.m_PadCursorCounter = padCursor;
    return true;
}

void KryTipsScreen::DrawLogo(f32 s) {
    Vek::Texture* t = m_LogoTexture.Get();
    if (!t) return;
    const f32 X = ScreenW() / 2, Y = ScreenH() * 5 / 12;
    // The scale comes from an easing that overshoots 1, so it is capped before it serves as the
    // alpha.
    const Vek::Color c = White(std::min(1.0f, s));
    // The glow's scale swings between 4 and 6 with the sine of the timer.
    const f32 glow = std::sin(m_Timer) + 5;
    t->DrawSprite(X, Y, 3, 0, glow, glow, 0, c);
    t->DrawSprite(X, Y, 1, 0, s, s, 0, c);
    // The lit logo fills from the bottom up during the first 1.5 s.
    if (m_Timer < 0) {
        const Vek::SpriteEntry* e = t->GetSprite(2);
        const f32 h = e ? f32(e->m_Height) : 0, o = e ? f32(e->m_HotY) : 0;
        // At m_Timer = -0.75 the fill is at 0.5, so the band starts half the sprite's height below
        // its top and only the lower half shows.
        const f32 g = Vek::EaseInOutQuad(Clamp01((m_Timer + 1.5f) / 1.5f));
        Vek::Graphics::SavedClip saved;
        // What is already in the batch must be drawn before the clip changes, or the band would
        // cut it too. The second flush draws the lit logo while the band is still set.
        Vek::Graphics::FlushBatch();
        const Vek::ClipRect band{0, Y - o + (1 - g) * h, 2000, Y - o + h};
        Vek::Graphics::SetClipRect(&band);
        t->DrawSprite(X, Y, 2, 0, s, s, 0, c);
        Vek::Graphics::FlushBatch();
    } else {
        t->DrawSprite(X, Y, 2, 0, s, s, 0, c);
    }
}

void KryTipsScreen::DrawTipText(s32 index, const Vek::TextRect& r, f32 alpha) {
    Vek::Font* font = m_TipFont.Get();
    if (!font || alpha <= 0) return;
    u32 count = 0;
    const Vek::SpriteInfo* icons = nullptr;
    InlineIcons(count, icons);
    font->RenderTextInRect(r, 0, Vek::kTextCenter | Vek::kTextCenterVertically | Vek::kTextWrap,
                           TipText(index).c_str(), White(alpha), 1.2f, count, icons);
}

void KryTipsScreen::DrawTip(f32 e2) {
    if (m_TipCount <= 0) return;
    const Vek::TextRect r = GetTipRect();
    if (m_SwitchDirection == 0) {
        DrawTipText(m_TipIndex, r, e2);
    } else {
        const f32 p = std::max(0.0f, m_SwitchProgress), bw = r.m_Right - r.m_Left;
        // The same formula as in Update, so the tip that slides in is the one that becomes current
        // when the slide ends.
        const s32 next = (m_SwitchDirection + m_TipCount + m_TipIndex) % m_TipCount;
        // The old tip moves out from 0 to the full width while the new one comes in from the full
        // width to 0. Halfway both are 0.5 of the width away: 640 for a box of 1280.
        const f32 oldShift = bw * Vek::EaseInOutQuad(1 - p), newShift = bw * Vek::EaseInOutQuad(p);
        // A step forward moves the texts to the left, with the new one entering from the right,
        // and a step back does the reverse.
        const f32 sign = m_SwitchDirection < 0 ? 1.0f : -1.0f;
        Vek::Graphics::SavedClip saved;
        Vek::Graphics::FlushBatch();
        const Vek::ClipRect clip{r.m_Left, r.m_Top, r.m_Right, r.m_Bottom};
        Vek::Graphics::SetClipRect(&clip);
        auto shifted = [&](f32 dx) { return Vek::TextRect{r.m_Left + dx, r.m_Top, r.m_Right + dx, r.m_Bottom}; };
        DrawTipText(m_TipIndex, shifted(sign * oldShift), p * e2);
        DrawTipText(next, shifted(-sign * newShift), (1 - p) * e2);
        Vek::Graphics::FlushBatch();
    }
    // The arrows (the sprite points right: the left one is mirrored).
    Vek::Texture* g = m_GuiTexture.Get();
    if (!g) return;
    const Vek::TextRect la = GetArrowRect(false), ra = GetArrowRect(true);
    const f32 ly = (la.m_Top + la.m_Bottom) / 2, lx = (la.m_Left + la.m_Right) / 2, rx = (ra.m_Left + ra.m_Right) / 2;
    g->DrawSprite(lx, ly, 102, 0, -1, 1, 0, White(e2 * 0.5f));
    g->DrawSprite(rx, ly, 102, 0, 1, 1, 0, White(e2 * 0.5f));
    // The hover light is a second copy of the arrow, added on top and up to 1.25 times as large.
    // Normal blending must return afterwards for what is drawn next.
    BlendAdditive();
    if (m_LeftHover > 0)
        g->DrawSprite(lx, ly, 102, 0, -(1 + 0.25f * m_LeftHover), 1 + 0.25f * m_LeftHover, 0,
                      White(m_LeftHover * e2 * 0.5f));
    if (m_RightHover > 0)
        g->DrawSprite(rx, ly, 102, 0, 1 + 0.25f * m_RightHover, 1 + 0.25f * m_RightHover, 0,
                      White(m_RightHover * e2 * 0.5f));
    BlendAlpha();
}

bool KryTipsScreen::Render(VekTime) {
    const f32 W = ScreenW(), H = ScreenH();
    // 1. The darkened, blurred view.
    if (m_Fade > 0) {
        // The smaller value wins: m_Appear leads while the screen comes in, since m_Fade waits at
        // 2, and m_Fade leads on the way out.
        const f32 e = Vek::EaseInOutQuad(std::min(m_Appear, m_Fade));
        BlendAlpha();
        Vek::Graphics::FillScreen(true, 0, u32(e * 255) << 24);
        if (e > 0 && Vek::Graphics::AreShadersSupported()) {
            Vek::Graphics::RequestPostProcess(Vek::Graphics::kPostProcessSeparableBlur, e);
            Vek::Graphics::SetPostProcessColor(Vek::Color(0xFFFFFFFFu).Lerp(Vek::Color(0xFF646464u), e).m_Value);
            Vek::Graphics::EndPostProcess();
        } else {
            // Where the blur does not run, a second fill with the same alpha darkens the view
            // further.
            Vek::Graphics::FillScreen(true, 0, u32(e * 255) << 24);
        }
    }
    // 2. The content's alpha.
    const f32 c = std::clamp(m_Timer - m_Appear * 0.5f, 0.0f, 1.0f);
    // The fade's part reaches 0 at m_Fade = 0.5, so the content is gone when the level is handed
    // over. At m_Fade = 0.75 it is still at 0.5.
    const f32 e2 = Vek::EaseInOutQuad(std::min(std::max(0.0f, (m_Fade - 0.5f) * 2), c));
    // 3. The disclaimer, or the logo and the tip.
    if (m_FirstVisit && Vek::Root::Get()->HasString(VekString("game_tip_disclaimer"))) {
        if (Vek::Font* font = m_DisclaimerFont.Get())
            font->RenderTextInRect({W / 2 - 600, H / 2 - 400, W / 2 + 600, H / 2 + 400}, 0,
                                   Vek::kTextCenter | Vek::kTextCenterVertically | Vek::kTextWrap,
                                   Text("game_tip_disclaimer").c_str(), White(e2), 1.2f);
    } else {
        DrawLogo(Vek::EaseOutBack(std::min(m_Appear, m_Fade)));
        DrawTip(e2);
    }
    // 4. The ready prompt, pulsing once a second.
    if (m_Timer > 0)
        if (Vek::Font* font = m_PromptFont.Get()) {
            // The pulse runs between 0.5 and 1, so it never hides the prompt by itself; e2 does
            // that.
            const f32 pulse = (std::sin(2 * kPi * m_Timer) + 1) * 0.25f + 0.5f;
            font->RenderTextInRect({0, H - 60, W, H}, 0, Vek::kTextCenter | Vek::kTextCenterVertically,
                                   Text(PadActive() ? "game_tip_dung_ready_pad" : "game_tip_dung_ready").c_str(),
                                   White(pulse * e2), 1.2f);
        }
    BlendAlpha();
    return true;
}
