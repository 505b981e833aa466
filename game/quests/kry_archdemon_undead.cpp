/*
 * Runs the undead-hero encounter from the opened sarcophagus to the dropped shard. At map
 * generation a controller ties itself to a sarcophagus near its search point, lights it and books
 * a prize; once the sarcophagus is open it launches a summoning spark and removes itself. The
 * shard controller it leaves behind takes over the prize index, trails the spark and then the
 * boss, and drops the shard a second after the boss dies. The prize is set to state 1 at the
 * opening and to state 2 at the drop. While a hell wall is closed, a flood fill limits where the
 * boss may rise.
 */
#include "game/quests/kry_archdemon_undead.h"

#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_character.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/objects/kry_door_obj.h"
#include "game/objects/kry_drop_obj.h"
#include "game/objects/kry_part_fx_obj.h"
#include "game/objects/kry_prize_stand.h"
#include "game/objects/kry_sarcophagus.h"
#include "game/quests/kry_quest_summon.h"
#include "game/spells/kry_hell_objects.h"
#include "game/spells/kry_spell_kit.h"

#include <algorithm>
#include <cmath>
#include <deque>

using namespace KrySpellKit;

VEK_IMPLEMENT_CLASS(KryArchdemonUndeadHeroCtrlObj, "KryArchdemonUndeadHeroCtrlObj",
                    Vek::ClassSpec<KryArchdemonUndeadHeroCtrlObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryArchdemonShardSpawnCtrl, "KryArchdemonShardSpawnCtrl",
                    Vek::ClassSpec<KryArchdemonShardSpawnCtrl>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryArchdemonSarcoCtrlObj, "KryArchdemonSarcoCtrlObj",
                    Vek::ClassSpec<KryArchdemonSarcoCtrlObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

// Takes the first match in the dungeon's object order, not the nearest. The rim counts as inside,
// and the result is null when no T lies within r.
template <class T>
T* FirstWithin(KryDungeonBase* dungeon, Vek::Point2D_f32 c, f32 r) {
    T* found = nullptr;
    dungeon->ForEachObject([&](KryDungObj* o) {
        const f32 dx = o->m_X - c.m_X, dy = o->m_Y - c.m_Y;
        if (!found && Vek::VekCast<T>(o) && dx * dx + dy * dy <= r * r) found = static_cast<T*>(o);
    });
    return found;
}

// The sarcophagus glow, saved with the level.
KryDungObj* AttachGlow(KryDungeonBase* dungeon, KryDungObj* sarcophagus) {
    KryDungObj* glow = dungeon->AddFxToObj("effects\\archemon_sacrophagus_glow.vek", sarcophagus, true, true, 0.0f);
    if (glow) glow->m_Flags |= kDungObjSerializable;
    return glow;
}

// The glow fades out where it is.
void DetachGlow(Vek::WeakPtr<KryDungObj>& ref) {
    if (auto* glow = Vek::VekCast<KryPartFXObj>(ref.Get())) {
        glow->m_Followed.Reset(nullptr);
        glow->m_Following = false;
        glow->Kill();
    }
    ref.Reset(nullptr);
}

// A booked prize as the controllers keep it: none when the level keeps none
// or its index does not fit.
s8 BookPrize(KryDungeonBase* dungeon, KryDungObj* obj) {
    const u8 index = KryObj::RegisterPrize(dungeon, obj, 1);
    // An index from 0 to 127 fits the signed byte; 200 would turn negative, so it becomes
    // kKryNoPrize. The helpers below then only need to test the sign.
    return index <= 127 ? s8(index) : kKryNoPrize;
}

void Reattach(KryDungeonBase* dungeon, KryDungObj* obj, s8 index) {
    if (index >= 0) KryObj::ReattachPrize(dungeon, obj, u8(index));
}

void SetPrize(KryDungeonBase* dungeon, s8 index, u8 state) {
    if (index >= 0) KryObj::SetPrizeState(dungeon, u8(index), state);
}

bool Opened(KryDungObj* sarcophagus) { return !(sarcophagus->m_Flags & kDungObjHoverable); }

// Projects p onto the segment and measures to the clamped foot point. len is the squared length:
// for p (5, 3) and a segment from (0, 0) to (10, 0), t is 50 / 100 = 0.5 and the distance 3. A
// segment of no length gives the distance to a without dividing by zero.
f32 PointSegmentDistance(Vek::Point2D_f32 p, Vek::Point2D_f32 a, Vek::Point2D_f32 b) {
    const f32 dx = b.m_X - a.m_X, dy = b.m_Y - a.m_Y, len = dx * dx + dy * dy;
    f32 t = len > 0 ? ((p.m_X - a.m_X) * dx + (p.m_Y - a.m_Y) * dy) / len : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(p.m_X - (a.m_X + t * dx), p.m_Y - (a.m_Y + t * dy));
}

// The floor the hero can walk to from where it stands while the level's hell
// wall is closed: a grid of steps from that point over a box, each step clear
// of the level's walls and of the wall and its markers by the walker's
// radius. Without a closed wall every place counts as reached.
class HellWallReach {
public:
    // The flood runs once, here. A hell wall that opens or closes later is not noticed, so each
    // placement needs a new object.
    HellWallReach(KryDungeonBase* dungeon, Vek::Point2D_f32 from, f32 walker, Vek::Point2D_f32 centre, f32 reach)
        : m_Dungeon(dungeon), m_From(from), m_Walker(walker) {
        bool closed = false;
        dungeon->ForEachObject([&](KryDungObj* o) {
            auto* wall = Vek::VekCast<KryHellWall2Obj>(o);
            if (wall && (wall->m_Gone || wall->m_State >= 2)) return;
            // The walker's radius is added to each disc, so later tests can treat the walker as a
            // point.
            if (wall || Vek::VekCast<KryHellReervationObj>(o)) m_Blockers.push_back({o->GetPos(), o->m_Radius + walker});
            closed = closed || wall;
        });
        if (!closed) {
            m_Blockers.clear();
            return;
        }
        const auto cell = [](f32 d, bool up) { return s32(up ? std::ceil(d / kStep) : std::floor(d / kStep)); };
        // Box edges in steps from the start point, rounded outward; the min and max with 0 keep
        // the start inside the box. With the centre on the start and a reach of 700, m_I0 is -28
        // and m_W is 28 + 28 + 1 = 57.
        m_I0 = std::min(0, cell(centre.m_X - reach - from.m_X, false));
        m_J0 = std::min(0, cell(centre.m_Y - reach - from.m_Y, false));
        m_W = std::max(0, cell(centre.m_X + reach - from.m_X, true)) - m_I0 + 1;
        m_H = std::max(0, cell(centre.m_Y + reach - from.m_Y, true)) - m_J0 + 1;
        // A box of more than 400 samples a side is given up. m_Blockers stays filled, so the wall
        // still counts as closed, Reaches() refuses every place and Nearest() finds none.
        if (m_W > kMaxCells || m_H > kMaxCells) {
            m_W = m_H = 0;
            return;
        }
        m_Reached.assign(size_t(m_W) * size_t(m_H), 0);
        std::deque<std::pair<s32, s32>> open{{-m_I0, -m_J0}};
        m_Reached[Index(-m_I0, -m_J0)] = 1;
        while (!open.empty()) {
            const auto [i, j] = open.front();
            open.pop_front();
            static constexpr s32 kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& d : kSteps) {
                const s32 ni = i + d[0], nj = j + d[1];
                if (ni < 0 || nj < 0 || ni >= m_W || nj >= m_H || m_Reached[Index(ni, nj)]) continue;
                const Vek::Point2D_f32 p = Sample(ni, nj);
                // The step is tested as well as its end, or a wall thinner than 25 units could be
                // jumped over.
                if (!m_Dungeon->IsPointOnFloor(p.m_X, p.m_Y) || !Clear(Sample(i, j), p)) continue;
                m_Reached[Index(ni, nj)] = 1;
                open.emplace_back(ni, nj);
            }
        }
    }

    bool Closed() const { return !m_Blockers.empty(); }

    // A reached sample beside the place has a clear step to it.
    bool Reaches(Vek::Point2D_f32 p) const {
        if (!Closed()) return true;
        if (!m_Dungeon->IsPointOnFloor(p.m_X, p.m_Y)) return false;
        // Lower corner of the grid cell around p; the loops try its four corners. A place 60 units
        // along x from the start gives floor(2.4) = 2, so with m_I0 = -28 the columns are 30 and
        // 31, at 50 and 75 units.
        const s32 i = s32(std::floor((p.m_X - m_From.m_X) / kStep)) - m_I0;
        const s32 j = s32(std::floor((p.m_Y - m_From.m_Y) / kStep)) - m_J0;
        for (s32 a = i; a <= i + 1; ++a)
            for (s32 b = j; b <= j + 1; ++b)
                if (a >= 0 && b >= 0 && a < m_W && b < m_H && m_Reached[Index(a, b)] && Clear(Sample(a, b), p))
                    return true;
        return false;
    }

    // The reached sample nearest to the place; false when none is.
    bool Nearest(Vek::Point2D_f32 p, Vek::Point2D_f32& out) const {
        f32 best = -1;
        for (s32 i = 0; i < m_W; ++i)
            for (s32 j = 0; j < m_H; ++j) {
                if (!m_Reached[Index(i, j)]) continue;
                const Vek::Point2D_f32 s = Sample(i, j);
                const f32 d = std::hypot(s.m_X - p.m_X, s.m_Y - p.m_Y);
                // Ties keep the earlier sample. p is a copy, so a caller may pass one variable as
                // both place and result; out stays untouched when nothing is reached.
                if (best < 0 || d < best) best = d, out = s;
            }
        return best >= 0;
    }

private:
    struct Disc {
        Vek::Point2D_f32 m_Centre;
        f32 m_Radius;
    };
    static constexpr f32 kStep = 25.0f;
    static constexpr s32 kMaxCells = 400;

    size_t Index(s32 i, s32 j) const { return size_t(j) * size_t(m_W) + size_t(i); }
    Vek::Point2D_f32 Sample(s32 i, s32 j) const {
        return {m_From.m_X + f32(m_I0 + i) * kStep, m_From.m_Y + f32(m_J0 + j) * kStep};
    }
    bool Clear(Vek::Point2D_f32 a, Vek::Point2D_f32 b) const {
        if (m_Dungeon->TestWallsAlongSegment(a, b, m_Walker)) return false;
        for (const Disc& d : m_Blockers)
            if (PointSegmentDistance(d.m_Centre, a, b) < d.m_Radius) return false;
        return true;
    }

    KryDungeonBase* m_Dungeon;
    Vek::Point2D_f32 m_From;
    f32 m_Walker;
    std::vector<Disc> m_Blockers;
    s32 m_I0 = 0, m_J0 = 0, m_W = 0, m_H = 0;
    std::vector<u8> m_Reached;
};

}  // namespace

// ---- undead hero ---------------------------------------------------------------------

KryArchdemonUndeadHeroCtrlObj::KryArchdemonUndeadHeroCtrlObj() {
    m_Flags = 0x4940;
    m_Radius = 100.0f;
}

KryDungObj* KryArchdemonUndeadHeroCtrlObj::FindSarcophagus(KryDungeonBase* dungeon) const {
    return FirstWithin<KrySarcophagusObj>(dungeon, m_SarcoSearch, 300.0f);
}

void KryArchdemonUndeadHeroCtrlObj::MapGenNotify(Vek::Object*, KryDungeonBase* dungeon, s32) {
    if (!dungeon) return;
    KryDungObj* found = FindSarcophagus(dungeon);
    if (!found) {
        Vek::Log(Vek::kLogWarning, "Sarcophag for quest not found!");
        return;
    }
    m_Sarcophagus.Reset(found);
    if (!m_Glow.Get()) m_Glow.Reset(AttachGlow(dungeon, found));
    m_PrizeIndex = BookPrize(dungeon, this);
}

void KryArchdemonUndeadHeroCtrlObj::OnLoaded(KryDungeonBase* dungeon) { Reattach(dungeon, this, m_PrizeIndex); }

// The call order is the layout of the saved data for both writing and reading, so changing it
// breaks existing saves.
bool KryArchdemonUndeadHeroCtrlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.Point(m_SarcoSearch).S32(m_Reserved);
    if (!io.Ok() || !SerializeRef(dungeon, ser, m_Glow) || !SerializeRef(dungeon, ser, m_Sarcophagus)) return false;
    return io.Bool(m_ReservedFlag).S8(m_PrizeIndex).Ok();
}

// The last undead hero gets a different type from those before it. For class 1, n = 2 gives -9 and
// then n = 1 gives -10; n = 0 counts as the last one too.
s32 KryArchdemonUndeadHeroCtrlObj::BossType(u8 characterClass, u32 n) {
    if (characterClass == 2) return n <= 1 ? -9 : -11;
    if (characterClass == 1) return n <= 1 ? -10 : -9;
    return n <= 1 ? -10 : -11;
}

// Quest levels 2, 3, 4 and 5 give 6, 8, 10 and 10; any other, including the 0 passed when no game
// is open, gives 5.
u8 KryArchdemonUndeadHeroCtrlObj::BossLevel(u8 q) { return q == 2 ? 6 : q == 3 ? 8 : (q == 4 || q == 5) ? 10 : 5; }

bool KryArchdemonUndeadHeroCtrlObj::SpawnUndeadHero(KryDungeonBase* dungeon) {
    KryDungObj* sarcophagus = m_Sarcophagus.Get();
    if (!dungeon || !sarcophagus) return false;
    KryCharacter* ch = Character();
    KryFlexiGame* game = ch ? ch->GetOpenGame() : nullptr;
    const u32 n = u32(Instances().size());
    KryQuestSpark spark;
    spark.m_Type = BossType(ch ? ch->m_Class : 0, n);
    spark.m_BossLevel = BossLevel(game ? game->GetQuestLevel() : 0);
    spark.m_Attempts = 10;
    spark.m_Spread = 100.0f;
    spark.m_Start = {m_X, m_Y + 2.0f};
    spark.m_StartHeight = 63.0f;
    // While the hell wall stands the hero rises only where the player can
    // walk to, so that its shard is never left behind the wall.
    KryDungObj* player = dungeon->GetPlayerObj();
    const Vek::Point2D_f32 at = sarcophagus->GetPos();
    // The box covers the 550 units the random points may stray, the spread of 100 and a margin of
    // 50. Without a player the flood starts at the sarcophagus with a radius of 25.
    const HellWallReach reach(dungeon, player ? player->GetPos() : at, player ? player->m_Radius : 25.0f, at,
                              550.0f + spark.m_Spread + 50.0f);
    // The callback holds reach by reference, so reach must outlive each use of the spark settings.
    if (reach.Closed()) spark.m_Accept = [&reach](Vek::Point2D_f32 p) { return reach.Reaches(p); };
    Vek::RandomEngine& rng = Vek::GetRandomEngine();
    KryDungObj* made = nullptr;
    // Tries up to eleven random points in a square of 1100 units centred on the sarcophagus; a u
    // of 0.75 adds 275 to its x. The first spark made ends the loop.
    for (int i = 0; i < 11 && !made; ++i) {
        const f32 v = rng.NextFloat01(), u = rng.NextFloat01();
        spark.m_Point = {sarcophagus->m_X + u * 1100.0f - 550.0f, sarcophagus->m_Y + v * 1100.0f - 550.0f};
        made = KryCreateQuestSpark(dungeon, spark);
    }
    Vek::RefPtr<KryArchdemonShardSpawnCtrl> shard(new KryArchdemonShardSpawnCtrl());
    shard->m_PrizeIndex = m_PrizeIndex;
    if (made) {
        shard->SetPos(spark.m_Point.m_X, spark.m_Point.m_Y);
        shard->m_Spark.Reset(made);
    } else {
        // No place for the hero: the shard is left at the sarcophagus (on the
        // player's side of a closed hell wall), so the prize can still be
        // collected.
        Vek::Point2D_f32 drop{sarcophagus->m_X, sarcophagus->m_Y + 40.0f};
        if (reach.Closed()) {
            if (!reach.Reaches(drop)) reach.Nearest(drop, drop);
            Vek::Log(Vek::kLogError,
                     "Undead hero: no place for the summoning spark on the player's side of the hell wall; the "
                     "shard is left at (%.0f, %.0f)",
                     f64(drop.m_X), f64(drop.m_Y));
        } else {
            Vek::Log(Vek::kLogError, "Undead hero: no place for the summoning spark");
        }
        shard->SetPos(drop.m_X, drop.m_Y);
        // Zero starts the one-second countdown at once, so this controller never looks for a boss.
        shard->m_DropTimer = 0;
    }
    dungeon->AddObject(shard.Get(), false);
    dungeon->RemoveObject(this, 0);
    return made != nullptr;
}

void KryArchdemonUndeadHeroCtrlObj::Update(VekTime, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    if (!m_Sarcophagus.Get()) m_Sarcophagus.Reset(FindSarcophagus(dungeon));
    KryDungObj* sarcophagus = m_Sarcophagus.Get();
    if (!sarcophagus || !Opened(sarcophagus)) return;
    if (auto* hero = Vek::VekCast<KryPlayerObj>(dungeon->GetPlayerObj())) hero->StandStill(0.2f);
    DetachGlow(m_Glow);
    // SpawnUndeadHero() takes this object out of the dungeon, which may drop the last reference;
    // hold keeps it alive for the lines that follow.
    Vek::RefPtr<KryArchdemonUndeadHeroCtrlObj> hold(this);
    SpawnUndeadHero(dungeon);
    SetPrize(dungeon, m_PrizeIndex, 1);
    dungeon->RemoveObject(this, 0);
}

// ---- shard ----------------------------------------------------------------------------------

KryArchdemonShardSpawnCtrl::KryArchdemonShardSpawnCtrl() {
    m_Flags = 0x4940;
    m_Radius = 10.0f;
}

bool KryArchdemonShardSpawnCtrl::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon) || !SerializeRef(dungeon, ser, m_Boss) ||
        !SerializeRef(dungeon, ser, m_Spark))
        return false;
    Vek::BlockIO io(ser);
    // The search time is not written, so loading in the middle of a search grants the full five
    // seconds again.
    return io.F32(m_DropTimer).S8(m_PrizeIndex).Ok();
}

void KryArchdemonShardSpawnCtrl::Follow(KryDungeonBase* dungeon, KryDungObj* obj) {
    const Vek::Point2D_f32 p = obj->GetRenderPos();
    const f32 dx = p.m_X - m_X, dy = p.m_Y - m_Y;
    if (dx * dx + dy * dy > 0.1f) dungeon->MoveObject(this, dx, dy);
}

void KryArchdemonShardSpawnCtrl::DropShard(KryDungeonBase* dungeon) {
    Vek::RefPtr<KryDropObj> shard(new KryDropObj());
    shard->InitOtherType(KryDropObj::kQuestStone);
    shard->m_Radius = 5.0f;
    shard->m_Flags = 0x1109;
    shard->m_Value = 0;
    shard->m_Sprite = 141;
    shard->m_Appear = -2.7f;
    // The boss may fall off the hero's way: the shard lands within the hero's
    // reach of the nearest point of the path, toward where the boss fell.
    Vek::Point2D_f32 at{m_X, m_Y};
    // This is a squared distance. If it is not positive, or the level has no path nodes, the shard
    // stays at the controller's own position.
    const f32 reachSq = KryDungeonGame::Get().GetConstant("click_dist_sqr");
    if (reachSq > 0 && !dungeon->m_PathNodes.empty() && dungeon->GetNearestPathPoint(at.m_X, at.m_Y) >= reachSq) {
        const Vek::Point2D_f32 near = dungeon->GetNearestPointOnPath(at.m_X, at.m_Y);
        const f32 dx = at.m_X - near.m_X, dy = at.m_Y - near.m_Y;
        // Puts the shard at 0.8 of the reach from the path point. With reachSq 10000 and a boss
        // 300 units off the path, scale is 80 / 300 = 0.267 and the shard lands 80 units out. The
        // minimum of 1 prevents a division by zero.
        const f32 scale = 0.8f * std::sqrt(reachSq) / std::max(std::sqrt(dx * dx + dy * dy), 1.0f);
        at = {near.m_X + dx * scale, near.m_Y + dy * scale};
    }
    shard->SetPos(at.m_X, at.m_Y);
    dungeon->AddObject(shard.Get(), false);
    // A thing to clear until its pick-up takes it off the count.
    if (KryDungeon* level = Vek::VekCast<KryDungeon>(dungeon)) level->AddLevelClearCount(1);
}

// Works through countdown, spark, boss and search in that order, each returning before the next. A
// boss is therefore looked for only once the spark is gone.
void KryArchdemonShardSpawnCtrl::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    const f32 dt = f32(vdt);
    // -1 means no countdown has begun. Once set to 0 the timer gains dt on each update and the
    // shard falls at 1: with steps of 0.25 s, on the fourth update.
    if (m_DropTimer > -1.0f) {
        m_DropTimer += dt;
        if (m_DropTimer < 1.0f) return;
        DropShard(dungeon);
        SetPrize(dungeon, m_PrizeIndex, 2);
        dungeon->RemoveObject(this, 0);
        return;
    }
    if (KryDungObj* spark = m_Spark.Get()) {
        Follow(dungeon, spark);
        return;
    }
    if (KryDungObj* boss = m_Boss.Get()) {
        Follow(dungeon, boss);
        // The countdown no longer follows, so the shard falls where the boss died. A boss that
        // vanishes without being seen dead leads to the search below.
        if (boss->IsDead()) m_DropTimer = 0;
        return;
    }
    std::vector<Vek::WeakPtr<KryDungObj>> near;
    // Centred on the last place this controller followed something to. If several bosses are in
    // range, the last one in the list is kept.
    dungeon->CollectMonsterRefsInRadius(m_X, m_Y, 400.0f, 0, near);
    for (const Vek::WeakPtr<KryDungObj>& ref : near)
        if (auto* m = Vek::VekCast<KryMonsterObj>(ref.Get()); m && m->m_BossData) m_Boss.Reset(m);
    if (m_Boss.Get()) return;
    // A boss that never came: the shard is left here after a while.
    m_SearchTime += dt;
    if (m_SearchTime >= kSearchTime) m_DropTimer = 0;
}

// ---- sarcophagus glow -------------------------------------------------------------------

KryArchdemonSarcoCtrlObj::KryArchdemonSarcoCtrlObj() {
    m_Flags = 0x4940;
    m_Radius = 100.0f;
}

void KryArchdemonSarcoCtrlObj::MapGenNotify(Vek::Object*, KryDungeonBase* dungeon, s32) {
    if (!dungeon) return;
    KryDungObj* found = FirstWithin<KrySarcophagusObj>(dungeon, m_Trigger, 200.0f);
    if (!found) {
        Vek::Log(Vek::kLogWarning, "Sarcophag for quest not found!");
        return;
    }
    m_Sarcophagus.Reset(found);
    if (!m_Glow.Get()) m_Glow.Reset(AttachGlow(dungeon, found));
    m_DoorObj.Reset(FirstWithin<KryDoorObj>(dungeon, m_Door, 400.0f));
}

void KryArchdemonSarcoCtrlObj::NotifyStartGame(KryDungeonBase* dungeon) {
    // Only a loaded level takes the saved timer; a newly built one keeps the start value of -2.
    if (Level(dungeon) && KryDungeon::s_LevelWasLoaded) m_Timer = m_SavedTimer;
}

void KryArchdemonSarcoCtrlObj::OnLoaded(KryDungeonBase* dungeon) { Reattach(dungeon, this, m_PrizeIndex); }

void KryArchdemonSarcoCtrlObj::Update(VekTime, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    DetachGlow(m_Glow);
    dungeon->RemoveObject(this, 0);
}

bool KryArchdemonSarcoCtrlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    // A timer at zero or above is written as -0.1: 3.5 comes back as -0.1, while -1.2 stays -1.2.
    f32 timer = m_Timer >= 0 ? -0.1f : m_Timer;
    io.F32(timer).Point(m_Trigger).Point(m_Door).S32(m_ReservedB);
    if (!io.Ok()) return false;
    // A cinematic under way starts over shortly after loading, as the intro's.
    if (io.Loading()) m_SavedTimer = std::isfinite(timer) ? std::clamp(timer, -2.0f, 0.0f) : -2.0f;
    if (!SerializeRef(dungeon, ser, m_Glow) || !SerializeRef(dungeon, ser, m_Sarcophagus)) return false;
    // The door is not stored as a reference but found again from m_Door, which must have been read
    // by then.
    if (io.Loading() && dungeon) m_DoorObj.Reset(FirstWithin<KryDoorObj>(dungeon, m_Door, 400.0f));
    io.S32(m_ReservedPoint.m_X).S32(m_ReservedPoint.m_Y).Bool(m_ReservedFlag).S32(m_ReservedA);
    return io.S8(m_PrizeIndex).U8(m_ReservedByte).Ok();
}
