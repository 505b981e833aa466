#pragma once
// The health, mana and rejuvenation fountains of a level: a body with a
// coloured light and a pool of liquid that the hero drinks from when what it
// restores is not full; a drunk fountain refills after a while.

#include "engine/graphics/textures/texture.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/objects/kry_level_objects_base.h"

#include <memory>

namespace Vek {
class EffectInstanceBase;
}

class KryFountainObj : public KryLevelPropObj, public KryIFountain, public KryIClickTarget {
    VEK_DECLARE_CLASS(KryFountainObj)
    explicit KryFountainObj(bool empty = false);
    ~KryFountainObj() override;

    // 0..2 health, 10..12 mana, 20..22 rejuvenation (the last digit the
    // tileset): body, texture, light and effects.
    void Init(u8 type, bool consumed, f32 x, f32 y);
    void Setup(u8 type, bool consumed, f32 x, f32 y) { Init(type, consumed, x, y); }
    // What the hero would gain; otherwise a text tells him so.
    bool CanDrink(KryDungeonBase* dungeon);
    void Drink(KryDungeonBase* dungeon);
    void Refill();
    void CreateEffects();
    void SetupLight();

    u8 GetFountainKind() const override { return m_Kind; }
    bool IsDiscovered() const override { return m_Discovered; }
    bool IsEmpty() const override { return m_Empty; }
    bool IsPickable() override { return !m_Empty; }
    // A full one: the hero turns to it and drinks, or is told he needs nothing.
    bool TakesClick() override { return !m_Empty; }
    void ActOnClick(KryDungeonBase* dungeon) override;

    // Drop colliders keep drops off the basin.
    void MapGenNotify(Vek::Object* element, KryDungeonBase* dungeon, s32 refIndex) override;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderGround(VekTime dt, KryDungeonBase* dungeon) override;
    // The visual record, type, spotted (stream version 8 on), consumed, the
    // refill timer and the refills left.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    f32 m_RangeFade = 0;
    f32 m_RefillTimer = -1.0f;
    s32 m_RefillsLeft = 1000000;
    std::unique_ptr<Vek::EffectInstanceBase> m_FillEffect, m_DrinkEffect, m_RejuvDrinkEffect, m_IdleEffect;
    Vek::RefPtr<Vek::Texture> m_Texture;
    f32 m_LiquidFade = 0;
    f32 m_EffectClock = 0;
    u8 m_Kind = 0;
    bool m_Discovered = false;
    bool m_Empty = false;
    bool m_Hovered = false;

    bool IsHealth() const { return m_Kind <= 2; }
    bool IsMana() const { return m_Kind >= 10 && m_Kind <= 12; }
    bool IsRejuvenation() const { return m_Kind >= 20 && m_Kind <= 22; }
};
