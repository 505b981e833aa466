// Damaged files that fuzzing found, fed to their readers: each ends in a
// logged error or a clean result (the sanitizers see everything else). And
// every reader's seeds, so that the harness of the fuzz targets stays sound.

#include "engine/core/object/class.h"
#include "fuzz/harness/fuzz_environment.h"
#include "fuzz/harness/fuzz_readers.h"
#include "game/creatures/monsters/kry_monster_ai.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_dung_obj.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

using VekTest::LogCapture;

struct HostileInput {
    const char* m_File;
    const char* m_Reader;
    // A line the reader logs for the input.
    const char* m_Logged;
};

const HostileInput kInputs[] = {
    {"objfile-1", "object_file", "Class <VideoManager> defined in stream cannot be created from a file"},
    {"objfile-2", "object_file", "Class <FolderPackage> defined in stream cannot be created from a file"},
    {"objfile-2-scriptmodule", "object_file", "Class <ScriptModule> defined in stream cannot be created from a file"},
    {"objfile-2-crumblesprite", "object_file", "walk/CrumbleSprite has no parent and is dropped"},
    {"savearea-1", "save_area", "Failed to load profile: p.profile"},
    {"savearea-2", "save_area", "Class <VideoManager> defined in stream cannot be created from a file"},
    {"pac-1", "pac", "lies outside the archive"},
    {"ttf-1", "ttf", "does not fit the cache texture"},
    {"font_obj-1", "font_object", "Can't create texture of size: 128 x 1735289165"},
    {"font_obj-2", "font_object", "Shadow offset"},
    {"font_obj-3", "font_object", "Shadow offset"},
    {"font_obj-4", "font_object", "Aliasing power"},
    {"image-1", "image", "larger than the device's largest texture"},
    {"vorbis-1", "vorbis", ""},
    {"script-1", "script", "an identifier of 100 characters or more in line 1, section refused"},
    {"script-2", "script", "an initialisation list on the left of an assignment in line 1, section refused"},
    {"script-3", "script", "an assignment as an element of an initialisation list in line 2, section refused"},
    // An include whose name is a string left open at the end of the text.
    {"script-4-include-heredoc", "script", "Could not open #include file"},
    {"sprite_ex-1", "sprite_table", ""},
    {"sprite_xml-1", "sprite_xml", ""},
    {"ptx-1", "ptx", ""},
    {"mesh-1", "mesh", ""},
    // Found by our own fuzzing: a UTF-8 lead byte at the end of an XML text,
    // and a font size no cache can hold (which took seconds to paint).
    {"registry-1", "registry", "cannot be used"},
    {"registry-1", "sprite_xml", "Texture text file corrupted"},
    {"sprite_xml-2", "sprite_xml", "Texture text file corrupted"},
    {"font_obj-5", "font_object", "TTFFreeTypeFont: Font size 8204 does not fit the cache texture of 128 x 128"},
    {"anim_obj-1", "anim_obj", "AnimObj::InsertObject(anims\\seed.vek) -> instances are not loaded from files"},
    // A direction count near the largest integer (turns overflowed), and a
    // polygon group listed as a part's child and freed by the next one.
    {"hierarchy-1", "hierarchy", ""},
    {"hierarchy-2", "hierarchy", "polygon groups are not loaded as children"},
    // A message box's frame far larger than any screen, and one whose child
    // is a message box, which reads the same frame file again.
    {"launcher_frame-1-center", "launcher_frame", "Damaged frame file (place or size out of range)"},
    {"launcher_frame-2-recursion", "launcher_frame", "the frame file nests itself, refused"},
    // A saved part alpha of 1e32 that the sprite drawing scaled into a byte.
    {"creature_movers-1", "creature_movers", ""},
    // A balancer whose gold curve claims more points than the file holds.
    {"balancer-1", "balancer", "Kry::SerializePointCurve -> 1073741824 points do not fit in the file"},
    // Save files with counts far past their bytes: kills in a character, death
    // records in the game data, a card record's length.
    {"char_vek-1", "char_vek", "kill counts: 1073741824 of 8 bytes each do not fit"},
    {"kryvane_save-1", "kryvane_save", "daredevils: 2147483647 of 24 bytes each do not fit"},
    {"cards_dat-1", "cards_dat", "a card record: 2147483388 of 1 bytes each do not fit"},
    // A saved level whose stationary attack names a mover by a non-zero id.
    {"monster_level-1-stack-ref", "monster_level", ""},
    // Objects placed some 1e17 pixels away, which the camera and the
    // monsters' grid search turned into whole numbers, and a check box far
    // taller than any screen in a frame.
    {"dungeon_level-1-far-object", "dungeon_level", "a place or size outside any level"},
    {"monster_level-2-far-monster", "monster_level", "a place or size outside any level"},
    // A monster's charge whose direction is not a number; in the first its
    // level also holds a cast whose bubble would take 1e38 s to fill, which
    // is refused before the charge is read, the second a fill rate of 1.
    {"monster_level-3-nan-charge", "monster_level", "KryMonsterCastingObj::Serialize -> fill rate"},
    {"monster_level-4-nan-charge", "monster_level", "Failed to load obj of class: KryAICharge"},
    // A rogue decoy whose shot's mover reference names an object: the
    // reference was kept in a local of the reader, written after it returned.
    {"monster_level-5-decoy-action-ref", "monster_level", ""},
    {"game_frame-1-huge-checkbox", "game_frame", "a place or size out of range"},
    // A button whose glow time is not a number.
    {"game_frame-2-endless-glow", "game_frame", "an animation time out of range"},
    // A scroll bar whose position lies far past its total (kept as stored;
    // the thumb stays on its track).
    {"game_frame-3-scroll-past-total", "game_frame", ""},
    // A list box's section header far taller than a frame, which the scroll
    // bar's total took as a whole number, and a body part's scale that is
    // not a number, which the crumbling cut into a grid.
    {"game_frame-4-list-box-height", "game_frame", "a header height or margin out of range"},
    {"hierarchy-3-crumble-nan", "hierarchy", "a scale that is not a finite number"},
    // A town whose camera arrives beside a person's billboard: the log line
    // of its place on the screen took the projection as a whole number.
    {"town-1-beside-the-eye", "town", "KryTownClassic -> at Town Mid, person"},
    // A bot command table whose cooldown is the largest integer: kept as a
    // float it no longer converted back to whole seconds.
    {"bot_commands-1-huge-cooldown", "bot_commands", "out of range;"},
};

TEST(HostileInputs, EachEndsInALoggedErrorOrACleanResult) {
    for (const HostileInput& in : kInputs) {
        SCOPED_TRACE(in.m_File);
        const std::string bytes = VekTest::ReadFileBytes(std::string(VEK_TEST_DATA_DIR "/hostile-inputs/") + in.m_File);
        ASSERT_FALSE(bytes.empty());
        LogCapture log;
        ASSERT_TRUE(VekFuzz::Feed(in.m_Reader, bytes));
        if (*in.m_Logged) {
            EXPECT_TRUE(log.Contains(in.m_Logged)) << in.m_Logged;
        }
    }
}

TEST(HostileInputs, EveryReaderReadsItsSeeds) {
    for (const VekFuzz::Reader& r : VekFuzz::Readers()) {
        SCOPED_TRACE(r.m_Name);
        const std::vector<std::string> seeds = r.m_Seeds();
        EXPECT_FALSE(seeds.empty());
        for (const std::string& seed : seeds) {
            EXPECT_FALSE(seed.empty());
            r.m_Feed(reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
        }
    }
}

// The level readers start from levels that hold every class a level file can
// name, level objects and monsters' AI controllers, and read each of them.
TEST(HostileInputs, TheLevelSeedsHoldEveryClassALevelNames) {
    std::vector<std::string> seeds;
    LogCapture log;
    for (const char* name : {"dungeon_level", "monster_level"}) {
        const VekFuzz::Reader* r = VekFuzz::FindReader(name);
        ASSERT_TRUE(r);
        for (std::string& seed : r->m_Seeds()) {
            r->m_Feed(reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
            seeds.push_back(std::move(seed));
        }
    }
    EXPECT_FALSE(log.Contains("LoadDungObj -> Failed to load obj of class"));
    EXPECT_FALSE(log.Contains("Failed to load obj of class"));
    // A class name is written as its length (u32) and its characters.
    auto named = [&](const std::string& cls) {
        const u32 n = u32(cls.size());
        const std::string written = std::string(reinterpret_cast<const char*>(&n), 4) + cls;
        return std::any_of(seeds.begin(), seeds.end(), [&](const std::string& s) { return s.find(written) != s.npos; });
    };
    u32 classes = 0;
    for (Vek::Class* c : Vek::Class::AllClasses()) {
        const bool object = c->IsKindOf(KryDungObj::StaticGetClass()) && !c->IsAbstract();
        const bool controller = c->IsKindOf(KryMonsterAIControllerBase::StaticGetClass()) && !c->IsAbstract();
        if (!object && !controller) continue;
        ++classes;
        EXPECT_TRUE(named(c->GetName())) << c->GetName();
    }
    EXPECT_GT(classes, 120u);
}

TEST(HostileInputs, EveryReaderHasAFuzzTarget) {
    std::vector<std::string> targets, readers;
    std::stringstream list(VEK_FUZZ_READERS);
    for (std::string name; std::getline(list, name, ',');) targets.push_back(name);
    for (const VekFuzz::Reader& r : VekFuzz::Readers()) readers.push_back(r.m_Name);
    EXPECT_EQ(targets, readers);
}

}  // namespace
