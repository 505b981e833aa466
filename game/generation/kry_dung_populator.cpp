/*
 * Scatters the objects made by a populator's elements over a level. A run settles how many to
 * place, has the elements make candidates in a context, draws points with the caller's random
 * engine, and moves the candidates to a point that passes the tests. Candidates refused at one
 * point stay in the context for the next. KryAdvancedPopulator places single objects or groups
 * around random points, while KryRefPointPopulator prefers the dungeon's reference points.
 * Changing the number or order of draws changes the level that a seed gives.
 */
#include "game/generation/kry_dung_populator.h"

#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "engine/particles/particle_io.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/kry_level_geometry_builder.h"
#include "game/generation/kry_tileset.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

using B = KryPopulatorBase;
using A = KryAdvancedPopulator;
using R = KryRefPointPopulator;

void RegisterBaseProps(Vek::CppClass* c) {
    c->AddGroupProperty(new Vek::GroupProperty("Elements", 0, B::kElementsGroup, KryTilesetElement::StaticGetClass()));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&B::m_CountMode>("Count Mode"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&B::m_MinMultiplier>("Min. Multiplier"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&B::m_MaxMultiplier>("Max. Multiplier"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&B::m_CapPathDistance>("Cap Path Distance"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&B::m_MaxPathDistance>("Max Path Distance"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&B::m_MinPathDistance>("Min Path Distance"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&B::m_AvoidDropColliders>("Avoid Drop Colliders"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&B::m_MinStairsDistance>("Min. Stairs Distance"));
}

void RegisterAdvancedProps(Vek::CppClass* c) {
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&A::m_GroupMode>("Group Mode"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&A::m_GroupChance>("Group Chance"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&A::m_MinWidth>("Uniform Group\\Min Width"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&A::m_MaxWidth>("Uniform Group\\Max Width"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&A::m_MinHeight>("Uniform Group\\Min Height"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&A::m_MaxHeight>("Uniform Group\\Max Height"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&A::m_ElementChance>("Uniform Group\\Element Chance"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&A::m_Stride>("Uniform Group\\Stride"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&A::m_Range>("Non-Uniform Group\\Range"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&A::m_MinCount>("Non-Uniform Group\\Min Count"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&A::m_MaxCount>("Non-Uniform Group\\Max Count"));
}

void RegisterRefPointProps(Vek::CppClass* c) {
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&R::m_FillPercentRefPoints>("Fill Percent RefPoints"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&R::m_PlaceRandWhenNoRefPoints>("Place Rand When No RefPoints"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&R::m_MinObjDistance>("Min Obj Distance"));
}

// A float as an integer coordinate: truncated, kept within s32 (NaN gives 0).
s32 TruncCoordinate(f64 v) {
    if (!(v == v)) return 0;
    // Clamping before the cast matters, because converting a float outside the s32 range is
    // undefined in C++; 1e12 becomes 2147483647 and -3.7 becomes -3.
    return s32(std::clamp(v, f64(std::numeric_limits<s32>::min()), f64(std::numeric_limits<s32>::max())));
}

// The word modulo a map side of cells x 400 units, + 1.
s32 DrawCoordinate(Vek::RandomEngine& random, u32 cells) { return s32(random.Next() % (cells * 400u + 1u)); }

}  // namespace

VEK_IMPLEMENT_CLASS(KryIDungPopulator, "KryIDungPopulator", Vek::ClassSpec<KryIDungPopulator>().Base<Vek::Object>())
VEK_IMPLEMENT_CLASS(KryPopulatorBase, "KryPopulatorBase",
                    Vek::ClassSpec<KryPopulatorBase>().Props(&RegisterBaseProps).Base<KryIDungPopulator>()
                        .Base<Vek::IDuplicatable>())
VEK_IMPLEMENT_CLASS(KryAdvancedPopulator, "KryAdvancedPopulator",
                    Vek::ClassSpec<KryAdvancedPopulator>().ByName().Stored().Props(&RegisterAdvancedProps)
                        .Base<KryPopulatorBase>())
VEK_IMPLEMENT_CLASS(KryRefPointPopulator, "KryRefPointPopulator",
                    Vek::ClassSpec<KryRefPointPopulator>().ByName().Stored().Props(&RegisterRefPointProps)
                        .Base<KryPopulatorBase>())

// ---- base -------------------------------------------------------------------------

KryPopulatorBase::KryPopulatorBase(const VekString& name) : Vek::DynGroupHelper<KryIDungPopulator>(name) {
    SetGroupCount(1);
    SetGroup(kElementsGroup, &m_Elements);
    m_Elements.m_Flags = Vek::kGroupHoldsRefs | Vek::kGroupSerialized;
}

KryPopulatorBase::~KryPopulatorBase() = default;

bool KryPopulatorBase::SerializeBase(Vek::BlockIO& io) {
    u8 version = 2;
    if (!io.Version(2, 0, 2, &version)) return false;
    Vek::DynGroupHelper<KryIDungPopulator>::Serialize(io.Serializator());
    io.U8(m_CountMode).F32(m_MinMultiplier).F32(m_MaxMultiplier).Bool(m_CapPathDistance);
    io.U16(m_MinPathDistance).U16(m_MaxPathDistance).U16(m_MinStairsDistance);
    if (version >= 2) io.Bool(m_AvoidDropColliders);
    return io.Ok();
}

bool KryPopulatorBase::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    return SerializeBase(io);
}

// One word is drawn in any mode. Mode 0 counts per grid cell, so a multiplier of 0.25 on 40 by 30
// cells gives 300; modes 1 and 2 count per 100 units of path, so 2 on a path of 1550 gives 31;
// other modes take the multiplier itself. Fractions are cut off.
s32 KryPopulatorBase::GetCount(KryDungeonBase* dungeon, Vek::RandomEngine& random, f32 pathLength) {
    const f32 m = Vek::WordToFloat(random.Next(), m_MinMultiplier, m_MaxMultiplier);
    f64 n = m;
    if (m_CountMode == 0)
        n = f64(m) * (dungeon ? f64(dungeon->m_GridWidth) * dungeon->m_GridHeight : 0.0);
    else if (m_CountMode == 1 || m_CountMode == 2)
        n = f64(m) * pathLength / 100.0;
    return TruncCoordinate(n);
}

// A negative count asks for one to be drawn, while 0 or more is the caller's own and stays. exact
// says what uses up the count: only successful placements when true, failed attempts too when
// false. Modes 1 and 2 thus give the same number but spend it differently.
void KryPopulatorBase::StartRun(KryDungeonBase* dungeon, Vek::RandomEngine& random, f32 pathLength, s32& count,
                                bool& exact) {
    m_OffFloorStreak = 0;
    m_GaveUp = false;
    exact = count >= 0 || m_CountMode == 2;
    if (count < 0) count = GetCount(dungeon, random, pathLength);
}

bool KryPopulatorBase::BeginRun(KryDungeonBase* dungeon, Vek::RandomEngine& random, f32 pathLength, s32& count,
                                bool& exact) {
    if (!dungeon || !dungeon->HasGrid()) return false;
    StartRun(dungeon, random, pathLength, count, exact);
    return count > 0;
}

bool KryPopulatorBase::ReadyContext(KryLevelGeometryBuilder& context) {
    MakeContext(context);
    return EnsureCandidates(&context);
}

// A false result has two meanings, told apart by stop: draw again, or end the run when stop is
// true. Without exact the count falls even for a point off the floor, so the caller has to test it
// before drawing again.
bool KryPopulatorBase::DrawFloorPoint(KryDungeonBase* dungeon, Vek::RandomEngine& random, s32& count, bool exact,
                                      Vek::Point2D_s32& point, bool& stop) {
    point = DrawMapPoint(dungeon, random);
    if (!exact) --count;
    stop = false;
    if (!dungeon->IsPointOnFloor(f32(point.m_X), f32(point.m_Y))) {
        stop = MissedFloor(count);
        return false;
    }
    FoundFloor();
    return true;
}

void KryPopulatorBase::InstantiateElements(KryLevelGeometryBuilder* context) {
    // The loop walks a copy, so that a change to the group during Instantiate cannot upset it.
    // Each element rolls its own chance, so a pass may make no object or several.
    for (KryTilesetElement* e : std::vector<KryTilesetElement*>(m_Elements.begin(), m_Elements.end()))
        if (KryTilesetElement::PassesChance(e->m_Weight, *context->m_Random)) e->Instantiate(context);
}

// Runs passes until one leaves a candidate. Callers do this once before they draw points, so a
// populator whose elements make nothing ends there instead of failing at each point.
bool KryPopulatorBase::EnsureCandidates(KryLevelGeometryBuilder* context) {
    for (u32 pass = 0; context->m_ElementObjects.empty(); ++pass) {
        if (pass >= kMaxEmptyPasses) {
            Vek::Log(Vek::kLogInfo, "Populator %s is broken...", GetName().c_str());
            return false;
        }
        InstantiateElements(context);
    }
    return true;
}

bool KryPopulatorBase::TryPlaceAt(s32 x, s32 y, KryLevelGeometryBuilder* context, KryDungeonBase* dungeon,
                                  f32 multiplier, s32 refIndex) {
    if (m_MinStairsDistance != 0) {
        if (KryDungObj* entrance = dungeon->GetEntrance()) {
            const f64 dx = f64(entrance->m_X) - x, dy = f64(entrance->m_Y) - y;
            const f64 s = m_MinStairsDistance;
            // multiplier scales the squared distance: 200 units with a multiplier of 0.25 leave
            // 10000, which is a distance of 100.
            if (s * s * multiplier > dx * dx + dy * dy) return false;
        }
    }
    if (m_CapPathDistance) {
        const f32 d = dungeon->GetNearestPathPoint(f32(x), f32(y));
        // The limits are squared because the result of GetNearestPathPoint is compared as a
        // squared distance: 300 to 1000 units become 90000 to 1000000, both ends allowed.
        const f32 lo = f32(m_MinPathDistance) * m_MinPathDistance, hi = f32(m_MaxPathDistance) * m_MaxPathDistance;
        if (d < lo || d > hi) return false;
    }
    if (m_AvoidDropColliders && dungeon->FindDropColliderAt(f32(x), f32(y))) return false;
    // The run's EnsureCandidates proved that a pass can make a candidate;
    // elements of small weights may still need many.
    for (u32 pass = 0; context->m_ElementObjects.empty(); ++pass) {
        if (pass >= kMaxRefillPasses) {
            Vek::Log(Vek::kLogWarning, "Populator %s made no candidate in %u passes", GetName().c_str(),
                     kMaxRefillPasses);
            return false;
        }
        InstantiateElements(context);
    }
    return PlaceCandidates(x, y, context, dungeon, refIndex);
}

// Moves the candidates by the point as an offset and offers each to the dungeon. One accepted
// object makes the placement a success, and refused ones are given up with the list. If none is
// accepted, all are moved back, or the next point would be added to this one.
bool KryPopulatorBase::PlaceCandidates(s32 x, s32 y, KryLevelGeometryBuilder* context, KryDungeonBase* dungeon,
                                       s32 refIndex) {
    auto& candidates = context->m_ElementObjects;
    for (auto& [obj, element] : candidates) obj->MoveBy(f32(x), f32(y));
    bool placed = false;
    for (auto& [obj, element] : candidates) {
        if (!dungeon->AddObject(obj, true)) continue;
        OnObjectPlaced(dungeon, obj);
        obj->MapGenNotify(nullptr, dungeon, refIndex);
        placed = true;
    }
    if (placed) {
        // This gives up the list's references, so a caller that still needs the objects must hold
        // its own from before the call, as KryDevPlaceProps does.
        for (auto& [obj, element] : candidates) obj->Release();
        candidates.clear();
        return true;
    }
    for (auto& [obj, element] : candidates) obj->MoveBy(-f32(x), -f32(y));
    return false;
}

void KryPopulatorBase::MakeContext(KryLevelGeometryBuilder& context) {
    context.m_OutlinesEnabled = false;
    context.m_QuadsEnabled = false;
    context.m_GroupsEnabled = false;
    context.m_RefPointsEnabled = false;
}

Vek::Point2D_s32 KryPopulatorBase::DrawMapPoint(KryDungeonBase* dungeon, Vek::RandomEngine& random) {
    const s32 x = DrawCoordinate(random, dungeon->m_GridWidth);
    const s32 y = DrawCoordinate(random, dungeon->m_GridHeight);
    return {x, y};
}

// Tells whether the run must stop. A miss does not lower an exact count, so on a map without floor
// nothing else would end the draws. m_GaveUp holds the answer until StartRun clears it and keeps
// the warning to one per run; left is used for that message only.
bool KryPopulatorBase::MissedFloor(s32 left) {
    if (m_GaveUp) return true;
    if (++m_OffFloorStreak < kMaxOffFloorDraws) return false;
    Vek::Log(Vek::kLogWarning, "Populator %s found no floor in %u draws; %d objects not placed", GetName().c_str(),
             kMaxOffFloorDraws, left);
    m_GaveUp = true;
    return true;
}

// ---- advanced ---------------------------------------------------------------------

KryAdvancedPopulator::KryAdvancedPopulator(const VekString& name) : KryPopulatorBase(name) {}

bool KryAdvancedPopulator::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    u8 version = 2;
    if (!io.Version(2, 1, 2, &version)) return false;
    if (version >= 2) {
        if (!SerializeBase(io)) return false;
    } else {
        // Version 1 held the base fields in this block, with the path distances as floats. The
        // stairs distance and the collider flag were not in it and keep their current values.
        Vek::DynGroupHelper<KryIDungPopulator>::Serialize(ser);
        f32 minPath = 0, maxPath = 0;
        io.U8(m_CountMode).F32(m_MinMultiplier).F32(m_MaxMultiplier).Bool(m_CapPathDistance).F32(minPath).F32(maxPath);
        // Negative values and NaN fail the first test and give 0, 70000 is held at 65535, and 12.9
        // becomes 12.
        auto toU16 = [](f32 v) { return v > 0.0f ? u16(std::min(v, 65535.0f)) : u16(0); };
        m_MinPathDistance = toU16(minPath);
        m_MaxPathDistance = toU16(maxPath);
    }
    io.U8(m_GroupMode).F32(m_GroupChance).U8(m_MinWidth).U8(m_MaxWidth).U8(m_MinHeight).U8(m_MaxHeight);
    io.F32(m_ElementChance).S32(m_Stride.m_X).S32(m_Stride.m_Y).F32(m_Range).U8(m_MinCount).U8(m_MaxCount);
    return io.Ok();
}

// Both ends can be drawn: 2 to 5 with the word 11 gives 2 + 11 % 4 = 5. Reversed bounds give lo,
// but the word is still drawn, so the draws after it do not shift.
u32 KryAdvancedPopulator::DrawBetween(Vek::RandomEngine& random, u32 lo, u32 hi) {
    const u32 word = random.Next();
    return hi >= lo ? lo + word % (hi - lo + 1u) : lo;
}

Vek::Point2D_f32 KryAdvancedPopulator::DrawInCircle(Vek::RandomEngine& random) const {
    const f32 r = m_Range;
    // Draws points in the square until one falls inside the circle, about 1.27 tries on average. A
    // range of 0 ends at the first try, and the negated test lets a NaN out as well instead of
    // looping for ever.
    for (;;) {
        const f32 dy = Vek::WordToFloat(random.Next(), -r, r);
        const f32 dx = Vek::WordToFloat(random.Next(), -r, r);
        if (!(dx * dx + dy * dy > r * r)) return {dx, dy};
    }
}

// With positive strides a column raises both x and y, while a row lowers x and raises y, which
// makes a diamond lattice. With a stride of 100 by 50 and a scale of 1, column 2 and row 1 lie at
// +100, +150.
Vek::Point2D_s32 KryAdvancedPopulator::LatticePoint(KryDungeonBase* dungeon, s32 x, s32 y, s32 column,
                                                    s32 row) const {
    const f64 px = f64(x) + f64(column - row) * m_Stride.m_X;
    const f64 py = f64(y) + f64(column + row) * m_Stride.m_Y * dungeon->m_VerticalScale;
    return {TruncCoordinate(px), TruncCoordinate(py)};
}

// Draws one point and places a single object or a group there; true ends the run. Without exact
// the whole group costs one of remaining, taken before anything is tried. With exact each object
// costs one, so a group of four with 2 remaining stops after its second object.
bool KryAdvancedPopulator::PlaceGroup(KryDungeonBase* dungeon, Vek::RandomEngine& random, s32& remaining, s32& tries,
                                      bool exact, KryLevelGeometryBuilder* context, f32 multiplier, bool floorTest) {
    const Vek::Point2D_s32 p = DrawMapPoint(dungeon, random);
    if (!exact) --remaining;
    if (floorTest) {
        // A miss returns before tries is raised, so points off the floor are limited by
        // MissedFloor and not by the limit in RunGroups.
        if (!dungeon->IsPointOnFloor(f32(p.m_X), f32(p.m_Y))) return MissedFloor(remaining) || remaining <= 0;
        FoundFloor();
    }
    ++tries;
    // A placement that succeeded: true when it used up the count.
    auto placed = [&]() {
        tries = 0;
        if (exact) --remaining;
        return remaining <= 0;
    };
    if (m_GroupMode == 0 || Vek::WordToUnit(random.Next()) > m_GroupChance) {
        if (TryPlaceAt(p.m_X, p.m_Y, context, dungeon, multiplier, -1)) placed();
        return false;
    }
    if (m_GroupMode == 1) {
        const s32 w = s32(DrawBetween(random, m_MinWidth, m_MaxWidth));
        const s32 h = s32(DrawBetween(random, m_MinHeight, m_MaxHeight));
        for (s32 r = 0; r < h; ++r)
            for (s32 c = 0; c < w; ++c) {
                // A failed roll ends the whole group and not just this cell: with a chance of 0.9
                // a 3 by 3 group passes all its rolls in about 39 of 100 cases.
                if (Vek::WordToUnit(random.Next()) > m_ElementChance) return false;
                const Vek::Point2D_s32 q = LatticePoint(dungeon, p.m_X, p.m_Y, c, r);
                if (TryPlaceAt(q.m_X, q.m_Y, context, dungeon, multiplier, -1) && placed()) return true;
            }
        return false;
    }
    if (m_GroupMode == 2) {
        const u32 n = DrawBetween(random, m_MinCount, m_MaxCount);
        for (u32 i = 0; i < n; ++i) {
            const Vek::Point2D_f32 d = DrawInCircle(random);
            if (TryPlaceAt(TruncCoordinate(f64(p.m_X) + d.m_X), TruncCoordinate(f64(p.m_Y) + d.m_Y), context, dungeon,
                           multiplier, -1) &&
                placed())
                return true;
        }
    }
    return false;
}

// Ends when the count is used up, when PlaceGroup says so, or after 101 tries in a row that placed
// nothing, since each success sets tries back to 0.
void KryAdvancedPopulator::RunGroups(KryDungeonBase* dungeon, Vek::RandomEngine& random, s32 remaining, bool exact,
                                     KryLevelGeometryBuilder* context, f32 multiplier, bool floorTest) {
    s32 tries = 0;
    while (tries <= 100)
        if (PlaceGroup(dungeon, random, remaining, tries, exact, context, multiplier, floorTest) || remaining <= 0)
            break;
}

void KryAdvancedPopulator::PopulateDungeon(KryDungeonBase* dungeon, Vek::RandomEngine& random, KryTileset* tileset,
                                           f32 pathLength, s32 count, f32 multiplier) {
    bool exact = false;
    if (!BeginRun(dungeon, random, pathLength, count, exact)) return;
    KryLevelGeometryBuilder context(&random, false, false, false, tileset);
    if (ReadyContext(context)) RunGroups(dungeon, random, count, exact, &context, multiplier, true);
}

// ---- reference points ----------------------------------------------------------------

KryRefPointPopulator::KryRefPointPopulator(const VekString& name) : KryPopulatorBase(name) {}

bool KryRefPointPopulator::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    u8 version = 2;
    if (!io.Version(2, 1, 2, &version)) return false;
    Vek::DynGroupHelper<KryIDungPopulator>::Serialize(ser);
    if (version == 1) {
        u32 ignored = 0;
        io.U32(ignored);
    }
    io.F32(m_MinObjDistance).Bool(m_PlaceRandWhenNoRefPoints);
    return io.Ok();
}

// Looks at the middle of each kSearchStep square of the map until fits accepts one. The fits that
// PopulateDungeon passes also places the object, so it must come after the floor test, and true
// means the object is already in the level.
bool KryRefPointPopulator::SearchFloor(KryDungeonBase* dungeon, Vek::RandomEngine& random,
                                       const std::function<bool(s32, s32)>& fits, s32& x, s32& y) {
    const u64 columns = u64(dungeon->m_GridWidth) * (400 / kSearchStep);
    const u64 rows = u64(dungeon->m_GridHeight) * (400 / kSearchStep);
    const u64 n = columns * rows;
    if (n == 0) return false;
    // Every lattice point once, from a drawn start by a step coprime with
    // their number: a seeded order that favours no side of the map.
    u64 step = std::max<u64>(1, n * 5 / 8);
    while (std::gcd(step, n) != 1) ++step;
    u64 at = random.Next() % n;
    for (u64 i = 0; i < n; ++i, at = (at + step) % n) {
        const s32 px = s32((at % columns) * kSearchStep + kSearchStep / 2);
        const s32 py = s32((at / columns) * kSearchStep + kSearchStep / 2);
        if (!dungeon->IsPointOnFloor(f32(px), f32(py)) || !fits(px, py)) continue;
        x = px;
        y = py;
        return true;
    }
    return false;
}

void KryRefPointPopulator::PopulateDungeon(KryDungeonBase* dungeon, Vek::RandomEngine& random, KryTileset* tileset,
                                           f32 pathLength, s32 count, f32 multiplier) {
    if (!dungeon || !dungeon->HasGrid()) return;
    // Read before StartRun replaces a negative count: a count from the caller takes precedence
    // over the fill setting.
    const bool passed = count >= 0;
    bool exact = false;
    StartRun(dungeon, random, pathLength, count, exact);
    // This is the dungeon's own list, so points used here are gone for whoever reads it next.
    std::vector<KryRefPoint>& refs = dungeon->m_RefPoints;
    if (m_FillPercentRefPoints > 0.0f && !passed) {
        exact = true;
        // The setting is used as a share of 1, and adding 0.5 rounds the result: 10 points at 0.25
        // give 3.
        count = TruncCoordinate(f64(refs.size()) * m_FillPercentRefPoints + 0.5);
    }
    if (count <= 0) return;
    KryLevelGeometryBuilder context(&random, false, false, false, tileset);
    if (!ReadyContext(context)) return;

    std::vector<Vek::Point2D_f32> placed;
    s32 failures = 0;
    bool randomMode = false;
    const f64 minDistSq = f64(m_MinObjDistance) * m_MinObjDistance;
    const auto spaced = [&](s32 x, s32 y) {
        if (m_MinObjDistance <= 1.0f) return true;
        for (const Vek::Point2D_f32& q : placed) {
            const f64 dx = f64(q.m_X) - x, dy = f64(q.m_Y) - y;
            if (dx * dx + dy * dy < minDistSq) return false;
        }
        return true;
    };
    // Three sources of points follow one another when more than kMaxFailures attempts in a row
    // fail: reference points, then random floor points, then the search of the whole floor. A
    // success leads back to the reference points while any remain.
    while (count > 0) {
        const s32 leftOnFailure = exact ? count : count - 1;
        if (failures > kMaxFailures) {
            if (randomMode) {
                // The random points missed too: the floor is searched point by point.
                s32 x = 0, y = 0;
                const auto fits = [&](s32 px, s32 py) {
                    return spaced(px, py) && TryPlaceAt(px, py, &context, dungeon, multiplier, -1);
                };
                if (!SearchFloor(dungeon, random, fits, x, y)) {
                    Vek::Log(Vek::kLogError, "KryRefPointPopulator::PopulateDungeon -> could not complete populator");
                    return;
                }
                placed.push_back({f32(x), f32(y)});
                if (!refs.empty()) randomMode = false;
                failures = 0;
                --count;
                continue;
            }
            randomMode = true;
            failures = 0;
        }
        s32 k = -1;
        s32 x = 0, y = 0;
        if (!randomMode && !refs.empty()) {
            k = s32(random.Next() % u32(refs.size()));
            x = TruncCoordinate(refs[size_t(k)].m_X);
            y = TruncCoordinate(f64(refs[size_t(k)].m_Y) * dungeon->m_VerticalScale);
        } else {
            // Also reached with reference points left, after too many failures; without this
            // setting the run then ends, and so never comes to the search above.
            if (!m_PlaceRandWhenNoRefPoints) {
                Vek::Log(Vek::kLogWarning, "KryRefPointPopulator::PopulateDungeon -> ref points ended");
                return;
            }
            const Vek::Point2D_s32 p = DrawMapPoint(dungeon, random);
            x = p.m_X;
            y = p.m_Y;
            if (!dungeon->IsPointOnFloor(f32(x), f32(y))) {
                count = leftOnFailure;
                if (MissedFloor(count)) return;
                continue;
            }
            FoundFloor();
        }
        ++failures;
        // spaced has to come first, because TryPlaceAt puts the object into the level when it
        // succeeds.
        if (!spaced(x, y) || !TryPlaceAt(x, y, &context, dungeon, multiplier, k)) {
            count = leftOnFailure;
            continue;
        }
        if (k >= 0) {
            // The last point fills the gap, so no others have to move; the order of the list is
            // not kept.
            refs[size_t(k)] = refs.back();
            refs.pop_back();
        }
        placed.push_back({f32(x), f32(y)});
        if (randomMode && !refs.empty()) randomMode = false;
        failures = 0;
        --count;
    }
}
