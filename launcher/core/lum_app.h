#pragma once
// The launcher's application object, "Kryvane" in the root: everything the
// player sees is below it. Each frame it handles the global shortcuts
// (Alt+Enter, Alt+F4, Ctrl+Shift+R), notices a move to another monitor,
// picks the cursor sprite, feeds the tooltips and steps the pad emulator; it
// draws the cursor sprite of the launcher's GUI texture over everything. It
// owns the music stream and keeps the feedback button in front of its group.

#include "engine/core/root/singleton.h"
#include "engine/platform/app/app.h"

namespace Vek {
class SoundStream;
class Texture;
}  // namespace Vek

class LumApp : public Vek::App, public Vek::SingletonEx<LumApp> {
    VEK_DECLARE_CLASS(LumApp)

    static constexpr s32 kDefaultCursorSprite = 9;

    // Loads "textures\launcher_gui.tex"; registers the singleton.
    explicit LumApp(const VekString& name);
    ~LumApp() override;

    bool Update(VekTime dt) override;
    // Keeps the feedback button at the front of its group.
    VekGroup InsertObject(Vek::Object* obj, VekGroup group = VEK_GROUP_DEFAULT, u32 flags = 0,
                          Vek::RefObj* param = nullptr) override;
    // Dropped ".csv" files (after asking) and the display-changed event.
    bool OnEvent(Vek::Event& event) override;
    // The cursor layer; nothing while a pad is in use without a pad cursor.
    bool Render(VekTime dt) override;
    void DrawCursor() override;
    void SetPadCursorMode(bool on) override { m_PadCursorMode = on; }
    bool IsPadCursorMode() override { return m_PadCursorMode; }
    virtual void SetCursorHidden(bool hidden) { m_HideCursor = hidden; }
    virtual bool IsCursorHidden() { return m_HideCursor != 0; }

    // The cursor sprite and the tooltip margins from its hot spot.
    void SetCursor(s32 sprite);
    // Fades the playing music out (unless it is the same file) and starts the
    // named file looping; no name only fades out.
    void PlayMusic(const char* name, f32 startOffset, void* owner, bool effectsGroup, f32 fadeIn, f32 fadeOut);
    // Stops the music at once (the hosted game's end).
    void StopMusic();
    void CreateFeedbackButton();
    // Hands the display-changed event to every child (each frame of a
    // chain); the number of objects that got it.
    s32 ForwardDisplayChange(Vek::Event& event);

    Vek::SoundStream* m_Music = nullptr;
    Vek::Texture* m_GuiTexture = nullptr;
    s32 m_CursorSprite = kDefaultCursorSprite;
    u8 m_HideCursor = 0;
    VekString m_MusicFile;
    s32 m_Monitor = -1;
    VekString m_Version;
    Vek::WeakPtr<Vek::Object> m_FeedbackButton;
    // True while the store controller is the pad last used.
    u8 m_StorePad = 0;
    bool m_PadCursorMode = false;
    // Set while a scene plays a cinematic.
    bool m_CinematicMode = false;
    // The first frame drawn was logged.
    bool m_FirstFrameLogged = false;
};

// Switches the save manager's saving, logging a change.
void LumSetSaveSystemEnabled(bool enable);
bool LumIsSaveSystemEnabled();
// Rebuilds the hosted game in place after a language change; false without one.
bool LumRestartApp();
// Loads "launcher.utf8", "config.utf8" and the hosted game's string files again.
void LumRebuildStringTables();
void LumShareAvatarOnFacebook(s32 avatar);
void LumShareAvatarOnTwitter(s32 avatar);
void LumShareDeathOnTwitter(const VekString& a, const VekString& b, const VekString& c, const VekString& d,
                            const VekString& e, const VekString& f);
