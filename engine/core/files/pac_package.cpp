/*
 * Serves the entries of a ".pac" archive in two ways. Both constructors load the entry table first
 * and go further only when it holds entries; OpenFile then looks the name up in that table and
 * answers null for an unknown one. The streaming package passes its shared mapping to each file it
 * opens. The memory package copies the data span once and shifts the entry offsets to index that
 * copy, so the offsets are absolute exactly as long as m_Data is null.
 */
#include "engine/core/files/pac_package.h"

#include "engine/core/files/memory_file.h"
#include "engine/core/files/pac_file.h"
#include "engine/core/object/class.h"
#include "engine/core/object/property.h"
#include "engine/core/root/root.h"

#include <new>

namespace Vek {

namespace {

void RegisterPacPackageProperties(CppClass* c) {
    c->AddFunctionProperty(
        new FunctionProperty<PacPackage>("Convert to Folder Package", &PacPackage::ConvertToFolderPackage));
}

// A streamed entry; null when the archive does not open.
File* OpenStreamed(const PacTable& table, const PacEntry& entry,
                   const std::shared_ptr<const PacMapping>& mapping = nullptr) {
    PacFile* f = PacFile::Create(table.m_DiskPath, entry.m_Offset, entry.m_Size, mapping);
    if (f->IsOpen()) return f;
    f->Release();
    return nullptr;
}

}  // namespace

VEK_IMPLEMENT_CLASS(PacPackage, "PacPackage",
                    ClassSpec<PacPackage>().ByName().Props(&RegisterPacPackageProperties).Base<Package>())
VEK_IMPLEMENT_CLASS(PacMemPackage, "PacMemPackage", ClassSpec<PacMemPackage>().ByName().Base<Package>())

PacPackage::PacPackage(const VekString& archivePath) : Package(archivePath) {
    SimpleFile file;
    if (m_Table.Load(*this, file) && !m_Table.m_Entries.empty()) m_Mapping = PacMapping::Map(m_Table.m_DiskPath);
}

File* PacPackage::OpenFile(const VekString& fileName) {
    const PacEntry* entry = m_Table.Find(fileName);
    return entry ? OpenStreamed(m_Table, *entry, m_Mapping) : nullptr;
}

PacMemPackage::PacMemPackage(const VekString& archivePath) : Package(archivePath) {
    SimpleFile file;
    // An empty table keeps m_MinOffset at 0xFFFFFFFF and m_MaxEnd at 0, which would wrap the span
    // computed in LoadData.
    if (m_Table.Load(*this, file) && !m_Table.m_Entries.empty()) LoadData(file);
}

void PacMemPackage::LoadData(SimpleFile& file) {
    Root* root = Root::Get();
    const VekString& path = GetName();
    if (u64(m_Table.m_FileSize) < m_Table.m_MaxEnd) {
        root->Log(kLogError, "Could not read pac file into memory (too small size): %s", path.c_str());
        return;
    }
    // The span lies inside the file, so its length is bounded by the file's size.
    const u64 span = m_Table.m_MaxEnd - m_Table.m_MinOffset;
    root->Log(kLogInfo, "Reading pac file into memory (%d bytes): %s", s32(span), path.c_str());
    std::unique_ptr<u8[]> block(new (std::nothrow) u8[span ? span : 1]);
    if (!block) {
        root->Log(kLogWarning, " -> Not enough memory! Package will be streamed from hdd");
        return;
    }
    file.Seek(s64(m_Table.m_MinOffset), SEEK_SET);
    // A span of 4 GiB or more loses its high bits in the u32 cast; the comparison with the full
    // span then fails and the package streams.
    if (file.Read(block.get(), u32(span)) != span) {
        root->Log(kLogWarning, " -> Error loading file. Package will be streamed from hdd");
        return;
    }
    InvertBytes(block.get(), size_t(span));
    m_Data = std::shared_ptr<const u8[]>(std::move(block));
    // Done last, since streaming needs absolute offsets. Entries at 100 and 300 with 50 bytes each
    // give a span of 250 and become offsets 0 and 200.
    for (auto& e : m_Table.m_Entries) e.second.m_Offset -= u32(m_Table.m_MinOffset);
}

File* PacMemPackage::OpenFile(const VekString& fileName) {
    const PacEntry* entry = m_Table.Find(fileName);
    if (!entry) return nullptr;
    if (!m_Data) return OpenStreamed(m_Table, *entry);
    // The file holds the block while it lives.
    return MemoryFile::CreateReadOnly(m_Data.get() + entry->m_Offset, s32(entry->m_Size),
                                      std::shared_ptr<const void>(m_Data, m_Data.get()));
}

}  // namespace Vek
