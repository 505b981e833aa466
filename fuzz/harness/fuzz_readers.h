#pragma once
// Every reader of outside input as one entry point each: the bytes are the
// reader's whole file (where a reader reads from disk or takes several
// files, the entry's note says how the bytes become its input). The fuzz
// targets and the regression tests of damaged files call them.

#include "engine/core/object/ref_obj.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class KryDungeonBase;
class KryvaneGame;

namespace VekFuzz {

using FeedFn = void (*)(const uint8_t* data, size_t size);
// Files made by the project's own writers, the start of a target's corpus.
using SeedFn = std::vector<std::string> (*)();

struct Reader {
    const char* m_Name;
    FeedFn m_Feed;
    SeedFn m_Seeds;
};

// Every reader, in a fixed order.
const std::vector<Reader>& Readers();
// Null for a name no reader has.
const Reader* FindReader(const std::string& name);
// Feeds the bytes to the reader of that name; false for an unknown name.
bool Feed(const std::string& name, const std::string& bytes);

// The readers of each library (one list per source file).
std::vector<Reader> CoreReaders();
std::vector<Reader> GraphicsReaders();
std::vector<Reader> PlatformReaders();
std::vector<Reader> ParticleReaders();
std::vector<Reader> AnimationReaders();
std::vector<Reader> GuiReaders();
std::vector<Reader> LauncherReaders();
std::vector<Reader> GameLookReaders();
std::vector<Reader> MenuReaders();
std::vector<Reader> LauncherMenuReaders();
std::vector<Reader> UserFileReaders();
std::vector<Reader> DungeonReaders();
// The dungeon readers' level hooks: any tileset, tile records as rooms of
// walls with a path (the records named "missing" fail).
void InstallDungeonFuzzHooks();
bool BuildFuzzRooms(::KryDungeonBase* dungeon);
std::vector<Reader> CreatureReaders();
std::vector<Reader> GenerationReaders();
std::vector<Reader> GameReaders();
std::vector<Reader> CharacterReaders();
// A game root over the tables of the game's content (read once), as the
// save-file readers use it.
Vek::RefPtr<KryvaneGame> GameWithContentTables();
std::vector<Reader> TilesetSourceReaders();

}  // namespace VekFuzz
