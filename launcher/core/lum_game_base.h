#pragma once
// The base through which the launcher hosts a game. At most one exists: while
// it does, a game is running.

#include "engine/core/root/singleton.h"
#include "engine/core/types.h"

#include <vector>

class LumGameBase {
public:
    LumGameBase();
    virtual ~LumGameBase();
    LumGameBase(const LumGameBase&) = delete;
    LumGameBase& operator=(const LumGameBase&) = delete;

    // The hosted game, or null.
    static LumGameBase* Get() { return s_Hosted; }

    // The number the achievement manager stores with a reached level.
    virtual s32 GetAchievementValue() = 0;
    // An achievement reached a level; called in rising level order.
    virtual void OnAchievementUnlocked(s32 achievement, s32 level) = 0;
    // The launcher changed languages: reload the game's packages and tables.
    virtual void ReloadLanguage() = 0;

    s32 m_GameId = 1;
    u8 m_Flag0 = 1;
    u8 m_Flag1 = 1;
    u8 m_Flag2 = 0;
    u8 m_Flag3 = 0;

private:
    static inline LumGameBase* s_Hosted = nullptr;
};

// Store-related services for the hosted games.
class LumGamePlatformManager : public Vek::Singleton<LumGamePlatformManager> {
public:
    LumGamePlatformManager();
    ~LumGamePlatformManager() override;
    static void EnsureInstance() { Get(); }
    // The codes that have language packages for the game; never empty ("en").
    static const std::vector<VekString>& GetGameLanguages(s32 gameId);
};
