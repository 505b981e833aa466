/*
 * Runs the boss's entrance as a step machine driven by one timer. NotifyStartGame finds the boss,
 * Update counts the timer up from below zero, moves the boss to the controller's place on the way
 * and starts the steps once zero is passed. EnterStep does a step's entry actions and resets the
 * timer, while Update decides when the next step is due. The boss's own place and direction are
 * noted before he is moved, and RestoreBoss puts them back at the end. The destructor returns the
 * pointer, the subtitles and the hero's flag however the controller goes.
 */
#include "game/quests/kry_pope_intro.h"

#include "engine/animation/hier_instance.h"
#include "engine/core/root/random.h"
#include "engine/particles/lightning_fx.h"
#include "engine/particles/particle_io.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/sound_stream.h"
#include "game/app/character/kry_character.h"
#include "game/creatures/ai/kry_ai_behaviours.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/movers/teleport_movers.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/objects/kry_object_services.h"
#include "game/objects/kry_part_fx_obj.h"
#include "game/objects/kry_pope_arena.h"
#include "game/objects/kry_small_objects.h"
#include "game/objects/kry_stolen_card.h"
#include "launcher/core/lum_app.h"

#include <algorithm>
#include <cmath>

VEK_IMPLEMENT_CLASS(KryPopeIntroCtrlObj, "KryPopeIntroCtrlObj",
                    Vek::ClassSpec<KryPopeIntroCtrlObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

// Weak and shared by the whole file: the boss may go at any time, so callers of Boss() must test
// for null.
Vek::WeakPtr<KryDungObj> s_Boss;

constexpr u8 kLightFading = 0x2;
constexpr u32 kTeleportLight = 0xFFFF80FFu;
constexpr const char* kLightningSound = "sound_kry\\magic_lightning.ogg";

f32 R(f32 a, f32 b) { return Vek::RandFloat(a, b); }

KryPlayerObj* Hero(KryDungeonBase* dungeon) {
    return dungeon ? Vek::VekCast<KryPlayerObj>(dungeon->GetPlayerObj()) : nullptr;
}

void SetCursorHidden(bool hidden) {
    if (LumApp* app = LumApp::Get()) app->SetCursorHidden(hidden);
}

void SetLightFading(KryDungObj* obj, bool on) {
    if (!obj || !obj->m_Light) return;
    if (on)
        obj->m_Light->m_Flags |= kLightFading;
    else
        obj->m_Light->m_Flags &= u8(~kLightFading);
}

void MarkedFx(KryDungeonBase* dungeon, const char* effect, Vek::Point2D_f32 pos) {
    if (KryDungObj* fx = dungeon->AddFxOnPos(effect, pos)) fx->m_Flags |= kDungObjPlayerStep;
}

// The flash, the pink light and the mover of a teleport of the boss.
void Teleport(KryDungeonBase* dungeon, KryMonsterObj* boss, Vek::Point2D_f32 at, bool appear) {
    MarkedFx(dungeon, appear ? "effects\\teleport_appear.vek" : "effects\\teleport_disappear.vek", at);
    Vek::RefPtr<KryLightFadeObj> light(new KryLightFadeObj(0.5f, nullptr));
    light->SetPos(at.m_X, at.m_Y);
    light->SetLightParams(5.0f, Vek::Color(kTeleportLight), 0, true, false);
    // Read after SetLightParams, so that the start radius is the one of the light as it has just
    // been set up.
    if (light->m_Light) light->m_StartRadius = light->m_Light->m_Radius;
    light->m_FadeTime = 1.25f;
    light->m_Flags |= kDungObjPlayerStep;
    dungeon->AddObject(light.Get(), false);
    if (boss->m_HierInst)
        boss->m_HierInst->InsertMover(new KryTeleportMover(1.25f, appear, false, boss->m_X, boss->m_Y), true);
}

// Takes the card off the lower bar when it sits in a slot.
void Unslot(KryCharacter* character, IKryCard* card) {
    const s8 slot = card->GetSlot();
    if (slot >= 0) character->SetCardSlot(slot, nullptr, nullptr, 0, true, false);
}

// The boss out of the level, moved, and in again.
void Relocate(KryDungeonBase* dungeon, KryMonsterObj* boss, Vek::Point2D_f32 to) {
    // This reference keeps the boss alive while he is out of the level, when the level may have
    // dropped its own. He is out so that SetPos can change his place without the level still
    // filing him under the old one.
    Vek::RefPtr<KryMonsterObj> hold(boss);
    dungeon->RemoveObject(boss, 0);
    boss->SetPos(to.m_X, to.m_Y);
    dungeon->AddObject(boss, false);
}

}  // namespace

KryMonsterObj* KryPopeIntroCtrlObj::Boss() { return Vek::VekCast<KryMonsterObj>(s_Boss.Get()); }

KryPopeIntroCtrlObj::KryPopeIntroCtrlObj() {
    m_Radius = 100.0f;
    m_Flags = 0x942;
}

KryPopeIntroCtrlObj::~KryPopeIntroCtrlObj() {
    SetCursorHidden(false);
    // The game object may already be gone when the controller is destroyed, hence the test before
    // Get.
    if (KryDungeonGame::IsInstalled()) KryDungeonGame::Get().StopSubtitles();
    if (KryPlayerObj* hero = Hero(KryDungeonBase::GetCurrent())) hero->m_Flags &= ~u32(kDungObjPlayerStep);
    m_Voice = nullptr;
}

void KryPopeIntroCtrlObj::NotifyStartGame(KryDungeonBase* dungeon) {
    if (!dungeon) return;
    KryMonsterObj* boss = nullptr;
    dungeon->ForEachObject([&](KryDungObj* o) {
        if (auto* m = Vek::VekCast<KryMonsterObj>(o); m && m->m_BossData) boss = m;
    });
    // Set even when no boss was found, so that a boss left from an earlier level is not used.
    s_Boss.Reset(boss);
    if (!boss) {
        Vek::Log(Vek::kLogWarning, "KryPopeIntroCtrlObj: the level has no boss; the intro is left out");
        dungeon->RemoveObject(this, 0);
        return;
    }
    m_BossPos = boss->GetPos();
    m_BossDirection = boss->m_HierInst ? boss->m_HierInst->GetCurrentDir() : 0;
    m_Step = kStart;
    // A loaded level takes up the saved countdown with the step back at kStart. The cinematic mode
    // is not set here, since Update sets it when the timer passes zero.
    if (KryDungeon::s_LevelWasLoaded) {
        m_Timer = m_SavedTimer;
        return;
    }
    dungeon->SetCinematicMode(true, 1);
    if (KryPlayerObj* hero = Hero(dungeon)) hero->m_Flags |= kDungObjPlayerStep;
}

bool KryPopeIntroCtrlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    f32 timer = m_Timer < 0 ? m_Timer : -0.1f;
    if (!io.F32(timer).Ok()) return false;
    // Tested for finite first, because clamp lets a NaN through. A loaded -7 becomes -2 and a
    // loaded 3 becomes -0.1. The value waits in m_SavedTimer until NotifyStartGame copies it.
    if (io.Loading()) m_SavedTimer = std::isfinite(timer) ? std::clamp(timer, kStartTimer, -0.1f) : kStartTimer;
    return true;
}

void KryPopeIntroCtrlObj::PlayVoice(const char* file, const char* subtitles) {
    // Without a sound manager or a stream the voice stays null, which Update counts as finished,
    // so the speeches then last just their minimum times and the subtitles are still asked for.
    m_Voice = nullptr;
    if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
        m_Voice = sounds->GetStream(VekString(file), this, true, false);
    m_VoicePaused = false;
    if (m_Voice) m_Voice->Play(false, 1, false);
    if (auto play = KryGetMonsterHooks().m_PlaySubtitles) play(subtitles);
}

void KryPopeIntroCtrlObj::EnterStep(s32 step) {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    KryMonsterObj* boss = Boss();
    KryCharacter* character = KryObj::Character();
    KryPlayerObj* hero = Hero(dungeon);
    // Set before the actions, several of which return early when the boss, the hero or the
    // character is missing; the intro still moves on in that case.
    m_Step = step;
    m_Timer = 0;
    switch (step) {
        case kAppear:
            // Clears the mark on every card first, so that an intro played again starts with none
            // stolen; the whirlwind step passes over marked cards.
            if (character)
                for (u32 i = 0; i < character->GetCardCount(); ++i)
                    if (IKryCard* card = character->GetCard(i)) card->SetStolen(false);
            if (!boss || !dungeon) return;
            boss->EnterState(DMS_APPEAR, true, -1);
            SetLightFading(boss, false);
            Teleport(dungeon, boss, GetPos(), true);
            dungeon->PlayDungSoundByName("sound_kry\\teleport_app.ogg", 0, boss->m_X, boss->m_Y, 1.0f, 1.0f);
            return;
        case kSpeech: PlayVoice("voices\\antipope_intro.ogg", "antipope_intro"); return;
        // Entry brings just the bolt. The card itself is taken by Update a quarter of a second
        // later.
        case kSteal: StrikeLightning(); return;
        case kWhirlwind: {
            if (!dungeon || !hero || !character) return;
            MarkedFx(dungeon, "effects\\pope_stealingwhirlwind.vek", {hero->m_X, hero->m_Y + 2});
            f32 delay = 0;
            for (u32 i = 0; i < character->GetCardCount(); ++i) {
                IKryCard* card = character->GetCard(i);
                if (!card || card->IsStolen() || KryObj::CardState(card) <= 1) continue;
                card->SetStolen(true);
                Vek::RefPtr<KryStolenCardObj> stolen(new KryStolenCardObj());
                stolen->Init(delay, KryStolenCardObj::kWhirlwind, hero->m_X, hero->m_Y, 0, 0);
                stolen->m_CardId = card->GetCardId();
                dungeon->AddObject(stolen.Get(), false);
                // Each card gets a delay 0.05 to 0.1 lower than the one before, for example 0,
                // -0.07, -0.15, so the cards do not share one start.
                delay -= R(0.05f, 0.1f);
                Unslot(character, card);
            }
            return;
        }
        case kSpeech2: PlayVoice("voices\\antipope_intro2.ogg", "antipope_intro2"); return;
        case kLeave:
            if (!boss || !dungeon) return;
            SetLightFading(boss, true);
            Teleport(dungeon, boss, boss->GetPos(), false);
            dungeon->PlayDungSoundByName("sound_kry\\teleport_dis.ogg", 0, boss->m_X, boss->m_Y, 1.0f, 1.0f);
            return;
        default: return;
    }
}

void KryPopeIntroCtrlObj::StrikeLightning() {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    KryPlayerObj* hero = Hero(dungeon);
    if (!dungeon || !hero) return;
    // Without a boss instance or its reference point the bolt starts from the controller's own
    // place.
    Vek::Point2D_f32 s = dungeon->WorldToScreen(m_X, m_Y), spear;
    if (KryMonsterObj* boss = Boss(); boss && boss->m_HierInst &&
                                      boss->m_HierInst->GetRefPointPosition(VekString("spear_origin"), spear))
        s = {s.m_X + spear.m_X, s.m_Y + spear.m_Y};
    // The end lies 40 to 90 units above the hero's position. The same offsets go to the hit effect
    // below, so that flash and bolt meet.
    const f32 ox = R(-20, 30), oy = R(-20, 30) - 70;
    const Vek::Point2D_f32 h = dungeon->WorldToScreen(hero->m_X, hero->m_Y);
    const Vek::Point2D_f32 e{h.m_X + ox, h.m_Y + oy};
    const f32 dx = e.m_X - s.m_X, dy = e.m_Y - s.m_Y, len = std::sqrt(dx * dx + dy * dy);
    const f32 k = R(40, 100) * ((Vek::GetRandomEngine().Next() % 100) > 49 ? 1.0f : -1.0f);
    Vek::Point2D_f32 mid{(s.m_X + e.m_X) / 2, (s.m_Y + e.m_Y) / 2};
    // Bends the bolt by moving its middle at right angles to the line, to a random side. From (0,
    // 0) to (300, 400) the length is 500 and the middle (150, 200); k = 50 moves it by (-40, 30)
    // to (110, 230). A zero length has no direction and would divide by zero.
    if (len > 0) mid = {mid.m_X - dy / len * k, mid.m_Y + dx / len * k};
    if (auto* fx = Vek::VekCast<KryPartFXObj>(dungeon->AddFxOnPos("effects\\pope_light_hit.vek",
                                                                  {hero->m_X, hero->m_Y + 2}))) {
        fx->m_Flags |= kDungObjPlayerStep;
        fx->m_OffsetX = ox;
        fx->m_OffsetY = oy;
    }
    Vek::RefPtr<Vek::VekLightningFX> bolt(
        new Vek::VekLightningFX("fx", "Antipope", s.m_X, s.m_Y, mid.m_X, mid.m_Y, e.m_X, e.m_Y));
    bolt->m_RemoveWhenFaded = true;
    KryDungeonGame::Get().InsertHudObject(bolt.Get());
    KryObj::PlaySound(kLightningSound);
}

bool KryPopeIntroCtrlObj::StealOneCard(KryDungeonBase* dungeon) {
    KryCharacter* character = KryObj::Character();
    KryPlayerObj* hero = Hero(dungeon);
    if (!character || !hero) return false;
    const u32 count = std::min<u32>(character->GetCardCount(), 32);
    IKryCard* card = nullptr;
    // Walks the first 32 card places round from a random start. Starting from 30 with 5 cards, i
    // becomes 31, which holds no card, and then 0. The 51 tries go round more than once, so a card
    // that qualifies among those places is found; with no cards the loop does not run.
    for (u32 tries = 0, i = Vek::GetRandomEngine().Next() & 31; count && tries < 51 && !card; ++tries) {
        i = (i + 1) % 32;
        IKryCard* c = i < count ? character->GetCard(i) : nullptr;
        if (c && KryObj::CardState(c) > 1) card = c;
    }
    // Made only for a card: a stolen card counts as a thing to clear.
    if (!card) return false;
    // The point handed to the card lies halfway to the hero, shifted by 30 on both axes: for a
    // controller at (100, 100) and a hero at (300, 200) it is (230, 180).
    const f32 side = hero->m_X > m_X ? 30.0f : -30.0f;
    Vek::RefPtr<KryStolenCardObj> stolen(new KryStolenCardObj());
    stolen->Init(0, KryStolenCardObj::kSingle, hero->m_X, hero->m_Y, (m_X + hero->m_X) / 2 + side,
                 (m_Y + hero->m_Y) / 2 + side);
    stolen->m_CardId = card->GetCardId();
    card->SetStolen(true);
    Unslot(character, card);
    dungeon->AddObject(stolen.Get(), false);
    return true;
}

// Undoes what Update did to the boss at the start of the countdown; a flag or controller changed
// there needs its counterpart here.
void KryPopeIntroCtrlObj::RestoreBoss(KryDungeonBase* dungeon) {
    KryMonsterObj* boss = Boss();
    if (!boss) return;
    boss->m_Flags = (boss->m_Flags & ~u32(kDungObjPlayerStep)) | kDungObjCollideWalls;
    Relocate(dungeon, boss, m_BossPos);
    boss->SetInstanceDirection(m_BossDirection);
    boss->PopAIController();
    SetLightFading(boss, false);
}

void KryPopeIntroCtrlObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    // The last step removes the controller from the level, which may drop the final reference
    // while this method still runs.
    Vek::RefPtr<KryPopeIntroCtrlObj> self(this);
    KryDungeon* level = KryObj::Level(dungeon);
    const f32 dt = level ? dungeon->m_LastScaledDt : f32(vdt);
    KryPlayerObj* hero = Hero(dungeon);
    KryMonsterObj* boss = Boss();
    const f32 before = m_Timer;
    m_Timer += dt;
    // Comparing the timer before and after the step catches the crossing once, whatever the frame
    // length. EnterStep sets the timer to 0, so this also holds on the first frame of every step
    // and stops a walking hero again each time.
    if (before <= 0 && m_Timer > 0) {
        dungeon->SetCinematicMode(true, 0);
        if (hero && hero->GetPlayerState() == KryPlayerObj::kStateWalking)
            hero->SetState(0.2f, KryPlayerObj::kStateStanding);
    }
    // A window over the level holds the voice and shows the pointer.
    const bool window = KryDungeonGame::Get().IsInGameMenuOpen();
    SetCursorHidden(!window);
    // m_VoicePaused remembers the last state, so Pause and Resume are called on a change and not
    // every frame.
    if (m_Voice && window != m_VoicePaused) {
        if (window)
            m_Voice->Pause();
        else
            m_Voice->Resume();
        m_VoicePaused = window;
    }
    // Skipping lets go of the voice, which then counts as done; the steps' minimum times still
    // have to pass.
    if (level && level->m_SkipTimer >= 5.0f && m_Voice) {
        if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
            sounds->FadeStream(m_Voice.Get(), m_Voice->GetVolume(), 0.0f, 0.5f);
        m_Voice = nullptr;
    }
    // The timer starts at exactly -2, so this runs on the first update that advances it. A loaded
    // countdown already past -2 does not come through here.
    if (before <= kStartTimer && m_Timer > kStartTimer && boss) {
        dungeon->SetCinematicMode(true, 0);
        if (hero) hero->m_Flags |= kDungObjPlayerStep;
        boss->PushAIController(new KryAIPope());
        SetLightFading(boss, true);
        // Noted before Relocate below, or RestoreBoss would bring him back to the controller's
        // place instead of his own.
        m_BossPos = boss->GetPos();
        m_BossDirection = boss->m_HierInst ? boss->m_HierInst->GetCurrentDir() : 0;
        boss->EnterState(DMS_HIDDEN, true, -1);
        if (hero) boss->SetInstanceDirection(u8(Kry::GetDirectionSector16(hero->m_X, hero->m_Y, m_X, m_Y)));
        boss->m_Flags = (boss->m_Flags | kDungObjPlayerStep) & ~u32(kDungObjCollideWalls);
        // The boss is about to stand exactly where the controller is, so the controller must stop
        // being solid first.
        m_Flags &= ~u32(kDungObjSolid);
        Relocate(dungeon, boss, GetPos());
    }
    if (m_Timer <= 0) return;
    // A paused stream does not play either, so the pause has to be ruled out before silence means
    // the end of the speech.
    const bool voiceDone = !m_Voice || (!m_VoicePaused && !m_Voice->IsPlaying());
    KryCharacter* character = KryObj::Character();
    switch (m_Step) {
        case kStart: EnterStep(kAppear); return;
        case kAppear:
            if (m_Timer > 1.0f) EnterStep(kSpeech);
            return;
        case kSpeech:
            if (m_Timer > 3.5f && voiceDone) EnterStep(kSteal);
            return;
        case kSteal: {
            if (!character || character->CountCards(2, 4, -1) == 0) {
                if (KryPopeWallObj* wall = KryPopeWallObj::Get()) dungeon->RemoveObject(wall, 0);
                EnterStep(kSpeech2);
                return;
            }
            // Crossing 0.25 s happens once in the step, so one card is taken; if none can be, the
            // second speech follows at once.
            if (before <= 0.25f && m_Timer > 0.25f && !StealOneCard(dungeon)) {
                EnterStep(kSpeech2);
                return;
            }
            if (m_Timer > 2.0f) EnterStep(character->CountCards(2, 4, -1) > 1 ? kWhirlwind : kSpeech2);
            return;
        }
        case kWhirlwind:
            // This timer is not reset on entry and begins at 0, so the first bolt falls on the
            // first frame. New ones come every 0.1 to 0.3 s until 1.4 s, and the last 0.6 s of the
            // step bring none.
            m_LightningTimer -= dt;
            if (m_Timer < 1.4f && m_LightningTimer < 0) {
                m_LightningTimer = R(0.1f, 0.3f);
                StrikeLightning();
            }
            if (m_Timer > 2.0f) EnterStep(kSpeech2);
            return;
        case kSpeech2:
            if (m_Timer > 6.0f && voiceDone) EnterStep(kLeave);
            return;
        case kLeave:
            // Gives the teleport time to show before the boss is moved back. The controller
            // removes itself last, after the boss and the cinematic mode are restored.
            if (m_Timer <= 0.75f) return;
            RestoreBoss(dungeon);
            KryDungeonGame::Get().PlayCharacterSound(3);
            dungeon->SetCinematicMode(false, 0);
            dungeon->RemoveObject(this, 0);
            return;
        default: return;
    }
}
