#pragma once
// The hell obelisks of the archdemon's level: each keeps a door locked until
// the hero wakes it (a half-second hold on it, or the action key); then it
// runs a timed wave of summoning sparks, and at its end a bolt strikes the
// door and opens it.

#include "engine/core/object/auto_instance_list.h"
#include "engine/core/object/ref_obj.h"
#include "engine/core/root/point.h"
#include "engine/graphics/textures/texture.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <memory>
#include <vector>

namespace Vek {
class EffectInstanceBase;
}

class KryArchdemonObeliskCtrlObj : public KryDungObj, public Vek::AutoInstanceList<KryArchdemonObeliskCtrlObj> {
    VEK_DECLARE_CLASS(KryArchdemonObeliskCtrlObj)
public:
    enum State : s32 { kWaiting = 0, kActive = 1, kFinished = 2 };
    struct Entry {
        f32 m_Start = 0, m_End = 0;
        // Monsters a second while the event time lies in [start, end].
        f32 m_Rate = 0;
        // 0: the closing entry, which summons nothing.
        u32 m_MonsterType = 0;
        f32 m_Owed = 0;
        s32 m_Level = -1;
    };

    KryArchdemonObeliskCtrlObj();
    ~KryArchdemonObeliskCtrlObj() override;
    // The door point, the variant (0..6), the light and the wave of the open
    // game's quest level.
    void Setup(u8 variant, f32 doorX, f32 doorY);
    // The wave of a variant at a quest level; adjust is added to the levels
    // that follow the hero's level.
    static std::vector<Entry> BuildSchedule(u8 variant, u8 questLevel, s32 adjust);
    static s32 CountFinished();

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderGround(VekTime dt, KryDungeonBase* dungeon) override;
    // Locks the nearest door within 400 of the door point.
    void MapGenNotify(Vek::Object* element, KryDungeonBase* dungeon, s32 refIndex) override;
    void NotifyStartGame(KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    bool HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) override;
    // Only a waiting obelisk can be chosen.
    bool IsPickable() override { return m_State == kWaiting; }

    void Activate(KryDungeonBase* dungeon);
    void EnterState(s32 state);
    void CreateEffects();
    void SetEffectsActivated(bool on);

    std::vector<Entry> m_Schedule;
    std::unique_ptr<Vek::EffectInstanceBase> m_BackEffect, m_FrontEffect;
    Vek::RefPtr<Vek::Texture> m_Texture;
    Vek::WeakPtr<KryDungObj> m_Door;
    Vek::WeakPtr<KryDungObj> m_LoopSound, m_ChargeSound;
    s32 m_State = kWaiting;
    u8 m_Variant = 0;
    f32 m_EventTime = 0;
    f32 m_CompletionFade = 0;
    f32 m_ActivationFade = 0;
    f32 m_Duration = 1.0f;
    Vek::Point2D_f32 m_DoorPoint;
    f32 m_Charge = 0;
    u8 m_VoiceSaid = 0;

private:
    void UpdateWaiting(KryDungeonBase* dungeon, f32 dt);
    void UpdateActive(KryDungeonBase* dungeon, f32 dt);
    void FindDoor(KryDungeonBase* dungeon, bool lock);
    void DrawRevealedSprite(u32 sprite, f32 p);
    bool Targeted(KryDungeonBase* dungeon) const;
};
