/*
 * Passes file calls on to a SimpleFile, narrowing its results to the s32 of the File interface.
 */
#include "engine/core/files/disk_file.h"

#include "engine/core/object/class.h"

#include <cstdint>

namespace Vek {

VEK_IMPLEMENT_CLASS(DiskFile, "DiskFile", ClassSpec<DiskFile>().UnnamedOnly().Base<File>())

DiskFile* DiskFile::Create(const VekString& path, const char* mode) {
    auto* f = new DiskFile;
    f->m_File.Open(path, mode);
    f->m_Name = path;
    return f;
}

s32 DiskFile::Read(void* destination, u32 count) { return s32(m_File.Read(destination, count)); }

s32 DiskFile::Write(const void* source, u32 count) { return s32(m_File.Write(source, count)); }

s32 DiskFile::Seek(s32 offset, s32 origin) { return s32(m_File.Seek(offset, origin)); }

s32 DiskFile::GetSize() {
    // A negative size, or one above INT32_MAX that the s32 could not hold, is left to the base
    // class's own way of measuring.
    const s64 size = m_File.ReadOnlySize();
    return size >= 0 && size <= INT32_MAX ? s32(size) : File::GetSize();
}

}  // namespace Vek
