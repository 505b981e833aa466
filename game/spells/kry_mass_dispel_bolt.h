#pragma once
// One lightning bolt from the hero's staff to a monster whose spell is
// dispelled: it follows the monster and goes after 4 seconds. The bolts of
// one monster end 56 units apart, centred when there are several.

#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_dung_obj.h"

namespace Vek {
class VekLightningFX;
}

class KryMassDispellObj : public KryDungObj, public KryIMassDispell {
    VEK_DECLARE_CLASS(KryMassDispellObj)
public:
    static constexpr u32 kPoolChunk = 8;
    KryMassDispellObj();
    ~KryMassDispellObj() override;
    static void* operator new(size_t size);
    static void operator delete(void* p);

    void SetTarget(KryDungObj* monster) override;
    void LaunchAt(KryDungObj* monster, u32 slot, bool more) override { Start(monster, s32(slot), more); }
    // The bolt from the staff to the monster's index-th spot; its sound.
    void Start(KryDungObj* monster, s32 index, bool several);
    // The end point of the index-th bolt over the monster (screen space).
    static Vek::Point2D_f32 EndPoint(KryDungeonBase* dungeon, KryDungObj* monster, s32 index, bool several);

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderFront(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderAdditive(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    Vek::WeakPtr<KryDungObj> m_Target;
    Vek::RefPtr<Vek::VekLightningFX> m_Bolt;
    f32 m_Time = 0;
    bool m_Flag = false;
};
