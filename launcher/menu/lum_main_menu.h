#pragma once
// The launcher's front screen ("Menu", or "MainMenu" on the way back from a
// game), a child of the launcher's application: it owns and sequences the
// menu background, the animated logo, the pedestals, the avatar button, the
// welcome label and the credits. The first start plays the opening and
// brings in the logo at 31 s, the pedestals at 32 s and the welcome at
// 38 s; holding any input for half a second during the first 29 s skips to
// the end behind a black fade, and a menu rebuilt after a game does the same
// at once. A pedestal hands the game intro player over to it; ten seconds
// later (or when the player starts the game) the menu leaves.

#include "engine/core/object/app_object.h"
#include "engine/core/root/singleton.h"
#include "engine/graphics/text/font.h"
#include "engine/gui/gui_scrollbar.h"

#include <memory>
#include <vector>

namespace Vek {
struct PadEmuLayer;
}
class LumMenuBackground;
class LumWelcomeLabel;
class LumLogo;
class LumPedestalsManager;
class LumMenuAvatarButton;

// One line of the credits, in credits coordinates (0: top of the first heading).
struct LumCreditLine {
    VekString key;
    Vek::RefPtr<Vek::Font> font;
    f32 y = 0;
    f32 height = 0;
};

class LumMainMenu : public Vek::AppObject, public Vek::SingletonEx<LumMainMenu> {
    VEK_DECLARE_CLASS(LumMainMenu)

    explicit LumMainMenu(const VekString& name, bool fromGame = false, bool showChangelog = false);
    ~LumMainMenu() override;

    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;
    // GUI notifications: 1 and 3 close the menu, 14 closes the credits, 15
    // opens the profiles window, 99 is logged. Always true.
    bool OnEvent(Vek::Event& event) override;

    // A pedestal hands over the intro player: the menu draws it at once and
    // updates it (after a black fade when fadeFirst) for 10 s, then moves it
    // to its own parent and leaves.
    void HandOver(Vek::AppObject* object, bool fadeFirst);
    // The loader's way back from a game: a black fade and the reveal.
    void PrepareReturnFromGame();
    // A hosted game has ended: the launcher's packages load again and a new
    // menu follows.
    static void GainControl(Vek::Object* game);

    // Credits.
    void BuildCredits();
    s32 AddCreditLine(const VekString& key, s32 font, f32 y);
    void StartCredits();
    void LayoutCredits();
    void UpdateCredits(VekTime dt);
    void RenderCredits(VekTime dt);
    // Position (x, y, z) and size values (length, thickness) of the credits' scroll bar.
    void GetCreditsScrollbarRect(Vek::Point3D_f32& pos, Vek::Point2D_f32& size) const;

    // Ends the menu: it leaves its parent, and the walk that updates it (or
    // the caller) holds it until the step is over.
    void Leave();
    // The fixed pad targets of the menu, replacing those it added before.
    void RegisterPadTargets();

    Vek::PadEmuLayer* m_PadLayer = nullptr;
    std::unique_ptr<LumMenuBackground> m_Background;
    LumWelcomeLabel* m_WelcomeLabel = nullptr;
    Vek::RefPtr<LumLogo> m_Logo;
    LumPedestalsManager* m_Pedestals = nullptr;
    LumMenuAvatarButton* m_AvatarButton = nullptr;
    Vek::StdListDynGroup<Vek::AppObject> m_Objects;
    f32 m_SkipHold = 0;
    f32 m_SkipHint = 0;
    f32 m_LogoTimer = 31.0f;
    f32 m_PedestalTimer = 32.0f;
    f32 m_WelcomeTimer = 38.0f;
    Vek::AppObject* m_HandedObject = nullptr;
    f32 m_HandOverTimer = 0;
    f32 m_BlackAlpha = 0;
    std::vector<LumCreditLine> m_CreditLines;
    Vek::RefPtr<Vek::GUIScrollbar> m_CreditsScrollbar;
    f32 m_CreditsAlpha = 0;
    f32 m_CreditsScroll = 0;
    Vek::WeakPtr<Vek::Object> m_ChangelogWindow;
    bool m_HandOverFade = false;
    bool m_FadingToBlack = false;
    bool m_RevealPending = false;
    bool m_WelcomeStarted = false;
    bool m_LogoShown = false;
    bool m_CreditsActive = false;
    bool m_ShowChangelog = false;
    bool m_SupporterPending = false;
    bool m_CreditsOpen = false;
    // The skip hint stands at full opacity from the opening's start until
    // the first input (then it follows the hold) or the end of the skip.
    bool m_SkipHintResting = false;
    // The menu has left its parent (it goes once the walk lets go of it).
    bool m_Left = false;

    // The pad-target clock shared by all menus.
    static inline f32 s_PadTargetClock = 0;

private:
    void ShowLogo();
    void RunWelcomeStep();
    void Reveal();
    void UpdateSkip(VekTime dt);
    void RenderSkipHint(f32 hold, f32 hint) const;
    void RenderCreditsOverlay(VekTime dt);
};

// The skip hint of the opening and of the intro film: "skip_intro" and the
// ring of the hold's progress.
void LumRenderSkipHint(f32 hold, f32 hint);
