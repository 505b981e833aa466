#include "game/creatures/monsters/monster_level.h"

#include "engine/core/object/class.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "launcher/core/lum_front_end.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <unordered_map>

namespace KryMonsterLevel {

namespace {

struct TimerCall {
    Vek::WeakPtr<KryDungObj> m_Obj;
    f32 m_Delay;
    s32 m_Id;
};

struct LevelData {
    // A new level at the address of one gone starts afresh.
    Vek::WeakPtr<KryDungeonBase> m_Level;
    s32 m_Spores = 0;
    s32 m_Shielded = 0;
    f32 m_ShieldedClock = -1.0f;
    bool m_GameStarted = true;
    std::vector<Vek::WeakPtr<KryDungObj>> m_Bosses;
    std::vector<TimerCall> m_TimerCalls;
};

std::unordered_map<const KryDungeonBase*, LevelData>& Levels() {
    static std::unordered_map<const KryDungeonBase*, LevelData> levels;
    return levels;
}

LevelData& Data(KryDungeonBase* dungeon) {
    LevelData& d = Levels()[dungeon];
    if (d.m_Level.Get() != dungeon) {
        d = LevelData();
        d.m_Level = dungeon;
    }
    return d;
}

// Whether segment a0-a1 and segment b0-b1 cross (touching counts).
bool SegmentsCross(f32 ax0, f32 ay0, f32 ax1, f32 ay1, f32 bx0, f32 by0, f32 bx1, f32 by1) {
    auto side = [](f32 px, f32 py, f32 qx, f32 qy, f32 rx, f32 ry) {
        return (qx - px) * (ry - py) - (qy - py) * (rx - px);
    };
    const f32 d1 = side(bx0, by0, bx1, by1, ax0, ay0), d2 = side(bx0, by0, bx1, by1, ax1, ay1);
    const f32 d3 = side(ax0, ay0, ax1, ay1, bx0, by0), d4 = side(ax0, ay0, ax1, ay1, bx1, by1);
    return ((d1 >= 0) != (d2 >= 0) || d1 == 0 || d2 == 0) && ((d3 >= 0) != (d4 >= 0) || d3 == 0 || d4 == 0) &&
           !(d1 == 0 && d2 == 0 && d3 == 0 && d4 == 0);
}

template <class F>
void ForCellsAround(KryDungeonBase* d, f32 x, f32 y, f32 r, F&& fn) {
    if (!d || !d->HasGrid()) return;
    const s32 x0 = std::max(0, s32(std::floor((x - r) / 400.0f)));
    const s32 x1 = std::min(s32(d->m_GridWidth) - 1, s32(std::floor((x + r) / 400.0f)));
    const s32 y0 = std::max(0, s32(std::floor((y - r) / 400.0f)));
    const s32 y1 = std::min(s32(d->m_GridHeight) - 1, s32(std::floor((y + r) / 400.0f)));
    for (s32 cy = y0; cy <= y1; ++cy)
        for (s32 cx = x0; cx <= x1; ++cx)
            for (KryDungObj* o = d->Cell(u32(cx), u32(cy)).m_Head; o; o = o->m_Next) fn(o);
}

}  // namespace

KryPlayerObj* Player(KryDungeonBase* dungeon) {
    return dungeon ? Vek::VekCast<KryPlayerObj>(dungeon->GetPlayer()) : nullptr;
}

KryPlayerObj* VisiblePlayer(KryDungeonBase* dungeon) {
    KryPlayerObj* p = Player(dungeon);
    return p && !p->m_HiddenByDecoy ? p : nullptr;
}

bool IsReady(KryDungeonBase* dungeon) { return dungeon != nullptr; }

bool GameStarted(KryDungeonBase* dungeon) { return dungeon && Data(dungeon).m_GameStarted; }

void SetGameStarted(KryDungeonBase* dungeon, bool started) {
    if (dungeon) Data(dungeon).m_GameStarted = started;
}

bool IsCinematic(KryDungeonBase* dungeon) { return dungeon && dungeon->m_CinematicMode; }

f32 CinematicSkipLevel(KryDungeonBase*) { return 0.0f; }

bool IsMapPreview(KryDungeonBase*) { return false; }

s32 LevelIndex(KryDungeonBase*) { return -1; }

bool HasSounds(KryDungeonBase* dungeon) { return dungeon && !dungeon->m_Sounds.empty(); }

f32 DistanceSqToPlayer(KryDungeonBase* dungeon, KryDungObj* obj) {
    KryPlayerObj* p = Player(dungeon);
    if (!p || !obj) return FLT_MAX;
    const f32 dx = p->m_X - obj->m_X, dy = p->m_Y - obj->m_Y;
    return dx * dx + dy * dy;
}

bool IsInActivationRange(KryDungeonBase* dungeon, KryDungObj* obj) {
    return dungeon && dungeon->IsInActivationRange(obj);
}

void CollectMonstersInRadius(KryDungeonBase* dungeon, std::vector<KryMonsterObj*>& out, f32 x, f32 y, f32 radius) {
    ForCellsAround(dungeon, x, y, radius, [&](KryDungObj* o) {
        auto* m = Vek::VekCast<KryMonsterObj>(o);
        if (!m) return;
        const f32 dx = m->m_X - x, dy = m->m_Y - y;
        if (dx * dx + dy * dy <= radius * radius) out.push_back(m);
    });
}

KryMonsterObj* NearestMonster(KryDungeonBase* dungeon) {
    KryPlayerObj* p = Player(dungeon);
    if (!p) return nullptr;
    KryMonsterObj* best = nullptr;
    f32 bestSq = 200.0f * 200.0f;
    ForCellsAround(dungeon, p->m_X, p->m_Y, 200.0f, [&](KryDungObj* o) {
        auto* m = Vek::VekCast<KryMonsterObj>(o);
        if (!m || m->IsDead() || m->m_State > DMS_JUMP || (m->m_Status & kMnstIgnoresDamage)) return;
        const f32 dx = m->m_X - p->m_X, dy = m->m_Y - p->m_Y;
        if (dx * dx + dy * dy < bestSq) {
            bestSq = dx * dx + dy * dy;
            best = m;
        }
    });
    return best;
}

bool IsLineClear(KryDungeonBase* dungeon, f32 x1, f32 y1, f32 x2, f32 y2) {
    if (!dungeon || !dungeon->HasGrid()) return true;
    const Vek::Class* column = LumFindClass("KryColumnObj");
    auto blocked = [&](s32 cx, s32 cy) {
        if (cx < 0 || cy < 0 || cx >= s32(dungeon->m_GridWidth) || cy >= s32(dungeon->m_GridHeight)) return false;
        const KryDungCell& cell = dungeon->Cell(u32(cx), u32(cy));
        const size_t regular = cell.m_Walls.size() - cell.m_LowWallCount - cell.m_TempWallCount;
        for (size_t i = 0; i < regular && i < cell.m_Walls.size(); ++i) {
            const KryWallSegment& w = cell.m_Walls[i];
            if (SegmentsCross(x1, y1, x2, y2, w.m_X0, w.m_Y0, w.m_X1, w.m_Y1)) return true;
        }
        if (!column) return false;
        for (KryDungObj* o = cell.m_Head; o; o = o->m_Next) {
            if (!o->CastTo(column)) continue;
            const f32 dx = x2 - x1, dy = y2 - y1, len = dx * dx + dy * dy;
            f32 t = len > 0 ? ((o->m_X - x1) * dx + (o->m_Y - y1) * dy) / len : 0.0f;
            t = std::clamp(t, 0.0f, 1.0f);
            const f32 px = x1 + dx * t - o->m_X, py = y1 + dy * t - o->m_Y;
            if (px * px + py * py <= o->m_Radius * o->m_Radius) return true;
        }
        return false;
    };
    const f32 gx1 = x1 / 400.0f, gy1 = y1 / 400.0f, gx2 = x2 / 400.0f, gy2 = y2 / 400.0f;
    if (blocked(s32(std::floor(gx1)), s32(std::floor(gy1)))) return false;
    if (blocked(s32(std::floor(gx2)), s32(std::floor(gy2)))) return false;
    auto crossLines = [&](f32 a1, f32 b1, f32 a2, f32 b2, bool vertical) {
        const f32 lo = std::min(a1, a2), hi = std::max(a1, a2);
        for (s32 k = s32(std::ceil(lo)); k <= s32(std::floor(hi)); ++k) {
            const f32 t = a2 != a1 ? (f32(k) - a1) / (a2 - a1) : 0.0f;
            const s32 b = s32(std::floor(b1 + (b2 - b1) * t));
            if (vertical ? (blocked(k - 1, b) || blocked(k, b)) : (blocked(b, k - 1) || blocked(b, k))) return true;
        }
        return false;
    };
    if (crossLines(gx1, gy1, gx2, gy2, true)) return false;
    if (crossLines(gy1, gx1, gy2, gx2, false)) return false;
    return true;
}

f32 GetDangerAt(KryDungeonBase* dungeon, f32 x, f32 y) {
    f32 danger = 0;
    ForCellsAround(dungeon, x, y, 800.0f, [&](KryDungObj* o) {
        auto* m = Vek::VekCast<KryMonsterObj>(o);
        if (!m || m->IsDead()) return;
        const f32 r = m->GetTriggerRadius(), dx = m->m_X - x, dy = m->m_Y - y;
        if (dx * dx + dy * dy > r * r) return;
        if (m->m_BossData)
            danger += 8.0f * f32(m->m_BossData->m_Stages.size());
        else
            danger += std::max(3.0f, f32(m->m_Hearts) + 1.0f);
    });
    return danger;
}

bool GetPointAlongPlayerPath(KryDungeonBase* dungeon, f32 distance, Vek::Point2D_f32& out, s32* from, s32* to,
                             f32* fraction) {
    KryPlayerObj* p = Player(dungeon);
    if (!p || p->m_PathFrom < 0 || p->m_PathTo < 0 || dungeon->m_PathNodes.empty()) return false;
    s32 a = p->m_PathFrom, b = p->m_PathTo;
    f32 f = p->m_PathFraction;
    if (distance < 0) {
        std::swap(a, b);
        f = 1.0f - f;
        distance = -distance;
    }
    s32 outFrom = a, outTo = b;
    f32 outFraction = f, travelled = 0;
    out = dungeon->AdvanceAlongPath(a, b, f, distance, -1, &outFrom, &outTo, &outFraction, &travelled, false, 0, 0);
    if (from) *from = outFrom;
    if (to) *to = outTo;
    if (fraction) *fraction = outFraction;
    return true;
}

bool IsFreeSpot(KryDungeonBase* dungeon, f32 x, f32 y, f32 radius) {
    return dungeon && dungeon->IsPointOnFloor(x, y) && !dungeon->TestWallsInRadius(x, y, radius) &&
           !dungeon->FindObjectInRadius(0, x, y, radius);
}

s32& SporeCount(KryDungeonBase* dungeon) { return Data(dungeon).m_Spores; }

s32& ShieldedCount(KryDungeonBase* dungeon) {
    LevelData& d = Data(dungeon);
    const f32 clock = dungeon ? dungeon->m_LevelClock : 0.0f;
    if (d.m_ShieldedClock != clock) {
        d.m_ShieldedClock = clock;
        d.m_Shielded = 0;
    }
    return d.m_Shielded;
}

std::vector<Vek::WeakPtr<KryDungObj>>& BossList(KryDungeonBase* dungeon) { return Data(dungeon).m_Bosses; }

void ScheduleMonsterTimerCall(KryDungeonBase* dungeon, KryDungObj* obj, f32 delay, s32 id) {
    if (!dungeon || !obj) return;
    Data(dungeon).m_TimerCalls.push_back({Vek::WeakPtr<KryDungObj>(obj), delay, id});
}

void RunMonsterTimerCalls(KryDungeonBase* dungeon, f32 dt) {
    if (!dungeon) return;
    std::vector<TimerCall>& calls = Data(dungeon).m_TimerCalls;
    std::vector<std::pair<Vek::RefPtr<KryMonsterObj>, s32>> due;
    for (size_t i = 0; i < calls.size();) {
        auto* m = Vek::VekCast<KryMonsterObj>(calls[i].m_Obj.Get());
        if (!m) {
            calls.erase(calls.begin() + s64(i));
            continue;
        }
        if (m->m_CellX >= 0 && !dungeon->IsCellActive(m->m_CellX, m->m_CellY)) {
            ++i;
            continue;
        }
        calls[i].m_Delay -= dt;
        if (calls[i].m_Delay <= 0) {
            due.push_back({Vek::RefPtr<KryMonsterObj>(m), calls[i].m_Id});
            calls.erase(calls.begin() + s64(i));
            continue;
        }
        ++i;
    }
    for (auto& [m, id] : due)
        if (m->m_TypeData) m->m_TypeData->CallOnTimer(m.Get(), id);
}

u32 PendingTimerCalls(KryDungeonBase* dungeon) { return dungeon ? u32(Data(dungeon).m_TimerCalls.size()) : 0; }

void Forget(KryDungeonBase* dungeon) { Levels().erase(dungeon); }

void SetPrizeState(KryDungeonBase*, u8, u8) {}
void StartBossFightCamera(KryDungeonBase*, KryMonsterObj*) {}
void NotifyMonsterAdded(KryDungeonBase*, KryMonsterObj*) {}
void NotifyMonsterAppears(KryDungeonBase*, KryMonsterObj*) {}
void MonsterHeartsUpdated(u32) {}
KryDungObj* FindFireAt(KryDungeonBase*, f32, f32) { return nullptr; }
void AddFireOnPos(KryDungeonBase*, f32, f32, s32, bool, bool) {}
void ThrowSpores(KryDungeonBase*, KryMonsterObj*, s32, u32, f32, f32, f32, u32) {}
void ThrowIcicles(KryDungeonBase*, s32, f32, f32) {}
void SpawnIcicle(KryDungeonBase*, s32, f32, f32, f32, KryDungObj*) {}
void SpawnIcicleRing(KryDungeonBase*, s32, f32, f32, f32) {}
void ThrowElectricBolts(KryDungeonBase*, KryDungObj*, u32, s32, f32, f32, KryDungObj*) {}
void SpawnMonstersAroundPointJump(KryDungeonBase*, s32, s32, u32, f32, s32, u32, f32, f32) {}
void AddTargetMarker(KryDungeonBase*, u32, f32, f32, f32, f32) {}
void AddSwistOverEnemy(KryDungeonBase*, KryMonsterObj*, u32, u32, u16, u8) {}
void AddLevelClearCount(KryDungeonBase*, s32) {}

}  // namespace KryMonsterLevel
