// A finished or ended run's result on the store's leaderboards: the monthly
// season board and the all-time board of the character's difficulty family
// and class.

#include "engine/platform/online/steam_api.h"
#include "game/app/kryvane_game.h"

#include <cstdio>
#include <ctime>

namespace {

// Class 0 and any unknown class get no suffix and therefore share a board name.
const char* ClassSuffix(u8 heroClass) { return heroClass == 1 ? "_rogue" : heroClass == 2 ? "_mage" : ""; }

}  // namespace

// Board names are keys on the store, so their spelling must not drift. Class 2, difficulty 2,
// final, month 3 of 2020 gives "final_death_roguelike_mage_season_03_2020".
VekString KryvaneGame::GetSeasonRankingName(u8 heroClass, u8 difficulty, bool final, s32 year, s32 month) {
    char season[32];
    std::snprintf(season, sizeof season, "_season_%02d_%04d", month, year);
    return VekString(final ? "final" : "first") + "_death_" + (difficulty == 2 ? "roguelike" : "normal") +
           ClassSuffix(heroClass) + season;
}

// Only final boards carry "_alltime": class 1 gives "daredevil_rogue" when not final and
// "final_death_alltime_rogue" when final.
VekString KryvaneGame::GetAllTimeRankingName(u8 heroClass, u8 difficulty, bool final) {
    return VekString(final ? "final_death" : "daredevil") + (difficulty == 2 ? "_roguelike" : "") +
           (final ? "_alltime" : "") + ClassSuffix(heroClass);
}

// Tenths of a mod, with the rest cut off. Mod 12.5 scores 125, or 135 when final, so a final
// result counts one mod more.
s32 KryvaneGame::GetLeaderboardScore(f32 reachedMod, bool final) { return (final ? 10 : 0) + s32(10.0f * reachedMod); }

std::vector<KryvaneGame::LeaderboardUpload> KryvaneGame::PlanLeaderboardUploads(const LeaderboardResult& result,
                                                                                bool final, s32 year, s32 month) {
    std::vector<LeaderboardUpload> uploads;
    if (result.m_UploadExcluded) return uploads;
    LeaderboardUpload upload;
    upload.m_Score = GetLeaderboardScore(result.m_ReachedMod, final);
    upload.m_Details[0] = result.m_Class;
    upload.m_Details[1] = result.m_Level;
    upload.m_Details[2] = final ? 0 : 1;
    upload.m_Details[3] = result.m_Seed;
    // Queues the all-time board and then the season board. push_back copies the upload, so the
    // same object can be reused with the next name.
    auto add = [&](bool asFinal) {
        upload.m_Board = GetAllTimeRankingName(result.m_Class, result.m_Difficulty, asFinal);
        uploads.push_back(upload);
        upload.m_Board = GetSeasonRankingName(result.m_Class, result.m_Difficulty, asFinal, year, month);
        uploads.push_back(upload);
    };
    // Up to and including January 2019, a result that is not final stays off the final boards.
    const bool early = year < 2019 || (year == 2019 && month == 1);
    if (result.m_ModeFlag) add(false);
    // The two conditions are independent: a final result with the mode flag and difficulty 2
    // yields four uploads, and one with neither yields none.
    if (result.m_Difficulty == 2 && (final || !early)) add(true);
    return uploads;
}

void KryvaneGame::SendLeaderboardUploads(const std::vector<LeaderboardUpload>& uploads) {
    Vek::VekSteamAPI* store = Vek::VekSteamAPI::Get();
    // Without the store's interface the uploads are dropped, not kept for later.
    if (!store) return;
    for (const LeaderboardUpload& u : uploads) store->UploadLeaderboardScore(u.m_Score, u.m_Details, u.m_Board);
}

void KryvaneGame::UploadLeaderboardScores(KryCharacter* character, bool final) {
    if (!character) return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Local time decides the season, so the month changes at the player's own midnight. tm_year
    // counts from 1900 and tm_mon from 0, hence the additions below.
    localtime_r(&now, &local);
    SendLeaderboardUploads(
        PlanLeaderboardUploads(GetLeaderboardResult(character), final, local.tm_year + 1900, local.tm_mon + 1));
}
