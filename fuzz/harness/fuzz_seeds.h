#pragma once
// Seed files for each reader, made with the project's own writers where it
// has them (object files, archives, tables, images, fonts, meshes, sound and
// video), and small hand-written texts for the text formats.

#include <cstdint>
#include <string>
#include <vector>

namespace Vek {
class Object;
}

namespace VekFuzz {

// A PNG image of the size with a fixed pattern.
std::string SeedImage(uint32_t width, uint32_t height);

std::vector<std::string> ObjectFileSeeds();
std::vector<std::string> PacSeeds();
std::vector<std::string> ResourceListSeeds();
std::vector<std::string> StringTableSeeds();
std::vector<std::string> CsvTableSeeds();
std::vector<std::string> TranslationCsvSeeds();
std::vector<std::string> RegistrySeeds();
std::vector<std::string> SaveAreaSeeds();
std::vector<std::string> ScriptSeeds();
std::vector<std::string> ImageSeeds();
std::vector<std::string> SpriteTableSeeds();
std::vector<std::string> SpriteXmlSeeds();
std::vector<std::string> PolygonTextureSeeds();
std::vector<std::string> MeshSeeds();
std::vector<std::string> LegacyFontSeeds();
std::vector<std::string> FontObjectSeeds();
std::vector<std::string> TrueTypeSeeds();
std::vector<std::string> LogoSeeds();
std::vector<std::string> FeedbackSeeds();
std::vector<std::string> IrcSeeds();
std::vector<std::string> VorbisSeeds();
std::vector<std::string> SoundSeeds();
std::vector<std::string> TheoraSeeds();
std::vector<std::string> StoreDataSeeds();
std::vector<std::string> EffectSeeds();
std::vector<std::string> AnimObjSeeds();
std::vector<std::string> HierarchySeeds();
std::vector<std::string> FrameSeeds();
std::vector<std::string> SettingsSeeds();
std::vector<std::string> ProgressSeeds();

// Seeds of the game's own content: its balancer file (an object file) and
// some of its tables (game_readers.cpp).
std::vector<std::string> GameObjectFileSeeds();
std::vector<std::string> GameTableSeeds();
// The game's monster scripts.
std::vector<std::string> GameScriptSeeds();

// The save files of a game played in the program (tests/data/played_saves),
// those whose names end in the suffix.
std::vector<std::string> PlayedSaveFiles(const std::string& suffix);

// The launcher's progress file owners: 0 achievements, 1 avatars.
Vek::Object* ProgressOwner(uint8_t which);

}  // namespace VekFuzz
