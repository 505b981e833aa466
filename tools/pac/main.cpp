// pac: packs a folder into a ".pac" archive, lists one, or unpacks one.
//   pac pack <folder> <archive.pac>
//   pac list <archive.pac>
//   pac unpack <archive.pac> <folder>

#include "engine/core/files/disk_utils.h"
#include "engine/core/files/pac_package.h"
#include "engine/core/root/root.h"
#include "tools/pac/pac_archive.h"

#include <cstdio>
#include <cstring>

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: pac pack <folder> <archive.pac>\n"
                 "       pac list <archive.pac>\n"
                 "       pac unpack <archive.pac> <folder>\n");
    return 2;
}

int List(const VekString& archive) {
    if (!Vek::DiskUtils::IsRegularFile(archive)) {
        std::fprintf(stderr, "pac: %s not found\n", archive.c_str());
        return 1;
    }
    Vek::RefPtr<Vek::PacPackage> pkg(new Vek::PacPackage(archive));
    for (const auto& [name, entry] : pkg->GetTable().m_Entries)
        std::printf("%10u %10u %s\n", entry.m_Offset, entry.m_Size, name.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "pack") == 0) return Vek::PacArchive::PackFolder(argv[2], argv[3]) ? 0 : 1;
    if (argc == 3 && std::strcmp(argv[1], "list") == 0) return List(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "unpack") == 0) return Vek::PacArchive::Unpack(argv[2], argv[3]) ? 0 : 1;
    return Usage();
}
