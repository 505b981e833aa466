#pragma once
// The full-screen animation that fuses two runes into one: flying copies
// of the two source runes grow, shake under lightning, pull apart and slam
// together; at the merge the gold is paid and the rune counts change, then
// the new rune lands in the result slot. It darkens and blurs the screen,
// takes the input while it runs and is skipped by any key (the fusion still
// happens). Drawn only while the town's NPC window is open. It removes
// itself once finished and its landing dust has gone. At most one runs.

#include "engine/core/object/app_object.h"
#include "engine/core/root/point.h"
#include "engine/core/root/singleton.h"
#include "engine/graphics/transforms.h"

namespace Vek {
class EffectInstObj;
class SoundStream;
}  // namespace Vek
class KryCardWidget;

class KryGUIFuseCardSequence : public Vek::AppObject, public Vek::SingletonEx<KryGUIFuseCardSequence> {
    VEK_DECLARE_CLASS(KryGUIFuseCardSequence)
    enum Stage : s32 { kCreated = 0, kApproach, kCharge, kMerge, kLanded, kAbandoned, kFinished };
    enum : VekGroup { kGroupDust = 0, kGroupPuff = 1, kGroupSparks0 = 2, kGroupSparks1 = 3 };

    // The two source runes, the result slot, the rune kind made and its
    // gold; the offset turns the widgets' places into screen places.
    KryGUIFuseCardSequence(KryCardWidget* a = nullptr, KryCardWidget* b = nullptr, KryCardWidget* target = nullptr,
                           u8 kind = 0, u32 cost = 0, f32 x = 0, f32 y = 0, f32 z = 0);
    ~KryGUIFuseCardSequence() override;
    static KryGUIFuseCardSequence* Get() { return Vek::SingletonEx<KryGUIFuseCardSequence>::Get(); }

    bool Update(VekTime dt) override;
    // Draws the scene while the town's NPC window is open.
    bool Render(VekTime dt) override;
    // The darkened background, the lightning, the flying runes and the puff.
    void DrawScene(VekTime dt);
    void SetStage(s32 stage);
    // Finished, and the landing dust (if any) has ended.
    bool IsDone() const;

    Vek::StdListDynGroup<Vek::AppObject> m_Groups[4];
    Vek::RefPtr<KryCardWidget> m_Copy[2];
    Vek::RefPtr<KryCardWidget> m_Target;
    Vek::WeakPtr<Vek::EffectInstObj> m_DustEffect;
    Vek::WeakPtr<Vek::SoundStream> m_BuildupSound, m_RiserSound;
    s32 m_Stage = kCreated;
    f32 m_Clock = 0;
    f32 m_Fade = 0;
    f32 m_Delay[2] = {};
    f32 m_Tilt[2] = {};
    f32 m_Squash[2] = {1.0f, 1.0f};
    f32 m_Shake[2] = {};
    GfxMatrix m_CardTransform[2];
    Vek::Point3D_f32 m_Start[2];
    Vek::Point3D_f32 m_SlotPos;
    u32 m_Tint = 0xFF000000u;
    f32 m_SparkInterval = 0.1f;
    f32 m_ShakeAmplitude = 30.0f;
    f32 m_Speed = 1.0f;
    u32 m_Cost = 0;
    u8 m_Kind = 0;
    u8 m_PuffDone = 0;
    u8 m_HoldsBackground = 0;

private:
    bool UpdateApproach(VekTime dt);
    bool UpdateCharge(VekTime dt);
    bool UpdateMerge(VekTime dt);
    // The shake of a card now, in whole pixels.
    Vek::Point2D_f32 ShakeOffset(u32 card) const;
    void SparkOverCard(VekTime dt, u32 card);
    void ArcBetweenCards(VekTime dt);
    void SpawnPuff(const Vek::Point3D_f32& centre);
    void PlayBuildupSound();
    void PlayRiserSound();
    void StopBuildupSound();
    void StopRiserSound();
    void PlayJoinSounds();
    void ReleaseBackground();
};

// A bolt "lfx" of the "Rune Fusion" preset through the three points, in
// the group of the object, living a random time between the bounds, with
// the first sound for a short life and the second for a long one.
void KryFireLightning(Vek::Object* insert, VekGroup group, f32 lifeMin, f32 lifeMax, const char* sound1,
                      const char* sound2, const Vek::Point2D_f32& p0, const Vek::Point2D_f32& p1,
                      const Vek::Point2D_f32& p2);
