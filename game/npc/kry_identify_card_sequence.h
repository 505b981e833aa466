#pragma once
// The animated reveal of a card: its widget leaves its place and flies into
// a card-discovery frame while it spins and grows, is identified half-way,
// glows, bursts into dust, gets a spark sweep along its top and rests in the
// frame, which then offers to keep it or to put it into the lower bar. It
// lives in the HUD layer, draws the card until the frame takes it over and
// ends itself once its effects have faded (or at once when the player closed
// the frame early). The newest one is the singleton.

#include "engine/core/object/app_object.h"
#include "engine/core/object/ref_obj.h"
#include "engine/core/root/point.h"
#include "engine/core/root/singleton.h"
#include "engine/particles/effect_inst_obj.h"

#include <memory>
#include <vector>

class KryCardWidget;
class KryGUICardDiscoFrame;

class KryGuiIdentifyCardSequence : public Vek::AppObject, public Vek::SingletonEx<KryGuiIdentifyCardSequence> {
    VEK_DECLARE_CLASS(KryGuiIdentifyCardSequence)

    // The widget flies from its place offset by the start position; with
    // keepUnidentified the card arrives unidentified and stays so; with
    // startSmall it grows from a fifth of its size.
    KryGuiIdentifyCardSequence(KryCardWidget* widget, f32 x, f32 y, f32 z, bool keepUnidentified, bool startSmall);
    ~KryGuiIdentifyCardSequence() override;
    static KryGuiIdentifyCardSequence* Get() { return Vek::SingletonEx<KryGuiIdentifyCardSequence>::Get(); }

    // False once the sequence ended itself.
    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;
    // A legendary card: its dust and shake are the big ones.
    bool IsRareReveal() const;
    // The offset of the widget's frame position: from its start to the
    // frame during the flight, the frame's position afterwards.
    Vek::Point3D_f32 GetCardPosition() const;
    // The frame the card settles in (none once the player closed it).
    KryGUICardDiscoFrame* GetFrame() const;

    Vek::RefPtr<KryCardWidget> m_Widget;
    // The frame: held here until the card arrives and the HUD layer takes it.
    Vek::RefPtr<KryGUICardDiscoFrame> m_PendingFrame;
    Vek::WeakPtr<Vek::Object> m_Frame;
    Vek::Point3D_f32 m_StartOffset;
    Vek::Point2D_f32 m_LastCardPos;
    Vek::Point3D_f32 m_CardPos;
    // Drawn before the card (the glow and the dust) and after it (the rare glow).
    std::vector<Vek::RefPtr<Vek::EffectInstObj>> m_Behind, m_InFront;
    Vek::WeakPtr<Vek::EffectInstObj> m_Dust, m_Glow, m_RareGlow;
    std::unique_ptr<Vek::EffectInstanceBase> m_Spark;
    f32 m_SparkProgress = 0;
    f32 m_SparkScale = 1.0f;
    u32 m_Phase = 0;
    f32 m_Progress = 0;
    f32 m_Speed = 0.7f;
    u8 m_FinishFrames = 0;
    bool m_Identified = false;
    bool m_FlareGiven = false;
    bool m_Arrived = false;
    bool m_DustDone = false;
    bool m_BlocksPostProcess = false;
    bool m_KeepUnidentified;
    bool m_StartSmall;
    // The widget came from the sage's list: the identification is paid for.
    bool m_FromIdentifyPanel = false;

private:
    void StepPhase(VekTime dt, KryGUICardDiscoFrame* frame);
    void LoadGlows();
    void ReleasePostProcess();
    void MoveEffects();
};

// Starts the reveal of a found card in the HUD layer: a temporary widget
// "tmp_card_wdgt" of the card and variant at the screen point, flying into a
// new discovery frame. False without a HUD layer or card.
bool KryRevealFoundCard(Vek::Object* card, Vek::Object* variant, f32 x, f32 y, bool unidentified);
