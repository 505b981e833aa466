#pragma once
// Basic value types shared by the engine, the launcher and the game.

#include <cstdint>
#include <string>

typedef std::uint8_t u8;
typedef std::int8_t s8;
typedef std::uint16_t u16;
typedef std::int16_t s16;
typedef std::uint32_t u32;
typedef std::int32_t s32;
typedef std::uint64_t u64;
typedef std::int64_t s64;
typedef float f32;
typedef double f64;

// A time step in seconds.
typedef f32 VekTime;
// A child-group number of an object (see Vek::DynGroupHelper).
typedef s32 VekGroup;
// An 8-bit string holding UTF-8 text.
typedef std::string VekString;

constexpr VekGroup VEK_GROUP_DEFAULT = -1;
constexpr VekGroup VEK_GROUP_NONE = -2;
constexpr VekGroup VEK_GROUP_MULTIPLE = -3;
