#pragma once
// The silk thread above a spider that lowers itself from the ceiling: it
// grows down, hangs while the spider lives and snaps back up when the spider
// dies or goes.

#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_dung_obj.h"

class KrySpiderThreadObj : public KryDungObj, public KryISpiderThread {
    VEK_DECLARE_CLASS(KrySpiderThreadObj)
    KrySpiderThreadObj();
    void Setup(KryDungObj* obj, Vek::Point2D_f32 anchor) override;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    // The anchor offset, the clock and the spider.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    // The thread's drawn length (0..1) and opacity now.
    void GetLook(f32& length, f32& alpha) const;

    Vek::Point2D_f32 m_Anchor;
    f32 m_Clock = 0;
    Vek::WeakPtr<KryDungObj> m_Object;
    // 0 lowering, 1 hanging, 2 retracting.
    u8 m_Phase = 0;
    bool m_SpiderLost = false;
    bool m_Done = false;
};
