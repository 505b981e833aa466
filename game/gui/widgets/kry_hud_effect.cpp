/*
 * Wraps one particle effect instance behind null checks: Load builds it from the effect manager's
 * entry, and while none is held the calls do nothing, count no particles and report the effect as
 * stopped. Stop and Play just flip the instance's finished flag, so neither one rebuilds it.
 */
#include "game/gui/widgets/kry_hud_effect.h"

#include "engine/particles/effect_instance.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle_effect.h"

KryHudEffect::KryHudEffect() = default;

KryHudEffect::KryHudEffect(const char* path, bool playing) { Load(path, playing); }

KryHudEffect::~KryHudEffect() = default;

bool KryHudEffect::Load(const char* path, bool playing) {
    // The old instance goes first, so a failed load leaves the object empty instead of playing the
    // previous effect.
    m_Instance.reset();
    Vek::EffectManager* manager = Vek::EffectManager::Get();
    Vek::ParticleEffect* effect = manager ? manager->GetEffect(VekString(path), false) : nullptr;
    if (!effect) return false;
    m_Instance = std::make_unique<Vek::EffectInstanceBase>();
    m_Instance->SetEffect(effect);
    if (!playing) Stop();
    return true;
}

void KryHudEffect::Unload() { m_Instance.reset(); }

void KryHudEffect::Stop() {
    if (m_Instance) m_Instance->m_Flags |= Vek::EffectInstanceBase::kFinished;
}

// An empty object counts as stopped, so code waiting for the end isn't held up by a missing
// effect.
bool KryHudEffect::IsStopped() const { return !m_Instance || m_Instance->IsFinished(); }

void KryHudEffect::Play() {
    if (m_Instance) m_Instance->m_Flags &= u8(~Vek::EffectInstanceBase::kFinished);
}

void KryHudEffect::Reset(bool clear) {
    if (m_Instance) m_Instance->Reset(clear);
}

u32 KryHudEffect::Particles() const { return m_Instance ? m_Instance->GetParticleCount() : 0; }

void KryHudEffect::Update(f32 dt, f32 x, f32 y, f32 alpha) {
    if (m_Instance) m_Instance->Update(dt, 0, x, y, 0, alpha);
}

void KryHudEffect::Draw(f32 x, f32 y, f32 alpha) {
    if (m_Instance) m_Instance->FlushPendingUpdate(0, x, y, 0, alpha);
}

void KryHudEffect::Translate(f32 dx, f32 dy) {
    if (m_Instance) m_Instance->Translate(dx, dy);
}
