#pragma once
// The small tutorial note: a title and a body under two flares that run
// round its border as it opens. A side note (id below 99) stands by the
// card discovery or level-up frame and closes with it; a point note (135
// and above) is dismissed by a click on it or by holding the pad's B for
// half a second, else it closes after a reading time that grows with its
// text. Either way the tutorial counts as seen once the note goes.

#include "engine/graphics/textures/texture.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_text_widget.h"
#include "game/gui/widgets/kry_hud_effect.h"

class KryTutorialFrame : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(KryTutorialFrame)
    explicit KryTutorialFrame(const VekString& name = VekString("unnamed"), const Vek::Point3D_f32& position = {},
                              u32 id = 0);
    ~KryTutorialFrame() override;

    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;
    void Close(bool force) override;

    // The point at 2 (W + H) phase along the border, clockwise from the top-left corner.
    static Vek::Point3D_f32 BorderPoint(const Vek::TextRect& rect, f32 phase);

    Vek::WeakPtr<Vek::GUITextWidget> m_Title;
    Vek::WeakPtr<Vek::GUITextWidget> m_Body;
    u32 m_Id = 0;
    f32 m_DismissProgress = 0;
    Vek::RefPtr<Vek::Texture> m_Texture;
    KryHudEffect m_Flare[2];
    Vek::Point3D_f32 m_FlareAt[2];
    f32 m_FlarePhase = 0;
    f32 m_ShownTime = 0;
    f32 m_TextHeight = 0;
    bool m_Point = false;

private:
    // The body's text height in its width; the body's box grows to it.
    f32 MeasureBody();
    // At least 157, and tall enough for the body's text.
    f32 NoteHeight(f32 textHeight) const;
    void Dismiss();
};
