#pragma once
// Objects lying on the floor that act on what steps in: spider webs, which
// slow what stands in them, and the traps a trap seed leaves where it lands.

#include "engine/core/object/auto_instance_list.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <memory>

namespace Vek {
class EffectInstanceBase;
}

// A web for a random time between the globals' "spiderweb_duration_min" and
// "spiderweb_duration_max"; every live web is in one process-wide set.
class KrySpiderWebObj final : public KryDungObj, public Vek::AutoInstanceList<KrySpiderWebObj> {
    VEK_DECLARE_CLASS(KrySpiderWebObj)
    static constexpr u32 kSmallSprite = 475, kBigSprite = 477;
    KrySpiderWebObj();
    static void* operator new(size_t size);
    static void operator delete(void* p);
    // Places the web (radius 120 when big, else 80) that appears after the
    // delay; the creator adds it to the level.
    void Init(f32 delay, bool big, f32 x, f32 y);
    // Laid on the hero: each of the hero's slotted cards is webbed (blocked
    // for the globals' "card_webbed_time") by the chance of "spider_web_slot_chance".
    void WebCards();
    // Whether the object's circle lies in a live web: the two squared radii
    // together reach the squared distance of the centres.
    static bool TouchesAnyWeb(const KryDungObj* obj);
    // Goes when its life time is over (a negative one lasts).
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    // Grows in with an elastic overshoot and fades in its last half second.
    void RenderFloor(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    u32 m_Sprite = kSmallSprite;
    u32 m_Reserved = 0;
    f32 m_LifeTime = -1.0f;
    // Negative while the web waits to appear.
    f32 m_Clock = 0;
    bool m_Fresh = false;
};

// A trap that waits until something touches it, then explodes after its fuse.
class KryTrapObj final : public KryDungObj {
    VEK_DECLARE_CLASS(KryTrapObj)
    static constexpr u32 kFirstSprite = 649, kVariants = 9;
    static constexpr f32 kArmed = -1.0f;
    KryTrapObj();
    ~KryTrapObj() override;
    static void* operator new(size_t size);
    static void operator delete(void* p);
    // Kind 0 an electric trap, 1 an elemental one; variant 0..8 its look.
    void Setup(s32 kind, u32 effectFlags, s32 variant, f32 x, f32 y);
    // Whatever touches an armed trap lights its one-second fuse and passes.
    s32 OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) override;
    // A running fuse burns down and the trap explodes at its end.
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderGround(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    bool IsArmed() const { return m_Fuse <= kArmed; }

    s32 m_Kind = 0;
    u32 m_EffectFlags = 0;
    s32 m_Variant = 0;
    f32 m_Fuse = kArmed;
    std::unique_ptr<Vek::EffectInstanceBase> m_ElectricEffect, m_ElementalEffect;

private:
    void Explode(KryDungeonBase* dungeon);
    // The card's extra effects at a victim: bolts, a field, shockwaves.
    void ApplyEffects(KryDungeonBase* dungeon, KryDungObj* victim);
    Vek::EffectInstanceBase* KindEffect() const;
};
