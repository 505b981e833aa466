// Package lookups and reads, and object-file loading.

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/disk_file.h"
#include "engine/core/files/memory_file.h"
#include "engine/core/files/pac_file.h"
#include "engine/core/files/pac_package.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/object/class.h"
#include "engine/core/root/root.h"
#include "tools/pac/pac_archive.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace {

using namespace Vek;

// The machine's other work only ever slows a run down: the fastest
// repetition is the figure to compare (--benchmark_repetitions=N).
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// Removed at exit; one per process, so that runs at the same time keep their own files.
struct BenchDir {
    std::filesystem::path m_Path =
        std::filesystem::temp_directory_path() / ("vek_core_files_bench_" + std::to_string(getpid()));
    BenchDir() { std::filesystem::create_directories(m_Path); }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_Path, ec);
    }
    std::string File(const std::string& name, const std::string& bytes) const {
        std::string p = (m_Path / name).string();
        std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return p;
    }
};

BenchDir& Dir() {
    static BenchDir dir;
    return dir;
}

// An archive of n entries of 16 bytes, "entry00000" ... (made once per n).
const std::string& ArchiveOf(int n) {
    static std::map<int, std::string> made;
    auto it = made.find(n);
    if (it != made.end()) return it->second;
    std::string source = Dir().File("sixteen.bin", std::string(16, 's'));
    std::vector<PacArchive::Source> sources;
    char name[32];
    for (int i = 0; i < n; ++i) {
        std::snprintf(name, sizeof name, "entry%05d", i);
        sources.push_back({name, source});
    }
    std::string path = (Dir().m_Path / ("n" + std::to_string(n) + ".pac")).string();
    PacArchive::Write(path, sources);
    return made[n] = path;
}

template <class Pkg>
void BM_OpenByName(benchmark::State& state) {
    const int n = int(state.range(0));
    RefPtr<Pkg> pkg(new Pkg(ArchiveOf(n)));
    char name[32];
    u32 i = 0;
    for (auto _ : state) {
        std::snprintf(name, sizeof name, "entry%05u", (i++ * 7919u) % u32(n));
        File* f = pkg->OpenFile(name);
        benchmark::DoNotOptimize(f);
        f->Release();
    }
}
BENCHMARK_TEMPLATE(BM_OpenByName, PacMemPackage)->Arg(100)->Arg(10000);
BENCHMARK_TEMPLATE(BM_OpenByName, PacPackage)->Arg(100)->Arg(10000);

// Entries of 64 KiB and 4 MiB, in an archive behind a small entry, and the
// same bytes as plain files.
struct ReadFixture {
    std::string m_Archive;
    std::map<s64, std::string> m_Plain;
    ReadFixture() {
        std::vector<PacArchive::Source> sources{{"small", Dir().File("small.bin", "x")}};
        for (s64 size : {s64(64) << 10, s64(4) << 20}) {
            m_Plain[size] = Dir().File("plain" + std::to_string(size), std::string(size_t(size), 'p'));
            sources.push_back({"entry" + std::to_string(size), m_Plain[size]});
        }
        m_Archive = (Dir().m_Path / "big.pac").string();
        PacArchive::Write(m_Archive, sources);
        // How a file was written shapes its pages in the system's cache, and
        // so the speed of reading it back: both go out of the cache and come
        // back in through one plain read, as a player's packages come from
        // the disk.
        for (const std::string* path : {&m_Archive, &m_Plain[s64(64) << 10], &m_Plain[s64(4) << 20]}) Recache(*path);
    }
    static void Recache(const std::string& path) {
        const int fd = open(path.c_str(), O_RDONLY);
        if (fd < 0) return;
        fsync(fd);
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        std::vector<char> buf(size_t(1) << 20);
        while (read(fd, buf.data(), buf.size()) > 0) {
        }
        close(fd);
    }
};

const ReadFixture& Reads() {
    static ReadFixture f;
    return f;
}

void ReadPlain(const char* path, char* buf, s64 size) {
    std::FILE* f = std::fopen(path, "rb");
    benchmark::DoNotOptimize(std::fread(buf, 1, size_t(size), f));
    std::fclose(f);
}

void BM_ReadPlainFread(benchmark::State& state) {
    const s64 size = state.range(0);
    std::unique_ptr<char[]> buf(new char[size_t(size)]);
    const char* path = Reads().m_Plain.at(size).c_str();
    for (auto _ : state) ReadPlain(path, buf.get(), size);
    state.SetBytesProcessed(s64(state.iterations()) * size);
}
BENCHMARK(BM_ReadPlainFread)->Arg(64 << 10)->Arg(4 << 20)->ComputeStatistics("min", Fastest);

// Each turn reads the entry from the package, then the same bytes from their
// plain file with fread, then again with fread and inverted as a streamed
// entry's stored bytes must be: the least a read of an entry that is not
// held in memory can cost. The time is the package's; "vs_fread" is the
// package's fastest turn over fread's fastest turn in the same run,
// "vs_floor" over the inverting read's, "floor_vs_fread" that read's over
// fread's. On a shared machine a turn is only ever slowed down by other work
// (a sum of turns or their mean weighs in every time the process waited for
// a core), so each side's fastest turn is the figure of its own work.
// With cold, the archive's mapping lets its pages go before each turn (as
// once the program went quiet): the read maps them again, as a load's first
// read of an entry does.
template <class Pkg>
void ReadPackageEntry(benchmark::State& state, bool cold) {
    using Clock = std::chrono::steady_clock;
    const s64 size = state.range(0);
    RefPtr<Pkg> pkg(new Pkg(Reads().m_Archive));
    std::unique_ptr<char[]> buf(new char[size_t(size)]);
    const VekString name = "entry" + std::to_string(size);
    const char* plain = Reads().m_Plain.at(size).c_str();
    Clock::duration inPackage = Clock::duration::max(), inFread = inPackage, inFloor = inPackage;
    for (auto _ : state) {
        if (cold) PacMapping::DropPages();
        const auto t0 = Clock::now();
        File* f = pkg->OpenFile(name);
        if (!f) {
            state.SkipWithError("the archive's entry does not open");
            break;
        }
        benchmark::DoNotOptimize(f->Read(buf.get(), u32(size)));
        f->Release();
        const auto t1 = Clock::now();
        ReadPlain(plain, buf.get(), size);
        const auto t2 = Clock::now();
        ReadPlain(plain, buf.get(), size);
        InvertBytes(buf.get(), size_t(size));
        benchmark::ClobberMemory();
        const auto t3 = Clock::now();
        inPackage = std::min(inPackage, t1 - t0);
        inFread = std::min(inFread, t2 - t1);
        inFloor = std::min(inFloor, t3 - t2);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    using Seconds = std::chrono::duration<double>;
    state.SetBytesProcessed(s64(state.iterations()) * size);
    state.counters["vs_fread"] = Seconds(inPackage) / Seconds(inFread);
    state.counters["vs_floor"] = Seconds(inPackage) / Seconds(inFloor);
    state.counters["floor_vs_fread"] = Seconds(inFloor) / Seconds(inFread);
}
template <class Pkg>
void BM_ReadPackageEntry(benchmark::State& state) {
    ReadPackageEntry<Pkg>(state, false);
}
void BM_ReadPackageEntryCold(benchmark::State& state) { ReadPackageEntry<PacPackage>(state, true); }
BENCHMARK_TEMPLATE(BM_ReadPackageEntry, PacPackage)->Arg(64 << 10)->Arg(4 << 20)->UseManualTime()->ComputeStatistics("min", Fastest);
BENCHMARK_TEMPLATE(BM_ReadPackageEntry, PacMemPackage)->Arg(64 << 10)->Arg(4 << 20)->UseManualTime()->ComputeStatistics("min", Fastest);
BENCHMARK(BM_ReadPackageEntryCold)->Arg(64 << 10)->Arg(4 << 20)->UseManualTime()->ComputeStatistics("min", Fastest);

// A small object: a version byte and one number.
class BenchItem : public DynGroupHelper<Object> {
    VEK_DECLARE_CLASS(BenchItem)
    explicit BenchItem(const VekString& name = VekString()) : DynGroupHelper<Object>(name) {
        SetGroupCount(1);
        SetGroup(0, &m_Items);
        m_Items.m_Flags = kGroupHoldsRefs | kGroupSerialized;
    }
    bool Serialize(ObjectSerializator* ser) override {
        u8 version = 1;
        if (ser->SerializeBytes(&version, 1) != 1) return false;
        DynGroupHelper<Object>::Serialize(ser);
        return ser->Serialize32(&m_Value, 1) == 1;
    }
    StdVectorDynGroup<BenchItem> m_Items;
    s32 m_Value = 0;
};
VEK_IMPLEMENT_CLASS(BenchItem, "Bench_Item", ClassSpec<BenchItem>().ByName().Stored().Base<Object>())

constexpr int kObjects = 100000;

const std::string& ObjectFile() {
    static std::string path = [] {
        RefPtr<BenchItem> root(new BenchItem("root"));
        for (int i = 1; i < kObjects; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "item%d", i);
            auto* item = new BenchItem(name);
            item->m_Value = i;
            root->InsertObject(item, 0, 1);
        }
        std::string p = (Dir().m_Path / "many.vek").string();
        RefPtr<DiskFile> f(DiskFile::Create(p, "wb"));
        BasicSerializator ser(f.Get(), false);
        ser.SaveHierarchy(root.Get());
        return p;
    }();
    return path;
}

void BM_LoadObjectFile100k(benchmark::State& state) {
    const std::string& path = ObjectFile();
    for (auto _ : state) {
        RefPtr<DiskFile> f(DiskFile::Create(path, "rb"));
        BasicSerializator ser(f.Get(), false);
        Object* root = ser.LoadHierarchy(nullptr, true, false);
        benchmark::DoNotOptimize(root);
        root->Release();
    }
    state.counters["objects"] = kObjects;
    state.counters["objects_per_s"] = benchmark::Counter(double(kObjects) * double(state.iterations()),
                                                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadObjectFile100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
