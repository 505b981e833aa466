#pragma once
#include "engine/core/types.h"

#include <cmath>
#include <type_traits>

namespace Vek {

template <class T>
struct Point2D {
    T m_X{};
    T m_Y{};

    Point2D() = default;
    Point2D(T x, T y) : m_X(x), m_Y(y) {}

    bool operator==(const Point2D&) const = default;
    Point2D operator+(const Point2D& o) const { return Point2D(m_X + o.m_X, m_Y + o.m_Y); }
    Point2D operator-(const Point2D& o) const { return Point2D(m_X - o.m_X, m_Y - o.m_Y); }

    // Integer points: squares and sum in their own type, the root taken in
    // double precision of the sum as f32 (coordinates within +-32767).
    auto Length() const {
        if constexpr (std::is_integral_v<T>) {
            const auto sum = m_X * m_X + m_Y * m_Y;
            return f32(std::sqrt(f64(f32(sum))));
        } else {
            return static_cast<T>(std::sqrt(m_X * m_X + m_Y * m_Y));
        }
    }
    // Turns the point about the origin by a (radians): (x cos a - y sin a,
    // y cos a + x sin a), with sine and cosine taken at extended precision.
    Point2D& Rotate(f32 a) {
        const f32 s = f32(std::sin(static_cast<long double>(a)));
        const f32 c = f32(std::cos(static_cast<long double>(a)));
        const T x = m_X, y = m_Y;
        m_X = static_cast<T>(x * c - y * s);
        m_Y = static_cast<T>(y * c + x * s);
        return *this;
    }
    // Divides both coordinates by the length; a zero-length point stays as it is.
    void Normalize() {
        T len = static_cast<T>(Length());
        if (len != 0) {
            m_X /= len;
            m_Y /= len;
        }
    }
    Point2D GetNormalized() const {
        Point2D p = *this;
        p.Normalize();
        return p;
    }
};

// The quadratic curve a -> c -> b at t in [0, 1].
inline Point2D<f32> QuadraticBezier(const Point2D<f32>& a, const Point2D<f32>& c, const Point2D<f32>& b, f32 t) {
    const f32 u = 1 - t;
    return {u * u * a.m_X + 2 * t * u * c.m_X + t * t * b.m_X, u * u * a.m_Y + 2 * t * u * c.m_Y + t * t * b.m_Y};
}

template <class T>
struct Point3D {
    T m_X{};
    T m_Y{};
    T m_Z{};

    Point3D() = default;
    Point3D(T x, T y, T z) : m_X(x), m_Y(y), m_Z(z) {}

    bool operator==(const Point3D&) const = default;
    Point3D operator+(const Point3D& o) const { return Point3D(m_X + o.m_X, m_Y + o.m_Y, m_Z + o.m_Z); }
};

typedef Point2D<f32> Point2D_f32;
typedef Point2D<s32> Point2D_s32;
typedef Point2D<u32> Point2D_u32;
typedef Point2D<s16> Point2D_s16;
typedef Point2D<u16> Point2D_u16;
typedef Point3D<f32> Point3D_f32;
typedef Point3D<s32> Point3D_s32;

}  // namespace Vek
