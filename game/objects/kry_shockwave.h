#pragma once
// The ring shockwave: a textured ring on the floor that grows from its
// centre to its radius, hits every object it reaches once (by its kind:
// damage and knock-back, fire, ice, poison, stun and the card-made kinds)
// and fades out with a glow. Every ring-shaped area effect is one.

#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <vector>

class KryDungeon;

namespace Vek {
class Texture;
}

class KryShockwave2Obj : public KryDungObj, public KryIShockwave {
    VEK_DECLARE_CLASS(KryShockwave2Obj)
    // Ground and additive passes, no floor test, saved.
    static constexpr u32 kFlags = 0x560;
    static constexpr u32 kAdditivePass = 0x400;
    static constexpr u32 kVertexPairs = 32;
    enum RingFlag : u32 {
        kKnockAlways = 0x1,
        kKnockFar = 0x2,
        kStun = 0x4,
        kDispel = 0x8,
        kShieldHit = 0x10,
        kActiveShieldHit = 0x20,
        kHitMissiles = 0x40,
        kSpreadCold = 0x80,
        kThrowKind17 = 0x100,
    };
    // What a sweeping ring marks as swept away, and the missiles it takes.
    static constexpr u32 kSwept = 0x1000;
    static constexpr u8 kSweptMissileKind = 23;
    // The boots and their parameter that lets the hero dodge a ring.
    static constexpr u32 kBootsCard = 2;
    static constexpr u32 kDodgeParam = 38;
    // Raised by the bolts of a dispelling ring.
    static constexpr u32 kDispelAchievement = 57;
    // Base radius by size index.
    static constexpr f32 kSizes[8] = {0, 100, 150, 250, 350, 500, 650, 800};

    KryShockwave2Obj();
    ~KryShockwave2Obj() override;

    // Kind (look, sound and hit), size index, ring flags, damage (0: none),
    // side (2: the hero's, which never hits him or the golem), start delay,
    // radius and speed additions, knock distance (not above 0: the default).
    void Setup(KryDungeonBase* dungeon, u8 kind, s32 sizeIndex, u32 ringFlags, u8 damage, s32 side, f32 delay,
               f32 radiusAdd, f32 speedAdd, f32 knockDistance, f32 x, f32 y) override;
    f32 GetRingRadius() const override { return m_Progress > 0 ? m_Radius * m_Progress : 0.0f; }
    // The object is left alone (null ignored).
    void AddTrackedObj(KryDungObj* obj) override;
    bool IsTracked(const KryDungObj* obj) const;
    // Seconds of delay left.
    f32 Delay() const { return m_Progress < 0 ? -m_Progress : 0.0f; }
    // 2: made by the hero; kept in the base record's side byte.
    u8 Side() const { return m_OutlineColor; }

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderGround(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderAdditive(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    // The rings whose centre lies within the radius, in a list shared by
    // all callers until the next call.
    static const std::vector<KryShockwave2Obj*>& CollectRingsInRadius(KryDungeonBase* dungeon, f32 radius, f32 x,
                                                                       f32 y);

    struct Look {
        f32 m_InnerU = 0, m_OuterU = 0, m_Repeats = 1, m_Width = 0;
        Vek::Color m_Inner, m_Outer;
        f32 m_Scroll = 0;
    };
    // False for kinds that show no ring.
    static bool GetRingLook(u8 kind, f32 progress, Look& out);
    // A ring of pairs quads round (x, y) at radius r, its inner edge at
    // inner x r, in blend mode 2; pair j's alpha is fade x visibility[j]
    // (the closing pair's 0).
    static void DrawRing(KryDungeonBase* dungeon, Vek::Texture* texture, f32 x, f32 y, f32 r, f32 inner,
                         const Look& look, f32 fade, const f32* visibility, u32 pairs);
    // The glow's colour at full strength; false for kinds without a glow.
    static bool GetGlowColour(u8 kind, Vek::Color& out);
    static const char* StartSound(u8 kind);

    // Moves the centre onto the hero (the rings that follow him while they grow).
    void FollowHero(KryDungeonBase* dungeon);
    // Hits one object that the ring has reached.
    void HitObject(KryDungObj* obj, KryDungeonBase* dungeon);
    // The sweeping ring: a monster is left without health (woken, its cast
    // broken), an urn crashes, a sweeping missile evaporates, a summoning
    // spark fizzles; the hero is untouched.
    void Sweep(KryDungObj* obj, KryDungeonBase* dungeon);
    // The hero's boots may let the ring pass him by (by their parameter's
    // chance): orbs drop at him instead and the boots' widget flashes.
    bool Dodge(KryDungObj* hero, KryDungeon* level);
    // Damage through the object; -1 for a ring of damage 0.
    s32 DamageObj(KryDungObj* obj, KryDungeonBase* dungeon, KryDamageRecord record);
    void ApplyHitEffects(KryDungObj* obj, KryDungeonBase* dungeon);
    // A throw of the object away from the centre; false when none started.
    bool KnockBack(KryDungObj* obj, KryDungeonBase* dungeon, u16 amount, bool element, bool mark, f32 distance,
                   f32 height);
    // Slows the object, or freezes it when slowed by the freeze chance (a
    // dead monster may leave an icicle by the other chance), and ices the
    // floor under it. The source is what brought the cold (a ring, a throw),
    // "by" whom the slow or freeze counts for.
    static void ApplyCold(KryDungObj* obj, KryDungeonBase* dungeon, f32 freezeChance, f32 icicleChance,
                          KryDungObj* source, KryDungObj* by);
    // The cold of a throw or of a spreading ring goes along the links: a
    // linked monster's owner and the owner's other monsters, or the hit
    // owner's own monsters, are slowed, or frozen when already slowed.
    static void SpreadColdToLinked(KryDungObj* obj, KryDungObj* source, KryDungeonBase* dungeon);
    // An ice ring reaching an icicle starts a smaller one there.
    void ChainFromIcicle(KryDungObj* icicle, KryDungeonBase* dungeon);

    f32 m_Radius = 0;
    f32 m_Progress = 0;
    f32 m_Speed = 0;
    std::vector<Vek::WeakPtr<KryDungObj>> m_Tracked;
    Vek::RefPtr<Vek::Texture> m_Texture;
    f32 m_FreezeChance = 1.0f, m_IcicleChance = 1.0f;
    f32 m_Visibility[kVertexPairs] = {};
    u32 m_RingFlags = 0;
    f32 m_KnockDistance = -1.0f;
    u8 m_Kind = 0;
    u8 m_Damage = 0;
    u8 m_SizeIndex = 0;
    // The centre stays on the hero until the ring has grown.
    bool m_FollowPlayer = false;

private:
    void ApplyShieldHits(KryDungObj* obj);
    void PlayHitSound(KryDungObj* obj, KryDungeonBase* dungeon);
    KryDungObj* Attacker(KryDungeonBase* dungeon);
    KryDungObj* StatusSource(KryDungeonBase* dungeon);
    bool IsMonster(KryDungObj* obj) const;
};
