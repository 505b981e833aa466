#include "engine/core/files/file_key.h"

#include "engine/core/files/file.h"

#include <cstring>

namespace Vek {

namespace {

constexpr u64 kMultiplier = 0x9E3779B97F4A7C15ull;

u64 Mix(u64 x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A change in a word reaches every bit of the lane above it through the
// multiplication and the bits below through the shift.
u64 Step(u64 lane, u64 word) {
    lane = (lane ^ word) * kMultiplier;
    return lane ^ (lane >> 29);
}

}  // namespace

FileKey KeyOfBytes(const u8* bytes, size_t size) {
    // Four lanes of 64-bit words side by side, so that no lane waits for the
    // multiplication before it; the bytes past the last whole block go word
    // by word and then one by one into the first lane.
    u64 a = 0x243F6A8885A308D3ull, b = 0x13198A2E03707344ull, c = 0xA4093822299F31D0ull,
        d = 0x082EFA98EC4E6C89ull;
    size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        u64 words[4];
        std::memcpy(words, bytes + i, sizeof words);
        a = Step(a, words[0]);
        b = Step(b, words[1]);
        c = Step(c, words[2]);
        d = Step(d, words[3]);
    }
    for (; i + 8 <= size; i += 8) {
        u64 word;
        std::memcpy(&word, bytes + i, sizeof word);
        a = Step(a, word);
    }
    for (; i < size; ++i) a = Step(a, bytes[i]);
    u64 hash = Mix(u64(size));
    for (u64 lane : {a, b, c, d}) hash = Mix(hash ^ Mix(lane));
    return FileKey{s64(size), hash};
}

std::vector<u8> ReadWholeFile(File* file) {
    std::vector<u8> bytes;
    const s32 size = file ? file->GetSize() : 0;
    if (size <= 0) return bytes;
    bytes.resize(size_t(size));
    file->Seek(0, 0);
    const s32 got = file->Read(bytes.data(), u32(size));
    file->Seek(0, 0);
    if (got != size) bytes.clear();
    return bytes;
}

}  // namespace Vek
