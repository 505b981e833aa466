#pragma once
// The counters of the HUD's top bar, embedded in the layer: the gold
// counter and, while keys change or are looked at, the key counter, laid
// out in a grid of two rows of two slots right of the game progress bar.
// Index 0 is gold, 1 keys.

#include "engine/core/root/point.h"
#include "engine/core/types.h"

class KryCharacter;
class KryGUILayer;

class KryGUICounters {
public:
    void Init(KryGUILayer* layer);
    // The current character's gold and keys as value, target and shown value.
    void Reload();
    void SyncTargets(bool force);
    // {X0, 0, right limit, 54}.
    void GetArea(f32& left, f32& top, f32& right, f32& bottom) const;
    static f32 GetCounterWidth(u32 value);
    static VekString FormatThousands(u32 value);
    // The first free slot whose gap fits the width: its top-left point and
    // index (row x 2 + column).
    Vek::Point2D_f32 FindFreePlace(f32 width, s32& slot) const;
    void RelayoutRow(s32 counter);
    void Update(VekTime dt);
    void ShowTooltip(s32 x, s32 y, s32 counter);
    void Draw(f32 alpha);
    // The left edge of the counters (after the progress bar).
    static f32 GetX0();

    KryGUILayer* m_Layer = nullptr;
    KryCharacter* m_Character = nullptr;
    s32 m_Value[2] = {};
    s32 m_Target[2] = {};
    f32 m_ShowTimer[2] = {-1, -1};
    f32 m_Glow[2] = {};
    f32 m_ChangeClock[2] = {};
    f32 m_HideClock[2] = {};
    Vek::Point2D_f32 m_Position[2];
    s32 m_SlotOf[2] = {0, -1};
    s32 m_Slots[4] = {0, -1, -1, -1};
    f32 m_RightLimit = 500;
    s32 m_Shown[2] = {};
    f64 m_Animated[2] = {};
    f64 m_Velocity[2] = {};
    u8 m_TickStep[2] = {1, 1};
    bool m_Active[2] = {};
};
