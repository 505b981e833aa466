#pragma once
// The AI controller stack of a monster: small controller objects that take
// over special behaviour. The monster's update asks the top one each frame
// whether its state's own update runs, and pops it when it is done.

#include "engine/core/object/class.h"

namespace Vek {
class ObjectSerializator;
}

class KryDungeonBase;
class KryMonsterObj;

// A float a saved monster record or controller may hold: finite and within
// a million (seconds, units of the level, factors).
inline bool KryIsSavedFloat(f32 v) { return v >= -1.0e6f && v <= 1.0e6f; }

class KryMonsterAIControllerBase : public Vek::RefObj {
    VEK_DECLARE_CLASS(KryMonsterAIControllerBase)

    // What Update answers.
    enum Result : s32 { kSkipState = 0, kRunState = 1, kPop = 2 };
    // Saved stacks deeper than this are refused: a real stack holds a few.
    static constexpr u32 kMaxSavedDepth = 16;

    KryMonsterAIControllerBase() = default;

    virtual s32 Update(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon) = 0;
    // The base part: whether a controller lies below, then its class name
    // and its record; derived classes call it first, then add their fields.
    virtual bool Serialize(Vek::ObjectSerializator* ser, KryMonsterObj* monster);
    virtual void Start(KryMonsterObj* monster, KryDungeonBase* dungeon) {}
    virtual void Stop(KryMonsterObj* monster, KryDungeonBase* dungeon) {}
    virtual bool SuppressesGhostBehaviour() { return false; }

    // The whole stack of a monster record: a presence flag, then the head's
    // class name and record. Reading makes each controller by its class
    // name, only of a class derived from this one and not abstract.
    static bool SerializeStack(Vek::ObjectSerializator* ser, KryMonsterObj* monster,
                               Vek::RefPtr<KryMonsterAIControllerBase>& head);

    Vek::RefPtr<KryMonsterAIControllerBase> m_Next;

private:
    static bool SerializeLink(Vek::ObjectSerializator* ser, KryMonsterObj* monster,
                              Vek::RefPtr<KryMonsterAIControllerBase>& slot, u32 depth);
    static inline u32 s_Depth = 0;
};
