#pragma once
// The urns of the quest boss's arena: the boss strikes an urn near it with a
// bolt and the urn breaks, maybe releasing a monster; its remains send a bolt
// back that gives the boss a heart. A fifth of the remains stay on the floor.

#include "game/dungeon/objects/kry_dung_obj.h"

#include <memory>

namespace Vek {
class EffectInstanceBase;
class RandomEngine;
class Texture;
class VekLightningFX;
}  // namespace Vek

class KryArchUrnCrashObj;

class KryArchUrnObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryArchUrnObj)
public:
    // The boss strikes within this distance.
    static constexpr f32 kStrikeRange = 300.0f;
    KryArchUrnObj();
    ~KryArchUrnObj() override;
    void Init(f32 x, f32 y, Vek::RandomEngine& random);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderFront(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderAdditive(VekTime dt, KryDungeonBase* dungeon) override { RenderFront(dt, dungeon); }
    void RenderFloor(VekTime dt, KryDungeonBase* dungeon) override;
    void OnAddToDungeon(KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    // Breaks the urn: its remains (added to the level) heal the boss unless
    // something else broke it.
    KryArchUrnCrashObj* Crush(KryDungeonBase* dungeon, bool releaseMonster, bool byOther);

    Vek::WeakPtr<KryDungObj> m_PropEffect;
    std::unique_ptr<Vek::VekLightningFX> m_Lightning;
    Vek::WeakPtr<KryDungObj> m_Boss;
    Vek::RefPtr<Vek::Texture> m_Texture;
    f32 m_CrushTimer = -2.0f;
    s32 m_Sprite = 561;
    bool m_NoMonster = false;
};

class KryArchUrnCrashObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryArchUrnCrashObj)
public:
    KryArchUrnCrashObj();
    ~KryArchUrnCrashObj() override;
    void Init(KryDungObj* boss, bool heal, f32 x, f32 y);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderFront(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderAdditive(VekTime dt, KryDungeonBase* dungeon) override { RenderFront(dt, dungeon); }
    void RenderGround(VekTime dt, KryDungeonBase* dungeon) override;
    // Only kept remains are saved: they load kept and fully shown.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    std::unique_ptr<Vek::VekLightningFX> m_Lightning;
    Vek::WeakPtr<KryDungObj> m_Boss;
    s32 m_Sprite = 564;
    std::unique_ptr<Vek::EffectInstanceBase> m_Effect;
    f32 m_Appear = 0;
    f32 m_EffectSpeed = 1.0f;
    u8 m_Keep = 0;
    u8 m_Heal = 0;
};
