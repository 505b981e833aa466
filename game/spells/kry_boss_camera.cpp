/*
 * Plays a boss's entry as five states, 0 to 4, with m_Phase running from 0 to 1 in each. Init
 * saves the zoom, puts the dungeon in cinematic mode and enters state 0; NextState does the
 * one-off work on entering a state, and Update advances the phase, moves this object between hero
 * and boss and writes the zoom and light factor. State 4 ends by removing the object. Shutdown
 * then undoes whatever the sequence changed, from whichever state it was in, and hands the
 * remaining queue to the next boss's controller.
 */
#include "game/spells/kry_boss_camera.h"

#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/sound_stream.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/creatures/monsters/kry_monster_boss.h"
#include "game/creatures/monsters/kry_monster_casting_obj.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/kry_monster_type_data.h"
#include "game/creatures/movers/action_movers.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/objects/kry_level_objects.h"
#include "game/spells/kry_spell_kit.h"

#include <algorithm>

using namespace KrySpellKit;

VEK_IMPLEMENT_CLASS(KryCamCtrlBossFight, "KryCamCtrlBossFight",
                    Vek::ClassSpec<KryCamCtrlBossFight>().UnnamedOnly().Base<KryDungObj>())

namespace {

KryMonsterObj* AsMonster(KryDungObj* obj) { return Vek::VekCast<KryMonsterObj>(obj); }

// Null counts as not alive, so callers may pass the result of a weak reference or a failed cast
// directly.
bool Alive(KryDungObj* obj) { return obj && !obj->IsDead(); }

// A bubble of the boss's cast is still charging.
bool IsCharging(KryMonsterObj* boss) {
    // No boss, or no casting object of this class, means not charging, so state 2 isn't held up by
    // it.
    auto* cast = boss ? Vek::VekCast<KryMonsterCastingObj>(boss->m_CastingObj.Get()) : nullptr;
    if (!cast) return false;
    for (const Vek::RefPtr<KrySkillBubble>& b : cast->m_Bubbles)
        if (b && b->m_State == 0) return true;
    return false;
}

bool IsSpecialBoss(KryMonsterObj* boss) {
    return boss && boss->m_BossData && KryIsStoryBoss(boss->m_BossData->m_BossId);
}

// Takes the phase of 0 to 1; the helper is handed twice that, 0 to 2.
f32 EaseInOut(f32 p) { return EaseInOut2(2.0f * p); }

}  // namespace

KryCamCtrlBossFight::KryCamCtrlBossFight() {
    m_Flags = 0x3840;
    m_Radius = 20.0f;
}

KryCamCtrlBossFight::~KryCamCtrlBossFight() = default;

void KryCamCtrlBossFight::Init(KryDungObj* boss, f32 x, f32 y) {
    m_Boss.Reset(boss);
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    // Read before Update first writes m_Zoom1: states 1 and 3 blend from and to this value, and
    // Shutdown restores it.
    m_SavedZoom = dungeon ? dungeon->m_Zoom1 : 1.0f;
    SetPos(x, y);
    if (dungeon) {
        dungeon->SetCinematicMode(true, 0);
        dungeon->StartCameraBlend(10.0f, 1.0f, 70.0f, 70.0f);
        // The level darkens by the light factors of its forced-active objects.
        dungeon->AddForcedActiveObj(this);
    }
    // Must precede NextState, since entering state 0 fades the level music out only if m_Jingle is
    // already set. Story bosses and monsters without boss data get no jingle.
    if (KryMonsterObj* m = AsMonster(boss); m && m->m_BossData && !IsSpecialBoss(m)) StartJingle(dungeon);
    // Takes m_State from its initial -1 to 0 and runs that state's entry work.
    NextState();
}

void KryCamCtrlBossFight::StartJingle(KryDungeonBase* dungeon) {
    KryMonsterObj* boss = AsMonster(m_Boss.Get());
    KryvaneGame* game = KryvaneGame::Get();
    Vek::DataMatrix* bosses = game ? game->m_BossesTable.Get() : nullptr;
    if (!boss || !boss->m_BossData || !bosses) return;
    // The row key is the stage id as decimal text; the longest 32-bit value has 10 digits, which
    // fits with its terminator.
    char row[16];
    std::snprintf(row, sizeof(row), "%u", boss->m_BossData->GetCurrentStageId());
    const s32 r = bosses->GetRow(row, true), c = bosses->GetCol("jingle");
    // An empty cell is no jingle (the table's default text is no file).
    if (r < 0 || c < 0 || bosses->IsCellEmpty(r, c) || !bosses->IsCellOfType(r, c, Vek::DataMatrix::kCellText)) return;
    const VekString file(bosses->GetString(r, c));
    if (file.empty()) return;
    Vek::SoundStream* stream = Vek::SoundManager::Get()->GetStream(file, dungeon, false, false);
    // Stays null when no stream was made, and later code takes a null m_Jingle to mean that the
    // level music was never faded out.
    m_Jingle = stream;
    if (!stream) return;
    stream->Play(true, 1);
    // Starts silent; state 1 raises the volume with its phase and state 3 lowers it again.
    stream->SetVolume(0);
}

// Both ends are inclusive. Tier 5 gives 3 to 4 at difficulty 0 and 5 to 6 at any other; at
// difficulty 0, tier 3 gives 1 to 2, tier 2 exactly 1, and lower tiers 0.
void KryCamCtrlBossFight::GetBlockRange(u8 difficulty, u8 tier, s32& min, s32& max) {
    if (difficulty != 0) {
        min = tier;
        max = tier + 1;
    } else if (tier > 2) {
        min = tier - 2;
        max = tier - 1;
    } else {
        min = max = tier == 2 ? 1 : 0;
    }
}

// Draws the cards by weighted lot, stores their ids in the boss's data, then starts the visual
// sequence if its hook is there. The ids are stored first, so the block stands even when no
// sequence can be shown.
void KryCamCtrlBossFight::BlockCards(KryDungeonBase* dungeon) {
    KryCharacter* ch = Character();
    KryFlexiGame* game = ch ? ch->GetOpenGame() : nullptr;
    const u8 tier = OpenGameTier();
    if (!ch || !game || tier < 2) return;
    s32 min = 0, max = 0;
    GetBlockRange(ch->m_Difficulty, tier, min, max);
    // An inclusive draw: a range of 3 to 4 adds 0 or 1 to 3. The inner max keeps the divisor from
    // being zero.
    s32 n = min + s32(Vek::GetRandomEngine().Next() % u32(std::max(max - min + 1, 1)));
    s32 blocked = 0;
    const u32 count = ch->GetCardCount();
    for (u32 i = 0; i < count; ++i)
        if (IKryCard* c = ch->GetCard(i); c && c->IsBossBlocked()) ++blocked;
    // Cards already blocked beyond four lower the number by one for every two: 6 or 7 blocked take
    // off 1, 8 take off 2. The next line still leaves at least one.
    if (blocked > 4) n -= (blocked - 4) / 2;
    n = std::max(1, n);
    // The slots that the hero's cards secure this frame.
    KryvaneGame* root = KryvaneGame::Get();
    // The range test comes first because the slot is added to a record index; a card outside slots
    // 0 to 9 is never secured.
    auto secured = [root](s8 slot) {
        return root && slot >= 0 && slot < 10 &&
               root->m_PassiveBonus.Int(KryPassiveBonusRecord::kSecuredSlots + u32(slot)) >= 1;
    };
    // Each id appears once per lot. An imposed card gets one lot, another card two, and four if it
    // also sits in a slot.
    std::vector<u32> ids;
    for (u32 i = 0; i < count; ++i) {
        IKryCard* c = ch->GetCard(i);
        // Cards already blocked, or with a variant state of 0 or 1, take no part in the draw.
        if (!c || c->IsBossBlocked() || VariantState(c) <= 1) continue;
        const s8 slot = c->GetSlot();
        if (secured(slot)) continue;
        const u32 id = c->GetCardId();
        ids.push_back(id);
        if (!c->IsImposed()) {
            ids.push_back(id);
            if (slot >= 0) ids.insert(ids.end(), 2, id);
        }
    }
    // A Fisher-Yates shuffle from the back: position i - 1 swaps with a random index from 0 to i -
    // 1.
    for (size_t i = ids.size(); i > 1; --i) std::swap(ids[i - 1], ids[Vek::GetRandomEngine().Next() % i]);
    std::vector<u32> chosen;
    // Only the first lot of each id counts, so more lots make an early place likelier but can't
    // block a card twice. Shuffled lots 7, 3, 7, 9 give 7, 3, 9, and with n = 2 the cards 7 and 3
    // are blocked.
    for (u32 id : ids)
        if (std::find(chosen.begin(), chosen.end(), id) == chosen.end()) chosen.push_back(id);
    if (chosen.size() > size_t(n)) chosen.resize(size_t(n));
    KryMonsterObj* boss = AsMonster(m_Boss.Get());
    for (u32 id : chosen) {
        if (ch->GetCardById(id) && Alive(boss) && boss->m_BossData)
            boss->m_BossData->m_BlockedCards.push_back(id);
        else
            Vek::Log(Vek::kLogError, "Card blocking logic error");
    }
    const KryGameHooks& hooks = KryGetGameHooks();
    if (hooks.m_CardDisableSequenceExists && hooks.m_CardDisableSequenceExists()) {
        Vek::Log(Vek::kLogError, "Card blocking logic error - visual disabler already exists");
        return;
    }
    if (!hooks.m_StartCardDisableSequence) return;
    KryDungeonBase::PlaySoundFile("sound_kry\\cursed_chest\\open.ogg");
    // Once the sequence has started, the boss loses its player-step flag; Update sets it again
    // when state 2 ends.
    if (hooks.m_StartCardDisableSequence(chosen, boss) && boss) boss->m_Flags &= ~u32(kDungObjPlayerStep);
    (void)dungeon;
}

// Moves on one state, restarts the phase and runs the entry work of the new state. The clamp makes
// 4 the last state, so another call there would repeat its entry work.
void KryCamCtrlBossFight::NextState() {
    m_State = std::clamp(m_State + 1, 0, 4);
    m_Phase = 0;
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    KryDungeon* level = Level(dungeon);
    KryDungObj* boss = m_Boss.Get();
    KryDungObj* hero = dungeon ? dungeon->GetPlayerObj() : nullptr;
    // Done at every state change, so the hero's facing is renewed if the boss has moved since the
    // last one.
    if (Alive(boss))
        if (auto* player = Vek::VekCast<KryPlayerObj>(hero))
            player->SetDirection(Kry::GetDirectionSector16(boss->m_X, boss->m_Y, hero->m_X, hero->m_Y));
    switch (m_State) {
        case 0:
            // Without a jingle the level music plays on; state 4 and Shutdown bring it back under
            // the same condition.
            if (m_Jingle && level) level->FadeLevelMusic(0, 0.25f);
            if (Alive(boss) && dungeon) {
                // This flag and the forced-active entry are a pair that state 4 and Shutdown both
                // take back; a new way out of the sequence must do so too.
                boss->m_Flags |= kDungObjPlayerStep;
                dungeon->AddForcedActiveObj(boss);
                Vek::RefPtr<KryLightFXObj> light(new KryLightFXObj);
                light->Init(2.0f, -1.0f, 1.3333334f, 1.0f, Vek::Color(0x80B9E1FFu));
                light->SetPos(boss->m_X, boss->m_Y + 1.0f);
                light->m_Flags |= kDungObjPlayerStep;
                // The reference is kept only if the dungeon took the light; state 3 and Shutdown
                // use it to set the duration to 0.
                if (dungeon->AddObject(light.Get(), false)) m_Light.Reset(light.Get());
            }
            break;
        case 1: break;
        case 2: BlockCards(dungeon); break;
        case 3:
            if (auto* light = Vek::VekCast<KryLightFXObj>(m_Light.Get())) light->SetDuration(0);
            if (dungeon) dungeon->StartCameraBlend(12.0f, 1.0f, 0, 0);
            break;
        case 4:
            if (Alive(boss) && dungeon) {
                boss->m_Flags &= ~u32(kDungObjPlayerStep);
                dungeon->RemoveForcedActiveObj(boss);
            }
            // With bosses still queued, cinematic mode stays on and the music stays down, because
            // Shutdown goes straight on to the next sequence.
            if (m_BossQueue.empty() && dungeon) {
                dungeon->SetCinematicMode(false, 0);
                if (m_Jingle && level) level->FadeLevelMusic(1.0f, 0.25f);
            }
            break;
        default: Vek::Log(Vek::kLogError, "Boss Fight: wrong state!"); break;
    }
}

Vek::Point2D_f32 KryCamCtrlBossFight::GetBossFocus() const {
    KryDungObj* boss = m_Boss.Get();
    if (!boss) return GetPos();
    const Vek::Point2D_f32 p = boss->GetAimPos();
    return {p.m_X, p.m_Y - 120.0f};
}

// The local z collects this frame's zoom and is written at the very end. Branches that return
// early must therefore set m_Zoom1 themselves where it matters.
void KryCamCtrlBossFight::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    // Full light is the default for each frame; states 1 to 3 override it.
    m_LightFactor = 1.0f;
    f32 z = m_SavedZoom;
    KryDungObj* boss = m_Boss.Get();
    KryMonsterObj* monster = AsMonster(boss);
    auto* hero = Vek::VekCast<KryPlayerObj>(dungeon->GetPlayerObj());
    const bool alive = Alive(boss);
    if (alive && monster) {
        // A cast object is adopted when charging begins and none is held. Shutdown uses the stored
        // reference to clear the flag set here.
        if (IsCharging(monster) && !m_Casting.Get()) {
            if (KryDungObj* cast = monster->m_CastingObj.Get()) {
                cast->m_Flags |= kDungObjPlayerStep;
                dungeon->AddForcedActiveObj(cast);
                m_Casting.Reset(cast);
            }
        }
        const bool casting =
            monster->m_HierInst && monster->m_HierInst->FindMoverByClass(KryMonsterCastMover::StaticGetClass());
        // The landing shake comes once per sequence, after state 0, when the monster's state is 0
        // and no cast mover is running.
        if (!m_Landed && m_State > 0 && monster->m_State == 0 && !casting) {
            // Strength grows with the boss's radius: 0.125 up to radius 25, 1.125 at 62.5, and
            // 2.125 from 100 on.
            dungeon->AddEarthshake(std::clamp((boss->m_Radius - 25.0f) / 75.0f, 0.0f, 1.0f) * 2.0f + 0.125f);
            m_Landed = true;
        }
    }
    auto target = [&]() {
        if (alive && hero) hero->m_Target.Reset(boss);
    };
    // MoveObject is given an offset, so the wanted point is turned into a difference from the
    // current position.
    auto moveTo = [&](Vek::Point2D_f32 p) {
        if (IsInGrid()) dungeon->MoveObject(this, p.m_X - m_X, p.m_Y - m_Y);
    };
    switch (m_State) {
        case 0:
            // At 8 per second this state lasts about an eighth of a second.
            m_Phase += 8.0f * dt;
            if (m_Phase > 1.0f) NextState();
            // The limit is a squared distance: the hero targets the boss within 500 units.
            if (alive && hero && Level(dungeon) && Level(dungeon)->DistanceSqToPlayer(boss) < 250000.0f) target();
            break;
        case 1:
            // Half a phase per second makes the flight to the boss two seconds long.
            m_Phase += 0.5f * dt;
            if (m_Jingle) m_Jingle->SetVolume(std::clamp(m_Phase, 0.0f, 1.0f));
            if (m_Phase >= 1.0f) {
                NextState();
                // The end values of the flight are set exactly here, since the return skips the
                // zoom write at the bottom.
                m_LightFactor = 0;
                dungeon->m_Zoom1 = kBossZoom;
                return;
            }
            if (alive && hero) {
                const Vek::Point2D_f32 a = hero->GetAimPos(), b = GetBossFocus();
                const f32 e = EaseInOut(m_Phase);
                moveTo({a.m_X + (b.m_X - a.m_X) * e, a.m_Y + (b.m_Y - a.m_Y) * e});
                // With a saved zoom of 1.0 and e at 0.5, the zoom is 1.0 + 0.33 * 0.5 = 1.165,
                // while the light factor has dropped to 0.5.
                z = m_SavedZoom + (kBossZoom - m_SavedZoom) * e;
                target();
                m_LightFactor = 1.0f - e;
            }
            break;
        case 2: {
            // The phase stands still during the quest intro state or a charging cast; a dead or
            // vanished boss can't hold it. Otherwise the state takes half a second.
            const bool holding = alive && monster && (monster->m_State == DMS_QUEST_INTRO || IsCharging(monster));
            if (!holding) m_Phase += 2.0f * dt;
            if (alive) {
                z = kBossZoom;
                if (hero) target();
            }
            if (m_Phase >= 1.0f) {
                // Pinned at 1 so that the card sequence is asked about again on each frame until
                // it has finished or is gone.
                m_Phase = 1.0f;
                const KryGameHooks& hooks = KryGetGameHooks();
                const bool waiting = hooks.m_CardDisableSequenceExists && hooks.m_CardDisableSequenceExists() &&
                                     !(hooks.m_CardDisableSequenceFinished && hooks.m_CardDisableSequenceFinished());
                if (!waiting) {
                    if (boss) boss->m_Flags |= kDungObjPlayerStep;
                    NextState();
                    PlayAt(dungeon, "sound_kry\\cc_boss_land.ogg", m_X, m_Y);
                }
            }
            m_LightFactor = 0;
            break;
        }
        case 3:
            // The way back takes about 1.33 seconds, mirroring state 1 with the hero's aim point
            // as the end.
            m_Phase += 0.75f * dt;
            if (m_Jingle) m_Jingle->SetVolume(std::clamp(1.0f - m_Phase, 0.0f, 1.0f));
            if (m_Phase >= 1.0f) {
                NextState();
                dungeon->m_Zoom1 = m_SavedZoom;
                return;
            }
            if (alive && hero) {
                const Vek::Point2D_f32 b = GetBossFocus(), a = hero->GetAimPos();
                const f32 e = EaseInOut(m_Phase);
                moveTo({b.m_X + (a.m_X - b.m_X) * e, b.m_Y + (a.m_Y - b.m_Y) * e});
                z = kBossZoom + (m_SavedZoom - kBossZoom) * e;
                target();
                m_LightFactor = e;
            }
            break;
        case 4:
            m_Phase += 10.0f * dt;
            if (m_Phase >= 1.0f) {
                m_Phase = 1.0f;
                dungeon->m_CameraTarget.Reset(dungeon->GetPlayerObj());
                KryCharacter* ch = Character();
                KryFlexiGame* game = ch ? ch->GetOpenGame() : nullptr;
                if (game && ch->m_Difficulty != 0 && IsSpecialBoss(monster) && alive) {
                    // Reads the low four bits as a signed number: 0x32 gives 2 and picks the last
                    // line, while 0x1F gives -1 and plays nothing.
                    const s8 kind = s8(s8(game->m_TilesetByte << 4) >> 4);
                    static const u32 kLines[3] = {2, 4, 5};
                    if (kind >= 0 && kind <= 2) KryDungeonGame::Get().PlayCharacterSound(kLines[kind]);
                }
                KryDungeonGame& g = KryDungeonGame::Get();
                if (!g.IsTutorialSeen(107)) g.ShowTutorial(107, 0);
                // The object may not outlive its removal, so nothing after this touches it.
                dungeon->RemoveObject(this, 0);
                return;
            }
            break;
        default: break;
    }
    dungeon->m_Zoom1 = z;
}

void KryCamCtrlBossFight::OnRemoveFromDungeon(KryDungeonBase* dungeon) { Shutdown(dungeon); }

void KryCamCtrlBossFight::Shutdown(KryDungeonBase* dungeon) {
    if (m_ShutDown || !dungeon) return;
    // Set before anything is undone, so a second call, even one made from within the work below,
    // does nothing.
    m_ShutDown = true;
    KryDungObj* boss = m_Boss.Get();
    dungeon->RemoveForcedActiveObj(this);
    // State 4 has normally done this for the boss already; it is repeated for a sequence cut
    // short.
    if (Alive(boss)) {
        boss->m_Flags &= ~u32(kDungObjPlayerStep);
        if (KryDungObj* cast = m_Casting.Get()) cast->m_Flags &= ~u32(kDungObjPlayerStep);
        dungeon->RemoveForcedActiveObj(boss);
    }
    dungeon->m_CameraTarget.Reset(dungeon->GetPlayerObj());
    dungeon->m_Zoom1 = m_SavedZoom;
    if (auto* light = Vek::VekCast<KryLightFXObj>(m_Light.Get())) light->SetDuration(0);
    KryDungeon* level = Level(dungeon);
    bool next = false;
    // Takes bosses from the front until a camera is made. With a vanished A, then B and C, A is
    // skipped, B gets the sequence and C is passed on to B's controller.
    while (!m_BossQueue.empty() && level && !next) {
        KryDungObj* queued = m_BossQueue.front().Get();
        m_BossQueue.pop_front();
        if (!queued) continue;
        if (auto* made = Vek::VekCast<KryCamCtrlBossFight>(level->StartBossFightCamera(queued))) {
            next = true;
            for (const Vek::WeakPtr<KryDungObj>& h : m_BossQueue) made->AddBoss(h.Get());
        }
    }
    m_BossQueue.clear();
    // Hiding the bar at once closes the HUD's windows and drops a picked-up
    // card; the bar comes back for the fight unless a cinematic still runs
    // (the next boss's sequence).
    KryDungeonGame& game = KryDungeonGame::Get();
    game.LowerBarHide(0);
    dungeon->SetCinematicMode(next, 0);
    if (!dungeon->m_CinematicMode) game.LowerBarRestore();
    dungeon->StartCameraBlend(12.0f, 1.0f, 0, 0);
    if (m_Jingle && level) level->FadeLevelMusic(1.0f, 0.25f);
    KryMonsterTypeInfo type;
    // Monsters are called only when the sequence is over. Alive is tested first because the cast
    // may have given null.
    if (KryMonsterObj* m = AsMonster(boss); Alive(m) && m->GetTypeInfo(type) && (type.m_Flags & 0x8000000))
        m->CallMonsters(dungeon);
    m_Jingle = nullptr;
}
