#include "launcher/menu/lum_main_menu.h"

#include "engine/core/files/decoded_files.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/gui/gui_events.h"
#include "engine/platform/input/pad_emulator.h"
#include "engine/platform/media/video_manager.h"
#include "launcher/core/lum_front_end.h"
#include "launcher/core/lum_game_base.h"
#include "launcher/menu/lum_feedback_button.h"
#include "launcher/menu/lum_game_intro_player.h"
#include "launcher/menu/lum_logo.h"
#include "launcher/menu/lum_menu_avatar_button.h"
#include "launcher/menu/lum_menu_background.h"
#include "launcher/menu/lum_pedestal.h"
#include "launcher/menu/lum_welcome_label.h"
#include "tests/compat/video/theora_writer.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/launcher/menu/menu_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace Vek;
using LumTest::MenuTest;

// An object with one child group, like the application.
struct Parent : AppObject {
    Parent() : AppObject("parent") {
        SetGroupCount(1);
        SetGroup(0, &m_Children);
    }
    ~Parent() override { ReleaseGroups(true); }
    AppObjectGroup m_Children;
};

class MainMenuTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        m_SavedStart = LumGetFrontEndHooks().m_StartGame;
        LumGetFrontEndHooks().m_StartGame = [](Object*) { ++s_GameStarts; };
        // The menu lives under a parent, as under the application.
        m_Parent = new Parent;
    }
    void TearDown() override {
        m_Menu = nullptr;
        m_Parent = nullptr;
        LumGetFrontEndHooks().m_StartGame = m_SavedStart;
        LumGameBase::s_ReturnHook = nullptr;
        MenuTest::TearDown();
    }
    LumMainMenu* MakeMenu(bool fromGame) {
        m_Menu = new LumMainMenu(fromGame ? "MainMenu" : "Menu", fromGame, false);
        m_Parent->InsertObject(m_Menu.Get(), VEK_GROUP_DEFAULT, 0);
        return m_Menu.Get();
    }
    LumPedestal* Kry() { return m_Menu->m_Pedestals->GetPedestal(1); }
    // Quads over the whole 1920 x 1080 screen in black of that alpha.
    int BlackScreenQuads(const std::vector<LumTest::Quad>& quads, u32 alpha) {
        int n = 0;
        for (const LumTest::Quad& q : quads)
            if (q.m_X1 == 0 && q.m_Y1 == 0 && q.m_X2 == 1920 && q.m_Y2 == 1080 && q.m_Color == (alpha << 24)) ++n;
        return n;
    }
    void (*m_SavedStart)(Object*) = nullptr;
    RefPtr<AppObject> m_Parent;
    RefPtr<LumMainMenu> m_Menu;
};

// The first start: logo at 31 s, pedestals at 32 s, the welcome at 38 s.
TEST_F(MainMenuTest, TheOpeningBringsInLogoPedestalsAndWelcomeOnTime) {
    LumMainMenu* menu = MakeMenu(false);
    EXPECT_EQ(LumMainMenu::Get(), menu);
    // Without an intro film the opening does not stall: the loop takes over.
    Step(menu, 0.1f);
    EXPECT_TRUE(menu->m_Background->m_bIntroOver);
    EXPECT_EQ(LumGameBase::s_ReturnHook, &LumMainMenu::GainControl);
    ASSERT_TRUE(menu->m_AvatarButton && menu->m_WelcomeLabel);
    Run(menu, 30.8f);
    EXPECT_FALSE(menu->m_LogoShown);
    Run(menu, 0.2f);
    EXPECT_TRUE(menu->m_LogoShown);
    EXPECT_TRUE(menu->m_Logo->IsPlacedIn(menu, 0));
    EXPECT_FALSE(Kry()->m_bShown);
    Run(menu, 0.8f);
    EXPECT_FALSE(Kry()->m_bShown);
    Run(menu, 0.2f);
    EXPECT_TRUE(Kry()->m_bShown);
    EXPECT_TRUE(menu->m_AvatarButton->m_Visible);
    EXPECT_EQ(menu->m_PedestalTimer, -5.0f);
    Run(menu, 5.8f);
    EXPECT_FALSE(menu->m_WelcomeStarted);
    Run(menu, 0.2f);
    EXPECT_TRUE(menu->m_WelcomeStarted);
    EXPECT_TRUE(menu->m_WelcomeLabel->m_bActive);
    EXPECT_FLOAT_EQ(menu->m_WelcomeLabel->m_fDelay, 3.0f - 0.1f);
}

// The feedback tab: hidden at once while the menu opens, back with the logo
// and nudged out while the logo shows; hidden while the intro player lives;
// nudged out when the pedestal selects itself.
TEST_F(MainMenuTest, TheFeedbackTabFollowsTheMenuTheIntroAndThePedestal) {
    RefPtr<LumFeedbackButton> tab(new LumFeedbackButton("feedback_button"));
    tab->m_Fade = 1;
    LumMainMenu* menu = MakeMenu(false);
    EXPECT_EQ(tab->m_HideCount, 1);
    EXPECT_EQ(tab->m_Fade, 0.0f);
    Run(menu, 31.2f);
    ASSERT_TRUE(menu->m_LogoShown);
    EXPECT_EQ(tab->m_HideCount, 0);
    EXPECT_FLOAT_EQ(tab->m_ShowTimer, 2.0f);
    {
        RefPtr<LumGameIntroPlayer> intro(new LumGameIntroPlayer("intro"));
        EXPECT_EQ(tab->m_HideCount, 1);
    }
    EXPECT_EQ(tab->m_HideCount, 0);
    tab->m_ShowTimer = -1;
    Kry()->m_bShown = true;
    Kry()->m_fAutoSelectDelay = 0.01f;
    Kry()->Update(0.02f);
    EXPECT_FLOAT_EQ(tab->m_ShowTimer, 2.0f);
}

// Holding any key half a second shows the hint and the ring, fades to black
// and reveals everything at full black; a shorter hold falls back.
TEST_F(MainMenuTest, HoldingAKeySkipsTheOpeningBehindBlack) {
    // A ten-second opening film, so that the opening runs while the key is held.
    VekTest::TheoraSpec film;
    film.m_Frames = 80;
    m_Package->Add("movies\\intro.ogv", VekTest::EncodeTheora(film));
    LumMainMenu* menu = MakeMenu(false);
    Run(menu, 2.0f);
    ASSERT_FALSE(menu->m_Background->m_bIntroOver);
    VekTest::Press('A');
    Step(menu, 0.2f);
    Step(menu, 0.1f);
    EXPECT_NEAR(menu->m_SkipHold, 0.6f, 1e-5f);
    EXPECT_FALSE(menu->m_RevealPending);
    VekTest::Release('A');
    Step(menu, 0.1f);
    EXPECT_NEAR(menu->m_SkipHold, 0.4f, 1e-5f);
    EXPECT_NEAR(menu->m_SkipHint, 0.9f, 1e-5f);

    VekTest::Press('A');
    Step(menu, 0.1f);
    Step(menu, 0.1f);
    Step(menu, 0.1f);
    EXPECT_TRUE(menu->m_FadingToBlack && menu->m_RevealPending);
    // The hint and the ring around (30, h - 30) are drawn while the opening runs.
    Drawn();
    menu->Render(0);
    bool ring = false;
    for (const LumTest::Quad& q : DrawnQuads())
        if (q.m_X1 > 5 && q.m_X1 < 55 && q.m_Y1 > 1025 && q.m_Y1 < 1075 && q.m_Color == 0x80FFFFFFu) ring = true;
    EXPECT_TRUE(ring);
    EXPECT_FALSE(menu->m_LogoShown);
    Run(menu, 0.3f);
    EXPECT_NEAR(menu->m_BlackAlpha, 0.9f, 1e-5f);
    EXPECT_FALSE(menu->m_LogoShown);
    // Full black after 1/3 s; the reveal comes with the next update.
    Run(menu, 0.1f);
    EXPECT_FALSE(menu->m_FadingToBlack);
    EXPECT_TRUE(menu->m_RevealPending);
    Run(menu, 0.1f);
    EXPECT_FALSE(menu->m_RevealPending);
    EXPECT_TRUE(menu->m_LogoShown);
    EXPECT_TRUE(menu->m_Logo->m_IntroEnded);
    EXPECT_FLOAT_EQ(Kry()->m_fFade, 1.0f);
    EXPECT_TRUE(menu->m_AvatarButton->m_Visible);
    // Started with 1 s of delay, already updated once in the same frame.
    EXPECT_NEAR(menu->m_WelcomeLabel->m_fDelay, 0.9f, 1e-5f);
    EXPECT_TRUE(menu->m_Background->m_bIntroOver);
    VekTest::Release('A');
    // After the reveal the welcome timer no longer runs the welcome step.
    menu->m_WelcomeStarted = true;
    Run(menu, 1.0f);
    EXPECT_EQ(menu->m_BlackAlpha, 0.0f);
}

// The opening shows its skip hint from the start, at full opacity until
// the first input; once nothing can be skipped it fades out.
TEST_F(MainMenuTest, TheSkipHintShowsFromTheStartOfTheOpening) {
    VekTest::TheoraSpec film;
    film.m_Frames = 80;
    m_Package->Add("movies\\intro.ogv", VekTest::EncodeTheora(film));
    LumMainMenu* menu = MakeMenu(false);
    auto hintDrawn = [&] {
        Drawn();
        menu->Render(0);
        for (const LumTest::Quad& q : DrawnQuads())
            if (q.m_X1 >= 60 && q.m_X1 < 360 && q.m_Y1 >= 1080 - 60 && q.m_Y1 < 1080) return true;
        return false;
    };
    EXPECT_TRUE(hintDrawn());
    Run(menu, 5.0f);
    ASSERT_FALSE(menu->m_Background->m_bIntroOver);
    EXPECT_EQ(menu->m_SkipHint, 1.0f);
    EXPECT_TRUE(hintDrawn());
    Run(menu, 24.5f);
    EXPECT_GT(menu->m_SkipHint, 0.0f);
    EXPECT_LT(menu->m_SkipHint, 1.0f) << "fading after 29 s";
    Run(menu, 1.0f);
    EXPECT_EQ(menu->m_SkipHint, 0.0f);
    // Once a key was held the hint follows the hold and fades when released.
    menu->Leave();
    LumMainMenu* again = MakeMenu(false);
    VekTest::Press('A');
    Step(again, 0.1f);
    VekTest::Release('A');
    Run(again, 0.5f);
    EXPECT_NEAR(again->m_SkipHint, 0.5f, 0.06f);
}

// After 29 s no hold skips any more; the progress drains at 8 per second.
TEST_F(MainMenuTest, LateHoldsDoNotSkip) {
    LumMainMenu* menu = MakeMenu(false);
    Run(menu, 29.1f);
    VekTest::Press('A');
    Run(menu, 1.0f);
    EXPECT_FALSE(menu->m_RevealPending);
    EXPECT_EQ(menu->m_SkipHold, 0.0f);
    VekTest::Release('A');
}

// Back from a game: black on the first frame (one full-screen black
// rectangle), revealed on the second update, no hint.
TEST_F(MainMenuTest, AMenuFromAGameStartsBlackAndRevealsOnItsSecondUpdate) {
    LumMainMenu* menu = MakeMenu(true);
    Drawn();
    menu->Render(0);
    const auto quads = DrawnQuads();
    EXPECT_EQ(BlackScreenQuads(quads, 0xFF), 1);
    Step(menu, 0.016f);
    EXPECT_FALSE(menu->m_LogoShown);
    EXPECT_FALSE(menu->m_FadingToBlack);
    Step(menu, 0.016f);
    EXPECT_TRUE(menu->m_LogoShown);
    EXPECT_FALSE(menu->m_RevealPending);
    EXPECT_EQ(menu->m_SkipHint, 0.0f);
}

// A fresh profile: the first click selects, the second plays the intro and
// starts the game, which closes the menu. The second time there is no intro.
TEST_F(MainMenuTest, TwoClicksOnThePedestalStartTheGame) {
    LumProfile* profile = UseProfile("alice");
    LumMainMenu* menu = MakeMenu(true);
    Run(menu, 0.1f, 0.05f);
    LumPedestal* kry = Kry();
    ASSERT_TRUE(kry->m_bShown);
    VekTest::MoveCursor(750, 600);
    VekTest::Press(VK_LBUTTON);
    Step(menu, 0.016f);
    VekTest::Release(VK_LBUTTON);
    EXPECT_TRUE(kry->m_bSelected);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>({"sound\\book_selected.ogg"}));
    EXPECT_FALSE(menu->m_HandedObject);
    Step(menu, 0.016f);
    AddStrings("kry_intro_0 = \"Below the town\"\nkry_intro_0_in = \"0.5\"\nkry_intro_0_out = \"2\"\n");
    VekTest::Press(VK_LBUTTON);
    Step(menu, 0.016f);
    VekTest::Release(VK_LBUTTON);
    auto* intro = VekCast<LumGameIntroPlayer>(menu->m_HandedObject);
    ASSERT_TRUE(intro);
    // The subtitles are those of the key, not of the film's music.
    ASSERT_TRUE(intro->m_Subtitles);
    ASSERT_EQ(intro->m_Subtitles->m_Lines.size(), 1u);
    EXPECT_EQ(intro->m_Subtitles->m_Lines[0].m_Key, "kry_intro_0");
    EXPECT_FALSE(intro->m_NoIntro);
    EXPECT_EQ(intro->m_GameCode, "kry");
    EXPECT_TRUE(kry->m_bStarted);
    EXPECT_TRUE(menu->m_Logo->m_HandOver);
    // The film is not in the packages: it counts as ended and the game starts.
    Step(menu, 0.016f);
    EXPECT_EQ(s_GameStarts, 1);
    EXPECT_TRUE(profile->m_PlayedThisGame);
    EXPECT_EQ(profile->m_LastPlayedGame, "kry");
    EXPECT_EQ(m_Parent->FindObject(VekString(), LumMainMenu::StaticGetClass()), nullptr);
    m_Menu = nullptr;
    EXPECT_FALSE(LumGameIntroPlayer::Exists());
    EXPECT_FALSE(LumMainMenu::Exists());

    // Again, now that the profile has played: no intro, the start sound.
    LumMainMenu* again = MakeMenu(true);
    Run(again, 0.8f, 0.05f);  // the black of the way back is gone
    EXPECT_EQ(again->m_BlackAlpha, 0.0f);
    TakeSounds();
    VekTest::Press(VK_LBUTTON);
    Step(again, 0.016f);
    VekTest::Release(VK_LBUTTON);
    Step(again, 0.016f);
    VekTest::Press(VK_LBUTTON);
    Step(again, 0.016f);
    VekTest::Release(VK_LBUTTON);
    auto* direct = VekCast<LumGameIntroPlayer>(again->m_HandedObject);
    ASSERT_TRUE(direct);
    EXPECT_TRUE(direct->m_NoIntro);
    EXPECT_TRUE(again->m_HandOverFade);
    const auto sounds = TakeSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sound\\book_start.ogg"), sounds.end());
    // The fade to black comes first, in a third of a second; then the player starts the game.
    float faded = 0;
    while (again->m_HandOverFade && faded < 1) {
        Step(again, 0.01f);
        faded += 0.01f;
    }
    EXPECT_NEAR(faded, 1.0f / 3, 0.02f);
    Run(again, 0.1f, 0.05f);
    EXPECT_EQ(s_GameStarts, 2);
    m_Menu = nullptr;
    EXPECT_FALSE(LumMainMenu::Exists());
}

// A direct start decodes the game's first files ahead through its fade:
// the scope the game's hook returns lives from the second click until the
// game has started, or until the hand-over is given up.
TEST_F(MainMenuTest, TheFilesOfADirectStartDecodeAheadUntilTheGameStartsOrTheStartIsGivenUp) {
    static int s_Prepared;
    s_Prepared = 0;
    struct Restore {
        decltype(LumFrontEndHooks::m_PrepareGameStart) m_Saved = LumGetFrontEndHooks().m_PrepareGameStart;
        ~Restore() { LumGetFrontEndHooks().m_PrepareGameStart = m_Saved; }
    } restore;
    LumGetFrontEndHooks().m_PrepareGameStart = [] {
        ++s_Prepared;
        return std::make_unique<DecodedFiles::Scope>();
    };
    LumProfile* profile = UseProfile("alice");
    profile->m_PlayedThisGame = true;
    auto startDirectly = [&](LumMainMenu* menu) {
        Run(menu, 0.8f, 0.05f);
        for (int click = 0; click < 2; ++click) {
            VekTest::MoveCursor(750, 600);
            VekTest::Press(VK_LBUTTON);
            Step(menu, 0.016f);
            VekTest::Release(VK_LBUTTON);
            Step(menu, 0.016f);
        }
        ASSERT_TRUE(menu->m_HandOverFade);
    };
    startDirectly(MakeMenu(true));
    EXPECT_EQ(s_Prepared, 1);
    EXPECT_TRUE(DecodedFiles::IsOpen());
    Run(m_Menu.Get(), 0.2f, 0.05f);
    EXPECT_TRUE(DecodedFiles::IsOpen());
    EXPECT_EQ(s_GameStarts, 0);
    Run(m_Menu.Get(), 0.2f, 0.05f);
    EXPECT_EQ(s_GameStarts, 1);
    EXPECT_FALSE(DecodedFiles::IsOpen());
    m_Menu = nullptr;

    // The menu goes in the middle of the fade: the player goes with it.
    startDirectly(MakeMenu(true));
    EXPECT_EQ(s_Prepared, 2);
    EXPECT_TRUE(DecodedFiles::IsOpen());
    m_Menu->Leave();
    m_Menu = nullptr;
    EXPECT_FALSE(LumGameIntroPlayer::Exists());
    EXPECT_FALSE(DecodedFiles::IsOpen());
    EXPECT_EQ(s_GameStarts, 1);
}

// The menu's own pad targets are rebuilt, never appended again.
TEST_F(MainMenuTest, PadTargetsDoNotGrow) {
    LumMainMenu* menu = MakeMenu(true);
    Run(menu, 0.1f, 0.05f);
    const size_t count = menu->m_PadLayer->m_Targets.size();
    EXPECT_EQ(count, 3u);  // avatar button, the lower-left entry, the pedestal
    Run(menu, 7.0f, 0.5f);
    menu->m_Pedestals->AddPadTargets(menu->m_PadLayer);
    EXPECT_EQ(menu->m_PadLayer->m_Targets.size(), count);
}

// Escape with the credits shown closes them and consumes the key.
TEST_F(MainMenuTest, EscapeClosesTheCreditsAndConsumesTheKey) {
    LumMainMenu* menu = MakeMenu(true);
    Run(menu, 0.1f, 0.05f);
    menu->m_CreditsActive = true;
    menu->StartCredits();
    Run(menu, 0.5f);
    VekTest::Press(27);
    menu->Update(0.01f);
    EXPECT_FALSE(menu->m_CreditsActive);
    EXPECT_TRUE(Root::Get()->GetInput().m_InputBlocked);
    VekTest::EndFrame();
    VekTest::Release(27);
    Run(menu, 1.0f);
    EXPECT_EQ(menu->m_CreditsAlpha, 0.0f);
    EXPECT_FALSE(menu->m_CreditsOpen);
}

// An end event closes the menu; the display change (which carries 1 too)
// reaches the logo and the avatar button without ending them.
TEST_F(MainMenuTest, OnlyEventsMeantForThemEndTheMenusObjects) {
    LumMainMenu* menu = MakeMenu(true);
    Run(menu, 0.1f, 0.05f);
    ScreenChangedEvent changed(1);
    EXPECT_TRUE(menu->m_Logo->OnEvent(changed));
    menu->m_AvatarButton->OnEvent(changed);
    EXPECT_TRUE(menu->m_Logo->IsPlacedIn(menu, 0));
    EXPECT_TRUE(menu->m_AvatarButton->IsPlacedIn(menu, 0));
    GUINotifyEvent end(1);
    EXPECT_FALSE(menu->m_Logo->OnEvent(end));
    EXPECT_FALSE(menu->m_Logo->IsPlacedIn(menu, 0));
    GUINotifyEvent close(3);
    menu->OnEvent(close);
    EXPECT_FALSE(menu->GetGroupOfParent(m_Parent.Get()) != VEK_GROUP_NONE);
}

// The credits: lines from a two-section table at exact heights, closing by
// themselves at the end of the roll.
TEST_F(MainMenuTest, CreditsFromATwoSectionTableRollAndCloseByThemselves) {
    AddStrings(
        "cred00_head = \"Team\"\n"
        "cred00_000_name = \"Ada\"\n"
        "cred00_000_desc = \"Code\"\n"
        "cred00_001_name = \"Bo\"\n"
        "cred01_head = \"Art\"\n"
        "cred01_head_rep = \"Pictures\"\n"
        "cred01_000_name = \"Cy\"\n"
        "cred01_000_desc = \"Sprites\"\n");
    LumMainMenu* menu = MakeMenu(true);
    const auto& lines = menu->m_CreditLines;
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[4].key, "cred01_head_rep");
    // Heights truncate; a heading is followed by 30 pixels, a name by none,
    // a description by 15.
    auto h = [&](size_t i) { return f32(s32(lines[i].height)); };
    const f32 expected[7] = {0,
                             h(0) + 30,
                             h(0) + 30 + h(1),
                             h(0) + 30 + h(1) + h(2) + 15,
                             h(0) + 30 + h(1) + h(2) + 15 + h(3),
                             h(0) + 30 + h(1) + h(2) + 15 + h(3) + h(4) + 30,
                             h(0) + 30 + h(1) + h(2) + 15 + h(3) + h(4) + 30 + h(5)};
    for (size_t i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(lines[i].y, expected[i]) << i;
    EXPECT_GT(lines[0].height, 0);

    Run(menu, 0.1f, 0.05f);
    menu->m_CreditsActive = true;
    menu->StartCredits();
    const u32 total = menu->m_CreditsScrollbar->m_Total;
    EXPECT_EQ(total, u32(2 * (1080 - 300) + lines.back().y + 200));
    EXPECT_EQ(menu->m_CreditsScrollbar->m_Displayed, 780u);
    Run(menu, 3.0f);
    EXPECT_EQ(menu->m_CreditsScroll, 0.0f);
    EXPECT_TRUE(menu->m_CreditsActive);
    const f32 roll = f32(total - 780 + 1) / 50;
    Run(menu, roll + 0.2f);
    EXPECT_FALSE(menu->m_CreditsActive);
    Run(menu, 1.1f);
    EXPECT_EQ(menu->m_CreditsAlpha, 0.0f);
}

// The hand-over: after 10 s the handed object moves to the menu's parent
// and the menu goes.
TEST_F(MainMenuTest, TheHandedObjectMovesToTheParentAfterTenSeconds) {
    LumMainMenu* menu = MakeMenu(true);
    Run(menu, 0.1f, 0.05f);
    RefPtr<AppObject> handed(new AppObject("handed"));
    menu->HandOver(handed.Get(), false);
    EXPECT_FALSE(menu->m_AvatarButton->m_Visible);
    Run(menu, 9.9f);
    EXPECT_TRUE(handed->IsPlacedIn(menu, 0));
    Run(menu, 0.2f);
    EXPECT_TRUE(handed->GetGroupOfParent(m_Parent.Get()) != VEK_GROUP_NONE);
    EXPECT_FALSE(menu->GetGroupOfParent(m_Parent.Get()) != VEK_GROUP_NONE);
}

// The greeting escapes the player's name, so a backslash shows as itself.
TEST_F(MainMenuTest, TheWelcomeEscapesTheProfileName) {
    AddStrings("welcome_player = \"Welcome, \\1!\"\n");
    UseProfile("a\\^FF0000b");
    EXPECT_EQ(LumWelcomeLabel::GetText(), "Welcome, a\\\\^FF0000b!");
}

// Scale and offset of the reference space.
TEST_F(MainMenuTest, ThePedestalsLayOutInTheReferenceSpace) {
    struct Case {
        s32 w, h;
        f32 scale, offset;
    } cases[] = {{1920, 1080, 1.0f, 0.0f}, {1280, 1024, 0.6667f, 228.0f}, {1920, 1200, 1.0f, 60.0f}};
    for (const Case& c : cases) {
        SetScreen(c.w, c.h);
        RefPtr<LumPedestalsManager> pedestals(new LumPedestalsManager("Pedestals"));
        EXPECT_NEAR(pedestals->m_fScale, c.scale, 1e-4f) << c.w << "x" << c.h;
        EXPECT_NEAR(pedestals->m_fOffsetY, c.offset, 0.01f) << c.w << "x" << c.h;
    }
    // The hit box is inclusive and the cursor maps back through the space.
    SetScreen(1280, 1024);
    RefPtr<LumPedestalsManager> pedestals(new LumPedestalsManager("Pedestals"));
    LumPedestal* kry = pedestals->GetPedestal(1);
    VekTest::MoveCursor(s32(653 * 1280 / 1920.0f + 0.5f), s32((307 + 228) * 1280 / 1920.0f + 0.5f));
    const Point2D_f32 p = kry->GetReferenceCursor();
    EXPECT_NEAR(p.m_X, 653, 1);
    EXPECT_NEAR(p.m_Y, 307, 1);
    EXPECT_TRUE(kry->IsCursorInHitBox(Point2D_f32(653, 307)));
    EXPECT_TRUE(kry->IsCursorInHitBox(Point2D_f32(855, 888)));
    EXPECT_FALSE(kry->IsCursorInHitBox(Point2D_f32(856, 888)));
}

// A profile whose last game is another product keeps its book closed
// without rebuilding it every frame.
TEST_F(MainMenuTest, AnotherLastGameDoesNotFlipTheBook) {
    LumProfile* profile = UseProfile("bo", true);
    profile->m_LastPlayedGame = "other";
    RefPtr<LumPedestalsManager> pedestals(new LumPedestalsManager("Pedestals"));
    LumPedestal* kry = pedestals->GetPedestal(1);
    pedestals->Update(0.1f);
    Vek::EffectInstanceBase* book = kry->m_pBookFx.m_Instance.get();
    for (int i = 0; i < 5; ++i) pedestals->Update(0.1f);
    EXPECT_FALSE(kry->m_bBookOpen);
    EXPECT_EQ(kry->m_pBookFx.m_Instance.get(), book);
}

// The first start's menu with its films at 25 frames a second (the opening's
// smoke and the two loops), the logo's and the pedestals' sprite sheets and
// a current profile.
class IdleMenuTest : public MainMenuTest {
protected:
    void SetUp() override {
        MainMenuTest::SetUp();
        // The loops run at half the opening's rate, as the built ones.
        auto film = [](int frames, int denominator) {
            VekTest::TheoraSpec spec;
            spec.m_FpsNumerator = 25;
            spec.m_FpsDenominator = denominator;
            spec.m_Frames = frames;
            return VekTest::EncodeTheora(spec);
        };
        m_Package->Add("movies\\loop_hd.ogv", film(30, 2));
        m_Package->Add("movies\\fumes.ogv", film(10, 1));
        m_Package->Add("movies\\fumes_loop_alpha.ogv", film(20, 2));
        for (const char* name : {"textures\\lum_logo.tex", "textures\\pedestals.tex"}) {
            auto* sheet = new Texture(name);
            ASSERT_TRUE(sheet->CreateEmpty(1024, 1024));
            for (s32 n = 1; n < 64; ++n) {
                const s32 x = n % 16 * 64, y = n / 16 * 64, w = 40 + n % 7, h = 30 + n % 5;
                sheet->AddSprite(x, y, x + w, y + h, w / 2, h / 2);
            }
            TextureManager::Get()->InsertObject(sheet);
        }
        UseProfile("Ada");
    }
    void TearDown() override {
        MainMenuTest::TearDown();
        delete VideoManager::GetIfExists();
    }
    // One frame of the program: the films' clock, the menu's update and, when
    // drawn, its picture as the device received it: the calls, then per draw
    // its vertices, view and the change counts of its textures.
    std::string Frame(f32 dt, bool draw) {
        for (VekVideoPlayer2* film : {m_Menu->m_Background->m_pIntroVideo.Get(), m_Menu->m_Background->m_pLoopVideo.Get(),
                                      m_Menu->m_Logo->m_IntroVideo.Get(), m_Menu->m_Logo->m_LoopVideo.Get()})
            if (film && film->m_Clip) film->m_Clip->WaitForCache(1.0f, 60.0f);
        VideoManager::Get()->Update(dt);
        Step(m_Menu.Get(), dt);
        if (!draw) return {};
        Graphics::EndRendering();
        BeginFrame();
        m_Menu->Render(dt);
        Graphics::FlushBatch(false);
        std::string picture;
        for (const std::string& call : Device()->Calls()) picture += call + "\n";
        for (const GfxRecordedDraw& d : Device()->m_Draws) {
            picture.append(reinterpret_cast<const char*>(d.m_Vertices.data()), d.m_Vertices.size());
            picture.append(reinterpret_cast<const char*>(&d.m_View), sizeof d.m_View);
            picture.append(reinterpret_cast<const char*>(d.m_TextureChanges), sizeof d.m_TextureChanges);
        }
        return picture;
    }
};

// After the opening (the welcome has faded by 46 s) the picture changes only
// on the updates where the films show a new frame, and the background's loop
// and the logo's smoke, started at different moments, change on the same
// updates: at most 13 pictures a second for their 12.5 frames. The selected book's bob, pulse and
// wave and the logo's glints move on with them.
TEST_F(IdleMenuTest, TheIdleMenuChangesItsPictureOnlyWithItsFilms) {
    // Frames of a 60 Hz display, and of the program's millisecond clock.
    for (f32 dt : {1.0f / 60, 0.017f}) {
        SCOPED_TRACE(testing::Message() << "frames of " << dt << " s");
        MakeMenu(false);
        for (f32 t = 0; t < 46; t += dt) Frame(dt, false);
        LumPedestal* kry = Kry();
        ASSERT_TRUE(kry->m_bSelected && kry->m_fOpen == 1) << "the book is open and moving";
        ASSERT_FALSE(m_Menu->m_Logo->m_IntroVideo) << "the smoke loops";
        // A pair of glints sweeps the logo in this second, and a short one
        // whose time runs out between two film frames goes with the next.
        m_Menu->m_Logo->m_GlintTimer = 0.2f;
        Vek::RefPtr<LumLogoGlow> shortGlint(new LumLogoGlow("short glint"));
        shortGlint->Setup(m_Menu->m_Logo->m_Texture.Get(), 36, 4, 4, 0.45f, 1, 900, 300);
        m_Menu->m_Logo->InsertObject(shortGlint.Get(), VEK_GROUP_DEFAULT, 0);
        VekVideoPlayer2* back = m_Menu->m_Background->m_pLoopVideo.Get();
        VekVideoPlayer2* smoke = m_Menu->m_Logo->m_LoopVideo.Get();
        std::string last = Frame(dt, true);
        std::vector<int> pictures, backFrames, smokeFrames;
        const f32 bob = kry->m_fBobPhase;
        int glinting = 0;
        for (int frame = 0; frame * dt < 1.0f; ++frame) {
            const u64 backShown = back->m_LastFrame, smokeShown = smoke->m_LastFrame;
            const std::string picture = Frame(dt, true);
            if (picture != last) pictures.push_back(frame);
            if (back->m_LastFrame != backShown) backFrames.push_back(frame);
            if (smoke->m_LastFrame != smokeShown) smokeFrames.push_back(frame);
            if (m_Menu->m_Logo->FindObject(VekString(), LumLogoGlow::StaticGetClass())) ++glinting;
            last = picture;
        }
        EXPECT_LE(pictures.size(), 13u);
        EXPECT_GE(backFrames.size(), 12u);
        EXPECT_EQ(backFrames, smokeFrames);
        EXPECT_EQ(pictures, backFrames);
        EXPECT_NEAR(kry->m_fBobPhase - bob, 1.0f, 0.05f) << "the bob keeps its speed";
        EXPECT_GT(glinting, 30);
        m_Menu->RemoveFromParents();
        m_Menu = nullptr;
        delete VideoManager::GetIfExists();
    }
}

TEST(MainMenuClasses, RegisterWithTheirBases) {
    VekTest::ExpectClassesRegistered({
        {"LumMainMenu", {"AppObject"}, false},
        {"LumMenuBackground", {"AppObject"}, false},
        {"LumWelcomeLabel", {"AppObject"}, false},
        {"LumPedestal", {"AppObject"}, false},
        {"LumPedestalsManager", {"AppObject"}, false},
        {"LumGameIntroPlayer", {"AppObject"}, false},
        {"LumMenuAvatarButton", {"AppObject"}, false},
        {"LumLogo", {"AppObject"}, false},
        {"LumLetter", {"AppObject"}, false},
        {"LumLogoGlow", {"AppObject"}, false},
        {"LumLogoGate", {"AppObject"}, false},
        {"LumGPoint", {"AppObject"}, false},
        {"LumWindowMenu", {"GUIFrame"}, false},
        {"LumWindowGameManagement", {"GUIFrame"}, false},
        {"LumShareDialog", {"GUIFrame"}, false},
    });
    // What object files may hold: the gates with their points, pedestals and letters.
    for (const char* stored : {"LumLogoGate", "LumGPoint", "LumPedestal", "LumLetter"})
        EXPECT_TRUE(Class::FindClass(stored)->IsStored()) << stored;
    for (const char* live : {"LumMainMenu", "LumGameIntroPlayer", "LumPedestalsManager", "LumLogo"})
        EXPECT_FALSE(Class::FindClass(live)->IsStored()) << live;
    const LumFrontEndHooks& hooks = LumGetFrontEndHooks();
    EXPECT_TRUE(hooks.m_CreateMainMenu && hooks.m_PrepareReturnFromGame);
    EXPECT_TRUE(hooks.m_CreateOptionsWindow) << "a game opens the options window through it";
}

}  // namespace
