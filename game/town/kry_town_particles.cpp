/*
 * Plays a particle effect as one of the town's billboards. The billboard keeps the power, region
 * and place; the instance it makes in SetEffect reads the region back through a plain owner
 * pointer when asked for it, so it has to leave the effect's group before the billboard goes.
 * Loading sets the effect and region, then runs the effect ahead. After that Update passes on
 * place, scale and power, Render draws the instance after the billboard's own drawing, and Cue
 * wakes gust and joy effects until their time is up.
 */
#include "game/town/kry_town_particles.h"

#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/particle_io.h"
#include "game/town/kry_town.h"

#include <algorithm>
#include <cmath>

namespace {

namespace G = Vek::Graphics;

// The effect fades out over the last units before the camera.
constexpr f32 kNearFade = 700.0f;
// Drawn until the camera is this far past it.
constexpr f32 kDrawnBehind = 200.0f;
// Points read from a file at most.
constexpr u32 kMaxPoints = 4096;

Vek::RefObj* NewParticleBillboard(const VekString& name) { return new KrYTownParticleBillboard(name); }
Vek::RefObj* NewUnnamedParticleBillboard() { return new KrYTownParticleBillboard(VekString("unnamed")); }

}  // namespace

VEK_IMPLEMENT_CLASS(KryTownParticleInstance, "KryTownParticleInstance",
                    Vek::ClassSpec<KryTownParticleInstance>().Base<Vek::EffectInstObj>().Base<Vek::IPolyProvider>())
VEK_IMPLEMENT_CLASS(KrYTownParticleBillboard, "KrYTownParticleBillboard",
                    Vek::ClassSpec<KrYTownParticleBillboard>()
                        .Factories(&NewParticleBillboard, &NewUnnamedParticleBillboard)
                        .Stored()
                        .Base<KrYTownBillboard>())

KryTownParticleInstance::KryTownParticleInstance(KrYTownParticleBillboard* owner, Vek::ParticleEffect* effect)
    : Vek::EffectInstObj(VekString("instance"), 100, 100, 0), m_Owner(owner) {
    SetEffect(effect);
    m_Flags |= kRemoveWhenFinished;
}

const std::vector<Vek::Point2D_f32>& KryTownParticleInstance::GetPolyPoints() { return m_Owner->GetPoints(); }

// The modulo joins the last point to the first: (0, 0), (3, 0), (3, 4) gives 3 + 4 + 5 = 12. An
// empty region never enters the loop and gives 0. The sum is kept in a member because the
// interface returns a reference.
const f32& KryTownParticleInstance::GetPolyLength() {
    const std::vector<Vek::Point2D_f32>& p = m_Owner->GetPoints();
    m_Length = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vek::Point2D_f32& a = p[i];
        const Vek::Point2D_f32& b = p[(i + 1) % p.size()];
        m_Length += std::sqrt((b.m_X - a.m_X) * (b.m_X - a.m_X) + (b.m_Y - a.m_Y) * (b.m_Y - a.m_Y));
    }
    return m_Length;
}

// GetMin returns by value, so a copy has to live in the instance for the reference to point to.
const Vek::Point2D_f32& KryTownParticleInstance::GetPolyMin() { return m_Min = m_Owner->GetMin(); }

const Vek::Point2D_f32& KryTownParticleInstance::GetPolyMax() { return m_Max = m_Owner->GetMax(); }

KrYTownParticleBillboard::KrYTownParticleBillboard(const VekString& name) : KrYTownBillboard(name) {
    // Width and height serve as the instance's scale, so 1 draws the effect at its own size.
    m_Width = m_Height = 1.0f;
}

// An instance left in its effect's group would outlive the billboard it
// asks for its region: it leaves with the billboard's hold.
KrYTownParticleBillboard::~KrYTownParticleBillboard() {
    if (m_Instance) m_Instance->RemoveFromParents();
    m_Instance = nullptr;
}

void KrYTownParticleBillboard::SetEffect(Vek::ParticleEffect* effect) {
    if (effect && m_Instance) {
        m_Instance->m_Flags |= Vek::EffectInstanceBase::kFinished | Vek::EffectInstanceBase::kRemoveWhenEmpty;
        // The group holds the instance too; dropping the pointer alone would leave it there.
        m_Instance->RemoveFromParents();
        m_Instance = nullptr;
    }
    m_Effect = effect;
    if (!effect) {
        m_Gust = m_Joy = false;
        return;
    }
    m_Instance = new KryTownParticleInstance(this, effect);
    effect->InsertObject(m_Instance.Get(), Vek::ParticleEffect::kInstancesGroup, 0);
    const std::string name = effect->GetName().c_str();
    // The effect's name decides which cue it answers; one with neither word is not silenced
    // between cues.
    m_Gust = name.find("leaves") != std::string::npos;
    m_Joy = name.find("fireworks") != std::string::npos;
    // Cued effects start silent.
    if (m_Gust || m_Joy) m_Instance->m_Flags |= Vek::EffectInstanceBase::kFinished;
}

void KrYTownParticleBillboard::SetPoints(const std::vector<Vek::Point2D_f32>& points) {
    m_Points = points;
    // An empty list leaves all four at -1; (5, 2) and (9, 7) give 5, 2, 9, 7.
    for (f32& b : m_Bounds) b = -1;
    for (const Vek::Point2D_f32& p : m_Points) {
        if (m_Bounds[0] == -1 || p.m_X < m_Bounds[0]) m_Bounds[0] = p.m_X;
        if (m_Bounds[1] == -1 || p.m_Y < m_Bounds[1]) m_Bounds[1] = p.m_Y;
        if (m_Bounds[2] == -1 || p.m_X > m_Bounds[2]) m_Bounds[2] = p.m_X;
        if (m_Bounds[3] == -1 || p.m_Y > m_Bounds[3]) m_Bounds[3] = p.m_Y;
    }
}

bool KrYTownParticleBillboard::Serialize(Vek::ObjectSerializator* ser) {
    {
        // The version stands before the base record, and this scope ends before the base class
        // uses the serializator.
        Vek::BlockIO io(ser);
        if (!io.Version(1, 1, 1)) {
            Vek::Log(Vek::kLogError, "KrYTownParticleBillboard::Serialize -> wrong version");
            return false;
        }
    }
    if (!KrYTownBillboard::Serialize(ser)) return false;
    Vek::BlockIO io(ser);
    VekString effect = m_Effect ? m_Effect->GetName() : VekString();
    u32 count = u32(m_Points.size());
    io.String(effect).F32(m_Power).U32(count);
    if (!io.Ok()) return false;
    if (!io.Loading()) {
        for (Vek::Point2D_f32& p : m_Points) io.Point(p);
        return io.Ok();
    }
    // Checked before the vector is made, so a damaged count can't ask for a huge allocation; a
    // point takes 8 bytes, two f32.
    if (count > kMaxPoints || !io.Fits(count, 8) || !std::isfinite(m_Power)) {
        Vek::Log(Vek::kLogError, "KrYTownParticleBillboard::Serialize -> %s has %u points or a bad power",
                 GetName().c_str(), count);
        return false;
    }
    std::vector<Vek::Point2D_f32> points(count);
    for (Vek::Point2D_f32& p : points) io.Point(p);
    if (!io.Ok()) return false;
    if (!effect.empty())
        if (Vek::EffectManager* effects = Vek::EffectManager::Get()) SetEffect(effects->GetEffect(effect, false));
    SetPoints(points);
    // Region, place and scale are set before the run ahead, since the effect is already playing
    // with them while it lasts.
    if (m_Instance) {
        m_Instance->SetPosition({m_Pos.m_X, m_Pos.m_Y, 0});
        m_Instance->m_Scale = {m_Width, m_Height};
        // The effect starts ten seconds into its life.
        for (int i = 0; i < 100; ++i) m_Instance->Update(0.1f);
    }
    return true;
}

void KrYTownParticleBillboard::Cue(f32 seconds) {
    m_AnimTime = seconds;
    if (m_Instance) m_Instance->m_Flags &= u8(~Vek::EffectInstanceBase::kFinished);
}

bool KrYTownParticleBillboard::Update(VekTime dt, f32 t) {
    if (!m_UpdateOn || !m_Town) return true;
    const bool r = KrYTownBillboard::Update(dt, t);
    if (m_AnimTime > 0) m_AnimTime -= dt;
    const f32 camera = m_Town->GetCameraPosition().m_Z;
    // Once the camera reaches the billboard the instance is no longer advanced; Render goes on
    // drawing its last state for kDrawnBehind units.
    if (m_Instance && camera < m_Pos.m_Z) {
        m_Instance->SetPosition({m_Pos.m_X, m_Pos.m_Y, 0});
        m_Instance->m_Scale = {m_Width, m_Height};
        const f32 d = std::fabs(camera - m_Pos.m_Z);
        const f32 fog = std::clamp(GetFogAmount(), 0.0f, 1.0f);
        // Three factors: power 1, fog 0.25 and a distance of 350 give 1 * 0.75 * 0.5 = 0.375.
        m_Instance->m_Power = m_Power * (1.0f - fog) * (d > kNearFade ? 1.0f : d / kNearFade);
        if ((m_Gust || m_Joy) && m_AnimTime < 0) m_Instance->m_Flags |= Vek::EffectInstanceBase::kFinished;
        m_Instance->Update(dt);
    }
    return r;
}

bool KrYTownParticleBillboard::Render(VekTime dt) {
    if (!m_RenderOn || !m_Town) return true;
    G::SetAlphaTest(false, 5);
    // The particles leave the billboard's clip planes but keep the town's
    // clip rectangle.
    Vek::ClipRect townClip;
    const bool clipped = G::GetClipRect(&townClip);
    const bool r = KrYTownBillboard::Render(dt);
    // Batched polygons have to go out before the clip rectangle changes, or they would be drawn
    // under the new one.
    G::FlushBatch(false);
    G::SetClipRect(clipped ? &townClip : nullptr);
    G::SetPrimitiveKind(0);
    if (m_Instance && m_Pos.m_Z > m_Town->GetCameraPosition().m_Z - kDrawnBehind) m_Instance->Render(dt);
    G::SetAlphaTest(true, 5);
    G::SetPrimitiveKind(1);
    return r;
}
