#pragma once
// The launcher's start-up: LumStartupLogic::Run brings the program from an
// empty root to a running launcher (or game), and the start-up object that
// Run leaves in the app plays the logo screens while the launcher's
// resources load, offers the language choice and then hands over to the
// main menu.

#include "engine/core/object/app_object.h"

#include <functional>
#include <list>
#include <vector>

namespace Vek {
class LogoScreenSequence;
}
class LumLoader;

class LumStartupLogic : public Vek::AppObject {
    VEK_DECLARE_CLASS(LumStartupLogic)

    enum State : s32 {
        kStateDone = 0,
        kStateLoading = 1,
        kStateLanguage = 2,
        kStateFeedbackAgreement = 3,
    };

    // Loads the package "logo_seq", starts the logo screens and the loader of
    // "launcher.res" (state 1).
    explicit LumStartupLogic(const VekString& name, bool versionChanged = false);
    ~LumStartupLogic() override;

    // The whole start; product below 0 the launcher, 0 the game.
    static void Run(s32 product);

    void SetState(s32 state);
    // Leaves the app and opens the main menu "Menu" in its place.
    void Finish();
    bool Update(VekTime dt) override;
    // Black, then the members, the first drawn last (on top).
    bool Render(VekTime dt) override;

    // Whether the system language is one the launcher has.
    static bool IsOsLanguageSupported();
    static bool ShouldOfferOsLanguage();
    // Whether the launcher's or the game's string table marks the
    // translation as stale ("is_stale" = "true").
    static bool IsTranslationStale();

    // The codes of the language packages in the working folder: folders
    // "<prefix><code><suffix>", then archives "<prefix><code><suffix>.pac",
    // each code once, in listing order. Replaces the contents of codes.
    static void LoadSupportedMainLanguages(const VekString& prefix, const VekString& suffix,
                                           std::vector<VekString>& codes);
    // Moves loose language folders for which an archive of the same name
    // exists to "<name>_old".
    static void RunLanguageArchive();
    // The lister on "."; empty, with an error logged, when it fails.
    static std::list<VekString> ListLanguageFolders(s32 (*lister)(const VekString&, std::list<VekString>&));
    // Profiles of a newer version go to a backup; without a usable current
    // profile a new one is made; the crash report of the previous run.
    static void SetupProfile();

    // Set when SetupProfile had to make the default profile.
    static inline bool s_NewDefaultProfile = false;

    Vek::AppObjectGroup m_Members;
    Vek::LogoScreenSequence* m_LogoSequence = nullptr;
    LumLoader* m_Loader = nullptr;
    s32 m_State = kStateLoading;
    u8 m_VersionChanged = 0;
    // The feedback-agreement window was opened (state 3).
    u8 m_AgreementAsked = 0;

private:
    // Construction steps 4 to 6: a logo sequence and a loader, each placed in front.
    void StartLogoAndLoader();
    // The window of that class on the launcher GUI layer, or null.
    static Vek::Object* FindStartupWindow(const char* className);
    // Creates the window and puts it on the GUI layer; false without one.
    bool OpenStartupWindow(const char* className, const char* name);
    bool UpdateLoading();
    bool UpdateLanguage();
    bool UpdateFeedbackAgreement();
    // Language choice done, or not needed: the feedback agreement when the
    // player has not answered it yet, else the main menu.
    void LeaveStartupChoices();
};

// Copies an old save root (from before per-account folders) into the new
// one; the number of entries that failed to copy.
s32 LumMigrateSaveRoot(const VekString& oldRoot, const VekString& newRoot);
// A language package name: "lang_...", or "<product code>_lang_...".
bool LumIsLanguageEntry(const VekString& path);
// The graphics start-up gave up (99002): the next start runs in a 1024 x 768 window.
void LumOnGraphicsFailure(s32 code);
