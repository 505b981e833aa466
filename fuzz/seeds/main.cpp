// vek_fuzz_seeds <folder>: writes the seeds of every reader as
// <folder>/<reader>/seed_<n>; vek_fuzz_seeds --list names the readers.

#include "fuzz/harness/fuzz_environment.h"
#include "fuzz/harness/fuzz_readers.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    // Wrong usage ends with 2, a seed that cannot be written with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder> | --list\n", argv[0]);
        return 2;
    }
    if (std::string(argv[1]) == "--list") {
        for (const VekFuzz::Reader& r : VekFuzz::Readers()) std::printf("%s\n", r.m_Name);
        return 0;
    }
    // Set up once before the seed functions run, since several of them write in its folder.
    // Listing the names returns earlier and does without it.
    VekFuzz::Environment::Get();
    for (const VekFuzz::Reader& r : VekFuzz::Readers()) {
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / r.m_Name;
        std::filesystem::create_directories(folder);
        int n = 0;
        for (const std::string& seed : r.m_Seeds()) {
            // Numbers start at 0 for each reader. A file of the same name is overwritten, but
            // higher numbers from an earlier run stay.
            std::ofstream out(folder / ("seed_" + std::to_string(n++)), std::ios::binary | std::ios::trunc);
            out.write(seed.data(), std::streamsize(seed.size()));
            if (!out) {
                std::fprintf(stderr, "cannot write %s\n", folder.c_str());
                return 1;
            }
        }
        std::printf("%s: %d seeds\n", r.m_Name, n);
    }
    return 0;
}
