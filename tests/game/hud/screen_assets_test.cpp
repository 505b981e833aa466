// The list of what the HUD and the game's screens draw, which the content
// builder checks the packages against, holds what their code asks for: every
// sprite the code names by number (or by a named constant), every frame file
// and sheet it loads, and every text key of the English files it shows.

#include "game/gui/look/kry_screen_assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = VEK_SOURCE_DIR;
constexpr const char* kGui = "textures\\gui_kry.tex";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The source without its comments.
std::string Code(const fs::path& path) {
    return std::regex_replace(ReadFile(path), std::regex("//[^\n]*"), "");
}

// The code files of the HUD and the screens.
std::vector<fs::path> CodeFiles() {
    std::vector<fs::path> files;
    for (const char* folder : {"game/hud", "game/screens"})
        for (const fs::directory_entry& e : fs::directory_iterator(kSource / folder))
            if (e.path().extension() == ".cpp" || e.path().extension() == ".h") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The arguments of the call whose "(" is just before `at`, split at the top level.
std::vector<std::string> Arguments(const std::string& code, size_t at) {
    std::vector<std::string> out(1);
    for (s32 depth = 0; at < code.size(); ++at) {
        const char c = code[at];
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') {
            if (depth == 0) return out;
            --depth;
        }
        if (c == ',' && depth == 0)
            out.emplace_back();
        else
            out.back() += c;
    }
    return {};
}

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\n");
    return b == std::string::npos ? "" : s.substr(b, s.find_last_not_of(" \t\n") - b + 1);
}

// A C++ string literal's text: without its quotes, each doubled backslash read as one.
std::string Unescaped(std::string literal) {
    if (literal.size() >= 2 && literal.front() == '"' && literal.back() == '"') literal = literal.substr(1, literal.size() - 2);
    std::string out;
    for (size_t i = 0; i < literal.size(); ++i) {
        out += literal[i];
        if (literal[i] == '\\' && i + 1 < literal.size() && literal[i + 1] == '\\') ++i;
    }
    return out;
}

struct Use {
    std::string m_File, m_Sheet;
    u32 m_Sprite;
    size_t m_Line;
};

// Every sprite a file names by number: the sprite argument of a sprite call
// when it is a number, a choice of two numbers or a constant of the file.
std::vector<Use> NamedSprites(const fs::path& file, const std::map<std::string, std::string>& sheets) {
    const std::string code = Code(file);
    std::map<std::string, std::string> constants;
    const std::regex constant(R"(constexpr\s+u32\s+(k\w+)\s*=\s*(\d+)u?\s*;)");
    for (std::sregex_iterator m(code.begin(), code.end(), constant), end; m != end; ++m)
        constants[(*m)[1]] = (*m)[2];
    // The call, the place of its sprite argument and whether the first argument is the texture.
    const std::map<std::string, std::pair<size_t, bool>> calls{
        {"DrawSprite", {2, false}}, {"BlitSprite", {2, false}}, {"DrawSpritePart", {2, false}},
        {"BlitSpritePart", {2, false}}, {"GetSprite", {0, false}}, {"SpriteW", {1, true}},
        {"SpriteH", {1, true}}, {"SpriteHotX", {1, true}}, {"DrawTiledH", {1, true}},
        {"DrawSpriteSpan", {1, true}}, {"Sprite", {1, true}}, {"Draw", {3, true}},
        {"Blit", {3, true}}, {"GUISpriteWidget", {2, false}}};
    const std::regex call(R"((?:(\w+)\s*(?:->|\.))?\b(\w+)\s*\()");
    const std::regex number(R"(^(\d+)u?$)"), choice(R"(^[\w.]+\s*\?\s*(\d+)u?\s*:\s*(\d+)u?$)");
    std::vector<Use> uses;
    for (std::sregex_iterator m(code.begin(), code.end(), call), end; m != end; ++m) {
        const auto found = calls.find((*m)[2]);
        if (found == calls.end()) continue;
        const std::vector<std::string> args = Arguments(code, size_t(m->position() + m->length()));
        const auto [index, textureFirst] = found->second;
        if (args.size() <= index) continue;
        std::string texture = textureFirst ? Trim(args[0]) : std::string((*m)[1]);
        if (texture.size() > 6 && texture.compare(texture.size() - 6, 6, ".Get()") == 0) texture.resize(texture.size() - 6);
        // The lower bar's own helpers take the texture first.
        if ((found->first == "Draw" || found->first == "Blit") && texture != "t") continue;
        std::string sheet = sheets.count(texture) ? sheets.at(texture) : kGui;
        if (found->first == "GUISpriteWidget") sheet = Unescaped(Trim(args[1]));
        std::string arg = Trim(args[index]);
        if (constants.count(arg)) arg = constants[arg];
        std::smatch n;
        std::vector<std::string> ids;
        if (std::regex_match(arg, n, number))
            ids = {n[1]};
        else if (std::regex_match(arg, n, choice))
            ids = {n[1], n[2]};
        const size_t line = size_t(std::count(code.begin(), code.begin() + m->position(), '\n')) + 1;
        for (const std::string& id : ids) uses.push_back({file.filename().string(), sheet, u32(std::stoul(id)), line});
    }
    return uses;
}

TEST(ScreenAssets, EverySpriteTheHudAndTheScreensNameIsInTheirList) {
    // The widgets each file draws, and the textures of the file that are not the interface sheet.
    struct FileUse {
        const char* m_File;
        std::vector<const char*> m_Widgets;
        std::map<std::string, std::string> m_Sheets;
    };
    const std::string launcher = "textures\\launcher_gui.tex";
    const std::vector<FileUse> files{
        {"kry_health_ball.cpp", {"the health orb"}, {}},
        {"kry_mana_ball.cpp", {"the mana orb"}, {}},
        {"kry_mana_band.cpp", {"the mana orb"}, {{"m_EffectsTexture", "textures\\effects.tex"}}},
        {"kry_gui_lower_bar.cpp", {"the lower bar"}, {}},
        {"lower_bar_displays.cpp", {"the lower bar"}, {}},
        {"lower_bar_overlays.cpp", {"the lower bar"}, {}},
        {"lower_bar_update.cpp", {"the lower bar"}, {}},
        {"kry_gui_counters.cpp", {"the top bar"}, {}},
        {"kry_gui_layer.cpp", {"the top bar"}, {}},
        {"kry_layer_marker_cards.cpp", {"the stairs marker"}, {}},
        {"kry_game_notification.cpp", {"the notifications"}, {}},
        {"kry_lvlup_notification.cpp", {"the level-up notification"}, {}},
        {"kry_achiev_notification.cpp",
         {"the achievement notification"},
         {{"m_Texture", launcher}, {"m_LauncherTexture", launcher}}},
        {"kry_boss_bar.cpp", {"the boss bar"}, {}},
        {"kry_death_screen.cpp", {"the death screen"}, {{"d", "textures\\dungeon.tex"}}},
        {"kry_level_up_frame.cpp", {"the level-up frame"}, {}},
        {"kry_gui_special_arrows.cpp", {"the munitions row"}, {}},
        {"kry_test_generator.cpp", {"the load test"}, {{"texture", "textures\\monsters\\zombie_normal.tex"}}},
        {"kry_select_screen.cpp", {"the character select screen"}, {{"picture", "textures\\selscreen.tex"}}},
        {"kry_sel_screen_char_frame.cpp", {"the character select screen"}, {}},
        {"kry_hall_of_fame.cpp", {"the hall of fame"}, {{"t", launcher}}},
        {"kry_tips_screen.cpp", {"the tips screen"}, {{"t", "textures\\loader_logo.tex"}}},
        {"kry_pad_pointer.cpp", {"the pad pointer"}, {{"m_DungeonTexture", "textures\\dungeon.tex"}}},
        {"kry_crosscut_screen.cpp", {"the crosscut screen"}, {}},
        {"kry_summary_frame.cpp", {"the run summary"}, {{"m_AchievementTexture", "achiev\\achiev_kry.tex"}}},
        {"kry_summary_background.cpp", {"the run summary"}, {{"m_Texture", "textures\\effects.tex"}}},
        {"kry_crosscut_render.cpp",
         {"the crosscut screen"},
         {{"m_CrosscutTexture", "textures\\crosscut.tex"},
          {"sheet", "textures\\crosscut.tex"},
          {"texture", "textures\\crosscut.tex"},
          {"m_WizardTexture", "textures\\cc_wiz.tex"},
          {"t", "textures\\cc_bg_maze.tex"}}},
    };
    std::set<std::tuple<std::string, std::string, u32>> listed;
    for (const KryScreenSprites& s : KryScreenAssets::Sprites())
        for (u32 n : s.m_Sprites) listed.insert({s.m_Widget, s.m_Sheet, n});
    size_t named = 0;
    for (const fs::path& path : CodeFiles()) {
        const auto file = std::find_if(files.begin(), files.end(),
                                       [&](const FileUse& f) { return path.filename() == f.m_File; });
        const std::vector<Use> uses = NamedSprites(path, file == files.end() ? std::map<std::string, std::string>{}
                                                                              : file->m_Sheets);
        named += uses.size();
        for (const Use& use : uses) {
            const bool inList = file != files.end() &&
                                std::any_of(file->m_Widgets.begin(), file->m_Widgets.end(), [&](const char* w) {
                                    return listed.count({w, use.m_Sheet, use.m_Sprite}) > 0;
                                });
            EXPECT_TRUE(inList) << use.m_File << ":" << use.m_Line << " draws sprite " << use.m_Sprite << " of "
                                << use.m_Sheet << ", which the list does not hold for its widget";
        }
    }
    // The scan sees the code's sprites at all (the boss bar's alone name 14).
    EXPECT_GT(named, 200u);
}

TEST(ScreenAssets, EveryFrameFileAndSheetTheyLoadIsInTheirList) {
    std::set<std::string> listed;
    for (const KryScreenFile& f : KryScreenAssets::Files()) listed.insert(f.m_File);
    for (const KryScreenSprites& s : KryScreenAssets::Sprites()) listed.insert(s.m_Sheet);
    const std::regex path(R"re("((?:frames|textures)\\\\[\w.]+\.(?:proto_frm|vek|tex))")re");
    size_t seen = 0;
    for (const fs::path& file : CodeFiles()) {
        const std::string code = Code(file);
        for (std::sregex_iterator m(code.begin(), code.end(), path), end; m != end; ++m, ++seen) {
            const std::string name = Unescaped((*m)[1]);
            EXPECT_TRUE(listed.count(name)) << file.filename() << " loads " << name << ", which the list does not hold";
        }
    }
    EXPECT_GT(seen, 20u);
}

// The keys of the English string files that the files of the HUD's bars,
// notifications, boss bar, level-up frame and death screen name are texts of
// the list, which a translation must hold; the list's patterns take the keys
// the code makes by number.
TEST(ScreenAssets, EveryTextTheHudShowsIsInTheList) {
    std::set<std::string> english;
    for (const fs::directory_entry& e : fs::directory_iterator(kSource / "content" / "kry_lang_en_demo")) {
        if (e.path().extension() != ".utf8") continue;
        std::istringstream lines(ReadFile(e.path()));
        for (std::string line; std::getline(lines, line);) {
            const size_t eq = line.find(" = \"");
            if (eq != std::string::npos && line[0] != '#') english.insert(line.substr(0, eq));
        }
    }
    ASSERT_GT(english.size(), 1000u);
    size_t shown = 0;
    for (const char* name :
         {"kry_boss_bar.cpp", "kry_game_notification.cpp", "kry_lvlup_notification.cpp", "kry_achiev_notification.cpp",
          "kry_gui_counters.cpp", "kry_gui_layer.cpp", "kry_layer_marker_cards.cpp", "kry_level_up_frame.cpp",
          "kry_death_screen.cpp", "kry_gui_lower_bar.cpp", "lower_bar_displays.cpp", "lower_bar_update.cpp",
          "lower_bar_overlays.cpp"}) {
        const std::string code = Code(kSource / "game" / "hud" / name);
        const std::regex literal(R"re("([A-Za-z0-9_-]+)")re");
        for (std::sregex_iterator m(code.begin(), code.end(), literal), end; m != end; ++m)
            if (english.count((*m)[1])) {
                ++shown;
                EXPECT_TRUE(KryScreenAssets::IsTextKey((*m)[1])) << name << " shows " << (*m)[1];
            }
    }
    EXPECT_GT(shown, 60u);
    struct Case {
        const char* m_Key;
        bool m_Listed;
    } cases[] = {
        {"boss_1001_name", true},  {"boss_1001_title", false}, {"class_2_lev_rank_3", true}, {"class_2_rank_0", true},
        {"class_2", false},        {"lbar_mana_ball", true},   {"igm_title", false},         {"xlbar_mana", false},
        {"cc_flexi_ts_-1", true},  {"wnd_diff_casual", true},  {"wnd_diff_casual_short", false},
    };
    for (const Case& c : cases) EXPECT_EQ(KryScreenAssets::IsTextKey(c.m_Key), c.m_Listed) << c.m_Key;
}

}  // namespace
