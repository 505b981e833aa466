/*
 * Finds a landing point ahead of the hero on the path graph for the jump, charge and teleport
 * cards and starts the matching move. Each card's target computation calls SearchLanding with its
 * own hint and reaches, and the result stays in m_Landing, m_Distance and m_Possible. CanUse only
 * reads m_Possible, so a target must have been computed before it can succeed, and Use computes it
 * once more before it calls the base class. The charge and the teleport also copy the landing into
 * the player object.
 */
#include "game/cards/classes/kry_move_cards.h"

#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "game/app/kryvane_game.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_level_objects.h"

#include <cmath>

namespace {

// The base length of a walk; the teleport scales it by the card level.
constexpr f32 kReach = 700.0f;
// The least path distance a move must cover; a shorter one is refused.
constexpr f32 kMinDistance = 200.0f;
// Objects of this flag do not block a landing point.
constexpr u32 kLandingMask = 0x40000;

KryPlayerObj* PlayerOf(KryDungeonBase* dungeon) {
    return dungeon ? Vek::VekCast<KryPlayerObj>(dungeon->GetPlayerObj()) : nullptr;
}

// A missing column or an empty cell counts as 0. The row is not tested, so the caller must rule
// out a negative one.
f32 CellFloat(Vek::DataMatrix* cards, s32 row, const char* column) {
    const s32 col = cards->GetCol(column);
    return col < 0 || cards->IsCellEmpty(row, col) ? 0.0f : cards->GetFloat(row, col);
}

}  // namespace

// ---- the shared landing search -----------------------------------------------------------

bool KryMoveCardBase::SearchLanding(KryDungeonBase* dungeon, KryPlayerObj* player, Vek::Point2D_f32 hint, f32 reach,
                                    f32 retryReach, bool firstSamePairs) {
    // Up to three walks look for a free spot. With a reach of 700, a retry reach of 790 and a hero
    // radius of 30 they ask for 700, then 610, then 790 units. After the first walk m_Landing and
    // m_Distance hold a tried point even when the result is false, so they count only together
    // with m_Possible.
    m_Possible = false;
    if (!dungeon || !player) return false;
    // Returns the distance covered, not the one asked for; the minimum is tested against this
    // value.
    auto walk = [&](f32 distance, bool pairs, Vek::Point2D_f32& point) {
        s32 from = -1, to = -1;
        f32 fraction = 0, travelled = 0;
        point = dungeon->AdvanceAlongPath(player->m_PathNode, player->m_PathNextNode, player->m_EdgeFraction, distance,
                                          -1, &from, &to, &fraction, &travelled, pairs, hint.m_X, hint.m_Y);
        return travelled;
    };
    auto free = [&](Vek::Point2D_f32 p) {
        return !dungeon->FindObjectInRadius(kLandingMask, p.m_X, p.m_Y, player->m_Radius);
    };
    // The hero's walk must not turn back over the edge it stands in.
    m_ExcludedNode = player->m_PathNextNode >= 0 && player->m_EdgeFraction > 0 ? player->m_PathNode : -1;
    Vek::Point2D_f32 p;
    m_Distance = walk(reach, firstSamePairs, p);
    m_Landing = p;
    // Too short a first walk, or a hero out of spell position, ends the search without trying the
    // other reaches.
    if (m_Distance < kMinDistance || !player->IsInSpellPosition()) return false;
    if (free(p)) return m_Possible = true;
    const f32 r = player->m_Radius;
    // Backing off by three radii must still leave the minimum: at a radius of 30 the first walk
    // has to cover at least 290 units, or the shorter try is skipped.
    if (m_Distance - 3.0f * r >= kMinDistance) {
        Vek::Point2D_f32 q;
        const f32 d = walk(reach - 3.0f * r, true, q);
        if (d >= kMinDistance && free(q)) {
            m_Landing = q;
            m_Distance = d;
            return m_Possible = true;
        }
    }
    m_Distance = walk(retryReach, true, p);
    m_Landing = p;
    m_Possible = m_Distance >= kMinDistance && free(p);
    return m_Possible;
}

KryMoveCardBase::~KryMoveCardBase() {
    // The flag is shared by the whole class, so a card that sits in no slot leaves it alone:
    // another card of the class may be in one.
    if (m_SlottedFlag && !m_Preview && m_Slot >= 0) *m_SlottedFlag = false;
}

void KryMoveCardBase::SetSlot(s8 slot) {
    KrySpellCard::SetSlot(slot);
    // An old landing does not survive the slot change; CanUse refuses until the next search
    // succeeds.
    m_Possible = false;
    if (m_SlottedFlag) *m_SlottedFlag = slot >= 0;
}

// ---- the jump -------------------------------------------------------------------------------

bool KryJumpCard::ComputeJumpTarget(KryDungeonBase* dungeon, KryPlayerObj* player) {
    const f32 r = player ? player->m_Radius : 0.0f;
    const bool ok = SearchLanding(dungeon, player, m_AimPoint, kReach, kReach + 3.0f * r, true);
    m_FirstCandidate = m_Landing;
    return ok;
}

bool KryJumpCard::Use(KryCharacter* character) {
    // The references keep both objects alive until the base class's Use has returned.
    Vek::RefPtr<KryDungeonBase> dungeon(KryDungeonBase::GetCurrent());
    Vek::RefPtr<KryPlayerObj> player(PlayerOf(dungeon.Get()));
    if (!dungeon || !player) return false;
    ComputeJumpTarget(dungeon.Get(), player.Get());
    player->PlayJumpVoice(dungeon.Get());
    return KrySpellCard::Use(character);
}

bool KryJumpCard::MakeEffect(KryCharacter*) {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    KryPlayerObj* player = PlayerOf(dungeon);
    if (!player) return false;
    Vek::RefPtr<KryDungObj> ctrl = KryHero::Make(KryClassName::kThrowControl);
    KryIThrowControl* thrower = KryAs<KryIThrowControl>(ctrl.Get());
    // The control is set up before it is added, so one that refuses never enters the dungeon and
    // is released with ctrl.
    if (!thrower || !thrower->TrySetupThrow(player, dungeon, 0, 1.0f, 1.0f, 0, 1, m_Landing)) {
        // No throw, no jump: the card is not paid for.
        Vek::Log(Vek::kLogWarning, "Jump failed!");
        return false;
    }
    dungeon->AddObject(ctrl.Get(), false);
    return true;
}

// ---- the charge ------------------------------------------------------------------------------

void KryChargeCard::LoadMatrixData(Vek::DataMatrix* cards, s32 row) {
    KryMoveCardBase::LoadMatrixData(cards, row);
    if (!cards || row < 0) return;
    const f32 v0 = CellFloat(cards, row, "var0"), v1 = CellFloat(cards, row, "var1");
    // With var0 = 2 and var1 = 0.5 the three levels get 2, 2.5 and 3.
    for (u32 i = 0; i < 3; ++i) m_ChargeValues[i] = v0 + f32(i) * v1;
    m_DamageStep = u8(CellFloat(cards, row, "var3"));
    m_BaseDamage = u8(CellFloat(cards, row, "var2"));
}

bool KryChargeCard::ComputeChargeTarget(KryDungeonBase* dungeon, KryPlayerObj* player) {
    if (!player) return m_Possible = false;
    const Vek::Point2D_f32 hint{player->m_MovePoint[0], player->m_MovePoint[1]};
    const bool ok = SearchLanding(dungeon, player, hint, kReach, kReach + 3.0f * player->m_Radius, false);
    // Copied after a failed search too, so the player's landing fields are meaningful only when
    // the result is true.
    player->m_LandingX = m_Landing.m_X;
    player->m_LandingY = m_Landing.m_Y;
    return ok;
}

bool KryChargeCard::CanUse(KryCharacter* character) {
    KryPlayerObj* player = PlayerOf(KryDungeonBase::GetCurrent());
    // Nothing is searched here: m_Possible is the answer of the last search.
    return player && !player->IsFrozen() && m_Possible && KrySpellCard::CanUse(character);
}

const char* KryChargeCard::GetCannotUseTextId() const {
    KryPlayerObj* player = PlayerOf(KryDungeonBase::GetCurrent());
    return player && player->IsFrozen() ? "crd_52_cannot_use" : "crd_generic_cannot_use";
}

bool KryChargeCard::Use(KryCharacter* character) {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    KryPlayerObj* player = PlayerOf(dungeon);
    if (!player || player->IsFrozen()) return false;
    // The hero may have moved since the last search, so the landing is renewed first. The charge
    // sequence starts only once the base class has accepted the use.
    ComputeChargeTarget(dungeon, player);
    if (!m_Possible || !KrySpellCard::Use(character)) return false;
    player->InitChargeSequence();
    // About one use in five plays a sound; a card without a variant takes 45.
    if (Vek::GetRandomEngine().Next() % 100 < 20)
        if (KryvaneGame* game = KryvaneGame::Get())
            game->PlayCharacterSound(m_CurrentVariant && m_CurrentVariant->m_Rarity == 2 ? 46 : 45);
    return true;
}

// ---- the teleport -----------------------------------------------------------------------------

bool KryTeleportCard::ComputeTeleportTarget(KryDungeonBase* dungeon, KryPlayerObj* player) {
    if (!player) return m_Possible = false;
    // Level indexes 0, 1 and 2 reach 700, 770 and 840 units.
    const f32 reach = (1.0f + 0.1f * f32(LevelIndex())) * kReach;
    const Vek::Point2D_f32 hint{player->m_MovePoint[0], player->m_MovePoint[1]};
    const bool ok = SearchLanding(dungeon, player, hint, reach, reach + 3.0f * player->m_Radius, true);
    player->m_LandingX = player->m_ProbeX = m_Landing.m_X;
    player->m_LandingY = player->m_ProbeY = m_Landing.m_Y;
    return ok;
}

bool KryTeleportCard::Use(KryCharacter* character) {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    KryPlayerObj* player = PlayerOf(dungeon);
    if (!player) return false;
    ComputeTeleportTarget(dungeon, player);
    if (!m_Possible || !KrySpellCard::Use(character)) return false;
    player->StartTeleport(player->m_MovePoint[0], player->m_MovePoint[1]);
    return true;
}
