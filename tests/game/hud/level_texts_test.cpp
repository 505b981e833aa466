// The floating texts that rise over the hero, the monsters and the level's
// objects, and the hero's lines at a cursed sarcophagus, read their lines
// from the game's built language package: none of them shows "String not
// found".

#include "engine/core/files/pac_package.h"
#include "engine/core/root/root.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(LevelTexts, EveryFloatingTextOfTheLevelHasItsLine) {
    Vek::Root* root = Vek::Root::Get();
    ASSERT_TRUE(root);
    auto* package = new Vek::PacPackage((std::filesystem::path(VEK_PROGRAM_FOLDER) / "kry_lang_en_demo.pac").string());
    root->InsertObject(package, Vek::kRootPackages, 0);
    root->LoadStringTable("kry_demo_common.utf8");
    root->LoadStringTable("kry_demo_main.utf8");
    for (const char* key : {"dung_miss", "dung_immune", "dung_block", "dung_stun", "dung_stun_block",
                            "dung_potion_no_need", "dung_ice_resisted", "dung_freeze_resisted", "dung_stun_tip"}) {
        EXPECT_TRUE(root->HasString(key)) << key;
        EXPECT_FALSE(root->GetString(key).empty()) << key;
    }
    for (const char* hero : {"war", "rogue", "mage"})
        for (const char* outcome : {"ok", "bad"})
            for (int variant : {0, 1}) {
                const std::string key = std::string(hero) + "_sarco_" + outcome + "_" + std::to_string(variant);
                EXPECT_TRUE(root->HasString(key.c_str())) << key;
            }
    root->RemoveObject(package, Vek::kRootPackages);
    root->m_StringTable.Clear();
}

}  // namespace
