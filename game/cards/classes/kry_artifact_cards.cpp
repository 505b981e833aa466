/*
 * Gives the artifact cards their effects, driven by updates, slot changes and calls that report
 * hits or swings. The relic rage and the tiara keep counters that these reports raise; a full
 * count is spent when IsComboComplete is asked, or in the tiara's next UpdateCard. Both save their
 * progress and limit it on load, before it can serve as an index or a count. The belt, cloak,
 * element weapons and staff hold almost no state and push their effect onto the game's passive
 * bonuses or the player. In the tables indexed through StateOf, states 2, 3 and 4 map to entries
 * 0, 1 and 2.
 */
#include "game/cards/classes/kry_artifact_cards.h"

#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/random.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_record.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card_util.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// A null matrix yields column -1, so the first test also keeps the later calls from touching a
// null pointer. A missing column, a negative row and an empty cell all read as 0.
s32 CellInt(Vek::DataMatrix* cards, s32 row, const char* column) {
    const s32 col = cards ? cards->GetCol(column) : -1;
    return col < 0 || row < 0 || cards->IsCellEmpty(row, col) ? 0 : cards->GetInt(row, col);
}

// Also hands back the dungeon. A non-null player implies a non-null dungeon, so callers need to
// test only the player; the reverse does not hold.
KryPlayerObj* RunningPlayer(KryDungeonBase*& dungeon) {
    dungeon = KryDungeonBase::GetCurrent();
    return dungeon ? Vek::VekCast<KryPlayerObj>(dungeon->GetPlayerObj()) : nullptr;
}

}  // namespace

// ---- relic rage ------------------------------------------------------------------------------

bool KryRelicRageCard::SerializeFields(Vek::ObjectSerializator* ser, u8 version) {
    if (!KryArtifactCard::SerializeFields(ser, version)) return false;
    KryRecord r(ser, "KryRelicRageCard::SerializeFields");
    r.S32(m_Hits);
    r.S32(m_Family);
    r.S32(m_Stage);
    if (r.IsLoading()) {
        // The stage must be limited first, because the next line uses it as an index. A record
        // with stage 12 and 9 hits loads as stage 7 with 2 hits.
        m_Stage = std::clamp(m_Stage, 0, s32(kStages) - 1);
        m_Hits = std::clamp(m_Hits, 0, m_Thresholds[m_Stage]);
    }
    return r.Ok();
}

void KryRelicRageCard::UpdateCard(VekTime dt) {
    const s32 threshold = m_Thresholds[m_Stage];
    // Share of the current combo: 3 hits of 7 show about 0.43. A full combo or a zero threshold
    // shows 1 without dividing.
    m_Shown = threshold != 0 && threshold != m_Hits ? f32(m_Hits) / f32(threshold) : 1.0f;
    KryArtifactCard::UpdateCard(dt);
}

// A hit on another family drops the stage and the hits to 0 and then counts as the first hit of
// the new streak. Hits stop at the threshold, so a completed combo waits until IsComboComplete
// takes it.
void KryRelicRageCard::AddHit(s32 family) {
    if (m_Stage == 0 && m_Hits == 0) m_Family = family;
    if (family != m_Family) {
        m_Family = family;
        m_Stage = m_Hits = 0;
    }
    m_Hits = std::min(m_Hits + 1, m_Thresholds[m_Stage]);
}

// Not a plain query: a true answer spends the hits and raises the stage, so ask once per blow.
// Reaching the last stage takes 7+6+5+2+2+2+2 = 26 hits; from there the stage stays at 7 and each
// further combo needs 2.
bool KryRelicRageCard::IsComboComplete(s32 family) {
    if (family != m_Family || m_Hits < m_Thresholds[m_Stage]) return false;
    m_Hits = 0;
    if (m_Stage < s32(kStages) - 1) ++m_Stage;
    return true;
}

bool KryRelicRageCard::CanHit(KryDungObj* obj) const {
    auto* monster = Vek::VekCast<KryMonsterObj>(obj);
    // The monsters keep no shield-break timer of their own yet: it never runs.
    return monster && !monster->HasActiveShield() && monster->GetState() != DMS_CASTING;
}

// A combo blow only plays the sound and adds no hit. A swing with counts false still feeds the
// current family's streak, but it can't switch the family and so can't reset the streak.
void KryRelicRageCard::CountSwing(KryDungObj* monster, bool combo, bool counts) {
    if (!CanHit(monster)) return;
    if (combo) {
        PlayHitSound();
        return;
    }
    const s32 family = KryHero::MonsterFamily(monster);
    if (counts || family == m_Family) AddHit(family);
}

void KryRelicRageCard::PlayHitSound() const {
    // 1.0594631 is the twelfth root of two, so stage 0 plays at 1.0 and stage 7 at about 1.5.
    KryHero::PlaySound("sound_kry\\relic_hit.ogg", 1.0f, std::pow(1.0594631f, f32(m_Stage)));
}

// ---- chaotic tiara ---------------------------------------------------------------------------

void KryChaoticTiara::LoadMatrixData(Vek::DataMatrix* cards, s32 row) {
    KryArtifactCard::LoadMatrixData(cards, row);
    static const char* kColumns[3] = {"var0", "var1", "var2"};
    // A column that is missing or empty leaves 0 here, which UpdateCard treats as no burst.
    for (u32 i = 0; i < 3; ++i) m_Thresholds[i] = CellInt(cards, row, kColumns[i]);
}

bool KryChaoticTiara::SerializeFields(Vek::ObjectSerializator* ser, u8 version) {
    if (!KryArtifactCard::SerializeFields(ser, version)) return false;
    KryRecord r(ser, "KryChaoticTiara::SerializeFields");
    r.S32(m_Counter);
    if (r.IsLoading()) m_Counter = std::max(m_Counter, 0);
    return r.Ok();
}

s32 KryChaoticTiara::GetThreshold() const {
    const u8 state = StateOf(nullptr);
    // INT_MAX puts the burst out of practical reach. From state 2 on the index is the state minus
    // 2, held at 2 for anything above state 4.
    return state < 2 ? INT_MAX : m_Thresholds[std::min<u32>(state - 2u, 2)];
}

f32 KryChaoticTiara::GetActiveFraction() const {
    const s32 threshold = GetThreshold();
    // Reaches 1 one hit before the burst: with a threshold of 10, 9 hits give 9/9. Threshold 1
    // would divide by zero and so shows 0.
    return threshold > 1 && threshold != INT_MAX ? f32(m_Counter) / f32(threshold - 1) : 0.0f;
}

void KryChaoticTiara::UpdateCard(VekTime dt) {
    KryArtifactCard::UpdateCard(dt);
    const s32 threshold = GetThreshold();
    // A threshold of 0 or less (a broken row) would burst every frame.
    if (threshold <= 0 || m_Counter < threshold) return;
    // Subtracting instead of clearing carries surplus hits over: 23 hits at threshold 10 leave 13,
    // which burst again on the next update and leave 3. The hits are spent even when no player is
    // found below.
    m_Counter -= threshold;
    KryDungeonBase* dungeon = nullptr;
    KryPlayerObj* player = RunningPlayer(dungeon);
    if (!player) return;
    KryPlayerObj::PlayWeaponFlourish(player);
    Vek::RandomEngine& rnd = Vek::GetRandomEngine();
    // A roll of 0 to 99 below c gives both answers, otherwise a coin toss picks one. With c at 25,
    // rolls 0 to 24 do both.
    const s32 d = s32(rnd.NextBelow(100));
    static const s32 kBothChance[3] = {15, 25, 40};
    const s32 c = FindVariantParam(112) >= 0 ? kBothChance[LevelIndex()] : 0;
    if (d < c) {
        Heal();
        ReleaseRing();
    } else if (rnd.NextBool()) {
        Heal();
    } else {
        ReleaseRing();
    }
}

void KryChaoticTiara::Heal() {
    KryDungeonBase* dungeon = nullptr;
    KryPlayerObj* player = RunningPlayer(dungeon);
    KryCharacter* ch = KryHero::Character();
    if (!player || !ch) return;
    // The light is decoration: if it can't be made, the healing below still happens.
    Vek::RefPtr<KryDungObj> light = KryHero::Make(KryClassName::kLightFx);
    if (KryILightFx* fx = KryAs<KryILightFx>(light.Get())) {
        fx->Init(0.5f, 0.5f, 0.5f, 1.0f, Vek::Color(190, 225, 185, 255));
        fx->AttachToObj(player, true);
        dungeon->AddObject(light.Get(), false);
    }
    static const s32 kPercent[3] = {10, 15, 20};
    auto word = KryGetPlayerHooks().m_BonusWord;
    // The bonus from the hook raises the base of the percentage, not just the result. With 200
    // maximum, a bonus of 40 and 15 percent, 240 * 15 / 100 adds 36. The lower limit of 0 keeps a
    // negative result from wrapping in the u16.
    const s32 health = s32(ch->m_MaxHitPoints) + s32(word ? word(55) : 0.0f);
    ch->AddHealthVials(u16(std::max(0, health * kPercent[LevelIndex()] / 100)));
}

void KryChaoticTiara::ReleaseRing() {
    KryDungeonBase* dungeon = nullptr;
    KryPlayerObj* player = RunningPlayer(dungeon);
    if (!player) return;
    dungeon->PlayDungSoundByName("sound_kry\\cluster.ogg", 0, player->m_X, player->m_Y, 1.0f, 1.0f);
    static const u32 kCounts[3] = {6, 8, 12};
    static const u8 kKinds[4] = {7, 6, 22, 5};
    Vek::RandomEngine& rnd = Vek::GetRandomEngine();
    const u32 n = kCounts[LevelIndex()];
    // The first half shares one rolled kind and the second half is rolled piece by piece, so a
    // ring of 8 has at least 4 alike.
    std::vector<u8> kinds(n, kKinds[rnd.NextBelow(4)]);
    for (u32 j = n / 2; j < n; ++j) kinds[j] = kKinds[rnd.NextBelow(4)];
    // Shuffles from the back, so that the matching half does not sit together on one side of the
    // ring.
    for (u32 j = n; j > 1; --j) std::swap(kinds[j - 1], kinds[rnd.NextBelow(j)]);
    // State 2 gives 1, state 3 gives 2; states 0 and 1 both give 0.
    const s32 damage = std::max(0, s32(StateOf(nullptr)) - 1);
    for (u32 j = 0; j < n; ++j) {
        // Even spacing over a full turn: 8 missiles stand 45 degrees apart, the first along
        // positive x.
        const f32 a = f32(j) * 6.2831853f / f32(n);
        const Vek::Point2D_f32 u{std::cos(a), std::sin(a)};
        Vek::RefPtr<KryDungObj> obj = KryHero::Make(KryClassName::kMissile);
        KryIMissile* missile = KryAs<KryIMissile>(obj.Get());
        if (!missile) return;
        // Starts on the edge of the player's radius; the seek point lies farther out on the same
        // ray, so each missile is aimed straight outwards.
        const Vek::Point2D_f32 start{player->m_X + u.m_X * player->m_Radius, player->m_Y + u.m_Y * player->m_Radius};
        missile->Launch(player, kinds[j], s8(damage), true, 0, 0, 1.0f, false, start, u);
        missile->SetSeekPoint(0.2f, {player->m_X + u.m_X * 1000.0f, player->m_Y + u.m_Y * 1000.0f});
        // Fanned out by the ring.
        missile->SetMissileFlags(0x4, 0);
        dungeon->AddObject(obj.Get(), false);
    }
}

// ---- skeleton belt ---------------------------------------------------------------------------

void KrySkeletonBeltCard::NotifyParams(VekTime dt) {
    KryvaneGame* game = KryCards::Game();
    // Bonuses are added only while the card is slotted and enabled, but the base call below runs
    // in either case. State 3 adds the second bonus and state 4 the third on top.
    if (game && m_Slot >= 0 && !IsDisabled()) {
        const u8 state = StateOf(nullptr);
        KryPassiveBonusRecord& bonus = game->m_PassiveBonus;
        bonus.AddFloat(KryPassiveBonusRecord::kPotionBonus, KryCards::CardFloat(m_Id, "var0"));
        if (state > 2) bonus.AddFloat(KryPassiveBonusRecord::kCooldownBonus, KryCards::CardFloat(m_Id, "var1"));
        if (state > 3) bonus.AddFloat(KryPassiveBonusRecord::kDropBonus, KryCards::CardFloat(m_Id, "var3"));
    }
    KryArtifactCard::NotifyParams(dt);
}

// "var2" is a fraction (0.2 parries one blow in five) against a whole percentage roll.
bool KrySkeletonBeltCard::RollChance() const {
    // A value of 0 never succeeds and 1 or more always does.
    return f32(Vek::GetRandomEngine().NextBelow(100)) < KryCards::CardFloat(m_Id, "var2") * 100.0f;
}

// ---- viper cloak -----------------------------------------------------------------------------

void KryViperCloakCard::UpdateCard(VekTime dt) {
    KryArtifactCard::UpdateCard(dt);
    KryPlayerObj* player = KryCards::Player(KryCards::Dungeon());
    if (!player) return;
    // The floor is touched only when this differs from m_FloorOn, not on every update. With no
    // player the method has already returned, so the change stays pending.
    const bool active = m_Slot >= 0 && !IsDisabled();
    if (m_FloorOn && !active) {
        if (player->IsViperFloorShown()) player->StopViperFloor();
        m_FloorOn = false;
    } else if (!m_FloorOn && active) {
        player->StartViperFloor();
        m_FloorOn = true;
    }
}

// ---- element weapons and the staff ------------------------------------------------------------

void KryElementWeaponCard::OnSlotChanged(s32 slot, bool value, bool silent) {
    KryArtifactCard::OnSlotChanged(slot, value, silent);
    KryPlayerObj* player = KryCards::Player(KryCards::Dungeon());
    if (!player) return;
    // A negative slot means the card has left the slots, and the player then chooses its look
    // without m_Look.
    if (slot < 0)
        player->ChooseAttackLook(nullptr);
    else
        player->SetAttackLook(m_Look);
}

u32 KryStaffOfLightning::RollBoltCount(Vek::RandomEngine& rng) const {
    static const f32 kChance[3] = {0.25f, 0.33f, 0.5f};
    static const u32 kMost[3] = {3, 4, 5};
    const u8 state = StateOf(nullptr);
    // States up to 2 use the first entries. In state 3 a roll of 0.40 exceeds 0.33 and gives no
    // bolts, while 0.20 goes on to draw 1 to 4.
    const u32 i = state > 2 ? std::min<u32>(state - 2u, 2) : 0;
    if (kChance[i] < rng.NextFloat01()) return 0;
    return 1 + rng.NextBelow(kMost[i]);
}

void KryStaffOfLightning::OnSlotChanged(s32 slot, bool value, bool silent) {
    KryArtifactCard::OnSlotChanged(slot, value, silent);
    if (KryPlayerObj* player = KryCards::Player(KryCards::Dungeon()))
        KryCards::ApplyPlayerState(player, slot < 0 ? "staff_el_off" : "staff_el_on");
}
