#pragma once
// A saved place, size or speed of a dungeon object: finite and within the
// largest level, since the grid, the camera and the drawing turn them into
// whole numbers. And the bounds of the other values a level record hands to
// an update: counts it loops on, times it waits, divides by or stays in,
// numbers it turns into whole ones.

#include "engine/core/root/point.h"
#include "engine/core/types.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <cmath>

inline bool KryIsSavedPlace(f32 v) {
    return std::isfinite(v) && std::fabs(v) <= f32(KryDungeonBase::kMaxTileCoordinate);
}

// Checks of the values one record has read: the first value outside its
// range is logged with the record's name and the field's, and the checks
// fail from then on. Nothing is checked while the record is written.
class KrySavedRange {
public:
    KrySavedRange(bool loading, const char* record) : m_Loading(loading), m_Record(record) {}

    // A whole number in [lowest, highest].
    KrySavedRange& Int(const char* field, s64 v, s64 lowest, s64 highest);
    // A finite number in [lowest, highest].
    KrySavedRange& Real(const char* field, f32 v, f32 lowest, f32 highest);
    // A place, size or speed (KryIsSavedPlace), and both of a point's.
    KrySavedRange& Place(const char* field, f32 v);
    KrySavedRange& Place(const char* field, const Vek::Point2D_f32& p) {
        return Place(field, p.m_X).Place(field, p.m_Y);
    }
    // A distance or radius: from 0 to the largest level's extent.
    KrySavedRange& Distance(const char* field, f32 v) {
        return Real(field, v, 0, f32(KryDungeonBase::kMaxTileCoordinate));
    }
    // A direction: both parts within [-1, 1].
    KrySavedRange& Direction(const char* field, const Vek::Point2D_f32& d) {
        return Real(field, d.m_X, -1.0f, 1.0f).Real(field, d.m_Y, -1.0f, 1.0f);
    }
    bool Ok() const { return m_Ok; }

private:
    bool m_Loading;
    bool m_Ok = true;
    const char* m_Record;
};
