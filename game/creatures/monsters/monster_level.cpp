/*
 * Gives monster code one set of functions for asking about and acting on the level it is in. When
 * the dungeon is a KryDungeon, calls mostly go on to it; for a plain KryDungeonBase they work from
 * its grid and a LevelData record kept here, or do nothing. Searches share a walk over the grid
 * cells near a point and test the distance themselves. The spell functions create an object by
 * class name, set it up through its interface and only then add it to the level. Timer calls are
 * queued first and run later, as time is passed in.
 */
#include "game/creatures/monsters/monster_level.h"

#include "engine/core/object/class.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/objects/kry_level_objects.h"
#include "launcher/core/lum_achiev_manager.h"
#include "launcher/core/lum_front_end.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>

namespace KryMonsterLevel {

namespace {

// One pending call. The weak pointer lets the object go away while its call is still waiting.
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
    // Starts at a value no running clock is expected to show, so the first question resets the
    // count.
    f32 m_ShieldedClock = -1.0f;
    bool m_GameStarted = true;
    std::vector<Vek::WeakPtr<KryDungObj>> m_Bosses;
    std::vector<TimerCall> m_TimerCalls;
};

// Made on first use and never destroyed: levels the engine's root ends
// during exit still leave it.
std::unordered_map<const KryDungeonBase*, LevelData>& Levels() {
    // Held by pointer so that no destructor runs at exit.
    static auto* s_Levels = new std::unordered_map<const KryDungeonBase*, LevelData>;
    return *s_Levels;
}

// The game's level, or null for a plain dungeon base.
KryDungeon* Level(KryDungeonBase* dungeon) { return Vek::VekCast<KryDungeon>(dungeon); }

// Creates the record on first use. The weak pointer tells a new level from an old one at the same
// address and resets the record then. References into it stay good while other levels are added,
// but not after Forget.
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
    // The sign tells on which side of the line p-q the point r lies: for (0,0) to (10,0), the
    // point (5,3) gives 30 and (5,-3) gives -30.
    auto side = [](f32 px, f32 py, f32 qx, f32 qy, f32 rx, f32 ry) {
        return (qx - px) * (ry - py) - (qy - py) * (rx - px);
    };
    const f32 d1 = side(bx0, by0, bx1, by1, ax0, ay0), d2 = side(bx0, by0, bx1, by1, ax1, ay1);
    const f32 d3 = side(ax0, ay0, ax1, ay1, bx0, by0), d4 = side(ax0, ay0, ax1, ay1, bx1, by1);
    // Each segment's ends must lie on different sides of the other, or on it. Two segments on the
    // same line give four zeros and count as not crossing.
    return ((d1 >= 0) != (d2 >= 0) || d1 == 0 || d2 == 0) && ((d3 >= 0) != (d4 >= 0) || d3 == 0 || d4 == 0) &&
           !(d1 == 0 && d2 == 0 && d3 == 0 && d4 == 0);
}

// Calls fn for each object in the cells touched by the square of half-width r. Objects outside the
// radius are passed too, so callers test the distance. The next link is read after fn returns, so
// fn must not take the object out of its cell.
template <class F>
void ForCellsAround(KryDungeonBase* d, f32 x, f32 y, f32 r, F&& fn) {
    if (!d || !d->HasGrid()) return;
    // The cell of a coordinate, kept to [lo, hi] before it becomes a whole
    // number (a place that is not a number gives lo).
    auto cell = [](f32 v, s32 lo, s32 hi) {
        // Cells are 400 wide; -50 falls in cell -1 and is raised to lo.
        const f32 c = std::floor(v / 400.0f);
        return !(c > f32(lo)) ? lo : c >= f32(hi) ? hi : s32(c);
    };
    const s32 w = s32(d->m_GridWidth), h = s32(d->m_GridHeight);
    // The start may go to w and the end down to -1, so a square wholly outside the grid gives an
    // empty range. With w = 10, a left edge at 5000 gives 10 against an end of 9.
    const s32 x0 = cell(x - r, 0, w), x1 = cell(x + r, -1, w - 1);
    const s32 y0 = cell(y - r, 0, h), y1 = cell(y + r, -1, h - 1);
    for (s32 cy = y0; cy <= y1; ++cy)
        for (s32 cx = x0; cx <= x1; ++cx)
            for (KryDungObj* o = d->Cell(u32(cx), u32(cy)).m_Head; o; o = o->m_Next) fn(o);
}

}  // namespace

// Null without a level, without a player, or when the player object is of another class.
KryPlayerObj* Player(KryDungeonBase* dungeon) {
    return dungeon ? Vek::VekCast<KryPlayerObj>(dungeon->GetPlayer()) : nullptr;
}

// Treats a player hidden by a decoy as absent.
KryPlayerObj* VisiblePlayer(KryDungeonBase* dungeon) {
    KryPlayerObj* p = Player(dungeon);
    return p && !p->m_HiddenByDecoy ? p : nullptr;
}

bool IsReady(KryDungeonBase* dungeon) { return dungeon != nullptr; }

// True for a level until SetGameStarted says otherwise, as the record starts that way.
bool GameStarted(KryDungeonBase* dungeon) { return dungeon && Data(dungeon).m_GameStarted; }

void SetGameStarted(KryDungeonBase* dungeon, bool started) {
    if (dungeon) Data(dungeon).m_GameStarted = started;
}

bool IsCinematic(KryDungeonBase* dungeon) { return dungeon && dungeon->m_CinematicMode; }

// A level that is not a KryDungeon has no skip timer and gives 0.
f32 CinematicSkipLevel(KryDungeonBase* dungeon) {
    KryDungeon* level = Level(dungeon);
    return level ? level->m_SkipTimer : 0.0f;
}

bool IsMapPreview(KryDungeonBase*) { return false; }

// -1 when the level is not a KryDungeon.
s32 LevelIndex(KryDungeonBase* dungeon) {
    KryDungeon* level = Level(dungeon);
    return level ? level->m_LevelID : -1;
}

// A level whose sound list is empty counts as silent; the death effects ask this before playing
// theirs.
bool HasSounds(KryDungeonBase* dungeon) { return dungeon && !dungeon->m_Sounds.empty(); }

// A missing player or object gives the largest float, so that a range test takes it as far away.
f32 DistanceSqToPlayer(KryDungeonBase* dungeon, KryDungObj* obj) {
    if (KryDungeon* level = Level(dungeon)) return level->DistanceSqToPlayer(obj);
    KryPlayerObj* p = Player(dungeon);
    if (!p || !obj) return FLT_MAX;
    const f32 dx = p->m_X - obj->m_X, dy = p->m_Y - obj->m_Y;
    return dx * dx + dy * dy;
}

bool IsInActivationRange(KryDungeonBase* dungeon, KryDungObj* obj) {
    return dungeon && dungeon->IsInActivationRange(obj);
}

// Appends to out without clearing it. Dead monsters are included and the edge of the radius
// counts, so callers filter for themselves, as CollectTaggedMonsters does.
void CollectMonstersInRadius(KryDungeonBase* dungeon, std::vector<KryMonsterObj*>& out, f32 x, f32 y, f32 radius) {
    ForCellsAround(dungeon, x, y, radius, [&](KryDungObj* o) {
        auto* m = Vek::VekCast<KryMonsterObj>(o);
        if (!m) return;
        const f32 dx = m->m_X - x, dy = m->m_Y - y;
        if (dx * dx + dy * dy <= radius * radius) out.push_back(m);
    });
}

// The nearest monster that can be hurt, closer than 200 to the player. At equal distance the one
// met first is kept.
KryMonsterObj* NearestMonster(KryDungeonBase* dungeon) {
    KryPlayerObj* p = Player(dungeon);
    if (!p) return nullptr;
    KryMonsterObj* best = nullptr;
    f32 bestSq = 200.0f * 200.0f;
    ForCellsAround(dungeon, p->m_X, p->m_Y, 200.0f, [&](KryDungObj* o) {
        auto* m = Vek::VekCast<KryMonsterObj>(o);
        // Leaves out the dead, those in a state past DMS_JUMP and those that ignore damage.
        if (!m || m->IsDead() || m->m_State > DMS_JUMP || (m->m_Status & kMnstIgnoresDamage)) return;
        const f32 dx = m->m_X - p->m_X, dy = m->m_Y - p->m_Y;
        if (dx * dx + dy * dy < bestSq) {
            bestSq = dx * dx + dy * dy;
            best = m;
        }
    });
    return best;
}

// Tests the end cells, then the two cells on either side of each grid line that the segment
// crosses. Only these cells are looked at, which keeps the cost to the length of the line. Without
// a grid the line counts as clear.
bool IsLineClear(KryDungeonBase* dungeon, f32 x1, f32 y1, f32 x2, f32 y2) {
    if (!dungeon || !dungeon->HasGrid()) return true;
    static KryClassRef columnClass("KryColumnObj");
    // If the class is not found, columns are ignored and only walls block.
    const Vek::Class* column = columnClass.Get();
    auto blocked = [&](s32 cx, s32 cy) {
        // Cells outside the grid block nothing.
        if (cx < 0 || cy < 0 || cx >= s32(dungeon->m_GridWidth) || cy >= s32(dungeon->m_GridHeight)) return false;
        const KryDungCell& cell = dungeon->Cell(u32(cx), u32(cy));
        // Takes the low and temporary walls to be at the end of the list, so only the front part
        // is tested: 10 walls with 2 low and 1 temporary leave 7. Should the counts exceed the
        // size, the unsigned result wraps to a huge number, and the second loop test still stops
        // at the end.
        const size_t regular = cell.m_Walls.size() - cell.m_LowWallCount - cell.m_TempWallCount;
        for (size_t i = 0; i < regular && i < cell.m_Walls.size(); ++i) {
            const KryWallSegment& w = cell.m_Walls[i];
            if (SegmentsCross(x1, y1, x2, y2, w.m_X0, w.m_Y0, w.m_X1, w.m_Y1)) return true;
        }
        if (!column) return false;
        for (KryDungObj* o = cell.m_Head; o; o = o->m_Next) {
            if (!o->CastTo(column)) continue;
            const f32 dx = x2 - x1, dy = y2 - y1, len = dx * dx + dy * dy;
            // Place of the point nearest the column, as a fraction of the segment. len is the
            // squared length; a segment of no length uses its start.
            f32 t = len > 0 ? ((o->m_X - x1) * dx + (o->m_Y - y1) * dy) / len : 0.0f;
            // Without the clamp, a column beyond either end would block as if the line went on.
            t = std::clamp(t, 0.0f, 1.0f);
            const f32 px = x1 + dx * t - o->m_X, py = y1 + dy * t - o->m_Y;
            // A line that just touches the column is blocked.
            if (px * px + py * py <= o->m_Radius * o->m_Radius) return true;
        }
        return false;
    };
    // From here on the positions are in cells, not level units.
    const f32 gx1 = x1 / 400.0f, gy1 = y1 / 400.0f, gx2 = x2 / 400.0f, gy2 = y2 / 400.0f;
    if (blocked(s32(std::floor(gx1)), s32(std::floor(gy1)))) return false;
    if (blocked(s32(std::floor(gx2)), s32(std::floor(gy2)))) return false;
    auto crossLines = [&](f32 a1, f32 b1, f32 a2, f32 b2, bool vertical) {
        const f32 lo = std::min(a1, a2), hi = std::max(a1, a2);
        for (s32 k = s32(std::ceil(lo)); k <= s32(std::floor(hi)); ++k) {
            // Where the segment meets line k. If a does not change, the start is used, which
            // avoids a division by zero.
            const f32 t = a2 != a1 ? (f32(k) - a1) / (a2 - a1) : 0.0f;
            const s32 b = s32(std::floor(b1 + (b2 - b1) * t));
            if (vertical ? (blocked(k - 1, b) || blocked(k, b)) : (blocked(b, k - 1) || blocked(b, k))) return true;
        }
        return false;
    };
    if (crossLines(gx1, gy1, gx2, gy2, true)) return false;
    // The axes are swapped, and blocked gets its arguments back in x, y order through the vertical
    // flag.
    if (crossLines(gy1, gx1, gy2, gx2, false)) return false;
    return true;
}

// Sums the living monsters whose trigger radius covers the point. A boss adds 8 per stage, so 24
// for three; others add their hearts plus one but at least 3, so one heart gives 3 and five give
// 6.
f32 GetDangerAt(KryDungeonBase* dungeon, f32 x, f32 y) {
    if (KryDungeon* level = Level(dungeon)) return level->GetThreatAt(x, y);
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

// Moves along the player's path by the distance; a negative one goes backwards. Answers false,
// with nothing written, when there is no player or no path. from, to and fraction may each be
// null.
bool GetPointAlongPlayerPath(KryDungeonBase* dungeon, f32 distance, Vek::Point2D_f32& out, s32* from, s32* to,
                             f32* fraction) {
    if (KryDungeon* level = Level(dungeon)) {
        if (!KryAs<KryIPlayer>(level->GetPlayer())) return false;
        out = level->GetPointAlongPlayerPath(distance, from, to, fraction);
        return true;
    }
    KryPlayerObj* p = Player(dungeon);
    if (!p || p->m_PathNode < 0 || p->m_PathNextNode < 0 || dungeon->m_PathNodes.empty()) return false;
    s32 a = p->m_PathNode, b = p->m_PathNextNode;
    f32 f = p->m_EdgeFraction;
    // Going back is walking the same edge from its other end: a fraction of 0.25 becomes 0.75 and
    // -100 becomes 100.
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

// Needs the floor at the point itself, and no wall or object within the radius.
bool IsFreeSpot(KryDungeonBase* dungeon, f32 x, f32 y, f32 radius) {
    return dungeon && dungeon->IsPointOnFloor(x, y) && !dungeon->TestWallsInRadius(x, y, radius) &&
           !dungeon->FindObjectInRadius(0, x, y, radius);
}

// Returns a reference so callers can change the count. All KryDungeon levels share one static
// counter; other levels have their own.
s32& SporeCount(KryDungeonBase* dungeon) {
    if (Level(dungeon)) return KryDungeon::s_Counters[0];
    return Data(dungeon).m_Spores;
}

// Counts within one moment of the level clock. For a plain level the first call after the clock
// moved sets it back to 0, so callers add to it anew each time.
s32& ShieldedCount(KryDungeonBase* dungeon) {
    if (Level(dungeon)) return KryDungeon::s_FrameCounters[0];
    LevelData& d = Data(dungeon);
    const f32 clock = dungeon ? dungeon->m_LevelClock : 0.0f;
    // Exact comparison is meant here: any change of the clock starts a new count.
    if (d.m_ShieldedClock != clock) {
        d.m_ShieldedClock = clock;
        d.m_Shielded = 0;
    }
    return d.m_Shielded;
}

// The level's own list, not a copy. Its entries are weak, so each must be tested before use.
std::vector<Vek::WeakPtr<KryDungObj>>& BossList(KryDungeonBase* dungeon) {
    if (KryDungeon* level = Level(dungeon)) return level->m_PrizeObjects;
    return Data(dungeon).m_Bosses;
}

// A KryDungeon keeps its own queue; only plain levels use the one here.
void ScheduleMonsterTimerCall(KryDungeonBase* dungeon, KryDungObj* obj, f32 delay, s32 id) {
    if (!dungeon || !obj) return;
    if (KryDungeon* level = Level(dungeon)) return level->ScheduleMonsterTimerCall(obj, delay, id);
    Data(dungeon).m_TimerCalls.push_back({Vek::WeakPtr<KryDungObj>(obj), delay, id});
}

// Counts down and runs the calls of a plain level. Due calls are gathered first and made after the
// loop, because a timer handler may schedule another call and so reallocate the list being walked.
// The strong pointers keep the monsters alive until their calls are made.
void RunMonsterTimerCalls(KryDungeonBase* dungeon, f32 dt) {
    if (!dungeon || Level(dungeon)) return;
    std::vector<TimerCall>& calls = Data(dungeon).m_TimerCalls;
    std::vector<std::pair<Vek::RefPtr<KryMonsterObj>, s32>> due;
    for (size_t i = 0; i < calls.size();) {
        auto* m = Vek::VekCast<KryMonsterObj>(calls[i].m_Obj.Get());
        // Also drops the call of an object that is not a monster.
        if (!m) {
            calls.erase(calls.begin() + s64(i));
            continue;
        }
        // The countdown stands still while the monster's cell is inactive. A monster in no cell,
        // with m_CellX below 0, keeps counting.
        if (m->m_CellX >= 0 && !dungeon->IsCellActive(m->m_CellX, m->m_CellY)) {
            ++i;
            continue;
        }
        calls[i].m_Delay -= dt;
        if (calls[i].m_Delay <= 0) {
            due.push_back({Vek::RefPtr<KryMonsterObj>(m), calls[i].m_Id});
            // The next entry moves into this place, so i is not advanced.
            calls.erase(calls.begin() + s64(i));
            continue;
        }
        ++i;
    }
    // The type is tested only now, as an earlier handler in this loop may have changed the
    // monster.
    for (auto& [m, id] : due)
        if (m->m_TypeData) m->m_TypeData->CallOnTimer(m.Get(), id);
}

// Looks at whichever queue the level uses; 0 without a level.
u32 PendingTimerCalls(KryDungeonBase* dungeon) {
    if (KryDungeon* level = Level(dungeon)) return u32(level->m_TimerCalls.size());
    return dungeon ? u32(Data(dungeon).m_TimerCalls.size()) : 0;
}

// Ends the record, and with it every reference handed out from it, such as the one from
// SporeCount.
void Forget(KryDungeonBase* dungeon) { Levels().erase(dungeon); }

void SetPrizeState(KryDungeonBase* dungeon, u8 prize, u8 state) {
    if (KryDungeon* level = Level(dungeon)) level->SetPrizeState(prize, state);
}

void StartBossFightCamera(KryDungeonBase* dungeon, KryMonsterObj* monster) {
    if (KryDungeon* level = Level(dungeon)) level->StartBossFightCamera(monster);
}

void NotifyMonsterAdded(KryDungeonBase* dungeon, KryMonsterObj* monster) {
    if (KryDungeon* level = Level(dungeon)) level->MarkPassedByRings(monster);
}

void NotifyMonsterAppears(KryDungeonBase* dungeon, KryMonsterObj* monster) {
    if (KryDungeon* level = Level(dungeon)) level->MarkPassedByRings(monster);
}

// Takes no level, so it goes to the current KryDungeon, if there is one.
void MonsterHeartsUpdated(u32 levelsGained) {
    if (KryDungeon* level = KryDungeon::Get()) level->MonsterHeartsUpdated(s32(levelsGained));
}

KryDungObj* FindFireAt(KryDungeonBase* dungeon, f32 x, f32 y) {
    KryDungeon* level = Level(dungeon);
    return level ? level->FindFireAt(x, y) : nullptr;
}

// False for a null object or a class that cannot be found. The class is only looked up when there
// is an object to test.
bool IsOfClass(KryDungObj* obj, KryClassRef& cls) {
    const Vek::Class* c = obj ? cls.Get() : nullptr;
    return c && obj->CastTo(c);
}

void AddAchievement(u32 id, s32 amount) {
    if (LumAchievManager::Exists()) LumAchievManager::Get()->AddProgress(id, amount);
}

// The level takes floorTest before forcedNew, the reverse of the order here.
void AddFireOnPos(KryDungeonBase* dungeon, f32 x, f32 y, s32 ticks, bool forcedNew, bool floorTest) {
    if (KryDungeon* level = Level(dungeon)) level->AddFireOnPos(ticks, floorTest, forcedNew, x, y, 1.0f);
}

// The flag is a masked status word, so any bit set in it counts as true. One offset serves for
// both axes.
void ThrowSpores(KryDungeonBase* dungeon, KryMonsterObj* source, s32 count, u32 spawnedFlag, f32 x, f32 y, f32 offset,
                 u32) {
    if (KryDungeon* level = Level(dungeon)) level->ThrowSpores(source, count, spawnedFlag != 0, x, y, offset, offset);
}

// A plain level leaves out as it was, so callers must allow for an empty result.
void PickRandomTypes(KryDungeonBase* dungeon, f32 window, u32 count, bool weighted, std::vector<u32>& out) {
    if (KryDungeon* level = Level(dungeon)) level->PickSpawnMonsterTypes(window, out, count, weighted);
}

void ThrowIcicles(KryDungeonBase* dungeon, s32 count, f32 x, f32 y) {
    if (KryDungeon* level = Level(dungeon)) level->ThrowIcicles(count, x, y);
}

// The icicle is handed to the tracker only if one was made and the tracker is a KryShockwave2Obj.
void SpawnIcicle(KryDungeonBase* dungeon, s32 tries, f32 size, f32 x, f32 y, KryDungObj* tracker) {
    KryDungeon* level = Level(dungeon);
    KryDungObj* icicle = level ? level->SpawnIcicle(size, 50.0f, tries, 5.0f, x, y) : nullptr;
    if (auto* wave = Vek::VekCast<KryShockwave2Obj>(tracker); wave && icicle) wave->AddTrackedObj(icicle);
}

void SpawnIcicleRing(KryDungeonBase* dungeon, s32 count, f32 x, f32 y, f32 radius) {
    if (KryDungeon* level = Level(dungeon)) level->SpawnIcicleRing(radius, count, x, y);
}

// Only whether there is an attacker is passed on, not which one.
void ThrowElectricBolts(KryDungeonBase* dungeon, KryDungObj* source, u32 flag, s32 count, f32 x, f32 y,
                        KryDungObj* attacker) {
    if (KryDungeon* level = Level(dungeon))
        level->ThrowElectricBolts(source, flag != 0, count, {x, y}, attacker != nullptr);
}

// The type is cut to 16 bits and the flag becomes true or false. The unnamed argument is not used.
void SpawnMonstersAroundPointJump(KryDungeonBase* dungeon, s32 type, s32 count, u32 flag, f32 ringRadius, s32 rescale,
                                  u32, f32 x, f32 y) {
    if (KryDungeon* level = Level(dungeon))
        level->SpawnMonstersAroundPointJump(ringRadius, u16(type), count, flag != 0, rescale, x, y);
}

void AddTargetMarker(KryDungeonBase* dungeon, u32 kind, f32 x, f32 y, f32 a, f32 b) {
    if (KryDungeon* level = Level(dungeon)) level->AddTargetMarker(a, b, 0.0f, u8(kind), x, y);
}

// The swing travels as floats, which hold whole numbers exactly up to 16777216; larger flags would
// lose their low bits.
void AddSwistOverEnemy(KryDungeonBase* dungeon, KryMonsterObj* monster, u32 kind, u32 flags, u16 amount,
                       u8 damageFlags) {
    // The swing's kind, flags and damage record as its values.
    const f32 values[5] = {f32(kind), f32(flags), f32(amount), f32(damageFlags), 666.0f};
    if (KryDungeon* level = Level(dungeon)) level->AddSwistOverEnemy(1.0f, monster, values);
}

void AddLevelClearCount(KryDungeonBase* dungeon, s32 n) {
    if (KryDungeon* level = Level(dungeon)) level->AddLevelClearCount(n);
}

// ---- the spells' objects ----------------------------------------------------------

namespace {

// obj owns the new object and the result points into it, so obj must outlive the result. Null if
// the class is missing or lacks the interface.
template <class I>
I* Make(const char* className, Vek::RefPtr<KryDungObj>& obj) {
    obj = KryCreateDungObj(className);
    return KryAs<I>(obj.Get());
}

// Hands back a plain pointer, which relies on the level holding its own reference. A refused
// object gives null and ends with the caller's pointer.
KryDungObj* Added(KryDungeonBase* dungeon, const Vek::RefPtr<KryDungObj>& obj) {
    return dungeon->AddObject(obj.Get(), false) ? obj.Get() : nullptr;
}

}  // namespace

// The missile finds its own start from the shooter and flies towards the aim point. Null if it
// could not be made or added.
KryDungObj* ShootMissile(KryDungeonBase* dungeon, KryDungObj* shooter, u32 kind, u16 damage, f32 hitChance,
                         f32 speedFactor, f32 aimX, f32 aimY) {
    if (!dungeon || !shooter) return nullptr;
    Vek::RefPtr<KryDungObj> obj;
    KryIMissile* missile = Make<KryIMissile>(KryClassName::kMissile, obj);
    if (!missile) return nullptr;
    // Damage is held to 127 because it is passed as a signed byte; 200 would otherwise turn into
    // -56.
    missile->ShootFrom(shooter, u8(kind), s8(std::min<u16>(damage, 127)), false, 0, 0, speedFactor, {aimX, aimY});
    missile->SetHitChance(hitChance);
    return Added(dungeon, obj);
}

// Unlike ShootMissile, the caller gives the start and the direction. Of turnFactor only the sign
// matters.
KryDungObj* LaunchMissile(KryDungeonBase* dungeon, KryDungObj* shooter, u32 kind, u16 damage, f32 hitChance, f32 x,
                          f32 y, f32 dirX, f32 dirY, f32 turnFactor) {
    if (!dungeon || !shooter) return nullptr;
    Vek::RefPtr<KryDungObj> obj;
    KryIMissile* missile = Make<KryIMissile>(KryClassName::kMissile, obj);
    if (!missile) return nullptr;
    missile->Launch(shooter, u8(kind), s8(std::min<u16>(damage, 127)), false, 0, 0, 1.0f, false, {x, y}, {dirX, dirY});
    missile->SetHitChance(hitChance);
    // The second spiral bolt of a pair swings to the other side.
    if (turnFactor < 0) missile->SetSpiralScale(-1.0f);
    return Added(dungeon, obj);
}

// Damage goes as an unsigned byte here, so the limit is 255; 300 would otherwise wrap to 44.
KryDungObj* ThrowLob(KryDungeonBase* dungeon, KryMonsterObj* thrower, u32 kind, u16 damage, f32 x, f32 y) {
    if (!dungeon || !thrower) return nullptr;
    Vek::RefPtr<KryDungObj> obj;
    KryILob* lob = Make<KryILob>(KryClassName::kLob, obj);
    if (!lob) return nullptr;
    lob->ThrowFromMonster(thrower, u8(kind), u8(std::min<u16>(damage, 255)), false, nullptr, {0, 0}, {x, y});
    return Added(dungeon, obj);
}

// The owner may be null, as only the level is required.
KryDungObj* LaunchElectricBolt(KryDungeonBase* dungeon, KryDungObj* owner, f32 lifeTime, u32 look, f32 speedFactor,
                               f32 x, f32 y, f32 dirX, f32 dirY, f32 delay) {
    if (!dungeon) return nullptr;
    Vek::RefPtr<KryDungObj> obj;
    KryIElectricBolt* bolt = Make<KryIElectricBolt>(KryClassName::kElectricBolt, obj);
    if (!bolt) return nullptr;
    bolt->Launch(lifeTime, look, 0, owner, speedFactor, {x, y}, {dirX, dirY});
    // The bolt's clock starts below zero by the delay: 0.5 starts it at -0.5.
    bolt->SetRunningTime(-delay);
    return Added(dungeon, obj);
}

// Uses the position the monster is drawn at, which may differ from its place in the level.
// RunDeathEffects passes the corpse time.
void LeaveBlindSpot(KryDungeonBase* dungeon, KryMonsterObj* monster, f32 time) {
    if (!dungeon || !monster) return;
    Vek::RefPtr<KryDungObj> obj;
    KryIBlindSpot* spot = Make<KryIBlindSpot>(KryClassName::kBlindSpot, obj);
    if (!spot) return;
    spot->Init(time, monster, monster->m_DrawnX, monster->m_DrawnY);
    Added(dungeon, obj);
}

// Leaves at once when no fire is alive, which spares the cell walk.
bool TouchesAnyFire(KryDungObj* obj) {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    if (!obj || !dungeon || KryIFire::LiveCount() == 0) return false;
    bool touches = false;
    // Fires are filed by their centre, so the search is widened by 400 to reach large ones whose
    // edge touches the object.
    ForCellsAround(dungeon, obj->m_X, obj->m_Y, 400.0f + obj->m_Radius, [&](KryDungObj* o) {
        // The walk cannot be stopped early, so once a fire touches, the rest are passed over.
        KryIFire* fire = touches ? nullptr : KryAs<KryIFire>(o);
        if (!fire) return;
        const f32 dx = o->m_X - obj->m_X, dy = o->m_Y - obj->m_Y, r = fire->GetFireRadius() + obj->m_Radius;
        touches = dx * dx + dy * dy < r * r;
    });
    return touches;
}

// Null when the object is not a bolt; a bolt may also have no owner.
KryDungObj* BoltSource(KryDungObj* bolt) {
    KryIElectricBolt* b = KryAs<KryIElectricBolt>(bolt);
    return b ? b->GetOwner() : nullptr;
}

KryDungObj* MissileShooter(KryDungObj* missile) {
    KryIMissile* m = KryAs<KryIMissile>(missile);
    return m ? m->GetSource() : nullptr;
}

}  // namespace KryMonsterLevel

// Appends the orbs within the radius, its edge included, and passes over those marked as never to
// be targeted. It is defined here because ForCellsAround can only be reached from within this
// source.
void KryMonsterObj::CollectDroppedOrbs(KryDungeonBase* dungeon, f32 radius, std::vector<KryDroppedOrbObj*>& out, f32 x,
                                       f32 y) {
    KryMonsterLevel::ForCellsAround(dungeon, x, y, radius, [&](KryDungObj* o) {
        auto* orb = Vek::VekCast<KryDroppedOrbObj>(o);
        if (!orb || (orb->m_Flags & kDungObjNeverTarget)) return;
        const f32 dx = orb->m_X - x, dy = orb->m_Y - y;
        if (dx * dx + dy * dy <= radius * radius) out.push_back(orb);
    });
}
