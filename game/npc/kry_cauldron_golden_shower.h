#pragma once
// The golden shower of a cauldron prize of gold: 90 coins leave, in random
// bursts, from an area above and left of the prize and fly with the HUD
// layer's coins to it; then the shower removes itself.

#include "engine/core/object/app_object.h"
#include "engine/graphics/textures/texture.h"

class KryCauldronGoldenShower : public Vek::AppObject {
    VEK_DECLARE_CLASS(KryCauldronGoldenShower)
    static constexpr u16 kCoins = 90;
    KryCauldronGoldenShower(f32 x, f32 y, f32 startX, f32 startY, f32 motionA, f32 motionB, f32 spreadX, f32 spreadY);
    bool Update(VekTime dt) override;

    Vek::RefPtr<Vek::Texture> m_Texture;
    f32 m_X, m_Y;
    f32 m_StartX, m_StartY;
    f32 m_MotionA, m_MotionB;
    f32 m_SpreadX, m_SpreadY;
    f32 m_Timer = 0;
    u16 m_Remaining = kCoins;
};

// The shower over the prize's screen point, in the application.
void KryStartCauldronGoldenShower(f32 x, f32 y);
