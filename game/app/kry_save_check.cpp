/*
 * Works on a copy of the whole file in memory. Reading strips a matching trailer from the copy and
 * rewinds it, and writing appends the trailer to the caller's bytes before they go out in one
 * piece. The result of a read starts as kBroken, so an early return needs no further step to
 * report failure.
 */
#include "game/app/kry_save_check.h"

#include "engine/core/files/crc_trailer.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/root/root.h"

#include <algorithm>

Vek::RefPtr<Vek::File> KryCheckedBytes(Vek::File* file, const char* operation, KrySaveCheck& check) {
    check = KrySaveCheck::kBroken;
    if (!file) return nullptr;
    Vek::RefPtr<Vek::VectorFile> bytes(Vek::VectorFile::Create());
    const s32 size = file->GetSize();
    file->Seek(0, 0);
    bytes->m_Data.resize(size_t(std::max(size, 0)));
    if (size < 0 || (size > 0 && file->Read(bytes->m_Data.data(), u32(size)) != size)) {
        Vek::Root::Get()->Log(Vek::kLogError, "%s -> %s could not be read whole", operation, file->GetName().c_str());
        return nullptr;
    }
    switch (Vek::ReadCrcTrailer(bytes.Get())) {
        case Vek::CrcTrailer::kNone: check = KrySaveCheck::kNone; break;
        case Vek::CrcTrailer::kMatches:
            check = KrySaveCheck::kWhole;
            bytes->m_Data.resize(bytes->m_Data.size() - Vek::kCrcTrailerBytes);
            break;
        case Vek::CrcTrailer::kBroken:
            Vek::Root::Get()->Log(Vek::kLogError, "%s -> %s does not match its check", operation,
                                  file->GetName().c_str());
            return nullptr;
    }
    bytes->Seek(0, 0);
    return Vek::RefPtr<Vek::File>(bytes.Get());
}

bool KryWriteChecked(Vek::File* file, Vek::VectorFile* bytes) {
    if (!file || !bytes || !Vek::AppendCrcTrailer(bytes)) return false;
    // Measured after AppendCrcTrailer has lengthened the buffer, so the trailer is written and
    // counted too.
    const s32 size = s32(bytes->m_Data.size());
    return file->Write(bytes->m_Data.data(), u32(size)) == size;
}
