// What monster skills, cards, bosses, traps and the chat bot put into the
// level: monsters that jump out of a point, spores and icicles thrown onto
// the floor, fire, bolts and missiles, orbs, target markers, shockwaves,
// lights, spider threads and swings. Each is made by its class name, set up
// through its interface and added to the grid.

#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "launcher/core/lum_achiev_manager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr f32 kTwoPi = 2.0f * std::numbers::pi_v<f32>;

f32 U() { return Vek::GetRandomEngine().NextFloat01(); }

// A new object of the class with its interface; null when either is missing.
template <class I>
I* Make(const char* className, Vek::RefPtr<KryDungObj>& holder) {
    // The holder owns the object and the returned interface is borrowed from it, so the holder
    // must outlive every use of the interface. When the caller returns, the holder's reference
    // goes, and a raw pointer it passes out lasts only as long as the grid keeps the object.
    holder = KryCreateDungObj(className);
    return KryAs<I>(holder.Get());
}

f32 MonsterTypeRadius(u16 type) {
    auto radius = KryGetDungeonHooks().m_GetMonsterTypeRadius;
    return radius ? radius(type) : 20.0f;
}

}  // namespace

// Appends up to count type ids to out without clearing it; a type may come up more than once.
// Without a character, an open game or a usable share, out is left as it was.
void KryDungeon::PickSpawnMonsterTypes(f32 window, std::vector<u32>& out, u32 count, bool weighted) {
    KryDungeonGame& game = Game();
    f32 lo = 0, hi = 0;
    if (!game.HasCharacter() || !game.HasOpenGame() || !game.GetGameModRange(lo, hi)) return;
    // A tileset without a mod range spawns nothing (no division by zero).
    if (!(hi > lo)) return;
    const f32 m = game.GetCurrentMod();
    // The window is centred on the current mod and expressed as a part of the tileset's range.
    // With a range of 10 to 30, a mod of 20 and a window of 8, it runs from 0.3 to 0.7. Near an
    // end it is cut off instead of shifted: at mod 11 the lower bound would be -0.15 and becomes
    // 0.
    const f32 upper = std::clamp((window * 0.5f + m - lo) / (hi - lo), 0.0f, 1.0f);
    const f32 lower = std::clamp((m - window * 0.5f - lo) / (hi - lo), 0.0f, 1.0f);
    // Seeded from the game seed and level number, this engine starts the same way whenever the
    // level asks, and it leaves the shared engine untouched. The picks further down do use the
    // shared one and so differ from call to call.
    Vek::RandomEngine local(game.GetRandomSeed() ^ u32(game.GetCurrentLevelNumber()));
    std::vector<KrySpawnShare> shares;
    game.AccumulateSpawnShares(lower, upper, local, shares);
    // Unavailable types must go before the weights are summed; otherwise total would cover shares
    // that the walk below can no longer reach.
    shares.erase(std::remove_if(shares.begin(), shares.end(),
                                [](const KrySpawnShare& s) { return !s.m_AvailableForRandomSpawns; }),
                 shares.end());
    f32 total = 0;
    for (const KrySpawnShare& s : shares) total += s.m_Weight;
    if (total <= 0 || shares.empty()) return;
    for (u32 i = 0; i < count; ++i) {
        if (!weighted) {
            out.push_back(shares[Vek::GetRandomEngine().NextBelow(u32(shares.size()))].m_TypeId);
            continue;
        }
        // With weights 1, 3 and 6, total is 10; a draw of 3.5 passes the first sum (1) and stops
        // at the second (4). Each type's chance is thus its weight over the total.
        const f32 r = U() * total;
        f32 sum = 0;
        // Starts with the last share in case rounding leaves the running sum just short of r.
        const KrySpawnShare* picked = &shares.back();
        for (const KrySpawnShare& s : shares) {
            sum += s.m_Weight;
            if (sum >= r) {
                picked = &s;
                break;
            }
        }
        out.push_back(picked->m_TypeId);
    }
}

// Returns how many monsters were made, which can be below count: a monster that finds no free spot
// in 20 attempts is left out, while the others still get their turn.
s32 KryDungeon::SpawnMonstersAroundPointJump(f32 radius, u16 type, s32 count, bool jump, s32 level, f32 x, f32 y) {
    const f32 typeRadius = MonsterTypeRadius(type);
    const f32 r = std::fabs(radius);
    s32 made = 0;
    for (s32 n = 0; n < count; ++n) {
        Vek::Point2D_f32 p;
        bool placed = false;
        for (u32 attempt = 0; attempt < 20 && !placed; ++attempt) {
            f32 dx, dy;
            // Draws from the square until the point falls inside the circle, which spreads points
            // evenly over its area. About 78 percent of draws pass, and a radius of 0 passes on
            // the first.
            do {
                dx = Vek::RandFloat(-r, r);
                dy = Vek::RandFloat(-r, r);
            } while (dx * dx + dy * dy > r * r);
            p = {x + dx, y + dy};
            placed = IsPointOnFloor(p.m_X, p.m_Y) && !TestWallsInRadius(p.m_X, p.m_Y, typeRadius) &&
                     !FindObjectInRadius(0, p.m_X, p.m_Y, typeRadius);
        }
        if (!placed) continue;
        Vek::RefPtr<KryDungObj> obj;
        KryIMonster* monster = Make<KryIMonster>(KryClassName::kMonster, obj);
        if (!monster) break;
        const u8 direction = u8(Vek::GetRandomEngine().NextBelow(16));
        if (jump) {
            // A jumping monster starts at the given point and p is merely its landing place. It
            // enters the grid before the throw control is set up on it, and the control then
            // carries it to p.
            monster->Init(type, direction, Vek::GetRandomEngine(), DMS_IDLE, true, 0, level, false, x, y);
            AddObject(obj.Get(), false);
            Vek::RefPtr<KryDungObj> control;
            KryIThrowControl* throwing = Make<KryIThrowControl>(KryClassName::kThrowControl, control);
            if (throwing && throwing->TrySetupThrow(obj.Get(), this, 0, 1.0f, 1.0f, 0, 0, p)) {
                AddObject(control.Get(), false);
                monster->AddFadeInMover(1.0f, -1.0f, 0.4f);
            } else {
                // The monster is already in the grid at this point, so it stays at the starting
                // point without the fade-in and is still counted.
                Vek::Log(Vek::kLogError,
                         "SpawnMonstersAroundPointJump -> Setup throw failed... this should not happen");
            }
        } else {
            // Without a jump the monster appears on the tested spot itself. As it joins the grid
            // at once, the next monster's object test already takes it into account.
            monster->Init(type, direction, Vek::GetRandomEngine(), DMS_APPEAR, false, 0, level, false, p.m_X, p.m_Y);
            AddObject(obj.Get(), false);
        }
        ++made;
    }
    return made;
}

// Each spore pairs a reserved space on the floor with a lob flying to it. If 100 attempts find no
// place, that spore is dropped with its two objects, so fewer than count may fly.
void KryDungeon::ThrowSpores(KryDungObj* thrower, s32 count, bool mark, f32 x, f32 y, f32 offsetX, f32 offsetY) {
    const f32 radius = MonsterTypeRadius(609);
    for (s32 n = 0; n < count; ++n) {
        Vek::RefPtr<KryDungObj> space, lobObj;
        KryIReservedSpace* reserve = Make<KryIReservedSpace>(KryClassName::kReservedSpace, space);
        KryILob* lob = Make<KryILob>(KryClassName::kLob, lobObj);
        if (!reserve || !lob) return;
        reserve->Setup(radius, -1.0f, "KryDungeon::ThrowSpores", 0x4903);
        // The lob takes over the thrower's player-step flag, as AddFxToObj does for effects.
        if (thrower && (thrower->m_Flags & kDungObjPlayerStep)) lobObj->m_Flags |= kDungObjPlayerStep;
        for (u32 attempt = 0; attempt < 100; ++attempt) {
            // Picks from a square reaching 300 to each side of the point, so corners lie up to
            // about 424 away.
            const f32 px = x + U() * 600.0f - 300.0f, py = y + U() * 600.0f - 300.0f;
            space->SetPos(px, py);
            // The floor test comes first because a successful AddObject already puts the space
            // into the grid. That space stays there and is handed to the lob, unlike in
            // ThrowIcicles.
            if (!IsPointOnFloor(px, py) || !AddObject(space.Get(), true)) continue;
            lob->ThrowFromMonster(thrower, 4, 1, false, space.Get(), {offsetX, offsetY}, {px, py});
            AddObject(lobObj.Get(), false);
            if (mark) lob->SetMarked(true);
            break;
        }
    }
}

// Targets are taken along the player's path, so nothing is thrown without a player. Unlike spores,
// an icicle that finds no free place is thrown all the same.
void KryDungeon::ThrowIcicles(s32 count, f32 x, f32 y) {
    if (!GetPlayer() || count <= 0) return;
    for (s32 n = 0; n < count; ++n) {
        Vek::RefPtr<KryDungObj> lobObj, space;
        KryILob* lob = Make<KryILob>(KryClassName::kLob, lobObj);
        KryIReservedSpace* reserve = Make<KryIReservedSpace>(KryClassName::kReservedSpace, space);
        if (!lob || !reserve) return;
        reserve->Setup(40.0f, 1.0f, "KryDungeon::ThrowIcicles", 0x4903);
        bool thrown = false;
        for (u32 attempt = 0; attempt < 10 && !thrown; ++attempt) {
            const Vek::Point2D_f32 q = GetPointAlongPlayerPath(U() * 600.0f - 300.0f, nullptr, nullptr, nullptr);
            space->SetPos(q.m_X, q.m_Y);
            if (!AddObject(space.Get(), true)) continue;
            // The space served only to test whether the spot is free, so it leaves the grid again
            // before the lob is thrown.
            RemoveObject(space.Get(), 0);
            lob->ThrowToPosition(8, 0, true, nullptr, false, {x, y}, q);
            AddObject(lobObj.Get(), false);
            thrown = true;
        }
        if (thrown) continue;
        // After ten refused spots a new point is drawn and used untested, and the throw starts 40
        // units further up in Y.
        const Vek::Point2D_f32 q = GetPointAlongPlayerPath(U() * 600.0f - 300.0f, nullptr, nullptr, nullptr);
        lob->ThrowToPosition(8, 0, true, nullptr, false, {x, y - 40.0f}, q);
        AddObject(lobObj.Get(), false);
    }
}

// The first attempt uses the given point. Each refusal moves the icicle to a random place in a
// square of spread around that original point, so it never drifts further off. When tries run out,
// or are 0, the result is null and the unplaced object goes with its holder.
KryDungObj* KryDungeon::SpawnIcicle(f32 spread, f32 minLife, s32 tries, f32 maxLife, f32 x, f32 y) {
    Vek::RefPtr<KryDungObj> obj;
    KryIIcicle* icicle = Make<KryIIcicle>(KryClassName::kIcicle, obj);
    if (!icicle) return nullptr;
    icicle->Setup(x, y);
    for (s32 attempt = 0; attempt < tries; ++attempt) {
        if (!AddObject(obj.Get(), true)) {
            obj->SetPos(Vek::RandFloat(x - spread, x + spread), Vek::RandFloat(y - spread, y + spread));
            continue;
        }
        // Placed where the icicle landed (the given point unless it moved).
        const f32 ix = obj->m_X, iy = obj->m_Y, r = obj->m_Radius;
        // Two to five splinters are tried; those off the floor are skipped, not drawn again.
        const u32 splinters = 2 + Vek::GetRandomEngine().NextBelow(4);
        for (u32 j = 0; j < splinters; ++j) {
            const f32 l = r + U() * r;
            // The angle runs from -2 to 2 radians around the positive Y direction, as 0 gives a
            // point straight below at (0, l). Splinters thus cover about 115 degrees to each side
            // and leave a gap on the opposite side, at one to two radii from the centre.
            const f32 a = U() * 4.0f - 2.0f;
            const Vek::Point2D_f32 p{ix - std::sin(a) * l, iy + std::cos(a) * l};
            if (!IsPointOnFloor(p.m_X, p.m_Y)) continue;
            // The splinter's time lies between minLife and maxLife, and the next value rises by
            // 0.1 per splinter from 0. Each decal is also given to the icicle, as is the large one
            // below it.
            if (KryDungObj* decal =
                    AddDecalOnPos(p, 6, minLife + U() * (maxLife - minLife), f32(j) / 10.0f, false, false))
                icicle->AddDecal(decal);
        }
        if (KryDungObj* decal = AddDecalOnPos({ix, iy}, icicle->GetDirection() < 3 ? DECAL_ICE_BIG : DECAL_ICE, maxLife,
                                              0.0f, true, false))
            icicle->AddDecal(decal);
        PlayDungSoundByName("sound_kry\\icycle.ogg", 0.0f, ix, iy, 1.0f, 1.0f);
        return obj.Get();
    }
    return nullptr;
}

s32 KryDungeon::SpawnIcicleRing(f32 radius, s32 count, f32 x, f32 y) {
    if (count <= 0) return 0;
    const f32 step = kTwoPi / f32(count);
    // An even count is turned by half a step. Four icicles stand at 45, 135, 225 and 315 degrees,
    // while three stand at 0, 120 and 240, the first at the largest Y.
    const f32 start = (count & 1) ? 0.0f : step / 2.0f;
    s32 placed = 0;
    for (s32 i = 0; i < count; ++i) {
        const f32 a = start + f32(i) * step;
        // Each place may give way by up to 40 units on either axis within 20 attempts, so the ring
        // can be uneven, and the result counts only the icicles that found room.
        if (SpawnIcicle(40.0f, 5.0f, 20, 10.0f, x - std::sin(a) * radius, y + std::cos(a) * radius)) ++placed;
    }
    return placed;
}

KryDungObj* KryDungeon::FindFireAt(f32 x, f32 y) {
    if (!m_Cells) return nullptr;
    // The margin decides which cells are visited; the exact test against each fire's own radius
    // follows in the loop.
    const f32 m = 2.0f * Game().GetConstant("fire_radius") + 5.0f;
    const s32 x0 = CellXOf(x - m), x1 = CellXOf(x + m), y0 = CellYOf(y - m), y1 = CellYOf(y + m);
    for (s32 cy = y0; cy <= y1; ++cy)
        for (s32 cx = x0; cx <= x1; ++cx)
            for (KryDungObj* o = m_Cells[cx][cy].m_Head; o; o = o->m_Next) {
                KryIFire* fire = KryAs<KryIFire>(o);
                // A fire with one stack or less is passed over, so AddFireOnPos puts a new fire
                // beside it instead of growing it. The first fire that covers the point is
                // returned, which need not be the nearest.
                if (!fire || fire->GetStackCount() <= 1) continue;
                const f32 dx = o->m_X - x, dy = o->m_Y - y, r = fire->GetFireRadius();
                if (r * r >= dx * dx + dy * dy) return o;
            }
    return nullptr;
}

// Feeds a fire that already covers the point, or makes a new one when there is none or forceNew is
// set. The floor test comes before both. The result may therefore be an older fire, not a new
// object.
KryDungObj* KryDungeon::AddFireOnPos(s32 amount, bool testFloor, bool forceNew, f32 x, f32 y, f32 size) {
    if (testFloor && !IsPointOnFloor(x, y)) return nullptr;
    if (!forceNew)
        if (KryDungObj* found = FindFireAt(x, y)) {
            KryIFire* fire = KryAs<KryIFire>(found);
            const f32 g = Game().GetConstant("fire_radius"), r = fire->GetFireRadius();
            const f32 c = f32(fire->GetStackCount());
            const f32 reach = std::max(g * size, r);
            const f32 growth = reach - r;
            // Compares stack times radius of the new and the old fire and spreads the larger over
            // the new reach. With g 20, size 2, amount 10 and an old fire of 6 stacks and radius
            // 30, reach is 40 and growth 10; max(400, 180) / 40 - 6 is 4, so n is 5. A reach of 0
            // would divide by zero and takes 1 instead.
            const s32 n = reach > 0 ? s32(std::max(f32(amount) * size * g, c * r) / reach - c) + 1 : 1;
            if (fire->Grow(growth, n)) AddFxOnPos("effects\\fire_exp_fx.vek", {x, y}, 0.0f, false);
            return found;
        }
    Vek::RefPtr<KryDungObj> obj;
    KryIFire* fire = Make<KryIFire>(KryClassName::kFire, obj);
    if (!fire) return nullptr;
    fire->Init(amount, size, x, y);
    return AddObject(obj.Get(), false) ? obj.Get() : nullptr;
}

namespace {

// The monsters a bolt or missile may go for around a point.
std::vector<Vek::WeakPtr<KryDungObj>> AimCandidates(KryDungeon& d, KryDungObj* source, f32 x, f32 y) {
    // Weak references let a monster vanish without leaving a dangling pointer in the list. Both
    // callers remove a target once it is used, so no monster is aimed at twice in one volley.
    std::vector<Vek::WeakPtr<KryDungObj>> list;
    d.CollectMonsterRefsInRadius(x, y, 600.0f, kDungObjNeverTarget, list);
    list.erase(std::remove_if(list.begin(), list.end(),
                              [source](const Vek::WeakPtr<KryDungObj>& h) {
                                  KryDungObj* o = h.Get();
                                  KryIMonster* m = KryAs<KryIMonster>(o);
                                  if (!m || o == source || o->IsDead()) return true;
                                  const KryMonsterState s = m->GetState();
                                  const u32 flags = m->GetMonsterFlags();
                                  // Relies on the order of the state enum: whatever comes after
                                  // DMS_CASTING is ruled out, apart from a jump that can be
                                  // interrupted. A state inserted into the enum may change who can
                                  // be targeted.
                                  if (s > DMS_CASTING && !(s == DMS_JUMP && !(flags & kMonsterUninterruptibleJump)))
                                      return true;
                                  return (flags & kMonsterUntargetable) != 0;
                              }),
               list.end());
    return list;
}

}  // namespace

void KryDungeon::ThrowElectricBolts(KryDungObj* source, bool aimAtMonsters, s32 count, Vek::Point2D_f32 point,
                                    bool flag) {
    std::vector<Vek::WeakPtr<KryDungObj>> candidates;
    if (aimAtMonsters) candidates = AimCandidates(*this, source, point.m_X, point.m_Y);
    for (s32 n = 0; n < count; ++n) {
        Vek::RefPtr<KryDungObj> obj;
        KryIElectricBolt* bolt = Make<KryIElectricBolt>(KryClassName::kElectricBolt, obj);
        if (!bolt) break;
        Vek::Point2D_f32 dir;
        // Once the targets are used up, the rest fly in random directions: five bolts with three
        // candidates give three aimed and two random. The same branch serves calls that do not aim
        // at all.
        if (candidates.empty()) {
            const f32 a = U() * kTwoPi;
            dir = {-std::sin(a), std::cos(a)};
        } else {
            const u32 i = Vek::GetRandomEngine().Next() % u32(candidates.size());
            KryDungObj* target = candidates[i].Get();
            dir = {target->m_X - point.m_X, target->m_Y - point.m_Y};
            // A target exactly on the point has length 0; the direction then stays zero instead of
            // being divided by it.
            if (const f32 len = std::sqrt(dir.m_X * dir.m_X + dir.m_Y * dir.m_Y); len > 0) {
                dir.m_X /= len;
                dir.m_Y /= len;
            }
            candidates.erase(candidates.begin() + i);
        }
        bolt->Launch(4.0f, flag, 0, source, 1.0f, point, dir);
        AddObject(obj.Get(), false);
    }
    // One sound for the whole volley, placed at the source if there is one.
    const Vek::Point2D_f32 at = source ? source->GetPos() : point;
    PlayDungSoundByName(
        (Vek::GetRandomEngine().Next() & 1) ? "sound_kry\\missile_elec2.ogg" : "sound_kry\\missile_elec1.ogg", 0.0f,
        at.m_X, at.m_Y, 1.0f, 1.0f);
}

void KryDungeon::LaunchMissileRing(KryDungObj* source, u32 arrowType, s32 count) {
    if (count <= 0 || !source) return;
    static constexpr u8 kKinds[6] = {3, 1, 2, 4, 7, 6};
    // Arrow types from 6 upwards lie outside the table and use kind 0.
    const u8 kind = arrowType < 6 ? kKinds[arrowType] : 0;
    // The ring starts at a random angle and advances by an equal step, so eight missiles are 45
    // degrees apart but turned differently each time.
    f32 a = U() * kTwoPi;
    for (s32 i = 0; i < count; ++i) {
        const Vek::Point2D_f32 d{std::cos(a), std::sin(a)};
        Vek::RefPtr<KryDungObj> obj;
        KryIMissile* missile = Make<KryIMissile>(KryClassName::kMissile, obj);
        if (!missile) return;
        missile->Launch(source, kind, 1, true, 0, 0, 1.0f, false, {source->m_X + d.m_X * 50, source->m_Y + d.m_Y * 50}, d);
        // Type 3 alone gets a seek point, 500 units out along its own direction, so it has a goal
        // without a target object.
        if (arrowType == 3) missile->SetSeekPoint(0.2f, {source->m_X + d.m_X * 500, source->m_Y + d.m_Y * 500});
        obj->m_Flags |= kDungObjIgnoreGameSpeed;
        AddObject(obj.Get(), false);
        a += kTwoPi / f32(count);
    }
}

void KryDungeon::LaunchMissilesAtNearbyMonsters(KryDungObj* source, u8 kind, s32 count) {
    if (!source) return;
    std::vector<Vek::WeakPtr<KryDungObj>> candidates = AimCandidates(*this, source, source->m_X, source->m_Y);
    // A Fisher-Yates shuffle: each position from the back swaps with a random one at or before it,
    // which makes all orders equally likely. Taking targets from the front afterwards is then a
    // random choice.
    for (size_t i = candidates.size(); i > 1; --i)
        std::swap(candidates[i - 1], candidates[Vek::GetRandomEngine().NextBelow(u32(i))]);
    const f32 a0 = U() * kTwoPi;
    if (count < 1) return;
    const f32 step = kTwoPi / f32(count);
    for (s32 i = 0; i < count; ++i) {
        Vek::RefPtr<KryDungObj> obj;
        KryIMissile* missile = Make<KryIMissile>(KryClassName::kMissile, obj);
        if (!missile) return;
        if (!candidates.empty()) {
            KryDungObj* target = candidates.front().Get();
            missile->ShootFrom(source, kind, 1, true, 0, 0, 1.0f, target->GetPos());
            missile->SetTargetObj(target);
            AddObject(obj.Get(), false);
            candidates.erase(candidates.begin());
            continue;
        }
        // The angle follows the missile's index, not the number of untargeted ones. With five
        // missiles and two monsters, the last three use steps 2, 3 and 4 of the circle.
        const f32 a = a0 + f32(i) * step;
        const Vek::Point2D_f32 d{-std::sin(a), std::cos(a)};
        // The aim point is only one unit away and serves to give the direction; the seek point
        // 1000 units out keeps the missile going that way.
        missile->ShootFrom(source, kind, 1, true, 0, 0, 1.0f, {source->m_X + d.m_X, source->m_Y + d.m_Y});
        missile->SetSeekPoint(0.2f, {source->m_X + d.m_X * 1000, source->m_Y + d.m_Y * 1000});
        // Moves the missile to the rim of the source's radius after ShootFrom and before it enters
        // the grid.
        obj->SetPos(source->m_X + d.m_X * source->m_Radius, source->m_Y + d.m_Y * source->m_Radius);
        AddObject(obj.Get(), false);
    }
}

bool KryDungeon::ThrowExpBomb(u8 lobKind, u8 tag, f32 x, f32 y, f32 maxDistance) {
    KryDungObj* player = GetPlayer();
    if (!player) return false;
    const f32 range = player->m_Radius + Game().GetConstant("exp_bomb_range") * 1.1f;
    // The nearest landing distance from the given point. With a player radius of 20 and a constant
    // of 100, range is 130 and lo is 151; a maxDistance of 200 then gives throws of 151 to 200.
    const f32 lo = player->m_Radius + range + 1.0f;
    Vek::Point2D_f32 p;
    bool found = false;
    for (u32 attempt = 0; attempt < 100 && !found; ++attempt) {
        const f32 a = U() * kTwoPi;
        const f32 s = lo + U() * (maxDistance - lo);
        p = {x + std::cos(a) * s, y - std::sin(a) * s};
        found = IsPointOnFloor(p.m_X, p.m_Y);
    }
    // A hundred misses of the floor mean no bomb and no achievement progress, and the caller
    // learns it from the false.
    if (!found) return false;
    Vek::RefPtr<KryDungObj> obj;
    KryILob* lob = Make<KryILob>(KryClassName::kLob, obj);
    if (!lob) return false;
    lob->ThrowToPosition(lobKind, 1, true, nullptr, false, {x, y}, p);
    lob->SetTag(tag);
    AddObject(obj.Get(), false);
    if (LumAchievManager* achievements = LumAchievManager::Get()) achievements->AddProgress(51, 1);
    return true;
}

void KryDungeon::DropOrbs(u8 kind, s32 count, f32 height, Vek::Point2D_f32 point, f32 a, f32 b) {
    if (!GetPlayer() || count <= 0) return;
    for (s32 i = 0; i < count; ++i) {
        Vek::RefPtr<KryDungObj> obj;
        KryIDroppedOrb* orb = Make<KryIDroppedOrb>(KryClassName::kDroppedOrb, obj);
        if (!orb) return;
        orb->Launch(kind, height, point, a, b);
        AddObject(obj.Get(), false);
    }
}

KryDungObj* KryDungeon::AddTargetMarker(f32 size, f32 duration, f32 delay, u8 style, f32 x, f32 y) {
    Vek::RefPtr<KryDungObj> obj;
    KryITargetMarker* marker = Make<KryITargetMarker>(KryClassName::kTargetMarker, obj);
    if (!marker) return nullptr;
    obj->m_Radius = 10.0f;
    // Assigned, not combined, so flags the object got when it was made are replaced.
    obj->m_Flags = 0x920;
    obj->SetPos(x, y);
    // The delay is handed over with its sign turned: 0.5 arrives as -0.5.
    marker->Setup(size, duration, -delay, style);
    return AddObject(obj.Get(), false) ? obj.Get() : nullptr;
}

KryDungObj* KryDungeon::AddShockwave(u8 kind, s32 sizeIndex, u32 ringFlags, u8 damage, s32 side, f32 delay,
                                     f32 radiusAdd, f32 speedAdd, f32 x, f32 y) {
    Vek::RefPtr<KryDungObj> obj;
    KryIShockwave* wave = Make<KryIShockwave>(KryClassName::kShockwave, obj);
    if (!wave) return nullptr;
    wave->Setup(this, kind, sizeIndex, ringFlags, damage, side, delay, radiusAdd, speedAdd, -1.0f, x, y);
    return AddObject(obj.Get(), false) ? obj.Get() : nullptr;
}

// Registers the monster with every shockwave whose ring has already gone beyond it. A ring of
// radius 300 takes in a monster 200 away from its centre but not one 400 away. Only cells within
// 2000 units on each axis are searched.
void KryDungeon::MarkPassedByRings(KryDungObj* monster) {
    if (!monster || !m_Cells) return;
    const s32 x0 = CellXOf(monster->m_X - 2000), x1 = CellXOf(monster->m_X + 2000);
    const s32 y0 = CellYOf(monster->m_Y - 2000), y1 = CellYOf(monster->m_Y + 2000);
    for (s32 cy = y0; cy <= y1; ++cy)
        for (s32 cx = x0; cx <= x1; ++cx)
            for (KryDungObj* o = m_Cells[cx][cy].m_Head; o; o = o->m_Next)
                if (KryIShockwave* wave = KryAs<KryIShockwave>(o)) {
                    const f32 dx = o->m_X - monster->m_X, dy = o->m_Y - monster->m_Y;
                    if (wave->GetRingRadius() > std::sqrt(dx * dx + dy * dy)) wave->AddTrackedObj(monster);
                }
}

KryDungObj* KryDungeon::AddLightFxToObj(KryDungObj* obj, f32 a, f32 b, f32 c, f32 d, Vek::Color color) {
    if (!obj) return nullptr;
    Vek::RefPtr<KryDungObj> made;
    KryILightFx* light = Make<KryILightFx>(KryClassName::kLightFx, made);
    if (!light) return nullptr;
    light->Init(a, b, c, d, color);
    // The light is initialised and attached before it enters the grid, so it joins the level
    // already tied to its object.
    light->AttachToObj(obj, true);
    return AddObject(made.Get(), false) ? made.Get() : nullptr;
}

void KryDungeon::AddSpiderThreadToObj(KryDungObj* obj, Vek::Point2D_f32 anchor) {
    if (!obj) return;
    Vek::RefPtr<KryDungObj> made;
    KryISpiderThread* thread = Make<KryISpiderThread>(KryClassName::kSpiderThread, made);
    if (!thread) return;
    thread->Setup(obj, anchor);
    // One unit less in Y than the object, the same offset AddFxToObj uses for an effect that is
    // not in front.
    made->SetPos(obj->m_X, obj->m_Y - 1.0f);
    AddObject(made.Get(), false);
}

// The 5 in the parameter is not enforced by the language, which passes a plain pointer here; the
// caller must supply that many values itself.
KryDungObj* KryDungeon::AddSwistOverEnemy(f32 value, KryDungObj* monster, const f32 values[5]) {
    Vek::RefPtr<KryDungObj> made;
    KryISwist* swist = Make<KryISwist>(KryClassName::kSwist, made);
    if (!swist) return nullptr;
    swist->SetupSwistOverEnemy(monster, values);
    swist->SetSwingValue(value);
    return AddObject(made.Get(), false) ? made.Get() : nullptr;
}
