#pragma once
// A small health or mana orb that bursts out of a broken barrel, a hit hero
// or a monster, bounces for a second, waits for the hero and gives back one
// point of health or mana when collected; spiders may pull it in and
// swallow it.

#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_dung_obj.h"

class KryDroppedOrbObj : public KryDungObj, public KryIDroppedOrb {
    VEK_DECLARE_CLASS(KryDroppedOrbObj)
    KryDroppedOrbObj();
    // The bouncing time before the orb waits for the hero.
    static constexpr f32 kFallTime = 1.0f;

    // Health (kind 1) or mana (kind 0) at the point with its lifetime (at or
    // below 0: it never expires) and the height of its first bounce; the
    // launch speed is 50..100 plus the extra speed, turned up to 2 radians
    // from straight down.
    void Launch(bool health, f32 extraSpeed, f32 x, f32 y, f32 lifetime, f32 bounceHeight);
    void Launch(u8 kind, f32 extraSpeed, Vek::Point2D_f32 point, f32 lifetime, f32 bounceHeight) override {
        Launch(kind == 1, extraSpeed, point.m_X, point.m_Y, lifetime, bounceHeight);
    }
    // A monster starts pulling the orb: refused while the orb bounces or
    // another pulls it; the orb then lives at most a second more.
    bool Attract(KryDungeonBase* dungeon, KryDungObj* monster);
    bool AttractTo(KryDungObj* monster);
    // Collected with the orb-collector card when the hero is within 200.
    bool IsAutoCollected(KryDungeonBase* dungeon) const;

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    bool HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) override;
    bool IsPickable() override { return true; }

    // Health orbs and mana orbs collected since start (their pick-up sounds
    // climb a semitone each, five steps).
    static inline u32 s_HealthCollected = 0, s_ManaCollected = 0;

    Vek::Point2D_f32 m_Velocity;
    f32 m_Time = 0;
    f32 m_BounceHeight = 0;
    f32 m_Lifetime = 0;
    f32 m_BounceVolume = 0;
    Vek::WeakPtr<KryDungObj> m_Attractor;
    bool m_Health = false;
    bool m_Hovered = false;
    // Monsters may pull it.
    bool m_Attractable = true;

private:
    void Collect(KryDungeonBase* dungeon);
    f32 Height(f32 t) const;
};
