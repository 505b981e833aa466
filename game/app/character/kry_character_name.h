#pragma once
// The rule a hero's name keeps before it is stored: 1 to 20 characters of
// well-formed UTF-8, each one the game's fonts draw (Latin, Greek and
// Cyrillic letters, digits, punctuation), no control characters, no
// backslash (the text markup's escape), no space at either end. A name is
// shown and saved in the character's record; it never names a file.

#include "engine/core/types.h"

constexpr u32 kKryMaxNameLength = 20;

bool KryIsValidCharacterName(const VekString& name);
