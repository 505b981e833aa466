#pragma once
// A clickable figure of the hell levels bobbing in a pool of fire: used, it
// bubbles, the hero speaks, its flames die down, a burning arm rises and the
// figure sinks out of sight over six seconds.

#include "engine/graphics/textures/texture.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <memory>

namespace Vek {
class EffectInstanceBase;
}

class KryTerminatorObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryTerminatorObj)
    KryTerminatorObj();
    ~KryTerminatorObj() override;
    void Reset();

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    // On the figure's sprites (margin 12), never below its base line.
    bool HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) override;
    // The timer; a sinking figure loads at its start.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    void UpdateWobble(f32 dt);

    Vek::RefPtr<Vek::Texture> m_Texture;
    std::unique_ptr<Vek::EffectInstanceBase> m_Fire, m_Arm;
    f32 m_WobbleX = 0, m_WobbleY = 0, m_WobbleAngle = 0;
    f32 m_HoverCountdown = 0;
    f32 m_NoisePhase = 0;
    // -2 idle, -1 triggered, then 0..6 sinking.
    f32 m_Timer = -2.0f;
    bool m_Hovered = false;

private:
    void DrawFigure(KryDungeonBase* dungeon, f32 dx, f32 dy, f32 glow);
};
