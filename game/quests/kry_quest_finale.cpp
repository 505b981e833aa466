/*
 * Plays the cutscene that follows the quest boss's death and tints the level's light on request of
 * the scripts. The hook installed at the end calls QuestBossDeath, which starts state 1; Update
 * then glides the camera to the boss (1), plays his death (2), glides to the staircase (3), breaks
 * its padlock and may bring an angel (4), and glides back to the hero (5). The controller is
 * itself the camera's target, so moving it moves the view. EndFinale restores camera, zoom and
 * speed, credits the kill and returns to the idle state 0.
 */
#include "game/quests/kry_quest_finale.h"

#include "engine/core/root/log.h"
#include "engine/core/root/root_hooks.h"
#include "engine/particles/particle_io.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/sound_stream.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_script_interface.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/creatures/monsters/kry_monster_boss.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_entrance_obj.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_prize_stand.h"
#include "game/quests/kry_angel.h"
#include "game/quests/kry_quest_objects.h"
#include "game/spells/kry_spell_kit.h"

#include <algorithm>

using namespace KrySpellKit;

VEK_IMPLEMENT_CLASS(KryCookQuestCtrlObj, "KryCookQuestCtrlObj",
                    Vek::ClassSpec<KryCookQuestCtrlObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

// The dungeon's record that first keeps the finale's progress.
constexpr u8 kFinaleStateVersion = 11;
// Y grows downwards, so this is a point 140 units above the boss.
const Vek::Point2D_f32 kAboveBoss{0.0f, -140.0f};

f32 Ease(f32 u) { return EaseInOut2(2.0f * std::clamp(u, 0.0f, 1.0f)); }

Vek::Point2D_f32 Mix(Vek::Point2D_f32 a, Vek::Point2D_f32 b, f32 e) {
    return {a.m_X + (b.m_X - a.m_X) * e, a.m_Y + (b.m_Y - a.m_Y) * e};
}

bool Skipping(KryDungeonBase* dungeon) {
    KryDungeon* level = Level(dungeon);
    return level && level->m_SkipTimer >= 5.0f;
}

bool Playing(Vek::SoundStream* s) { return s && s->IsPlaying(); }

// Empties the caller's own reference as well, so the voice counts as over at once while the fade
// still runs for half a second.
void FadeOut(Vek::RefPtr<Vek::SoundStream>& stream) {
    if (!stream) return;
    if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
        sounds->FadeStream(stream.Get(), stream->GetVolume(), 0.0f, 0.5f);
    stream = nullptr;
}

Vek::SoundStream* OpenVoice(const char* path, void* owner) {
    Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists();
    return sounds ? sounds->GetStream(VekString(path), owner, true, false) : nullptr;
}

void Subtitles(const char* name) {
    if (auto play = KryGetMonsterHooks().m_PlaySubtitles) play(name);
}

KryEntranceObj* Stairs(const Vek::WeakPtr<KryDungObj>& ref) { return Vek::VekCast<KryEntranceObj>(ref.Get()); }

// False without a staircase, so a level that lacks one never waits for a lock.
bool Padlocked(KryEntranceObj* stairs) { return stairs && stairs->m_LockState > 1.0f; }

Vek::Point2D_f32 HeroAim(KryDungeonBase* dungeon, Vek::Point2D_f32 fallback) {
    KryDungObj* hero = dungeon->GetPlayerObj();
    return hero ? hero->GetAimPos() : fallback;
}

}  // namespace

// A boss type belongs to a family by its single id or by a range of three: -1 and -13 give kCook,
// -2 and -16 kAntipope, -3 and -20 kArchdemon, and 5 gives kOther.
KryCookQuestCtrlObj::Family KryCookQuestCtrlObj::FamilyOf(s32 t) {
    if (t == -1 || (t >= -14 && t <= -12)) return kCook;
    if (t == -2 || (t >= -17 && t <= -15)) return kAntipope;
    if (t == -3 || (t >= -20 && t <= -18)) return kArchdemon;
    return kOther;
}

KryCookQuestCtrlObj::KryCookQuestCtrlObj() {
    m_Radius = 20.0f;
    m_Flags = 0x3940;
}

KryCookQuestCtrlObj::~KryCookQuestCtrlObj() = default;

KryMonsterObj* KryCookQuestCtrlObj::Boss() const { return Vek::VekCast<KryMonsterObj>(m_Boss.Get()); }

void KryCookQuestCtrlObj::SetBoss(KryDungObj* obj) { m_Boss.Reset(Vek::VekCast<KryMonsterObj>(obj)); }

void KryCookQuestCtrlObj::MapGenNotify(Vek::Object*, KryDungeonBase* dungeon, s32) {
    // Searches as long as the boss or the staircase is unset, and takes the first monster with
    // boss data within 200 units.
    if (!dungeon || (m_Boss.Get() && m_Staircase.Get())) return;
    std::vector<Vek::WeakPtr<KryDungObj>> near;
    dungeon->CollectMonsterRefsInRadius(m_X, m_Y, 200.0f, 0, near);
    for (const Vek::WeakPtr<KryDungObj>& ref : near)
        if (auto* m = Vek::VekCast<KryMonsterObj>(ref.Get()); m && m->m_BossData) {
            m_Boss.Reset(m);
            return;
        }
}

void KryCookQuestCtrlObj::NotifyStartGame(KryDungeonBase* dungeon) {
    if (!dungeon) return;
    KryEntranceObj* found = nullptr;
    dungeon->ForEachObject([&](KryDungObj* o) {
        auto* e = Vek::VekCast<KryEntranceObj>(o);
        const f32 dx = o->m_X - m_StaircasePos.m_X, dy = o->m_Y - m_StaircasePos.m_Y;
        // Takes the first entrance of kind 0 within 200 units of the stored place. If there is
        // none, the camera still glides to m_StaircasePos and the lock steps are passed over.
        if (!found && e && e->m_Kind == 0 && dx * dx + dy * dy <= 200.0f * 200.0f) found = e;
    });
    m_Staircase.Reset(found);
}

bool KryCookQuestCtrlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon) || !SerializeRef(dungeon, ser, m_Boss)) return false;
    Vek::BlockIO io(ser);
    io.Point(m_StaircasePos).ColorValue(m_FromColor).ColorValue(m_ToColor);
    io.F32(m_ColorizeStrength).F32(m_ColorBlend).U8(m_ColorizeOn).Point(m_AngelPos);
    // Older records end here and leave the finale's fields as they are. The order of the fields
    // above and below is the saved format, so new ones belong at the end behind a version test of
    // their own.
    if (RecordVersion(dungeon) < kFinaleStateVersion) return io.Ok();
    // The finale's progress: a level saved during it still ends it and
    // credits the kill. The glides start over from the current state.
    s32 state = m_State;
    // Read into a local, so that a state out of range never reaches m_State; it becomes 0, the
    // idle state.
    io.S32(state).S32(m_BossType).Point(m_DeathPos).F32(m_SavedZoom).Bool(m_Credited);
    if (!io.Ok()) return false;
    if (io.Loading()) {
        if (state < 0 || state > 5) {
            Vek::Log(Vek::kLogError, "Quest finale: wrong state set!");
            state = 0;
        }
        // The camera glides between these places at the saved zoom.
        if (!KrySavedRange(true, "KryCookQuestCtrlObj::Serialize")
                 .Real("zoom", m_SavedZoom, 0.01f, 100.0f)
                 .Place("death", m_DeathPos)
                 .Place("staircase", m_StaircasePos)
                 .Place("angel", m_AngelPos)
                 .Ok())
            return false;
        m_State = state;
        m_StateTime = 0;
        m_ColorizeStrength = std::clamp(m_ColorizeStrength, 0.0f, 1.0f);
        m_ColorBlend = std::clamp(m_ColorBlend, 0.0f, 1.0f);
    }
    return true;
}

void KryCookQuestCtrlObj::QuestDungLightColorizeEnable(Vek::Color color) {
    // With a tint already showing, the blend starts from the colour of the moment, so nothing
    // jumps. Otherwise both ends get the new colour and the strength rises from 0, which fades the
    // tint in.
    if (m_ColorizeStrength > 0) {
        m_FromColor = CurrentColor();
        m_ToColor = color;
        m_ColorBlend = 0;
    } else {
        m_FromColor = m_ToColor = color;
        m_ColorizeStrength = 0;
        m_ColorBlend = 1.0f;
    }
    m_ColorizeOn = 1;
}

KryQuestBossCorpse* KryCookQuestCtrlObj::SpawnQuestBossCorpse(KryDungeonBase* dungeon, s32 bossType, f32 x, f32 y) {
    if (!dungeon) return nullptr;
    Vek::RefPtr<KryQuestBossCorpse> corpse(new KryQuestBossCorpse(u32(bossType), 0.25f));
    corpse->SetupFromBossId(u32(bossType));
    corpse->SetPos(x, y);
    corpse->m_Radius = 25.0f;
    corpse->m_Flags = 0x908 | kDungObjPlayerStep;
    if (corpse->m_Delay <= 0) corpse->Appear(dungeon);
    // The level keeps the corpse alive once it is added; if the level refuses it, the local
    // reference ends it and the caller gets null.
    return dungeon->AddObject(corpse.Get(), false) ? corpse.Get() : nullptr;
}

void KryCookQuestCtrlObj::QuestBossDeath() {
    KryMonsterObj* boss = Boss();
    if (!boss) {
        Vek::Log(Vek::kLogError, "Quest Boss Death: No monster!");
        return;
    }
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    if (!dungeon) return;
    dungeon->StartCameraBlend(8.0f, 2.0f, 120.0f, 120.0f);
    dungeon->SetCinematicMode(true, 0);
    // The game is marked at once, while the character's credit waits for EndFinale.
    if (KryCharacter* ch = Character())
        if (KryFlexiGame* game = ch->GetOpenGame()) game->SetQuestBossDefeated();
    const s32 type = boss->m_BossData ? boss->m_BossData->m_BossId : m_BossType;
    KryQuestBossCorpse* corpse = SpawnQuestBossCorpse(dungeon, type, boss->m_X, boss->m_Y);
    m_Corpse.Reset(corpse);
    // The corpse is made now but stays frozen and undrawn until the death voice has ended, or at
    // the latest until EndFinale.
    if (corpse) corpse->m_NoUpdate = corpse->m_NoDraw = true;
    if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
        sounds->PlayStream(1.0f, VekString("sound_kry\\jingle_quest_boss.ogg"), 0);
    if (IsInGrid())
        dungeon->MoveObject(this, f32(dungeon->m_CameraX) - m_X, f32(dungeon->m_CameraY) - m_Y);
    else
        SetPos(f32(dungeon->m_CameraX), f32(dungeon->m_CameraY));
    // Must be read before state 1 starts changing the zoom; EndFinale goes back to this value.
    m_SavedZoom = dungeon->m_Zoom1;
    dungeon->m_CameraTarget.Reset(this);
    boss->m_Flags |= kDungObjPlayerStep;
    if (auto* hero = Vek::VekCast<KryPlayerObj>(dungeon->GetPlayerObj()))
        hero->SetDirection(Kry::GetDirectionSector16(boss->m_X, boss->m_Y, hero->m_X, hero->m_Y));
    m_BossType = type;
    // Copied, because UpdateDeath lets go of the boss while the later glides still start from this
    // place.
    m_DeathPos = boss->GetPos();
    m_Credited = false;
    m_State = 1;
    m_StateTime = 0;
}

// States 2 and 5 have entry actions; 3 and 4 have none, and UpdateState sets those directly. State
// 2 chooses its voice by m_BossType, which must be set before.
void KryCookQuestCtrlObj::SetState(s32 state) {
    if (state < 0 || state > 5) {
        Vek::Log(Vek::kLogError, "Quest finale: wrong state set!");
        return;
    }
    m_State = state;
    m_StateTime = 0;
    if (state == 5) {
        if (KryDungeonBase* dungeon = KryDungeonBase::GetCurrent()) dungeon->StartCameraBlend(3.0f, 2.0f, 0, 0);
        return;
    }
    if (state != 2) return;
    static const char* const kVoices[3][2] = {{"voices\\cook_death.ogg", "cook_death"},
                                              {"voices\\antipope_death.ogg", "antipope_death"},
                                              {"voices\\archdemon_death.ogg", "archdemon_death"}};
    const Family f = FamilyOf(m_BossType);
    const auto& voice = kVoices[f == kCook ? 0 : f == kAntipope ? 1 : 2];
    Subtitles(voice[1]);
    KryMonsterObj* boss = Boss();
    Vek::SoundStream* stream = OpenVoice(voice[0], this);
    // Kept in the boss's data, where UpdateDeath watches for its end. Without a stream the
    // subtitles just started are stopped again.
    if (boss && boss->m_BossData) boss->m_BossData->m_IntroVoice = stream;
    if (stream)
        stream->Play(false, 1, false);
    else
        KryDungeonGame::Get().StopSubtitles();
}

void KryCookQuestCtrlObj::Glide(KryDungeonBase* dungeon, Vek::Point2D_f32 target) {
    // An object in the grid has to move through the level, which takes an offset and not a target;
    // outside it the position can be set directly.
    if (IsInGrid())
        dungeon->MoveObject(this, target.m_X - m_X, target.m_Y - m_Y);
    else
        SetPos(target.m_X, target.m_Y);
}

void KryCookQuestCtrlObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    // Cinematics run on the level's frame step (faster while skipping).
    const f32 dt = Level(dungeon) ? dungeon->m_LastScaledDt : f32(vdt);
    UpdateState(dt, dungeon);
    // Strength and blend change by 1 per second, so a tint fades in or out, and one colour turns
    // into the next, within a second.
    m_ColorizeStrength = std::clamp(m_ColorizeStrength + (m_ColorizeOn ? dt : -dt), 0.0f, 1.0f);
    m_ColorBlend = std::clamp(m_ColorBlend + dt, 0.0f, 1.0f);
}

void KryCookQuestCtrlObj::UpdateState(f32 dt, KryDungeonBase* dungeon) {
    KryMonsterObj* boss = Boss();
    KryEntranceObj* stairs = Stairs(m_Staircase);
    const bool skip = Skipping(dungeon);
    // Read anew each frame, so the glides from and to the hero follow him if he moves.
    const Vek::Point2D_f32 hero = HeroAim(dungeon, GetPos());
    const Vek::Point2D_f32 overBoss{m_DeathPos.m_X + kAboveBoss.m_X, m_DeathPos.m_Y + kAboveBoss.m_Y};
    switch (m_State) {
        case 0:
            // While idle the padlock is opened once the boss is dead or gone, and the controller
            // follows a boss that is still there.
            if (boss && boss->IsDead() && Padlocked(stairs)) stairs->BreakLock();
            if (boss && boss->IsTriggered()) {
                dungeon->m_WindowCountdown = 1.0f;
                dungeon->m_WindowMargin = 1000;
            }
            if (!boss && Padlocked(stairs)) stairs->BreakLock();
            if (boss && IsInGrid()) Glide(dungeon, boss->GetRenderPos());
            return;
        case 1: {
            // Half the step makes the glide last 2 s. Halfway in effect, with e = 0.5 and a saved
            // zoom of 1.0, the speed is 0.75 and the zoom 1.25. The end values are set outright,
            // since the last frame can overshoot.
            m_StateTime += dt * 0.5f;
            if (m_StateTime >= 1.0f) {
                dungeon->m_GameSpeedFactor = 0.5f;
                dungeon->m_Zoom1 = 1.5f;
                SetState(2);
                return;
            }
            const f32 e = Ease(m_StateTime);
            Glide(dungeon, Mix(hero, overBoss, e));
            dungeon->m_GameSpeedFactor = 0.5f + 0.5f * (1.0f - e);
            dungeon->m_Zoom1 = m_SavedZoom + (1.5f - m_SavedZoom) * e;
            return;
        }
        case 2:
            UpdateDeath(dt, dungeon, skip);
            if (m_StateTime >= 1.0f) {
                m_State = 3;
                m_StateTime = 0;
            }
            return;
        case 3: {
            m_StateTime += dt * 0.5f;
            if (m_StateTime >= 1.0f) {
                dungeon->m_GameSpeedFactor = 1.0f;
                dungeon->m_Zoom1 = 1.0f;
                m_State = 4;
                m_StateTime = 0;
                return;
            }
            const f32 e = Ease(m_StateTime);
            Glide(dungeon, Mix(overBoss, m_StaircasePos, e));
            // The reverse of state 1: the speed climbs from 0.5 to 1 and the zoom falls from 1.5
            // to 1 on the way to the staircase.
            dungeon->m_GameSpeedFactor = 0.5f + 0.5f * e;
            dungeon->m_Zoom1 = 1.5f - 0.5f * e;
            return;
        }
        case 4:
            dungeon->m_Zoom1 = 1.0f;
            // Comes back each frame until the lock is open. Then m_StateTime runs to 1 at half
            // rate, which leaves the view on the stairs for 2 s.
            if (stairs && Padlocked(stairs)) {
                stairs->BreakLock();
                return;
            }
            if (m_StateTime < 1.0f) {
                m_StateTime += dt * 0.5f;
                return;
            }
            if (FamilyOf(m_BossType) == kArchdemon) {
                UpdateAngel(dungeon, skip);
                return;
            }
            SetState(5);
            return;
        case 5: {
            m_StateTime += dt * 0.5f;
            if (m_StateTime >= 1.0f) {
                EndFinale(dungeon);
                return;
            }
            const f32 e = Ease(m_StateTime);
            Glide(dungeon, Mix(m_StaircasePos, hero, e));
            dungeon->m_Zoom1 = 1.0f + (m_SavedZoom - 1.0f) * e;
            return;
        }
        default: Vek::Log(Vek::kLogError, "Quest finale: wrong state!"); return;
    }
}

void KryCookQuestCtrlObj::UpdateDeath(f32 dt, KryDungeonBase* dungeon, bool skip) {
    if (skip) FadeOut(m_Voice);
    dungeon->m_Zoom1 = 1.5f;
    KryMonsterObj* boss = Boss();
    // Points into the boss's data and is null once the boss has been let go. While it holds a
    // voice, the method watches that voice and m_StateTime stands still.
    Vek::RefPtr<Vek::SoundStream>* slot = boss && boss->m_BossData ? &boss->m_BossData->m_IntroVoice : nullptr;
    if (slot && *slot) {
        if (skip && (*slot)->IsPlaying()) {
            // Skipped: the corpse waits for the end of the finale.
            FadeOut(*slot);
            m_VoicePaused = false;
            return;
        }
        // Silence counts as the end just when the voice is not paused, or opening a menu would cut
        // the speech short.
        if (!m_VoicePaused && !Playing(slot->Get())) {
            *slot = nullptr;
            m_VoicePaused = false;
            if (auto* corpse = Vek::VekCast<KryQuestBossCorpse>(m_Corpse.Get())) corpse->m_NoUpdate = corpse->m_NoDraw = false;
            // Done after the slot is cleared, because the slot lies in the boss's data. From here
            // Boss() is null, so the next updates run the time below.
            m_Boss.Reset(nullptr);
        } else if (KryDungeonGame::Get().IsInGameMenuOpen()) {
            if (!m_VoicePaused) (*slot)->Pause();
            m_VoicePaused = true;
        } else if (!skip && m_VoicePaused) {
            (*slot)->Resume();
            m_VoicePaused = false;
        }
        return;
    }
    if (m_StateTime >= 1.0f) return;
    const Family f = FamilyOf(m_BossType);
    const f32 before = m_StateTime;
    // The cook's shake covers the last quarter and dies away: 1.0 at 0.75, 0.4 at 0.9 and nothing
    // at the end.
    if (f == kCook && before > 0.75f) dungeon->SetEarthshake(std::max(0.0f, 4.0f * (1.0f - before)));
    // The rates are 0.1, 0.25 and 0.5 a second, so this part lasts 10 s for the cook, 4 s for the
    // archdemon and 2 s for the others.
    m_StateTime += dt * 0.5f * (f == kCook ? 0.2f : f == kArchdemon ? 0.5f : 1.0f);
    // Passes once, on the frame that crosses 0.2, which is about 0.8 s in.
    if (f != kArchdemon || before > 0.2f || m_StateTime <= 0.2f) return;
    // The archdemon's fall wakes the urns and sends a wave through the level.
    dungeon->ForEachObject([&](KryDungObj* o) {
        const f32 dx = o->m_X - m_X, dy = o->m_Y - m_Y;
        if (Vek::VekCast<KryArchUrnObj>(o) && dx * dx + dy * dy <= 3000.0f * 3000.0f)
            o->m_Flags &= ~u32(kDungObjNeverTarget);
    });
    Vek::RefPtr<KryShockwave2Obj> wave(new KryShockwave2Obj);
    wave->Setup(dungeon, 17, 7, 0, 1, 2, 0.0f, 2500.0f, 0.0f, -1.0f, m_X, m_Y);
    wave->m_Flags |= 0x3000;
    dungeon->AddObject(wave.Get(), false);
}

void KryCookQuestCtrlObj::UpdateAngel(KryDungeonBase* dungeon, bool skip) {
    // The caller gets here with m_StateTime at 1 or more. Raising it to 2 marks the angel as sent,
    // so it is not sent again even when neither the voice nor the angel could be made.
    if (!m_Voice && !m_AngelObj.Get() && m_StateTime < 2.0f) {
        // The first frame: the angel lands and speaks.
        dungeon->StartCameraBlend(3.0f, 2.0f, 0, 0);
        m_StateTime = 2.0f;
        Vek::RefPtr<KryAngelObj> angel(new KryAngelObj());
        angel->Init(m_AngelPos.m_X, m_AngelPos.m_Y);
        angel->EnterState(KryAngelObj::kLanding);
        if (dungeon->AddObject(angel.Get(), false)) m_AngelObj.Reset(angel.Get());
        m_Voice = OpenVoice("voices\\angel_5.ogg", this);
        if (m_Voice) m_Voice->Play(false, 1, false);
        Subtitles("angel_5");
        return;
    }
    if (skip)
        FadeOut(m_Voice);
    else if (Playing(m_Voice.Get()))
        return;
    // Reached when the voice has ended, was skipped or never opened; without a sound manager the
    // angel takes off on the next update.
    m_Voice = nullptr;
    if (auto* angel = Vek::VekCast<KryAngelObj>(m_AngelObj.Get())) angel->EnterState(KryAngelObj::kTakeOff);
    SetState(5);
}

void KryCookQuestCtrlObj::Credit() {
    if (m_Credited) return;
    // Set before the character is told and saved with the level, so the kill counts once even if
    // the level is saved and loaded afterwards.
    m_Credited = true;
    if (KryCharacter* ch = Character()) ch->QuestBossKilledNotify(m_BossType);
}

void KryCookQuestCtrlObj::EndFinale(KryDungeonBase* dungeon) {
    dungeon->m_CameraTarget.Reset(dungeon->GetPlayerObj());
    dungeon->m_Zoom1 = m_SavedZoom;
    dungeon->m_GameSpeedFactor = 1.0f;
    KryDungeonGame& game = KryDungeonGame::Get();
    if (f32 shown = 0; game.GetLowerBarShown(shown)) game.LowerBarHide(0);
    // After a skip UpdateDeath left the corpse frozen and hidden, so it is released here too.
    if (auto* corpse = Vek::VekCast<KryQuestBossCorpse>(m_Corpse.Get())) {
        corpse->m_Flags &= ~u32(kDungObjPlayerStep);
        corpse->m_NoUpdate = corpse->m_NoDraw = false;
    }
    Credit();
    m_State = 0;
    m_StateTime = 0;
    static const u32 kComments[3] = {54, 55, 56};
    // kOther has no entry in the table and must be kept from indexing it.
    if (const Family f = FamilyOf(m_BossType); f != kOther) game.PlayCharacterSound(kComments[f]);
    dungeon->StartCameraBlend(3.0f, 2.0f, 0, 0);
    dungeon->SetCinematicMode(false, 0);
}

namespace {

void QuestBossDied(KryMonsterObj* monster) {
    KryCookQuestCtrlObj* finale = KryCookQuestCtrlObj::Get();
    if (!finale || !monster || !monster->m_BossData) return;
    // QuestBossDeath takes the boss from the controller, so he has to be set first.
    finale->SetBoss(monster);
    finale->QuestBossDeath();
}

bool HoldsAfterDeath(KryMonsterObj* monster) {
    const KryCookQuestCtrlObj* finale = KryCookQuestCtrlObj::Get();
    return finale && finale->HoldsAfterDeath(monster);
}

void ScriptColorizeEnable(AngelScript::asIScriptGeneric* gen) {
    KryCookQuestCtrlObj* finale = KryCookQuestCtrlObj::Get();
    if (!finale) {
        Vek::Log(Vek::kLogWarning, "Script: dungeon light colorize failed (1)");
        return;
    }
    // The cast relies on the parameter being declared as a Color in KryInstallQuestFinale; change
    // both together.
    finale->QuestDungLightColorizeEnable(*static_cast<Vek::Color*>(gen->GetArgObject(0)));
}

void ScriptColorizeDisable(AngelScript::asIScriptGeneric*) {
    KryCookQuestCtrlObj* finale = KryCookQuestCtrlObj::Get();
    if (!finale) {
        Vek::Log(Vek::kLogWarning, "Script: dungeon light colorize failed (2)");
        return;
    }
    finale->QuestDungLightColorizeDisable();
}

KryDungObj* CrashUrn(KryDungObj* obj, KryDungeonBase* dungeon) {
    auto* urn = Vek::VekCast<KryArchUrnObj>(obj);
    return urn ? urn->Crush(dungeon, false, true) : nullptr;
}

}  // namespace

void KryInstallQuestFinale() {
    // SetHookIfEmpty leaves a handler that is already in place, so whoever installs first keeps
    // the hook.
    Vek::SetHookIfEmpty(KryGetDungeonHooks().m_CrashUrn, &CrashUrn);
    KryScript::Bind("", "void QuestDungLightColorizeEnable(Color)", &ScriptColorizeEnable);
    KryScript::Bind("", "void QuestDungLightColorizeDisable()", &ScriptColorizeDisable);
    KryMonsterHooks& h = KryGetMonsterHooks();
    Vek::SetHookIfEmpty(h.m_StoryBossDied, &QuestBossDied);
    Vek::SetHookIfEmpty(h.m_QuestHoldsAfterDeath, &HoldsAfterDeath);
}
