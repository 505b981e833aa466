#pragma once
// The badge of one monster skill over a casting monster: it pops up, fills
// as the cast charges and bursts when the cast completes or is dispelled.
// Its owner updates and draws it at the position it chooses.

#include "engine/core/object/ref_obj.h"
#include "engine/core/root/point.h"
#include "engine/core/types.h"

namespace Vek {
class Texture;
}
class KryDungeonBase;
class KryDungObj;

class KrySkillBubble : public Vek::RefObj {
public:
    // Finish kinds.
    enum : u8 { kComplete = 0, kDispel = 1, kLightningDispel = 2 };

    // state 0 charges at the fill rate per second.
    KrySkillBubble(s32 skill, u8 state, f32 fillRate);

    void Finish(u8 kind);
    // True when the bubble is done and may be released.
    bool Update(bool paused, f32 speedFactor, KryDungObj* owner, f32 dt, f32 x, f32 y);
    void Render(Vek::Texture* texture, f32 x, f32 y, bool highlighted, bool special, f32 brightness);
    // The icon of a skill: "Spr" of its row of the skills table.
    static u16 IconOf(s32 skill);

    f32 m_Scale = 0;
    f32 m_Fill = 0;
    f32 m_FillRate = 0;
    u16 m_Icon = 172;
    s32 m_Skill = 0;
    bool m_Finished = false;
    bool m_SoundOnAppear = false;
    u8 m_State = 0;
    // The burst of the finish stays on screen this long.
    f32 m_FinishTime = 0;
    Vek::Point2D_f32 m_Pos{0, 0};
};
