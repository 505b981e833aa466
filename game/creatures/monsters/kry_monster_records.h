#pragma once
// The small records a monster owns: the link record the linked-control
// object fills, the anger record of "angry" types, the movement records of
// the walking styles and the shield record. Each record kind comes from its
// own pool.

#include "engine/core/object/ref_obj.h"
#include "engine/core/types.h"

namespace Vek {
class HierMover;
}

class KryDungeonBase;
class KryMonsterObj;

// Filled by the linked-control object.
struct KryLinkInfo {
    f32 m_Timer = -1.0f;
    u8 m_Count = 0;
    // Kept for the linked-control object.
    u8 m_CtrlByte = 0;
    u8 m_Max = 0;
};

struct KryMonsterAnger {
    static KryMonsterAnger* Alloc();
    static void Free(KryMonsterAnger* anger);

    s32 m_Max = 4;
    f32 m_DecayTime = 0;
    s32 m_Count = 0;
    f32 m_Timer = 0;
    f32 m_SinceLastHit = 0;
    Vek::RefPtr<Vek::HierMover> m_Tint;
};

// Move styles 1..4: the legs of a zigzag towards the player.
struct KryZigzagMoveData {
    static KryZigzagMoveData* Alloc();
    static void Free(KryZigzagMoveData* data);

    f32 m_StartX = 0, m_StartY = 0;
    f32 m_EndX = 0, m_EndY = 0;
    f32 m_Length = 0;
    // The current hop or leg mover.
    Vek::WeakPtr<Vek::HierMover> m_HopMover;
    bool m_NewSegment = true;
    bool m_Side = false;
    // The snake's speed pulse phase.
    f32 m_Pulse = 0;
};

// Move style 5: the ghost's weave around its anchor.
struct KryGhostMoveData {
    static KryGhostMoveData* Alloc();
    static void Free(KryGhostMoveData* data);
    // Bounced off something at the point: the walk starts again from there.
    void BounceAt(f32 x, f32 y) {
        m_AnchorX = x;
        m_AnchorY = y;
        m_Timer = 0;
        m_First = false;
        m_Second = true;
    }

    f32 m_Timer = 0;
    f32 m_AnchorX = 0, m_AnchorY = 0;
    bool m_First = false;
    bool m_Second = false;
    // Not saved: the direction towards the player set when the walk begins,
    // and the third flag of the walk.
    f32 m_DirX = 0, m_DirY = 0;
    bool m_Third = false;
};

// Move style 6: a segment of the level's path graph.
struct KryPathWalkMoveData {
    static KryPathWalkMoveData* Alloc();
    static void Free(KryPathWalkMoveData* data);

    // Keeps the walk on the segments nearest the player: at the target node
    // the link passing nearest to it, back when the walker passed it on its
    // segment or when the segments behind pass nearer.
    void ChooseSegment(KryMonsterObj* monster, KryDungeonBase* dungeon, bool keepDirection);

    s32 m_Target = -1;
    s32 m_Source = -1;
    f32 m_Fraction = 0;
    // Not saved: what a collision during the move restores.
    f32 m_SavedFraction = 0;
    f32 m_SavedX = 0, m_SavedY = 0;
    bool m_Reset = false;
};

// A monster's magic or armour shield.
struct KryMonsterShield {
    static KryMonsterShield* Alloc();
    static void Free(KryMonsterShield* shield);

    enum : u32 { kBroken = 0, kMagic = 7 };

    void Init(KryMonsterObj* monster, u32 state, bool withEffect);
    bool IsUp() const { return (m_State >= 1 && m_State <= 6) || (m_State == kMagic && m_Fade >= 0); }
    bool IsMagic() const { return m_State == kMagic; }
    // Where the shield sits on the monster's body.
    static void PickOffset(KryMonsterObj* monster, f32& x, f32& y);
    // True when the shield is gone (state 0).
    bool Update(KryDungeonBase* dungeon, KryMonsterObj* monster, f32 dt);
    bool HitTest(KryMonsterObj* monster, KryDungeonBase* dungeon, f32 x, f32 y) const;
    static bool IsAimedAt(KryDungeonBase* dungeon, KryMonsterObj* monster);
    void Draw(KryDungeonBase* dungeon, KryMonsterObj* monster, bool highlighted, f32 x, f32 y);

    f32 m_OffsetX = 0, m_OffsetY = 0;
    u32 m_State = 0;
    f32 m_Flash = 0;
    // 0..1 visibility; for the magic shield a negative value is the time
    // until it returns.
    f32 m_Fade = 0;
    f32 m_Pop = 1.0f;
    f32 m_Phase = 0;
};
