/*
 * Saves and loads a small record about a dead hero, and plays a film over a widget's rectangle.
 * Serialize handles both directions with one sequence of calls, so the order of those calls is the
 * stored format. The video widget advances its player in UpdateAt and shows the player's current
 * texture in RenderAt; Pause, Resume and Stop act on the same player and are also registered as
 * properties by name.
 */
#include "game/gui/widgets/kry_daredevil.h"

#include "engine/core/object/property.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "game/app/kry_record.h"

namespace {

void RegisterDaredevilProps(Vek::CppClass* c) {
    using D = KryDaredevil;
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&D::m_Killer>("Killer"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&D::m_Depth>("Depth"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&D::m_Type>("Type"));
    // The same byte under the name the hall of fame reads.
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&D::m_Type>("Tileset"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&D::m_Level>("Level"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&D::m_DiedInQuest>("Died in Quest"));
}

void RegisterVideoProps(Vek::CppClass* c) {
    using W = KryVideoWidget;
    c->AddFunctionProperty(new Vek::FunctionProperty<W>("Pause", &W::Pause));
    c->AddFunctionProperty(new Vek::FunctionProperty<W>("Resume", &W::Resume));
    c->AddFunctionProperty(new Vek::FunctionProperty<W>("Stop", &W::Stop));
}

}  // namespace

VEK_IMPLEMENT_CLASS(KryDaredevil, "KryDaredevil",
                    Vek::ClassSpec<KryDaredevil>().ByName().Stored().Props(&RegisterDaredevilProps).Base<Vek::Object>())
VEK_IMPLEMENT_CLASS(KryVideoWidget, "KryVideoWidget",
                    Vek::ClassSpec<KryVideoWidget>().ByName().Stored().Props(&RegisterVideoProps).Base<Vek::GUIWidget>())

KryDaredevil::KryDaredevil(const VekString& name, const LumDateTime& date, const VekString& killer)
    : Vek::Object(name), m_Date(date), m_Killer(killer) {}

bool KryDaredevil::Serialize(Vek::ObjectSerializator* ser) {
    KryRecord r(ser, "KryDaredevil::Serialize");
    u8 version = kVersion;
    r.U8(version);
    // Saving writes kVersion itself, so the version test matters on loading; a mismatch returns
    // before the fields of the object are touched.
    if (!r.Ok() || version != kVersion) return false;
    VekString date = r.IsLoading() ? VekString() : m_Date.ToString();
    r.String(date);
    if (r.IsLoading()) m_Date = date.size() == 14 ? LumDateTime::FromString(date) : LumDateTime{};
    r.String(m_Killer);
    r.S32(m_Depth);
    r.U8(m_Type);
    r.U8(m_Level);
    // Takes part in the stored layout: leaving it out would shift the flag after it in records
    // already saved.
    r.U8(m_Reserved);
    r.Bool(m_DiedInQuest);
    return r.Ok();
}

KryVideoWidget::KryVideoWidget(const VekString& name)
    : Vek::GUIWidget(name), m_Player(new Vek::VekVideoPlayer2(VekString("video"))) {}

bool KryVideoWidget::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    m_Player->Update(dt);
    return Vek::GUIWidget::UpdateAt(dt, x, y, z);
}

bool KryVideoWidget::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    // Drawn first so that the film lies on top; the film has no effect on the result returned.
    const bool drawn = Vek::GUIWidget::RenderAt(dt, x, y, z, clip);
    Vek::Texture* texture = m_Player->GetTexture();
    // Stays null until the player's texture has a device texture; sprite 1 supplies the picture's
    // corners within it.
    const Vek::SpriteEntry* frame = texture && texture->GetDeviceTexture() ? texture->GetSprite(1) : nullptr;
    if (frame && m_Player->m_Opened) {
        const f32 left = x + m_Position.m_X, top = y + m_Position.m_Y;
        Vek::Graphics::SetTexture(texture->GetDeviceTexture());
        Vek::Graphics::DrawRect(left, top, left + m_Size.m_X, top + m_Size.m_Y, 0, 0xFFFFFFFFu, frame->m_LeftU,
                                frame->m_TopV, frame->m_RightU, frame->m_BottomV);
    }
    return drawn;
}

s32 KryVideoWidget::Pause() {
    if (m_Player->m_Opened && m_Player->m_Playing && !m_Player->m_Paused) m_Player->Pause();
    return 0;
}

s32 KryVideoWidget::Resume() {
    m_Player->Play(m_Player->m_Loop != 0);
    return 0;
}

s32 KryVideoWidget::Stop() {
    // Only the flags change: m_Opened stays set, so RenderAt goes on drawing the player's texture
    // after a stop.
    if (m_Player->m_Opened && m_Player->m_Playing) {
        m_Player->m_Playing = 0;
        m_Player->m_Paused = 0;
    }
    return 0;
}
