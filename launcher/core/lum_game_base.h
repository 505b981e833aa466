#pragma once
// The base through which the launcher hosts a game: the game root derives
// from it beside its object base. At most one exists; while it does, a game
// is running. The launcher starts it, asks it for its cursor sprite, tells
// it about achievements, has it reload its language, takes extra feedback
// fields from it and, when the game ends, hands control back to the menu.

#include "engine/core/object/class.h"
#include "engine/core/root/singleton.h"
#include "engine/core/types.h"

#include <map>
#include <vector>

namespace Vek {
class Package;
struct EventKind;
}  // namespace Vek

// Passed to the root's objects when the launcher restarts for a language:
// the hosted game saves itself.
extern const Vek::EventKind kLumSaveGameEvent;

class LumGameBase {
public:
    static Vek::Class* StaticGetClass();
    // Cast to Vek::Object gives the game root object.
    virtual void* CastTo(const Vek::Class* target);
    virtual Vek::Class* GetClass() const;

    LumGameBase();
    // Drops the game's language data, stops the music, unloads its packages.
    virtual ~LumGameBase();
    LumGameBase(const LumGameBase&) = delete;
    LumGameBase& operator=(const LumGameBase&) = delete;

    // The hosted game, or null.
    static LumGameBase* Get() { return s_Hosted; }

    // Starts the game's package loader with the backdrop (or none) and puts
    // it into the app.
    virtual void StartLoading(Vek::Object* backdrop) = 0;
    // The number the achievement manager stores with a reached level.
    virtual s32 GetAchievementValue() = 0;
    // An achievement reached a level; called in rising level order.
    virtual void OnAchievementUnlocked(s32 achievement, s32 level) = 0;
    // The cursor sprite of the app's GUI texture.
    virtual s32 GetCursorSprite() = 0;
    // The launcher changed languages: reload the game's packages and tables.
    virtual void ReloadLanguage() = 0;
    // Empties the app's layers, releases the game and calls the return hook.
    virtual void ReturnToLauncher();
    // Fields the feedback window adds to its post.
    virtual void GetFeedbackFields(std::map<VekString, VekString>& fields) = 0;

    // The game root object, or null.
    Vek::Object* GetGameObject();
    // Unloads the game's language packages ("kry_lang_*"), keeping a playing
    // music stream of a memory package playing; the number unloaded.
    s32 UnloadLanguagePackages();

    // Called with the game object when the game hands back (the launcher
    // menu registers it).
    static inline void (*s_ReturnHook)(Vek::Object* game) = nullptr;

    // The packages the game loaded, one reference each.
    std::vector<Vek::Package*> m_Packages;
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
    // Game 1, action 3: the maker's web page. False for every other pair.
    static bool OnGameAction(s32 gameId, s32 action);
    // The codes that have language packages for the game; never empty ("en").
    static const std::vector<VekString>& GetGameLanguages(s32 gameId);
};
