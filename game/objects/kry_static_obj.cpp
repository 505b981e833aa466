/*
 * Keeps its own copy of a quad list and draws it in one call with one texture. The vertices are
 * used as given, without adding the object's position.
 */
#include "game/objects/kry_static_obj.h"

#include "engine/graphics/batch.h"
#include "engine/graphics/render_state.h"

VEK_IMPLEMENT_CLASS(KryStaticObj, "KryStaticObj", Vek::ClassSpec<KryStaticObj>().OneFactory().Base<KryDungObj>())

void KryStaticObj::Setup(Vek::Texture* texture, const Vek::BasicVertex* vertices, u32 quadCount, f32 x, f32 y,
                         bool sorted) {
    m_Texture = texture;
    m_Vertices.assign(vertices, vertices + size_t(quadCount) * 4);
    SetPos(x, y);
    // Replaces the whole flag word, so further flags have to be set after Setup.
    m_Flags = (sorted ? kDungObjRenderMain : 0u) | kDungObjNoFloorTest;
}

void KryStaticObj::Render(VekTime, KryDungeonBase*) {
    if (m_Vertices.size() < 4) return;
    // Whatever the object drawn before it left.
    Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAlpha);
    Vek::Graphics::SetTexture(m_Texture ? m_Texture->GetDeviceTexture() : nullptr);
    Vek::Graphics::AddQuads(m_Vertices.data(), u32(m_Vertices.size() / 4));
}
