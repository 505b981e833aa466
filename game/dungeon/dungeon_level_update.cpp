// The level's frame: the time step shaped by the HUD windows, the stun and
// the automap, the hold-to-skip of cinematics, the idle timer, the target
// highlight, the scheduled monster timers, the level and battle music and
// the battle test.

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/core/root/easing.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/particles/effect_manager.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/sound_stream.h"
#include "game/dungeon/dungeon_dev.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/dungeon/objects/kry_visual_base_obj.h"
#include "launcher/core/lum_app.h"

#include <algorithm>

namespace {

// The cursor of the idle timer's last call.
s32 g_IdleCursorX = 0, g_IdleCursorY = 0;

// The packed byte holds two numbers: the low four bits are a signed tileset, the high four the
// quest level. 0x21 gives tileset 1 and quest level 2; 0x0F gives tileset -1.
s32 TilesetOf(u8 packed) { return s32(s8(u8(packed << 4))) >> 4; }
u8 QuestLevelOf(u8 packed) { return u8(packed >> 4); }

bool PadButtonPressed(const Vek::VekController* pad) {
    for (u32 i = 0; i < Vek::kPadButtonCount; ++i)
        if (pad->m_Buttons[i] & Vek::kKeyPressed) return true;
    return false;
}

}  // namespace

// Rises from 0 to 1 over the first tenth, stays at 1, and falls back to 0 over the last tenth.
// With the usual easing, 0.05 and 0.95 both give 0.5.
f32 KryDungeon::WindowRamp(f32 x) {
    if (x < 0.1f) return Vek::EaseInOutQuad(10.0f * x);
    if (x > 0.9f) return 1.0f - Vek::EaseInOutQuad(10.0f * (x - 0.9f));
    return 1.0f;
}

// Three steps run through the frame: dt is real time, m_LastScaledDt is slowed by windows, stun
// and automap, and o is the same but stands still in cinematics. Which one a call receives decides
// what keeps moving during a pause or a scene, so the order of the changes to them matters.
bool KryDungeon::Update(VekTime dt) {
    SetCurrent(this);
    KryDungeonGame& game = Game();
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    if (m_CinematicMode) {
        input.BlockForFrame();
    } else if (m_PlayerInvisibleBlinking) {
        // Runs on real time with a period of a quarter second: hidden for the first half, shown
        // for the second.
        m_BlinkTimer += dt;
        if (m_BlinkTimer > 0.25f) m_BlinkTimer = 0;
        m_PlayerInvisible = m_BlinkTimer < 0.125f;
    }
    UpdateBattleMusic(dt);
    KryHudWindow cards, stats;
    const bool hasCards = game.GetCardsWindow(cards), hasStats = game.GetStatsWindow(stats);
    if (hasCards || hasStats) input.BlockForFrame();
    f32 s = GetTimeScale() * dt;
    s_FrameCounters[0] = s_FrameCounters[1] = 0;
    // The timers get the step before the stun slows it.
    UpdateTimers(s);
    // A full stun leaves a quarter of the speed: 1 - 0.75.
    if (f32 stun = 0; game.GetStunValue(stun)) s *= 1.0f - 0.75f * Vek::EaseInOutQuad(stun);
    if (m_Automap.m_Open == 0) UpdateAmbientFire(s);
    if (m_CinematicMode) {
        // Input was blocked at the top of the frame. It is opened here just to read the skip keys
        // and blocked again below.
        input.m_InputBlocked = 0;
        // The skip timer is also a state: -10 is idle, 0 to 1.5 is a key being held, and 5 is
        // skipping. Only a fresh press leaves idle, so a key already down when the scene begins
        // does not start a skip.
        if (m_SkipTimer <= -10.0f && input.IsAnyKeyPressed()) m_SkipTimer = 0;
        // Skipping plays the scene fifteen times faster rather than cutting it, so its events
        // still happen. It lasts until the next cinematic resets the timer.
        if (m_SkipTimer >= 5.0f) {
            s *= 15.0f;
        } else if (input.IsAnyKeyDown() && m_SkipTimer >= -1.0f) {
            // At two units a second, the 1.5 needed takes 0.75 seconds of holding at normal speed.
            m_SkipTimer = std::min(1.5f, m_SkipTimer + 2.0f * s);
            if (m_SkipTimer >= 1.5f) {
                m_SkipTimer = 5.0f;
                game.StopSubtitles();
            }
        } else {
            // Letting go runs the timer down at the same rate, so a short release does not lose
            // all progress. At zero it returns to idle.
            m_SkipTimer -= 2.0f * s;
            if (m_SkipTimer <= 0) m_SkipTimer = -10.0f;
        }
        input.BlockForFrame();
    }
    m_LastScaledDt = s;
    f32 o = m_CinematicMode ? 0.0f : s;
    f32 unfoldStep = s;
    // While the cards window counts down to its close, the level stands still, but m_LastScaledDt
    // goes on for the camera and effects.
    if (hasCards && cards.m_CloseCountdown > 0) o = unfoldStep = 0;
    UpdateUnfold(unfoldStep);
    // After 90 idle seconds the game menu opens. If the player is recovering, the time is set back
    // to 80, so the question comes up again ten seconds later. The timer gets o, so a cinematic
    // adds nothing to it.
    if (UpdateIdleTimer(o) > 90.0f) {
        KryIPlayer* player = KryAs<KryIPlayer>(m_Player.Get());
        if (!m_PlayerInvisible && player && player->IsRecovering()) {
            m_IdleTime = 80.0f;
        } else {
            m_IdleTime = 0;
            if (game.HasHudLayer() && !game.IsInGameMenuOpen()) game.OpenInGameMenu();
        }
    }
    // Counted before the automap cuts the step, so time with the map open still counts as game
    // time.
    if (game.HasCharacter() && game.HasOpenGame()) game.AddGameTime(m_LastScaledDt);
    UpdateNearestMonster(m_PlayerInvisible ? nullptr : m_Player.Get());
    KryDevStrikeHero(this, o);
    if (KryIPlayer* player = KryAs<KryIPlayer>(m_Player.Get());
        player && player->GetPlayerState() != 5 && game.GetCharacterClass() == 1)
        if (auto* visual = dynamic_cast<KryVisualBaseObj*>(m_Player.Get()); visual && visual->GetHierInst()) {
            Vek::HierHierarchyInstance* inst = visual->GetHierInst();
            // The bow look is off while a monster is near or the bow's countdown still runs.
            const bool off = m_NearestMonster.Get() || player->GetBowCountdown() > 0;
            if (Vek::HierHierarchy* h = inst->GetHierarchy()) h->ApplyState(inst, off ? "bow_off" : "bow_on", 0.1f);
        }
    // The automap slows only what follows: half open halves both steps, fully open stops them.
    const f32 a = m_Automap.m_Open;
    if (a > 0) {
        m_LastScaledDt *= 1.0f - a;
        o *= 1.0f - a;
        input.BlockForFrame();
    }
    // Eases the zoom from 1 down to 0.8 as the map opens.
    m_Zoom2 = 1.0f - 0.19999999f * Vek::EaseInOutQuad(a);
    // Pad and cursor exclude each other: on the cursor's path the pad's selection is dropped, so
    // no stale one remains.
    if (input.m_ActiveController && input.m_PadInput && input.m_PadCursorCounter == 0) {
        UpdatePadHover();
        UpdatePadSelection();
    } else {
        m_PadSelection.Reset();
        UpdateHoveredObject();
    }
    UpdatePrizes(m_LastScaledDt);
    // The game speed factor is left out in cinematics, so a changed speed does not pull the
    // effects out of step with the scene.
    m_Effects.Update(m_CinematicMode ? m_LastScaledDt : m_GameSpeedFactor * m_LastScaledDt);
    if (KryIPlayer* player = KryAs<KryIPlayer>(m_Player.Get())) {
        // The player may leave the level during its own update, and ExitPlayer clears m_Player;
        // this reference keeps the object alive until the call returns.
        Vek::RefPtr<KryDungObj> hold(m_Player);
        player->PlayerUpdate((m_Player->m_Flags & kDungObjPlayerStep) ? m_LastScaledDt : o, this);
    }
    // Follows the player's update, so the camera sees this frame's position.
    UpdateCamera(m_LastScaledDt);
    UpdateTargetHighlight(m_LastScaledDt);
    m_ContainerBreakBudget = std::max(0.0f, m_ContainerBreakBudget - o);
    UpdateGridObjects(o);
    m_ForcedActive.erase(std::remove_if(m_ForcedActive.begin(), m_ForcedActive.end(),
                                        [](const Vek::WeakPtr<KryDungObj>& h) { return !h.Get(); }),
                         m_ForcedActive.end());
    // The things left are listed where they are shown (the icon's tooltip,
    // the glints, the automap), not walked for every frame.
    const bool clearShown = IsClearIconShown();
    if (m_ClearIconFade > 0 || clearShown) {
        if (m_ClearIconFade == 0) {
            const u32 n = GetPrizeCount();
            // Starts at the middle of the view and moves right by 25 for each prize, plus 50 if
            // there are any. A view from 0 to 1000 with two prizes gives 500 + 50 + 50 = 600.
            const f32 x = (m_ViewRect[2] - m_ViewRect[0]) * 0.5f + m_ViewRect[0] + 25.0f * f32(n) + (n ? 50.0f : 0.0f);
            if (Vek::EffectInstObj* fx = Vek::EffectManager::Get()->CreateObjInstance(
                    "effects\\prize_discovered_fx.vek", "price_effect", x, m_ViewRect[1] + 28.0f, 0, true, false))
                InsertObject(fx, 0, 0, nullptr);
        }
        m_ClearIconFade = std::min(1.0f, m_ClearIconFade + 2.0f * o);
    }
    FlushDungSounds(m_LastScaledDt);
    // Comes last, when nothing in this frame's update uses the objects any more.
    ReleaseDeferred();
    return true;
}

// With an allocation the icon is shown only until the clean sweep counter reaches 6; without one
// there is no such limit.
bool KryDungeon::IsClearIconShown() {
    KryDungeonGame& game = Game();
    if (!game.HasCharacter() || !game.IsCurrentLevelAlive()) return false;
    return !game.HasAllocation() || game.GetCleanSweepCounter() < 6;
}

bool KryDungeon::Render(VekTime dt) {
    // The level is not drawn in this mode, so the first-frame marks below stay unset as well.
    if (Game().IsGreenScreen()) {
        Vek::Graphics::FillScreen(false, 0, 0xff00ff00u);
        return true;
    }
    // The frame before this draw is on the screen by now.
    if (m_FirstFrameDrawn && !m_FirstFramePresented) {
        m_FirstFramePresented = true;
        if (Vek::Root* root = Vek::Root::Get()) root->Log(Vek::kLogInfo, "KryDungeon -> first frame presented");
    }
    const bool drawn = KryDungeonBase::Render(dt);
    if (!m_FirstFrameDrawn) {
        m_FirstFrameDrawn = true;
        if (Vek::Root* root = Vek::Root::Get()) root->Log(Vek::kLogInfo, "KryDungeon -> first frame drawn");
    }
    KryDevReportFrame(this);
    return drawn;
}

// The feedback window stops time completely; the cards and stats windows only slow it.
f32 KryDungeon::GetTimeScale() {
    KryDungeonGame& game = Game();
    if (game.IsFeedbackWindowOpen()) return 0;
    // The smaller value wins: in mid-progress WindowRamp is 1, so c is 0 and the cards do not slow
    // the level, however visible the window is.
    f32 c = 0;
    if (KryHudWindow cards; game.GetCardsWindow(cards))
        c = std::min(1.0f - WindowRamp(cards.m_CardProgress), cards.m_Appearance);
    f32 w = 0;
    if (KryHudWindow stats; game.GetStatsWindow(stats)) w = stats.m_Appearance;
    // The stronger window counts, not their sum. At 1 the level still runs at a tenth of the game
    // speed.
    return game.GetGameSpeed() * (1.0f - 0.9f * std::max(c, w));
}

void KryDungeon::SetCinematicMode(bool on, u32 instant) {
    Vek::Log(Vek::kLogInfo, "KryDungeon::SetCinematicMode(%d)", on ? 1 : 0);
    // A repeated call must do nothing: a second "on" would reset a running skip and replace the
    // snapshot with one from the middle of the scene.
    if (m_CinematicMode == on) return;
    m_CinematicMode = on;
    KryDungeonGame& game = Game();
    if (on)
        game.LowerBarHide(instant ? 0.0f : 1.0f);
    else
        game.LowerBarRestore();
    auto hide = KryGetDungeonHooks().m_FeedbackButtonHide;
    // The snapshot lives exactly as long as the mode; once it is cleared, SaveLevel writes the
    // live level again.
    if (on) {
        m_SkipTimer = -10.0f;
        game.StopStunStars();
        SaveSnapshot();
        if (hide) hide(true);
    } else {
        ClearSnapshot();
        if (hide) hide(false);
    }
}

// Returns the seconds without input, counted in the caller's step. The last cursor position is
// shared by all levels, not kept in each.
f32 KryDungeon::UpdateIdleTimer(f32 step) {
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    bool active = input.IsAnyKeyPressed() || input.m_CursorX != g_IdleCursorX || input.m_CursorY != g_IdleCursorY ||
                  input.GetWheelDelta() != 0;
    if (const Vek::VekController* pad = input.m_ActiveController;
        pad && !input.m_InputBlocked && input.m_PadCursorCounter == 0) {
        const f32 axes[4] = {pad->m_LeftStickX, pad->m_LeftStickY, pad->m_RightStickX, pad->m_RightStickY};
        bool moved = false;
        // Cut to whole thousandths, so tiny stick noise such as 0.0005 counts as rest.
        for (f32 v : axes) moved |= s32(v * 1000.0f) != 0;
        active |= moved || PadButtonPressed(pad);
    }
    if (active)
        m_IdleTime = 0;
    else
        m_IdleTime += step;
    g_IdleCursorX = input.m_CursorX;
    g_IdleCursorY = input.m_CursorY;
    return m_IdleTime;
}

// Uses the current m_TargetHighlight as the starting strength, so callers must call this before
// they set it to zero.
void KryDungeon::FadeOutTarget(KryDungObj* target) {
    Vek::RefPtr<KryDungObj> fade = KryCreateDungObj(KryClassName::kTargetFadeOut);
    KryITargetFadeOut* f = KryAs<KryITargetFadeOut>(fade.Get());
    if (!f) return;
    const Vek::Point2D_f32 p = target->GetRenderPos();
    f->Setup(m_TargetHighlight, m_DungeonTexture.Get(), p.m_X, p.m_Y, false);
    AddObject(fade.Get(), false);
}

void KryDungeon::UpdateTargetHighlight(f32 step) {
    KryIPlayer* player = KryAs<KryIPlayer>(m_Player.Get());
    KryDungObj* target = player ? player->GetTarget() : nullptr;
    // The old target is held weakly: if it is already gone this is null and no fade is made.
    KryDungObj* old = m_HighlightedTarget.Get();
    if (!target) {
        if (old) FadeOutTarget(old);
        m_TargetHighlight = 0;
        m_HighlightedTarget.Reset();
        return;
    }
    if (target != old) {
        if (old) FadeOutTarget(old);
        m_TargetHighlight = 0;
        m_HighlightedTarget.Reset(target);
        PlayDungSoundByName("sound_kry\\target.ogg", 0.0f, target->m_X, target->m_Y, 1.0f, 1.0f);
    }
    // Reaches full strength after two thirds of a second.
    if (m_TargetHighlight < 1.0f) m_TargetHighlight = std::min(1.0f, m_TargetHighlight + 1.5f * step);
    m_HighlightedTarget.Reset(target);
}

// The monster is held weakly, so a pending call does not keep it alive; OnLevelEvent drops the
// entry once it is gone.
void KryDungeon::ScheduleMonsterTimerCall(KryDungObj* monster, f32 seconds, s32 id) {
    m_TimerCalls.push_back({Vek::WeakPtr<KryDungObj>(monster), seconds, id});
}

// Only event 1 counts timers down, and only for monsters within the given cells, edges included.
// Those outside keep their remaining time.
void KryDungeon::OnLevelEvent(u32 event, s32 x0, s32 y0, s32 x1, s32 y1, f32 step) {
    if (event != 1) return;
    std::vector<std::pair<Vek::RefPtr<KryDungObj>, s32>> due;
    for (size_t i = 0; i < m_TimerCalls.size();) {
        KryTimerCall& call = m_TimerCalls[i];
        KryDungObj* monster = call.m_Monster.Get();
        // Moves the last entry into the gap, so the list keeps no order. The index must not
        // advance after this, or the moved entry would be passed over.
        auto remove = [&] {
            m_TimerCalls[i] = std::move(m_TimerCalls.back());
            m_TimerCalls.pop_back();
        };
        if (!monster) {
            remove();
            continue;
        }
        if (monster->m_CellX >= x0 && monster->m_CellX <= x1 && monster->m_CellY >= y0 && monster->m_CellY <= y1) {
            // Monsters with the player's step keep counting where the level's step is zero, as in
            // a cinematic.
            f32 t = (monster->m_Flags & kDungObjPlayerStep) ? m_LastScaledDt : step;
            if (!(monster->m_Flags & kDungObjIgnoreGameSpeed)) t *= m_GameSpeedFactor;
            KryIMonster* m = KryAs<KryIMonster>(monster);
            // A monster with a time factor of 0.5 loses 0.05 seconds for a step of 0.1.
            call.m_Seconds -= (m ? m->GetTimeFactor() : 1.0f) * t;
            if (call.m_Seconds <= 0) {
                // The strong reference keeps the monster alive until its call, even if an earlier
                // call removes it from the level.
                due.emplace_back(monster, call.m_Id);
                remove();
                continue;
            }
        }
        ++i;
    }
    // Called once the list is settled: a script may schedule further calls.
    for (auto& [monster, id] : due)
        if (KryIMonster* m = KryAs<KryIMonster>(monster.Get())) m->CallOnTimer(id);
}

// A quest level goes before the tileset. FadeLevelMusic finds the playing stream by this name, so
// it must match what UpdateMusic started.
const char* KryDungeon::GetMusicName() {
    KryDungeonGame& game = Game();
    if (!game.HasCharacter() || !game.HasOpenGame()) return "music\\maze.ogg";
    const u8 packed = game.GetGameTilesetByte();
    if (QuestLevelOf(packed) != 0) return "music\\quest_loop.ogg";
    switch (TilesetOf(packed)) {
        case 1: return "music\\catacombs.ogg";
        case 2: return "music\\hell.ogg";
        default: return "music\\maze.ogg";
    }
}

Vek::SoundStream* KryDungeon::GetBattleMusicStream(s32 tileset) {
    static const char* kBattle[3] = {"music\\maze_battle.ogg", "music\\catacombs_battle.ogg", "music\\hell_battle.ogg"};
    // The signed tileset can be negative or beyond the table; such a level gets no battle layer.
    if (tileset < 0 || tileset > 2) return nullptr;
    return Vek::SoundManager::Get()->GetStream(kBattle[tileset], this, false, true);
}

void KryDungeon::UpdateMusic() {
    const f32 t = GetRandomMusicStartTime();
    // The app keeps a stream that already plays the same file.
    if (LumApp* app = LumApp::Get()) app->PlayMusic(GetMusicName(), t, this, false, 0.0f, 0.5f);
    KryDungeonGame& game = Game();
    // The battle layer is opened once per level.
    if (!game.HasCharacter() || !game.HasOpenGame() || m_BattleMusic.Get()) return;
    const u8 packed = game.GetGameTilesetByte();
    Vek::SoundStream* battle = QuestLevelOf(packed) != 0 ? Vek::SoundManager::Get()->GetStream(
                                                               "music\\quest_battle_loop.ogg", nullptr, false, true)
                                                         : GetBattleMusicStream(TilesetOf(packed));
    m_BattleMusic.Reset(battle);
    if (!battle) return;
    f64 start = t;
    const f64 length = battle->GetDuration();
    // Wraps the start into the battle track: 130 seconds in a track of 60 gives 10. A length of
    // zero is skipped because the loop would never end.
    if (length > 0)
        while (start >= length) start -= length;
    battle->Seek(f32(start));
    // The layer plays silently from the same start time as the level music, so raising its volume
    // later does not begin it anew.
    battle->SetVolume(0);
    battle->Play(true);
}

f32 KryDungeon::GetRandomMusicStartTime() {
    KryDungeonGame& game = Game();
    if (!game.HasCharacter() || !game.HasOpenGame() || QuestLevelOf(game.GetGameTilesetByte()) != 0) return 0;
    return KryDungeonBase::GetRandomMusicStartTime();
}

// Fades the music by the player's linked progress: a = 0.25 gives 0.5. From a = 0.5 on, b decides:
// 0.25 gives 0.5, and a negative b or one of at least 0.5 gives silence.
f32 KryDungeon::GetMusicVolumeFactor() {
    KryIPlayer* player = m_PlayerInvisible ? nullptr : KryAs<KryIPlayer>(m_Player.Get());
    f32 a = 0, b = 0;
    if (!player || !player->GetLinkedProgress(a, b)) return 1.0f;
    if (a < 0.5f) return 1.0f - 2.0f * a;
    if (b >= 0 && b < 0.5f) return 1.0f - 2.0f * b;
    return 0;
}

bool KryDungeon::AnyObeliskActive() {
    auto get = KryGetDungeonHooks().m_GetObelisks;
    if (!get) return false;
    std::vector<KryObeliskState> obelisks;
    get(obelisks);
    // An obelisk in state 2 still counts until its fade is complete.
    for (const KryObeliskState& o : obelisks)
        if (o.m_State == 1 || (o.m_State == 2 && o.m_Fade < 1.0f)) return true;
    return false;
}

// The tests run in order of rank: the cutscene rules out a battle whatever else is true, then
// bosses and obelisks decide, and the monster count comes last.
bool KryDungeon::IsInBattle() {
    const KryDungeonHooks& hooks = KryGetDungeonHooks();
    // A hook that is not installed counts as a controller that does not exist.
    auto exists = [&hooks](KryQuestController kind) {
        return hooks.m_QuestControllerExists && hooks.m_QuestControllerExists(kind);
    };
    if (exists(KryQuestController::kErectusCutscene)) return false;
    KryDungObj* tracked = nullptr;
    Vek::Color tint;
    f32 strength = 0;
    if (hooks.m_GetCookQuest && hooks.m_GetCookQuest(tracked, tint, strength) && KryAs<KryIMonster>(tracked) &&
        Game().HasBossBar(tracked))
        return true;
    if (AnyObeliskActive()) return true;
    if (Game().HasBossBarManager()) return true;
    const f32 cx = f32(m_CameraX), cy = f32(m_CameraY), h = 545.0f * m_VerticalScale;
    // Four monsters in a box 1620 wide around the camera make a battle; three do not.
    return CollectMonstersInRect(cx - 810.0f, cy - h, cx + 810.0f, cy + h, nullptr) >= 4;
}

bool KryDungeon::IsArchVariant() {
    KryDungeonGame& game = Game();
    if (!game.HasCharacter() || !game.HasOpenGame()) return false;
    const u8 packed = game.GetGameTilesetByte();
    // Needs both halves of the byte: 0x12 qualifies, 0x02 does not.
    return QuestLevelOf(packed) != 0 && TilesetOf(packed) == 2;
}

void KryDungeon::FadeLevelMusic(f32 volume, f32 seconds) {
    Vek::SoundManager* sound = Vek::SoundManager::Get();
    // Does nothing unless this level's own track is found and playing.
    if (Vek::SoundStream* music = sound->FindStream(GetMusicName(), this); music && music->IsPlaying())
        sound->FadeStream(music, -1.0f, volume, seconds);
}
