/*
 * Chooses a boss, builds its list of stages and runs the staged fight, and holds the parts of
 * KryMonsterObj that depend on boss data: prize registration, the ring, the boss bar and the name.
 * KryPickBossType and Build each parse the bosses table into rows; the first yields a boss id, the
 * second turns an id into stage ids in m_Stages. AdvanceStage steps m_StageIndex along that list,
 * swaps the monster's type data and sets the stage kind, and Update calls it when a timed or
 * linked stage ends. Build leaves the index at -1, so AdvanceStage has to run once before that
 * logic has a stage to work on. The countdown lowered by UpdateTimedStage also drives the ring's
 * size and the bar.
 */
#include "game/creatures/monsters/kry_monster_boss.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/allocator.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/monsters/monster_values.h"
#include "game/creatures/movers/color_movers.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

namespace {

// The prize kind of a boss in the level's prize list.
constexpr u8 kBossPrizeKind = 1;

// One pool behind Alloc and Free, created on first use. A record taken from it has to go back
// through Free, not through delete.
Vek::Allocator<KryMonsterBossData, 4>& BossPool() {
    static Vek::Allocator<KryMonsterBossData, 4> pool;
    return pool;
}

// One usable table row. The stage id is column 0 and later serves as a monster type id; m_ModMin
// to m_ModMax is a closed range of progress, and a negative m_Order marks an unordered stage.
struct StageRow {
    s32 m_Row;
    u32 m_StageId;
    s32 m_BossId;
    u8 m_Kind;
    f32 m_ModMin, m_ModMax, m_Weight;
    s32 m_Order;
};

// The rows of the bosses table from row 1, their cells read by column name.
std::vector<StageRow> ReadStageRows() {
    // A missing table or column gives an empty list instead of an error. KryPickBossType then
    // takes its fallback path and Build logs an error and returns null.
    std::vector<StageRow> rows;
    Vek::DataMatrix* t = KryMonsterValues::BossesTable();
    if (!t) return rows;
    const s32 bid = t->GetCol("BID"), type = t->GetCol("type"), modMin = t->GetCol("mod_min"),
              modMax = t->GetCol("mod_max"), stw = t->GetCol("stw"), order = t->GetCol("order");
    if (bid < 0 || type < 0 || modMin < 0 || modMax < 0 || stw < 0 || order < 0) return rows;
    auto num = [&](s32 row, s32 col) {
        return t->IsCellOfType(row, col, Vek::DataMatrix::kCellFloat) ? t->GetFloat(row, col) : 0.0f;
    };
    // A cell of another type reads as 0. For the order column that matters: 0 counts as ordered,
    // so a row of an unordered boss needs a real negative integer there.
    auto integer = [&](s32 row, s32 col) {
        return t->IsCellOfType(row, col, Vek::DataMatrix::kCellInt) ? t->GetInt(row, col) : 0;
    };
    for (s32 r = 1; r < t->GetRowCount(); ++r) {
        // Rows without an integer in both column 0 and BID are passed over, so blank or text rows
        // may stand between the data.
        if (!t->IsCellOfType(r, 0, Vek::DataMatrix::kCellInt) || !t->IsCellOfType(r, bid, Vek::DataMatrix::kCellInt))
            continue;
        rows.push_back({r, u32(integer(r, 0)), integer(r, bid), u8(integer(r, type)), num(r, modMin), num(r, modMax),
                        num(r, stw), integer(r, order)});
    }
    return rows;
}

f32 ProgressOfLevel() { return KryMonsterValues::CurrentGame().m_CurrentMod; }

struct Entry {
    u32 m_StageId;
    f32 m_Weight;
    u8 m_Kind;
    s32 m_Order;
};

// One weighted draw; the chosen entry, or -1 when the draw finds none.
s32 Draw(const std::vector<Entry>& entries, f32 total, Vek::RandomEngine& rng) {
    if (entries.empty() || total <= 0) return -1;
    // The weight is consumed entry by entry. With weights 2 and 3 and u = 2.5, the first entry
    // leaves 0.5 and the second is chosen. Stopping 0.0001 short of the total keeps rounding from
    // running past the last entry, and the total must match the weights in the list or the draw
    // can end at -1.
    f32 u = Vek::WordToFloat(rng.Next(), 0.0f, std::max(0.0f, total - 0.0001f));
    for (size_t i = 0; i < entries.size(); ++i) {
        // Without this skip, u = 0 would select an entry of weight 0.
        if (entries[i].m_Weight <= 0) continue;
        if (u <= entries[i].m_Weight) return s32(i);
        u -= entries[i].m_Weight;
    }
    return -1;
}

}  // namespace

// Both ranges are negative, and KryPickBossType passes over negative ids, so a random pick does
// not return a story boss.
bool KryIsStoryBoss(s32 id) { return (id >= -21 && id <= -12) || (id >= -3 && id <= -1); }

// Groups the fitting rows by boss id, drops bosses with too few rows or no plain one, then picks
// evenly among the rest. The map keeps ids sorted, so equal tables and equal random state give the
// same boss. When no boss is left, no random number is used up.
s32 KryPickBossType(u32 level, Vek::RandomEngine& rng, const s32* excluded, u32 excludedCount, bool fallback) {
    const f32 p = ProgressOfLevel();
    const bool wide = KryMonsterValues::CurrentGame().m_WideBosses;
    std::map<s32, std::vector<u8>> candidates;
    for (const StageRow& r : ReadStageRows()) {
        if (r.m_BossId < 0) continue;
        if (excluded && std::find(excluded, excluded + excludedCount, r.m_BossId) != excluded + excludedCount) continue;
        // Wide mode ignores the current progress and takes the rows whose upper bound lies above
        // 5.
        if (wide ? r.m_ModMax > 5.0f : (r.m_ModMin <= p && p <= r.m_ModMax)) candidates[r.m_BossId].push_back(r.m_Kind);
    }
    std::vector<s32> left;
    for (const auto& [id, kinds] : candidates) {
        // The same two demands that Build makes of an unordered boss. Outside wide mode such a
        // pick therefore needs no expansion there. The division is whole: level 5 asks for 2 rows,
        // level 1 for none.
        if (kinds.size() < level / 2) continue;
        if (std::find(kinds.begin(), kinds.end(), u8(kBossStagePlain)) == kinds.end()) continue;
        left.push_back(id);
    }
    Vek::Log(Vek::kLogInfo, "Bosses to choose from: %d", s32(left.size()));
    if (!left.empty()) return left[rng.Next() % left.size()];
    Vek::Log(Vek::kLogWarning, "No bosses match spawn current criteria - returning boss 1");
    return fallback ? 1 : 0;
}

KryMonsterBossData* KryMonsterBossData::Alloc() { return BossPool().New(); }

void KryMonsterBossData::Free(KryMonsterBossData* data) { BossPool().Delete(data); }

// An unordered boss gets level - 1 weighted draws without repetition from all its fitting stages,
// then one draw among the plain ones, so it ends on a plain stage. An ordered boss takes its
// stages from the front of the sorted list. Null is returned before anything is allocated.
KryMonsterBossData* KryMonsterBossData::Build(s32 id, u32 level, Vek::RandomEngine& rng, KryMonsterObj*) {
    const f32 p = ProgressOfLevel();
    const std::vector<StageRow> rows = ReadStageRows();
    std::vector<Entry> entries;
    f32 total = 0;
    bool hasPlain = false;
    bool decided = false, ordered = false;
    for (const StageRow& r : rows) {
        if (r.m_BossId != id) continue;
        const bool o = r.m_Order >= 0;
        // The boss's first row settles whether it is ordered, and any later row that disagrees
        // refuses the boss. This covers rows outside the progress range too, so a mixed table
        // fails at any progress.
        if (!decided) {
            decided = true;
            ordered = o;
        } else if (o != ordered) {
            Vek::Log(Vek::kLogError, "Boss %d has both ordered and unordered entries", id);
            return nullptr;
        }
        if (r.m_ModMin <= p && p <= r.m_ModMax) {
            entries.push_back({r.m_StageId, r.m_Weight, r.m_Kind, r.m_Order});
            total += r.m_Weight;
            hasPlain |= r.m_Kind == kBossStagePlain;
        }
    }
    if (ordered) {
        // The sort is stable, so stages with equal order keep their order in the table.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.m_Order < b.m_Order; });
        // An ordered boss is not widened to rows outside the progress range: with level 4 and
        // three fitting rows it is refused.
        if (entries.size() < level) {
            Vek::Log(Vek::kLogError,
                     "Not enough states to create ordered boss %d (requested states = %d, states_found = %d)", id,
                     s32(level), s32(entries.size()));
            return nullptr;
        }
    } else if (entries.size() < level / 2 || !hasPlain) {
        // In wide mode the expansion below is expected, so it happens without warnings.
        if (!KryMonsterValues::CurrentGame().m_WideBosses) {
            if (entries.size() < level / 2)
                Vek::Log(Vek::kLogWarning,
                         "The boss %d has to few states (%d) for current criteria (%d, mod=%1.3f). Expanding to all "
                         "states.",
                         id, s32(entries.size()), s32(level / 2), p);
            if (!hasPlain)
                Vek::Log(Vek::kLogWarning,
                         "The boss %d has no heart state on current criteria (mod=%1.3f). Expanding to all states.", id,
                         p);
        }
        // Starts over with all rows of the boss, whatever their progress range. The total has to
        // be rebuilt with the list because Draw depends on the two agreeing. After this, too few
        // rows are accepted and simply give a shorter fight.
        entries.clear();
        total = 0;
        hasPlain = false;
        for (const StageRow& r : rows) {
            if (r.m_BossId != id) continue;
            entries.push_back({r.m_StageId, r.m_Weight, r.m_Kind, r.m_Order});
            total += r.m_Weight;
            hasPlain |= r.m_Kind == kBossStagePlain;
        }
        if (entries.empty() || !hasPlain) {
            Vek::Log(Vek::kLogError, "Boss still not proper after expanding to all states :(");
            return nullptr;
        }
    }
    KryMonsterBossData* data = Alloc();
    // -1 means no stage has started, so the first AdvanceStage lands on index 0. A prize index of
    // 255 means the boss is no prize.
    data->m_StageIndex = -1;
    data->m_PrizeIndex = 255;
    if (!ordered) {
        // A drawn stage leaves the list with its whole weight, so every later
        // draw lands on a stage while weight is left.
        std::vector<Entry> left = entries;
        // Written as i + 1 < level because level is unsigned: level - 1 would wrap around at level
        // 0.
        for (u32 i = 0; i + 1 < level; ++i) {
            const s32 k = Draw(left, total, rng);
            if (k < 0) continue;
            data->m_Stages.push_back(left[size_t(k)].m_StageId);
            total -= left[size_t(k)].m_Weight;
            left.erase(left.begin() + k);
        }
        // The closing stage is drawn from the full list, not from what the draws above left over.
        // A plain stage drawn earlier can come up again, and there is a candidate even when those
        // draws used up the plain ones.
        std::vector<Entry> plain;
        f32 plainTotal = 0;
        for (const Entry& e : entries)
            if (e.m_Kind == kBossStagePlain) {
                plain.push_back(e);
                plainTotal += e.m_Weight;
            }
        if (level > 0) {
            const s32 k = Draw(plain, plainTotal, rng);
            if (k >= 0) data->m_Stages.push_back(plain[size_t(k)].m_StageId);
        }
    } else {
        // Boss -2 takes at least five stages if the table has them: level 3 with seven fitting
        // rows gives 5, with four rows gives 4.
        const size_t n = std::min(entries.size(), size_t(id == -2 ? std::max<u32>(level, 5) : level));
        for (size_t i = 0; i < n; ++i) data->m_Stages.push_back(entries[i].m_StageId);
    }
    // Starts as seen, so Update reports no prize until MapGenNotify clears the flag.
    data->m_Seen = true;
    data->m_BossId = id;
    return data;
}

u32 KryMonsterBossData::GetCurrentStageId() const {
    if (m_Stages.empty()) return 0;
    if (m_StageIndex < 0) return m_Stages.front();
    // After the last stage AdvanceStage leaves the index one past the end, hence the clamp.
    return m_Stages[std::min<size_t>(size_t(m_StageIndex), m_Stages.size() - 1)];
}

// Sets the counters and protection a stage kind needs. AdvanceStage must have set m_MaxHearts
// first, because a timed stage uses the hearts as its length: 40 hearts make a countdown of 40.
void KryMonsterBossData::SetStageKind(u8 kind, KryMonsterObj* m) {
    m_StageKind = kind;
    if (kind == kBossStageTimed) {
        m_PulseTimer = 3.0f;
        m_StageCountdown = f32(m->m_MaxHearts);
        m->m_Status |= kMnstProtected;
        m->m_Flags |= 0x30;
        std::fill(std::begin(m_RingSegments), std::end(m_RingSegments), 1.0f);
        m_SpawnTimer = m->m_TypeData ? m->m_TypeData->m_TimedSpawnInterval : 0.0f;
        // Ten empty slots. UpdateTimedStage places a summoned monster only into an empty one, so
        // at most ten are tracked at a time.
        m->m_LinkedMonsters.assign(10, Vek::WeakPtr<KryDungObj>());
    } else if (kind == kBossStageLinked) {
        m->m_Status |= kMnstProtected;
        m->m_Flags &= ~u32(0x20);
    } else {
        m->m_Status &= ~u32(kMnstProtected);
        m->m_Flags &= ~u32(0x20);
    }
}

bool KryMonsterBossData::AdvanceStage(KryMonsterObj* m) {
    // Stops the index at the list's size and, being an s8, at 127, so the increment can't
    // overflow. With three stages the index runs 0, 1, 2, then 3 with a false result, and further
    // calls leave it there.
    if (m_StageIndex >= s8(std::min<size_t>(m_Stages.size(), 127))) return false;
    ++m_StageIndex;
    if (size_t(m_StageIndex) >= m_Stages.size()) return false;
    const u32 stage = m_Stages[size_t(m_StageIndex)];
    m->m_TypeData = KryMonsterTypeData::Get(s16(stage), u8(std::min<size_t>(m_Stages.size(), 255)), -100);
    m->OnTypeDataChanged();
    KryMonsterTypeData* td = m->m_TypeData.Get();
    u32 hearts = td->m_Hearts;
    // Adds 0 to 4 hearts. The sum stays in 32 bits until it is capped at 255, since a u8 would
    // wrap.
    if (td->HasTag(kTagGoat)) hearts += Vek::GetRandomEngine().NextBelow(5);
    m->m_MaxHearts = u8(std::min<u32>(hearts, 255));
    // State of the stage just ended is cleared and the hearts are refilled, so the new definition
    // starts from a full, packed monster.
    m->m_Status &= ~u32(kMnstUnpacked | kMnstBoneSkin);
    m->m_Hearts = m->m_MaxHearts;
    m->m_AuraFade = 0;
    m->m_HeartbeatTimer = -1.0f;
    m->m_QuarterDamage = 0;
    m->ResetDecisionTimer();
    if (!td->m_Skills.empty() && td->m_SkillChance > 0) {
        m->m_SkillCooldown = std::fabs(Vek::RandFloat(td->m_SkillCdMin, td->m_SkillCdMax));
        m->m_Status |= kMnstHasSkills;
    } else {
        m->m_Status &= ~u32(kMnstHasSkills);
        m->m_SkillCooldown = -1.0f;
    }
    Vek::DataMatrix* bosses = KryMonsterValues::BossesTable();
    const s32 col = bosses ? bosses->GetCol("type") : -1;
    // The kind comes from the table row of the new type data, and a missing table, column or
    // integer cell means plain. The call stands after the hearts are set because a timed stage
    // copies them into its countdown.
    SetStageKind(col >= 0 && bosses->IsCellOfType(td->m_Row, col, Vek::DataMatrix::kCellInt)
                     ? u8(bosses->GetInt(td->m_Row, col))
                     : u8(kBossStagePlain),
                 m);
    td->CallOnBossStateStart(m);
    if (td->m_Shield == 0 && !(m->m_Status & kMnstAlwaysMagicShield)) m->DropShieldForNewType();
    // A trigger skill opens the stage with that cast. The value 255 stands for none, and the
    // monster is unpacked instead.
    if (td->m_TriggerSkill == 255)
        m->Unpack(false);
    else
        m->EnterState(DMS_CASTING, false, s8(td->m_TriggerSkill));
    return true;
}

void KryMonsterBossData::Update(f32 dt, KryMonsterObj* m, KryDungeonBase* dungeon) {
    KryPlayerObj* player = KryMonsterLevel::Player(dungeon);
    // The limit is 1200 squared: the prize is marked the first time the player comes nearer than
    // 1200 units, outside the map preview.
    if (!m_Seen && !KryMonsterLevel::IsMapPreview(dungeon) && player &&
        KryMonsterLevel::DistanceSqToPlayer(dungeon, m) < 1440000.0f) {
        KryMonsterLevel::SetPrizeState(dungeon, m_PrizeIndex, 1);
        m_Seen = true;
    }
    const bool ready = KryMonsterLevel::IsReady(dungeon) && player;
    // AdvanceStage may change m_StageKind here, so the checks below already judge the new stage in
    // the same update.
    if (m_StageKind == kBossStageTimed && ready && UpdateTimedStage(dt, m, dungeon)) AdvanceStage(m);
    KryMonsterHooks& hooks = KryGetMonsterHooks();
    // A linked stage ends once its link count is 0, the shield is down and the monster is in none
    // of the listed states. The hook can hold the stage longer; an unset hook holds nothing.
    if (m_StageKind == kBossStageLinked && ready && m_StageIndex >= 0 && m->m_Link.m_Count == 0 &&
        !m->HasActiveShield() && m->m_State != DMS_CASTING && m->m_State != DMS_APPEAR && m->m_State != DMS_DISAPPEAR &&
        m->m_State != DMS_JUMP && m->m_State != DMS_HIDDEN && !(hooks.m_LinkedCtrlHolds && hooks.m_LinkedCtrlHolds(m)))
        AdvanceStage(m);
    if (m_StageKind == kBossStageTimed && m->IsTriggered()) {
        const KryGameHooks& game = KryGetGameHooks();
        if (game.m_ShowTutorial && !(game.m_IsTutorialSeen && game.m_IsTutorialSeen(128)))
            game.m_ShowTutorial(128, 0.5f);
    }
}

bool KryMonsterBossData::IsTimedStagePaused(KryMonsterObj* m, KryDungeonBase* dungeon) const {
    // During the first half second nothing pauses the stage, which lets the ring finish growing.
    // With 40 hearts and a countdown of 39.7 the difference is 0.3, so it still runs.
    if (f32(m->m_MaxHearts) - m_StageCountdown < 0.5f) return false;
    switch (m->m_State) {
        case DMS_CASTING:
        case DMS_JUMP:
        case DMS_APPEAR:
        case DMS_DISAPPEAR:
        case DMS_HIDDEN: return true;
        default: break;
    }
    // 250000 is 500 squared, and 500 is the ring's full radius: the countdown runs while the
    // player is inside. Distance stops counting in the last half second; a shield still pauses
    // then.
    return (KryMonsterLevel::DistanceSqToPlayer(dungeon, m) >= 250000.0f && m_StageCountdown > 0.5f) ||
           m->HasActiveShield();
}

// Runs the countdown and spawn timer unless paused, then makes one pass over the slots that both
// releases old summons and fills a free slot. The pass runs during a pause too, so dead or distant
// summons are let go even then.
bool KryMonsterBossData::UpdateTimedStage(f32 dt, KryMonsterObj* m, KryDungeonBase* dungeon) {
    bool advance = false, spawnDue = false;
    KryMonsterTypeData* td = m->m_TypeData.Get();
    if (m_StageIndex >= 0 && !IsTimedStagePaused(m, dungeon)) {
        m_StageCountdown -= dt;
        advance = m_StageCountdown <= 0;
        if (!advance) {
            m_SpawnTimer -= dt;
            if (m_SpawnTimer <= 0) {
                m_SpawnTimer = td ? td->m_TimedSpawnInterval : 0.0f;
                spawnDue = td && !td->m_TimedSpawnMonsters.empty();
            }
        }
    }
    for (Vek::WeakPtr<KryDungObj>& slot : m->m_LinkedMonsters) {
        if (auto* summoned = Vek::VekCast<KryMonsterObj>(slot.Get())) {
            const f32 dx = summoned->m_X - m->m_X, dy = summoned->m_Y - m->m_Y;
            // A summon is released when the stage ends, when it is dead or when it is 500 or more
            // units from the boss. A living one is killed at that point, except type 609, which is
            // just let go.
            if (advance || summoned->IsDead() || dx * dx + dy * dy >= 250000.0f) {
                if (!summoned->IsDead() && (!summoned->m_TypeData || summoned->m_TypeData->m_TypeId != 609))
                    summoned->Kill();
                slot = nullptr;
            }
            // A slot released in this pass is not refilled until a later update.
            continue;
        }
        slot = nullptr;
        if (!spawnDue || !dungeon || !td) continue;
        // Cleared before the placement is tried, so an update makes at most one attempt. If no
        // spot is found or all slots are taken, the spawn is lost until the timer runs out again.
        spawnDue = false;
        const auto& list = td->m_TimedSpawnMonsters;
        const s32 type = list.size() == 1 ? list[0] : list[Vek::GetRandomEngine().NextBelow(u32(list.size()))];
        KryMonsterTypeData* summonedType = KryMonsterTypeData::Get(s16(type), 0, -100);
        const f32 radius = summonedType->m_Radius;
        bool placed = false;
        // Up to 20 random points in a square reaching 300 units to each side. Its corners are
        // about 424 units away, inside the 500 at which the pass above releases a summon.
        for (u32 i = 0; i < 20 && !placed; ++i) {
            const f32 x = m->m_X + Vek::RandFloat(-1.0f, 1.0f) * 300.0f;
            const f32 y = m->m_Y + Vek::RandFloat(-1.0f, 1.0f) * 300.0f;
            if (!KryMonsterLevel::IsFreeSpot(dungeon, x, y, radius)) continue;
            Vek::RefPtr<KryMonsterObj> made(new KryMonsterObj());
            made->Init(type, u8(Vek::GetRandomEngine().NextBelow(16)), Vek::GetRandomEngine(), DMS_APPEAR, true, 0,
                       -100, true, x, y);
            if (made->m_HierInst)
                made->m_HierInst->InsertMover(
                    new KryColorizeMover(0.5f, Vek::Color(0xFFA0A0A0u), Vek::Color(0xFF602040u), 0.1f, 0.0f));
            dungeon->AddObject(made.Get(), false);
            slot = made.Get();
            dungeon->PlayDungSoundByName("sound_kry\\boss\\timed_monst_spawn.ogg", 0, x, y, Vek::RandFloat(0.7f, 1.0f),
                                         Vek::RandFloat(1.0f, std::pow(1.0594631f, 5.0f)));
            placed = true;
        }
        if (!placed) Vek::Log(Vek::kLogWarning, "Timed spawn: failed");
    }
    return advance;
}

void KryMonsterBossData::MarkBlockedCards() {
    // The blocked flag lives with the cards: their library marks them.
}

// The same code writes and reads. The ring segments and the pulse timer are not part of the
// record; RenderGround brings them back as it runs.
bool KryMonsterBossData::Serialize(Vek::ObjectSerializator* ser, u8 version) {
    Vek::BlockIO io(ser);
    io.F32(m_StageCountdown).S8(m_StageIndex).U8(m_PrizeIndex).Bool(m_Seen).S32(m_BossId).U8(m_StageKind);
    auto list = [&](std::vector<u32>& v) {
        u32 count = u32(v.size());
        if (!io.U32(count).Ok()) return false;
        if (io.Loading()) {
            // Asked before the vector is sized, so a count larger than the remaining data fails
            // the load instead of causing a huge allocation.
            if (!io.Fits(count, 4)) return false;
            v.assign(count, 0);
        }
        for (u32& x : v) io.U32(x);
        return io.Ok();
    };
    if (!io.Ok() || !list(m_Stages)) return false;
    if (version >= 3) {
        io.F32(m_SpawnTimer);
        if (!io.Ok() || !list(m_BlockedCards)) return false;
        if (io.Loading() && version < KryDungeonBase::kMovedCardIdsVersion)
            for (u32& id : m_BlockedCards) id = KryMovedCardId(id);
    } else if (io.Loading()) {
        // Older records hold no spawn timer. The large value keeps a running timed stage from
        // summoning right after the load.
        m_SpawnTimer = 999.0f;
    }
    return io.Ok() && KryIsSavedFloat(m_StageCountdown) && KryIsSavedFloat(m_SpawnTimer);
}

// ---- the boss as a monster -------------------------------------------------------

void KryMonsterObj::MapGenNotify(Vek::Object*, KryDungeonBase* dungeon, s32) {
    if (!m_BossData) return;
    m_BossData->m_PrizeIndex = 255;
    // A boss of a game level is one of the level's prizes.
    const s32 level = KryMonsterLevel::LevelIndex(dungeon);
    KryCharacter* character = KryMonsterValues::Character();
    if (level >= 0 && character) {
        const u32 index = character->AddLevelPrize(u32(level), kBossPrizeKind);
        // Capped at 254 because 255 is the mark for no prize.
        m_BossData->m_PrizeIndex = u8(std::min<u32>(index, 254));
        Vek::Log(Vek::kLogInfo, "Prize registered: %d = %d, %d", s32(index), kBossPrizeKind, 0);
    }
    if (level >= 0 && m_BossData->m_PrizeIndex != 255) {
        auto& bosses = KryMonsterLevel::BossList(dungeon);
        // The boss list is indexed by prize, so it may have to grow, leaving empty entries for
        // prizes that are not bosses.
        if (bosses.size() <= m_BossData->m_PrizeIndex) bosses.resize(m_BossData->m_PrizeIndex + 1);
        bosses[m_BossData->m_PrizeIndex] = this;
    }
    m_BossData->m_Seen = false;
}

void KryMonsterObj::OnLoaded(KryDungeonBase* dungeon) {
    if (!m_BossData) return;
    // The prize index came with the record, so the boss is put back into the list without being
    // registered as a prize a second time.
    if (m_BossData->m_PrizeIndex != 255) {
        auto& bosses = KryMonsterLevel::BossList(dungeon);
        if (bosses.size() <= m_BossData->m_PrizeIndex) bosses.resize(m_BossData->m_PrizeIndex + 1);
        bosses[m_BossData->m_PrizeIndex] = this;
    }
    if (IsTriggered())
        if (auto add = KryGetMonsterHooks().m_AddBossToBar) add(this);
}

// Scale of the ring: it grows from 0 in the first half second of the stage, stays at 1 and shrinks
// back in the last half second. With 40 hearts and a countdown of 39.75, x is 0.5.
f32 KryMonsterObj::TimedStageEase() const {
    if (!m_BossData) return 0.0f;
    const f32 c = m_BossData->m_StageCountdown, maxHearts = f32(m_MaxHearts);
    f32 x;
    if (c < 0.5f)
        x = 2.0f * c;
    else if (c > maxHearts - 0.5f)
        x = -2.0f * (c - maxHearts);
    else
        return 1.0f;
    // A curve that overshoots: x = 0 gives 0, x = 1 gives 1, but x = 0.5 gives about 1.09. That is
    // why the drawing code clamps the opacity it derives from this.
    return 1.0f + 2.70158f * std::pow(x - 1.0f, 3.0f) + 1.70158f * std::pow(x - 1.0f, 2.0f);
}

namespace {

// Draws twelve sprites at steps of 30 degrees on the circle midway between inner and outer,
// starting straight up. Positions are level units, so y is divided by the vertical scale. Null
// segments mean full opacity all round.
void DrawRing(KryDungeonBase* dungeon, const KryMonsterObj* m, u32 sprite, f32 inner, f32 outer, Vek::Color color,
              const f32* segments) {
    if (!dungeon || !dungeon->m_DungeonTexture) return;
    const f32 vs = dungeon->m_VerticalScale != 0 ? dungeon->m_VerticalScale : 1.0f;
    const f32 r = (inner + outer) * 0.5f;
    for (u32 k = 0; k < 12; ++k) {
        const f32 a = f32(k) * 3.14159265f / 6.0f;
        const f32 vis = segments ? segments[k] : 1.0f;
        if (vis <= 0) continue;
        const Vek::Color c = color.ScaleAlpha(vis);
        dungeon->m_DungeonTexture->DrawSprite(m->m_X - std::sin(a) * r, (m->m_Y - std::cos(a) * r) / vs, sprite, -a,
                                              (outer - inner) / 16.0f, (outer - inner) / 16.0f, 0, c);
    }
}

// The gate of both ring passes. They use m_BossData without a check of their own because this has
// confirmed it.
bool RingShown(const KryMonsterObj* m, KryDungeonBase* dungeon) {
    return m->m_BossData && m->m_BossData->m_StageKind == kBossStageTimed && m->m_State != DMS_HIDDEN &&
           KryMonsterLevel::IsReady(dungeon) && KryMonsterLevel::Player(dungeon);
}

}  // namespace

// This pass also advances state: the segment fades and the pulse timer move here by dt, and
// RenderFront reads the timer.
void KryMonsterObj::RenderGround(VekTime dt, KryDungeonBase* dungeon) {
    if (!RingShown(this, dungeon)) return;
    KryMonsterBossData& b = *m_BossData;
    const f32 e = TimedStageEase(), r = 500.0f * e;
    const bool paused = b.IsTimedStagePaused(this, dungeon);
    for (u32 k = 0; k < 12; ++k) {
        const f32 a = f32(k) * 3.14159265f / 6.0f;
        const bool floor = dungeon->IsPointOnFloor(m_X - std::sin(a) * r, m_Y - std::cos(a) * r);
        // A segment over floor fades in within 0.2 s and one off the floor fades out within 0.1 s,
        // so the ring has gaps at walls and pits.
        b.m_RingSegments[k] =
            floor ? std::min(1.0f, b.m_RingSegments[k] + 5.0f * dt) : std::max(0.0f, b.m_RingSegments[k] - 10.0f * dt);
    }
    // The timer runs from 3 down to -1.5, a span of 4.5. That takes 2.25 s while the stage runs
    // and 4.5 s while it is paused.
    b.m_PulseTimer -= (paused ? 1.0f : 2.0f) * dt;
    if (b.m_PulseTimer < -1.5f) b.m_PulseTimer = 3.0f;
    const Vek::Color c = Vek::Color(paused ? 0xCDFF8080u : 0xCD80FF80u).ScaleAlpha(std::clamp(e, 0.0f, 1.0f));
    DrawRing(dungeon, this, 238, 0.95f * r, r, c, b.m_RingSegments);
}

void KryMonsterObj::RenderFront(VekTime, KryDungeonBase* dungeon) {
    if (!RingShown(this, dungeon)) return;
    const KryMonsterBossData& b = *m_BossData;
    const f32 e = TimedStageEase(), r = 500.0f * e;
    f32 pulse = 0;
    if (b.m_PulseTimer <= 0) {
        // Turns the stretch from 0 to -1.5 into a rise and fall: 0 gives 0, -0.75 gives 1 and -1.5
        // gives 0. The next line smooths both ends.
        const f32 t = 1.0f - std::fabs(b.m_PulseTimer * 2.0f / 1.5f + 1.0f);
        pulse = t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    }
    const bool paused = b.IsTimedStagePaused(this, dungeon);
    const Vek::Color c = Vek::Color(paused ? 0x80FF8080u : 0x8080FF80u).ScaleAlpha(std::clamp(e * pulse, 0.0f, 1.0f));
    DrawRing(dungeon, this, 560, 0.906f * r, 1.05f * r, c, nullptr);
}

f32 KryMonsterObj::GetBossBarFraction() const {
    if (!m_BossData) return 0.0f;
    const f32 m = f32(std::max<u8>(m_MaxHearts, 1));
    switch (m_BossData->m_StageKind) {
        case kBossStagePlain:
            // Quarter damage counts here: 10 of 10 hearts with 3 quarters lost gives (40 - 3) / 40
            // = 0.925.
            if (IsFireMonster() || IsIceMonster()) return (4.0f * m_Hearts - m_QuarterDamage) / (4.0f * m);
            return f32(m_Hearts) / m;
        case kBossStageTimed: return m_BossData->m_StageCountdown / m;
        case kBossStageLinked:
            if (m_StateEntryObj.Get()) return 1.0f;
            return std::clamp(f32(m_Link.m_Count + m_Link.m_CtrlByte) / m, 0.0f, 1.0f);
        default: Vek::Log(Vek::kLogError, "Bad boss state type (1)"); return 0.5f;
    }
}

VekString KryMonsterObj::GetNameKey() const {
    if (!m_OwnName.empty()) return m_OwnName;
    char key[64];
    if (m_BossData) {
        // Uses the first stage, not the current one, so the name stays the same while the stages
        // swap the type data.
        std::snprintf(key, sizeof(key), "boss_%u_name", m_BossData->m_Stages.empty() ? 0u : m_BossData->m_Stages[0]);
        return VekString(key);
    }
    KryvaneGame* game = KryMonsterValues::Game();
    // The step through u16 keeps a negative type id from being widened by its sign: -1 becomes
    // 65535, not 4294967295.
    const s32 lid = game && m_TypeData ? game->GetMonsterLID(u32(u16(m_TypeData->m_TypeId))) : 0;
    std::snprintf(key, sizeof(key), "monster_%u_name", u32(lid));
    return VekString(key);
}

VekString KryMonsterObj::GetName() const {
    if (!m_OwnName.empty()) return m_OwnName;
    Vek::Root* root = Vek::Root::Get();
    return root ? root->GetString(GetNameKey()) : GetNameKey();
}
