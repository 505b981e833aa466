/*
 * Chooses where extra monsters go in a dungeon: beside or on path links, at or around monsters
 * already there, or through the base class's group placement. PopulateDungeon runs BeginRun and
 * ReadyContext first and gives up if either refuses, then draws candidate points and offers them
 * to TryPlaceAt. What a placement needs to know is left in members such as m_Spot, m_ReverseLink
 * and m_Host, which OnObjectPlaced reads to set up the new monster. Those members must therefore
 * be set before TryPlaceAt is called. The path helpers at the top serve both the spider and the
 * path walker populators.
 */
#include "game/generation/kry_populator_kinds.h"

#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "engine/particles/particle_io.h"
#include "game/creatures/ai/kry_spawn_controllers.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/kry_level_geometry_builder.h"
#include "game/generation/kry_tileset.h"

#include <algorithm>
#include <limits>

namespace {

void RegisterSpiderProps(Vek::CppClass* c) {
    c->AddValueProperty(
        Vek::MakeMemberGetSetProp<&KrySpiderSpawnPopulator::m_SpawnGargoyles>("Spawn gargoyles instead"));
}
void RegisterGhostProps(Vek::CppClass* c) {
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&KryGhostPopulator::m_HostedPercent>("HostedPercent"));
}
void RegisterSocialProps(Vek::CppClass* c) {
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&KrySocialPopulator::m_PreferZombies>("Prefer Zombies"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&KrySocialPopulator::m_RadiusFromHost>("Radius from host"));
}

// Truncates toward zero, so -2.7 gives -2. NaN, the one value unequal to itself, gives 0, and the
// clamp comes before the cast because converting an out-of-range float to s32 is undefined: 3e9
// becomes 2147483647.
s32 Trunc(f64 v) {
    if (!(v == v)) return 0;
    return s32(std::clamp(v, f64(std::numeric_limits<s32>::min()), f64(std::numeric_limits<s32>::max())));
}

// The monsters of the grid walk.
std::vector<KryMonsterObj*> GridMonsters(KryDungeonBase* dungeon) {
    // A snapshot of pointers that the list does not own. Monsters placed later are not in it, so
    // the callers do not pick their own new monsters as hosts.
    std::vector<KryMonsterObj*> out;
    dungeon->ForEachObject([&](KryDungObj* o) {
        if (auto* m = dynamic_cast<KryMonsterObj*>(o)) out.push_back(m);
    });
    return out;
}

bool HasController(KryMonsterObj* monster, const Vek::Class* cls) {
    // Follows the controller chain from its head through m_Next; a monster without controllers
    // gives false.
    for (KryMonsterAIControllerBase* c = monster->m_AIHead.Get(); c; c = c->m_Next.Get())
        if (c->GetClass()->IsKindOf(cls)) return true;
    return false;
}

// dy from the first word, dx from the second, each in [-r, r); with the
// circle test both are drawn again while the point lies outside.
Vek::Point2D_f32 DrawOffset(Vek::RandomEngine& random, f32 r, bool circle) {
    for (;;) {
        // The two draws are separate statements to fix their order. Swapping them would give other
        // positions for the same random sequence.
        const f32 dy = Vek::WordToFloat(random.Next(), -r, r);
        const f32 dx = Vek::WordToFloat(random.Next(), -r, r);
        // With r = 10, (8, 8) is drawn again since 128 > 100, while (6, 8) lies on the rim and is
        // kept. The negated comparison also lets a NaN out instead of looping forever.
        if (!circle || !(dx * dx + dy * dy > r * r)) return {dx, dy};
    }
}

}  // namespace

VEK_IMPLEMENT_CLASS(KrySpiderSpawnPopulator, "KrySpiderSpawnPopulator",
                    Vek::ClassSpec<KrySpiderSpawnPopulator>()
                        .ByName()
                        .Stored()
                        .Props(&RegisterSpiderProps)
                        .Base<KryAdvancedPopulator>())
VEK_IMPLEMENT_CLASS(
    KryGhostPopulator, "KryGhostPopulator",
    Vek::ClassSpec<KryGhostPopulator>().ByName().Stored().Props(&RegisterGhostProps).Base<KryAdvancedPopulator>())
VEK_IMPLEMENT_CLASS(
    KrySocialPopulator, "KrySocialPopulator",
    Vek::ClassSpec<KrySocialPopulator>().ByName().Stored().Props(&RegisterSocialProps).Base<KryAdvancedPopulator>())
VEK_IMPLEMENT_CLASS(KryPathWalkerPopulator, "KryPathWalkerPopulator",
                    Vek::ClassSpec<KryPathWalkerPopulator>().ByName().Stored().Base<KryPopulatorBase>())

// ---- path helpers ---------------------------------------------------------------------

s32 KryNearestPathNode(const KryDungeonBase* dungeon, s32 x, s32 y) {
    // Stays -1 when the dungeon has no path nodes, which callers must test before indexing.
    s32 best = -1;
    s64 bestDist = std::numeric_limits<s64>::max();
    for (size_t i = 0; i < dungeon->m_PathNodes.size(); ++i) {
        // Widened before subtracting and squaring: a distance of 50000 squares to 2.5e9, already
        // past s32.
        const s64 dx = s64(dungeon->m_PathNodes[i].m_X) - x, dy = s64(dungeon->m_PathNodes[i].m_Y) - y;
        const s64 d = dx * dx + dy * dy;
        // The strict comparison keeps the lowest index among equally near nodes.
        if (d < bestDist) {
            bestDist = d;
            best = s32(i);
        }
    }
    return best;
}

// Interpolates from the node toward the target: node (100, 200), target (300, 100) and fraction
// 0.25 give (150, 175). The indices are not checked here, so the spot must have been filled by
// KryDrawPathSpot for the same dungeon.
Vek::Point2D_s32 KryPathSpot::Point(const KryDungeonBase* dungeon) const {
    const KryPathNode& n = dungeon->m_PathNodes[size_t(m_Node)];
    const KryPathNode& t = dungeon->m_PathNodes[size_t(m_Target)];
    return {Trunc(n.m_X + f64(t.m_X - n.m_X) * m_Fraction), Trunc(n.m_Y + f64(t.m_Y - n.m_Y) * m_Fraction)};
}

// Picks a random link of the path node nearest to (x, y) and a random position along it. On
// failure out keeps its former contents, so callers must skip the attempt. A missing node or an
// empty link list returns before any random word is taken.
bool KryDrawPathSpot(const KryDungeonBase* dungeon, Vek::RandomEngine& random, s32 x, s32 y, KryPathSpot& out) {
    const s32 node = KryNearestPathNode(dungeon, x, y);
    if (node < 0) return false;
    const std::vector<KryPathLink>& links = dungeon->m_PathNodes[size_t(node)].m_Links;
    if (links.empty()) return false;
    const s32 link = s32(random.Next() % u32(links.size()));
    const s32 target = links[size_t(link)].m_Target;
    // The target is checked here because KryPathSpot::Point and the spider's search for the
    // reverse link index the nodes with it directly.
    if (target < 0 || size_t(target) >= dungeon->m_PathNodes.size()) return false;
    out.m_Node = node;
    out.m_Link = link;
    out.m_Target = target;
    out.m_Fraction = random.NextFloat01();
    return true;
}

// A null monster is ignored. If the monster refuses the start, that is logged and nothing is
// undone; it stays where it was placed.
void KrySetPathWalkStart(KryMonsterObj* monster, s32 start, s32 target, f32 fraction) {
    if (monster && !monster->SetPathWalkStart(start, target, fraction))
        Vek::Log(Vek::kLogWarning, "KryPathWalkerPopulator -> monster %s does not walk the path",
                 monster->GetName().c_str());
}

// ---- spider spawn ---------------------------------------------------------------------

KrySpiderSpawnPopulator::KrySpiderSpawnPopulator(const VekString& name) : KryAdvancedPopulator(name) {}

bool KrySpiderSpawnPopulator::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    u8 version = 2;
    if (!io.Version(2, 0, 2, &version)) return false;
    if (!KryAdvancedPopulator::Serialize(ser)) return false;
    // Records below version 2 do not hold this flag, and the member keeps the value it had. The
    // base class data comes before it, so the order of the two must stay.
    if (version >= 2) io.Bool(m_SpawnGargoyles);
    return io.Ok();
}

void KrySpiderSpawnPopulator::PopulateDungeon(KryDungeonBase* dungeon, Vek::RandomEngine& random, KryTileset* tileset,
                                              f32 pathLength, s32 count, f32 multiplier) {
    bool exact = false;
    if (!BeginRun(dungeon, random, pathLength, count, exact)) return;
    KryLevelGeometryBuilder context(&random, false, false, false, tileset);
    if (!ReadyContext(context)) return;

    s32 tries = 0;
    // A success resets tries, so the limit counts fruitless rounds in a row, not in total. count
    // is lowered here only when BeginRun has set exact.
    auto tryAt = [&](s32 x, s32 y) {
        if (!TryPlaceAt(x, y, &context, dungeon, multiplier, -1)) return false;
        tries = 0;
        if (exact) --count;
        return true;
    };
    while (tries <= 100 && count > 0) {
        Vek::Point2D_s32 p;
        bool stop = false;
        if (!DrawFloorPoint(dungeon, random, count, exact, p, stop)) {
            // A failed floor draw does not use up a try; stop is what tells the loop to end the
            // run.
            if (stop) return;
            continue;
        }
        // Counted before the path spot is drawn, so that points whose nearest node has no usable
        // link also move the loop toward its limit.
        ++tries;
        if (!KryDrawPathSpot(dungeon, random, p.m_X, p.m_Y, m_Spot)) continue;
        // Finds the index of the link that leads back from the target to the node. If the node is
        // 5 and the target's links lead to 3 and 5, the result is 1; with no link back it stays 0.
        // It must be reset for each spot, or the value of the previous one would remain.
        m_ReverseLink = 0;
        const std::vector<KryPathLink>& back = dungeon->m_PathNodes[size_t(m_Spot.m_Target)].m_Links;
        for (size_t i = 0; i < back.size(); ++i)
            if (back[i].m_Target == m_Spot.m_Node) {
                m_ReverseLink = s32(i);
                break;
            }
        // Taken once, before the group loops below may redraw m_Fraction, so a group keeps one
        // anchor while its gargoyles each get their own position along the link.
        const Vek::Point2D_s32 a = m_Spot.Point(dungeon);
        // With group mode 0 the short circuit takes no random word. A draw above m_GroupChance
        // falls through to the single placement below.
        if (m_GroupMode != 0 && !(Vek::WordToUnit(random.Next()) > m_GroupChance)) {
            if (m_GroupMode == 1) {
                const s32 w = s32(DrawBetween(random, m_MinWidth, m_MaxWidth));
                const s32 h = s32(DrawBetween(random, m_MinHeight, m_MaxHeight));
                // count is tested in both loops because tryAt may lower it in the middle of a
                // group.
                for (s32 r = 0; r < h && count > 0; ++r)
                    for (s32 c = 0; c < w && count > 0; ++c) {
                        // Leaves gaps in the lattice: with an element chance of 0.7, a cell that
                        // draws 0.8 stays empty.
                        if (Vek::WordToUnit(random.Next()) > m_ElementChance) continue;
                        if (m_SpawnGargoyles) m_Spot.m_Fraction = Vek::GetRandomEngine().NextFloat01();
                        const Vek::Point2D_s32 q = LatticePoint(dungeon, a.m_X, a.m_Y, c, r);
                        tryAt(q.m_X, q.m_Y);
                    }
            } else if (m_GroupMode == 2) {
                const u32 n = DrawBetween(random, m_MinCount, m_MaxCount);
                for (u32 i = 0; i < n && count > 0; ++i) {
                    const Vek::Point2D_f32 d = DrawInCircle(random);
                    if (m_SpawnGargoyles) m_Spot.m_Fraction = Vek::GetRandomEngine().NextFloat01();
                    tryAt(Trunc(f64(a.m_X) + d.m_X), Trunc(f64(a.m_Y) + d.m_Y));
                }
            }
            // A group round ends here even if nothing was placed; the single placement is not
            // tried as well.
            continue;
        }
        // Without the circle test the offset covers a square reaching m_Range to either side of
        // the path spot.
        const Vek::Point2D_f32 d = DrawOffset(random, m_Range, false);
        tryAt(Trunc(f64(a.m_X) + d.m_X), Trunc(f64(a.m_Y) + d.m_Y));
    }
}

// Relies on m_Spot and m_ReverseLink still describing the current attempt. Objects that are not
// monsters are left as they are.
void KrySpiderSpawnPopulator::OnObjectPlaced(KryDungeonBase* dungeon, KryDungObj* object) {
    auto* monster = dynamic_cast<KryMonsterObj*>(object);
    if (!monster) return;
    if (!m_SpawnGargoyles) {
        monster->PushAIController(
            new KryAISpiderSpawn(m_Spot.m_Node, m_Spot.m_Link, m_ReverseLink, m_Spot.m_Fraction, -1.0f));
        return;
    }
    monster->PushAIController(
        new KryAIGargoyleSpawn(m_Spot.m_Node, m_Spot.m_Link, m_ReverseLink, m_Spot.m_Fraction, -1.0f));
    // Uses the fraction redrawn for this gargoyle, so it is its own path spot and not the anchor
    // of the group.
    const Vek::Point2D_s32 p = m_Spot.Point(dungeon);
    // Adding 8 of 16 sectors is a half turn: 3 becomes 11, and 12 becomes 20 % 16 = 4. The
    // gargoyle gets the direction opposite to the sector computed from its position and the path
    // spot.
    const u8 dir = u8((Kry::GetDirectionSector16(monster->m_X, monster->m_Y, f32(p.m_X), f32(p.m_Y)) + 8) % 16);
    monster->SetInstanceDirection(dir);
}

// ---- ghosts ---------------------------------------------------------------------------

KryGhostPopulator::KryGhostPopulator(const VekString& name) : KryAdvancedPopulator(name) {
    // Initial limits for freely placed ghosts; PopulateDungeon switches the cap off while it
    // places ghosts at hosts.
    m_CapPathDistance = true;
    m_MinPathDistance = 500;
    m_MaxPathDistance = 900;
}

bool KryGhostPopulator::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    u8 version = 1;
    if (!io.Version(1, 1, 1, &version)) return false;
    if (!KryAdvancedPopulator::Serialize(ser)) return false;
    return io.F32(m_HostedPercent).Ok();
}

// Works in two phases: first a share of the ghosts is placed at the positions of existing
// monsters, then the rest goes through RunGroups. m_Host is set during the first phase and null
// during the second, which is how OnObjectPlaced tells them apart.
void KryGhostPopulator::PopulateDungeon(KryDungeonBase* dungeon, Vek::RandomEngine& random, KryTileset* tileset,
                                        f32 pathLength, s32 count, f32 multiplier) {
    bool exact = false;
    if (!BeginRun(dungeon, random, pathLength, count, exact)) return;
    KryLevelGeometryBuilder context(&random, false, false, false, tileset);
    if (!ReadyContext(context)) return;

    std::vector<KryMonsterObj*> monsters = GridMonsters(dungeon);
    std::vector<KryMonsterObj*> bound, hosts;
    for (KryMonsterObj* m : monsters)
        if (HasController(m, KryAIGhostSpawn::StaticGetClass())) bound.push_back(m);
    // Ghosts and monsters that already carry a KryAIGhostSpawn controller cannot be hosts. The
    // second test also covers bound monsters without the ghost tag.
    for (KryMonsterObj* m : monsters)
        if (!m->HasTag(kTagGhost) && std::find(bound.begin(), bound.end(), m) == bound.end()) hosts.push_back(m);

    // m_HostedPercent is used as a fraction, not divided by 100. With count 10, 0.25 and three
    // hosts, 2.5 truncates to 2 hosted, leaving 8 free. Limiting by the number of hosts matters
    // because a host is used up by one ghost.
    s32 hosted = std::min(Trunc(f64(count) * m_HostedPercent), s32(hosts.size()));
    // A negative fraction would otherwise raise the free share above count.
    hosted = std::max(hosted, 0);
    s32 free = count - hosted;
    const bool cap = m_CapPathDistance;
    // Hosts stand wherever they were placed, so the distance cap is lifted for them. Both ways out
    // of the loop below reach the line that restores it; an early return added in between would
    // leave it off.
    m_CapPathDistance = false;
    // Each refusal in a row counts; the phase ends when no host takes a ghost.
    s32 refusals = 0;
    while (hosted > 0 && !hosts.empty()) {
        const size_t k = Vek::GetRandomEngine().Next() % u32(hosts.size());
        m_Host = hosts[k];
        if (TryPlaceAt(Trunc(hosts[k]->m_X), Trunc(hosts[k]->m_Y), &context, dungeon, multiplier, -1)) {
            // Removed so that a host gets at most one ghost.
            hosts.erase(hosts.begin() + std::ptrdiff_t(k));
            --hosted;
            refusals = 0;
        } else if (++refusals > kMaxHostRefusals) {
            Vek::Log(Vek::kLogWarning, "Populator %s: no host takes a ghost; %d placed freely", GetName().c_str(),
                     hosted);
            break;
        }
    }
    // Ghosts that found no host join the free ones, so the total is kept: with 8 free and 1 of 2
    // hosted placed, 9 go to RunGroups.
    free += hosted;
    m_CapPathDistance = cap;
    // Must be cleared before RunGroups, or free ghosts would be bound to the last host tried.
    m_Host = nullptr;
    if (free > 0) RunGroups(dungeon, random, free, exact, &context, multiplier, false);
}

void KryGhostPopulator::OnObjectPlaced(KryDungeonBase* dungeon, KryDungObj* object) {
    auto* monster = dynamic_cast<KryMonsterObj*>(object);
    if (monster && m_Host) monster->PushAIController(new KryAIGhostSpawn(m_Host.Get()));
}

// ---- social ---------------------------------------------------------------------------

KrySocialPopulator::KrySocialPopulator(const VekString& name) : KryAdvancedPopulator(name) {}

bool KrySocialPopulator::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    u8 version = 1;
    if (!io.Version(1, 1, 1, &version)) return false;
    if (!KryAdvancedPopulator::Serialize(ser)) return false;
    // The two fields are stored in this order after the base data; changing the order would break
    // existing records.
    return io.Bool(m_PreferZombies).F32(m_RadiusFromHost).Ok();
}

// Places monsters around existing ones, trying a host from the preferred list first, then one from
// the other list, and falling back to PlaceGroup when neither works. The lists shrink with
// successes, which spreads the new monsters over the map.
void KrySocialPopulator::PopulateDungeon(KryDungeonBase* dungeon, Vek::RandomEngine& random, KryTileset* tileset,
                                         f32 pathLength, s32 count, f32 multiplier) {
    bool exact = false;
    if (!BeginRun(dungeon, random, pathLength, count, exact)) return;
    KryLevelGeometryBuilder context(&random, false, false, false, tileset);
    if (!ReadyContext(context)) return;

    std::vector<KryMonsterObj*> zombies, others;
    // m_TypeData may be null, so it is tested before the family. With the preference off, or
    // without type data, a monster goes to others.
    for (KryMonsterObj* m : GridMonsters(dungeon))
        (m_PreferZombies && m->m_TypeData && m->m_TypeData->m_Family == 6 ? zombies : others).push_back(m);

    const f32 r = m_RadiusFromHost;
    // The square of twice the radius: for r = 50 it is 10000, so hosts closer than 100 to a new
    // monster are dropped. That includes the host just used, which is about 50 away at most.
    const f64 nearSq = 4.0 * f64(r) * r;
    auto dropNear = [&](std::vector<KryMonsterObj*>& list, s32 x, s32 y) {
        for (size_t i = 0; i < list.size();) {
            const f64 dx = f64(list[i]->m_X) - x, dy = f64(list[i]->m_Y) - y;
            if (dx * dx + dy * dy < nearSq) {
                // The last entry takes the freed place, and i stays put so that this entry is
                // tested too. The order of the list is not kept.
                list[i] = list.back();
                list.pop_back();
            } else {
                ++i;
            }
        }
    };
    // Up to 20 points around the host; true at the first that takes an object.
    auto nearHost = [&](KryMonsterObj* host, bool fromZombies) {
        for (int i = 0; i < 20; ++i) {
            const Vek::Point2D_f32 d = DrawOffset(random, r, true);
            const s32 x = Trunc(f64(host->m_X) + d.m_X), y = Trunc(f64(host->m_Y) + d.m_Y);
            if (!TryPlaceAt(x, y, &context, dungeon, multiplier, -1)) continue;
            if (fromZombies) dropNear(zombies, x, y);
            dropNear(others, x, y);
            return true;
        }
        return false;
    };
    s32 tries = 0;
    while (tries <= 100 && count > 0) {
        KryMonsterObj* zombieHost = nullptr;
        bool placed = false;
        if (m_PreferZombies && !zombies.empty()) {
            zombieHost = zombies[random.Next() % u32(zombies.size())];
            placed = nearHost(zombieHost, true);
        }
        KryMonsterObj* host = nullptr;
        // Drawn even when the zombie host has already succeeded; making it depend on placed would
        // shift the later random draws.
        if (!others.empty()) host = others[random.Next() % u32(others.size())];
        if (!placed) {
            // When others is empty, the zombie host gets a second set of up to 20 points.
            if (!host) host = zombieHost;
            if (host) placed = nearHost(host, false);
        }
        if (placed) {
            tries = 0;
            if (exact) --count;
            continue;
        }
        // Reached when no host took a monster, also when both lists are empty. tries is handed
        // over and not counted here; a true result ends the run.
        if (PlaceGroup(dungeon, random, count, tries, exact, &context, multiplier, true)) break;
    }
}

// ---- path walker ----------------------------------------------------------------------

KryPathWalkerPopulator::KryPathWalkerPopulator(const VekString& name) : KryPopulatorBase(name) {
    // Starts with the distance cap off, unlike the ghosts.
    m_CapPathDistance = false;
    m_MinPathDistance = 0;
    m_MaxPathDistance = 1;
}

bool KryPathWalkerPopulator::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    u8 version = 1;
    if (!io.Version(1, 1, 1, &version)) return false;
    return KryPopulatorBase::Serialize(ser);
}

// Offers the path spot itself, without an offset, so a walker starts on the line between two
// nodes. The run ends after more than 100 fruitless tries in a row.
void KryPathWalkerPopulator::PopulateDungeon(KryDungeonBase* dungeon, Vek::RandomEngine& random, KryTileset* tileset,
                                             f32 pathLength, s32 count, f32 multiplier) {
    bool exact = false;
    if (!BeginRun(dungeon, random, pathLength, count, exact)) return;
    KryLevelGeometryBuilder context(&random, false, false, false, tileset);
    if (!ReadyContext(context)) return;
    s32 tries = 0;
    while (tries <= 100 && count > 0) {
        Vek::Point2D_s32 p;
        bool stop = false;
        if (!DrawFloorPoint(dungeon, random, count, exact, p, stop)) {
            if (stop) return;
            continue;
        }
        ++tries;
        // A failed draw leaves the old m_Spot in place, so the round must end before TryPlaceAt.
        if (!KryDrawPathSpot(dungeon, random, p.m_X, p.m_Y, m_Spot)) continue;
        const Vek::Point2D_s32 q = m_Spot.Point(dungeon);
        if (TryPlaceAt(q.m_X, q.m_Y, &context, dungeon, multiplier, -1)) {
            tries = 0;
            if (exact) --count;
        }
    }
}

void KryPathWalkerPopulator::OnObjectPlaced(KryDungeonBase* dungeon, KryDungObj* object) {
    auto* monster = dynamic_cast<KryMonsterObj*>(object);
    // Monsters without the tag stay placed but get no walk start. The second argument is the
    // target's node index, while the spider controllers take link indices.
    if (monster && monster->HasTag(kTagPathWalker))
        KrySetPathWalkStart(monster, m_Spot.m_Node, m_Spot.m_Target, m_Spot.m_Fraction);
}
