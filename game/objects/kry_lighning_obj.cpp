/*
 * Setup builds the bolt in level units and Update advances it; once the bolt is dropped, that same
 * Update takes the object out of the level. Render needs only the bolt and the level's vertical
 * scale. The followed object is held weakly, and following it moves this object, not the points
 * handed to the bolt.
 */
#include "game/objects/kry_lighning_obj.h"

#include "engine/core/root/allocator.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/lightning_fx.h"
#include "game/dungeon/kry_dungeon_base.h"

VEK_IMPLEMENT_CLASS(KryLighningObj, "KryLighningObj",
                    Vek::ClassSpec<KryLighningObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

Vek::Allocator<KryLighningObj, KryLighningObj::kPoolChunk>& Pool() {
    static Vek::Allocator<KryLighningObj, KryLighningObj::kPoolChunk> pool;
    return pool;
}

}  // namespace

// The size is ignored because the pool's slots fit this class alone; a larger derived class needs
// its own pair of operators.
void* KryLighningObj::operator new(size_t) { return Pool().Allocate(); }
void KryLighningObj::operator delete(void* p) { Pool().Free(p); }

KryLighningObj::KryLighningObj() { m_Flags = kDungObjRenderMain | kDungObjNeverTarget; }

KryLighningObj::~KryLighningObj() = default;

void KryLighningObj::Setup(KryDungObj* target, const VekString& preset, f32 endX, f32 endY, f32 startX, f32 startY,
                           f32 midX, f32 midY) {
    m_Followed.Reset(target);
    if (target) SetPos(target->m_X, target->m_Y);
    // The bolt takes start, middle, end, while Setup receives end, start, middle, so keep the
    // order when editing.
    m_Bolt = new Vek::VekLightningFX("lfx", preset, startX, startY, midX, midY, endX, endY);
    m_Bolt->m_RemoveWhenFaded = true;
}

void KryLighningObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    // The bolt has ended once it has faded out (and its particles are gone).
    if (m_Bolt && (!m_Bolt->Update(dt) || m_Bolt->m_FadeOut >= 1.0f)) m_Bolt = nullptr;
    if (!m_Bolt) {
        if (dungeon) dungeon->RemoveObject(this, 0);
        return;
    }
    if (KryDungObj* followed = m_Followed.Get(); followed && dungeon && IsInGrid()) {
        const Vek::Point2D_f32 p = followed->GetRenderPos();
        dungeon->MoveObject(this, p.m_X - m_X, p.m_Y - m_Y);
    }
}

void KryLighningObj::Render(VekTime, KryDungeonBase* dungeon) {
    if (!m_Bolt || !dungeon) return;
    const f32 vs = dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
    // The squash must not reach later drawing, so the transform is put back below.
    const auto saved = Vek::Graphics::GetTransform();
    Vek::Graphics::ScaleTransform(1.0f, 1.0f / vs);
    m_Bolt->Render(0);
    Vek::Graphics::SetBlendMode(1);
    Vek::Graphics::SetTransform(saved);
}
