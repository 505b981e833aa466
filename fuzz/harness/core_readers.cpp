// The core's readers: object files, archives, resource lists, string and data
// tables, the registry, the save area and scripts.

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/file_registry.h"
#include "engine/core/files/pac_package.h"
#include "engine/core/files/save_manager.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/resources/csv_table.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/resources/res_list_parser.h"
#include "engine/core/resources/resource_task.h"
#include "engine/core/resources/string_table.h"
#include "engine/core/script/script_manager.h"
#include "engine/core/script/script_module.h"
#include "fuzz/harness/fuzz_environment.h"
#include "fuzz/harness/fuzz_readers.h"
#include "fuzz/harness/fuzz_seeds.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <list>

namespace VekFuzz {

using namespace Vek;

namespace {

// Names a byte may pick for the save area's reader.
const char* const kSaveFiles[] = {"general.dat", "p.profile", "p.setting"};

// Reads the same bytes twice, first with the two probing calls and then as a whole tree. What the
// probe finds is ignored, so an input with a wrong checksum still reaches the loader.
void FeedObjectFile(const uint8_t* data, size_t size) {
    Environment::Get();
    RefPtr<File> file = Environment::MemoryFile(data, size, "fuzz.vek");
    BasicSerializator probe(file.Get(), false);
    probe.VerifyCRC();
    probe.GetLoadHierarchyRootClass();
    // Both serializators share one file, so the position the probe left has to be put back to the
    // start before the load.
    file->Seek(0, 0);
    BasicSerializator ser(file.Get(), false);
    if (Object* root = ser.LoadHierarchy(nullptr, true, false)) root->Release();
}

// Every entry read whole, the way readers size a file: GetSize, then Read.
void ReadEntries(Package* package) {
    std::list<VekString> names;
    package->EnumFiles(names);
    for (const VekString& name : names) {
        RefPtr<File> file(package->OpenFile(name));
        if (!file) continue;
        // A negative size is taken as zero. Converted straight to size_t it would become a huge
        // length and the allocation would fail.
        std::vector<u8> bytes(size_t(std::max(file->GetSize(), 0)));
        file->Read(bytes.data(), u32(bytes.size()));
        file->Seek(-1, 2);
        file->Read(bytes.data(), 1);
    }
}

void FeedPac(const uint8_t* data, size_t size) {
    const Environment& env = Environment::Get();
    const std::string path = env.WriteFile("fuzz.pac", data, size);
    {
        // Reads one file on disk through both kinds of package. The block ends them before Clean
        // clears up what was written.
        RefPtr<PacPackage> streamed(new PacPackage(path));
        ReadEntries(streamed.Get());
        RefPtr<PacMemPackage> memory(new PacMemPackage(path));
        ReadEntries(memory.Get());
    }
    env.Clean();
}

void FeedResourceList(const uint8_t* data, size_t size) {
    Environment::Get();
    RefPtr<File> file = Environment::MemoryFile(data, size, "fuzz.res");
    std::list<ITask*> tasks;
    // The tasks are made, never run: they would load what the list names.
    ResListParser::ParseResourceList(file.Get(), kResourceLoad, &tasks);
    // The parser leaves the tasks to the caller, so they are deleted here, unrun.
    for (ITask* t : tasks) delete t;
}

void FeedStringTable(const uint8_t* data, size_t size) {
    Environment::Get();
    RefPtr<File> file = Environment::MemoryFile(data, size, "fuzz.utf8");
    StringTable table;
    table.Load(file.Get());
    table.CollectCodePoints();
    // The table's own strings serve as the format, so placeholders come from the input. The 3 is
    // the count of the arguments after it and has to change with them.
    for (auto& entry : table.m_Strings) FormatText(*entry.second, 3, "a", "b", "c");
}

void FeedCsvTable(const uint8_t* data, size_t size) {
    Environment::Get();
    RefPtr<File> file = Environment::MemoryFile(data, size, "fuzz.csv");
    RefPtr<DataMatrix> table(new DataMatrix("fuzz.csv"));
    if (!table->Load(file.Get())) return;
    // Caps the walk at 64 by 64, so a huge table costs at most 4096 cells with four conversions
    // each.
    const s32 rows = std::min(table->GetRowCount(), 64), cols = std::min(table->GetColCount(), 64);
    for (s32 r = 0; r < rows; ++r)
        for (s32 c = 0; c < cols; ++c) {
            // Each cell is read as all four types whatever it holds, so text meets the number
            // conversions too.
            table->GetInt(r, c);
            table->GetFloat(r, c);
            table->GetString(r, c);
            table->GetBool(r, c);
        }
}

// The translation importer's comma-separated table.
void FeedTranslationCsv(const uint8_t* data, size_t size) {
    Environment::Get();
    CsvTable table;
    // The length is passed because the input has no terminating zero.
    table.Parse(VekString(reinterpret_cast<const char*>(data), size));
    for (const char* column : {"String ID", "File", "Section", "Comment"}) table.FindColumn(column);
}

void FeedRegistry(const uint8_t* data, size_t size) {
    const Environment& env = Environment::Get();
    const std::string path = env.WriteFile("registry.xml", data, size);
    {
        // The registry lives in a block so that it is gone before Clean. The value is set last,
        // after the listing and lookups have seen the input as it came.
        FileRegistry registry(path);
        for (const VekString& key : registry.ListKeys("", "global")) registry.GetValue(key, "global", "");
        registry.ListValues("", "global");
        registry.GetValue("AllowBigRes", "global", "0");
        registry.SetValue("Fuzz", "1", "global");
    }
    env.Clean();
}

// The first byte picks the file name and the rest is its content: a first byte of 4 gives 4 % 3 =
// 1, p.profile. An empty input has no byte to pick with and is skipped, while a single byte makes
// an empty file.
void FeedSaveArea(const uint8_t* data, size_t size) {
    const Environment& env = Environment::Get();
    if (size == 0) return;
    const char* name = kSaveFiles[data[0] % std::size(kSaveFiles)];
    std::filesystem::create_directories(env.SaveFolder());
    const std::string path = env.SaveFolder() + "/" + name;
    {
        // The stream closes at the end of the block, so the bytes are on disk before Load reads
        // them.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    }
    SaveManager* area = SaveManager::Get();
    // Saving is switched off before the load, so it is already off when the objects are removed
    // again.
    area->SetSaveEnabled(false);
    area->Load("fuzz", "area");
    for (VekGroup g : {kSaveProfiles, kSaveSettings}) {
        // The objects are copied to a list first, since removing them while walking the group
        // would change it underfoot. The save manager is shared, and what stayed in it would be
        // met by the next input.
        std::vector<Object*> loaded;
        area->EnumObjects(g, loaded);
        for (Object* o : loaded) area->RemoveObject(o, g);
    }
    area->m_FailedProfiles = 0;
    env.Clean();
}

// The script library refuses what it cannot compile; nothing runs.
void FeedScript(const uint8_t* data, size_t size) {
    Environment::Get();
    ScriptManager* manager = ScriptManager::Get();
    // The manager outlives the call, so the features are registered on the first input and this is
    // skipped afterwards.
    if (!manager->m_CoreRegistered) {
        manager->m_Features = 0xFF;
        manager->RegisterCoreFeatures();
    }
    RefPtr<ScriptModule> module(new ScriptModule("fuzz"));
    manager->InsertObject(module.Get(), VEK_GROUP_DEFAULT);
    module->AddScriptSection("fuzz.as", reinterpret_cast<const char*>(data), size, false);
    module->Build();
    // Takes the module out of the shared manager, so the next input's module of the same name does
    // not meet it. The local reference keeps it until the return.
    manager->RemoveObject(module.Get());
}

}  // namespace

std::vector<Reader> CoreReaders() {
    return {
        {"object_file", &FeedObjectFile, &ObjectFileSeeds},
        {"pac", &FeedPac, &PacSeeds},
        {"res", &FeedResourceList, &ResourceListSeeds},
        {"string_table", &FeedStringTable, &StringTableSeeds},
        {"csv_table", &FeedCsvTable, &CsvTableSeeds},
        {"translation_csv", &FeedTranslationCsv, &TranslationCsvSeeds},
        {"registry", &FeedRegistry, &RegistrySeeds},
        {"save_area", &FeedSaveArea, &SaveAreaSeeds},
        {"script", &FeedScript, &ScriptSeeds},
    };
}

}  // namespace VekFuzz
