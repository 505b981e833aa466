/*
 * Takes the launcher from the first logo screen to the main menu as a small state machine,
 * advanced by Update. Loading waits for both the logo sequence and the resource loader, then
 * either opens the language window or goes to LeaveStartupChoices, which picks the feedback
 * agreement or the end. SetState opens the window of a state on entry, and the matching update
 * method waits until that window can no longer be found. Finish then takes the object out of the
 * app and puts the menu there. The choices are written straight to the shared settings and save
 * manager.
 */
#include "launcher/core/lum_startup_logic.h"

#include "engine/core/files/disk_utils.h"
#include "engine/core/files/save_manager.h"
#include "engine/core/root/root.h"
#include "engine/graphics/frame.h"
#include "engine/platform/app/logo_screen_sequence.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_front_end.h"
#include "launcher/core/lum_gui_layer.h"
#include "launcher/core/lum_loader.h"
#include "launcher/core/lum_mod_config.h"
#include "launcher/core/lum_profile.h"
#include "launcher/core/lum_settings.h"

#include <algorithm>

using Vek::Root;

namespace {

// Each name is used twice, to create the window and to find it again by class, so both uses must
// go through the same constant.
constexpr const char* kLanguageWindow = "LumWindowLanguageSelect";
constexpr const char* kAgreementWindow = "LumWindowFeedbackAgreement";

// An exact match, so letter case counts: "DE" is not found in a list that holds "de".
bool Contains(const std::vector<VekString>& list, const VekString& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// Switches the launcher language (kept when the code is not supported) and
// reloads the language packages without writing the settings.
void SwitchLanguage(LumSettings* settings, const VekString& code) {
    // The check keeps a code without language packages out of the settings. The reload below runs
    // in both cases.
    if (Contains(settings->m_SupportedLanguages, code))
        settings->m_LauncherLanguage = code;
    else
        Root::Get()->Log(Vek::kLogError, "Settings: unsupported language");
    settings->ReloadLanguagePackages(false);
}

}  // namespace

VEK_IMPLEMENT_CLASS(LumStartupLogic, "LumStartupLogic",
                    Vek::ClassSpec<LumStartupLogic>().ByName().Base<Vek::AppObject>())

LumStartupLogic::LumStartupLogic(const VekString& name, bool versionChanged)
    : Vek::AppObject(name), m_VersionChanged(versionChanged ? 1 : 0) {
    // One group with m_Members as its storage. It holds references, which is what keeps the logo
    // sequence and the loader alive: m_LogoSequence and m_Loader are plain pointers beside it.
    SetGroupCount(1);
    SetGroup(0, &m_Members);
    m_Members.m_Flags = Vek::kGroupUpdated | Vek::kGroupHoldsRefs;
    Root::Get()->LoadPackage("logo_seq", false, true);
    m_State = kStateLoading;
    StartLogoAndLoader();
    LumModConfig::Get();
}

// The groups are released in the destructor body, while m_Members still exists; fields are
// destroyed only after the body ends.
LumStartupLogic::~LumStartupLogic() { ReleaseGroups(true); }

void LumStartupLogic::StartLogoAndLoader() {
    auto* logos = new Vek::LogoScreenSequence("logo_seq.def");
    auto* loader = new LumLoader("LumLoader");
    loader->LoadResourceList("launcher.res");
    loader->StartLoading(true);
    // The order of the two inserts matters. Both go to position 0, so the logos push the loader to
    // position 1 and are updated first and drawn last.
    InsertObject(loader, VEK_GROUP_DEFAULT, 0);
    InsertObject(logos, VEK_GROUP_DEFAULT, 0);
    m_LogoSequence = logos;
    m_Loader = loader;
}

void LumStartupLogic::SetState(s32 state) {
    m_State = state;
    switch (state) {
        case kStateDone: Finish(); break;
        case kStateLoading: StartLogoAndLoader(); break;
        case kStateLanguage: OpenStartupWindow(kLanguageWindow, "launcher language"); break;
        case kStateFeedbackAgreement:
            // The result is kept because LeaveStartupChoices reads it right after this call to
            // learn whether there is a window to wait for.
            m_AgreementAsked = OpenStartupWindow(kAgreementWindow, "feedback_agreement") ? 1 : 0;
            break;
        default: break;
    }
}

void LumStartupLogic::Finish() {
    // The menu takes this object's place; the walk that updates it holds it
    // across this step.
    Vek::RefPtr<LumStartupLogic> self(this);
    LumApp* app = LumApp::Get();
    RemoveFromParents();
    const LumFrontEndHooks& hooks = LumGetFrontEndHooks();
    // Without an app or a menu hook the start-up object is still gone from its parents, and
    // nothing takes its place.
    if (!app || !hooks.m_CreateMainMenu) return;
    Vek::RefPtr<Vek::AppObject> menu(hooks.m_CreateMainMenu("Menu", false, m_VersionChanged != 0));
    if (menu) app->InsertObject(menu.Get(), VEK_GROUP_DEFAULT, 1);
}

// The window is searched for by class on every call instead of being kept as a pointer, so one
// that has closed leaves nothing dangling. A missing layer or an unknown class also gives null,
// which the waiting states read as closed.
Vek::Object* LumStartupLogic::FindStartupWindow(const char* className) {
    LumGUILayer* layer = LumGUILayer::Get();
    Vek::Class* cls = layer ? LumFindClass(className) : nullptr;
    return cls ? layer->FindObject(VekString(), cls, VEK_GROUP_MULTIPLE) : nullptr;
}

bool LumStartupLogic::OpenStartupWindow(const char* className, const char* name) {
    // The start-up's windows go to the newest GUI layer.
    LumGUILayer* layer = LumGUILayer::Get();
    if (!layer) return false;
    Vek::RefPtr<Vek::Object> window(LumCreateByClassName(className, name));
    return window && layer->InsertObject(window.Get(), VEK_GROUP_DEFAULT, 0) != VEK_GROUP_NONE;
}

bool LumStartupLogic::Update(VekTime dt) {
    {
        // A member's update may drop the last outside reference to this object; the local one
        // keeps it alive until the group's walk is over.
        Vek::RefPtr<LumStartupLogic> self(this);
        m_Members.Update(dt);
    }
    switch (m_State) {
        case kStateLoading: return UpdateLoading();
        case kStateLanguage: return UpdateLanguage();
        case kStateFeedbackAgreement: return UpdateFeedbackAgreement();
        default: return true;
    }
}

bool LumStartupLogic::UpdateLoading() {
    // The pointer is cleared together with the removal, since the group's reference may have been
    // the last one. A null pointer is also how the test below knows that this part is done.
    if (m_LogoSequence && m_LogoSequence->HasEnded()) {
        m_LogoSequence->RemoveFromParents();
        m_LogoSequence = nullptr;
    }
    if (m_Loader && m_Loader->m_Finished) {
        m_Loader->RemoveFromParents();
        m_Loader = nullptr;
    }
    // Whichever ends first waits for the other: a quick loader does not cut the logos short, and
    // short logos do not open a window before the resources are loaded.
    if (m_LogoSequence || m_Loader) return true;

    LumSettings* settings = LumSettings::Get();
    if (settings->m_FirstRun) {
        SetState(kStateLanguage);
        // On a first run the window opens in any case. Marking the system language as seen stops
        // ShouldOfferOsLanguage from opening it again at a later start; an unsupported one stays
        // unmarked and can be offered once the launcher has it.
        if (IsOsLanguageSupported()) {
            settings->m_OSLanguageSeen = 1;
            settings->SaveOSLanguageSeen();
        }
    } else if (ShouldOfferOsLanguage()) {
        SetState(kStateLanguage);
        settings->m_OSLanguageSeen = 1;
        settings->SaveOSLanguageSeen();
    } else if (m_VersionChanged && IsTranslationStale()) {
        SetState(kStateLanguage);
    } else {
        LeaveStartupChoices();
    }
    return true;
}

bool LumStartupLogic::UpdateLanguage() {
    // An absent window counts as a finished choice, whether it was closed or never opened, so a
    // window that fails to open cannot hold up the start.
    if (FindStartupWindow(kLanguageWindow)) return false;
    LumSettings* settings = LumSettings::Get();
    settings->SetGameLanguage(1, settings->m_LauncherLanguage, true);
    Vek::SaveManager* saves = Vek::SaveManager::Get();
    LumProfile* current = LumProfile::GetCurrent();
    const VekString storeName = LumGetStoreUserName();
    // Only a default profile made by SetupProfile in this run is replaced, and only when the
    // store's user name now differs from its name. A profile the player already had is left alone.
    if (s_NewDefaultProfile && current && storeName != current->GetName()) {
        Vek::RefPtr<LumProfile> old(current);
        Vek::RefPtr<LumProfile> renamed(new LumProfile(storeName, false));
        // The new profile is inserted and made current before the old one is removed. If the
        // insert is refused, the old profile stays current.
        if (saves->InsertObject(renamed.Get(), Vek::kSaveProfiles, 1) != VEK_GROUP_NONE) {
            saves->SetCurrentProfile(renamed.Get());
            saves->RemoveObject(old.Get(), Vek::kSaveProfiles);
            saves->Save();
        }
    }
    settings->Save();
    LeaveStartupChoices();
    return true;
}

bool LumStartupLogic::UpdateFeedbackAgreement() {
    if (FindStartupWindow(kAgreementWindow)) return false;
    // The window records the answer itself; a window that went away without
    // one gives no consent, and the next start asks again.
    if (m_AgreementAsked && !LumIsFeedbackAgreementAnswered())
        Vek::Root::Get()->Log(Vek::kLogInfo,
                              "LumStartupLogic -> the feedback agreement was not answered; nothing is sent");
    SetState(kStateDone);
    return true;
}

void LumStartupLogic::LeaveStartupChoices() {
    if (!LumIsFeedbackAgreementAnswered()) {
        SetState(kStateFeedbackAgreement);
        // Zero here means the window could not be opened; the start then goes on to the menu
        // without an answer.
        if (m_AgreementAsked) return;
    }
    SetState(kStateDone);
}

bool LumStartupLogic::Render(VekTime dt) {
    Vek::Graphics::Clear(false, 0.0f, 0xFF000000u);
    // The members were put in front one by one: the first (the logo screens,
    // updated first) is drawn last, over the loader's black screen.
    return m_Members.RenderAll(dt);
}

bool LumStartupLogic::IsOsLanguageSupported() {
    return Contains(LumSettings::Get()->m_SupportedLanguages, LumGetSystemLanguage());
}

bool LumStartupLogic::ShouldOfferOsLanguage() {
    LumSettings* settings = LumSettings::Get();
    // One offer is enough: once seen, the language is not offered again. Otherwise a system set to
    // "de" with a launcher in "en" gets the offer if "de" is supported.
    if (settings->m_OSLanguageSeen) return false;
    return LumGetSystemLanguage() != settings->m_LauncherLanguage && IsOsLanguageSupported();
}

bool LumStartupLogic::IsTranslationStale() {
    if (LumGetConfigText(0, "is_stale") == "true") return true;
    LumSettings* settings = LumSettings::Get();
    // A copy is needed, because SwitchLanguage overwrites the setting. With the launcher in "en"
    // and the game in "fr", the packages are reloaded in "fr", the game's mark is read, and a
    // second reload brings back "en".
    const VekString launcher = settings->m_LauncherLanguage;
    SwitchLanguage(settings, settings->GetGameLanguage(1));
    const VekString game = LumGetConfigText(1, "is_stale");
    SwitchLanguage(settings, launcher);
    return game == "true";
}

void LumStartupLogic::LoadSupportedMainLanguages(const VekString& prefix, const VekString& suffix,
                                                 std::vector<VekString>& codes) {
    Vek::LogScope scope(Vek::kLogInfo, "LumStartupLogic::LoadSupportedMainLanguages()");
    codes.clear();
    Root::Get()->Log(Vek::kLogInfo, "WindowLanguage: listing directories");
    std::list<VekString> folders, files;
    if (Vek::DiskUtils::ListDirectories(".", folders) != Vek::kDiskOk)
        Root::Get()->Log(Vek::kLogWarning, "WindowLanguage: Could not list directories");
    if (Vek::DiskUtils::ListRegularFiles(".", files) != Vek::kDiskOk)
        Root::Get()->Log(Vek::kLogWarning, "WindowLanguage: Could not list files");
    auto add = [&](const VekString& code) {
        // An empty code is dropped, and so is one already in the list, so a language present both
        // as a folder and as an archive appears once, at the folder's place.
        if (!code.empty() && std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    };
    for (const VekString& folder : folders) add(LumExtractLanguageCode(prefix, suffix, LumStripPath(folder), false));
    for (const VekString& file : files) {
        const VekString name = LumStripPath(file);
        const size_t pac = name.find(".pac");
        // The name has to end in ".pac". In "lang_de.pac" it is found at 7 and 7 + 4 equals the
        // length 11; in "lang_de.pac.bak" the length is 15, so the file is passed over.
        if (pac != VekString::npos && pac + 4 == name.size()) add(LumExtractLanguageCode(prefix, suffix, name, true));
    }
    Root::Get()->Log(Vek::kLogInfo, "Num language codes: %d", s32(codes.size()));
}
