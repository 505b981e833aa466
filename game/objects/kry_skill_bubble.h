#pragma once
// The badge of one monster skill over a casting monster: it pops up, fills
// as the cast charges and bursts when the cast completes or is dispelled.
// The boss bar shows the boss's skills with the same badges, resting, swapping
// to a skill's icon and flipping back to the used badge. Its owner updates
// and draws it at the position it chooses.

#include "engine/core/object/ref_obj.h"
#include "engine/core/root/point.h"
#include "engine/core/types.h"
#include "engine/particles/effect_instance.h"

#include <memory>

namespace Vek {
class Texture;
}
class KryDungeonBase;
class KryDungObj;

class KrySkillBubble : public Vek::RefObj {
public:
    // Finish kinds.
    enum : u8 { kComplete = 0, kDispel = 1, kLightningDispel = 2 };
    // States: charging, resting, swapping to the icon, flipping to the used badge.
    enum : u8 { kCharging = 0, kResting = 1, kSwap = 2, kFlip = 3 };

    // state 0 charges at the fill rate per second.
    KrySkillBubble(s32 skill, u8 state, f32 fillRate);
    ~KrySkillBubble() override;

    void SetState(u8 state);
    void Finish(u8 kind);
    // True when the bubble is done and may be released.
    bool Update(bool paused, f32 speedFactor, KryDungObj* owner, f32 dt, f32 x, f32 y);
    void Render(Vek::Texture* texture, f32 x, f32 y, bool highlighted, bool special, f32 brightness);
    // The icon of a skill: "Spr" of its row of the skills table.
    static u16 IconOf(s32 skill);
    // The shake of a bubble charged beyond 60 %: a new random offset each call.
    Vek::Point2D_f32 ShakeOffset() const;

    f32 m_Scale = 0;
    f32 m_Fill = 0;
    f32 m_FillRate = 0;
    std::unique_ptr<Vek::EffectInstanceBase> m_AppearEffect, m_FinishEffect;
    u16 m_Icon = 172;
    u16 m_PrevIcon = 172;
    s32 m_Skill = 0;
    bool m_Finished = false;
    bool m_SoundOnAppear = false;
    u8 m_State = 0;
    u8 m_PrevState = 0;
    bool m_Shake = true;
    Vek::Point2D_f32 m_Pos{0, 0};

private:
    void DrawResting(Vek::Texture* t, f32 x, f32 y, f32 c, u16 icon, bool highlighted, bool special, f32 sx, f32 sy);
    void DrawCharging(Vek::Texture* t, f32 x, f32 y, f32 c, f32 b, bool highlighted, bool special, f32 sx);
    void DrawUsed(Vek::Texture* t, f32 x, f32 y, f32 c, bool highlighted, bool special, f32 sx);
    void DrawMarks(Vek::Texture* t, f32 x, f32 y, f32 c, bool highlighted, bool special, f32 sx, f32 sy);
};
