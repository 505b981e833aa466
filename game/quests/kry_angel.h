#pragma once
// The angel of the archdemon quest: it fades in and lands from above with a
// wobble, hovers with a bob and flapping wings, and rises and fades out.
// Purely visual; it is not saved with the level.

#include "game/dungeon/objects/kry_visual_base_obj.h"

#include <memory>

namespace Vek {
class EffectInstanceBase;
}

class KryAngelObj : public KryVisualBaseObj {
    VEK_DECLARE_CLASS(KryAngelObj)
public:
    enum State : s32 { kHover, kLanding, kTakeOff };
    static constexpr f32 kLandingTime = 0.8f;

    KryAngelObj();
    ~KryAngelObj() override;
    void Init(f32 x, f32 y);
    void EnterState(s32 state);
    void FlashLight(u8 alpha);
    // The body's direction for a side (0 facing right, 1 the camera, 2 left):
    // a body of three directions takes the side, one of sixteen its sector.
    static u8 FacingDirection(s32 side, s32 directionCount);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderGround(VekTime dt, KryDungeonBase* dungeon) override;

    f32 m_Open = 0;
    std::unique_ptr<Vek::EffectInstanceBase> m_IdleEffect;
    Vek::WeakPtr<KryDungObj> m_FlashLight;
    Vek::WeakPtr<KryDungObj> m_HoverLight;
    s32 m_State = kHover;
    f32 m_StateTime = 0;
    f32 m_Alpha = 0;
    f32 m_Height = 0;
    f32 m_Bob = 0;
    f32 m_WingTimer = 0;
    f32 m_WobbleSpeed = 7.0f;
    f32 m_WobblePower = 2.0f;
    u8 m_WingsOpen = 1;

private:
    void SetLightRecord(Vek::Color color, f32 size, u8 flags);
    void Wings(bool open, f32 fade);
    void Wobble(bool on);
};
