#pragma once
// The player's achievements: 70 per game with up to three levels, a progress
// value and the level reached. A level exists when the string table has its
// name ("achiev_0_<aa>_<l>"), its threshold is the text "achiev_0_<aa>_<l>_max".
// Reaching a level tells the hosted game and unlocks the store achievement.
// Kept per profile in "achievements.dat" of the launcher's slot ("general", 0).

#include "engine/core/object/object.h"
#include "engine/core/root/singleton.h"
#include "launcher/core/lum_save_manager.h"

#include <vector>

namespace Vek {
class Texture;
}

class LumAchievManager : public Vek::Object, public Vek::SingletonEx<LumAchievManager> {
    VEK_DECLARE_CLASS(LumAchievManager)

    static constexpr u32 kGameCount = 1;
    static constexpr u32 kAchievementCount = 70;
    static constexpr u32 kCounterCount = 10;
    static constexpr u32 kMaxLevel = 3;
    static constexpr u8 kFileVersion = 2;
    // A game's counters: the avatar score at the last game end, the stars
    // value and the three badge counters.
    static constexpr s32 kCounterScore = 0;
    static constexpr s32 kCounterStars = 1;
    static constexpr s32 kCounterBadge1 = 2;

    struct Record {
        u32 m_Level = 0;
        s32 m_Progress = 0;
        // What the hosted game reported when the level last changed.
        s32 m_GameValue = 0;
    };

    // Loads the current profile's file and asks the store for the statistics.
    LumAchievManager();
    ~LumAchievManager() override;

    // Achievement 1..70.
    void AddProgress(u32 achievement, s32 amount);
    void SetAchievementLevel(u32 achievement, u32 level);
    // The level's "_max" text as a number; 0 when missing or not a number.
    s32 GetLevelThreshold(u32 achievement, u32 level);
    bool IsLevelDefined(u32 achievement, u32 level);
    // Levels and progress 0 (the game values stay), counters 0.
    void ResetAll();
    // Sends every reached level and the progress to the store again.
    void SyncToStore();
    // False when nothing was written; a file of a newer version that Load
    // refused is never overwritten.
    bool Save();
    bool Load();
    void SetGameIndex(u8 index);
    void ResizeRecords(u32 count);
    // The game's icon texture ("achiev\achiev_kry.tex" for game 0, else
    // null), loaded when first asked for: the menu never draws it.
    Vek::Texture* GetIcon();

    // Before a profile change and after every save: Save; after a profile
    // change: Load. True.
    bool OnEvent(Vek::Event& event) override;
    bool Serialize(Vek::ObjectSerializator* ser) override;

    Record* GetRecord(u32 achievement);

    s32 m_Counters[kGameCount][kCounterCount] = {};
    std::vector<Record> m_Records[kGameCount];
    u8 m_GameIndex = 0;
    // "achiev_<game>_": the start of every key.
    VekString m_KeyPrefix;
    // "achievements.dat"; a file of a newer version is left alone.
    LumLauncherFile m_File{"achievements.dat"};

private:
    VekString Key(u32 achievement, u32 level, const char* tail = "");
    void ReleaseIcon();

    Vek::Texture* m_Icon = nullptr;
    bool m_IconLoaded = false;
};
