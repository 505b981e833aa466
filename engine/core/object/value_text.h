#pragma once
// Text forms of the reflected value types.

#include "engine/core/root/color.h"
#include "engine/core/root/point.h"

namespace Vek {

class Object;
class RefObj;

namespace ValueText {

// Optional leading blanks, an optional sign and the digits up to the first
// other character; 0 when there are none. Values beyond the 64-bit range
// give its lowest or highest value.
s64 ParseInt(const char* text, const char** end = nullptr);
// Decimal floating point up to the first character that does not fit; 0 when none.
f32 ParseReal(const char* text, const char** end = nullptr);
// The text just past the next comma, or the end of the text.
const char* AfterComma(const char* text);

VekString Format(s32 v);
VekString Format(u32 v);
VekString Format(s16 v);
VekString Format(u16 v);
VekString Format(u8 v);
VekString Format(s8 v);
VekString Format(bool v);
VekString Format(f32 v);
VekString Format(const VekString& v);
VekString Format(const Point2D_f32& v);
VekString Format(const Point3D_f32& v);
VekString Format(const Point2D_s32& v);
VekString Format(const Point2D_u32& v);
VekString Format(const Point3D_s32& v);
VekString Format(const Point2D_s16& v);
VekString Format(const Point2D_u16& v);
VekString Format(const Color& v);
// "%s (%s)" for objects, the address and class name otherwise, "NULL Pointer" for null.
VekString FormatPointer(RefObj* v);

void Parse(const VekString& t, s32& v);
void Parse(const VekString& t, u32& v);
void Parse(const VekString& t, s16& v);
void Parse(const VekString& t, u16& v);
void Parse(const VekString& t, u8& v);
void Parse(const VekString& t, s8& v);
void Parse(const VekString& t, bool& v);
void Parse(const VekString& t, f32& v);
void Parse(const VekString& t, VekString& v);
void Parse(const VekString& t, Point2D_f32& v);
void Parse(const VekString& t, Point3D_f32& v);
void Parse(const VekString& t, Point2D_s32& v);
void Parse(const VekString& t, Point2D_u32& v);
void Parse(const VekString& t, Point3D_s32& v);
void Parse(const VekString& t, Point2D_s16& v);
void Parse(const VekString& t, Point2D_u16& v);
void Parse(const VekString& t, Color& v);

}  // namespace ValueText

}  // namespace Vek
