// The packages the build put next to the program: what the launcher loads
// is there, every entry of "launcher.res" loads, every key it looks up is in
// the English string tables and every sprite it draws is in its texture.

#include "engine/core/files/cpp_package.h"
#include "engine/core/files/pac_package.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/resources/matrix_manager.h"
#include "engine/core/resources/res_list_parser.h"
#include "engine/core/resources/string_table.h"
#include "engine/core/resources/resource_task.h"
#include "engine/core/root/root.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/platform/media/audio_device.h"
#include "engine/graphics/text/ttf_font.h"
#include "engine/graphics/textures/texture.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_sprite_widget.h"
#include "launcher/menu/lum_achievement_list.h"
#include "tests/engine/graphics/graphics_fixture.h"
#include "tests/support/test_support.h"
#include "tools/content/content_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

namespace {

using namespace Vek;
namespace fs = std::filesystem;

struct NeededWidget {
    std::string m_Frame, m_Name, m_Class, m_Parent;
};

// The lines of content/launcher_needs.txt by kind; "pending" lines apart.
struct Needs {
    std::vector<std::string> m_Packages, m_Files, m_DiskFiles, m_Keys, m_Pending;
    std::vector<NeededWidget> m_Widgets;
    std::map<std::string, std::vector<s32>> m_Sprites;
};

std::vector<s32> Numbers(const std::vector<std::string>& tokens, size_t from) {
    std::vector<s32> numbers;
    for (size_t i = from; i < tokens.size(); ++i) {
        s32 a = 0, b = 0;
        const size_t dash = tokens[i].find('-');
        if (dash == std::string::npos) {
            EXPECT_TRUE(VekContent::ParseInt(tokens[i], a)) << tokens[i];
            b = a;
        } else {
            EXPECT_TRUE(VekContent::ParseInt(tokens[i].substr(0, dash), a) &&
                        VekContent::ParseInt(tokens[i].substr(dash + 1), b))
                << tokens[i];
        }
        for (s32 n = a; n <= b; ++n) numbers.push_back(n);
    }
    return numbers;
}

Needs ReadNeeds() {
    Needs needs;
    const std::string text = VekTest::ReadFileBytes(fs::path(VEK_CONTENT_DIR) / "launcher_needs.txt");
    for (const VekContent::SourceLine& line : VekContent::SplitSourceLines(text)) {
        const std::vector<std::string>& t = line.m_Tokens;
        if (t[0] == "pending" && t.size() == 3) needs.m_Pending.push_back(t[2]);
        else if (t[0] == "package" && t.size() == 2) needs.m_Packages.push_back(t[1]);
        else if (t[0] == "file" && t.size() == 2) needs.m_Files.push_back(t[1]);
        else if (t[0] == "disk" && t.size() == 2) needs.m_DiskFiles.push_back(t[1]);
        else if (t[0] == "key" && t.size() == 2) needs.m_Keys.push_back(t[1]);
        else if (t[0] == "sprites" && t.size() >= 3) needs.m_Sprites[t[1]] = Numbers(t, 2);
        else if (t[0] == "widget" && (t.size() == 4 || t.size() == 5))
            needs.m_Widgets.push_back({t[1], t[2], t[3], t.size() == 5 ? t[4] : std::string()});
        else ADD_FAILURE() << "launcher_needs.txt:" << line.m_Number;
    }
    return needs;
}

// The renderer on the recording device with the built packages mounted as
// the launcher mounts them (the last one loaded is asked first).
class ContentSet : public VekTest::RecordingGraphics {
protected:
    void SetUp() override {
        RecordingGraphics::SetUp();
        ASSERT_TRUE(Start(VekTest::WindowedSettings(1024, 768)));
        // Sounds load only while an audio device is open.
        ASSERT_TRUE(Audio::InitLoopback(44100));
        m_Needs = ReadNeeds();
        // The built-in files and the engine's look, as the program has them.
        m_BuiltIn = new CppPackage("_cpp_res_package");
        Root::Get()->InsertObject(m_BuiltIn, kRootPackages, 0);
        ASSERT_TRUE(IGUIDrawer::InstallDefaultDrawer());
        for (const std::string& name : m_Needs.m_Packages) {
            const fs::path archive = fs::path(VEK_PROGRAM_FOLDER) / (name + ".pac");
            ASSERT_TRUE(fs::is_regular_file(archive)) << archive;
            auto* package = new PacPackage(archive.string());
            Root::Get()->InsertObject(package, kRootPackages, 0);
            m_Mounted.push_back(package);
        }
        Root::Get()->m_StringTable.Clear();
        for (const char* file : {"international.utf8", "launcher.utf8", "credits.utf8", "config.utf8"})
            EXPECT_GT(Root::Get()->LoadStringTable(file), 0) << file;
        m_Log = std::make_unique<VekTest::LogCapture>();
    }
    void TearDown() override {
        m_Log.reset();
        Root::Get()->m_StringTable.Clear();
        for (Package* package : m_Mounted) Root::Get()->RemoveObject(package, kRootPackages);
        Root::Get()->RemoveObject(m_BuiltIn, kRootPackages);
        IGUIDrawer::UnregisterAll();
        Audio::Shutdown();
        RecordingGraphics::TearDown();
    }
    // The engine's warnings and errors since the fixture started.
    std::vector<std::string> Problems() {
        std::vector<std::string> problems;
        for (const std::string& line : m_Log->Lines())
            if (line.size() > 16 && (line.compare(12, 4, " W. ") == 0 || line.compare(12, 4, " E. ") == 0))
                problems.push_back(line);
        return problems;
    }

    Needs m_Needs;
    Package* m_BuiltIn = nullptr;
    std::vector<Package*> m_Mounted;
    std::unique_ptr<VekTest::LogCapture> m_Log;
};

TEST_F(ContentSet, EveryEntryOfTheResourceListLoadsThroughItsManager) {
    RefPtr<File> list(Root::Get()->OpenFile("launcher.res", true));
    ASSERT_TRUE(list);
    std::list<ITask*> tasks;
    ASSERT_GT(ResListParser::ParseResourceList(list.Get(), kResourceLoad, &tasks), 10);
    for (ITask* task : tasks) {
        auto* entry = static_cast<ResourceTask*>(task);
        Object* loaded = entry->m_Class->GetResourceManager()->GetResource(entry->m_Path, true, entry->m_Class);
        std::unique_ptr<ITask> owned(task);
        ASSERT_TRUE(loaded) << entry->m_Path;
        // No manager's default stands in for it.
        EXPECT_EQ(loaded->GetName(), entry->m_Path);
        EXPECT_FALSE(VekCast<Font>(loaded) && !VekCast<TTFFreeTypeFont>(loaded)) << entry->m_Path;
        loaded->Release();
    }
    EXPECT_TRUE(Problems().empty()) << ::testing::PrintToString(Problems());
}

TEST_F(ContentSet, EveryFileAndKeyTheLauncherNamesIsThere) {
    for (const std::string& file : m_Needs.m_Files) {
        RefPtr<File> opened(Root::Get()->OpenFile(file, false));
        EXPECT_TRUE(opened) << file;
    }
    for (const std::string& file : m_Needs.m_DiskFiles)
        EXPECT_TRUE(fs::is_regular_file(fs::path(VEK_PROGRAM_FOLDER) / file)) << file;
    // Each package in one form: no folder beside its archive, which the
    // launcher would mount as well (it looks for both forms of a language).
    for (const std::string& name : m_Needs.m_Packages)
        EXPECT_FALSE(fs::exists(fs::path(VEK_PROGRAM_FOLDER) / name)) << name;
    for (const std::string& key : m_Needs.m_Keys) {
        EXPECT_TRUE(Root::Get()->HasString(key)) << key;
        EXPECT_FALSE(Root::Get()->GetString(key).empty()) << key;
    }
    // Names typed into a profile pass the name check.
    const VekString allowed = Root::Get()->GetString("supported_input_characters");
    for (char c : std::string("Player 1"))
        EXPECT_NE(allowed.find(c), VekString::npos) << c;
    for (char c : std::string("\\/:.*?\"<>|"))
        EXPECT_EQ(allowed.find(c), VekString::npos) << c;
    EXPECT_TRUE(Problems().empty()) << ::testing::PrintToString(Problems());
}

// What the game raises, by how it raises it. Levels whose progress the game
// counts up to the level's number, levels it sets by its own rules with the
// progress a count towards the next, levels it sets with a progress that is
// no count (a class set, a byte per class) or none, and one level alone.
constexpr u32 kCountedAchievements[] = {6,  7,  8,  9,  10, 11, 12, 13, 14, 21, 22, 23, 24, 25, 30, 31, 32,
                                        33, 36, 37, 38, 39, 40, 41, 44, 45, 49, 51, 52, 58, 59};
constexpr u32 kRuledCountedAchievements[] = {15, 16, 17, 29, 48, 69};
constexpr u32 kRuledAchievements[] = {18, 19, 20, 26, 42, 43, 47, 53, 55, 56, 57, 62, 63, 67, 68};
constexpr u32 kSingleLevelAchievements[] = {4};

// Every achievement the game raises has a name and a description per level
// in both languages and, where a bar or a level waits for a number, rising
// numbers (the English package holds them for every language); no other
// achievement has a text, which would keep the collector (48) from its levels.
TEST_F(ContentSet, EveryAchievementTheGameRaisesIsWrittenOut) {
    const fs::path german = fs::path(VEK_PROGRAM_FOLDER) / "lang_de.pac";
    RefPtr<PacPackage> package(new PacPackage(german.string()));
    RefPtr<File> file(package->OpenFile("launcher.utf8"));
    ASSERT_TRUE(file) << german;
    StringTable de;
    ASSERT_GT(de.Load(file.Get()), 0);
    Root* root = Root::Get();
    auto key = [](u32 a, u32 level, const char* tail = "") {
        char text[32];
        std::snprintf(text, sizeof text, "achiev_0_%02u_%u%s", a, level, tail);
        return VekString(text);
    };
    std::map<u32, std::pair<u32, bool>> shapes;  // first level, numbers
    for (u32 a : kCountedAchievements) shapes[a] = {1, true};
    for (u32 a : kRuledCountedAchievements) shapes[a] = {1, true};
    for (u32 a : kRuledAchievements) shapes[a] = {1, false};
    for (u32 a : kSingleLevelAchievements) shapes[a] = {3, false};
    u32 threeLevels = 0, lastLevels = 0;
    for (u32 a = 1; a <= 70; ++a) {
        SCOPED_TRACE(a);
        const auto shape = shapes.find(a);
        if (shape == shapes.end()) {
            for (u32 level = 1; level <= 3; ++level) EXPECT_FALSE(root->HasString(key(a, level))) << level;
            continue;
        }
        const auto [first, numbered] = shape->second;
        for (u32 level = 1; level < first; ++level) EXPECT_FALSE(root->HasString(key(a, level))) << level;
        s32 previous = 0;
        for (u32 level = first; level <= 3; ++level) {
            for (const char* tail : {"", "_desc"}) {
                EXPECT_FALSE(root->GetString(key(a, level, tail)).empty()) << level << tail;
                EXPECT_FALSE(de.GetString(key(a, level, tail)).empty()) << level << tail << " (German)";
            }
            EXPECT_EQ(root->HasString(key(a, level, "_max")), numbered) << level;
            EXPECT_FALSE(de.HasString(key(a, level, "_max"))) << level << " (German)";
            if (!numbered) continue;
            const s32 number = std::atoi(root->GetString(key(a, level, "_max")).c_str());
            const bool counted = std::find(std::begin(kCountedAchievements), std::end(kCountedAchievements), a) !=
                                 std::end(kCountedAchievements);
            EXPECT_TRUE(counted ? number > previous : number >= previous && number > 0) << level << ": " << number;
            previous = number;
        }
        if (a == 48) continue;
        threeLevels += first == 1;
        ++lastLevels;
    }
    // The collector's bars: every three-level achievement at its first and
    // second level, every achievement at its last.
    EXPECT_EQ(root->GetString(key(48, 1, "_max")), std::to_string(threeLevels));
    EXPECT_EQ(root->GetString(key(48, 2, "_max")), std::to_string(threeLevels));
    EXPECT_EQ(root->GetString(key(48, 3, "_max")), std::to_string(lastLevels));
    EXPECT_TRUE(Problems().empty()) << ::testing::PrintToString(Problems());
}

// The achievements window fits the narrowest reference screen with its list's
// scroll bar, and a row as wide as the list holds its three level columns side
// by side, each with its chalice, texts, bar and bar frame inside, so the
// list's clip cuts nothing.
TEST_F(ContentSet, TheAchievementRowsShowTheirThreeColumnsWhole) {
    RefPtr<GUIFrame> frame(new GUIFrame("check"));
    ASSERT_TRUE(frame->Import(0, "frames\\achievement.proto_frm"));
    EXPECT_LE(frame->GetSize().m_X, 1600);
    EXPECT_LE(frame->GetSize().m_Y, 1080);
    auto* group = VekCast<GUIWidget>(frame->FindObject("grpAchievements", nullptr, VEK_GROUP_MULTIPLE));
    ASSERT_TRUE(group);
    auto* list = VekCast<GUIWidget>(group->FindObject("lstAchievList", nullptr, VEK_GROUP_MULTIPLE));
    ASSERT_TRUE(list);
    const f32 width = list->GetSize().m_X;
    // The list's scroll bar runs 20 to 40 right of it.
    EXPECT_LE(group->m_Position.m_X + list->m_Position.m_X + width + 40, frame->GetSize().m_X);

    RefPtr<LumAchieveListboxItem> row(new LumAchieveListboxItem("row"));
    row->SetSize(width, 100);
    const Color white(0xFFFFFFFFu);
    // Levels in progress: a part of the bar, the bar's tooltip area, no glow.
    for (s32 slot = 0; slot < 3; ++slot) row->SetLevel(slot, "Title", "Description", 1, 2, white, white, white);
    row->Layout();
    std::vector<std::pair<f32, f32>> columns;
    for (GUIWidget* column : row->m_Widgets.Members()) {
        if (column->GetName().rfind("lvl", 0) != 0) continue;
        const f32 left = column->m_Position.m_X, inner = column->GetSize().m_X;
        columns.emplace_back(left, left + inner);
        int parts = 0;
        for (GUIWidget* part : column->m_Widgets.Members()) {
            SCOPED_TRACE(column->GetName() + " " + part->GetName());
            f32 a = part->m_Position.m_X, b = a + part->GetSize().m_X;
            if (auto* sprite = VekCast<GUISpriteWidget>(part)) {
                const SpriteEntry* entry = sprite->GetTexture()->GetSprite(sprite->m_SpriteID);
                ASSERT_TRUE(entry);
                a -= f32(entry->m_HotX) * sprite->GetSize().m_X;
                b = a + f32(entry->Width()) * sprite->GetSize().m_X;
            }
            EXPECT_GE(a, 0);
            EXPECT_LE(b, inner);
            ++parts;
        }
        EXPECT_EQ(parts, 7);  // chalice, title, description, percentage, bar, its frame and tooltip area
    }
    ASSERT_EQ(columns.size(), 3u);
    std::sort(columns.begin(), columns.end());
    EXPECT_GE(columns.front().first, 0);
    EXPECT_LE(columns.back().second, width);
    for (size_t k = 1; k < columns.size(); ++k) EXPECT_LE(columns[k - 1].second, columns[k].first) << k;
    EXPECT_TRUE(Problems().empty()) << ::testing::PrintToString(Problems());
}

TEST_F(ContentSet, EverySpriteTheLauncherDrawsIsInItsTexture) {
    for (const auto& [name, numbers] : m_Needs.m_Sprites) {
        RefPtr<Texture> texture(TextureManager::Get()->GetResource(name, true));
        texture->Release();
        ASSERT_EQ(texture->GetName(), name);
        for (s32 n : numbers) {
            const SpriteEntry* entry = texture->GetSprite(u32(n));
            ASSERT_TRUE(entry) << name << " sprite " << n;
            EXPECT_GT(entry->Width(), 0u) << name << " sprite " << n;
            EXPECT_GT(entry->Height(), 0u) << name << " sprite " << n;
        }
    }
    // Every rank row names an icon of the rank texture.
    DataMatrix* ranks = MatrixManager::Get()->GetResource("data\\launcher_ranks.csv", true);
    RefPtr<Texture> icons(TextureManager::Get()->GetResource("textures\\ranks.tex", true));
    icons->Release();
    ASSERT_GT(ranks->GetRowCount(), 1);
    for (s32 row = 1; row < ranks->GetRowCount(); ++row) {
        EXPECT_GE(ranks->GetInt(row, 1), 1) << row;
        EXPECT_LT(u32(ranks->GetInt(row, 1)), icons->GetSpriteCount()) << row;
    }
    ranks->Release();
    EXPECT_TRUE(Problems().empty()) << ::testing::PrintToString(Problems());
}

// The frames hold the widgets the launcher finds in them by name and class.
TEST_F(ContentSet, EveryFrameHoldsTheWidgetsTheLauncherFinds) {
    ASSERT_FALSE(m_Needs.m_Widgets.empty());
    for (const NeededWidget& w : m_Needs.m_Widgets) {
        RefPtr<GUIFrame> frame(new GUIFrame("check"));
        ASSERT_TRUE(frame->Import(0, w.m_Frame)) << w.m_Frame;
        Object* parent = frame.Get();
        if (!w.m_Parent.empty()) parent = frame->FindObject(w.m_Parent, nullptr, VEK_GROUP_MULTIPLE);
        ASSERT_TRUE(parent) << w.m_Frame << " " << w.m_Parent;
        Class* cls = Class::FindClass(w.m_Class);
        ASSERT_TRUE(cls) << w.m_Class;
        EXPECT_TRUE(parent->FindObject(w.m_Name, cls, VEK_GROUP_MULTIPLE)) << w.m_Frame << " " << w.m_Name;
    }
    EXPECT_TRUE(Problems().empty()) << ::testing::PrintToString(Problems());
}

// Every window of the launcher stands on a dark, nearly opaque panel: the
// light texts on it stay readable, whatever shows under it.
TEST_F(ContentSet, EveryLauncherWindowHasADarkPanel) {
    int frames = 0;
    for (const std::string& file : m_Needs.m_Files) {
        if (file.rfind("frames\\", 0) != 0) continue;
        RefPtr<GUIFrame> frame(new GUIFrame("check"));
        ASSERT_TRUE(frame->Import(0, file)) << file;
        ++frames;
        const Color c = frame->m_FilterColor;
        EXPECT_GE(c.A(), 192) << file;
        EXPECT_LE(std::max({c.R(), c.G(), c.B()}), 64) << file;
    }
    EXPECT_GT(frames, 10);
}

// What waits for widgets of the GUI framework is not built yet; once the
// builder makes it, the line must move out of "pending".
TEST_F(ContentSet, PendingFilesAreNotBuiltYet) {
    for (const std::string& file : m_Needs.m_Pending) {
        RefPtr<File> opened(Root::Get()->OpenFile(file, false));
        EXPECT_FALSE(opened) << file << " is built now: list it as a file";
    }
}

}  // namespace

namespace {

using namespace Vek;
namespace fs = std::filesystem;

// The built fonts and skin drawn on the OpenGL device (offscreen).
class ContentOnGl : public VekTest::GlGraphics {
protected:
    void SetUp() override {
        m_Width = 480;
        m_Height = 160;
        GlGraphics::SetUp();
        m_Common = new PacPackage((fs::path(VEK_PROGRAM_FOLDER) / "common.pac").string());
        Root::Get()->InsertObject(m_Common, kRootPackages, 0);
    }
    void TearDown() override {
        Root::Get()->RemoveObject(m_Common, kRootPackages);
        GlGraphics::TearDown();
    }
    // The lit pixels' bounding box (left, top, right, bottom) and their count.
    struct Lit {
        int m_Left = 1 << 20, m_Top = 1 << 20, m_Right = -1, m_Bottom = -1, m_Count = 0;
    };
    Lit Measure(const std::vector<u32>& px) const {
        Lit lit;
        for (int y = 0; y < m_Height; ++y)
            for (int x = 0; x < m_Width; ++x)
                if ((px[size_t(y) * size_t(m_Width) + size_t(x)] & 0xFFu) > 96) {
                    lit.m_Left = std::min(lit.m_Left, x);
                    lit.m_Top = std::min(lit.m_Top, y);
                    lit.m_Right = std::max(lit.m_Right, x);
                    lit.m_Bottom = std::max(lit.m_Bottom, y);
                    ++lit.m_Count;
                }
        return lit;
    }
    Package* m_Common = nullptr;
};

// Each of the launcher drawer's fonts draws its glyphs around the baseline,
// larger fonts wider and taller.
TEST_F(ContentOnGl, TheDrawerFontsDrawTrueTypeGlyphs) {
    const char* names[] = {"fonts\\tiresias12pt.vek_fnt", "fonts\\tiresias18pt.vek_fnt", "fonts\\tiresias24pt.vek_fnt"};
    const int pixels[] = {16, 24, 32};
    int lastWidth = 0;
    for (int i = 0; i < 3; ++i) {
        RefPtr<Font> font(FontManager::Get()->GetFont(names[i], true));
        font->Release();
        ASSERT_TRUE(VekCast<TTFFreeTypeFont>(font.Get())) << names[i];
        BeginFrame(0xFF000000u);
        const int baseline = 100;
        font->RenderText(10, f32(baseline), 0, "Welcome, Player!", Color(0xFFFFFFFFu));
        const Lit lit = Measure(ReadPixels());
        EXPECT_TRUE(Graphics::EndRendering());
        EXPECT_GT(lit.m_Count, 20 * pixels[i]) << names[i];
        EXPECT_GE(lit.m_Top, baseline - pixels[i]) << names[i];
        EXPECT_LE(lit.m_Top, baseline - pixels[i] / 2) << names[i];
        EXPECT_LE(lit.m_Bottom, baseline + pixels[i] / 3) << names[i];
        EXPECT_GT(lit.m_Right - lit.m_Left, lastWidth) << names[i];
        lastWidth = lit.m_Right - lit.m_Left;
    }
}

// The cursor sprite is drawn with its tip at the point it is drawn at.
TEST_F(ContentOnGl, TheCursorPointsFromItsHotSpot) {
    RefPtr<Texture> skin(TextureManager::Get()->GetResource("textures\\launcher_gui.tex", true));
    skin->Release();
    BeginFrame(0xFF000000u);
    skin->BlitSprite(200, 60, 9, 0, Color(0xFFFFFFFFu));
    const Lit lit = Measure(ReadPixels());
    EXPECT_TRUE(Graphics::EndRendering());
    const SpriteEntry* cursor = skin->GetSprite(9);
    EXPECT_GT(lit.m_Count, 40);
    EXPECT_GE(lit.m_Left, 200 - cursor->m_HotX - 1);
    EXPECT_LE(lit.m_Left, 200 + 2);
    EXPECT_GE(lit.m_Top, 60 - cursor->m_HotY - 1);
    EXPECT_LE(lit.m_Top, 60 + 2);
}

}  // namespace
