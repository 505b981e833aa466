// The builder's checks of the game's creatures, effects, monster table,
// cards, sound set, the HUD's and screens' sprites and the HUD's texts, on
// small sources made in the test: each fault fails the build with a message
// that names it.

#include "engine/animation/hier_body_part.h"
#include "engine/animation/hier_element.h"
#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_manager.h"
#include "engine/core/files/folder_package.h"
#include "engine/core/files/pac_package.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/texture.h"
#include "engine/graphics/textures/texture_manager.h"
#include "game/cards/kry_card_params.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/gui/look/kry_screen_assets.h"
#include "tests/engine/graphics/graphics_fixture.h"
#include "tests/support/test_support.h"
#include "tests/tools/content/content_errors.h"
#include "tools/content/creature_source.h"
#include "tools/content/effect_source.h"
#include "tools/content/game_content_checks.h"
#include "tools/content/package_builder.h"
#include "tools/content/validation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

namespace {

using namespace Vek;
namespace fs = std::filesystem;

class CreatureChecks : public VekTest::RecordingGraphics {
protected:
    void SetUp() override {
        RecordingGraphics::SetUp();
        ASSERT_TRUE(Start(VekTest::WindowedSettings(1024, 768)));
        // The engine's warnings fail a package, as in the tool.
        VekContent::StartLogWatch();
        VekContent::TakeLoggedProblems();
        m_Stage = new FolderPackage((m_Dir.Path() / "stage").string());
        Root::Get()->InsertObject(m_Stage, kRootPackages, 0);
    }
    void TearDown() override {
        Root::Get()->RemoveObject(m_Stage, kRootPackages);
        VekContent::StopLogWatch();
        RecordingGraphics::TearDown();
    }
    VekContent::Context Context() {
        return VekContent::Context(m_Dir.Path() / "content", VEK_ART_FOLDER, m_Dir.Path() / "stage");
    }
    // A package of the description; what the builder reported when it failed.
    std::string BuildFails(const std::string& description) {
        VekContent::PackageJob job;
        job.m_Content = m_Dir.Path() / "content";
        job.m_Art = VEK_ART_FOLDER;
        job.m_Stage = m_Dir.Path() / "pack_stage";
        job.m_Cache = m_Dir.Path() / "cache";
        job.m_Archive = m_Dir.Path() / "out" / "game.pac";
        fs::create_directories(job.m_Archive.parent_path());
        m_Dir.Write("content/package.txt", description);
        const size_t before = m_Errors.Text().size();
        if (VekContent::BuildPackage(job)) return "";
        EXPECT_FALSE(fs::exists(job.m_Archive));
        return m_Errors.Since(before);
    }

    VekTest::TempDir m_Dir;
    VekTest::ContentErrors m_Errors;
    Package* m_Stage = nullptr;
};

// A hierarchy of n directions with a body sprite in each and the named
// reference points, plus a part of the given name.
RefPtr<HierHierarchy> Figure(u32 n, const std::vector<const char*>& points, const char* extra) {
    RefPtr<HierHierarchy> h(new HierHierarchy("figure"));
    h->m_DirectionCount = s32(n);
    for (u32 d = 0; d < n; ++d) h->InsertObject(new HierDirection, HierHierarchy::kDirectionsGroup, 1);
    auto add = [&](HierBodyPart* part, const std::function<HierElement*(u32)>& make) {
        h->InsertObject(part, HierHierarchy::kBodyPartsGroup, 1);
        for (u32 d = 0; d < n; ++d) {
            HierElement* e = make(d);
            part->InsertObject(e, HierBodyPart::kElementsGroup, 1);
            h->Directions()[d]->InsertObject(e, HierDirection::kElementsGroup, 1);
        }
    };
    add(new HierBodyPart("torso"), [](u32 d) { return new HierElementSprite("torso_" + std::to_string(d)); });
    for (const char* p : points)
        add(new HierBodyPartRefPoint(p), [p](u32 d) { return new HierElementRefPoint(p + std::to_string(d)); });
    if (extra)
        add(new HierBodyPart(extra), [extra](u32 d) { return new HierElementSprite(extra + std::to_string(d)); });
    return h;
}

TEST_F(CreatureChecks, CreatureHierarchiesNeedSixteenDirectionsTheirPointsAndDigitedLegs) {
    struct Case {
        u32 m_Directions;
        std::vector<const char*> m_Points;
        const char* m_Part;
        bool m_Creature;
        const char* m_Problem;  // null: none
    } cases[] = {
        {16, {"hearts", "rp_stars"}, "leg_0", true, nullptr},
        {8, {"hearts", "rp_stars"}, nullptr, true, "has 8 directions that draw the creature; a creature needs 16"},
        {16, {"hearts"}, nullptr, true, "lacks the reference point rp_stars"},
        {16, {"rp_stars"}, nullptr, true, "lacks the reference point hearts"},
        {16, {"hearts", "rp_stars"}, "leg_left", true, "part leg_left: a part named leg_ goes on with the leg's digit"},
        {16, {"hearts", "rp_stars"}, "leg_", true, "part leg_: a part named leg_ goes on"},
        // A prop needs neither directions nor points, but its legs are legs too.
        {1, {}, nullptr, false, nullptr},
        {1, {}, "leg_x", false, "part leg_x"},
    };
    for (const Case& c : cases) {
        const std::string problems =
            VekContent::HierarchyProblems(Figure(c.m_Directions, c.m_Points, c.m_Part).Get(), c.m_Creature);
        if (!c.m_Problem)
            EXPECT_EQ(problems, "") << c.m_Directions;
        else
            EXPECT_NE(problems.find(c.m_Problem), std::string::npos) << problems;
    }
    EXPECT_TRUE(VekContent::IsCreatureEntry("char\\mage2.vek"));
    EXPECT_TRUE(VekContent::IsCreatureEntry("hierarchies\\monsters\\duck.vek"));
    EXPECT_FALSE(VekContent::IsCreatureEntry("props\\brazier1.vek"));
}

TEST_F(CreatureChecks, EffectsWithoutAnEmitterThatEmitsFailNamingTheEffect) {
    struct Case {
        const char* m_Source;
        const char* m_Message;
    } cases[] = {
        {"effect effects\\empty.vek time=1\n", "effects\\empty.vek: has no emitter that emits particles"},
        {"effect effects\\quiet.vek\n  radial 1 life=1,2\n", "the emitter needs rate= or burst="},
        {"effect effects\\shut.vek\n  radial 1 rate=5 window=0.5,0.5\n", "bad window=0.5,0.5"},
        {"effect effects\\x.vek\n  radial 0 rate=5\n", "radial: bad sprites '0'"},
        {"  radial 1 rate=5\n", "an emitter outside an effect"},
        {"effect effects\\y.vek\n  cone 1 rate=5\n", "'cone' is neither effect, radial, rect nor poly"},
    };
    for (const Case& c : cases) {
        m_Dir.Write("content/bad.fx", c.m_Source);
        VekContent::Context ctx = Context();
        const size_t before = m_Errors.Text().size();
        EXPECT_FALSE(VekContent::BuildEffectSet(ctx, "bad.fx")) << c.m_Source;
        const std::string errors = m_Errors.Since(before);
        EXPECT_NE(errors.find(c.m_Message), std::string::npos) << c.m_Source << errors;
    }
    m_Dir.Write("content/good.fx",
                "effect effects\\a.vek time=0.5 loops=0\n  radial 2 burst=8 life=0.2,0.4 speed=50,90\n"
                "effect effects\\b.vek\n  rect 1-3 rate=10 rect=20,5 vel=0,-30 name=dust\n");
    VekContent::Context ctx = Context();
    ASSERT_TRUE(VekContent::BuildEffectSet(ctx, "good.fx")) << m_Errors.Text();
    EXPECT_EQ(ctx.Entries(), (std::vector<VekString>{"effects\\a.vek", "effects\\b.vek"}));
}

TEST_F(CreatureChecks, EverySoundCategoryOfTheLevelNeedsAFile) {
    std::map<s32, std::vector<VekString>> files;
    KryDungeonBase::ForEachSoundFile([&](s32 c, u8, const VekString& path) { files[c].push_back(path); });
    ASSERT_GE(files.size(), 80u);
    VekContent::Context ctx = Context();
    // The first file of every category but the footsteps of skeletons (15).
    for (const auto& [category, paths] : files) {
        if (category != 15) {
            ASSERT_TRUE(ctx.Write(paths.front(), "ogg"));
        }
    }
    const size_t before = m_Errors.Text().size();
    EXPECT_FALSE(VekContent::CheckDungeonSoundSet(ctx));
    const std::string errors = m_Errors.Since(before);
    EXPECT_NE(errors.find("sound category 15: has no file"), std::string::npos) << errors;
    EXPECT_NE(errors.find("sound_kry\\skel_footstep4.ogg"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("sound category 14"), std::string::npos) << errors;
    ASSERT_TRUE(ctx.Write(files[15].back(), "ogg"));
    EXPECT_TRUE(VekContent::CheckDungeonSoundSet(ctx));
}

// The gossip table names only pictures and voices the package makes (a
// picture may be none): a row whose picture, first paragraph's voice or
// bestiary voice is missing fails the build, naming the row.
TEST_F(CreatureChecks, TheGossipTableNamesOnlyPicturesAndVoicesThatExist) {
    auto voice = [](const char* entry) {
        return "copy " + std::string(entry) + " art:fantasycore/soundfx/npcs/female_merchant_01.ogg\n";
    };
    m_Dir.Write("content/pic.sprites", "width 64\ncount 2\n1  8 8 4 4 : ellipse FFFFFFFF\n");
    m_Dir.Write("content/g.csv",
                "gossip;id;audio;image;mst_family;\n"
                "0;0;voices\\g_0.ogg;textures\\gossip_0.tex;0;\n"
                "1;1;voices\\g_1.ogg;textures\\gossip_9.tex;0;\n"
                "2;2;voices\\g_2.ogg;;0;\n"
                "3;3;voices\\g_3.ogg;;4;\n");
    const std::string base = "sheet textures\\gossip_0.tex pic.sprites\ncopy data\\kryvane_gossip.csv g.csv\n" +
                             voice("voices\\g_0_0.ogg") + voice("voices\\g_1_0.ogg") + voice("voices\\g_3_0.ogg");
    const std::string errors = BuildFails(base);
    for (const char* fault : {"row 1, column image: names textures\\gossip_9.tex, which does not exist",
                              "row 2, column audio: names voices\\g_2_0.ogg, which does not exist",
                              "row 3, column audio: names voices\\g_3.ogg, which does not exist"})
        EXPECT_NE(errors.find(std::string("data\\kryvane_gossip.csv, ") + fault), std::string::npos) << fault << errors;
    EXPECT_EQ(errors.find("row 0"), std::string::npos) << errors;
    EXPECT_EQ(BuildFails(base + "sheet textures\\gossip_9.tex pic.sprites\n" + voice("voices\\g_2_0.ogg") +
                         voice("voices\\g_3.ogg")),
              "");
}

// The paged tutorials' pictures: one shared by two sections, or one that
// shows nothing, fails the package naming the sheet; pictures of their own pass.
TEST_F(CreatureChecks, EveryTutorialSectionShowsAPictureOfItsOwn) {
    auto picture = [&](const char* name, const char* layers) {
        m_Dir.Write(std::string("content/") + name, std::string("width 64\ncount 2\n1  16 12 8 6 : ") + layers + "\n");
    };
    picture("scroll.sprites", "fill FF3A2C1C | at 4 4 8 4 fill FFE8D8B0");
    picture("goblin.sprites", "fill FF2A2418 | at 6 2 4 8 ellipse FF60A040");
    picture("empty.sprites", "fill 00000000");
    const std::string base = "sheet textures\\tut\\100_0.tex scroll.sprites\nsheet textures\\tut\\100_1.tex goblin.sprites\n";
    EXPECT_EQ(BuildFails(base), "");
    const std::string shared = BuildFails(base + "sheet textures\\tut\\107_0.tex goblin.sprites\n");
    EXPECT_NE(shared.find("textures\\tut\\107_0.tex: shows the same picture as textures\\tut\\100_1.tex"),
              std::string::npos)
        << shared;
    const std::string blank = BuildFails(base + "sheet textures\\tut\\105_1.tex empty.sprites\n");
    EXPECT_NE(blank.find("textures\\tut\\105_1.tex: shows no picture"), std::string::npos) << blank;
    // The same picture elsewhere than among the tutorials' is no fault.
    EXPECT_EQ(BuildFails(base + "sheet textures\\gossip_0.tex goblin.sprites\n"), "");
}

// A monster built from the art's zombie in a package of its own, with the
// effects its hierarchy shows: it loads back and passes the creature checks;
// a monster table that names a hierarchy the package lacks fails it, naming
// the row.
TEST_F(CreatureChecks, MonstersLoadBackAndTheTableNamesOnlyHierarchiesThatExist) {
    m_Dir.Write("content/fx.fx",
                "effect effects\\status_poison.vek\n  radial 1 rate=4\n"
                "effect effects\\status_ice.vek\n  radial 1 rate=4\n"
                "effect effects\\status_electric.vek\n  radial 1 rate=4\n");
    m_Dir.Write("content/fx.sprites", "width 64\ncount 2\n1  8 8 4 4 : ellipse FFFFFFFF\n");
    const std::string base =
        "sheet textures\\effects.tex fx.sprites\neffects fx.fx\n"
        "monster hierarchies\\monsters\\z.vek art:fantasycore/animations/enemies/zombie.txt\n";
    EXPECT_EQ(BuildFails(base), "");

    m_Dir.Write("content/m.csv",
                "monster;ID;hier;\n601;601;hierarchies\\monsters\\z.vek;\n"
                "602;602;hierarchies\\monsters\\gone.vek;\n");
    const std::string errors = BuildFails(base + "copy data\\kryvane_monsters.csv m.csv\n");
    EXPECT_NE(errors.find("data\\kryvane_monsters.csv, row 602, column hier: names hierarchies\\monsters\\gone.vek, "
                          "which does not exist"),
              std::string::npos)
        << errors;
    EXPECT_EQ(errors.find("row 601"), std::string::npos) << errors;
    // A boss's stage as well.
    m_Dir.Write("content/b.csv", "stage;BID;hier;\n1001;1;hierarchies\\bosses\\gone.vek;\n");
    const std::string bosses = BuildFails(base + "copy data\\kryvane_bosses.csv b.csv\n");
    EXPECT_NE(bosses.find("data\\kryvane_bosses.csv, row 1001, column hier: names hierarchies\\bosses\\gone.vek, "
                          "which does not exist"),
              std::string::npos)
        << bosses;

    // Without its status effects the monster does not load cleanly.
    const std::string missing =
        BuildFails("monster hierarchies\\monsters\\z.vek art:fantasycore/animations/enemies/zombie.txt\n");
    EXPECT_NE(missing.find("hierarchies\\monsters\\z"), std::string::npos) << missing;

    EXPECT_NE(BuildFails("monster hierarchies\\monsters\\z.vek art:fantasycore/animations/enemies/zombie.txt "
                         "rig=snake\n")
                  .find("monster: unknown rig snake"),
              std::string::npos);
    EXPECT_NE(BuildFails("hero char\\x.vek bard 0 head=head_short\n").find("hero: unknown class bard"),
              std::string::npos);
}

// A hero is cut from the art's male body or, with "body=female", from the
// female one, whose layers are its own (only she has long hair).
TEST_F(CreatureChecks, AHeroStandsOnTheMaleOrTheFemaleBody) {
    m_Dir.Write("content/fx.fx",
                "effect effects\\status_poison.vek\n  radial 1 rate=4\n"
                "effect effects\\status_ice.vek\n  radial 1 rate=4\n"
                "effect effects\\status_electric.vek\n  radial 1 rate=4\n");
    m_Dir.Write("content/fx.sprites", "width 64\ncount 2\n1  8 8 4 4 : ellipse FFFFFFFF\n");
    const std::string base = "sheet textures\\effects.tex fx.sprites\neffects fx.fx\nhero char\\archer1.vek rogue 0 ";
    const std::string layers =
        "head=head_long chest=leather_chest hands=cloth_gloves legs=cloth_pants feet=leather_boots main=longbow\n";
    EXPECT_EQ(BuildFails(base + "body=female " + layers), "");
    EXPECT_NE(BuildFails(base + layers).find("male/head_long"), std::string::npos) << "the male body has none";
    EXPECT_NE(BuildFails(base + "body=elf " + layers).find("hero: body is male or female, not elf"), std::string::npos);
}

// Every skill that a row of the monster or bosses table names is one the
// monsters cast, and each type the skill summons has its row.
TEST_F(CreatureChecks, TheTablesNameOnlySkillsTheMonstersCastAndSummonTypesWithRows) {
    m_Dir.Write("content/fx.fx",
                "effect effects\\status_poison.vek\n  radial 1 rate=4\n"
                "effect effects\\status_ice.vek\n  radial 1 rate=4\n"
                "effect effects\\status_electric.vek\n  radial 1 rate=4\n");
    m_Dir.Write("content/fx.sprites", "width 64\ncount 2\n1  8 8 4 4 : ellipse FFFFFFFF\n");
    m_Dir.Write("content/m.csv",
                "monster;ID;hier;skills;on_trigger;\n"
                "601;601;hierarchies\\monsters\\z.vek;heal_1,sum_lnk_zomb_normal;telp;\n"
                "602;602;hierarchies\\monsters\\z.vek;heal_1,unused_32;;\n"
                "603;603;hierarchies\\monsters\\z.vek;;sum_lnk_cool_skels;\n");
    m_Dir.Write("content/b.csv",
                "stage;BID;hier;skills;on_trigger;\n1001;1;hierarchies\\monsters\\z.vek;sum_skel;do_nothing;\n");
    const std::string base =
        "sheet textures\\effects.tex fx.sprites\neffects fx.fx\n"
        "monster hierarchies\\monsters\\z.vek art:fantasycore/animations/enemies/zombie.txt\n"
        "copy data\\kryvane_monsters.csv m.csv\n";
    const std::string errors = BuildFails(base + "copy data\\kryvane_bosses.csv b.csv\n");
    for (const char* message :
         {"data\\kryvane_monsters.csv, row 602, column skills: names the skill unused_32, which no monster can cast",
          "data\\kryvane_monsters.csv, row 603, column on_trigger: the skill sum_lnk_cool_skels summons type 406, "
          "which has no row in data\\kryvane_monsters.csv",
          "data\\kryvane_bosses.csv, row 1001, column skills: the skill sum_skel summons type 401"})
        EXPECT_NE(errors.find(message), std::string::npos) << errors;
    EXPECT_EQ(errors.find("row 601"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("do_nothing"), std::string::npos) << errors;
}

// Every card of the cards table has its picture, and the string files of a
// package that holds the cards' texts give each card its four texts; a card
// without them fails the build, naming the card and what it lacks.
// The texts of the cards a cards table names: each card's own, every
// magic property's words and line, and the card tooltips' fixed lines.
std::string CardTexts(const std::vector<u32>& ids) {
    std::string t = "## Cards\n";
    for (u32 id : ids)
        for (const char* part : {"short", "name", "full", "ttip_desc_core", "name_gg"})
            t += "crd_" + std::to_string(id) + "_" + part + " = \"x\"\n";
    for (s32 kind = 0; *KryCardMagicParam::GetTooltipKey(kind); ++kind) {
        for (const char* gender : {"f", "m", "n"}) t += "crd_param_" + std::to_string(kind) + "_" + gender + " = \"x\"\n";
        t += std::string(KryCardMagicParam::GetTooltipKey(kind)) + " = \"x\"\n";
    }
    for (const char* const* key = KryCardWidget::kTooltipKeys; *key; ++key) t += std::string(*key) + " = \"x\"\n";
    return t;
}

TEST_F(CreatureChecks, EveryCardOfTheTableHasItsPictureAndTexts) {
    // Cards 0-2: sprite 1 is drawn, 2 is blank, 3 is missing (the sheet ends at 2).
    m_Dir.Write("content/icons.sprites",
                "width 64\ncount 3\n1  8 8 4 4 : fill FFC08040\n2  8 8 4 4 : fill 00000000\n");
    m_Dir.Write("content/c.csv", "id;Class;\n0;KryCard;\n1;KryCard;\n2;KryCard;\n");
    auto texts = [](const std::vector<u32>& ids) { return CardTexts(ids); };
    m_Dir.Write("content/t.utf8", texts({0, 2}) + "crd_1_short = \"x\"\ncrd_1_name = \"x\"\ncrd_1_full = \"x\"\n");
    const std::string base = "copy data\\kryvane_cards.csv c.csv\nsheet textures\\kry_card_icons.tex icons.sprites\n";
    const std::string errors = BuildFails(base + "copy kry_demo_cards.utf8 t.utf8\n");
    for (const char* message :
         {"data\\kryvane_cards.csv, card 1: has no picture: sprite 2 of textures\\kry_card_icons.tex shows nothing",
          "data\\kryvane_cards.csv, card 2: has no picture: sprite 3 of textures\\kry_card_icons.tex is missing",
          "data\\kryvane_cards.csv, card 1: has no text crd_1_ttip_desc_core in the string files of this package"})
        EXPECT_NE(errors.find(message), std::string::npos) << message << "\n" << errors;
    EXPECT_EQ(errors.find("card 0"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("crd_2_"), std::string::npos) << errors;

    // Every picture drawn and every text given: the package is made; a
    // package without the cards' string file is not asked for texts, nor one
    // with it but without a cards table (a translation built on its own).
    m_Dir.Write("content/icons.sprites", "width 64\ncount 4\nfiller 8 8 : fill FFC08040\n");
    m_Dir.Write("content/t.utf8", texts({0, 1, 2}));
    EXPECT_EQ(BuildFails(base + "copy kry_demo_cards.utf8 t.utf8\n"), "");
    EXPECT_EQ(BuildFails(base), "");
    EXPECT_EQ(BuildFails("copy kry_demo_cards.utf8 t.utf8\n"), "");
}

// A translation falls back to the English words it lacks, so the builder
// asks the cards' string file for every word a card's name and tooltip can
// take: its gender, each magic property's words and line, the title, full
// name, description, legend line and tooltip line of each legend its row
// names, and the fixed lines of the card tooltips.
TEST_F(CreatureChecks, EveryMagicAndLegendaryWordOfTheCardsHasItsText) {
    m_Dir.Write("content/c.csv", "id;Class;legends;\n0;KryCard;KryCardUniversalParam-45,KryCardParamPortalHaggle;\n"
                                 "1;KryCard;ZALGO!;\n");
    const std::string all = CardTexts({0, 1}) +
                            "crd_leg_45_short = \"x\"\ncrd_leg_45_full = \"x\"\ncrd_leg_45_desc = \"x\"\n"
                            "crd_leg_45_desc_core = \"x\"\ncrd_param_leg_45_tt = \"x\"\ncrd_leg_40_short = \"x\"\n"
                            "crd_leg_40_full = \"x\"\ncrd_leg_40_desc = \"x\"\ncrd_leg_40_desc_core = \"x\"\n"
                            "crd_param_leg_40_tt = \"x\"\n";
    const std::string package = "copy data\\kryvane_cards.csv c.csv\ncopy kry_demo_cards.utf8 t.utf8\n";
    m_Dir.Write("content/t.utf8", all);
    EXPECT_EQ(BuildFails(package), "");
    const std::string card0 = "data\\kryvane_cards.csv, card 0";
    struct Case {
        const char* m_Left;
        std::string m_Message;
    } cases[] = {
        {"crd_1_name_gg", "data\\kryvane_cards.csv, card 1: has no text crd_1_name_gg"},
        {"crd_param_7_n", "magic property 7: has no text crd_param_7_n"},
        {"crd_param_34_f", "magic property 34: has no text crd_param_34_f"},
        {"crd_param_dodge_tt", "magic property 2: has no text crd_param_dodge_tt"},
        {"crd_leg_45_full", card0 + ", legend 45: has no text crd_leg_45_full"},
        {"crd_leg_40_desc", card0 + ", legend 40: has no text crd_leg_40_desc"},
        {"crd_leg_45_desc_core", card0 + ", legend 45: has no text crd_leg_45_desc_core"},
        {"crd_level_ttip", "card tooltips: has no text crd_level_ttip"},
        {"crd_general_cooldown", "card tooltips: has no text crd_general_cooldown"},
        {"crd_param_leg_45_tt", card0 + ", legend 45: has no tooltip line crd_param_leg_45_...tt"},
    };
    for (const Case& c : cases) {
        std::string left;
        std::istringstream lines(all);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(std::string(c.m_Left) + " = ", 0) != 0) left += line + "\n";
        m_Dir.Write("content/t.utf8", left);
        const std::string errors = BuildFails(package);
        EXPECT_NE(errors.find(c.m_Message), std::string::npos) << c.m_Left << "\n" << errors;
        size_t failures = 0;
        for (size_t at = errors.find("has no"); at != std::string::npos; at = errors.find("has no", at + 1)) ++failures;
        EXPECT_EQ(failures, 1u) << c.m_Left << "\n" << errors;
    }
    // A legend's line by level is its tooltip line; a legend no class makes fails.
    m_Dir.Write("content/t.utf8", [&] {
        std::string t = all;
        t.replace(t.find("crd_param_leg_45_tt"), 19, "crd_param_leg_45_2_tt");
        return t;
    }());
    EXPECT_EQ(BuildFails(package), "");
    m_Dir.Write("content/c.csv", "id;Class;legends;\n0;KryCard;KryCardUniversalParam-45,KryCardParamNone;\n1;KryCard;;\n");
    const std::string errors = BuildFails(package);
    EXPECT_NE(errors.find(card0 + ": names the legend KryCardParamNone, which no class makes"), std::string::npos) << errors;
}

TEST_F(CreatureChecks, EveryBossOfTheTableHasItsName) {
    m_Dir.Write("content/b.csv", "stage;BID;\n1001;1;\n1002;1;\n");
    m_Dir.Write("content/names.utf8", "boss_1001_name = \"Bone King\"\n");
    const std::string base = "copy data\\kryvane_bosses.csv b.csv\ncopy kry_demo_common.utf8 names.utf8\n";
    const std::string errors = BuildFails(base);
    EXPECT_NE(errors.find("data\\kryvane_bosses.csv, boss 1002: has no text boss_1002_name"), std::string::npos)
        << errors;
    EXPECT_EQ(errors.find("boss 1001"), std::string::npos) << errors;
    m_Dir.Write("content/names.utf8", "boss_1001_name = \"Bone King\"\nboss_1002_name = \"Bone King\"\n");
    // (The table's other checks may still fail this small table.)
    const std::string named = BuildFails(base);
    EXPECT_EQ(named.find("boss_100"), std::string::npos) << named;
}

// Counts of a text in the builder's report.
size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Each sheet the HUD and the screens draw from, every sprite filled: a
// sprite of theirs that is blank or beyond the sheet's count fails the
// build naming the widget, the sprite and the sheet, once.
TEST_F(CreatureChecks, EverySpriteTheHudAndTheScreensDrawIsOnItsSheet) {
    struct Sheet {
        const char* m_Entry;
        const char* m_Source;
        u32 m_Count;
    };
    const Sheet sheets[] = {{"textures\\gui_kry.tex", "gui.sprites", 1316},
                            {"textures\\dungeon.tex", "dungeon.sprites", 228},
                            {"textures\\effects.tex", "effects.sprites", 35},
                            {"textures\\selscreen.tex", "selscreen.sprites", 2},
                            {"textures\\launcher_gui.tex", "launcher.sprites", 138}};
    // The sheets with one sprite blank, or one sheet's count lowered.
    auto write = [&](const std::string& blankIn, u32 blank, const std::string& shortIn, u32 count) {
        std::string package = "check_screens\n";
        for (const Sheet& sheet : sheets) {
            std::string source = "width 512\ncount " + std::to_string(sheet.m_Source == shortIn ? count : sheet.m_Count) +
                                 "\nfiller 4 4 : fill FFC08040\n";
            if (sheet.m_Source == blankIn) source += std::to_string(blank) + "  4 4 2 2 : fill 00000000\n";
            m_Dir.Write(std::string("content/") + sheet.m_Source, source);
            package += std::string("sheet ") + sheet.m_Entry + " " + sheet.m_Source + "\n";
        }
        return package;
    };
    // Every sprite there: only the frame files the screens import are missing.
    const std::string whole = BuildFails(write("", 0, "", 0));
    EXPECT_EQ(Occurrences(whole, "which it draws"), 0u) << whole;
    EXPECT_EQ(Occurrences(whole, ", which is not made"), KryScreenAssets::Files().size()) << whole;
    EXPECT_NE(whole.find("the level-up frame: uses frames\\level_up.proto_frm, which is not made"), std::string::npos)
        << whole;
    struct Case {
        const char* m_Blank;
        u32 m_Sprite;
        const char* m_Short;
        u32 m_Count;
        const char* m_Message;
    } cases[] = {
        {"gui.sprites", 781, "", 0, "the boss bar: sprite 781 of textures\\gui_kry.tex, which it draws, shows nothing"},
        {"gui.sprites", 160, "", 0,
         "the lower bar: sprite 160 of textures\\gui_kry.tex, which it draws, shows nothing"},
        {"gui.sprites", 43, "", 0, "the level-up notification: sprite 43 of textures\\gui_kry.tex"},
        {"gui.sprites", 360, "", 0, "the top bar: sprite 360 of textures\\gui_kry.tex"},
        {"", 0, "gui.sprites", 1315,
         "the level-up frame: sprite 1315 of textures\\gui_kry.tex, which it draws, is missing"},
        {"dungeon.sprites", 226, "", 0,
         "the death screen: sprite 226 of textures\\dungeon.tex, which it draws, shows nothing"},
        {"effects.sprites", 22, "", 0,
         "the mana orb: sprite 22 of textures\\effects.tex, which it draws, shows nothing"},
        {"", 0, "effects.sprites", 34,
         "the run summary: sprite 34 of textures\\effects.tex, which it draws, is missing"},
        {"selscreen.sprites", 1, "", 0, "the character select screen: sprite 1 of textures\\selscreen.tex"},
        {"launcher.sprites", 10, "", 0, "the hall of fame: sprite 10 of textures\\launcher_gui.tex"},
    };
    for (const Case& c : cases) {
        const std::string errors = BuildFails(write(c.m_Blank, c.m_Sprite, c.m_Short, c.m_Count));
        EXPECT_NE(errors.find(c.m_Message), std::string::npos) << c.m_Message << "\n" << errors;
        EXPECT_EQ(Occurrences(errors, "which it draws"), 1u) << c.m_Message << "\n" << errors;
    }
    // A sprite two widgets draw fails for each; the launcher's package,
    // without the HUD's sheet, is asked for no frame files.
    const std::string shared = BuildFails(write("gui.sprites", 751, "", 0));
    EXPECT_NE(shared.find("the stairs marker: sprite 751"), std::string::npos) << shared;
    EXPECT_NE(shared.find("the notifications: sprite 751"), std::string::npos) << shared;
    m_Dir.Write("content/launcher.sprites", "width 512\ncount 138\nfiller 4 4 : fill FFC08040\n");
    EXPECT_EQ(BuildFails("check_screens\nsheet textures\\launcher_gui.tex launcher.sprites\n"), "");
}

// A translation falls back to English for a text it lacks, so the builder
// fails one that lacks a text the HUD shows and the English string files of
// its folder have, also in an English file it does not translate; once for
// each key however many files it translates.
TEST_F(CreatureChecks, ATranslationHasEveryTextTheHudShows) {
    m_Dir.Write("content/en/main.utf8", "## Bars\nlbar_mana_ball = \"Mana\"\nnotif_lvl_up = \"Level up!\"\n"
                                        "## Menu\nigm_title = \"Paused\"\n");
    m_Dir.Write("content/en/common.utf8", "## Monsters\nmonster_101_name = \"Imp\"\n"
                                          "## Bosses\nboss_1001_name = \"Bone King\"\n## Tips\ntip_1 = \"Run.\"\n");
    m_Dir.Write("content/en/cards.utf8", "## Cards\ncrd_1_name = \"Potion\"\n");
    const std::string bars = "## Bars\nlbar_mana_ball = \"Mana\"\nnotif_lvl_up = \"Stufenaufstieg!\"\n";
    const std::string menu = "## Menu\nigm_title = \"Pause\"\n";
    m_Dir.Write("content/de_main.utf8", bars + menu);
    const std::string bosses = "## Bosses\nboss_1001_name = \"Knochenkönig\"\n";
    m_Dir.Write("content/de_common.utf8", "## Monsters\nmonster_101_name = \"Kobold\"\n" + bosses);
    m_Dir.Write("content/de_cards.utf8", "## Cards\ncrd_1_name = \"Trank\"\n");
    const std::string main = "translation main.utf8 de_main.utf8 en/main.utf8\n";
    const std::string common = "translation common.utf8 de_common.utf8 en/common.utf8\n";
    const std::string cards = "translation cards.utf8 de_cards.utf8 en/cards.utf8\n";
    EXPECT_EQ(BuildFails(main + common + cards), "");
    struct Case {
        std::string m_Package;
        std::string m_Main;
        std::vector<std::string> m_Keys;  // the keys it lacks
        std::string m_Common = "";        // the German common file, if not the full one
    } cases[] = {
        // Without the bars' section: its two texts, not the menu's.
        {main + common, menu, {"lbar_mana_ball", "notif_lvl_up"}},
        // Without the bosses' file: the boss bar's title and the monster's name, once for two translations
        // of the folder.
        {main + cards, bars + menu, {"boss_1001_name", "monster_101_name"}},
        // Without the monsters' section: the monster's name.
        {main + common + cards, bars + menu, {"monster_101_name"}, bosses},
    };
    for (const Case& c : cases) {
        m_Dir.Write("content/de_main.utf8", c.m_Main);
        if (!c.m_Common.empty()) m_Dir.Write("content/de_common.utf8", c.m_Common);
        const std::string errors = BuildFails(c.m_Package);
        for (const std::string& key : c.m_Keys)
            EXPECT_NE(errors.find("the HUD shows its text " + key + ", which no string file of this translation has"),
                      std::string::npos)
                << key << "\n" << errors;
        EXPECT_EQ(Occurrences(errors, "the HUD shows its text"), c.m_Keys.size()) << errors;
        EXPECT_EQ(errors.find("igm_title"), std::string::npos) << errors;
    }
}

// A prop's stages are further tiles of its table drawn as its directions
// 1, 2, ... (the falling rock turned to show it cracked and broken), each as
// its tile is, not mirrored; bad stages, split gaps and fill colours fail the
// build naming the fault.
TEST_F(CreatureChecks, APropsStagesAreItsFurtherDirectionsAndBadOnesFailTheBuild) {
    const std::string table = "art:fantasycore/tilesetdefs/tileset_cave.txt";
    const std::string rock = "prop props\\rock.vek " + table + " 152 scale=2.2";
    // The width and height of the body sprite of each direction of the
    // entry built from the description.
    auto sizes = [&](const std::string& description, const char* entry, const char* texture) {
        std::vector<std::pair<u32, u32>> out;
        EXPECT_EQ(BuildFails(description), "");
        RefPtr<PacPackage> built(new PacPackage((m_Dir.Path() / "out" / "game.pac").string()));
        Root::Get()->InsertObject(built.Get(), kRootPackages, 0);
        {
            RefPtr<HierHierarchy> h(HierarchyManager::Get()->GetHierarchy(VekString(entry), false));
            RefPtr<Texture> sheet(TextureManager::Get()->GetResource(texture, true));
            if (sheet) sheet->Release();
            if (h && sheet) {
                EXPECT_EQ(size_t(h->m_DirectionCount), h->Directions().size());
                for (HierDirection* d : h->Directions()) {
                    std::pair<u32, u32> size{0, 0};
                    for (HierElement* e : d->Elements())
                        if (auto* sprite = dynamic_cast<HierElementSprite*>(e))
                            if (const SpriteEntry* body = sheet->GetSprite(u32(sprite->GetSpriteID())))
                                size = {u32(body->Width()), u32(body->Height())};
                    out.push_back(size);
                }
                HierarchyManager::Get()->RemoveObject(h.Get());
            }
        }
        Root::Get()->RemoveObject(built.Get(), kRootPackages);
        return out;
    };
    const auto staged = sizes(rock + " stages=150,151\n", "props\\rock.vek", "props\\rock.tex");
    ASSERT_EQ(staged.size(), 3u);
    // Each stage is drawn as a prop of that tile alone would be.
    for (const auto& [d, tile] : {std::pair(0, "152"), std::pair(1, "150"), std::pair(2, "151")}) {
        const auto alone =
            sizes("prop props\\one.vek " + table + " " + tile + " scale=2.2\n", "props\\one.vek", "props\\one.tex");
        ASSERT_EQ(alone.size(), 1u);
        EXPECT_NE(alone[0].first, 0u);
        EXPECT_EQ(staged[size_t(d)], alone[0]) << "direction " << d << ", tile " << tile;
    }
    EXPECT_NE(staged[0], staged[1]);
    EXPECT_NE(staged[1], staged[2]);

    struct Case {
        const char* m_Options;
        const char* m_Message;
    } cases[] = {
        {" stages=150,999", "has no tile 999"},
        {" stages=150 directions=2", "prop: stages= and directions= exclude each other"},
        {" stages=150,x", "prop: stages=TILE,TILE,..."},
        {" stages=150,150,150,150,150,150,150,150", "prop: stages= names 1 to 7 tiles"},
        {" split=0", "prop: split=GAP, 1 to 64 art pixels"},
        {" split=65", "prop: split=GAP, 1 to 64 art pixels"},
        {" split=8 stages=150", "prop: split= and stages= exclude each other"},
        {" fill=green", "prop: fill=RRGGBB"},
    };
    for (const Case& c : cases) {
        const std::string errors = BuildFails(rock + c.m_Options + "\n");
        EXPECT_NE(errors.find(c.m_Message), std::string::npos) << c.m_Options << ": " << errors;
    }
}

}  // namespace
