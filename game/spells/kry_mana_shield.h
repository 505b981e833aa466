#pragma once
// The mana shield: a floating shield over the hero that holds the orbs of
// its card. A hit it takes costs one orb and scatters one mana orb per point
// of the hit; without orbs it shrinks away. It exists at most once.

#include "engine/core/root/singleton.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <memory>

namespace Vek {
class EffectInstanceBase;
}

class IKryCard;

// What the shield reads and changes of its card: the orbs at each card level
// and the orbs it holds now.
class KryIManaShieldCard {
public:
    virtual ~KryIManaShieldCard() = default;
    virtual u8 GetLevelOrbs(u8 state) const = 0;
    virtual s8 GetOrbs() const = 0;
    virtual void SetOrbs(s8 orbs) = 0;
};

class KryManaShieldObj : public KryDungObj, public Vek::SingletonEx<KryManaShieldObj> {
    VEK_DECLARE_CLASS(KryManaShieldObj)
public:
    static constexpr u32 kCardId = 38;
    explicit KryManaShieldObj(IKryCard* card = nullptr);
    ~KryManaShieldObj() override;
    static KryManaShieldObj* GetInstance() { return Vek::SingletonEx<KryManaShieldObj>::Get(); }

    void SetOwner(KryDungObj* owner);
    // One orb less and the hit's points to scatter as mana orbs; 0 always.
    s32 Damage(KryDungObj* source, KryDamageRecord& record, KryDungeonBase* dungeon, f32 dirX, f32 dirY) override;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderFront(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    // Read with the level: linked to the character's card again; a card that
    // holds no orb leaves the shield without its owner, to fade out.
    void OnLoaded(KryDungeonBase* dungeon) override;

    // The orbs of the card (0 without one).
    s32 GetOrbs() const;
    // The shield holds at least one orb: only then does it take the hero's hits.
    bool IsHolding() const { return GetOrbs() > 0; }
    KryIManaShieldCard* CardValues() const;

    Vek::WeakPtr<Vek::Object> m_Card;
    std::unique_ptr<Vek::EffectInstanceBase> m_OrbFx, m_AppearFx, m_HitFx;
    Vek::WeakPtr<KryDungObj> m_Owner;
    f32 m_HitFlash = 0;
    f32 m_Time = 0;
    f32 m_Appear = 1.0f;
    f32 m_Size = 0;
    f32 m_SizeVelocity = 0;
    s32 m_OrbsToDrop = 0;

private:
    void SetCard(IKryCard* card);
    void SetOrbs(s32 orbs);
    f32 Fill() const;
};

// The shield's part of the spells' start-up: the hero hands it her hits.
void KryInstallManaShield();
