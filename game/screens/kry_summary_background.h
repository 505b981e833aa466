#pragma once
// The darkness behind the close question and the run summary ("Summary Bg"):
// the picture below blurred, desaturated and greyed; it fades in while active, and once the summary is asked for and
// the darkness has settled it plays the jingle and brings the summary on; when no longer active it fades out and
// removes itself. The question and the summary steer it through the two flags.

#include "engine/core/object/app_object.h"
#include "engine/core/root/singleton.h"

namespace Vek {
class EffectInstObj;
class Texture;
}  // namespace Vek

// An effect object of the summary's, stopped until it is run; null (with a
// logged warning) when its file is missing.
Vek::RefPtr<Vek::EffectInstObj> KrySummaryEffect(const char* path, const char* name);
// Plays a stopped effect from its start; a playing one goes on.
void KryRunSummaryEffect(Vek::EffectInstObj* fx);

class KrySummaryBackgroundLayer : public Vek::AppObject, public Vek::SingletonEx<KrySummaryBackgroundLayer> {
    VEK_DECLARE_CLASS(KrySummaryBackgroundLayer)
    explicit KrySummaryBackgroundLayer(const VekString& name = VekString("Summary Bg"));
    ~KrySummaryBackgroundLayer() override;
    static KrySummaryBackgroundLayer* Get() { return Vek::SingletonEx<KrySummaryBackgroundLayer>::Get(); }

    // Made active and put into the HUD layer; null without one.
    static KrySummaryBackgroundLayer* Open(bool summaryRequested);

    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;
    // The summary closes: the embers' end, once.
    void StartEndEffect();
    // The under-frame and start effects stop (the summary has gone).
    void StopEffects();

    f32 m_Fade = 0;
    f32 m_Intro = 0;
    f32 m_Clock = 0;
    bool m_Active = true;
    bool m_SummaryRequested = false;
    bool m_JinglePlayed = false;
    // Registered for the screen's post-process (blur, desaturation, tint).
    bool m_PostProcess = false;
    // The frame's top-left corner: where the effects and the embers lie.
    f32 m_X = 0, m_Y = 0;
    Vek::RefPtr<Vek::EffectInstObj> m_UnderFrame;
    Vek::RefPtr<Vek::EffectInstObj> m_StartEffect;
    Vek::RefPtr<Vek::EffectInstObj> m_EndEffect;
    Vek::RefPtr<Vek::Texture> m_Texture;

private:
    // The darkness has settled: the summary comes, once.
    void ShowSummary();
    void RenderEmbers();
};
