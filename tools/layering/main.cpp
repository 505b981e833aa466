// layering: checks every #include of a source tree against its layer table.
//   layering <root> [<table>]      (the table defaults to <root>/cmake/layers.txt)
// Prints each include that the table does not allow as "file:line: why";
// exits 1 when there is one, 2 when the table cannot be read.

#include "tools/layering/include_check.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: layering <root> [<table>]\n");
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    const std::filesystem::path tableFile = argc == 3 ? std::filesystem::path(argv[2]) : root / "cmake/layers.txt";
    Vek::Layering::Table table;
    std::string error;
    if (!table.Load(tableFile, &error)) {
        std::fprintf(stderr, "layering: %s: %s\n", tableFile.string().c_str(), error.c_str());
        return 2;
    }
    const Vek::Layering::TreeReport report = Vek::Layering::CheckTree(table, root);
    for (const Vek::Layering::Violation& v : report.m_Violations)
        std::printf("%s\n", Vek::Layering::Describe(v).c_str());
    std::printf("layering: %d includes of ours in %d files, %zu not allowed\n", report.m_Includes, report.m_Files,
                report.m_Violations.size());
    return report.m_Violations.empty() ? 0 : 1;
}
