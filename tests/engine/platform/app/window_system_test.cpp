#include "engine/platform/app/window_system.h"

#include "compat/window/cursor.h"
#include "compat/window/main_window.h"
#include "compat/window/window_messages.h"
#include "engine/core/root/root.h"
#include "engine/graphics/graphics_device.h"
#include "engine/graphics/graphics_state.h"
#include "tests/support/test_support.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

constexpr int kVkA = 0x41;
constexpr int kVkMenu = 0x12;
constexpr int kVkReturn = 0x0D;

class CharRecorder : public Vek::ICharEventReceiver {
public:
    void* CastTo(const Vek::Class*) override { return this; }
    Vek::Class* GetClass() const override { return nullptr; }
    bool OnChar(u32 cp) override {
        m_Chars.push_back(cp);
        return true;
    }
    std::vector<u32> m_Chars;
};

class DropCounter : public Vek::Object {
public:
    DropCounter() : Vek::Object("drops") {}
    bool OnEvent(Vek::Event& e) override {
        if (e.Is(Vek::kFilesDroppedEvent)) {
            ++m_Count;
            m_Seen = Vek::Root::Get()->m_DroppedFiles;
        }
        return true;
    }
    int m_Count = 0;
    std::vector<VekString> m_Seen;
};

// A real (offscreen) window whose SDL queue the tests fill.
class WindowSystemTest : public ::testing::Test {
protected:
    // Keeps the GL driver loaded across the windows of all tests.
    static void SetUpTestSuite() {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_GL_LoadLibrary(nullptr);
    }
    void SetUp() override {
        Vek::Root* root = Vek::Root::Get();
        root->m_Input.Reset();
        root->m_AppActive = 1;
        root->m_Minimized = 0;
        root->m_CursorInWindow = 0;
        Vek::InitSettings s;
        s.m_Caption = "test";
        s.m_WindowWidth = 640;
        s.m_WindowHeight = 360;
        s.m_VSync = 0;
        root->m_Settings = s;
        ASSERT_TRUE(Vek::WindowSystem::Init(s));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        WindowMessage m;
        while (PeekWindowMessage(m)) {
        }
        root->m_Input.Reset();
    }
    void TearDown() override {
        Vek::WindowSystem::Destroy();
        ResetWindowMessages();
        Vek::Root::Get()->m_Input.Reset();
        Vek::Root::Get()->m_AppActive = 1;
        Vek::Root::Get()->m_CursorInWindow = 0;
        Vek::Root::Get()->m_DoubleClickTimer1 = 0;
        Vek::Root::Get()->m_DoubleClickTimer2 = 0;
    }
    static Uint32 WindowId() { return SDL_GetWindowID(GetMainWindow()); }
    static void Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = WindowId();
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    static void WindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = WindowId();
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    static void Button(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = WindowId();
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void Motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = WindowId();
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    static void Text(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = WindowId();
        SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
        SDL_PushEvent(&e);
    }
    static void Drop(Uint32 type, const char* file = nullptr) {
        SDL_Event e{};
        e.type = type;
        e.drop.windowID = WindowId();
        e.drop.file = file ? SDL_strdup(file) : nullptr;
        SDL_PushEvent(&e);
    }
    static u8 KeyState(int vk) { return Vek::Root::Get()->m_Input.m_Keys[vk]; }
    static void EndFrame() { Vek::Root::Get()->m_Input.EndFrame(0.016f, 640, 360); }
};

TEST_F(WindowSystemTest, HeldKeyIsOneDownEventAndRepeatsNeverPressAgain) {
    Key(SDL_KEYDOWN, SDLK_a);
    Key(SDL_KEYDOWN, SDLK_a, true);
    ASSERT_TRUE(Vek::WindowSystem::PumpMessages());
    EXPECT_EQ(KeyState(kVkA), Vek::kKeyDown | Vek::kKeyPressed);

    // In the background the key reads released; a late repeat must not press it again.
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Key(SDL_KEYDOWN, SDLK_a, true);
    ASSERT_TRUE(Vek::WindowSystem::PumpMessages());
    EXPECT_EQ(KeyState(kVkA), Vek::kKeyReleased);
    EndFrame();
    EXPECT_EQ(KeyState(kVkA), 0);

    Key(SDL_KEYDOWN, SDLK_LALT);
    Key(SDL_KEYUP, SDLK_LALT);
    ASSERT_TRUE(Vek::WindowSystem::PumpMessages());
    // Pressed and released in one frame: down for that frame.
    EXPECT_EQ(KeyState(kVkMenu) & (Vek::kKeyDown | Vek::kKeyPressed | Vek::kKeyReleased),
              Vek::kKeyDown | Vek::kKeyPressed | Vek::kKeyReleased);
    EndFrame();
    EXPECT_EQ(KeyState(kVkMenu), 0);
}

TEST_F(WindowSystemTest, TextArrivesAsCodePoints) {
    CharRecorder chars;
    Vek::Root::Get()->AddCharReceiver(&chars);
    Text("\xF0\x9F\x98\x80");  // U+1F600
    Text("a\xC3\xA9");
    Key(SDL_KEYDOWN, SDLK_BACKSPACE);
    Key(SDL_KEYDOWN, SDLK_BACKSPACE, true);
    Vek::WindowSystem::PumpMessages();
    Vek::Root::Get()->RemoveCharReceiver(&chars);
    EXPECT_EQ(chars.m_Chars, (std::vector<u32>{0x1F600, 'a', 0xE9, 8, 8}));
}

TEST_F(WindowSystemTest, DroppedFilesArriveLastToFirstWithOneNotification) {
    Vek::Root* root = Vek::Root::Get();
    auto* counter = new DropCounter();
    root->InsertObject(counter, Vek::kRootUpdate, 0);
    counter->AddRef();
    Drop(SDL_DROPBEGIN);
    Drop(SDL_DROPFILE, "/a/one.txt");
    Drop(SDL_DROPFILE, "/a/two.txt");
    Drop(SDL_DROPFILE, "/a/three.txt");
    Drop(SDL_DROPCOMPLETE);
    Vek::WindowSystem::PumpMessages();
    EXPECT_EQ(counter->m_Count, 1);
    EXPECT_EQ(counter->m_Seen, (std::vector<VekString>{"/a/three.txt", "/a/two.txt", "/a/one.txt"}));
    root->RemoveObject(counter, Vek::kRootUpdate);
    counter->Release();
    root->m_DroppedFiles.clear();
}

TEST_F(WindowSystemTest, MouseButtonsCountOnlyOverTheWindow) {
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X2, 10, 10);
    Vek::WindowSystem::PumpMessages();
    EXPECT_TRUE(KeyState(Vek::VK_LBUTTON) & Vek::kKeyDown);
    EXPECT_TRUE(KeyState(Vek::VK_XBUTTON2) & Vek::kKeyDown);

    // A press outside does not count, nor its release.
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 900, 10);
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 900, 10);
    Vek::WindowSystem::PumpMessages();
    EXPECT_EQ(KeyState(Vek::VK_RBUTTON), 0);
    // A release ends the frame's pump; the next one takes what is left.
    Vek::WindowSystem::PumpMessages();

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = WindowId();
    wheel.wheel.y = -3;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = WindowId();
    motion.motion.x = 20;
    motion.motion.y = 30;
    SDL_PushEvent(&motion);
    SDL_PushEvent(&wheel);
    Vek::WindowSystem::PumpMessages();
    EXPECT_EQ(Vek::Root::Get()->m_Input.m_WheelDelta, -1.0f);
    EXPECT_EQ(Vek::Root::Get()->m_CursorInWindow, 1);

    Vek::UpdateCursorFromSystem();
    EXPECT_EQ(Vek::Root::Get()->m_Input.m_CursorX, 20);
    EXPECT_EQ(Vek::Root::Get()->m_Input.m_CursorY, 30);

    WindowEvent(SDL_WINDOWEVENT_LEAVE);
    Vek::WindowSystem::PumpMessages();
    EXPECT_EQ(Vek::Root::Get()->m_CursorInWindow, 0);
}

// A held walk: the button goes down over the window, the captured pointer
// leaves it while held and the button comes up outside. The button is up,
// and the next click over the window is taken where it lands.
TEST_F(WindowSystemTest, AButtonReleasedOutsideTheWindowIsUpAndTheNextClickCounts) {
    Vek::InputState& input = Vek::Root::Get()->m_Input;
    Motion(600, 200);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 600, 200);
    Vek::WindowSystem::PumpMessages();
    EndFrame();
    ASSERT_TRUE(input.IsKeyDown(Vek::VK_LBUTTON));
    Motion(700, 200);
    WindowEvent(SDL_WINDOWEVENT_LEAVE);
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 700, 200);
    Vek::WindowSystem::PumpMessages();
    EXPECT_FALSE(input.IsKeyDown(Vek::VK_LBUTTON)) << "the release outside the window is lost";
    EXPECT_TRUE(input.IsKeyReleased(Vek::VK_LBUTTON));
    EndFrame();
    // A release ends the frame's pump; the next one takes what is left.
    Vek::WindowSystem::PumpMessages();

    Motion(100, 120);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 120);
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 120);
    Vek::WindowSystem::PumpMessages();
    EXPECT_TRUE(input.IsKeyPressed(Vek::VK_LBUTTON)) << "the next click is not taken";
    EXPECT_EQ(input.m_CursorX, 100);
    EXPECT_EQ(input.m_CursorY, 120);
    EXPECT_EQ(Vek::Root::Get()->m_CursorInWindow, 1);
}

// What arrives within one frame is all seen by that frame: a click sent with
// the pointer's move lands where the pointer went, a move after the click
// waits for the next frame, and a key pressed and released (Alt of a quick
// Alt+Enter) counts as down for the frame.
TEST_F(WindowSystemTest, WhatArrivesWithinOneFrameIsNotLost) {
    Vek::InputState& input = Vek::Root::Get()->m_Input;
    Motion(10, 10);
    Vek::WindowSystem::PumpMessages();
    EndFrame();

    Motion(300, 200);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 200);
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 300, 200);
    Motion(5, 5);
    Vek::WindowSystem::PumpMessages();
    EXPECT_EQ(input.m_CursorX, 300);
    EXPECT_EQ(input.m_CursorY, 200);
    EXPECT_TRUE(input.IsKeyPressed(Vek::VK_LBUTTON));
    EXPECT_TRUE(input.IsKeyReleased(Vek::VK_LBUTTON));
    EndFrame();
    Vek::WindowSystem::PumpMessages();
    EXPECT_EQ(input.m_CursorX, 5) << "the later move comes with the next frame";
    EXPECT_FALSE(input.IsKeyDown(Vek::VK_LBUTTON));
    EndFrame();

    Key(SDL_KEYDOWN, SDLK_LALT);
    Key(SDL_KEYDOWN, SDLK_RETURN);
    Key(SDL_KEYUP, SDLK_RETURN);
    Key(SDL_KEYUP, SDLK_LALT);
    Vek::WindowSystem::PumpMessages();
    EXPECT_TRUE(input.IsKeyDown(kVkMenu)) << "Alt is held for the frame it was pressed in";
    EXPECT_TRUE(input.IsKeyPressed(kVkReturn));
    EXPECT_TRUE(input.IsKeyReleased(kVkMenu));
    EndFrame();
    EXPECT_FALSE(input.IsKeyDown(kVkMenu));
    EXPECT_FALSE(input.IsKeyDown(kVkReturn));
    EXPECT_EQ(KeyState(kVkMenu), 0);

    // Alt went down in the frame before; F4 and Alt's release come in this one.
    Key(SDL_KEYDOWN, SDLK_LALT);
    Vek::WindowSystem::PumpMessages();
    EndFrame();
    Key(SDL_KEYDOWN, SDLK_F4);
    Key(SDL_KEYUP, SDLK_F4);
    Key(SDL_KEYUP, SDLK_LALT);
    Vek::WindowSystem::PumpMessages();
    EXPECT_TRUE(input.WasKeyDown(kVkMenu)) << "Alt was held in this frame";
    EXPECT_FALSE(input.IsKeyDown(kVkMenu));
    EXPECT_TRUE(input.IsKeyPressed(0x73));
    EndFrame();
    EXPECT_FALSE(input.WasKeyDown(kVkMenu));
}

TEST_F(WindowSystemTest, AnUnknownCursorIsNeverOverTheWindow) {
    // The offscreen driver has no desktop pointer: unknown until an event tells.
    int x = 0, y = 0;
    EXPECT_FALSE(GetCursorClientPos(x, y));
    WindowEvent(SDL_WINDOWEVENT_ENTER);
    Vek::WindowSystem::PumpMessages();
    Vek::InitSettings& s = Vek::Root::Get()->m_Settings;
    for (u8 mode : {Vek::kDisplayWindowed, Vek::kDisplayBorderless}) {
        s.m_DisplayMode = mode;
        s.m_ProportionalScaling = 1;
        EXPECT_FALSE(Vek::IsCursorOverWindow()) << int(mode);
    }
    s.m_DisplayMode = Vek::kDisplayWindowed;
    s.m_ProportionalScaling = 0;
    Vek::WindowSystem::PumpMessages();
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
    Vek::WindowSystem::PumpMessages();
    EXPECT_TRUE(KeyState(Vek::VK_LBUTTON) & Vek::kKeyDown);
    EXPECT_TRUE(Vek::IsCursorOverWindow());
    // A new window reads the pointer again, which this driver cannot tell.
    ReadPointerFromSystem();
    EXPECT_FALSE(GetCursorClientPos(x, y));
}

TEST_F(WindowSystemTest, CursorMapsToTheLogicalScreen) {
    Vek::Root* root = Vek::Root::Get();
    root->m_Settings.m_LogicalWidth = 1280;
    root->m_Settings.m_LogicalHeight = 720;
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 639, 1);
    Vek::WindowSystem::PumpMessages();
    Vek::UpdateCursorFromSystem();
    EXPECT_EQ(root->m_Input.m_CursorX, 1278);
    EXPECT_EQ(root->m_Input.m_CursorY, 2);
    root->m_Settings.m_LogicalWidth = 0;
    root->m_Settings.m_LogicalHeight = 0;
}

TEST_F(WindowSystemTest, MinimizeAndRestore) {
    Vek::Root* root = Vek::Root::Get();
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    Vek::WindowSystem::PumpMessages();
    EXPECT_EQ(root->m_Minimized, 1);
    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    Vek::WindowSystem::PumpMessages();
    EXPECT_EQ(root->m_Minimized, 0);
}

TEST_F(WindowSystemTest, CloseButtonEndsThePump) {
    VekTest::LogCapture log;
    WindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(Vek::WindowSystem::PumpMessages());
    EXPECT_TRUE(log.Contains("WM_QUIT received"));
    EXPECT_FALSE(Vek::WindowSystem::PumpMessages());
    // The window waits, hidden, until the process has released the root.
    ASSERT_NE(GetMainWindow(), nullptr);
    EXPECT_TRUE(SDL_GetWindowFlags(GetMainWindow()) & SDL_WINDOW_HIDDEN);
    Vek::WindowSystem::Destroy();
    EXPECT_EQ(GetMainWindow(), nullptr);
}

TEST_F(WindowSystemTest, TheRendererHasTheWindowFromCreationToDestruction) {
    SDL_Window* window = GetMainWindow();
    EXPECT_EQ(Vek::Graphics::GetWindow(), window);
    Vek::InitSettings s = Vek::Root::Get()->m_Settings;
    ASSERT_TRUE(Vek::DX8Graphics::Init(s));
    EXPECT_EQ(Vek::Graphics::GetState().m_Window, window);
    EXPECT_FALSE(Vek::Graphics::GetState().m_OwnsWindow);

    // Shut down and started again, the renderer draws into the same window.
    Vek::DX8Graphics::ShutDown();
    EXPECT_EQ(Vek::Graphics::GetWindow(), window);
    ASSERT_TRUE(Vek::DX8Graphics::Init(s));

    // A window destroyed under a live device takes the device with it.
    Vek::WindowSystem::Destroy();
    EXPECT_EQ(Vek::Graphics::GetWindow(), nullptr);
    EXPECT_EQ(Vek::Graphics::GetState().m_Device, nullptr);
    EXPECT_EQ(GetMainWindow(), nullptr);
}

TEST_F(WindowSystemTest, QuitSignalIsHandledLikeClose) {
    VekTest::LogCapture log;
    ASSERT_TRUE(PostQuitSignal(SIGTERM));
    EXPECT_FALSE(PostQuitSignal(SIGINT));  // one request at a time
    EXPECT_FALSE(Vek::WindowSystem::PumpMessages());
    EXPECT_TRUE(log.Contains("Termination request (SIGTERM)"));
    EXPECT_TRUE(log.Contains("WM_QUIT received"));
}

// The renderer follows the window once for all the size events a drag sends
// before the next frame, and never for a size the program set itself.
TEST_F(WindowSystemTest, SizeChangesResynchroniseOncePerFrameAndNotForOwnSizes) {
    Vek::Root* root = Vek::Root::Get();
    const Vek::RootHooks saved = Vek::GetRootHooks();
    const u8 wasInitialized = root->m_Initialized;
    static std::vector<std::pair<s32, s32>> reinits;
    reinits.clear();
    Vek::RootHooks& hooks = Vek::GetRootHooks();
    hooks.m_GraphicsReInit = [](const Vek::InitSettings& s) {
        reinits.emplace_back(s.m_WindowWidth, s.m_WindowHeight);
        return true;
    };
    hooks.m_WindowReInit = &Vek::WindowSystem::ReInit;
    hooks.m_AudioReInit = nullptr;
    root->m_Initialized = 1;

    // A drag: the size changes several times before the pump runs.
    for (int w : {660, 680, 700}) {
        SDL_SetWindowSize(GetMainWindow(), w, 400);
        WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    }
    Vek::WindowSystem::PumpMessages();
    EXPECT_EQ(reinits, (std::vector<std::pair<s32, s32>>{{700, 400}}));
    EXPECT_EQ(root->m_Settings.m_WindowWidth, 700);

    // The program sets a size itself: one re-initialisation, its own.
    Vek::InitSettings next = root->m_Settings;
    next.m_WindowWidth = 800;
    next.m_WindowHeight = 450;
    ASSERT_TRUE(root->VekInit(next));
    Vek::WindowSystem::PumpMessages();
    Vek::WindowSystem::PumpMessages();
    EXPECT_EQ(reinits, (std::vector<std::pair<s32, s32>>{{700, 400}, {800, 450}}));

    root->m_Initialized = wasInitialized;
    Vek::GetRootHooks() = saved;
}

TEST_F(WindowSystemTest, ReInitAppliesTheNewSize) {
    Vek::Root* root = Vek::Root::Get();
    Vek::InitSettings next = root->m_Settings;
    next.m_WindowWidth = 800;
    next.m_WindowHeight = 450;
    next.m_Caption = "renamed";
    ASSERT_TRUE(Vek::WindowSystem::ReInit(next));
    s32 w = 0, h = 0;
    ASSERT_TRUE(Vek::WindowSystem::GetClientSize(w, h));
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 450);
    EXPECT_STREQ(SDL_GetWindowTitle(GetMainWindow()), "renamed");
}

}  // namespace
