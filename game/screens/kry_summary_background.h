#pragma once
// The darkness behind the close question and the run summary ("Summary Bg"):
// the picture below blurred, desaturated and greyed; it fades in while active, and once the summary is asked for and
// the darkness has settled it plays the jingle and brings the summary on; when no longer active it fades out and
// removes itself. The question and the summary steer it through the two flags.

#include "engine/core/object/app_object.h"
#include "engine/core/root/singleton.h"

class KrySummaryBackgroundLayer : public Vek::AppObject, public Vek::SingletonEx<KrySummaryBackgroundLayer> {
    VEK_DECLARE_CLASS(KrySummaryBackgroundLayer)
    explicit KrySummaryBackgroundLayer(const VekString& name = VekString("Summary Bg"));
    ~KrySummaryBackgroundLayer() override;
    static KrySummaryBackgroundLayer* Get() { return Vek::SingletonEx<KrySummaryBackgroundLayer>::Get(); }

    // Made active and put into the HUD layer; null without one.
    static KrySummaryBackgroundLayer* Open(bool summaryRequested);

    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;

    f32 m_Fade = 0;
    f32 m_Intro = 0;
    f32 m_Clock = 0;
    bool m_Active = true;
    bool m_SummaryRequested = false;
    bool m_JinglePlayed = false;
    // Registered for the screen's post-process (blur, desaturation, tint).
    bool m_PostProcess = false;

private:
    // The darkness has settled: the summary comes, once.
    void ShowSummary();
};
