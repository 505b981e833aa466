#pragma once
// The feedback tab on the left edge of the screen, turned a quarter turn so
// that its text runs up the edge: a quarter of it shows until the cursor
// comes onto it (or another part nudges it out for a while), then it slides
// out and a click opens the feedback window. Screens that must stay clean
// ask it to fade away (RequestHide) and let it come back (ReleaseHide).
//
// The survey widget: a small frame with two buttons that slides in at the
// bottom left; its hide button removes it and clears the profile's survey
// flag, its show button does nothing.

#include "engine/core/object/app_object.h"
#include "engine/core/root/singleton.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_frame.h"

class LumFeedbackButton : public Vek::AppObject, public Vek::SingletonEx<LumFeedbackButton> {
    VEK_DECLARE_CLASS(LumFeedbackButton)
    static constexpr VekGroup kObjects = 0;

    explicit LumFeedbackButton(const VekString& name = VekString("unnamed"));
    ~LumFeedbackButton() override;

    void CreateButton();
    void RequestHide(bool immediate);
    void ReleaseHide();
    void Nudge(f32 seconds);

    bool Update(VekTime dt) override;
    // A click of the tab opens the feedback window; every event stops here.
    bool OnEvent(Vek::Event& event) override;
    bool Render(VekTime dt) override;

    // The tab's unturned place for a slide, and the turned rectangle drawn.
    Vek::Point3D_f32 GetButtonPosition() const;

    Vek::StdListDynGroup<Vek::Object> m_Objects;
    Vek::RefPtr<Vek::GUIButton> m_Button;
    f32 m_ShowTimer = -1;
    f32 m_Slide = 0;
    f32 m_Fade = 0;
    s32 m_HideCount = 0;
};

class LumSurveyWidget : public Vek::GUIFrame, public Vek::SingletonEx<LumSurveyWidget> {
    VEK_DECLARE_CLASS(LumSurveyWidget)
    static constexpr s32 kShowEvent = 1;
    static constexpr s32 kHideEvent = 2;

    explicit LumSurveyWidget(const VekString& name = VekString("unnamed"));
    ~LumSurveyWidget() override;

    void PlaceAtBottomLeft();
    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;

    f32 m_Slide = 0;
    s32 m_Shown = 1;
};
