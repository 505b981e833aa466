/*
 * Checks which avatars a profile may select or research, how experience turns into ranks and
 * scores, and how the avatar file survives versions and damage. Avatars form tiers, and unlocking
 * one opens its neighbours for research, provided they belong to an allowed game and lie within
 * the available number. The fixture supplies small score and rank tables and a profile before it
 * creates the manager, which loads its state when constructed. The file tests save through the
 * manager, then patch or hand-build the bytes and load them again.
 */
#include "launcher/core/lum_avatar_manager.h"
#include "tests/launcher/core/launcher_fixture.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/root/root.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;
using VekTest::LogCapture;
using VekTest::ReadFileBytes;
namespace fs = std::filesystem;

// Avatars of this product, but avatar 30 belongs to game 2; tier t scores t x 10.
std::string AvatarsTable() {
    // One row number serves two lookups: as an avatar number it gives the game, and as a tier
    // number it gives the score. Row 7 therefore means game 1 for avatar 7 and 70 points for tier
    // 7.
    std::string csv = "Row;Score;Game;\n";
    for (int n = 1; n <= 253; ++n)
        csv += std::to_string(n) + ";" + std::to_string(n * 10) + ";" + (n == 30 ? "2" : n % 2 ? "1" : "0") + ";\n";
    return csv;
}

struct AvatarsTest : LumTest::LauncherTest {
    AvatarsTest() {
        AddFile("data\\launcher_avatars.csv", AvatarsTable());
        // The experience needed for ranks 0, 1 and 2 is 0, 100 and 300.
        AddFile("data\\launcher_ranks.csv", "Xp;Sprite;\n0;0;\n100;1;\n300;2;\n");
        AddProfile("alice");
        m_Manager = new LumAvatarManager;
    }
    // Scans every avatar number in ascending order, so expected lists are sorted whatever the
    // order of the neighbours.
    std::vector<s32> Researchable() {
        std::vector<s32> out;
        for (s32 n = 1; n <= 253; ++n)
            if (m_Manager->IsAvatarResearchable(n)) out.push_back(n);
        return out;
    }
    fs::path FilePath() { return Files() / "game_general/slot_0/avatars.dat"; }
    RefPtr<LumAvatarManager> m_Manager;
};

TEST_F(AvatarsTest, ANewProfileCanResearchOnlyTheSecondAvatar) {
    EXPECT_EQ(m_Manager->GetName(), "AvatarManager");
    EXPECT_EQ(m_Manager->m_AvailableAvatars, 55);
    EXPECT_TRUE(m_Manager->IsUnlocked(1));
    EXPECT_EQ(m_Manager->m_Unlocked.count(), 1u);
    EXPECT_EQ(m_Manager->m_CurrentAvatar, 1);
    EXPECT_EQ(m_Manager->m_ResearchedAvatar, 2);
    EXPECT_EQ(m_Manager->m_ExperiencePoints, 0u);
    EXPECT_EQ(Researchable(), std::vector<s32>{2});
    EXPECT_EQ(m_Manager->CountUnlockable(), 1);

    // The neighbours of avatar 2 are 1, 3 and 4; avatar 1 is already unlocked, which leaves 3 and
    // 4.
    m_Manager->UnlockAvatar(2);
    EXPECT_EQ(Researchable(), (std::vector<s32>{3, 4}));
    // Even avatar 1 is locked now, so the list shows the neighbours of avatar 6 alone.
    m_Manager->m_Unlocked.reset();
    m_Manager->UnlockAvatar(6);
    EXPECT_EQ(Researchable(), (std::vector<s32>{3, 4, 5, 7, 9, 10}));

    // Bit n - 1 stands for avatar n, so this unlocks avatar 60. Being unlocked is not enough to be
    // selectable.
    m_Manager->m_Unlocked.set(59);
    EXPECT_FALSE(m_Manager->IsAvatarSelectable(60)) << "beyond the 55 available";
    EXPECT_FALSE(m_Manager->IsAvatarResearchable(60));
    // Avatar 29 is next to 30, so only the game number can keep 30 from being researchable.
    m_Manager->UnlockAvatar(29);
    EXPECT_FALSE(m_Manager->IsAvatarResearchable(30)) << "another game's avatar";
    m_Manager->m_Unlocked.set(29);
    EXPECT_FALSE(m_Manager->IsAvatarSelectable(30));

    LogCapture log;
    m_Manager->SetCurrentAvatar(30);
    EXPECT_TRUE(log.Contains("This avatar cannot be current at this time"));
    EXPECT_EQ(m_Manager->m_CurrentAvatar, 1);
    m_Manager->SetCurrentAvatar(6);
    EXPECT_EQ(m_Manager->m_CurrentAvatar, 6);
    // Avatar 6 is already unlocked, and so can't be researched again.
    m_Manager->SetResearchedAvatar(6);
    EXPECT_TRUE(log.Contains("This avatar cannot be researched at this time"));
    m_Manager->UnlockAvatar(0);
    m_Manager->UnlockAvatar(254);
    EXPECT_FALSE(m_Manager->IsUnlocked(254));
}

TEST_F(AvatarsTest, NeighboursFollowTheTiers) {
    // Neighbours are compared in order: the same tier first, then the tiers on either side. From
    // 17 on, tiers of 6 and 5 alternate, so avatar 19 in tier 17 to 22 has 18 and 20 beside it, 24
    // and 25 after it, 14 and 13 before it. At the ends of a tier of 6 some of these drop out. A
    // row of 0 means that the row is not checked.
    struct Case {
        s32 avatar;
        std::vector<s32> neighbours;
        s32 row;
    } cases[] = {
        {1, {2}, 3},
        {2, {1, 3, 4}, 3},
        {9, {8, 10, 13, 6, 14, 5}, 5},
        {14, {13, 15, 19, 10, 20, 9}, 6},
        {17, {18, 12, 23}, 7},  // first of a tier of 6
        {19, {18, 20, 24, 14, 25, 13}, 7},
        {22, {21, 27, 16}, 7},          // last of a tier of 6
        {23, {24, 28, 18, 29, 17}, 8},  // first of a tier of 5
        {27, {26, 32, 22, 33, 21}, 8},  // last of a tier of 5
        {28, {29, 23, 34}, 9},
        {250, {249, 251, 245, 244}, 0},
        // The last avatar has neighbours and is a neighbour, so it can be reached.
        {247, {246, 252, 242, 253, 241}, 48},
        {253, {252, 247}, 49},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_Manager->GetPrerequisites(c.avatar), c.neighbours) << c.avatar;
        if (c.row) {
            EXPECT_EQ(LumAvatarManager::GetAvatarRow(c.avatar), c.row) << c.avatar;
        }
    }
    EXPECT_EQ(LumAvatarManager::GetAvatarTextureName(7), "textures\\avatar_07.tex");
    EXPECT_EQ(LumAvatarManager::GetAvatarTextureName(12), "textures\\avatar_12.tex");
}

TEST_F(AvatarsTest, ExperienceGivesLevelsRanksAndScores) {
    struct Case {
        // The level is the last rank whose threshold is reached: 299 is still 1, 300 is 2, and
        // points far beyond the table stay at the last rank.
        u32 points;
        s32 level;
    } cases[] = {{0, 0}, {99, 0}, {100, 1}, {299, 1}, {300, 2}, {100000, 2}};
    for (const Case& c : cases) {
        m_Manager->m_ExperiencePoints = c.points;
        EXPECT_EQ(m_Manager->GetLevelFromScore(), c.level) << c.points;
    }
    // Uses the 100000 points left by the last case, which is level 2.
    EXPECT_EQ(m_Manager->GetRankName(), "rank_2");
    EXPECT_EQ(m_Manager->GetRank(), 0) << "the rank texture has no sprites here";

    m_Manager->UnlockAvatar(2);
    m_Manager->UnlockAvatar(5);
    // Scoring counts tiers from 1, unlike GetAvatarRow, which gives row 3 for avatar 1.
    EXPECT_EQ(m_Manager->GetTotalScore(), 10 + 20 + 40) << "avatar 1 tier 1, avatar 2 tier 2, avatar 5 tier 4";
    EXPECT_EQ(m_Manager->GetRowScore(7), 70);
    EXPECT_EQ(m_Manager->GetAvatarGameCode(2), "launcher");
    EXPECT_EQ(m_Manager->GetAvatarGameCode(3), "kry");
    // Avatar numbers start at 1, so 0 yields an empty code.
    EXPECT_EQ(m_Manager->GetAvatarGameCode(0), "");
}

TEST_F(AvatarsTest, TheFileRoundTrips) {
    m_Manager->UnlockAvatar(2);
    m_Manager->UnlockAvatar(3);
    m_Manager->SetCurrentAvatar(3);
    m_Manager->SetResearchedAvatar(4);
    m_Manager->m_ExperiencePoints = 250;
    ASSERT_TRUE(m_Manager->Save());
    const std::string bytes = ReadFileBytes(FilePath());
    EXPECT_NE(bytes.find("111" + std::string(250, '0')), std::string::npos) << "253 characters, avatar 1 first";

    // No Load call is needed: the constructor has already read the file saved above.
    RefPtr<LumAvatarManager> loaded(new LumAvatarManager);
    EXPECT_EQ(loaded->m_Unlocked, m_Manager->m_Unlocked);
    EXPECT_EQ(loaded->m_CurrentAvatar, 3);
    EXPECT_EQ(loaded->m_ResearchedAvatar, 4);
    EXPECT_EQ(loaded->m_ExperiencePoints, 250u);

    // A short saved set: the characters it has, the rest locked.
    RefPtr<VectorFile> file(VectorFile::Create());
    // Version 1, then the avatar count 253 (0xfd). After these come the length of the set, its
    // characters, the current and the researched avatar, and four bytes of experience.
    std::string data = std::string("\x01\xfd", 2);
    const u32 length = 100;
    data.append(reinterpret_cast<const char*>(&length), 4);
    data += std::string(100, '1');
    const s32 avatars[2] = {1, 2};
    data.append(reinterpret_cast<const char*>(avatars), 8);
    data += std::string(4, '\0');
    file->Write(data.data(), u32(data.size()));
    file->Seek(0, 0);
    BasicSerializator ser(file.Get(), false);
    EXPECT_TRUE(loaded->Serialize(&ser));
    // The set claims 253 avatars but holds 100 characters, so reading must stop at 100 and leave
    // 101 locked.
    EXPECT_EQ(loaded->m_Unlocked.count(), 100u);
    EXPECT_TRUE(loaded->IsUnlocked(100));
    EXPECT_FALSE(loaded->IsUnlocked(101));
}

// Only a newer version is refused and kept; a damaged avatar count loads the
// defaults, and the next save repairs the file.
TEST_F(AvatarsTest, ANewerFileIsKeptAndADamagedCountIsRepaired) {
    m_Manager->UnlockAvatar(2);
    m_Manager->m_ExperiencePoints = 10;
    ASSERT_TRUE(m_Manager->Save());
    const std::string saved = ReadFileBytes(FilePath());
    const std::string header = "AvatarManager";
    // The data starts four bytes after the object's name; its first two bytes are the version and
    // the avatar count, which the cases replace.
    const size_t at = saved.rfind(header) + header.size() + 4;
    ASSERT_EQ(saved.substr(at, 2), "\x01\xfd");

    // Version 2 is newer and is refused. Counts of 100 and 255 differ from 253 and are treated as
    // damage. The refused case runs first, so the others also show that a later load lifts the
    // refusal.
    const struct {
        std::string m_Patch;
        bool m_Refused;
    } cases[] = {
        {std::string("\x02\xfd", 2), true}, {std::string("\x01\x64", 2), false}, {std::string("\x01\xff", 2), false}};
    for (const auto& c : cases) {
        std::string bytes = saved;
        bytes.replace(at, 2, c.m_Patch);
        m_Temp.Write("data/Lumhaven_NOV47/alice.files/game_general/slot_0/avatars.dat", bytes);
        // State unlike both the file and the defaults, so anything left over after the failed load
        // would show.
        m_Manager->UnlockAvatar(9);
        m_Manager->m_ExperiencePoints = 500;
        EXPECT_FALSE(m_Manager->Load());
        EXPECT_EQ(m_Manager->m_Unlocked.count(), 1u) << "only avatar 1: nothing of before stays";
        EXPECT_EQ(m_Manager->m_ExperiencePoints, 0u);
        EXPECT_EQ(m_Manager->m_File.IsRefused(), c.m_Refused);
        m_Manager->m_ExperiencePoints = 1;
        // Saving is blocked only after a refusal; in the other cases it writes the defaults plus 1
        // experience point over the damaged file.
        EXPECT_EQ(m_Manager->Save(), !c.m_Refused);
        if (c.m_Refused) {
            EXPECT_EQ(ReadFileBytes(FilePath()), bytes);
            continue;
        }
        EXPECT_EQ(ReadFileBytes(FilePath()).substr(at, 2), "\x01\xfd") << "repaired";
        EXPECT_TRUE(m_Manager->Load());
        EXPECT_EQ(m_Manager->m_ExperiencePoints, 1u);
    }
}

TEST_F(AvatarsTest, AnUnusableCurrentAvatarRevertsToTheFirst) {
    m_Manager->UnlockAvatar(2);
    m_Manager->SetCurrentAvatar(2);
    // Written directly because SetCurrentAvatar would turn it down. Save stores it as it is, and
    // the check happens on loading.
    m_Manager->m_CurrentAvatar = 30;  // another game's avatar
    ASSERT_TRUE(m_Manager->Save());
    LogCapture log;
    ASSERT_TRUE(m_Manager->Load());
    EXPECT_TRUE(log.Contains("Possible corruption of avatar system, reverting to defaults"));
    EXPECT_EQ(m_Manager->m_CurrentAvatar, 1);
    // The fallback sets the researched avatar to 1 as well, not to 2 as in a new profile.
    EXPECT_EQ(m_Manager->m_ResearchedAvatar, 1);
}

}  // namespace
