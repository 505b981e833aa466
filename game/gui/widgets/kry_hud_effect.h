#pragma once
// A particle effect played in place: loaded by path (nothing when the file
// is missing), started stopped or playing, advanced by the frame and drawn
// where the owner says.

#include "engine/core/types.h"

#include <memory>

namespace Vek {
class EffectInstanceBase;
}

class KryHudEffect {
public:
    KryHudEffect();
    explicit KryHudEffect(const char* path, bool playing = false);
    ~KryHudEffect();
    KryHudEffect(const KryHudEffect&) = delete;
    KryHudEffect& operator=(const KryHudEffect&) = delete;

    bool Load(const char* path, bool playing);
    void Unload();
    bool Exists() const { return m_Instance != nullptr; }
    // No more emission; live particles play out.
    void Stop();
    bool IsStopped() const;
    // Emission on again.
    void Play();
    // Back to its start (clear: particles too) and playing.
    void Reset(bool clear);
    u32 Particles() const;
    // The clock advances by dt times the effect's speed; the elements step
    // by the time the last draw did not spend.
    void Update(f32 dt, f32 x, f32 y, f32 alpha = 1.0f);
    // Steps the pending time while drawing.
    void Draw(f32 x, f32 y, f32 alpha = 1.0f);
    void Translate(f32 dx, f32 dy);
    Vek::EffectInstanceBase* Instance() const { return m_Instance.get(); }

private:
    std::unique_ptr<Vek::EffectInstanceBase> m_Instance;
};
