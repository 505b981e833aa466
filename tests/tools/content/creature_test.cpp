// The creatures the build made, loaded through the hierarchy manager and
// drawn on the OpenGL device (offscreen) in their 16 directions, and the
// builder's checks of creatures, effects, the monster table and the level's
// sound set on small damaged sources.
//
// VEK_CREATURE_PNG=<folder> writes one picture of each creature's 16
// directions there (sheet order: direction 0 to 15, two rows of eight).

#include "engine/animation/hier_body_part.h"
#include "engine/animation/hier_element.h"
#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/animation/hier_manager.h"
#include "engine/core/files/pac_package.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/resources/matrix_manager.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/textures/texture.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/lightning_fx.h"
#include "engine/particles/particle_effect.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "tests/engine/graphics/graphics_fixture.h"
#include "tests/support/test_support.h"
#include "tests/tools/content/content_errors.h"
#include "tools/content/creature_source.h"
#include "tools/content/effect_source.h"
#include "tools/content/game_content_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

namespace {

using namespace Vek;
namespace fs = std::filesystem;

constexpr int kCell = 160, kCellHeight = 220;

struct Creature {
    const char* m_Path;
    // The states its code switches.
    std::vector<const char*> m_States;
    // Parts its code moves or shows by name.
    std::vector<const char*> m_Parts;
};

const std::vector<const char*> kCommonStates = {"default",    "stand",  "walk",    "attack",  "death",   "poison_on",
                                                "poison_off", "ice_on", "ice_off", "slow_on", "slow_off"};
const std::vector<const char*> kLooks = {"attack_normal", "attack_fire", "attack_ice", "attack_poison", "attack_epic"};

std::vector<const char*> With(std::vector<const char*> a, const std::vector<const char*>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Creature> Heroes() {
    std::vector<Creature> heroes;
    const std::vector<const char*> warrior = {
        "war1_arm_sword",    "war1_arm_right",    "war1_sword",       "war1_arm_left",     "war1_shield",
        "sword_glow_ice_1",  "sword_glow_fire_1", "sword_glow_ice_2", "sword_glow_fire_2", "sword_glow_ice_3",
        "sword_glow_fire_3", "war1_legs",         "war1_torso",       "war1_head"};
    const std::vector<const char*> rogue = {"arch1_arm_right", "arch1_arm_left", "arm_right_def", "arm_left_def",
                                            "arch1_bow",       "arch1_legs",     "arch1_torso",   "arch1_head"};
    const std::vector<const char*> staff = {
        "staff_glow_w",     "staff_glow_w_2",    "staff_glow_n",      "staff_glow_ice", "staff_glow_ice_b",
        "staff_glow_ice_f", "staff_glow_fire_b", "staff_glow_fire_f", "staff_core",     "hourglass_staff"};
    const std::vector<const char*> mageStates = {"staff_el_on",       "staff_el_off", "staff_dispell_on",
                                                 "staff_dispell_off", "hourglass_on", "hourglass_off"};
    for (const char* path : {"char\\warrior1.vek", "char\\warrior2.vek", "char\\warrior3.vek", "char\\warrior4.vek"})
        heroes.push_back({path, With(kCommonStates, kLooks), warrior});
    for (const char* path : {"char\\archer1.vek", "char\\archer2.vek", "char\\archer3.vek"})
        heroes.push_back({path, With(With(kCommonStates, kLooks), {"bow_on", "bow_off"}),
                          With(rogue, {"arrow_glow_epic", "arrow_glow_poison", "arrow_glow_ice", "arrow_glow_fire"})});
    heroes.push_back({"char\\archer4.vek", With(With(kCommonStates, kLooks), {"bow_on", "bow_off"}),
                      With(rogue, {"attack_glow_epic", "attack_glow_poison", "attack_glow_ice", "attack_glow_fire"})});
    for (const char* path : {"char\\mage1.vek", "char\\mage2.vek", "char\\mage3.vek"})
        heroes.push_back({path, With(With(kCommonStates, kLooks), mageStates),
                          With(staff, {"mag3_arm_right", "mag3_stick", "mag3_arm_left"})});
    heroes.push_back({"char\\mage4.vek", With(With(kCommonStates, kLooks), mageStates),
                      With(staff, {"mag4_arm_right", "mag4_stick", "mag4_crystal", "mag4_arm_left"})});
    return heroes;
}

// One monster of each family: type 401 and the others' first shown types.
std::vector<Creature> Monsters() {
    const std::vector<const char*> states =
        With(kCommonStates, {"melee", "electric_on", "electric_off", "wings_open", "wings_close"});
    std::vector<Creature> monsters;
    for (const char* path :
         {"hierarchies\\monsters\\imp.vek", "hierarchies\\monsters\\goatling.vek", "hierarchies\\monsters\\wraith.vek",
          "hierarchies\\monsters\\skeleton.vek", "hierarchies\\monsters\\arachnid.vek",
          "hierarchies\\monsters\\zombie.vek", "hierarchies\\monsters\\gargoyle.vek", "hierarchies\\monsters\\duck.vek",
          "char\\angel.vek"})
        monsters.push_back({path, states, {}});
    monsters[1].m_Parts = {"head", "torso", "leg_0", "leg_1"};
    monsters[3].m_Parts = {"head", "torso", "leg_0", "leg_1"};
    monsters[6].m_Parts = {"legs", "legs_band", "torso", "pose_wings"};
    monsters[8].m_Parts = monsters[6].m_Parts;
    return monsters;
}

class Creatures : public VekTest::GlGraphics {
protected:
    void SetUp() override {
        m_Width = 8 * kCell;
        m_Height = 2 * kCellHeight;
        GlGraphics::SetUp();
        m_Package = new PacPackage((fs::path(VEK_PROGRAM_FOLDER) / "kry_demo.pac").string());
        Root::Get()->InsertObject(m_Package, kRootPackages, 0);
    }
    void TearDown() override {
        for (HierHierarchyInstance* i : m_Instances) delete i;
        if (HierarchyManager* m = HierarchyManager::GetIfExists()) {
            std::vector<Object*> left;
            m->EnumObjects(0, left);
            for (Object* h : left) m->RemoveObject(h);
        }
        Root::Get()->RemoveObject(m_Package, kRootPackages);
        GlGraphics::TearDown();
    }
    HierHierarchyInstance* Instance(HierHierarchy* h) {
        HierHierarchyInstance* i = h->CreateInstance();
        if (i) m_Instances.push_back(i);
        return i;
    }
    // The 16 directions side by side on a grey floor, each standing on the
    // foot point of its cell; the lit pixels of each cell.
    std::vector<int> DrawDirections(HierHierarchyInstance* inst, const std::string& png) {
        const std::vector<u32> px = DrawSheet(inst);
        if (const char* folder = std::getenv("VEK_CREATURE_PNG")) {
            fs::create_directories(folder);
            SavePng(px, (fs::path(folder) / png).string());
        }
        std::vector<int> lit;
        for (int d = 0; d < 16; ++d) {
            const int x = (d % 8) * kCell, y = (d / 8) * kCellHeight;
            lit.push_back(CountIn(px, x, y, x + kCell, y + kCellHeight,
                                  [](u32 c) { return (c & 0xFFFFFFu) != 0x3A3630u && (c & 0xFFFFFFu) != 0x303A36u; }));
        }
        return lit;
    }
    // The pixels of the 16 directions' cells.
    std::vector<u32> DrawSheet(HierHierarchyInstance* inst) {
        BeginFrame(0xFF3A3630u);
        std::vector<std::pair<f32, f32>> feet;
        for (u8 d = 0; d < 16; ++d) {
            const f32 x = f32((d % 8) * kCell + kCell / 2), y = f32((d / 8) * kCellHeight + kCellHeight - 30);
            inst->SetCurrentDir(d);
            inst->Update(0.0f, x, y);
            inst->Render(0, 0, Color(0xFFFFFFFFu), false, 1, x, y);
            inst->Render(0, 1, Color(0xFFFFFFFFu), false, 1, x, y);
        }
        const std::vector<u32> px = ReadPixels();
        EXPECT_TRUE(Graphics::EndRendering());
        return px;
    }
    static std::string PngName(const char* path) {
        std::string name = path;
        for (char& c : name)
            if (c == '\\') c = '_';
        return name.substr(0, name.size() - 4) + ".png";
    }

    PacPackage* m_Package = nullptr;
    std::vector<HierHierarchyInstance*> m_Instances;
    // Draws the prop's first n directions side by side from the built package
    // (kept as <png> where "VEK_CREATURE_PNG" names a folder): each cell's lit
    // pixels, empty when the prop is missing.
    std::vector<int> DrawDirections(const char* path, u8 n, const char* png) {
        std::vector<std::pair<u8, const char*>> looks;
        for (u8 d = 0; d < n; ++d) looks.emplace_back(d, nullptr);
        return DrawLooks(path, looks, png, nullptr);
    }
    // The prop drawn once a cell, each cell a direction and the state applied
    // before it (none: as it was); the lit pixels of each cell, and with
    // pixels given the whole picture.
    std::vector<int> DrawLooks(const char* path, const std::vector<std::pair<u8, const char*>>& looks, const char* png,
                               std::vector<u32>* pixels) {
        HierHierarchy* h = HierarchyManager::Get()->GetHierarchy(path, false);
        EXPECT_NE(h, nullptr) << path;
        if (!h) return {};
        HierHierarchyInstance* inst = Instance(h);
        EXPECT_NE(inst, nullptr) << path;
        if (!inst) return {};
        BeginFrame(0xFF3A3630u);
        for (size_t i = 0; i < looks.size(); ++i) {
            const auto& [d, state] = looks[i];
            EXPECT_LT(d, h->m_DirectionCount) << path;
            if (state) {
                EXPECT_TRUE(h->ApplyState(inst, state, 0)) << path << " has no state " << state;
            }
            const f32 x = f32(i * kCell + kCell / 2), y = f32(kCellHeight - 30);
            inst->SetCurrentDir(d);
            inst->Update(0.0f, x, y);
            for (u8 layer = 0; layer < 2; ++layer) inst->Render(0, layer, Color(0xFFFFFFFFu), false, 1, x, y);
        }
        const std::vector<u32> px = ReadPixels();
        EXPECT_TRUE(Graphics::EndRendering());
        if (const char* folder = std::getenv("VEK_CREATURE_PNG")) {
            fs::create_directories(folder);
            SavePng(px, (fs::path(folder) / png).string());
        }
        std::vector<int> lit;
        for (int i = 0; i < int(looks.size()); ++i)
            lit.push_back(CountIn(px, i * kCell, 0, (i + 1) * kCell, kCellHeight, Lit));
        if (pixels) *pixels = px;
        return lit;
    }
    static bool Lit(u32 c) { return (c & 0xFFFFFFu) != 0x3A3630u && (c & 0xFFFFFFu) != 0x303A36u; }
};

// Each hero rank and each monster family stands drawn from the art in all 16
// directions: each pair of neighbours shows one picture, and the pictures of
// facing south and north differ; it has the states and parts its code
// addresses, the reference points above its head, and the poses replace
// the stance.
TEST_F(Creatures, HeroesAndMonstersStandInSixteenDirections) {
    std::vector<Creature> all = Heroes();
    for (const Creature& m : Monsters()) all.push_back(m);
    for (const Creature& c : all) {
        SCOPED_TRACE(c.m_Path);
        HierHierarchy* h = HierarchyManager::Get()->GetHierarchy(c.m_Path, false);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->m_DirectionCount, 16);
        EXPECT_EQ(VekContent::HierarchyProblems(h, true), "");
        HierHierarchyInstance* inst = Instance(h);
        ASSERT_NE(inst, nullptr);
        const std::vector<int> lit = DrawDirections(inst, PngName(c.m_Path));
        for (int d = 0; d < 16; ++d) EXPECT_GT(lit[size_t(d)], 600) << "direction " << d << " draws nothing";
        // Wide figures reach a little into the next cell.
        for (int d = 0; d < 16; d += 2)
            EXPECT_NEAR(lit[size_t(d)], lit[size_t(d) + 1], lit[size_t(d)] / 25) << "directions " << d << ", " << d + 1;
        EXPECT_NE(lit[10], lit[2]) << "south and north";

        for (const char* state : c.m_States) EXPECT_TRUE(h->ApplyState(inst, state, 0)) << state;
        std::set<std::string> parts;
        for (HierBodyPart* p : h->BodyParts()) parts.insert(p->GetName());
        for (const char* part : c.m_Parts) EXPECT_TRUE(parts.count(part)) << part;
        // A gargoyle can be pointed at only while its "legs" show.
        if (parts.count("legs_band"))
            for (const char* state : {"default", "stand", "walk", "attack"}) {
                h->ApplyState(inst, state, 0);
                EXPECT_TRUE(inst->GetBodyPartEnabled("legs")) << state;
            }

        // Hearts above the top of the standing figure, stars above them.
        h->ApplyState(inst, "default", 0);
        inst->SetCurrentDir(10);
        inst->Update(0, 0, 0);
        Point2D_f32 hearts, stars;
        ASSERT_TRUE(inst->GetRefPointPosition("hearts", hearts));
        ASSERT_TRUE(inst->GetRefPointPosition("rp_stars", stars));
        const HierRect bounds = inst->GetBounds();
        EXPECT_LT(hearts.m_Y, bounds.m_Top + 4);
        EXPECT_GT(hearts.m_Y, bounds.m_Top - 40);
        EXPECT_LT(stars.m_Y, hearts.m_Y);
        EXPECT_GT(bounds.m_Bottom - bounds.m_Top, 40.0f);

        // The death pose replaces every part of the stance, shadow included.
        h->ApplyState(inst, "death", 0);
        for (HierBodyPart* p : h->BodyParts()) {
            const bool sprite = !p->Elements().empty() && VekCast<HierElementSprite>(p->Elements()[0]);
            if (!sprite) continue;
            const bool corpse = p->GetName().find("corpse") != VekString::npos;
            EXPECT_EQ(inst->GetBodyPartEnabled(p->GetName()), corpse) << p->GetName();
        }
    }
}

// The falling rock shows its three looks (whole, cracked, broken further)
// as the directions its code turns it to, each drawn and each its own.
TEST_F(Creatures, TheFallingRockHasALookForEachOfItsStages) {
    const std::vector<int> lit = DrawDirections("props\\avalange.vek", 3, "props_avalange.png");
    ASSERT_EQ(lit.size(), 3u);
    for (int d = 0; d < 3; ++d) EXPECT_GT(lit[size_t(d)], 600) << "look " << d << " draws nothing";
    EXPECT_NE(lit[0], lit[1]);
    EXPECT_NE(lit[1], lit[2]);
}

// The icicle's six shapes (its code draws one of them as its direction):
// each is drawn, the two wide clusters unlike the single spikes.
TEST_F(Creatures, TheIcicleHasALookForEachOfItsShapes) {
    const std::vector<int> lit = DrawDirections("props\\icicle.vek", 6, "props_icicle.png");
    ASSERT_EQ(lit.size(), 6u);
    for (int d = 0; d < 6; ++d) EXPECT_GT(lit[size_t(d)], 300) << "shape " << d << " draws nothing";
    EXPECT_NE(lit[0], lit[2]);
}

// The cook's pot stands whole until its code splits it: the state "split"
// shows it in two halves with the floor between them where the whole pot
// stands, and "default" brings the whole pot back.
TEST_F(Creatures, TheCookPotSplitsIntoTwoHalves) {
    std::vector<u32> px;
    const std::vector<int> lit =
        DrawLooks("props\\maze_cook_pot.vek", {{0, nullptr}, {0, "split"}, {0, "default"}}, "props_maze_cook_pot.png", &px);
    ASSERT_EQ(lit.size(), 3u);
    // Lit pixels of the columns dx0 to dx1 from the middle of a cell (the
    // split pot's shadow reaches into the next cell).
    auto lit_in = [&](int cell, int dx0, int dx1) {
        const int mid = cell * kCell + kCell / 2;
        return CountIn(px, mid + dx0, 0, mid + dx1, kCellHeight, Lit);
    };
    EXPECT_GT(lit_in(0, -60, 60), 4000) << "the whole pot draws next to nothing";
    EXPECT_GT(lit_in(1, -75, 75), lit_in(0, -60, 60) * 3 / 4) << "the halves lose much of the pot";
    EXPECT_EQ(lit_in(2, -60, 60), lit_in(0, -60, 60)) << "default does not bring the whole pot back";
    // Across the middle the whole pot is lit; the split one shows the floor
    // between two lit halves.
    EXPECT_GT(lit_in(0, -2, 3), 100);
    EXPECT_EQ(lit_in(1, -2, 3), 0);
    EXPECT_GT(lit_in(1, -25, -20), 100);
    EXPECT_GT(lit_in(1, 20, 25), 100);
}

// A new hero of each class has eyes where it shows its face (the south-east,
// south and south-west pictures, directions 8 to 13): its lids ("eyes")
// are hidden until shown, and shown they cover a few pixels of the face only.
TEST_F(Creatures, ANewHeroClosesItsEyesWhereItShowsItsFace) {
    for (const char* path : {"char\\warrior1.vek", "char\\archer1.vek", "char\\mage1.vek"}) {
        SCOPED_TRACE(path);
        HierHierarchy* h = HierarchyManager::Get()->GetHierarchy(path, false);
        ASSERT_NE(h, nullptr);
        HierHierarchyInstance* inst = Instance(h);
        ASSERT_NE(inst, nullptr);
        EXPECT_FALSE(inst->GetBodyPartEnabled("eyes"));
        const std::vector<u32> open = DrawSheet(inst);
        ASSERT_TRUE(inst->SetBodyPartShow("eyes", true, 0));
        const std::vector<u32> closed = DrawSheet(inst);
        for (int d = 0; d < 16; ++d) {
            const int x = (d % 8) * kCell, y = (d / 8) * kCellHeight;
            int changed = 0;
            for (int py = y; py < y + kCellHeight; ++py)
                for (int px = x; px < x + kCell; ++px)
                    changed += open[size_t(py) * size_t(m_Width) + size_t(px)] !=
                               closed[size_t(py) * size_t(m_Width) + size_t(px)];
            if (d >= 8 && d <= 13) {
                EXPECT_GE(changed, 4) << "direction " << d;
                EXPECT_LE(changed, 120) << "direction " << d;
            } else {
                EXPECT_EQ(changed, 0) << "direction " << d;
            }
        }
    }
}

// A winged figure beats its wings by its states: "wings_open" shows another
// picture of the stance in place of the figure, "wings_close" brings the
// figure back, and a pose after them shows neither.
TEST_F(Creatures, WingedFiguresFlapByTheirWingStates) {
    for (const char* path : {"char\\angel.vek", "hierarchies\\monsters\\gargoyle.vek"}) {
        SCOPED_TRACE(path);
        HierHierarchy* h = HierarchyManager::Get()->GetHierarchy(path, false);
        ASSERT_NE(h, nullptr);
        HierHierarchyInstance* inst = Instance(h);
        ASSERT_NE(inst, nullptr);
        ASSERT_TRUE(h->ApplyState(inst, "wings_open", 0));
        EXPECT_TRUE(inst->GetBodyPartEnabled("pose_wings"));
        EXPECT_FALSE(inst->GetBodyPartEnabled("torso"));
        EXPECT_FALSE(inst->GetBodyPartEnabled("legs_band"));
        const std::vector<int> open = DrawDirections(inst, "open_" + PngName(path));
        ASSERT_TRUE(h->ApplyState(inst, "wings_close", 0));
        EXPECT_FALSE(inst->GetBodyPartEnabled("pose_wings"));
        EXPECT_TRUE(inst->GetBodyPartEnabled("torso"));
        const std::vector<int> closed = DrawDirections(inst, "closed_" + PngName(path));
        int differing = 0;
        for (size_t d = 0; d < 16; ++d) {
            EXPECT_GT(open[d], 600) << "direction " << d;
            differing += open[d] != closed[d];
        }
        EXPECT_GE(differing, 8);
        ASSERT_TRUE(h->ApplyState(inst, "wings_open", 0));
        ASSERT_TRUE(h->ApplyState(inst, "walk", 0));
        EXPECT_FALSE(inst->GetBodyPartEnabled("pose_wings"));
        EXPECT_TRUE(inst->GetBodyPartEnabled("pose_walk"));
    }
}

// Every hierarchy the monster table names loads and draws in 16 directions.
TEST_F(Creatures, EveryMonsterOfTheTableIsDrawn) {
    std::set<std::string> paths;
    for (const auto& [entry, where] : m_Package->GetTable().m_Entries)
        if (VekContent::IsCreatureEntry(entry) && entry.size() > 4 && entry.compare(entry.size() - 4, 4, ".vek") == 0)
            paths.insert(entry);
    EXPECT_GE(paths.size(), 12u + 8u);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        HierHierarchy* h = HierarchyManager::Get()->GetHierarchy(path, false);
        ASSERT_NE(h, nullptr);
        HierHierarchyInstance* inst = Instance(h);
        ASSERT_NE(inst, nullptr);
        const std::vector<int> lit = DrawDirections(inst, PngName(path.c_str()));
        for (int d = 0; d < 16; ++d) EXPECT_GT(lit[size_t(d)], 300) << "direction " << d;
    }
}

// Every sprite number the level, its objects and the creatures draw from the
// three sheets is a picture of its own (the sheets fill the numbers nobody
// draws with an empty 8 x 8 one); so is every drop picture the cards table
// names and every skill icon of the skills table, and no skill icon takes a
// number the game draws something else with (the ring of stars over a
// stunned hero showed a skill's icon).
TEST_F(Creatures, EverySpriteTheGameDrawsIsInItsSheet) {
    std::vector<u32> dungeon = {5,   6,   11,  12,  13,  14,  18,  21,  22,  23,  24,  41,  168, 169, 171, 172, 173,
                                174, 193, 194, 195, 196, 223, 238, 255, 384, 388, 391, 480, 530, 531, 551, 560, 669};
    // The stars the stunned hero catches, and their glow.
    dungeon.insert(dungeon.end(), {351, 352});
    // The ring of stars over a stunned creature.
    const std::pair<u32, u32> ranges[] = {{25, 40},   {66, 68},   {85, 96},   {113, 132}, {141, 142},
                                          {147, 154}, {155, 166}, {188, 192}, {528, 529}, {259, 262},
                                          {353, 367}, {426, 437}, {456, 458}, {459, 473}, {475, 478},
                                          {554, 557}, {649, 657}, {700, 703}, {332, 350}};
    for (const auto& [first, last] : ranges)
        for (u32 n = first; n <= last; ++n) dungeon.push_back(n);
    const std::set<u32> drawn(dungeon.begin(), dungeon.end());
    RefPtr<DataMatrix> cards(MatrixManager::Get()->GetResource("data\\kryvane_cards.csv", true));
    cards->Release();
    const s32 dspr = cards->GetCol("DSpr");
    ASSERT_GE(dspr, 0);
    for (s32 row = 1; row < cards->GetRowCount(); ++row) {
        // The drop and its shadow.
        dungeon.push_back(u32(cards->GetInt(row, dspr)));
        dungeon.push_back(u32(cards->GetInt(row, dspr)) + 1);
    }
    // The icon of every skill's bubble.
    RefPtr<DataMatrix> skills(MatrixManager::Get()->GetResource("data\\kryvane_skills.csv", true));
    skills->Release();
    const s32 spr = skills->GetCol("Spr");
    ASSERT_GE(spr, 0);
    for (s32 row = 1; row < skills->GetRowCount(); ++row) {
        const u32 icon = u32(skills->GetInt(row, spr));
        EXPECT_EQ(drawn.count(icon), 0u) << "the icon of skill row " << row << " is sprite " << icon
                                         << ", which the game draws for something else";
        dungeon.push_back(icon);
    }
    const std::vector<u32> effects = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 26, 130, 131};
    std::vector<u32> gui = {6, 103, 250, 251, 256, 330, 544, 802, 856, 875, 900, 1056, 1066, 1067, 1190};
    for (const auto& [first, last] : {std::pair(1200u, 1223u), std::pair(1300u, 1312u), std::pair(556u, 567u),
                                      std::pair(890u, 897u), std::pair(1006u, 1014u)})
        for (u32 n = first; n <= last; ++n) gui.push_back(n);
    for (const auto& [sheet, numbers] :
         {std::pair("textures\\dungeon.tex", dungeon), std::pair("textures\\effects.tex", effects),
          std::pair("textures\\gui_kry.tex", gui)}) {
        RefPtr<Texture> t(TextureManager::Get()->GetResource(sheet, true));
        t->Release();
        ASSERT_TRUE(t) << sheet;
        for (u32 n : numbers) {
            const SpriteEntry* e = t->GetSprite(n);
            ASSERT_NE(e, nullptr) << sheet << " " << n;
            EXPECT_TRUE(e->Width() > 8 || e->Height() > 8) << sheet << " draws sprite " << n << " empty";
        }
    }
}

// The charge cone is turned by the hero's facing from pointing down: its
// hotspot is the middle of its top edge and it runs down from there.
TEST_F(Creatures, TheChargeConePointsDownFromItsHotspot) {
    RefPtr<Texture> t(TextureManager::Get()->GetResource("textures\\dungeon.tex", true));
    t->Release();
    ASSERT_TRUE(t);
    const SpriteEntry* cone = t->GetSprite(458);
    ASSERT_NE(cone, nullptr);
    EXPECT_EQ(cone->m_HotX, s16(cone->Width() / 2));
    EXPECT_EQ(cone->m_HotY, 0);
    EXPECT_GT(cone->Height(), cone->Width());
}

// A straight bolt laid with the package's beam is lit all along its middle
// (the bolt lays the texture's width across the ribbon and repeats its
// height along it).
TEST_F(Creatures, ALightningBoltIsLitAlongItsWholeLength) {
    LightningPreset preset;
    ASSERT_TRUE(preset.m_Texture);
    preset.m_WidthNoiseAmount = 0;
    preset.m_WobbleAmplitude = 0;
    preset.m_KinkCount = 0;
    preset.m_InitialReveal = 1;
    VekLightningFX::AddPreset(preset, "beam check");
    const f32 y = f32(m_Height / 2), x1 = f32(m_Width - 20);
    RefPtr<VekLightningFX> bolt(new VekLightningFX("bolt", "beam check", 20, y, (20 + x1) / 2, y, x1, y));
    BeginFrame(0xFF000000u);
    bolt->Render(0);
    const std::vector<u32> px = ReadPixels();
    EXPECT_TRUE(Graphics::EndRendering());
    VekLightningFX::ErasePreset("beam check");
    if (const char* folder = std::getenv("VEK_CREATURE_PNG")) SavePng(px, (fs::path(folder) / "bolt.png").string());
    // The tapered ends aside.
    int dark = 0;
    for (int x = m_Width / 8; x < m_Width * 7 / 8; ++x) {
        const u32 c = px[size_t(m_Height / 2) * size_t(m_Width) + size_t(x)];
        dark += std::min({(c >> 16) & 255u, (c >> 8) & 255u, c & 255u}) < 128u;
    }
    EXPECT_EQ(dark, 0) << "pixels of the bolt's middle line left dark";
}

// A swing leaves the level only once its effect is over, so the effect it
// carries plays once and ends.
TEST_F(Creatures, TheSwingsEffectEnds) {
    RefPtr<ParticleEffect> effect(EffectManager::Get()->GetEffect("effects\\shadow_sword.vek", true));
    effect->Release();
    ASSERT_TRUE(effect);
    auto inst = std::make_unique<EffectInstanceBase>();
    inst->SetEffect(effect.Get());
    for (int k = 0; k < 180; ++k) inst->Update(1.0f / 60, 0, 100, 100, 0, 1);
    EXPECT_TRUE(inst->IsFinished());
    EXPECT_EQ(inst->GetParticleCount(), 0u);
}

// Every particle effect of the package, played alone for a quarter of a
// second in the middle of the screen, shows particles (a neighbour's spill
// can neither hide nor stand in for an empty effect, and each plays from the
// same random draws, whatever effects the package holds before it).
TEST_F(Creatures, EveryEffectShowsParticles) {
    std::vector<std::string> paths;
    for (const auto& [entry, where] : m_Package->GetTable().m_Entries)
        if (entry.rfind("effects\\", 0) == 0) paths.push_back(entry);
    ASSERT_GE(paths.size(), 60u);
    const f32 x = f32(m_Width / 2), y = f32(m_Height * 2 / 3);
    const RandomEngine draws = GetRandomEngine();
    for (const std::string& path : paths) {
        RefPtr<ParticleEffect> effect(EffectManager::Get()->GetEffect(path, true));
        effect->Release();
        ASSERT_TRUE(effect) << path;
        BeginFrame(0xFF202020u);
        GetRandomEngine().Seed(1);
        auto inst = std::make_unique<EffectInstanceBase>();
        inst->SetEffect(effect.Get());
        for (int k = 0; k < 15; ++k) inst->Update(1.0f / 60, 0, x, y, 0, 1);
        inst->FlushPendingUpdate(0, x, y, 0, 1);
        const std::vector<u32> px = ReadPixels();
        EXPECT_TRUE(Graphics::EndRendering());
        const int shown = CountIn(px, 0, 0, m_Width, m_Height, [](u32 c) { return (c & 0xFFFFFFu) != 0x202020u; });
        if (const char* folder = std::getenv("VEK_CREATURE_PNG")) {
            std::string name = path.substr(8);
            for (char& c : name) c = c == '\\' || c == '/' ? '_' : c;
            SavePng(px, (fs::path(folder) / ("effect_" + name + ".png")).string());
        }
        EXPECT_GT(shown, 10) << path << " shows nothing";
    }
    GetRandomEngine() = draws;
}

}  // namespace
