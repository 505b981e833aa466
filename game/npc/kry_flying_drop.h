#pragma once
// A cauldron prize picked up in the dungeon, flying from its place on the
// screen along an arc into the HUD cauldron with a trail: first the drop's
// own picture growing, then one of the cauldron's gems turning as it
// shrinks. It counts as a prize in the cauldron when it lands, or when it
// goes before landing (a level left meanwhile). It keeps the HUD cauldron in
// while it flies.

#include "engine/core/object/app_object.h"
#include "engine/graphics/textures/texture.h"
#include "game/dungeon/kry_trail.h"

class KryFlyingDrop : public Vek::AppObject {
    VEK_DECLARE_CLASS(KryFlyingDrop)
    // The gems it may turn into: 690 is the duck, 693 the frog.
    static constexpr u32 kFirstGem = 690, kGems = 11, kDuck = 690, kFrog = 693;
    // The interface sheet's 693 is the stolen card's mark: the frog is drawn from here.
    static constexpr u32 kFrogSprite = 1401;

    explicit KryFlyingDrop(const VekString& name = VekString("unnamed"), f32 x = 0, f32 y = 0, u32 sprite = 0,
                           f32 delay = 0);
    ~KryFlyingDrop() override;

    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;

    Vek::RefPtr<Vek::Texture> m_DungeonTexture, m_GuiTexture;
    KryTrail m_Trail{0.125f};
    u32 m_DungeonSprite = 0;
    u32 m_GemSprite = kFirstGem;
    f32 m_StartX = 0, m_StartY = 0, m_ControlX = 0, m_ControlY = 0, m_EndX = 0, m_EndY = 0, m_X = 0, m_Y = 0;
    f32 m_Progress = 0;
    bool m_Arrived = false;

private:
    void Count();
};

// The HUD cauldron's slot for the dungeon's prize pickups.
void KryInstallFlyingDrops();
