/*
 * Runs the ending film as an application object. The constructor opens the two files of the class,
 * Start sets the receiver and begins playback, and Update advances the film, gathers skip progress
 * from held keys and calls End when the film finishes or the skip completes. Start has to come
 * first: m_Done begins as true, and Update doesn't call End while it is set.
 */
#include "game/hud/kry_outro.h"

#include "engine/core/root/input_state.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font.h"
#include "engine/gui/gui_events.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/hud/kry_gui_layer.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_front_end.h"
#include "launcher/core/lum_gui_drawer.h"
#include "launcher/core/lum_movie_player.h"

#include <algorithm>
#include <numbers>

VEK_IMPLEMENT_CLASS(KryOutro, "KryOutro", Vek::ClassSpec<KryOutro>().Base<Vek::AppObject>())

namespace {

constexpr const char* kFilms[3][2] = {{"warrior_outro_hd.ogv", "warrior_outro.ogv"},
                                      {"rogue_outro_hd.ogv", "rogue_outro.ogv"},
                                      {"mage_outro_hd.ogv", "mage_outro.ogv"}};

// Skipping is for games of quest level 2 and above.
bool SkipAllowed() {
    // Without a game, a hero or an open game there is no skipping.
    KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
    KryCharacter* hero = game ? game->m_CurrentCharacter : nullptr;
    const KryFlexiGame* open = hero ? hero->GetOpenGame() : nullptr;
    return open && open->GetQuestLevel() >= 2;
}

// The block is asked to lapse at the end of the frame, so Update has to renew it each time.
void BlockInput(bool on) {
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    input.m_InputBlocked = on ? 1 : 0;
    input.m_UnblockAtEndOfFrame = 1;
}

}  // namespace

const char* const* KryOutro::FilmsOf(u8 characterClass) {
    return characterClass < 3 ? kFilms[characterClass] : nullptr;
}

KryOutro::KryOutro(const VekString& name, u8 characterClass) : Vek::AppObject(name) {
    m_Player = new LumMoviePlayer(VekString("player"));
    if (const char* const* films = FilmsOf(characterClass))
        m_Player->Open(VekString(films[0]), VekString(films[1]));
    else
        Vek::Log(Vek::kLogWarning, "KryOutro -> no film for class %u", unsigned(characterClass));
    // The flag records that the hide was really requested, so the destructor releases only what
    // was taken.
    if (auto hide = LumGetFrontEndHooks().m_RequestFeedbackHide) {
        hide(false);
        m_HidesFeedback = true;
    }
}

KryOutro::~KryOutro() {
    if (m_HidesFeedback)
        if (auto release = LumGetFrontEndHooks().m_ReleaseFeedbackHide) release();
    m_Player = nullptr;
}

void KryOutro::Start(Vek::Object* receiver, s32 eventId) {
    Vek::Log(Vek::kLogInfo, "KryOutro -> the film plays");
    m_Player->Start();
    m_AutoRelease = true;
    m_Done = false;
    m_Receiver.Reset(receiver);
    m_EventId = eventId;
}

void KryOutro::End() {
    // Set before the event goes out, so nothing the receiver does can make Update send it again.
    m_Done = true;
    // The receiver or the removal below may drop the last reference; this one keeps the object
    // alive until End returns.
    Vek::RefPtr<KryOutro> self(this);
    if (Vek::Object* receiver = m_Receiver.Get()) {
        Vek::GUINotifyEvent event(m_EventId, this);
        receiver->OnEvent(event);
    }
    if (m_AutoRelease) {
        m_AutoRelease = false;
        if (LumApp* app = LumApp::Get()) app->RemoveObject(this, VEK_GROUP_MULTIPLE);
    }
}

bool KryOutro::Update(VekTime dt) {
    // The block is lifted for the key test and put back below.
    BlockInput(false);
    const bool held = Vek::Root::Get()->GetInput().IsAnyKeyDown() && SkipAllowed();
    if (held) {
        // A key held for 0.25 s gives 0.5, and 0.5 s completes the skip; letting go drains the
        // progress at the same rate instead of clearing it.
        m_SkipProgress = std::min(1.0f, m_SkipProgress + kSkipSpeed * f32(dt));
        if (m_SkipProgress >= 1.0f && !m_Done) {
            if (KryGUILayer* layer = KryGUILayer::Get()) layer->StopSubtitles();
            m_Player->m_FadeOutTimer = 1.0f;
            End();
            return true;
        }
    } else {
        m_SkipProgress = std::max(0.0f, m_SkipProgress - kSkipSpeed * f32(dt));
    }
    BlockInput(true);
    m_Player->Update(dt);
    // Without a film (a class that has none) it counts as finished at once.
    if (!m_Done && (m_Player->m_Finished || !m_Player->m_Player)) End();
    return true;
}

bool KryOutro::Render(VekTime dt) {
    m_Player->Render(dt);
    // The hint follows the progress: at 0.25 the ring covers a quarter turn and the text has alpha
    // 63. At 0 nothing is drawn over the film.
    const f32 p = std::min(1.0f, m_SkipProgress);
    if (p <= 0) return true;
    Vek::Root* root = Vek::Root::Get();
    const f32 h = f32(root->GetScreenHeight());
    if (Vek::Font* font = LumGUIDrawer::Get() ? LumGUIDrawer::Get()->GetFont(1) : nullptr) {
        const Vek::Color white((u32(p * 255.0f) << 24) | 0xFFFFFFu);
        const VekString text = root->GetString(VekString("skip_intro"));
        font->RenderTextInRectScale({60, h - 60, 360, h}, 0, Vek::kTextCenterVertically, text.c_str(), 1.2f, white);
    }
    Vek::Graphics::SetTexture(nullptr);
    Vek::Graphics::DrawRing(30, h - 30, 0, 15, 20, 0, p * 2 * std::numbers::pi_v<f32>, 0x80FFFFFFu, 0x80FFFFFFu, 1.0f);
    return true;
}
