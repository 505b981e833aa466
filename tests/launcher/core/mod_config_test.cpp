/*
 * Checks how LumModConfig turns a small text file of switches into fields, and what it writes when
 * the file is missing. The fixture puts custom_settings.txt into a temporary folder and constructs
 * the configuration from its path, so reading happens in the constructor. The root's string table
 * is shared between configurations, so it is emptied before each Read and after each test;
 * otherwise keys of an earlier file could answer for a later one.
 */
#include "launcher/core/lum_mod_config.h"

#include "engine/core/root/root.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using VekTest::ReadFileBytes;
using VekTest::TempDir;

// Each test reads a file of its own into a configuration of its own.
struct ModConfigTest : testing::Test {
    ~ModConfigTest() override { Vek::Root::Get()->m_StringTable.Clear(); }
    // Every call overwrites the same file, so the folder holds only the text of the last Read.
    LumModConfig Read(const std::string& text) {
        Vek::Root::Get()->m_StringTable.Clear();
        return LumModConfig(dir.Write("custom_settings.txt", text).string());
    }
    TempDir dir;
};

TEST_F(ModConfigTest, AMissingFileIsCreatedWithTheDefaults) {
    const std::string path = (dir.Path() / "custom_settings.txt").string();
    LumModConfig config(path);
    EXPECT_EQ(ReadFileBytes(path),
              "# 1 - enable; 0 - disable\r\n"
              "kry_feedback_widget = \"1\" #enables feedback widget\r\n"
              "kry_impose = \"1\" #enables card imposing - disabling does not affect Daredevil characters\r\n"
              "kry_coloring = \"1\" #enables dungeon tinting - disable on older Radeon if noise is present on dungeon "
              "walls\r\n"
              "kry_kb_backlight = \"50\" #ambient light power on keyboard effects (not always supported)\r\n"
              "kry_shake = \"1\" #enables dungeon shaking\r\n"
              "auto_attack = \"1\" #Enables autoattack, this can be set to zero to disable, experimental!\r\n"
              "set_cursor_scale = \"100\" #Cursor size (percent, values other than 100 will blur the sprite a "
              "bit)\r\n"
              "achievementsEnabled = \"1\" #enables achievements\r\n");
    EXPECT_EQ(config.m_FeedbackWidget, 1);
    EXPECT_EQ(config.m_CardImposing, 1);
    EXPECT_EQ(config.m_DungeonTinting, 1);
    EXPECT_EQ(config.m_DungeonShaking, 1);
    EXPECT_EQ(config.m_KeyboardBacklight, 50);
    EXPECT_EQ(config.m_AutoAttack, 1);
    EXPECT_EQ(config.m_CursorScale, 1.0f);
    // This switch has a default too, although the created file has no launcherGUI line.
    EXPECT_EQ(config.m_LauncherMenuExtras, 1);
    EXPECT_EQ(config.m_AchievementsEnabled, 1);

    // The created file reads back as the same defaults.
    LumModConfig again(path);
    EXPECT_EQ(again.m_KeyboardBacklight, 50);
    EXPECT_EQ(again.m_CursorScale, 1.0f);
}

// Base zero lets the prefix choose the base: 0x10 is 16 and 010 is octal 8. Leading blanks pass,
// trailing ones do not. The two limits of s32 are refused but still store 0, while text beyond
// them leaves the value alone.
TEST_F(ModConfigTest, ValuesParseLikeTheCLibraryInBaseZero) {
    struct Case {
        const char* text;
        bool ok;
        s32 value;  // what a field starting at 1 holds afterwards
    } cases[] = {
        {"0", true, 0},           {"0x10", true, 16},
        {"010", true, 8},         {"-7", true, -7},
        {"  12", true, 12},       {"1 ", false, 1},
        {"", false, 1},           {"abc", false, 1},
        {"2147483647", false, 0}, {"-2147483648", false, 0},
        {"2147483648", false, 1}, {"99999999999999999999", false, 1},
    };
    for (const Case& c : cases) {
        s32 value = 1;
        EXPECT_EQ(LumModConfigParseInt(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST_F(ModConfigTest, TheFileSetsTheSwitches) {
    LumModConfig shake =
        Read("kry_shake = \"0x10\" # comment\nkry_kb_backlight = \"2147483647\"\nlauncherGUI = \"0\"\n");
    EXPECT_EQ(shake.m_DungeonShaking, 16);
    // 2147483647 is refused, yet the parser has stored 0 by then, so the field ends at 0 and not
    // at its default of 50.
    EXPECT_EQ(shake.m_KeyboardBacklight, 0);
    EXPECT_EQ(shake.m_LauncherMenuExtras, 0);
    EXPECT_EQ(Read("kry_shake = \"1 \"\n").m_DungeonShaking, 1);
    EXPECT_EQ(Read("kry_shake = \"0\"\n").m_DungeonShaking, 0);

    // The file holds percent and the field a factor: 150 / 100 = 1.5.
    EXPECT_EQ(Read("set_cursor_scale = \"150\"\n").m_CursorScale, 1.5f);
    EXPECT_EQ(Read("set_cursor_scale = \"big\"\n").m_CursorScale, 1.0f);
    EXPECT_EQ(Read("set_cursor_scale = \"100\"\n").m_CursorScale, 1.0f);

    const std::string only = "achievementsEnabled = \"0\"\n";
    LumModConfig config = Read(only);
    EXPECT_EQ(config.m_AchievementsEnabled, 0);
    EXPECT_EQ(config.m_FeedbackWidget, 1);
    EXPECT_EQ(config.m_KeyboardBacklight, 50);
    // An existing file is left byte for byte as it was; the missing keys get their defaults in
    // memory only.
    EXPECT_EQ(ReadFileBytes(dir.Path() / "custom_settings.txt"), only) << "never completed";
}

}  // namespace
