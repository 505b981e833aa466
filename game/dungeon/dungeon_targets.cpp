// Target picking: the per-frame nearest-monster search, the two game-pad
// selection steps, the searches for objects and targets around a point,
// the point along the player's path, and the footprint overrides that count
// the hero's trail.

#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "launcher/core/lum_achiev_manager.h"

#include <algorithm>
#include <cmath>

namespace {

// trunc(v) kept within a range that the grid arithmetic survives.
s32 SafeTrunc(f32 v) { return v == v ? s32(std::clamp(v, -1.0e6f, 1.0e6f)) : 0; }

// Squared distance, so callers compare against squared limits and need no root: a limit of 40000
// means 200 units.
f32 DistSq(f32 ax, f32 ay, f32 bx, f32 by) {
    const f32 dx = ax - bx, dy = ay - by;
    return dx * dx + dy * dy;
}

// The reused buffers of the searches.
std::vector<KryTargetCandidate>& Candidates() {
    // One list serves every call, so its content lasts only until the next search.
    // FindNearestTarget clears it, lets AddMonsterCandidate fill it, then keeps a pointer into it
    // while choosing; nothing may push to it during that last step.
    static std::vector<KryTargetCandidate> list;
    return list;
}

// Shared by both pad steps and by the monster branch of FindNearestTarget. The raw pointers of the
// last search stay in it, so each user clears it before collecting.
std::vector<KryDungObj*>& PadCandidates() {
    static std::vector<KryDungObj*> list;
    return list;
}

// Relies on the order of KryMonsterState: every state up to and including DMS_CASTING qualifies,
// and a jump does only when the monster isn't flagged as uninterruptible.
bool IsTargetableState(KryIMonster* m) {
    const KryMonsterState s = m->GetState();
    return s <= DMS_CASTING || (s == DMS_JUMP && !(m->GetMonsterFlags() & kMonsterUninterruptibleJump));
}

}  // namespace

// Either the type's flag or the monster's own mark makes a boss. While the game's boss override is
// on, a marked monster with a negative boss entry count is treated as an ordinary one.
bool KryDungeon::IsBossMonster(KryDungObj* obj, KryIMonster* m) {
    KryMonsterTypeInfo type;
    const bool marked =
        ((m->GetTypeInfo(type) && (type.m_Flags & kMonsterTypeBoss)) || (m->GetMonsterFlags() & kMonsterBossMark));
    return marked && !(Game().IsBossOverride() && m->GetBossEntryCount() < 0);
}

// Turns the view rectangle, widened by the margins, into cell ranges that exclude x1 and y1. The
// bottom has its own margin, and the height is also scaled by m_VerticalScale. A grid of width 0
// gives x0 = x1 = 0, so the caller's loop doesn't run; the max with 0 keeps the clamp bounds in
// order there.
void KryDungeon::CameraCellRange(f32 margin, f32 bottomMargin, s32& x0, s32& x1, s32& y0, s32& y1) const {
    const f32 z = GetViewZoom();
    const f32 hw = (m_ViewRect[2] - m_ViewRect[0]) * 0.5f / z;
    const f32 hh = (m_ViewRect[3] - m_ViewRect[1]) * 0.5f / z * m_VerticalScale;
    const s32 w = m_GridWidth, h = m_GridHeight;
    x0 = std::clamp(SafeTrunc((f32(m_CameraX) - hw - margin) / kKryCellSize), 0, std::max(0, w - 1));
    x1 = std::clamp(std::min(SafeTrunc((f32(m_CameraX) + hw + margin) / kKryCellSize), w), 0, w);
    y0 = std::clamp(SafeTrunc((f32(m_CameraY) - hh - margin) / kKryCellSize), 0, std::max(0, h - 1));
    y1 = std::clamp(SafeTrunc((f32(m_CameraY) + hh + bottomMargin) / kKryCellSize), 0, h);
}

// Gathers four results in one pass over the cells around the view: the nearest targetable monster
// and the distances to any monster, to one accepting damage, and to one that also isn't a boss.
// Without a player or cells all three distances become kNoMonster.
void KryDungeon::UpdateNearestMonster(KryDungObj* player) {
    m_NearestMonster.Reset();
    if (!player || !m_Cells) {
        m_NearestMonsterDist = m_NearestLiveMonsterDist = m_NearestNonBossDist = kNoMonster;
        return;
    }
    s32 x0, x1, y0, y1;
    CameraCellRange(200.0f, 350.0f, x0, x1, y0, y1);
    // 500 squared plus 1, so a monster exactly 500 units away still counts. The target itself has
    // the tighter limit of 200 units: a monster 300 away (90000) sets the distance to 300 but is
    // not stored in m_NearestMonster.
    constexpr f32 kNone = 250001.0f;
    f32 any = kNone, live = kNone, nonBoss = kNone, limit = 40000.0f;
    KryDungObj* nearest = nullptr;
    for (s32 y = y0; y < y1; ++y)
        for (s32 x = x0; x < x1; ++x)
            for (KryDungObj* o = m_Cells[x][y].m_Head; o; o = o->m_Next) {
                KryIMonster* m = KryAs<KryIMonster>(o);
                if (!m) continue;
                const f32 q = DistSq(o->m_X, o->m_Y, player->m_X, player->m_Y);
                if (m->IsAcceptingDamage(false)) {
                    live = std::min(live, q);
                    if (!IsBossMonster(o, m)) nonBoss = std::min(nonBoss, q);
                }
                any = std::min(any, q);
                // This accepts all states up to DMS_JUMP, uninterruptible jumps included, so it is
                // wider than IsTargetableState.
                if (q < limit && m->GetState() <= DMS_JUMP && !(m->GetMonsterFlags() & kMonsterUntargetable)) {
                    nearest = o;
                    limit = q;
                }
            }
    m_NearestMonster.Reset(nearest);
    // The root is taken once per result, after the pass; a value still at kNone means nothing was
    // in reach.
    auto distance = [](f32 best) { return best < kNone ? std::sqrt(best) : kNoMonster; };
    m_NearestMonsterDist = distance(any);
    m_NearestLiveMonsterDist = distance(live);
    m_NearestNonBossDist = distance(nonBoss);
}

// Appends to out without clearing it and returns only the number added. The cell box merely
// narrows the walk; the distance test then cuts it to a circle whose edge is included. An object
// is skipped if it has any bit of excludeFlags, so 0 skips none. The grid must have at least one
// column and one row for the clamps to be valid.
s32 KryDungeon::CollectObjectsInRadius(f32 r, std::vector<KryDungObj*>& out, u32 excludeFlags, f32 x, f32 y) {
    if (!m_Cells) return 0;
    const s32 lastX = s32(m_GridWidth) - 1, lastY = s32(m_GridHeight) - 1;
    const s32 x0 = std::clamp(SafeTrunc((x - r) / kKryCellSize), 0, lastX);
    const s32 x1 = std::clamp(SafeTrunc((x + r) / kKryCellSize), 0, lastX);
    const s32 y0 = std::clamp(SafeTrunc((y - r) / kKryCellSize), 0, lastY);
    const s32 y1 = std::clamp(SafeTrunc((y + r) / kKryCellSize), 0, lastY);
    s32 n = 0;
    for (s32 cy = y0; cy <= y1; ++cy)
        for (s32 cx = x0; cx <= x1; ++cx)
            for (KryDungObj* o = m_Cells[cx][cy].m_Head; o; o = o->m_Next)
                if (!(o->m_Flags & excludeFlags) && DistSq(o->m_X, o->m_Y, x, y) <= r * r) {
                    out.push_back(o);
                    ++n;
                }
    return n;
}

// Clearing with null keeps the last stored position on purpose for UpdatePadSelection, which picks
// the next object by its distance from there. The position is the one at selection time and
// doesn't follow a moving object.
void KryDungeon::SetPadSelection(KryDungObj* obj) {
    m_PadSelection.Reset(obj);
    if (!obj) return;
    m_PadSelectionX = obj->m_X;
    m_PadSelectionY = obj->m_Y;
}

void KryDungeon::UpdatePadHover() {
    // Cleared before the early returns, so a cinematic, an inactive pad or a faded pointer leaves
    // nothing hovered.
    m_Hovered.Reset();
    if (m_CinematicMode) return;
    Vek::Point2D_f32 at;
    f32 fade = 1.0f;
    KryDungObj* pointer = nullptr;
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    if (!Game().GetPadPointer(at, fade, pointer) || !input.m_ActiveController || !input.m_PadInput ||
        input.m_PadCursorCounter != 0 || fade > 0.55f)
        return;
    std::vector<KryDungObj*>& list = PadCandidates();
    list.clear();
    CollectObjectsInRadius(200.0f, list, 0, at.m_X, at.m_Y);
    KryDungObj* best = nullptr;
    f32 bestDistance = 0;
    // Walked backwards with a strict comparison, so of two objects at the same distance the one
    // collected later wins.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        KryDungObj* o = *it;
        if (o == m_Player.Get() || !(o->m_Flags & kDungObjHoverable) || o == pointer || KryAs<KryIDrop>(o)) continue;
        if (!IsInActivationRange(o) || !o->IsPickable()) continue;
        const f32 q = DistSq(o->m_X, o->m_Y, at.m_X, at.m_Y);
        if (!best || q < bestDistance) {
            best = o;
            bestDistance = q;
        }
    }
    m_Hovered.Reset(best);
    // Hovering something other than a monster also makes it the pad selection, which outlasts the
    // hover; a monster is only hovered.
    if (best && !KryAs<KryIMonster>(best)) SetPadSelection(best);
}

// Keeps the current selection while it is pickable and within about 663 units of the player
// (440000 squared), and otherwise looks for a new one. An object that is no longer pickable ends
// this call, so its replacement comes with the next one; an object out of range is replaced at
// once.
void KryDungeon::UpdatePadSelection() {
    if (m_CinematicMode) {
        m_PadSelection.Reset();
        return;
    }
    KryDungObj* player = GetPlayer();
    if (KryDungObj* selected = m_PadSelection.Get()) {
        if (!player || !selected->IsPickable()) {
            m_PadSelection.Reset();
            return;
        }
        if (DistSq(selected->m_X, selected->m_Y, player->m_X, player->m_Y) > 440000.0f) m_PadSelection.Reset();
    }
    if (!player || m_PadSelection.Get()) return;
    std::vector<KryDungObj*>& list = PadCandidates();
    list.clear();
    // The constant is already squared, so the root gives the radius. The max stops a negative
    // value from becoming NaN.
    CollectObjectsInRadius(std::sqrt(std::max(0.0f, Game().GetConstant("click_dist_sqr"))), list, 0, player->m_X,
                           player->m_Y);
    // The hook is optional, and its object is held to the 440000 limit instead of the click
    // radius, so it can be chosen from farther away than the rest.
    if (auto erectus = KryGetDungeonHooks().m_GetErectus)
        if (KryDungObj* e = erectus(); e && DistSq(e->m_X, e->m_Y, player->m_X, player->m_Y) <= 440000.0f)
            list.push_back(e);
    // Going from the end keeps the indexes still to be visited valid after an erase.
    for (size_t i = list.size(); i-- > 0;)
        if (!list[i]->IsPickable()) list.erase(list.begin() + std::ptrdiff_t(i));
    if (list.empty()) {
        m_PadSelection.Reset();
        return;
    }
    // Sorted by distance from the last selected position, not from the player, so the selection
    // moves to a neighbour of the previous one.
    const f32 px = m_PadSelectionX, py = m_PadSelectionY;
    std::sort(list.begin(), list.end(), [px, py](const KryDungObj* a, const KryDungObj* b) {
        return DistSq(a->m_X, a->m_Y, px, py) < DistSq(b->m_X, b->m_Y, px, py);
    });
    SetPadSelection(list.front());
}

// Looks in a box of 500 units each way, then keeps the closest monster within 500 units, never obj
// itself. Returns null when there is none.
KryDungObj* KryDungeon::FindNearestMonsterTo(KryDungObj* obj) {
    if (!obj || !m_Cells) return nullptr;
    const s32 lastX = s32(m_GridWidth) - 1, lastY = s32(m_GridHeight) - 1;
    const s32 x0 = std::clamp(SafeTrunc((obj->m_X - 500) / kKryCellSize), 0, lastX);
    const s32 x1 = std::clamp(SafeTrunc((obj->m_X + 500) / kKryCellSize), 0, lastX);
    const s32 y0 = std::clamp(SafeTrunc((obj->m_Y - 500) / kKryCellSize), 0, lastY);
    const s32 y1 = std::clamp(SafeTrunc((obj->m_Y + 500) / kKryCellSize), 0, lastY);
    KryDungObj* best = nullptr;
    f32 bestDistance = 250001.0f;
    for (s32 cy = y0; cy <= y1; ++cy)
        for (s32 cx = x0; cx <= x1; ++cx)
            for (KryDungObj* o = m_Cells[cx][cy].m_Head; o; o = o->m_Next) {
                KryIMonster* m = KryAs<KryIMonster>(o);
                if (!m || o == obj) continue;
                const KryMonsterState s = m->GetState();
                const u32 flags = m->GetMonsterFlags();
                // States before DMS_QUEST_INTRO count, plus a jump that can be interrupted; this
                // depends on the enum's order.
                const bool state = s < DMS_QUEST_INTRO || (s == DMS_JUMP && !(flags & kMonsterUninterruptibleJump));
                if (!state || (flags & kMonsterUntargetable)) continue;
                const f32 q = DistSq(o->m_X, o->m_Y, obj->m_X, obj->m_Y);
                if (q < bestDistance) {
                    best = o;
                    bestDistance = q;
                }
            }
    return best;
}

// The distance is a snapshot, while the weak pointer lets the final choice skip an object that has
// gone.
KryTargetCandidate KryDungeon::MakeTargetCandidate(KryDungObj* obj, f32 x, f32 y) {
    return {Vek::WeakPtr<KryDungObj>(obj), DistSq(obj->m_X, obj->m_Y, x, y)};
}

// Adds the object only if it passes all filters. Kind 22 leaves out bosses and kind 9 leaves out
// monsters flagged kMonsterNoIceBolt; other kinds have no extra rule. A null m_Excluded excludes
// nothing.
void KryDungeon::AddMonsterCandidate(const KryMonsterSearch& search, KryDungObj* obj) {
    KryIMonster* m = KryAs<KryIMonster>(obj);
    if (!m || (obj->m_Flags & kDungObjNeverTarget) || !IsTargetableState(m)) return;
    const u32 flags = m->GetMonsterFlags();
    if ((flags & kMonsterUntargetable) || obj == search.m_Excluded) return;
    if (search.m_Kind == 22 && IsBossMonster(obj, m)) return;
    if (search.m_Kind == 9 && (flags & kMonsterNoIceBolt)) return;
    Candidates().push_back(MakeTargetCandidate(obj, search.m_X, search.m_Y));
}

// Returns true and sets out when a target is found; on false, out is left as it was. With monsters
// false it chooses among the player, the golem and the decoys, and radius doesn't limit them.
bool KryDungeon::FindNearestTarget(Vek::WeakPtr<KryDungObj>& out, bool skipPointed, u32 kind, KryDungObj* excluded,
                                   bool monsters, f32 x, f32 y, f32 radius) {
    // A damageable object under the pointer, or else the pad selection, wins over nearer ones if
    // it lies within half the radius: for a radius of 400, closer than 200 units. It is taken
    // without the kind and excluded tests.
    if (!skipPointed) {
        KryDungObj* pointed = m_Hovered.Get();
        if (!pointed || !pointed->IsDamageable()) pointed = m_PadSelection.Get();
        if (pointed && pointed->IsDamageable() &&
            DistSq(pointed->m_X, pointed->m_Y, x, y) < (radius * 0.5f) * (radius * 0.5f)) {
            out.Reset(pointed);
            return true;
        }
    }
    std::vector<KryTargetCandidate>& list = Candidates();
    list.clear();
    if (monsters) {
        std::vector<KryDungObj*>& near = PadCandidates();
        near.clear();
        CollectObjectsInRadius(radius, near, 0, x, y);
        const KryMonsterSearch search{kind, excluded, x, y};
        for (KryDungObj* o : near) AddMonsterCandidate(search, o);
    } else {
        if (KryDungObj* player = GetPlayer()) list.push_back(MakeTargetCandidate(player, x, y));
        const KryDungeonHooks& hooks = KryGetDungeonHooks();
        if (hooks.m_GetGolem)
            if (KryDungObj* golem = hooks.m_GetGolem()) list.push_back(MakeTargetCandidate(golem, x, y));
        if (hooks.m_GetDecoys) {
            std::vector<KryDungObj*> decoys;
            hooks.m_GetDecoys(decoys);
            for (KryDungObj* d : decoys)
                if (d) list.push_back(MakeTargetCandidate(d, x, y));
        }
    }
    // The strict comparison keeps the earlier entry on a tie, so the player, listed first, wins
    // over a golem or decoy at the same distance.
    const KryTargetCandidate* best = nullptr;
    for (const KryTargetCandidate& c : list)
        if (c.m_Object.Get() && (!best || c.m_DistanceSq < best->m_DistanceSq)) best = &c;
    if (!best) return false;
    out.Reset(best->m_Object.Get());
    return true;
}

bool KryDungeon::IsContainerOrStaticSprite(KryDungObj* obj) {
    static KryClassRef sprite(KryClassName::kStaticSprite), container(KryClassName::kContainer),
        cursed(KryClassName::kCursedChest);
    return KryIsKindOf(obj, sprite) || KryIsKindOf(obj, container) || KryIsKindOf(obj, cursed);
}

bool KryDungeon::IsBossBarActive() { return Game().GetBossBarMonster() != nullptr; }

KryDungObj* KryDungeon::FindActiveCastingObj() {
    KryDungObj* found = nullptr;
    ForEachObject([&found](KryDungObj* o) {
        // Once one is found the cast is skipped, so the first object with dispel progress above
        // zero is kept while the walk runs on.
        if (KryIMonsterCasting* c = found ? nullptr : KryAs<KryIMonsterCasting>(o); c && c->GetDispelProgress() > 0)
            found = o;
    });
    return found;
}

// Finds the point at distance d along the path from the player's place between nodes f and t:
// ahead toward t for d >= 0, back toward f for a negative d. What doesn't fit on this segment is
// handed to RandomWalkFromNode. Each out pointer may be null, and without a player none is
// written.
Vek::Point2D_f32 KryDungeon::GetPointAlongPlayerPath(f32 d, s32* outFrom, s32* outTo, f32* outOffset) {
    KryDungObj* obj = GetPlayer();
    KryIPlayer* player = KryAs<KryIPlayer>(obj);
    auto set = [&](s32 from, s32 to, f32 offset) {
        if (outFrom) *outFrom = from;
        if (outTo) *outTo = to;
        if (outOffset) *outOffset = offset;
    };
    if (!player) return {};
    s32 f = 0, t = 0;
    f32 fraction = 0;
    player->GetPathPlace(f, t, fraction);
    const s32 nodes = s32(m_PathNodes.size());
    if (f < 0 || f >= nodes) {
        set(f, t, fraction);
        return obj->GetPos();
    }
    const KryPathNode& from = m_PathNodes[size_t(f)];
    // c is the node lying in the direction of travel. If it is 0 or less, or both ends are the
    // same node, there is no segment to measure along, so the walk starts from f, or the player's
    // own position is returned when f has no links.
    const s32 c = d >= 0 ? t : f;
    if (c <= 0 || f == t) {
        if (!from.m_Links.empty()) return RandomWalkFromNode(d, f, outFrom, outTo, outOffset);
        set(f, t, fraction);
        return obj->GetPos();
    }
    // Reached only for a negative d, because a forward d with t = -1 was handled above. A random
    // link of f supplies the missing end of the segment.
    if (t == -1) {
        if (from.m_Links.empty()) {
            set(f, f, 0);
            return {f32(from.m_X), f32(from.m_Y)};
        }
        t = from.m_Links[Vek::GetRandomEngine().NextBelow(u32(from.m_Links.size()))].m_Target;
    }
    if (t < 0 || t >= nodes) {
        set(f, t, fraction);
        return obj->GetPos();
    }
    const KryPathNode& to = m_PathNodes[size_t(t)];
    const f32 dx = f32(to.m_X - from.m_X), dy = f32(to.m_Y - from.m_Y);
    const f32 w = std::sqrt(dx * dx + dy * dy);
    const f32 s = fraction * w;
    // Two nodes at the same spot give a length of 0; the zero direction avoids a division by zero.
    const f32 ux = w > 0 ? dx / w : 0, uy = w > 0 ? dy / w : 0;
    if (d >= 0) {
        // For w = 100 and fraction 0.25, s is 25. With d = 50 the point lies 75 from f; with d =
        // 100 only 75 fits, and the remaining 25 continues from t.
        if (d <= w - s) {
            set(f, t, s + d);
            return {f32(from.m_X) + ux * (s + d), f32(from.m_Y) + uy * (s + d)};
        }
        return RandomWalkFromNode(d - (w - s), t, outFrom, outTo, outOffset);
    }
    const f32 back = -d;
    // With the same s of 25, d = -10 gives the point 15 from f, while d = -40 goes 15 beyond f and
    // continues from there.
    if (back <= s) {
        set(t, f, s - back);
        return {f32(from.m_X) + std::trunc(ux * (s - back)), f32(from.m_Y) + std::trunc(uy * (s - back))};
    }
    return RandomWalkFromNode(back - s, f, outFrom, outTo, outOffset);
}

s32 KryDungeon::PlaceFootprints(u32 node, u32 link, u8 growth, f32 timer) {
    const s32 count = KryDungeonBase::PlaceFootprints(node, link, growth, timer);
    // Prints placed while a record is being read go back to the caller but are not added to the
    // game's total or to the achievement.
    if (m_ReadingRecord) return count;
    Game().AddFootprints(u32(std::max(0, count)));
    if (count != 0)
        if (LumAchievManager* achievements = LumAchievManager::Get()) achievements->AddProgress(14, count);
    return count;
}

// The base result is returned unchanged; the rest only decides whether to show tutorial 105. That
// needs a completed node, more than 3 on the player's running time, a levels-open counter beyond 1
// in either direction, and a tutorial not yet seen.
bool KryDungeon::CheckNodeCompletion(u32 node) {
    const bool complete = KryDungeonBase::CheckNodeCompletion(node);
    KryIPlayer* player = KryAs<KryIPlayer>(m_Player.Get());
    KryDungeonGame& game = Game();
    if (complete && player && player->GetRunningTime() > 3.0f && std::abs(game.GetLevelsOpenCounter()) > 1 &&
        !game.IsTutorialSeen(105))
        game.ShowTutorial(105, 1.5f);
    return complete;
}
