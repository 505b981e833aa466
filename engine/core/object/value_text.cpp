/*
 * Turns numbers, strings, points and colours into text and back, and turns object pointers into a
 * readable label. Formatting goes through one printf-style helper that sizes its result to fit.
 * Parsing rests on small scanners that yield 0 where no number is found instead of failing. Points
 * and colours are comma-separated lists, read by stepping from comma to comma with those same
 * scanners. Floats are written with two or three decimals, so a value formatted and parsed again
 * may come back rounded.
 */
#include "engine/core/object/value_text.h"

#include "engine/core/object/class.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <type_traits>

namespace Vek::ValueText {

namespace {

VekString Printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Formats into a stack buffer first and builds an exactly sized string when the result does not
// fit. vsnprintf returns the full length without the terminator, so 127 characters still use the
// buffer while 128 take the second pass.
VekString Printf(const char* fmt, ...) {
    char small[128];
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(small, sizeof small, fmt, ap);
    va_end(ap);
    if (n < 0) return VekString();
    if (size_t(n) < sizeof small) return VekString(small, size_t(n));
    VekString out(size_t(n), '\0');
    // The first pass used up the argument list, so it has to be started again.
    va_start(ap, fmt);
    // The extra byte is for the terminator, which lands on the string's own closing null.
    std::vsnprintf(out.data(), out.size() + 1, fmt, ap);
    va_end(ap);
    return out;
}

// Reads each component after the next comma: reals for floats, decimal
// integers otherwise.
template <class... T>
void ParsePoint(const VekString& t, T&... out) {
    const char* p = t.c_str();
    bool first = true;
    // The comma fold below calls this from left to right, which matters because p and first carry
    // over between components. Once the commas run out, p rests on the terminator and the rest
    // read as 0: "10, 20" read into four components gives 10, 20, 0, 0.
    auto one = [&](auto& v) {
        if (!first) p = AfterComma(p);
        first = false;
        if constexpr (std::is_floating_point_v<std::remove_reference_t<decltype(v)>>)
            v = ParseReal(p);
        else
            v = static_cast<std::remove_reference_t<decltype(v)>>(ParseInt(p));
    };
    (one(out), ...);
}

}  // namespace

s64 ParseInt(const char* text, const char** end) {
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
    bool neg = false;
    if (*p == '+' || *p == '-') neg = *p++ == '-';
    // Values beyond the 64-bit range saturate at its ends.
    const u64 limit = neg ? u64(1) << 63 : (u64(1) << 63) - 1;
    // Gathered unsigned, because 2^63, the magnitude of the lowest value, does not fit in s64.
    u64 v = 0;
    bool any = false;
    while (*p >= '0' && *p <= '9') {
        const u64 digit = u64(*p - '0');
        // Tested before multiplying so that nothing wraps. With the limit 9223372036854775807 and
        // v at 922337203685477580, the digit 7 still fits, while 8 lowers the bound to
        // 922337203685477579 and v becomes the limit.
        v = v > (limit - digit) / 10 ? limit : v * 10 + digit;
        ++p;
        any = true;
    }
    // Without digits the end goes back to the start, even past blanks or a sign, so a caller can
    // tell "-" from "0".
    if (end) *end = any ? p : text;
    if (!any) return 0;
    if (!neg) return s64(v);
    return v == limit ? std::numeric_limits<s64>::min() : -s64(v);
}

f32 ParseReal(const char* text, const char** end) {
    char* e = nullptr;
    f32 v = std::strtof(text, &e);
    if (end) *end = e;
    return e == text ? 0.0f : v;
}

const char* AfterComma(const char* text) {
    while (*text && *text != ',') ++text;
    // Stays on the terminator instead of passing it, so calls can be repeated at the end of the
    // text.
    return *text ? text + 1 : text;
}

VekString Format(s32 v) { return Printf("%d", v); }
VekString Format(u32 v) { return Printf("%u", v); }
VekString Format(s16 v) { return Printf("%d", int(v)); }
VekString Format(u16 v) { return Printf("%d", int(v)); }
VekString Format(u8 v) { return Printf("%d", int(v)); }
VekString Format(s8 v) { return Printf("%d", int(v)); }
VekString Format(bool v) { return Printf("%d", v ? 1 : 0); }
VekString Format(f32 v) { return Printf("%.3f", double(v)); }
VekString Format(const VekString& v) { return v; }
VekString Format(const Point2D_f32& v) { return Printf("%1.2f, %1.2f", double(v.m_X), double(v.m_Y)); }
VekString Format(const Point3D_f32& v) {
    return Printf("%1.2f, %1.2f, %1.2f", double(v.m_X), double(v.m_Y), double(v.m_Z));
}
VekString Format(const Point2D_s32& v) { return Printf("%d, %d", v.m_X, v.m_Y); }
VekString Format(const Point2D_u32& v) { return Printf("%u, %u", v.m_X, v.m_Y); }
VekString Format(const Point3D_s32& v) { return Printf("%d, %d, %d", v.m_X, v.m_Y, v.m_Z); }
VekString Format(const Point2D_s16& v) { return Printf("%d, %d", int(v.m_X), int(v.m_Y)); }
VekString Format(const Point2D_u16& v) { return Printf("%d, %d", int(v.m_X), int(v.m_Y)); }
VekString Format(const Color& v) { return Printf("%d, %d, %d, %d", v.R(), v.G(), v.B(), v.A()); }

VekString FormatPointer(RefObj* v) {
    if (!v) return "NULL Pointer";
    Class* cls = v->GetClass();
    // An instance without a class gets empty parentheses.
    const char* clsName = cls ? cls->GetName().c_str() : "";
    if (Object* o = VekCast<Object>(v)) return Printf("%s (%s)", o->GetName().c_str(), clsName);
    return Printf("%" PRIuPTR " (%s)", reinterpret_cast<std::uintptr_t>(v), clsName);
}

void Parse(const VekString& t, s32& v) { v = s32(ParseInt(t.c_str())); }
void Parse(const VekString& t, u32& v) { v = u32(ParseInt(t.c_str())); }
void Parse(const VekString& t, s16& v) { v = s16(ParseInt(t.c_str())); }
void Parse(const VekString& t, u16& v) { v = u16(ParseInt(t.c_str())); }
// The cast keeps the low bits and does not saturate: "300" gives 44 here.
void Parse(const VekString& t, u8& v) { v = u8(ParseInt(t.c_str())); }
void Parse(const VekString& t, s8& v) { v = s8(ParseInt(t.c_str())); }
// Reads back the 1 or 0 that Format writes; text without digits is false.
void Parse(const VekString& t, bool& v) { v = ParseInt(t.c_str()) > 0; }
void Parse(const VekString& t, f32& v) { v = ParseReal(t.c_str()); }
void Parse(const VekString& t, VekString& v) { v = t; }
void Parse(const VekString& t, Point2D_f32& v) { ParsePoint(t, v.m_X, v.m_Y); }
void Parse(const VekString& t, Point3D_f32& v) { ParsePoint(t, v.m_X, v.m_Y, v.m_Z); }
void Parse(const VekString& t, Point2D_s32& v) { ParsePoint(t, v.m_X, v.m_Y); }
void Parse(const VekString& t, Point2D_u32& v) { ParsePoint(t, v.m_X, v.m_Y); }
void Parse(const VekString& t, Point3D_s32& v) { ParsePoint(t, v.m_X, v.m_Y, v.m_Z); }
void Parse(const VekString& t, Point2D_s16& v) { ParsePoint(t, v.m_X, v.m_Y); }
void Parse(const VekString& t, Point2D_u16& v) { ParsePoint(t, v.m_X, v.m_Y); }
void Parse(const VekString& t, Color& v) {
    u8 r, g, b, a;
    ParsePoint(t, r, g, b, a);
    v = Color(r, g, b, a);
}

}  // namespace Vek::ValueText
