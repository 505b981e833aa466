/*
 * Range checks for values just read from a record, made to be chained: each call returns the same
 * object, so a caller reads Ok once at the end.
 */
#include "game/dungeon/objects/kry_saved_place.h"

#include "engine/core/root/log.h"

KrySavedRange& KrySavedRange::Int(const char* field, s64 v, s64 lowest, s64 highest) {
    if (!m_Loading || !m_Ok || (v >= lowest && v <= highest)) return *this;
    Vek::Log(Vek::kLogError, "%s -> %s %lld outside [%lld, %lld]", m_Record, field, static_cast<long long>(v),
             static_cast<long long>(lowest), static_cast<long long>(highest));
    m_Ok = false;
    return *this;
}

KrySavedRange& KrySavedRange::Real(const char* field, f32 v, f32 lowest, f32 highest) {
    // Written as conditions that must hold, so NaN fails; both bounds are themselves accepted.
    if (!m_Loading || !m_Ok || (std::isfinite(v) && v >= lowest && v <= highest)) return *this;
    Vek::Log(Vek::kLogError, "%s -> %s %g outside [%g, %g]", m_Record, field, f64(v), f64(lowest), f64(highest));
    m_Ok = false;
    return *this;
}

KrySavedRange& KrySavedRange::Place(const char* field, f32 v) {
    const f32 most = f32(KryDungeonBase::kMaxTileCoordinate);
    return Real(field, v, -most, most);
}
