/*
 * Turns a text into a compressed package and back, and moves package bytes to and from disk.
 * Encode and Decode work in memory and share the header layout; Write and ReadBytes handle files
 * and know nothing of it. A reader calls ReadBytes and then Decode, a writer Encode and then
 * Write.
 */
#include "engine/platform/online/feedback_package.h"

#include "engine/core/files/disk_file.h"
#include "engine/core/files/disk_utils.h"

#include <zlib.h>

#include <cstring>

namespace Vek::FeedbackPackage {

namespace {

// Deflate never expands more than this: a bound for the stored length.
constexpr u64 kMaxInflateRatio = 1032;
// Packages are read whole; nothing the collector writes comes near this.
constexpr u64 kMaxPackageSize = 256u * 1024 * 1024;

// The bytes 10 27 00 00 (hex) give 0x2710 = 10000 whatever the machine's own byte order, as only
// shifts are used.
u32 ReadU32(const u8* p) {
    return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24;
}

void WriteU32(u8* p, u32 v) {
    for (int i = 0; i < 4; ++i) p[i] = u8(v >> (8 * i));
}

}  // namespace

bool Encode(const VekString& text, std::vector<u8>& out) {
    // The header holds the length in 32 bits.
    if (text.size() > 0xFFFFFFFFu) return false;
    // Room for the worst case comes first; compress2 then sets packed to the real size, and the
    // resize below cuts off the rest.
    uLongf packed = compressBound(uLong(text.size()));
    out.assign(kHeaderSize + packed, 0);
    const int rc = compress2(out.data() + kHeaderSize, &packed, reinterpret_cast<const Bytef*>(text.data()),
                             uLong(text.size()), 9);
    if (rc != Z_OK) {
        out.clear();
        return false;
    }
    out.resize(kHeaderSize + packed);
    WriteU32(out.data(), u32(text.size()));
    WriteU32(out.data() + 4, u32(packed));
    return true;
}

int Decode(const std::vector<u8>& bytes, VekString& text) {
    text.clear();
    if (bytes.size() < kHeaderSize) return Z_DATA_ERROR;
    const u64 plain = ReadU32(bytes.data());
    const u64 packed = ReadU32(bytes.data() + 4);
    // Ten packed bytes may claim at most 10 * 1032 + 64 = 10384 plain ones. The size test above
    // keeps the subtraction from wrapping below zero.
    if (packed > bytes.size() - kHeaderSize || plain > packed * kMaxInflateRatio + 64) return Z_DATA_ERROR;
    text.resize(plain);
    uLongf got = uLongf(plain);
    // uncompress refuses an empty destination buffer pointer: give it one byte.
    Bytef spare = 0;
    const int rc = uncompress(plain ? reinterpret_cast<Bytef*>(text.data()) : &spare, &got,
                              bytes.data() + kHeaderSize, uLong(packed));
    if (rc != Z_OK) {
        text.clear();
        return rc;
    }
    // The stream may hold fewer bytes than the header claims; more would have ended in
    // Z_BUF_ERROR.
    text.resize(got);
    return Z_OK;
}

bool Write(const VekString& path, const std::vector<u8>& bytes) {
    return DiskUtils::WriteFileAtomically(
        path, [&](DiskFile& file) { return file.Write(bytes.data(), u32(bytes.size())) == s32(bytes.size()); });
}

bool ReadBytes(const VekString& path, std::vector<u8>& out) {
    out.clear();
    DiskFile* file = DiskFile::Create(path, "rb");
    file->AddRef();
    bool ok = file->IsOpen();
    const s32 size = ok ? file->GetSize() : -1;
    ok = ok && size >= 0 && u64(size) <= kMaxPackageSize;
    if (ok) {
        out.resize(size_t(size));
        ok = size == 0 || file->Read(out.data(), u32(size)) == size;
    }
    file->Release();
    // A partly filled buffer is not handed out.
    if (!ok) out.clear();
    return ok;
}

const char* ResultName(int zlibResult) {
    switch (zlibResult) {
        case Z_OK: return "Z_OK";
        case Z_BUF_ERROR: return "Z_BUF_ERROR";
        case Z_MEM_ERROR: return "Z_MEM_ERROR";
        case Z_DATA_ERROR: return "Z_DATA_ERROR";
        case Z_STREAM_ERROR: return "Z_STREAM_ERROR";
        default: return "zlib error";
    }
}

}  // namespace Vek::FeedbackPackage
