#pragma once
// Which key or pad glyphs the launcher's texts show as inline icons, and for
// the store controller which physical inputs the digital actions of the
// "Launcher" action set are bound to (several shown in turn).

#include "engine/core/root/singleton.h"
#include "engine/core/types.h"

namespace Vek {
class SpriteInfoArray;
}

class LumIconHelper : public Vek::Singleton<LumIconHelper> {
public:
    static constexpr u32 kActionCount = 26;
    static constexpr u32 kMaxOrigins = 8;
    // Each bound origin shows for this time divided by their number.
    static constexpr f32 kCycleSeconds = 6.0f;

    LumIconHelper();
    static LumIconHelper* Get() { return Vek::Singleton<LumIconHelper>::Get(); }

    // Reads the origins of the store controller in use; advances the clock.
    void Update(VekTime dt);
    // The origin of the action to show now; 0 when none is bound.
    u32 GetOriginIcon(u32 action) const;
    // Sets icons 0, 1, 4 and 5 of the table for the keyboard, the store
    // controller or another pad.
    void FillInlineIcons(Vek::SpriteInfoArray* table, bool forcePad);

    u64 m_ActionSet = 0;
    u32 m_Origins[kActionCount][kMaxOrigins] = {};
    u32 m_OriginCounts[kActionCount] = {};
    f32 m_Clock = 0;
};
