#pragma once
// The game's side of the launcher's hosted-game base: starts the game inside
// the launcher (a package loader first, then the game's own loader), stops it
// and hands control back, loads the game's language packages, answers the
// loading screen's game tips and keeps the archdemon skills' lightning
// presets registered while the game exists.

#include "launcher/core/lum_game_base.h"

#include <map>
#include <vector>

namespace Vek {
class Object;
class Texture;
}  // namespace Vek

class LumPackageLoader;

class KryvaneGameBase : public LumGameBase {
public:
    static Vek::Class* StaticGetClass();
    void* CastTo(const Vek::Class* target) override;
    Vek::Class* GetClass() const override;

    KryvaneGameBase();
    // Unregisters the lightning presets and stops being the game base.
    ~KryvaneGameBase() override;

    // The game base of the running game, or null.
    static KryvaneGameBase* GetGameBase() { return s_GameBase; }

    // Runs the package loader for the game object, with the backdrop (the
    // launcher's intro picture, or none), and puts it into the application.
    // A loader whose worker ends within s_PromptLoadMs goes on at once, in
    // the frame that started it, rather than in the next.
    void StartLoading(Vek::Object* backdrop) override;
    static inline u32 s_PromptLoadMs = 40;
    // Takes the game's task off the loading layer, empties the
    // application's layers, detaches the game and calls the return hook.
    // The names of the textures loaded then are kept for the next start.
    void ReturnToLauncher() override;
    // The textures loaded when the game last went back to the launcher (the
    // level it left, its hero and its creatures): a later start into that
    // level decodes their pictures ahead. At most kRememberedTextures.
    static const std::vector<VekString>& GetRememberedTextures() { return s_RememberedTextures; }
    static void RememberLoadedTextures();
    static constexpr size_t kRememberedTextures = 256;
    // Extra fields for the launcher's feedback form; none here.
    void GetFeedbackFields(std::map<VekString, VekString>& fields) override {}

    struct AnchorPoint {
        f32 m_X;
        f32 m_Y;
    };
    // Where game notifications line up.
    virtual AnchorPoint GetNotificationAnchor() { return {10.0f, 10.0f}; }
    // The game's own loader, behind the loading layer, with the picture.
    virtual void StartLoader(Vek::Texture* picture) = 0;
    // The package tasks of the game, appended to the loader.
    virtual void AddPackageTasks(LumPackageLoader* loader) {}

    // The package loader is done: language packages, presets, game loader.
    bool OnPackagesLoaded();
    // Loads the game's language packages and its string files.
    void LoadLanguagePacks();

    // -1 when the string table has no "game_tip_total", else its number.
    static s32 GetGameTipCount();
    // The tip's text; with pad, its pad variant when the table has one.
    static VekString GetGameTipText(s32 index, bool pad);

    static void RegisterArchSkillBolts();
    static void UnregisterArchSkillBolts();

    // The launcher base's flags as this game uses them: all packages loaded
    // (cleared when a required package is missing), still loading, demo.
    bool ArePacksComplete() const { return m_Flag0 != 0; }
    void SetPacksComplete(bool complete) { m_Flag0 = complete ? 1 : 0; }
    bool IsLoading() const { return m_Flag1 != 0; }
    void SetLoading(bool loading) { m_Flag1 = loading ? 1 : 0; }
    bool IsDemo() const { return m_Flag2 != 0; }
    void SetDemo(bool demo) { m_Flag2 = demo ? 1 : 0; }

    // The game object keeps itself from its start until the root holds it
    // (or the launcher takes over again).
    Vek::RefPtr<Vek::Object> m_StartHold;
    // Control goes back to the launcher: the game asks nothing any more.
    bool IsHandingBack() const { return m_HandingBack; }

private:
    bool m_HandingBack = false;

    static inline KryvaneGameBase* s_GameBase = nullptr;
    static inline std::vector<VekString> s_RememberedTextures;
};
