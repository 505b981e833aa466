/*
 * Tests LumSettings against real files in a temporary working folder: first-run defaults, the
 * round trip through registry.xml, bad values, chat credentials, display modes and languages. A
 * typical test writes registry.xml or leaves it out, constructs LumSettings, which loads it, and
 * checks fields, log lines or the stored keys. Volumes live in the global SoundManager, and
 * strings and packages in Root, so they outlive a settings object. SettingsTest sets the folder,
 * display and locale before each of its tests and clears up the shared state afterwards.
 */
#include "launcher/core/lum_settings.h"

#include "engine/core/files/file_registry.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/root/root.h"
#include "engine/platform/media/sound_manager.h"
#include "launcher/core/lum_game_base.h"
#include "launcher/core/lum_startup_logic.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Vek::Graphics::DisplayMode;
using VekTest::LogCapture;
using VekTest::ReadFileBytes;
using VekTest::TempDir;
namespace fs = std::filesystem;

Vek::SoundManager* Sound() { return Vek::SoundManager::Get(); }

// Runs in the temporary folder as the working folder, with the display and
// locale of the test.
struct SettingsTest : testing::Test {
    // LumSettings opens registry.xml by its relative name, so the change of folder has to come
    // before a settings object is made. LC_ALL and LC_MESSAGES outrank LANG in the usual locale
    // rules; with them gone, a test picks the system language through LANG alone.
    SettingsTest() {
        char cwd[4096];
        m_OldCwd = getcwd(cwd, sizeof cwd) ? cwd : ".";
        EXPECT_EQ(chdir(dir.Str().c_str()), 0);
        if (const char* lang = std::getenv("LANG")) m_OldLang = lang;
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        // Every test starts from the same display, whatever one before it set.
        s_Modes.clear();
        s_DesktopWidth = 1920;
        s_DesktopHeight = 1080;
        m_OldEnumDisplayModes = LumSettings::s_EnumDisplayModes;
        m_OldGetDesktopSize = LumSettings::s_GetDesktopSize;
        // The hooks are plain function pointers, so these lambdas can capture nothing; the display
        // they report has to be kept in static members.
        LumSettings::s_EnumDisplayModes = [] { return s_Modes; };
        LumSettings::s_GetDesktopSize = [](s32& w, s32& h) {
            w = s_DesktopWidth;
            h = s_DesktopHeight;
            return true;
        };
        Sound()->SetMuted(false);
    }
    ~SettingsTest() override {
        LumSettings::s_EnumDisplayModes = m_OldEnumDisplayModes;
        LumSettings::s_GetDesktopSize = m_OldGetDesktopSize;
        // The member dir is destroyed after this body, so the process has left the temporary
        // folder by then.
        EXPECT_EQ(chdir(m_OldCwd.c_str()), 0);
        setenv("LANG", m_OldLang.c_str(), 1);
        Sound()->SetMuted(false);
        Vek::Root* root = Vek::Root::Get();
        root->m_StringTable.Clear();
        std::vector<Vek::Object*> packages;
        // The packages are gathered into a list first, so removing them does not disturb the walk.
        // rfind from position 0 matches names that start with "lang"; a name such as kry_langdata1
        // stays, and the test that loads it unloads it itself.
        root->EnumObjects(Vek::kRootPackages, packages);
        for (Vek::Object* p : packages)
            if (p->GetName().rfind("lang", 0) == 0) root->RemoveObject(p, Vek::kRootPackages);
    }

    static inline std::vector<DisplayMode> s_Modes;
    static inline s32 s_DesktopWidth = 1920, s_DesktopHeight = 1080;
    TempDir dir;
    std::string m_OldCwd, m_OldLang;
    std::vector<DisplayMode> (*m_OldEnumDisplayModes)() = nullptr;
    bool (*m_OldGetDesktopSize)(s32& width, s32& height) = nullptr;
};

TEST_F(SettingsTest, AMissingRegistryGivesTheFirstRunDefaults) {
    LumSettings settings;
    EXPECT_TRUE(settings.m_FirstRun);
    EXPECT_EQ(settings.m_WindowMode, 1);
    EXPECT_EQ(settings.m_VSync, 1);
    EXPECT_EQ(settings.m_PauseOutOfFocus, 1);
    EXPECT_EQ(settings.m_LogitechSupport, 1);
    EXPECT_EQ(settings.m_RazerSupport, 0);
    EXPECT_EQ(settings.m_ProportionalScaling, 0);
    EXPECT_EQ(settings.m_AllowBigRes, 0);
    // Width -1 means that no size has been chosen. Save refuses in that state, which keeps a half
    // set-up registry.xml off the disk, so a later start is still a first run.
    EXPECT_EQ(settings.m_Width, -1);
    EXPECT_EQ(settings.m_RefreshRate, -1);
    EXPECT_EQ(settings.m_LauncherLanguage, "en");
    EXPECT_EQ(settings.m_Compilation, "");
    EXPECT_FLOAT_EQ(Sound()->GetGroupVolume(0), 0.8f);
    EXPECT_FLOAT_EQ(Sound()->GetGroupVolume(1), 0.8f);
    EXPECT_EQ(settings.GetNetworkInt("viewer_influence"), 2) << "the chat game bot's defaults";
    EXPECT_TRUE(settings.GetNetworkFlag("basic_positive"));
    EXPECT_EQ(settings.GetNetworkValue("twitch_username"), "");
    EXPECT_EQ(settings.m_AnonymousUserId, "0") << "no store";
    EXPECT_FALSE(settings.Save()) << "the resolution is unset";
    EXPECT_FALSE(fs::exists(dir.Path() / "registry.xml")) << "nothing is written";
}

TEST_F(SettingsTest, SaveAndLoadRoundTripEveryValue) {
    {
        LumSettings settings;
        settings.m_AllowBigRes = 1;
        settings.m_Width = 1600;
        settings.m_Height = 900;
        settings.m_WindowMode = 2;
        settings.m_ProportionalScaling = 1;
        settings.m_VSync = 0;
        settings.m_PauseOutOfFocus = 0;
        settings.m_RazerSupport = 1;
        settings.m_LogitechSupport = 0;
        settings.m_RefreshRate = 75;
        settings.ApplyMasterVolume(35);
        // Volumes are given in percent and capped: 35 becomes 0.35, while 140 becomes 1.0.
        settings.ApplyMusicVolume(140);
        settings.m_LauncherLanguage = "de";
        settings.m_Compilation = "1.00.18135";
        settings.m_OSLanguageSeen = 1;
        settings.SetMicrophonePitch(true, false);
        settings.SetGameLanguage(1, "pl", false);
        settings.SetNetworkValue(false, "autoconnect", "twitch");
        settings.SetNetworkInt("viewer_influence", 5);
        settings.SetNetworkFlag("viewer_name", false);
        ASSERT_TRUE(settings.Save());
    }
    // The sound manager still has the volumes from the block above. Setting both to 0.1 makes sure
    // that the 0.35 and 1.0 below come from the file.
    Sound()->SetGroupVolume(0, 0.1f);
    Sound()->SetGroupVolume(1, 0.1f);
    LumSettings settings;
    EXPECT_FALSE(settings.m_FirstRun);
    EXPECT_EQ(settings.m_AllowBigRes, 1);
    EXPECT_EQ(settings.m_Width, 1600);
    EXPECT_EQ(settings.m_Height, 900);
    EXPECT_EQ(settings.m_WindowMode, 2);
    EXPECT_EQ(settings.m_ProportionalScaling, 1);
    EXPECT_EQ(settings.m_VSync, 0);
    EXPECT_EQ(settings.m_PauseOutOfFocus, 0);
    EXPECT_EQ(settings.m_RazerSupport, 1);
    EXPECT_EQ(settings.m_LogitechSupport, 0);
    EXPECT_EQ(settings.m_RefreshRate, 75);
    EXPECT_FLOAT_EQ(Sound()->GetGroupVolume(0), 0.35f);
    EXPECT_FLOAT_EQ(Sound()->GetGroupVolume(1), 1.0f);
    EXPECT_EQ(settings.m_LauncherLanguage, "de");
    EXPECT_EQ(settings.m_Compilation, "1.00.18135");
    EXPECT_EQ(settings.m_OSLanguageSeen, 1);
    EXPECT_EQ(settings.m_MicrophonePitch, 1);
    ASSERT_EQ(settings.m_GameLanguages.size(), 1u);
    EXPECT_EQ(settings.m_GameLanguages[1], "pl");
    EXPECT_EQ(settings.GetNetworkValue("autoconnect"), "twitch");
    EXPECT_EQ(settings.GetNetworkInt("viewer_influence"), 5);
    EXPECT_FALSE(settings.GetNetworkFlag("viewer_name"));
    EXPECT_EQ(settings.GetNetworkInt("legend_voting_time"), 1) << "a default";
    EXPECT_EQ(settings.GetNetworkInt("autoconnect"), 0) << "no number";

    FileRegistry registry("registry.xml");
    const std::vector<VekString> keys = registry.ListKeys("", "global");
    EXPECT_EQ(keys, (std::vector<VekString>{"AllowBigRes", "ScreenResolution", "Fullscreen", "ScreenPropScalling",
                                            "VSync", "PauseOutOfFocus", "RazerSupport", "LogitechSupport",
                                            "RefreshRate", "SfxVolume", "MusicVolume", "MainLanguage", "Compilation",
                                            "OSLanguageSeen", "MicrophonePitch"}));
    EXPECT_EQ(registry.GetValue("ScreenResolution", "global", ""), "1600x900");
    EXPECT_EQ(registry.GetValue("SfxVolume", "global", ""), "35");
    // Game id 1 is stored under its code, "kry", in the section "locale"; a game's language is not
    // one of the global keys.
    EXPECT_EQ(registry.GetValue("kry", "locale", ""), "pl");
}

TEST_F(SettingsTest, LoadingTakesWhatTheFileHasAndDefaultsTheRest) {
    // Each call replaces registry.xml and builds a new object from it. The old object is reset
    // before the next call: a plain assignment would destroy it only after the new one had read
    // the file.
    auto load = [&](const std::string& global) {
        dir.Write("registry.xml", "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Lumhaven><global>" + global +
                                      "</global></Lumhaven>\n");
        return std::make_unique<LumSettings>();
    };
    auto settings = load(
        "<AllowBigRes val=\"0\"/><ScreenResolution val=\"800x600\"/><MainLanguage val=\"fr\"/>"
        "<SfxVolume val=\"150\"/><MusicVolume val=\"-3\"/>");
    EXPECT_FALSE(settings->m_FirstRun);
    EXPECT_EQ(settings->m_Width, 800) << "not checked on load";
    EXPECT_EQ(settings->m_WindowMode, 0) << "no Fullscreen: a window";
    // A key missing from an existing file is not the same as a missing file: LogitechSupport and
    // the window mode are 0 here but 1 on a first run, while VSync and PauseOutOfFocus are 1 in
    // both.
    EXPECT_EQ(settings->m_LogitechSupport, 0);
    EXPECT_EQ(settings->m_VSync, 1);
    EXPECT_EQ(settings->m_PauseOutOfFocus, 1);
    EXPECT_EQ(settings->m_MicrophonePitch, 0) << "the microphone stays off unless the player turned it on";
    EXPECT_FLOAT_EQ(Sound()->GetGroupVolume(0), 1.0f);
    EXPECT_FLOAT_EQ(Sound()->GetGroupVolume(1), 0.8f) << "a negative volume leaves the default";
    EXPECT_EQ(settings->GetNetworkInt("viewer_influence"), 2);
    EXPECT_EQ(settings->GetNetworkValue("spec_negative"), "1");
    settings.reset();

    settings = load("<AllowBigRes val=\"0\"/><ScreenResolution val=\"1280x\"/><MainLanguage val=\"fr\"/>");
    EXPECT_EQ(settings->m_Width, -1);
    EXPECT_EQ(settings->m_Height, -1);
    EXPECT_TRUE(settings->m_FirstRun) << "a broken resolution fails the load";
    settings.reset();
    settings = load("<AllowBigRes val=\"0\"/><ScreenResolution val=\"1280x720\"/>");
    EXPECT_TRUE(settings->m_FirstRun) << "no language fails the load";
    EXPECT_EQ(settings->m_LauncherLanguage, "en");

}

// A window with a missing or bad stored size opens at the desktop's size;
// the size is written back and the fall-back is logged.
TEST_F(SettingsTest, AWindowWithABadStoredSizeTakesTheDesktopsSize) {
    // In turn: no height, both sides negative, a zero width, a width far beyond the desktop, and
    // no entry at all. Each has to end as 1920x1080, the desktop set by the fixture.
    const char* const sizes[] = {"<ScreenResolution val=\"1280x\"/>", "<ScreenResolution val=\"-5x-5\"/>",
                                 "<ScreenResolution val=\"0x720\"/>", "<ScreenResolution val=\"99999x720\"/>", ""};
    for (const char* size : sizes) {
        dir.Write("registry.xml", std::string("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Lumhaven><global>"
                                              "<AllowBigRes val=\"0\"/><Fullscreen val=\"0\"/>") +
                                      size + "<MainLanguage val=\"fr\"/></global></Lumhaven>\n");
        LogCapture log;
        {
            LumSettings settings;
            settings.SetupResolution();
            EXPECT_EQ(settings.m_WindowMode, 0) << size;
            EXPECT_EQ(settings.m_Width, 1920) << size;
            EXPECT_EQ(settings.m_Height, 1080) << size;
        }
        EXPECT_TRUE(log.Contains("Settings: the window size cannot be used; taking the desktop's 1920x1080")) << size;
        // A new object reads the file after the first one is gone, so 1920 here comes from what
        // was stored on disk.
        EXPECT_EQ(LumSettings().m_Width, 1920) << size << ": written back";
    }
}

// Interrupted writes of the settings left their temporaries: the next start
// removes them, and nothing else.
TEST_F(SettingsTest, StaleTemporariesOfTheSettingsGo) {
    // The names to be removed are a settings file's name, then .tmp. and six characters. The kept
    // ones each differ in one part: another file's name, no .tmp., or five characters instead of
    // six.
    const char* const stale[] = {"registry.xml.tmp.a1B2c3", "registry_secrets.xml.tmp.Zz9y8x"};
    const char* const kept[] = {"other.xml.tmp.a1b2c3", "registry.xml.corrupted", "registry.xml.tmp.short"};
    for (const char* name : stale) dir.Write(name, "partial");
    for (const char* name : kept) dir.Write(name, "keep");
    LumSettings settings;
    for (const char* name : stale) EXPECT_FALSE(fs::exists(dir.Path() / name)) << name;
    for (const char* name : kept) EXPECT_TRUE(fs::exists(dir.Path() / name)) << name;
}

TEST_F(SettingsTest, SavingWhileMutedKeepsTheVolumes) {
    LumSettings settings;
    settings.m_Width = 1280;
    settings.m_Height = 720;
    settings.ApplyMasterVolume(60);
    settings.ApplyMusicVolume(30);
    // A muted manager reports volume 0. Save must not store that, or the player's 60 and 30 would
    // be lost at the next start.
    Sound()->SetMuted(true);
    EXPECT_EQ(Sound()->GetGroupVolume(0), 0.0f);
    ASSERT_TRUE(settings.Save());
    FileRegistry registry("registry.xml");
    EXPECT_EQ(registry.GetValue("SfxVolume", "global", ""), "60");
    EXPECT_EQ(registry.GetValue("MusicVolume", "global", ""), "30");
}

TEST_F(SettingsTest, ChatCredentialsStayOutOfTheRegistryAndTheLog) {
    const std::string secret = "oauth:s3cr3t-t0ken";
    // This registry.xml still has the password among the network values. Loading takes it from
    // there; Save then has to leave it out of the registry and keep it in registry_secrets.xml,
    // while the user name stays where it is.
    dir.Write("registry.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Lumhaven><global><AllowBigRes val=\"0\"/></global>"
              "<network><twitch_password val=\"" +
                  secret + "\"/><twitch_username val=\"me\"/></network></Lumhaven>\n");
    LogCapture log;
    {
        LumSettings settings;
        EXPECT_EQ(settings.GetNetworkValue("twitch_password"), secret) << "an older file still works";
        settings.m_Width = 1280;
        settings.m_Height = 720;
        ASSERT_TRUE(settings.Save());
        // No Save follows, yet the object made further down reads this token back, so the setter
        // has to get it to disk without one.
        settings.SetNetworkValue(true, "mixer_token", "mixer-" + secret);
    }
    const std::string registry = ReadFileBytes(dir.Path() / "registry.xml");
    EXPECT_EQ(registry.find(secret), std::string::npos) << registry;
    EXPECT_NE(registry.find("twitch_username"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat((dir.Path() / "registry_secrets.xml").c_str(), &st), 0);
    // 0077 covers the bits of the group and of others. Mode 0600 gives 0 here; the 0644 set below
    // would give 044.
    EXPECT_EQ(st.st_mode & 0077, 0u) << "the user's only";

    // A secrets file that others could read is made private again.
    ::chmod((dir.Path() / "registry_secrets.xml").c_str(), 0644);
    LumSettings settings;
    EXPECT_EQ(settings.GetNetworkValue("twitch_password"), secret);
    EXPECT_EQ(settings.GetNetworkValue("mixer_token"), "mixer-" + secret);
    ASSERT_EQ(::stat((dir.Path() / "registry_secrets.xml").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

TEST_F(SettingsTest, SettersWriteAtOnce) {
    LumSettings settings;
    LogCapture log;
    settings.SetResolution(0, 600, true);
    EXPECT_TRUE(log.Contains("Settings: denied to set incorrect resolution (0x600)"));
    settings.SetResolution(1280, 720, true);
    settings.SetFullscreen(2, true);
    settings.SetAllowBigRes(true);
    settings.SetCompilation("1.00.18135");
    // Id 9 has no game code, so the second message shows nothing before the semicolon.
    settings.SetGameLanguage(9, "de", true);
    EXPECT_TRUE(log.Contains("wrong game id: 9"));
    EXPECT_TRUE(log.Contains("Settings: failed to save product language (; de)"));
    FileRegistry registry("registry.xml");
    EXPECT_EQ(registry.GetValue("ScreenResolution", "global", ""), "1280x720");
    EXPECT_EQ(registry.GetValue("Fullscreen", "global", ""), "2");
    EXPECT_EQ(registry.GetValue("AllowBigRes", "global", ""), "1");
    EXPECT_EQ(registry.GetValue("Compilation", "global", ""), "1.00.18135");

    EXPECT_EQ(LumGetGameCode(1), "kry");
    EXPECT_EQ(LumGetGameCode(0), "");
    // The game's code is part of the key: id 1 looks up config:kry:Site, while id 0 has no code
    // and gets config:launcher:Site. Both values come back in lower case.
    const std::string config = "config:kry:Site = \"WWW.Example.ORG\"\nconfig:launcher:Site = \"Home\"\n";
    Vek::RefPtr<Vek::VectorFile> file(Vek::VectorFile::Create());
    file->Write(config.data(), u32(config.size()));
    // Writing left the position at the end, so it is moved back to the start for Load to read the
    // text.
    file->Seek(0, 0);
    Vek::Root::Get()->m_StringTable.Load(file.Get());
    EXPECT_EQ(LumGetConfigText(1, "Site"), "www.example.org");
    EXPECT_EQ(LumGetConfigText(0, "Site"), "home");
    EXPECT_EQ(LumParseInt("12", -1), 12);
    // The whole text has to be a number; with a letter behind it the fallback is given, not 12.
    EXPECT_EQ(LumParseInt("12a", -1), -1);
    EXPECT_EQ(LumParseResolution("1920x1080"), std::make_pair(1920, 1080));
}

// --- Display modes ----------------------------------------------------------------------------

std::vector<s32> Sizes(const std::vector<DisplayMode>& modes) {
    std::vector<s32> out;
    for (const DisplayMode& m : modes) out.insert(out.end(), {s32(m.m_Width), s32(m.m_Height)});
    return out;
}

TEST_F(SettingsTest, TheDisplayModesOnOffer) {
    LogCapture log;
    // 1024x768 comes in at two refresh rates and is offered once. 800x600 is left out, and so is
    // 2560x1440 while the flag is false; with true, below, it is offered and 2560x1080 still is
    // not.
    EXPECT_EQ(Sizes(LumFilterDisplayModes({{800, 600, 60}, {1024, 768, 60}, {1024, 768, 75}, {2560, 1440, 60}}, false)),
              (std::vector<s32>{1024, 768}));
    EXPECT_TRUE(log.Contains("1024 x 768 (ok)"));
    EXPECT_EQ(Sizes(LumFilterDisplayModes({{1920, 1080, 60}, {1920, 1200, 60}}, false)),
              (std::vector<s32>{1920, 1080, 1920, 1200}));
    EXPECT_EQ(Sizes(LumFilterDisplayModes({{2560, 1080, 60}, {2560, 1440, 60}}, true)), (std::vector<s32>{2560, 1440}));
    EXPECT_TRUE(log.Contains("2560 x 1080"));
    EXPECT_FALSE(log.Contains("2560 x 1080 (ok)"));

    s_DesktopWidth = 1366;
    s_DesktopHeight = 768;
    // On a 1366x768 desktop 1280x1024 is too tall. Of the two modes that fit, 1360x768 is taken
    // over 1280x720, which is further from the desktop's size.
    EXPECT_EQ(Sizes({LumSuggestDisplayMode({{1280, 720, 60}, {1280, 1024, 60}, {1360, 768, 60}})}),
              (std::vector<s32>{1360, 768}));
    EXPECT_TRUE(log.Contains("Desktop: 1366 x 768"));
    EXPECT_EQ(Sizes({LumSuggestDisplayMode({{1280, 720, 60}, {1366, 768, 60}, {1360, 768, 60}})}),
              (std::vector<s32>{1366, 768}));
    EXPECT_EQ(Sizes({LumSuggestDisplayMode({{1600, 900, 60}, {1920, 1080, 60}})}), (std::vector<s32>{1600, 900}))
        << "none fits: the first";
    EXPECT_EQ(Sizes({LumSuggestDisplayMode({})}), (std::vector<s32>{1024, 768}));

    // A full-screen start with a size the adapter lacks gets the suggestion.
    s_Modes = {{1024, 768, 60}, {1280, 720, 60}, {1360, 768, 60}};
    LumSettings settings;
    // The window mode is still 1 from the first-run defaults, and 1000x700 is not in s_Modes.
    // SetupResolution therefore replaces both numbers with the mode suggested for the 1366x768
    // desktop.
    settings.m_Width = 1000;
    settings.m_Height = 700;
    settings.SetupResolution();
    EXPECT_EQ(settings.m_Width, 1360);
    EXPECT_EQ(settings.m_Height, 768);
    EXPECT_EQ(settings.m_WindowMode, 1);
    EXPECT_TRUE(settings.IsResolutionSupported(1280, 720));
    EXPECT_TRUE(log.Contains("Found supported: 1280 x 720"));
    settings.m_WindowMode = 0;
    settings.m_Width = 1000;
    settings.SetupResolution();
    EXPECT_EQ(settings.m_Width, 1000) << "a window keeps any size";
}

// --- Languages ---------------------------------------------------------------------------------

TEST(LanguageCodes, ComeFromPackageNames) {
    // The flag file tells a package file from a folder; a file's name must end in .pac. What is
    // left between prefix and suffix has to be a plain code: "de_x" and an empty rest are refused,
    // and kry_lang_pl.pac fails because "_demo" is missing.
    struct Case {
        const char *prefix, *suffix, *name;
        bool file;
        const char* code;
    } cases[] = {
        {"lang_", "", "lang_de", false, "de"},
        {"lang_", "", "lang_de.pac", true, "de"},
        {"lang_", "", "lang_de_x", false, ""},
        {"lang_", "", "lang_fr.pac.bak", true, ""},
        {"lang_", "", "lang_", false, ""},
        {"lang_", "", "other_de", false, ""},
        {"kry_lang_", "_demo", "kry_lang_pl_demo.pac", true, "pl"},
        {"kry_lang_", "_demo", "kry_lang_pl.pac", true, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LumExtractLanguageCode(c.prefix, c.suffix, c.name, c.file), c.code) << c.name;
    EXPECT_EQ(LumStripPath("./lang_de/"), "lang_de");
    EXPECT_EQ(LumStripPath("a\\b\\lang_fr.pac"), "lang_fr.pac");
}

TEST_F(SettingsTest, TheLauncherLanguageFollowsTheSystemOnAFirstRun) {
    dir.Write("lang_fr/launcher.utf8", "hello = \"bonjour\"\n");
    dir.Write("lang_fr.pac.bak", "");
    fs::create_directories(dir.Path() / "lang_en");
    dir.Write("lang_en/international.utf8", "hello = \"hello\"\nyes = \"yes\"\n");
    dir.Write("lang_pt/launcher.utf8", "hello = \"ola\"\n");
    std::vector<VekString> codes;
    LumStartupLogic::LoadSupportedMainLanguages("lang_", "", codes);
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<VekString>{"en", "fr", "pt"}));

    // Only en, fr and pt are installed. pt_BR.UTF-8 comes down to pt; German is not there, with or
    // without a country, and gives en.
    struct Case {
        const char* system;
        const char* chosen;
    } cases[] = {{"pt_BR.UTF-8", "pt"}, {"fr", "fr"}, {"de_DE.UTF-8", "en"}, {"de", "en"}};
    for (const Case& c : cases) {
        setenv("LANG", c.system, 1);
        // Each case names a settings file that does not exist, such as fr.xml, so each is a first
        // run and no stored choice reaches the next case.
        LumSettings settings((dir.Path() / std::string(c.system)).string() + ".xml");
        ASSERT_TRUE(settings.m_FirstRun);
        settings.SetupLanguage();
        EXPECT_EQ(settings.m_LauncherLanguage, c.chosen) << c.system;
    }

    // Not a first run: a supported language stays; its strings are loaded over English.
    setenv("LANG", "de_DE.UTF-8", 1);
    dir.Write("registry.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Lumhaven><global><AllowBigRes val=\"0\"/>"
              "<ScreenResolution val=\"1280x720\"/><MainLanguage val=\"fr\"/></global></Lumhaven>\n");
    LumSettings settings;
    settings.SetupLanguage();
    EXPECT_EQ(settings.m_LauncherLanguage, "fr");
    // "hello" is in both languages and the French text wins; "yes" is in English only and stays
    // available.
    EXPECT_EQ(Vek::Root::Get()->GetString("hello"), "bonjour");
    EXPECT_EQ(Vek::Root::Get()->GetString("yes"), "yes");
    settings.SetMainLanguage("xx", true);
    EXPECT_EQ(settings.m_LauncherLanguage, "fr") << "not installed";

    EXPECT_EQ(settings.GetGameLanguage(1), "en") << "the game has no French package";
    dir.Write("kry_lang_fr_demo.pac", "");
    // Empties the table of chosen languages, so that the "en" given above cannot answer again and
    // the new package has to be found.
    settings.m_GameLanguages.clear();
    EXPECT_EQ(settings.GetGameLanguage(1), "fr");
    EXPECT_EQ(LumGamePlatformManager::GetGameLanguages(2), std::vector<VekString>{"en"}) << "never empty";
}

TEST_F(SettingsTest, GameLanguageDataPackages) {
    dir.Write("kry_langdata1/x.txt", "x");
    LumSettings settings;
    settings.LoadGameLanguageData(1);
    EXPECT_EQ(settings.GetLanguageDataState(1), 1) << "the game's texts fit the basic font";
    Vek::Root* root = Vek::Root::Get();
    EXPECT_TRUE(root->FindObject("kry_langdata1", nullptr, Vek::kRootPackages));
    settings.UnloadGameLanguageData(1);
    EXPECT_EQ(settings.GetLanguageDataState(1), 0);
    // The fixture's clean-up leaves kry_langdata1 alone, so without the unload it would stay in
    // Root for the tests that follow.
    EXPECT_FALSE(root->FindObject("kry_langdata1", nullptr, Vek::kRootPackages));
    EXPECT_EQ(LumGetLangData2Package(1), "kry_langdata2");
}

}  // namespace
