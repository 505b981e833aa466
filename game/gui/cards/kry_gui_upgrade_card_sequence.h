#pragma once
// The town's card upgrade: the runes placed in the upgrade page fly one by
// one into the card under lightning, with puffs, shakes and rising impacts;
// at the start of the settling the card goes up a level, the gold is paid
// and the runes are spent. It darkens the screen, takes the input while it
// runs and is skipped by any key (the upgrade still happens, once). It
// waits while the upgrade's confirmation is open. At most one runs.

#include "engine/core/object/app_object.h"
#include "engine/core/root/point.h"
#include "engine/core/root/singleton.h"

#include <vector>

namespace Vek {
class EffectInstObj;
class Texture;
}  // namespace Vek
class KryCardWidget;

class KryGUIUpgradeCardSequence : public Vek::AppObject, public Vek::SingletonEx<KryGUIUpgradeCardSequence> {
    VEK_DECLARE_CLASS(KryGUIUpgradeCardSequence)
    enum Stage : s32 { kCreated = 0, kWaiting, kRise, kJoin, kSettle, kFade, kFinished };
    enum : VekGroup { kGroupBack = 0, kGroupFront = 1, kGroupBoltsBelow = 2, kGroupBoltsAbove = 3 };

    // The target's screen offset, the runes' screen offset, the card and up to four runes.
    KryGUIUpgradeCardSequence(const Vek::Point3D_f32& offset = {}, const Vek::Point3D_f32& runeOffset = {},
                              KryCardWidget* target = nullptr, KryCardWidget* const* runes = nullptr);
    ~KryGUIUpgradeCardSequence() override;
    static KryGUIUpgradeCardSequence* Get() { return Vek::SingletonEx<KryGUIUpgradeCardSequence>::Get(); }

    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;
    void SetStage(s32 stage);
    // Raises the card a level, pays and spends the runes; nothing when the gold is short.
    void UpgradeCard();
    void Impact(f32 strength, bool last);
    // Finished, and the landing dust has ended.
    bool IsDone() const;
    // The gold of raising the variant a level (0 at the top level).
    static s32 UpgradeCost(const KryCardWidget* target);

    struct Input {
        Vek::RefPtr<KryCardWidget> m_Widget;
        Vek::Point3D_f32 m_Start, m_Back;
        f32 m_Jitter = 0;
        f32 m_BoltTimer = 0;
        bool m_Active = true;
    };

    Vek::StdListDynGroup<Vek::AppObject> m_Groups[4];
    Vek::RefPtr<Vek::Texture> m_Skin;
    Vek::RefPtr<KryCardWidget> m_Target;
    Vek::Point3D_f32 m_Home, m_Offset;
    std::vector<Input> m_Inputs;
    Vek::RefPtr<Vek::EffectInstObj> m_Trail;
    Vek::WeakPtr<Vek::EffectInstObj> m_Dust;
    s32 m_Stage = kCreated;
    f32 m_Time = 0;
    f32 m_Fade = 0;
    f32 m_BaseScale = 1.0f;
    f32 m_Pulse = -1.0f;
    f32 m_Flash = -1.0f;
    f32 m_Strength = 0.7f;
    f32 m_SettleTime = 2.4f, m_FadeTime = 1.2f;
    f32 m_CardBoltTimer = 0, m_JoinBoltTimer = 0;
    s32 m_Impacts = 0;
    bool m_Upgraded = false;
    bool m_HoldsBackground = false;
    bool m_SwooshPlayed = false;

private:
    bool StepRise(VekTime dt);
    bool StepJoin(VekTime dt);
    bool StepSettle(VekTime dt);
    void CardLightning(VekTime dt, f32 rate);
    void InputLightning(VekTime dt, Input& input, f32 rate);
    void JoinLightning(VekTime dt, Input& input, f32 rate);
    Vek::Point2D_f32 Anchor(const KryCardWidget* w, const Vek::Point3D_f32& at) const;
    Vek::Point3D_f32 TargetAt() const;
    void ReleaseBackground();
};
