#pragma once
// One lightning bolt in the level: it keeps the bolt alive, draws it in the
// level's passes (squashed by the level's vertical scale), may stay on an
// object, and goes on the first frame after the bolt has faded.

#include "engine/core/object/ref_obj.h"
#include "game/dungeon/objects/kry_dung_obj.h"

namespace Vek {
class VekLightningFX;
}

class KryLighningObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryLighningObj)
    static constexpr u32 kPoolChunk = 32;

    KryLighningObj();
    ~KryLighningObj() override;
    static void* operator new(size_t size);
    static void operator delete(void* p);

    // A bolt of the preset from the start through the middle point to the
    // end (level units); the object stands on the target, when given, and
    // follows it. The caller adds the object to the level.
    void Setup(KryDungObj* target, const VekString& preset, f32 endX, f32 endY, f32 startX, f32 startY, f32 midX,
               f32 midY);

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;

    Vek::RefPtr<Vek::VekLightningFX> m_Bolt;
    Vek::WeakPtr<KryDungObj> m_Followed;
};
