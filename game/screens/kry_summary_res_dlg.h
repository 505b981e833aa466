#pragma once
// The small window beside the run summary after a new avatar arrived: the
// research goes on with the next avatar by itself, "change" opens the
// launcher's avatars window to choose another, "leave" dismisses it. Drawn
// in the launcher's look; the summary places, updates and draws it and drops
// it once it has faded out (its update then answers false).

#include "engine/core/object/ref_obj.h"
#include "engine/gui/gui_widget.h"

namespace Vek {
class Font;
class GUIButton;
}  // namespace Vek

class KrySummaryResDlg : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(KrySummaryResDlg)
    enum : s32 { kChange = 0, kLeave = 1 };
    // Seconds before it fades in; fade speeds per second.
    static constexpr f32 kDelay = 1.5f, kFadeIn = 2.0f, kFadeOut = 4.0f;

    KrySummaryResDlg(f32 x, f32 y, f32 z);
    ~KrySummaryResDlg() override;

    // Stores the position and places the buttons below the text.
    void SetPosition(const Vek::Point3D_f32& position) override;
    // Change opens the avatars window, then both hide the dialog.
    bool OnEvent(Vek::Event& event) override;
    // False once it has faded out after being hidden.
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;

    void Hide() { m_Shown = false; }
    bool IsShown() const { return m_Shown; }

    Vek::RefPtr<Vek::GUIButton> m_Change;
    Vek::RefPtr<Vek::GUIButton> m_Leave;
    VekString m_Text;
    Vek::RefPtr<Vek::Font> m_Font;
    f32 m_Alpha = 0;
    f32 m_Delay = kDelay;
    bool m_Shown = true;

private:
    void OpenAvatarsWindow();
    void SetButtonAlpha(f32 alpha);
};
