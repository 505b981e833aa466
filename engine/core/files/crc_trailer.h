#pragma once
// The check a saved file may end with: "CRC" and the u32 CRC-32 of every
// byte before it. Object files carry it optionally; the game's save files
// carry it from the versions that write it on.

#include "engine/core/types.h"

namespace Vek {

class File;

enum class CrcTrailer { kNone, kMatches, kBroken };

constexpr u32 kCrcTrailerBytes = 7;

// Appends the trailer over all of the stream's bytes; the stream must also
// be readable. False when it was not written whole.
bool AppendCrcTrailer(File* stream);
// What the stream ends with; its position is kept. A stream shorter than a
// trailer has none.
CrcTrailer ReadCrcTrailer(File* stream);

}  // namespace Vek
