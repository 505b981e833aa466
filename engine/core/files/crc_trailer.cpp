/*
 * Writes and checks a 7-byte trailer, a 3-byte marker and a u32 checksum, at the end of a stream.
 * Both directions hash through CrcOfStart, which moves the stream, so each caller seeks again
 * afterwards.
 */
#include "engine/core/files/crc_trailer.h"

#include "engine/core/files/file.h"

#include <boost/crc.hpp>

#include <algorithm>
#include <cstring>

namespace Vek {

namespace {

const char kCrcMarker[3] = {'C', 'R', 'C'};

u32 CrcOfStart(File* stream, s32 length) {
    boost::crc_32_type crc;
    stream->Seek(0, 0);
    char buffer[64 * 1024];
    for (s32 left = length; left > 0;) {
        s32 got = stream->Read(buffer, u32(std::min<s32>(left, sizeof buffer)));
        if (got <= 0) break;
        crc.process_bytes(buffer, size_t(got));
        left -= got;
    }
    return crc.checksum();
}

}  // namespace

bool AppendCrcTrailer(File* stream) {
    if (!stream) return false;
    u32 crc = CrcOfStart(stream, stream->GetSize());
    // Hashing has moved the position; the trailer must go after the last byte.
    stream->Seek(0, 2);
    return stream->Write(kCrcMarker, 3) == 3 && stream->Write32(&crc, 1) == 1;
}

CrcTrailer ReadCrcTrailer(File* stream) {
    if (!stream) return CrcTrailer::kNone;
    const s32 position = stream->Tell();
    const s32 size = stream->GetSize();
    CrcTrailer result = CrcTrailer::kNone;
    char marker[3] = {};
    u32 stored = 0;
    if (size >= s32(kCrcTrailerBytes)) {
        // For a size of 100 the marker is read at 93 and the checksum covers bytes 0 to 92.
        stream->Seek(size - s32(kCrcTrailerBytes), 0);
        if (stream->Read(marker, 3) == 3 && std::memcmp(marker, kCrcMarker, 3) == 0 && stream->Read32(&stored, 1) == 1)
            result =
                CrcOfStart(stream, size - s32(kCrcTrailerBytes)) == stored ? CrcTrailer::kMatches : CrcTrailer::kBroken;
    }
    stream->Seek(position, 0);
    return result;
}

}  // namespace Vek
