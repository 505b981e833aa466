// Data tables: loading a large table and looking cells up by their labels.

#include "engine/core/files/memory_file.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/resources/matrix_manager.h"
#include "engine/core/root/root.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Vek;

// Builds one semicolon-separated text in memory and times parsing it into a table, then times a
// million integer reads by row and column label against the same reads by index. The text is made
// once and shared, so no disk access enters the figures. Both lookup runs load a table of their
// own and take their cells from Picks, so their times can be compared directly. The string pools
// are reserved before a table is loaded.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// Both counts include the labels: row 0 is the header and column 0 holds the row names, which
// leaves 9,999 rows by 19 columns of data.
constexpr int kRows = 10000;
constexpr int kCols = 20;

// A balance table as the game has them: a label column, then numbers, short
// identifiers and the odd longer text.
const std::string& TableText() {
    // Being static, the string outlives each file that LoadTable makes over its bytes.
    static const std::string text = [] {
        std::string t = "Name;";
        for (int c = 1; c < kCols; ++c) t += "Col" + std::to_string(c) + ";";
        t += "\r\n";
        for (int r = 1; r < kRows; ++r) {
            t += "row_" + std::to_string(r) + ";";
            for (int c = 1; c < kCols; ++c) {
                // The column alone decides the kind of cell, and Picks relies on columns 4, 8, 12
                // and 16 being integers. Row 100 holds 3.1 in column 1 (100 % 97 is 3), TRUE in
                // column 2, 400 in column 4 and id_100 in column 6.
                switch (c % 4) {
                case 0: t += std::to_string(r * c); break;
                case 1: t += std::to_string(r % 97) + "." + std::to_string(c); break;
                case 2: t += c % 8 == 2 ? "TRUE" : "id_" + std::to_string(r); break;
                default: t += "\"a longer text; with a separator " + std::to_string(r) + "\""; break;
                }
                t += ";";
            }
            t += "\r\n";
        }
        return t;
    }();
    return text;
}

void ReservePools() {
    // The library may enter a benchmark function several times while it settles the iteration
    // count, so the flag keeps the pools from being added again.
    static bool done = false;
    if (done) return;
    done = true;
    MatrixManager* mgr = MatrixManager::Get();
    mgr->AddStringPool(26000, 5);
    mgr->AddStringPool(3000, 12);
    mgr->AddStringPool(3500, 50);
}

RefPtr<DataMatrix> LoadTable() {
    const std::string& text = TableText();
    RefPtr<File> file(MemoryFile::CreateReadOnly(text.data(), s32(text.size())));
    file->SetName("data\\bench.csv");
    RefPtr<DataMatrix> table(new DataMatrix("data\\bench.csv"));
    table->Load(file.Get());
    return table;
}

void BM_LoadDataTable(benchmark::State& state) {
    ReservePools();
    for (auto _ : state) {
        RefPtr<DataMatrix> table = LoadTable();
        benchmark::DoNotOptimize(table->GetRowCount());
    }
    state.SetLabel(std::to_string(kRows) + " rows x " + std::to_string(kCols) + " columns, " +
                   std::to_string(TableText().size() / 1024) + " KiB");
}
BENCHMARK(BM_LoadDataTable)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

constexpr int kLookups = 1000000;

// 1,000,000 lookups of integer cells (no warnings) in rows drawn from the
// first `range` rows: the whole table, or a hot set as game code has it.
std::vector<std::pair<int, int>> Picks(int range) {
    // The fixed seed gives the label and index runs the same cells in the same order.
    std::mt19937 random(5489);
    std::vector<std::pair<int, int>> picks(kLookups);
    // Adding 1 skips the header row, so a range of 100 gives rows 1 to 100.
    for (auto& p : picks) p = {1 + int(random() % u32(range)), 4 * (1 + int(random() % 4))};
    return picks;
}

void BM_LookupByLabels(benchmark::State& state) {
    ReservePools();
    RefPtr<DataMatrix> table = LoadTable();
    // Labels are put together before the clock starts. Entry 0 stays empty and is not picked.
    std::vector<std::string> rows(kRows), cols(kCols);
    for (int r = 1; r < kRows; ++r) rows[r] = "row_" + std::to_string(r);
    for (int c = 1; c < kCols; ++c) cols[c] = "Col" + std::to_string(c);
    const auto picks = Picks(int(state.range(0)));
    for (auto _ : state) {
        // A cell can reach 9,999 * 16 = 159,984, so a million of them can overflow 32 bits.
        s64 sum = 0;
        for (const auto& [r, c] : picks) sum += table->GetIntByLabel(rows[r], cols[c]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_LookupByLabels)
    ->ArgName("rows")
    ->Arg(kRows - 1)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);

// The same cells by index, for comparison.
void BM_LookupByIndex(benchmark::State& state) {
    ReservePools();
    RefPtr<DataMatrix> table = LoadTable();
    const auto picks = Picks(int(state.range(0)));
    for (auto _ : state) {
        s64 sum = 0;
        for (const auto& [r, c] : picks) sum += table->GetInt(r, c);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_LookupByIndex)
    ->ArgName("rows")
    ->Arg(kRows - 1)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);

}  // namespace

BENCHMARK_MAIN();
