// The game's readers: its balancer file read into the game root (the object
// file of the balance data whose root record the game root itself reads),
// and seeds of the game's own content for the object-file and table readers.

#include "engine/core/files/folder_package.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/root/root.h"
#include "fuzz/harness/fuzz_environment.h"
#include "fuzz/harness/fuzz_readers.h"
#include "fuzz/harness/fuzz_seeds.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_balans_tileset.h"
#include "tests/support/test_support.h"
#include "tools/content/game_data_source.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace VekFuzz {

namespace {

using namespace Vek;
namespace fs = std::filesystem;

// Each input gets a game root of its own, so nothing read from one balancer stays for the next.
void FeedBalancer(const uint8_t* data, size_t size) {
    Environment::Get();
    RefPtr<File> file = Environment::MemoryFile(data, size, "fuzz.kry");
    RefPtr<KryvaneGame> game = VekContent::MakeGameRoot("fuzz");
    // The defaults and the lookups run only on a balancer that was imported successfully.
    if (!game->ImportBalancer(false, file.Get())) return;
    // What the table task and the level allocations then read of it.
    game->FillBalancerDefaults();
    game->GetGoldForMod(57.5f);
    game->GetUpgradesForMod(200.0f);
    // The fixed seed makes the random picks repeat for the same input, so a result can be
    // reproduced. The generator is shared by all paths, so their order matters too.
    RandomEngine rng(1);
    for (KryBalansTileset* tileset : game->GetBalanceTilesets()) {
        tileset->GetModLength();
        for (KryBalansPath* path : tileset->m_Paths) {
            // The shares start afresh for each path and do not add up across the tileset.
            KryBalansShares shares;
            path->AccumulateMonsterShares(0.0f, 0.5f, rng, shares);
        }
    }
}

// The balancer the build makes, from the game's own description and tables.
std::string ContentBalancer() {
    const Environment& env = Environment::Get();
    const fs::path content(VEK_CONTENT_DIR);
    RefPtr<Package> tables(new FolderPackage((content / "kry_demo").string()));
    // The tables come from the demo folder while the build context points at the full one, so the
    // demo package has to be in the root during the build. It is taken out again below, whether or
    // not the build succeeds.
    Root::Get()->InsertObject(tables.Get(), kRootPackages, 0);
    std::FILE* errors = std::tmpfile();
    VekContent::SetErrorStream(errors);
    VekContent::Context ctx(content / "kry_full", "/nonexistent", fs::path(env.Folder()) / "balancer");
    // Stays empty when the build fails, which the callers test for.
    std::string bytes;
    if (VekContent::BuildBalancer(ctx, "data\\kryvane_full.kry", "balancer.txt"))
        bytes = VekTest::ReadFileBytes(ctx.StagePath("data\\kryvane_full.kry"));
    // The error stream is set back before the temporary file is closed, so the builder never keeps
    // a closed stream.
    VekContent::SetErrorStream(stderr);
    std::fclose(errors);
    Root::Get()->RemoveObject(tables.Get(), kRootPackages);
    // The staged file has already been copied into the string by now, so the folder can be
    // cleaned.
    env.Clean();
    return bytes;
}

// A small balancer of every balance class and a version-1 root record.
std::string SmallBalancer(u8 version) {
    // Version 1 patches the finished bytes; any other value returns them as exported.
    RefPtr<KryvaneGame> game = VekContent::MakeGameRoot("Kryvane Game");
    RefPtr<KryBalansTileset> tileset(new KryBalansTileset("maze"));
    RefPtr<KryBalansPath> path(new KryBalansPath("p"));
    RefPtr<KryBalansMonster> skeleton(new KryBalansMonster("skeleton")), archer(new KryBalansMonster("archer"));
    RefPtr<KryBalansMonstRndGroup> group(new KryBalansMonstRndGroup("g"));
    skeleton->m_Type = 401;
    skeleton->m_SpawnCurve = {{0.0f, 1.0f}, {1.0f, 0.25f}};
    archer->m_Type = 402;
    // The archer refers to the skeleton as its variant, while the skeleton sits directly in the
    // path and the archer inside a group, so the file holds a reference across levels of the tree.
    archer->m_Variant.Reset(skeleton.Get());
    archer->m_SpawnCurve = {{0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 1.0f}};
    group->InsertObject(archer.Get(), 0, 1);
    path->InsertObject(skeleton.Get(), 0, 1);
    path->InsertObject(group.Get(), 0, 1);
    tileset->InsertObject(path.Get(), KryBalansTileset::kPathsGroup, 1);
    game->InsertObject(tileset.Get(), kKryGroupBalanceTilesets, 1);
    game->FillBalancerDefaults();
    RefPtr<VectorFile> file(new VectorFile);
    game->ExportBalancer(false, file.Get());
    std::string bytes(file->m_Data.begin(), file->m_Data.end());
    if (version == 1) {
        // The root record's version byte follows its name and block size.
        const std::string cls = "KryvaneGame";
        // The class name has no space, so the search cannot stop at the object name "Kryvane
        // Game". With the class name at offset 4, this gives 4 + 11 + 4 = 19, where the name
        // length is read.
        size_t at = bytes.find(cls) + cls.size() + 4;
        u32 nameLength = 0;
        // Copied bytewise because the offset need not be aligned for a u32.
        std::memcpy(&nameLength, bytes.data() + at, 4);
        // Steps over the length field, the name and the block size; a stored length of 12 moves
        // the offset on by 20.
        at += 4 + nameLength + 4;
        bytes[at] = 1;
    }
    return bytes;
}

// The two small balancers are there even when the content build yields nothing.
std::vector<std::string> BalancerSeeds() {
    std::vector<std::string> seeds = {SmallBalancer(2), SmallBalancer(1)};
    if (std::string content = ContentBalancer(); !content.empty()) seeds.push_back(content);
    return seeds;
}

}  // namespace

// A failed build gives no seeds at all, not one empty seed.
std::vector<std::string> GameObjectFileSeeds() {
    std::string content = ContentBalancer();
    if (content.empty()) return {};
    return {content};
}

std::vector<std::string> GameTableSeeds() {
    std::vector<std::string> seeds;
    for (const char* name : {"kryvane_exp.csv", "kryvane_globals.csv", "kryvane_monsters.csv", "kryvane_cards.csv",
                             "kryvane_bosses.csv", "kryvane_gossip.csv", "network_basic_commands.csv"}) {
        // A table that reads as empty is left out, and the others are still used.
        std::string bytes = VekTest::ReadFileBytes(fs::path(VEK_CONTENT_DIR) / "kry_demo" / "data" / name);
        if (!bytes.empty()) seeds.push_back(std::move(bytes));
    }
    return seeds;
}

std::vector<std::string> GameScriptSeeds() {
    std::string bytes =
        VekTest::ReadFileBytes(fs::path(VEK_CONTENT_DIR) / "kry_demo" / "scripts" / "monster_default.as");
    if (bytes.empty()) return {};
    return {bytes};
}

std::vector<Reader> GameReaders() { return {{"balancer", &FeedBalancer, &BalancerSeeds}}; }

}  // namespace VekFuzz
