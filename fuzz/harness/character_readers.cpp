// The game's save files: "char.vek" read as a character (with its runs and
// the cards of its class), "kryvane.save" read into a game root with three
// characters, and "cards.dat" read into a character's cards. Each input gets
// a fresh game root over the game's own tables (read once).

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/crc_trailer.h"
#include "engine/core/files/folder_package.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/root/root.h"
#include "fuzz/harness/fuzz_environment.h"
#include "fuzz/harness/fuzz_readers.h"
#include "fuzz/harness/fuzz_seeds.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "tools/content/game_data_source.h"

#include <filesystem>

namespace VekFuzz {

using namespace Vek;
namespace fs = std::filesystem;

namespace {

using TableMember = RefPtr<DataMatrix> KryvaneGame::*;
const TableMember kTables[] = {
    &KryvaneGame::m_GlobalsTable, &KryvaneGame::m_FreeplayGlobalsTable, &KryvaneGame::m_DungeonGlobalsTable,
    &KryvaneGame::m_CostsTable,   &KryvaneGame::m_MonstersTable,        &KryvaneGame::m_ScrollsTable,
    &KryvaneGame::m_ExpTable,     &KryvaneGame::m_GossipTable,          &KryvaneGame::m_CardsTable,
    &KryvaneGame::m_LegendsTable};

}  // namespace

// A game root with the tables of the game's content.
RefPtr<KryvaneGame> GameWithContentTables() {
    Environment::Get();
    static std::vector<RefPtr<DataMatrix>> tables = [] {
        RefPtr<Package> data(new FolderPackage((fs::path(VEK_CONTENT_DIR) / "kry_demo").string()));
        Root::Get()->InsertObject(data.Get(), kRootPackages, 0);
        RefPtr<KryvaneGame> loader = VekContent::MakeGameRoot("loader");
        loader->LoadTables();
        Root::Get()->RemoveObject(data.Get(), kRootPackages);
        std::vector<RefPtr<DataMatrix>> held;
        for (TableMember member : kTables) held.push_back(loader.Get()->*member);
        return held;
    }();
    RefPtr<KryvaneGame> game = VekContent::MakeGameRoot("Kryvane Game");
    for (size_t i = 0; i < std::size(kTables); ++i) game.Get()->*kTables[i] = tables[i];
    game->OnTablesChanged();
    return game;
}

namespace {

KryCharacter* AddHero(KryvaneGame* game, u8 slot) {
    static const char* const kNames[3] = {"warrior", "rogue", "mage"};
    RefPtr<KryCharacter> hero(new KryCharacter(kNames[(slot - 1) % 3], u8((slot - 1) % 3)));
    hero->m_SlotNumber = slot;
    hero->ResetToDefaults(false);
    hero->m_StateFlags[1] = true;
    game->InsertObject(hero.Get());
    return hero.Get();
}

void FeedCharacter(const uint8_t* data, size_t size) {
    RefPtr<KryvaneGame> game = GameWithContentTables();
    RefPtr<File> file = Environment::MemoryFile(data, size, "char.vek");
    BasicSerializator ser(file.Get(), false);
    Object* loaded = ser.LoadHierarchyOfClass(KryCharacter::StaticGetClass(), true, false);
    auto* hero = VekCast<KryCharacter>(loaded);
    if (hero && !ser.HadLoadErrors()) {
        // What the game does with a character it loaded.
        hero->CreateAllCards();
        hero->ReloadCardData();
        hero->ApplyCardGrants();
        game->InsertObject(hero);
        hero->GetTotalMod();
        hero->GetReachedMod();
        hero->ComputeExpParams(false);
        hero->RefreshUnidentifiedCounts();
        RefPtr<VectorFile> out(new VectorFile);
        BasicSerializator writer(out.Get(), false);
        writer.SaveHierarchy(hero);
    }
    if (loaded) loaded->Release();
}

// The input of a file whose version carries the check with the check made
// anew over what it covers, so that a changed input reaches the reader
// behind the check.
RefPtr<File> Resealed(const uint8_t* data, size_t size, u8 firstChecked, const char* name) {
    if (size < kCrcTrailerBytes || data[0] < firstChecked) return Environment::MemoryFile(data, size, name);
    RefPtr<VectorFile> file(new VectorFile);
    file->m_Data.assign(data, data + size - kCrcTrailerBytes);
    AppendCrcTrailer(file.Get());
    file->Seek(0, 0);
    return RefPtr<File>(file.Get());
}

void FeedGameData(const uint8_t* data, size_t size) {
    RefPtr<KryvaneGame> game = GameWithContentTables();
    for (u8 slot = 1; slot <= 3; ++slot) AddHero(game.Get(), slot);
    RefPtr<File> file = Resealed(data, size, KryvaneGame::kFirstCheckedGameDataVersion, "kryvane.save");
    if (game->ReadGameData(file.Get())) {
        RefPtr<VectorFile> out(new VectorFile);
        game->WriteGameData(out.Get());
    }
}

void FeedCards(const uint8_t* data, size_t size) {
    RefPtr<KryvaneGame> game = GameWithContentTables();
    KryCharacter* hero = AddHero(game.Get(), 2);
    RefPtr<File> file = Resealed(data, size, KryCharacter::kFirstCheckedCardsVersion, "cards.dat");
    if (hero->ReadCardStates(file.Get())) {
        hero->HasUnseenCard();
        hero->UpdateGreenMana();
        RefPtr<VectorFile> out(new VectorFile);
        hero->WriteCardStates(out.Get());
    }
}

std::string Bytes(const VectorFile& file) { return std::string(file.m_Data.begin(), file.m_Data.end()); }

// A played character: experience, gold, cards with variants in the hand,
// kills, gossips and a death in the second level of its first game.
KryCharacter* PlayedHero(KryvaneGame* game, u8 slot) {
    KryCharacter* hero = AddHero(game, slot);
    hero->SetExp(5000);
    hero->m_Gold = 321;
    hero->m_KillCounts = {{101, 12}, {402, 3}};
    hero->SetGossipState(3, 2);
    hero->m_LevelPrizes = {{1, 2}, {}, {130}};
    hero->m_Generators = {4, 5};
    hero->AddUnlockedAchievement(43, 1);
    for (u32 i = 0; i < 3 && i < hero->GetCardCount(); ++i) {
        IKryCard* card = hero->GetCard(i);
        card->CreateRandomVariant(0, u8(2 + i), GetRandomEngine());
        hero->SetCardSlot(s32(i), card, nullptr, 1.0f, true, true);
        // Magic and legendary variants with their parameters.
        card->CreateRandomVariant(1, u8(1 + i), GetRandomEngine());
        card->CreateRandomVariant(2, 1, GetRandomEngine());
    }
    if (KryFlexiGame* run = hero->GetOpenGame(); run && run->GetLevelCount() > 1) {
        KryFlexiLevel* level = run->GetLevels()[1];
        level->ResetAllocation(true);
        level->m_Alloc->m_Monsters[101] = {2, nullptr, {{101, 2, "elite"}}};
        level->m_Alloc->m_BossEntries = {3};
        hero->SetCorpseLevel(level);
    }
    return hero;
}

std::vector<std::string> CharacterSeeds() {
    RefPtr<KryvaneGame> game = GameWithContentTables();
    std::vector<std::string> seeds;
    for (u8 slot : {1, 5}) {
        KryCharacter* hero = slot == 1 ? AddHero(game.Get(), slot) : PlayedHero(game.Get(), slot);
        RefPtr<VectorFile> out(new VectorFile);
        BasicSerializator ser(out.Get(), false);
        // As the game writes it: the tree and its check.
        if (ser.SaveHierarchy(hero) && AppendCrcTrailer(out.Get())) seeds.push_back(Bytes(*out));
    }
    for (std::string& played : PlayedSaveFiles("char.vek")) seeds.push_back(std::move(played));
    return seeds;
}

std::vector<std::string> GameDataSeeds() {
    RefPtr<KryvaneGame> game = GameWithContentTables();
    // Named heroes mark their slots; slot 6's mark stays from an earlier read.
    for (u8 slot = 1; slot <= 3; ++slot) PlayedHero(game.Get(), slot)->m_SeedValue = u16(100 + slot);
    game->m_SlotMarks[5] = {2, 6, 77, {2026, 12, 29, 9, 30, 0}};
    game->SetTutorialSeen(3, true);
    game->m_SlotSummary[1][2] = {"Ilse", 12, 30.5f, 1, 2};
    RefPtr<VectorFile> out(new VectorFile);
    game->WriteGameData(out.Get());
    std::vector<std::string> seeds{Bytes(*out)};
    for (std::string& played : PlayedSaveFiles("kryvane.save")) seeds.push_back(std::move(played));
    return seeds;
}

std::vector<std::string> CardsSeeds() {
    RefPtr<KryvaneGame> game = GameWithContentTables();
    std::vector<std::string> seeds;
    for (bool played : {false, true}) {
        KryCharacter* hero = played ? PlayedHero(game.Get(), 2) : AddHero(game.Get(), 8);
        RefPtr<VectorFile> out(new VectorFile);
        if (hero->WriteCardStates(out.Get())) seeds.push_back(Bytes(*out));
    }
    for (std::string& played : PlayedSaveFiles("cards.dat")) seeds.push_back(std::move(played));
    return seeds;
}

}  // namespace

std::vector<Reader> CharacterReaders() {
    return {{"char_vek", &FeedCharacter, &CharacterSeeds},
            {"kryvane_save", &FeedGameData, &GameDataSeeds},
            {"cards_dat", &FeedCards, &CardsSeeds}};
}

}  // namespace VekFuzz
