/*
 * Reveals a sprite stroke by stroke as time passes. Load reads a gate from an object file, Setup
 * gives it the sprite and two effects, and Play measures the path and starts the clock. Update
 * then moves only time and effects on, while Render turns the elapsed time into a length along the
 * path, draws the strokes up to it and leaves the pen tip in m_Head for the tracer. Play has to
 * come after the points are in place, because the length is not measured again later.
 */
#include "launcher/menu/lum_logo_gate.h"

#include "engine/core/files/object_file.h"
#include "engine/core/files/object_serializator.h"
#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle_effect.h"
#include "launcher/menu/lum_menu_common.h"

#include <algorithm>
#include <cmath>

namespace {

using Vek::Point2D_f32;

void RegisterPointProps(Vek::CppClass* c) {
    c->AddValueProperty(new Vek::MemberProp<Point2D_f32>("Pos", Vek::MemberOffset(&LumGPoint::m_Pos)));
    c->AddValueProperty(new Vek::MemberProp<f32>("Width", Vek::MemberOffset(&LumGPoint::m_Width)));
}

void RegisterGateProps(Vek::CppClass* c) {
    c->AddGroupProperty(new Vek::GroupProperty("NavPoints", 0, LumLogoGate::kNavPoints, LumGPoint::StaticGetClass()));
    c->AddGroupProperty(
        new Vek::GroupProperty("Particle Path", 0, LumLogoGate::kParticlePath, LumGPoint::StaticGetClass()));
    c->AddFunctionProperty(new Vek::FunctionProperty<LumLogoGate>("Play", &LumLogoGate::PlayFromProperty));
}

f32 Length(const Point2D_f32& d) { return std::sqrt(d.m_X * d.m_X + d.m_Y * d.m_Y); }

// Lists the points in group order. The pointers carry no reference, so the list must not outlive a
// change to the group.
std::vector<LumGPoint*> Points(Vek::StdVectorDynGroup<LumGPoint>& group) {
    std::vector<Vek::Object*> objects;
    group.EnumObjects(objects);
    std::vector<LumGPoint*> points;
    for (Vek::Object* o : objects)
        if (auto* p = Vek::VekCast<LumGPoint>(o)) points.push_back(p);
    return points;
}

}  // namespace

VEK_IMPLEMENT_CLASS(LumGPoint, "LumGPoint",
                    Vek::ClassSpec<LumGPoint>().ByName().Stored().Props(&RegisterPointProps).Base<Vek::AppObject>())
VEK_IMPLEMENT_CLASS(LumLogoGate, "LumLogoGate",
                    Vek::ClassSpec<LumLogoGate>().ByName().Stored().Props(&RegisterGateProps).Base<Vek::AppObject>())

LumGPoint::LumGPoint(const VekString& name) : Vek::AppObject(name) {}

// One code path saves and loads: the array starts with the current values, and the members take it
// back only when loading. A wrong version or a short record returns false before they are touched.
bool LumGPoint::Serialize(Vek::ObjectSerializator* ser) {
    u8 version = 1;
    if (ser->SerializeBytes(&version, 1) != 1 || version != 1) return false;
    f32 values[3] = {m_Width, m_Pos.m_X, m_Pos.m_Y};
    if (ser->Serialize32(values, 3) != 3) return false;
    if (ser->IsLoading()) {
        m_Width = values[0];
        m_Pos = Point2D_f32(values[1], values[2]);
    }
    return true;
}

bool LumGPoint::Render(VekTime) {
    Vek::Graphics::SetTexture(nullptr);
    const f32 h = m_Width / 2;
    Vek::Graphics::DrawRect(m_Pos.m_X - h, m_Pos.m_Y - h, m_Pos.m_X + h, m_Pos.m_Y + h, 0, 0x3700FF00u, 0, 0, 1, 1);
    return true;
}

LumLogoGate::LumLogoGate(const VekString& name) : Vek::AppObject(name) {
    SetGroupCount(2);
    SetGroup(kNavPoints, &m_NavPoints);
    SetGroup(kParticlePath, &m_ParticlePath);
    m_NavPoints.m_Flags = m_ParticlePath.m_Flags = Vek::kGroupHoldsRefs | Vek::kGroupSerialized;
}

// The instances play the effects, so they go before the references on those effects are given
// back.
LumLogoGate::~LumLogoGate() {
    m_Dust.reset();
    m_Tracer.reset();
    if (m_DustEffect) m_DustEffect->Release();
    if (m_TracerEffect) m_TracerEffect->Release();
    ReleaseGroups(true);
}

LumLogoGate* LumLogoGate::Load(const VekString& path) {
    Vek::File* file = Vek::Root::Get()->OpenFile(path, true);
    if (!file) return nullptr;
    LumLogoGate* gate = Vek::LoadObjectFile<LumLogoGate>(file, true);
    file->Release();
    if (!gate) Vek::Log(Vek::kLogError, "LumLogoGate::Load -> %s holds no gate", path.c_str());
    return gate;
}

// An empty name keeps the present effect. An instance is made even if the new effect is not found,
// which is why Update and Render test the effect pointer as well as the instance.
void LumLogoGate::SetEffect(const VekString& name, std::unique_ptr<Vek::EffectInstanceBase>& instance,
                            Vek::ParticleEffect*& effect) {
    if (name.empty()) return;
    instance.reset();
    if (effect) effect->Release();
    effect = Vek::EffectManager::Get()->GetEffect(name, true);
    instance = std::make_unique<Vek::EffectInstanceBase>();
    if (effect) instance->SetEffect(effect);
}

void LumLogoGate::Setup(Vek::Texture* texture, s32 sprite, f32 scaleY, f32 x, f32 y, const VekString& dustEffect,
                        const VekString& tracerEffect, f32 scaleX) {
    m_Texture = texture;
    m_Sprite = sprite;
    SetPosition(scaleX, scaleY, x, y);
    SetEffect(dustEffect, m_Dust, m_DustEffect);
    SetEffect(tracerEffect, m_Tracer, m_TracerEffect);
}

// Works out the sprite's rectangle around its hot spot, from which Render gets texture
// coordinates. With x 100, hot spot 20, width 50 and scale 2 it runs from 60 to 160. Without a
// sprite only m_Pos changes and the old rectangle stays.
void LumLogoGate::SetPosition(f32 scaleX, f32 scaleY, f32 x, f32 y) {
    m_Pos = Point2D_f32(x, y);
    const Vek::SpriteEntry* e = m_Texture ? m_Texture->GetSprite(u32(m_Sprite)) : nullptr;
    if (!e) return;
    m_SpriteLeft = x - f32(e->m_HotX) * scaleX;
    m_SpriteRight = x + (f32(e->Width()) - f32(e->m_HotX)) * scaleX;
    m_SpriteTop = y - f32(e->m_HotY) * scaleY;
    m_SpriteBottom = y + (f32(e->Height()) - f32(e->m_HotY)) * scaleY;
}

// The length includes the gaps between strokes, though Render spends it on the strokes alone. With
// points at 0, 100, 150 and 250 on a line it is 250 and the strokes take 200, so at a duration of
// 2 s the drawing is complete after 1.6 s.
void LumLogoGate::Play() {
    m_Playing = true;
    m_Elapsed = 0;
    const std::vector<LumGPoint*> points = Points(m_NavPoints);
    m_NavLength = 0;
    for (size_t i = 1; i < points.size(); ++i) m_NavLength += Length(points[i]->m_Pos - points[i - 1]->m_Pos);
}

s32 LumLogoGate::PlayFromProperty() {
    Play();
    return 0;
}

bool LumLogoGate::Update(VekTime dt) {
    if (!m_Playing) return true;
    m_Elapsed += dt;
    // Time is held at m_Duration, which keeps IsFinished true. From then on the dust's power falls
    // from 1 to 0 in a third of a second.
    if (m_Elapsed >= m_Duration) {
        m_Elapsed = m_Duration;
        m_EffectPower = std::max(0.0f, m_EffectPower - 3 * dt);
        if (m_Dust) m_Dust->m_Flags |= Vek::EffectInstanceBase::kFinished;
        if (m_Tracer) m_Tracer->m_Flags |= Vek::EffectInstanceBase::kFinished;
    }
    if (m_Dust && m_DustEffect) m_Dust->Update(dt, 0, 0, 0, 0, 1);
    if (m_Tracer && m_TracerEffect) m_Tracer->Update(dt, 0, m_Head.m_X, m_Head.m_Y, 0, 1);
    return true;
}

bool LumLogoGate::Render(VekTime) {
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    Vek::Graphics::TranslateTransform(m_Pos.m_X, m_Pos.m_Y);
    f32 r = m_Duration > 0 ? m_Elapsed / m_Duration * m_NavLength : m_NavLength;
    const std::vector<LumGPoint*> points = Points(m_NavPoints);
    const Vek::SpriteEntry* e = m_Texture ? m_Texture->GetSprite(u32(m_Sprite)) : nullptr;
    Point2D_f32 lastEnd(0, 0);
    if (m_Playing && points.size() >= 2 && e) {
        const f32 spanX = std::max(1e-6f, m_SpriteRight - m_SpriteLeft);
        const f32 spanY = std::max(1e-6f, m_SpriteBottom - m_SpriteTop);
        auto vertex = [&](const Point2D_f32& p) {
            Vek::BasicVertex v;
            v.m_X = p.m_X;
            v.m_Y = p.m_Y;
            v.m_Color = 0xFFFFFFFFu;
            // A band may reach past the sprite; clamping keeps its texture coordinates inside the
            // sprite's part of the texture.
            const f32 sx = std::clamp(p.m_X + m_Pos.m_X, m_SpriteLeft, m_SpriteRight);
            const f32 sy = std::clamp(p.m_Y + m_Pos.m_Y, m_SpriteTop, m_SpriteBottom);
            v.m_U = e->m_LeftU + (e->m_RightU - e->m_LeftU) * (sx - m_SpriteLeft) / spanX;
            v.m_V = e->m_TopV + (e->m_BottomV - e->m_TopV) * (sy - m_SpriteTop) / spanY;
            return v;
        };
        // Each pair of points is one stroke, so a last point without a partner draws nothing.
        for (size_t k = 0; k + 1 < points.size() && r > 0; k += 2) {
            const Point2D_f32 a = points[k]->m_Pos, b = points[k + 1]->m_Pos;
            const f32 len = Length(b - a);
            const f32 wa = points[k]->m_Width, wb = points[k + 1]->m_Width;
            Point2D_f32 end = b;
            f32 we = wb;
            // The stroke under the pen is cut short: with 20 left of a length of 80, t is 0.25 and
            // a width going from 10 to 30 has reached 15. m_Head is set only here, so it keeps its
            // last place once the strokes are complete.
            if (len > r) {
                const f32 t = r / len;
                end = Point2D_f32(a.m_X + t * (b.m_X - a.m_X), a.m_Y + t * (b.m_Y - a.m_Y));
                m_Head = end;
                we = wa + t * (wb - wa);
            }
            Point2D_f32 n = end - a;
            const f32 nl = Length(n);
            if (nl > 0) n = Point2D_f32(n.m_X / nl, n.m_Y / nl);
            // Half the unit normal, so a point's width is the full width of the band, half of it
            // on each side.
            const Point2D_f32 side(0.5f * n.m_Y, -0.5f * n.m_X);
            auto offset = [](const Point2D_f32& p, const Point2D_f32& s, f32 w) {
                return Point2D_f32(p.m_X + w * s.m_X, p.m_Y + w * s.m_Y);
            };
            const Vek::BasicVertex quad[4] = {vertex(offset(a, side, wa)), vertex(offset(end, side, we)),
                                              vertex(offset(end, side, -we)), vertex(offset(a, side, -wa))};
            Vek::Graphics::SetTexture(m_Texture->GetDeviceTexture());
            Vek::Graphics::SetBlendMode(1);
            Vek::Graphics::AddQuad(quad);
            lastEnd = end;
            r -= len;
        }
    }
    Vek::Graphics::SetTransform(saved);
    // The dust is placed by moving the transform to the end of the last stroke drawn, the tracer
    // by its arguments, so the transform has to be restored between the two.
    Vek::Graphics::TranslateTransform(m_Pos.m_X + lastEnd.m_X, m_Pos.m_Y + lastEnd.m_Y);
    if (m_Dust && m_DustEffect) m_Dust->FlushPendingUpdate(0, 0, 0, 0, m_EffectPower);
    Vek::Graphics::SetTransform(saved);
    if (m_Tracer && m_TracerEffect)
        m_Tracer->FlushPendingUpdate(0, m_Pos.m_X + m_Head.m_X, m_Pos.m_Y + m_Head.m_Y, 0, 1);
    return true;
}

VekGroup LumLogoGate::InsertObject(Vek::Object* obj, VekGroup group, u32, Vek::RefObj* param) {
    return Vek::AppObject::InsertObject(obj, group, m_Loading ? 0 : 1, param);
}

bool LumLogoGate::Serialize(Vek::ObjectSerializator* ser) {
    // Set before the base class runs and still set on return, so points inserted before PostLoad
    // go to the front of their group.
    m_Loading = true;
    Vek::AppObject::Serialize(ser);
    u8 version = 1;
    if (ser->SerializeBytes(&version, 1) != 1 || version != 1) return false;
    return ser->Serialize32(&m_Duration, 1) == 1;
}

void LumLogoGate::PostLoad() {
    m_Loading = false;
    Vek::AppObject::PostLoad();
}

bool LumLogoGate::OnEvent(Vek::Event& event) {
    if (!LumIsEndEvent(event)) return true;
    // Leaving the parents may drop the last reference; this one keeps the gate alive until the
    // method returns.
    Vek::RefPtr<LumLogoGate> held(this);
    RemoveFromParents();
    return false;
}
