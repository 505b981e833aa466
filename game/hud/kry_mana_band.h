#pragma once
// The mana orb's liquid: two bands on top of each other (ordinary mana
// above, green mana below), each with a sprung surface level, a scrolling
// surface strip and its shards. Units are those of the orb's 256 x 256
// drawing; the liquid column is 147 high, level 0 its top (orb full).

#include "engine/core/object/ref_obj.h"
#include "engine/graphics/textures/texture.h"

#include <vector>

namespace Vek {
class EffectInstObj;
}

class KryManaShard {
public:
    enum State : s32 { Appear = 0, Rise = 1, Float = 2, Sink = 3, Fade = 4, Burn = 5, Dead = 6 };

    void* operator new(size_t size);
    void operator delete(void* p);

    void Init(f32 height, s32 kind);
    void SetState(s32 state);
    void Update(f32 dt, f32 level, f32 height);
    void Draw();
    void Release();
    bool IsLive() const { return m_State >= Appear && m_State <= Float; }

    Vek::RefPtr<Vek::Texture> m_GuiTexture;
    Vek::RefPtr<Vek::Texture> m_EffectsTexture;
    Vek::RefPtr<Vek::EffectInstObj> m_BurnEffect;
    f32 m_Angle = 0;
    f32 m_Wobble = 5;
    s32 m_Sprite = 209;
    f32 m_X = 0, m_Y = 1000;
    f32 m_Speed = 0;
    f32 m_BaseY = 0;
    f32 m_Progress = 0;
    s32 m_Kind = 0;
    s32 m_State = Rise;
    f32 m_Scale = 1, m_BaseScale = 1;
    f32 m_Timer = 0;
    f32 m_Fall = 0;
    f32 m_Fade = 1;
    f32 m_Glow = 1;
};

class KryManaBand {
public:
    KryManaBand();
    ~KryManaBand();
    KryManaBand(const KryManaBand&) = delete;
    KryManaBand& operator=(const KryManaBand&) = delete;

    void Update(f32 dt, f32 height);
    // The surface drawn down to `rows` below its top (whole by default),
    // only inside `within` (target units) when given, then the shards.
    void Draw(f32 rows = 1e30f, const Vek::ClipRect* within = nullptr);
    // The surface's drawn top: the level plus the wave.
    f32 Top() const;
    // kind 0 or 1; a state of 6 or less is entered through SetState.
    KryManaShard* AddShard(f32 scale, s32 kind, s32 state, f32 x0, f32 y0);
    u32 CountLiveShards(s32 kind) const;
    // The list index of the shard the fire burns: one of the nearest fifth.
    s32 PickFireVictim();

    std::vector<KryManaShard*> m_Shards;
    std::vector<KryManaShard*> m_Scratch;
    Vek::RefPtr<Vek::Texture> m_Texture;
    f32 m_Level = 0;
    f32 m_Phase = 0;
    f32 m_Scroll = 0;
    f32 m_Amplitude = 0;
    f32 m_Height = 0;
    f32 m_Target = 0;
    s32 m_SurfaceSprite = 213;
    f32 m_Velocity = 0;
};

// The elastic ease-out of the shards: 2^(-10 t) sin((t - 0.075) 2 pi / 0.3) + 1.
f32 KryManaElastic(f32 t);
