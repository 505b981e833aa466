/*
 * Drives the cook pot, which burns with a light until it is split, and the debris left where a
 * barrel broke. The pot's m_Consumed decides its animation state and light, both at creation and
 * after a load. Debris is either brief, removed when its effect ends, or lasting, in which case it
 * stays on the ground and is saved with the level. Both divide y by the dungeon's vertical scale
 * when they draw.
 */
#include "game/objects/kry_cook_pot.h"

#include "engine/animation/hier_instance.h"
#include "engine/core/root/allocator.h"
#include "engine/core/root/random.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/particle_io.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_object_services.h"
#include "game/objects/kry_small_objects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

VEK_IMPLEMENT_CLASS(KryCookPot, "KryCookPot", Vek::ClassSpec<KryCookPot>().UnnamedOnly().Base<KryVisualBaseObj>())
VEK_IMPLEMENT_CLASS(KryBarrelCrushObj, "KryBarrelCrushObj",
                    Vek::ClassSpec<KryBarrelCrushObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

Vek::Allocator<KryBarrelCrushObj, KryBarrelCrushObj::kPoolChunk>& CrushPool() {
    static Vek::Allocator<KryBarrelCrushObj, KryBarrelCrushObj::kPoolChunk> pool;
    return pool;
}

// The result is always above zero, so callers can divide by it; a missing dungeon or a scale not
// above zero counts as 1.
f32 VerticalScale(KryDungeonBase* dungeon) {
    return dungeon && dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
}

}  // namespace

// ---- cook pot ---------------------------------------------------------------------

KryCookPot::KryCookPot() { m_Flags = 20811; }

void KryCookPot::AddLight() {
    KryDungObjLight* light = KryDungObjLight::Alloc();
    if (!light) return;
    light->m_Color = Vek::Color(255, 150, 150, 255);
    light->m_Radius = 5.0f;
    light->m_Flicker = 6;
    light->m_Time = Vek::RandFloat(-20000.0f, -19000.0f);
    light->m_Fade = 0;
    light->m_Flags = 0;
    SetLight(light);
}

// A pot created already split gets no light. If the model cannot be set, the pot keeps its
// position, radius and light but draws nothing.
void KryCookPot::Init(f32 radius, bool split, f32 x, f32 y) {
    SetPos(x, y);
    m_Radius = radius;
    m_Consumed = split;
    if (!split) AddLight();
    if (SetHierarchy("props\\maze_cook_pot.vek", 0)) {
        m_HierInst->SetWobbleEnabled(true);
        m_HierInst->Update(0, x, y);
        if (split) m_HierInst->SetState(VekString("split"), 0);
    }
}

void KryCookPot::Split(KryDungeonBase* dungeon) {
    m_Consumed = true;
    if (m_HierInst) m_HierInst->SetState(VekString("split"), 0);
    if (m_Light && dungeon) {
        // The fade object is created while the pot still has its light, before FadeOut is called
        // on it. Without a dungeon the light fades with no such object.
        Vek::RefPtr<KryDungObj> fade(new KryLightFadeObj(5.0f, this));
        dungeon->AddObject(fade.Get(), false);
    }
    if (m_Light) m_Light->FadeOut();
}

void KryCookPot::Render(VekTime dt, KryDungeonBase* dungeon) {
    if (!m_HierInst) return;
    const f32 y = m_Y / VerticalScale(dungeon);
    for (s32 layer = 0; layer < 2; ++layer) m_HierInst->Render(dt, layer, Vek::Color(0xFFFFFFFFu), false, 1, m_X, y);
}

bool KryCookPot::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryVisualBaseObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    if (!io.Bool(m_Consumed).Ok()) return false;
    // Saving ends here. After a load the model state and the light are rebuilt from m_Consumed: a
    // split pot goes back to its split state and fades any light it has, a whole one gets a new
    // light.
    if (!io.Loading()) return true;
    if (m_Consumed) {
        if (m_HierInst) m_HierInst->SetState(VekString("split"), 0);
        if (m_Light) m_Light->FadeOut();
    } else {
        AddLight();
    }
    return true;
}

// ---- barrel debris ------------------------------------------------------------------

KryBarrelCrushObj::KryBarrelCrushObj() { m_Flags = 2152; }

KryBarrelCrushObj::~KryBarrelCrushObj() = default;

void* KryBarrelCrushObj::operator new(size_t) { return CrushPool().Allocate(); }

void KryBarrelCrushObj::operator delete(void* p) { CrushPool().Free(p); }

// The position is copied, so the container may be removed right after this call.
void KryBarrelCrushObj::Init(KryDungObj* container, bool exploded, KryDungeonBase* dungeon) {
    if (container) SetPos(container->m_X, container->m_Y);
    m_Flags = 2152;
    m_Speed = Vek::RandFloat(1.2f, 1.6f);
    m_Progress = 0;
    if (exploded) {
        m_Lasting = false;
        m_Effect = KryObj::MakeEffect("effects\\dung_barrel_exp_fx.vek");
        if (dungeon) dungeon->AddDecalOnPos(GetPos(), DECAL_CRATER, 10.0f, 0.0f, false, false);
    } else {
        // The remainder runs from 0 to 100 and 20 of these 101 values pass, so about one
        // unexploded barrel in five leaves lasting debris. An exploded one leaves a crater
        // instead.
        m_Lasting = Vek::GetRandomEngine().Next() % 101 < 20;
        m_Effect = KryObj::MakeEffect("effects\\dung_barrel_fx.vek");
    }
    // Brief debris stays out of the save; Serialize relies on this when it marks whatever it loads
    // as lasting.
    if (m_Lasting) m_Flags |= kDungObjSerializable;
}

void KryBarrelCrushObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    const f32 dt = f32(vdt);
    if (m_Progress < 1.0f) m_Progress = std::min(1.0f, m_Progress + 5.0f * dt);
    if (m_Effect) KryObj::StepEffect(m_Effect.get(), dt * m_Speed, m_X, m_Y / VerticalScale(dungeon));
    if (m_Lasting || !dungeon) return;
    // Brief debris whose effect could not be made is removed at its first update instead of
    // staying forever.
    if (!m_Effect || KryObj::IsEffectDone(m_Effect.get())) dungeon->RemoveObject(this, 0);
}

void KryBarrelCrushObj::RenderGround(VekTime, KryDungeonBase* dungeon) {
    Vek::Texture* tex = dungeon ? dungeon->m_DungeonTexture.Get() : nullptr;
    if (!tex) return;
    const f32 y = m_Y / VerticalScale(dungeon);
    // The flash fades as m_Progress grows, with alpha 127 at half way, and is gone after 0.2 time
    // units.
    if (m_Progress < 1.0f)
        tex->DrawSprite(m_X, y, 219, 0, 2.0f, 2.0f, 0, Vek::Color(255, 255, 255, u8(255.0f - 255.0f * m_Progress)));
    if (m_Lasting) {
        // The piece hops along half a sine wave, 7.5 units high at half progress and back on the
        // ground at the end.
        const f32 hop = m_Progress < 1.0f ? 25.0f * 0.3f * std::sin(std::numbers::pi_v<f32> * m_Progress) : 0.0f;
        tex->DrawSprite(m_X, y - hop, 218, 0, 1.0f, 1.0f, 0, Vek::Color(0xFFFFFFFFu));
    }
}

void KryBarrelCrushObj::Render(VekTime, KryDungeonBase* dungeon) {
    if (m_Effect) m_Effect->FlushPendingUpdate(0, m_X, m_Y / VerticalScale(dungeon), 0, 1.0f);
}

bool KryBarrelCrushObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    if (ser && ser->IsLoading()) {
        // Loaded debris has no effect, so without the lasting mark Update would remove it at once.
        // Full progress skips the flash and the hop, which were over long ago.
        m_Lasting = true;
        m_Progress = 1.0f;
    }
    return true;
}
