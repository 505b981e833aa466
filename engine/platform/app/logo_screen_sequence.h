#pragma once
// Full-screen logo images shown one after the other at start, each fading in
// from its background colour with a slight zoom, staying and fading out; a
// click or Escape, Space or Enter skips ahead. Read from a definition file.

#include "engine/core/object/app_object.h"

#include <functional>
#include <vector>

namespace Vek {

class Texture;

class LogoScreenSequence : public AppObject {
    VEK_DECLARE_CLASS(LogoScreenSequence)
    // Reads the definition file; a missing or unreadable one leaves no screens.
    explicit LogoScreenSequence(const VekString& definitionFile);
    ~LogoScreenSequence() override;

    struct Screen {
        u32 m_Background = 0xFF000000u;
        f32 m_Time = 3.0f;
        // The image's resource path; empty for a colour-only screen.
        VekString m_ImagePath;
        // The image, one reference held; null for a colour-only screen.
        Texture* m_Image = nullptr;
    };

    // Always false, so the group's walk ends here for the frame.
    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;

    // The sequence has ended when the current screen equals the screen count.
    bool HasEnded() const { return m_CurrentScreen >= s32(m_Screens.size()); }
    s32 GetScreenCount() const { return s32(m_Screens.size()); }

    std::vector<Screen> m_Screens;
    u32 m_Background = 0xFF000000u;
    s32 m_CurrentScreen = 0;
    // Seconds within the current screen; the first half second shows only the background.
    f32 m_Clock = -0.5f;
    // Called when the last screen ends.
    std::function<void(LogoScreenSequence*)> m_OnFinished;

private:
    void ReadDefinition(const VekString& path, const VekString& text);
};

}  // namespace Vek
