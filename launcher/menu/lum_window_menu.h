#pragma once
// The launcher's side menu ("Menu"), near the bottom right of the screen:
// the current profile's name, level and rank, and buttons that open the
// other launcher windows, start the credits, open the family's website or
// quit. It grows open with a bounce and closes on a click outside, on the
// pad's B button or after an action. Its layout is "frames\menu.proto_frm".

#include "engine/core/root/singleton.h"
#include "engine/graphics/text/font.h"
#include "engine/graphics/textures/texture.h"
#include "engine/gui/gui_frame.h"

class LumWindowMenu : public Vek::GUIFrame, public Vek::SingletonEx<LumWindowMenu> {
    VEK_DECLARE_CLASS(LumWindowMenu)
    explicit LumWindowMenu(const VekString& name = VekString("unnamed"));
    ~LumWindowMenu() override;

    void RefreshProfileInfo();
    void PositionFrame();
    void SetupPadNavigation();
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool OnEvent(Vek::Event& event) override;

    // What a button of the menu opens: the window class (created by its
    // name), its object name and where it goes. A window whose class is not
    // registered is logged as missing; the menu closes either way.
    struct WindowAction {
        s32 m_EventId;
        const char* m_Class;
        const char* m_Name;
        bool m_IntoApp;
    };
    static const WindowAction* FindWindowAction(s32 eventId);
    // Opens the action's window; false (logged) when its class is missing.
    static bool OpenWindow(const WindowAction& action);

    Vek::RefPtr<Vek::Font> m_HintFont;
    Vek::RefPtr<Vek::Font> m_TitleFont;
    Vek::RefPtr<Vek::Texture> m_GuiTexture;
    Vek::RefPtr<Vek::Texture> m_RanksTexture;
    f32 m_fAlpha = 0;
    f32 m_fOpen = 0;
    // What the website button shows: -1 before it was set up.
    s32 m_WebsiteShown = -1;

private:
    // The website button and the pad targets follow the online check.
    void ShowWebsiteState();
};

// Whether the website answers, as far as known (LumWebsiteCheck); tests set it.
extern bool (*LumInternetConnected)();

// Whether the family's website (the services' maker page) answers: one short
// request at a time on a worker thread, with a time-out; until an answer came
// the website counts as off line.
class LumWebsiteCheck : public Vek::Object {
public:
    enum State : s32 { kUnknown = -1, kOffline = 0, kOnline = 1 };
    // Asks again unless a request is under way.
    static void Start(s32 timeoutMs = 3000);
    static State GetState();
    // Forgets the answer (tests).
    static void Reset();
    bool OnEvent(Vek::Event& event) override;

private:
    LumWebsiteCheck() : Vek::Object("LumWebsiteCheck") {}
};
