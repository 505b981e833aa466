/*
 * Finds files by scanning one list of name, pointer and size records. The list belongs to the
 * program rather than to a package object, so each CppPackage serves the same files whatever its
 * own name is.
 */
#include "engine/core/files/cpp_package.h"

#include "engine/core/files/memory_file.h"
#include "engine/core/object/class.h"

#include <vector>

namespace Vek {

VEK_IMPLEMENT_CLASS(CppPackage, "CppPackage", ClassSpec<CppPackage>().ByName().Base<Package>())

namespace {

struct BuiltInFile {
    VekString m_Name;
    const void* m_Data;
    u32 m_Size;
};

// Built on first use, so registrations from any static initialiser find it.
std::vector<BuiltInFile>& BuiltInFiles() {
    static std::vector<BuiltInFile> files;
    return files;
}

}  // namespace

void CppPackage::RegisterBuiltInFile(const char* name, const void* data, u32 size) {
    BuiltInFiles().push_back({VekString(name ? name : ""), data, size});
}

File* CppPackage::OpenFile(const VekString& fileName) {
    // The first match wins: of two files registered under one name, the later is listed but not
    // opened.
    for (const BuiltInFile& f : BuiltInFiles())
        if (f.m_Name == fileName) return MemoryFile::CreateReadOnly(f.m_Data, s32(f.m_Size));
    return nullptr;
}

void CppPackage::EnumFiles(std::list<VekString>& out) {
    for (const BuiltInFile& f : BuiltInFiles()) out.push_back(f.m_Name);
}

}  // namespace Vek
