#pragma once
// Feedback packages: an XML text stored zlib-compressed (level 9) behind two
// little-endian u32 lengths, the uncompressed and then the compressed one.

#include "engine/core/types.h"

#include <vector>

namespace Vek::FeedbackPackage {

constexpr size_t kHeaderSize = 8;

// The package bytes of the text; false when zlib fails.
bool Encode(const VekString& text, std::vector<u8>& out);

// The text of a package. Answers Z_OK (0) or the zlib error of the inflation;
// Z_DATA_ERROR as well when the lengths do not fit the bytes. Lengths are
// checked against the data before anything is allocated.
int Decode(const std::vector<u8>& bytes, VekString& text);

// Replaces the file at path with the bytes, whole or not at all; false with a
// logged error.
bool Write(const VekString& path, const std::vector<u8>& bytes);

// The whole file; false when it cannot be opened or read.
bool ReadBytes(const VekString& path, std::vector<u8>& out);

// "Z_BUF_ERROR", "Z_MEM_ERROR", ... for the zlib result.
const char* ResultName(int zlibResult);

}  // namespace Vek::FeedbackPackage
