/*
 * Runs the angel cinematic as a small state machine stepped by Update. One timer is both the start
 * delay and the clock of the current state, so each step from state to state sets it back to 0.
 * While a state from kLanding to kReply runs, the level's cinematic mode, the hero's
 * kDungObjPlayerStep flag and the hidden cursor are held, and the last step gives all three back.
 * The angel is held weakly, so the sequence goes on even if it is gone.
 */
#include "game/quests/kry_archdemon_intro.h"

#include "engine/particles/particle_io.h"
#include "engine/core/root/root.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/sound_stream.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/quests/kry_angel.h"
#include "game/spells/kry_spell_kit.h"
#include "launcher/core/lum_app.h"

#include <algorithm>
#include <cmath>

using namespace KrySpellKit;

VEK_IMPLEMENT_CLASS(KryArchdemonIntroCtrlObj, "KryArchdemonIntroCtrlObj",
                    Vek::ClassSpec<KryArchdemonIntroCtrlObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

void SetCursorHidden(bool hidden) {
    if (LumApp* app = LumApp::Get()) app->SetCursorHidden(hidden);
}

KryPlayerObj* Hero(KryDungeonBase* dungeon) {
    return dungeon ? Vek::VekCast<KryPlayerObj>(dungeon->GetPlayerObj()) : nullptr;
}

}  // namespace

KryArchdemonIntroCtrlObj::KryArchdemonIntroCtrlObj() {
    m_Flags = 0x942;
    m_Radius = 100.0f;
}

// Repeats part of the clean-up at the end of kReply, because the controller can also be destroyed
// in the middle of the cinematic. Without it the cursor would stay hidden and the hero would keep
// the step flag.
KryArchdemonIntroCtrlObj::~KryArchdemonIntroCtrlObj() {
    SetCursorHidden(false);
    if (m_State != kWaiting) KryDungeonGame::Get().StopSubtitles();
    if (KryPlayerObj* hero = Hero(KryDungeonBase::GetCurrent())) hero->m_Flags &= ~u32(kDungObjPlayerStep);
}

// The state is not saved, so a loaded level starts again at kWaiting; only the saved delay is
// carried over.
void KryArchdemonIntroCtrlObj::NotifyStartGame(KryDungeonBase* dungeon) {
    m_State = kWaiting;
    if (Level(dungeon) && KryDungeon::s_LevelWasLoaded) m_Timer = m_SavedTimer;
}

bool KryArchdemonIntroCtrlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    // A cinematic under way starts over shortly after loading.
    f32 timer = m_Timer >= 0 ? -0.1f : m_Timer;
    io.F32(timer).S32(m_Type).F32(m_Trigger.m_X).F32(m_Trigger.m_Y);
    if (!io.Ok()) return false;
    // A loaded delay is held to -2..0, and one that is not finite becomes -2, so the timer cannot
    // start above 0 or wait longer than two seconds.
    if (io.Loading()) m_SavedTimer = std::isfinite(timer) ? std::clamp(timer, -2.0f, 0.0f) : -2.0f;
    return true;
}

void KryArchdemonIntroCtrlObj::EnterState(s32 state) {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    m_State = state;
    if (state == kLanding) {
        m_Timer = 0;
        Vek::RefPtr<KryAngelObj> angel(new KryAngelObj());
        angel->Init(m_X, m_Y);
        angel->EnterState(KryAngelObj::kLanding);
        m_Angel.Reset(angel.Get());
        if (dungeon) dungeon->AddObject(angel.Get(), false);
        return;
    }
    if (state != kSpeaking) return;
    m_Timer = 0;
    if (KryPlayerObj* hero = Hero(dungeon)) hero->SetDirection(Kry::GetDirectionSector16(m_X, m_Y, hero->m_X, hero->m_Y));
    // With another type there is no voice and no subtitle. m_Voice then stays null and kSpeaking
    // ends on its 3.5 seconds alone.
    if (m_Type != 0 && m_Type != 1) return;
    static const char* const kVoices[2][2] = {{"voices\\angel_1.ogg", "angel_1"}, {"voices\\angel_2.ogg", "angel_2"}};
    const auto& voice = kVoices[m_Type];
    if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
        m_Voice = sounds->GetStream(VekString(voice[0]), this, true, false);
    m_VoicePaused = false;
    if (m_Voice) m_Voice->Play(false, 1, false);
    if (auto play = KryGetMonsterHooks().m_PlaySubtitles) play(voice[1]);
}

void KryArchdemonIntroCtrlObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    // Holds a reference for the whole call, since RemoveObject in kReply may drop the last other
    // one while this method is still running.
    Vek::RefPtr<KryArchdemonIntroCtrlObj> self(this);
    KryDungeon* level = Level(dungeon);
    const f32 dt = level ? dungeon->m_LastScaledDt : f32(vdt);
    KryPlayerObj* hero = Hero(dungeon);
    // 1. The cinematic's hold on the level, the cursor and the voice.
    const bool running = m_State >= kLanding && m_State <= kReply;
    if (running) {
        // Checked on each update, so if something else ends cinematic mode during the sequence it
        // is switched on again together with the hero's flag.
        if (!dungeon->m_CinematicMode) {
            dungeon->SetCinematicMode(true, 0);
            if (hero) hero->m_Flags |= kDungObjPlayerStep;
        }
    }
    const bool menu = KryDungeonGame::Get().IsInGameMenuOpen();
    const bool pause = !running || menu;
    SetCursorHidden(running && !menu);
    // Pause and Resume are called only on a change. The open game menu pauses the voice, and
    // m_VoicePaused must be current before the states below read it.
    if (m_Voice && pause != m_VoicePaused) {
        if (pause)
            m_Voice->Pause();
        else
            m_Voice->Resume();
        m_VoicePaused = pause;
    }
    // 2. The timer.
    m_Timer += dt;
    // Below zero only the delay runs: from -2 the trigger is first tested after two seconds of
    // level time.
    if (m_Timer <= 0) return;
    // 3. A skipped cinematic fades the voice out.
    if (level && level->m_SkipTimer >= 5.0f && m_Voice) {
        if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
            sounds->FadeStream(m_Voice.Get(), m_Voice->GetVolume(), 0.0f, 0.5f);
        m_Voice = nullptr;
    }
    // 4. The states.
    switch (m_State) {
        case kWaiting: {
            if (!hero || hero->m_X < m_Trigger.m_X) return;
            const u16 action = hero->GetActionKind();
            // A hero in a jump or a teleport is not stopped halfway; the trigger is tested again
            // on the next update.
            if (hero->GetPlayerState() == KryPlayerObj::kStateActing &&
                (action == KryPlayerObj::kActionJump || action == KryPlayerObj::kActionTeleport))
                return;
            hero->SetDirection(-1);
            dungeon->SetCinematicMode(true, 0);
            hero->m_Flags |= kDungObjPlayerStep;
            if (Vek::Root* root = Vek::Root::Get()) root->GetInput().BlockForFrame();
            EnterState(kLanding);
            return;
        }
        case kLanding:
            if (m_Timer > 1.0f) EnterState(kSpeaking);
            return;
        case kSpeaking:
            // Both conditions must hold: more than 3.5 seconds and a voice that has ended. A voice
            // lasting 6 seconds holds the state for 6, one lasting 2 seconds for 3.5. The next
            // line keeps a paused voice from counting as one that has ended.
            if (m_Timer <= 3.5f || (m_Voice && !m_VoicePaused && m_Voice->IsPlaying())) return;
            if (m_Voice && m_VoicePaused) return;
            m_State = kReply;
            KryDungeonGame::Get().PlayCharacterSound(m_Type == 1 ? 63 : 65);
            m_Timer = 0;
            if (auto* angel = Vek::VekCast<KryAngelObj>(m_Angel.Get())) angel->EnterState(KryAngelObj::kTakeOff);
            return;
        case kReply:
            if (m_Timer < 0.5f) return;
            dungeon->SetCinematicMode(false, 0);
            SetCursorHidden(false);
            if (hero) hero->m_Flags &= ~u32(kDungObjPlayerStep);
            dungeon->RemoveObject(this, 0);
            return;
        default: return;
    }
}
