#pragma once
// The player's short report to the developers: a topic from a list of six,
// a description, one of six moods and an optional e-mail address. Once the
// form is complete the window shows its upload view, posts the form to the
// feedback address (a setting) and shows whether the server took it; one
// second later it slides out and closes. It slides in from the left; while
// it exists the feedback tab stays in and the game's time stands still.
//
// The form goes out only while the player agreed to send feedback, and only
// over https (plain http only to a loopback host, for tests). The e-mail and
// the profile name are sent to that address and nowhere else; neither is
// logged.

#include "engine/core/root/singleton.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_inner_frame.h"
#include "engine/gui/gui_inputbox.h"
#include "engine/gui/gui_rect_widget.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/gui/gui_text_widget.h"
#include "engine/platform/online/http_connection_handle.h"

// The posted value of a topic or mood index 0..5; empty for any other.
VekString LumFeedbackTopicName(s32 topic);
VekString LumFeedbackAttitudeName(s32 attitude);

class LumFeedbackWindow : public Vek::GUIFrame, public Vek::SingletonEx<LumFeedbackWindow> {
    VEK_DECLARE_CLASS(LumFeedbackWindow)
    static constexpr s32 kSubmitEvent = 65;
    static constexpr s32 kExitEvent = 66;
    static constexpr s32 kOpenTopicsEvent = 70;
    static constexpr s32 kTopicEvent = 200;
    static constexpr s32 kMoodEvent = 300;
    static constexpr s32 kChoices = 6;

    explicit LumFeedbackWindow(const VekString& name = VekString("unnamed"));
    ~LumFeedbackWindow() override;

    void BindWidgets();
    bool OnEvent(Vek::Event& event) override;
    void ShowTopicList(bool open);
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;

    // Checks the form, shows its errors, sends it when complete; the number of errors.
    s32 Submit();
    // The fields of the post (the hosted game's added).
    Vek::HttpFieldMap BuildFields(const VekString& description, const VekString& email);
    void SendFeedback(const VekString& description, const VekString& email);
    void ShowUploadFrame();
    // The result text of the upload view for an HTTP status.
    // The outcome of a send (200 when it went); a reason (a string key) says
    // why nothing was sent.
    void ShowResult(s32 status, const char* reason = nullptr);
    Vek::Point3D_f32 GetSlidePosition() const;

    Vek::WeakPtr<Vek::GUIInnerFrame> m_TopicField;
    Vek::WeakPtr<Vek::GUITextWidget> m_TopicLabel;
    Vek::WeakPtr<Vek::GUITextWidget> m_TopicError;
    Vek::WeakPtr<Vek::GUIInnerFrame> m_TopicSelect;
    Vek::WeakPtr<Vek::GUIRectWidget> m_TopicBackground;
    Vek::WeakPtr<Vek::GUITextWidget> m_TopicItems[kChoices];
    Vek::WeakPtr<Vek::GUIInputbox> m_Description;
    Vek::WeakPtr<Vek::GUITextWidget> m_DescriptionHint;
    Vek::WeakPtr<Vek::GUITextWidget> m_DescriptionError;
    Vek::WeakPtr<Vek::GUISpriteWidget> m_MoodIcons[kChoices];
    Vek::WeakPtr<Vek::GUIWidget> m_MoodBoxes[kChoices];
    Vek::WeakPtr<Vek::GUITextWidget> m_MoodError;
    Vek::WeakPtr<Vek::GUIInputbox> m_Email;
    Vek::WeakPtr<Vek::GUITextWidget> m_EmailHint;
    Vek::WeakPtr<Vek::GUITextWidget> m_EmailError;
    Vek::WeakPtr<Vek::GUITextWidget> m_UploadResult;
    Vek::WeakPtr<Vek::GUISpriteWidget> m_Progress;
    s32 m_Topic = -1;
    s32 m_Attitude = -1;
    f32 m_CloseTimer = -1;
    f32 m_Slide = 0;
    f32 m_OpenTime = 0;
    f32 m_SubmitRequest = 0;
    bool m_LayoutDirty = false;
    bool m_ExitRequested = false;
    // The post's time-out.
    s32 m_TimeoutMs = 15000;

private:
    void UpdateInput(VekTime dt);
    void UpdateTopicField();
    void UpdateTopicList();
    void UpdateEmoticons();
    void UpdateHints();
    void UpdateProgress(VekTime dt);
    void BuildPadTargets();
    void BuildTopicPadTargets();
    // The cursor over the widget's screen rectangle, with input free.
    bool IsHit(Vek::GUIWidget* widget) const;
};
