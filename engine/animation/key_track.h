#pragma once
// Keyed values of render components over an animation's normalized time:
// keys sorted by time, the first at 0, linear between keys and from the
// last key back to the first at time 1, so every track closes its cycle.

#include "engine/core/root/color.h"
#include "engine/core/root/point.h"
#include "engine/particles/particle_io.h"

#include <type_traits>
#include <vector>

namespace Vek {

namespace KeyTrackDetail {

inline f32 Lerp(f32 a, f32 b, f32 f) { return a + (b - a) * f; }
inline Point2D_f32 Lerp(const Point2D_f32& a, const Point2D_f32& b, f32 f) {
    return Point2D_f32(Lerp(a.m_X, b.m_X, f), Lerp(a.m_Y, b.m_Y, f));
}
// Bytes interpolate as numbers, truncated towards zero.
inline u8 Lerp(u8 a, u8 b, f32 f) { return Color::ToChannel(Lerp(f32(a), f32(b), f)); }
inline Color Lerp(const Color& a, const Color& b, f32 f) {
    return Color(Lerp(a.R(), b.R(), f), Lerp(a.G(), b.G(), f), Lerp(a.B(), b.B(), f), Lerp(a.A(), b.A(), f));
}

}  // namespace KeyTrackDetail

template <class T>
class KeyTrack {
public:
    struct Key {
        f32 m_Time = 0;
        T m_Value{};
    };

    // Bytes of one stored key: time and value as two 32-bit words, a pair as
    // three floats, a byte as time, value and three filler bytes.
    static constexpr u32 kKeyBytes = std::is_same_v<T, Point2D_f32> ? 12 : 8;

    explicit KeyTrack(const T& defaultValue) : m_Default(defaultValue) { Reset(); }

    // One key at time 0 with the default value.
    void Reset() { m_Keys.assign(1, Key{0, m_Default}); }

    T Evaluate(f32 t) const {
        using KeyTrackDetail::Lerp;
        if (m_Keys.empty()) return m_Default;
        const Key& first = m_Keys.front();
        const Key& last = m_Keys.back();
        if (m_Keys.size() == 1 || t == last.m_Time) return last.m_Value;
        if (t > last.m_Time) {
            const f32 span = 1.0f - last.m_Time;
            return span > 0 ? Lerp(last.m_Value, first.m_Value, (t - last.m_Time) / span) : last.m_Value;
        }
        if (!(t >= first.m_Time)) return first.m_Value;
        // keys[lo].time <= t < keys[hi].time while the keys are sorted; the
        // indices stay within the track whatever the times are.
        size_t lo = 0, hi = m_Keys.size() - 1;
        while (hi - lo > 1) {
            const size_t mid = lo + (hi - lo) / 2;
            if (m_Keys[mid].m_Time <= t)
                lo = mid;
            else
                hi = mid;
        }
        const f32 span = m_Keys[hi].m_Time - m_Keys[lo].m_Time;
        if (!(span > 0)) return m_Keys[lo].m_Value;
        return Lerp(m_Keys[lo].m_Value, m_Keys[hi].m_Value, (t - m_Keys[lo].m_Time) / span);
    }

    // The index of the key set: times at or below 0 set the first key, a
    // key at exactly t takes the value, any other t inserts a key in order.
    u32 SetKey(f32 t, const T& v) {
        if (m_Keys.empty()) {
            m_Keys.push_back(Key{0, v});
            return 0;
        }
        if (t <= 0) {
            m_Keys.front().m_Value = v;
            return 0;
        }
        for (size_t i = 0; i < m_Keys.size(); ++i) {
            if (m_Keys[i].m_Time > t) {
                m_Keys.insert(m_Keys.begin() + ptrdiff_t(i), Key{t, v});
                return u32(i);
            }
            if (m_Keys[i].m_Time == t) {
                m_Keys[i].m_Value = v;
                return u32(i);
            }
        }
        m_Keys.push_back(Key{t, v});
        return u32(m_Keys.size() - 1);
    }

    // Copies the keys of [from, to] so that from lands on dest, overwriting
    // keys at the destination times.
    void CopyKeys(f32 from, f32 to, f32 dest) {
        const std::vector<Key> copy = m_Keys;
        for (const Key& k : copy)
            if (from <= k.m_Time && k.m_Time <= to) SetKey(k.m_Time + dest - from, k.m_Value);
    }

    // Keeps the keys at their absolute times when the animation's length
    // goes from oldLength to newLength; keys pushed beyond 1 are dropped.
    void RescaleKeys(f32 newLength, f32 oldLength) {
        if (newLength <= 0 || oldLength <= 0) return;
        for (size_t i = 0; i < m_Keys.size(); ++i) {
            m_Keys[i].m_Time = m_Keys[i].m_Time * oldLength / newLength;
            if (m_Keys[i].m_Time > 1) {
                m_Keys.resize(i);
                return;
            }
        }
    }

    // u32 key count, then the keys. A count that the rest of the stream
    // cannot hold fails the block; a count of 0 leaves the default key.
    bool Serialize(BlockIO& io) {
        u32 count = u32(m_Keys.size());
        io.U32(count);
        if (!io.Ok()) return false;
        if (io.Loading()) {
            if (!io.Fits(count, kKeyBytes)) return false;
            if (count == 0) {
                Reset();
                return true;
            }
            m_Keys.assign(count, Key{0, m_Default});
        }
        for (Key& k : m_Keys) SerializeKey(io, k);
        return io.Ok();
    }

    std::vector<Key> m_Keys;
    T m_Default;

private:
    static void SerializeKey(BlockIO& io, Key& k) {
        io.F32(k.m_Time);
        if constexpr (std::is_same_v<T, f32>) {
            io.F32(k.m_Value);
        } else if constexpr (std::is_same_v<T, Color>) {
            io.ColorValue(k.m_Value);
        } else if constexpr (std::is_same_v<T, Point2D_f32>) {
            io.Point(k.m_Value);
        } else {
            static_assert(std::is_same_v<T, u8>, "key tracks hold f32, u8, Color or Point2D_f32");
            u8 filler[3] = {0, 0, 0};
            io.U8(k.m_Value).U8(filler[0]).U8(filler[1]).U8(filler[2]);
        }
    }
};

}  // namespace Vek
