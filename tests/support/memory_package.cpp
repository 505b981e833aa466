#include "tests/support/memory_package.h"

#include "engine/core/files/memory_file.h"

namespace VekTest {

namespace {

// Keeps a copy of the bytes alive for as long as the file opened on it.
struct Blob : Vek::RefObj {
    explicit Blob(const std::string& bytes) : m_Bytes(bytes) {}
    std::string m_Bytes;
};

}  // namespace

Vek::File* MemoryPackage::OpenFile(const VekString& name) {
    auto it = m_Files.find(name);
    if (it == m_Files.end()) return nullptr;
    Vek::RefPtr<Blob> blob(new Blob(it->second));
    Vek::File* file = Vek::MemoryFile::CreateReadOnly(blob->m_Bytes.data(), s32(blob->m_Bytes.size()), blob.Get());
    file->SetName(name);
    return file;
}

void MemoryPackage::EnumFiles(std::list<VekString>& out) {
    for (auto& entry : m_Files) out.push_back(entry.first);
}

}  // namespace VekTest
