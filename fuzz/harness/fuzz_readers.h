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

class KryDungeon;
class KryDungeonBase;
class KryDungObj;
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
// Adds to the level (rooms built, made current) one object of every class a
// level file can name, each given what its record needs to read back and
// marked to be saved; a class whose record does not read back here (a
// monster without its tables) is left out. The classes added.
std::vector<std::string> AddEveryLevelObject(::KryDungeonBase* dungeon);
// The game's level of four fuzz rooms holding every level object, made
// current (the caller makes it current no more and clears it).
Vek::RefPtr<::KryDungeon> EveryObjectLevel();
// The level as its file is written; empty when the writer fails.
std::string SavedLevel(::KryDungeonBase* dungeon);
// The record of the object in the level read back into a new object of its
// class: false when it fails or leaves bytes unread.
bool RecordReadsBack(::KryDungObj* obj, ::KryDungeonBase* dungeon);
std::vector<Reader> CreatureReaders();
std::vector<Reader> GenerationReaders();
std::vector<Reader> GameReaders();
std::vector<Reader> CharacterReaders();
// A game root over the tables of the game's content (read once), as the
// save-file readers use it.
Vek::RefPtr<KryvaneGame> GameWithContentTables();
std::vector<Reader> TilesetSourceReaders();
// The town file and the chat bot's command tables with chat lines.
std::vector<Reader> TownReaders();

}  // namespace VekFuzz
