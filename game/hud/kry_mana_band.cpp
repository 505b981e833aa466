/*
 * Moves and draws one band of liquid and the shards that float in it. A band's Update runs its
 * surface level on a spring towards m_Target, then hands the level to its shards, which work out
 * their own places; a shard that reaches Dead is released, deleted and taken off the list there.
 * Draw moves the origin to the surface, so shard positions are relative to it, with y growing
 * downwards. The band owns its shards through raw pointers into a shared pool. SetState prepares a
 * shard's state, and the shard's Update mostly decides when to leave it.
 */
#include "game/hud/kry_mana_band.h"

#include "engine/core/root/allocator.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/effect_manager.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "game/hud/kry_hud_common.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr f32 kPi = 3.14159265358979f;
constexpr f32 k2Pi = 2 * kPi;

Vek::Allocator<KryManaShard, 32>& ShardPool() {
    static Vek::Allocator<KryManaShard, 32> pool;
    return pool;
}

f32 Rand01() { return Vek::GetRandomEngine().NextFloat01(); }

// Eases from 0 to 1 while u runs from 0 to 2: a parabola up to 0.5 at u = 1, then its mirror
// image, flat at u = 2. Callers therefore pass twice their progress.
f32 Q(f32 u) { return u < 1 ? 0.5f * u * u : -0.5f * ((u - 1) * (u - 3) - 1); }

f32 SpriteWidth(Vek::Texture* t, s32 n) {
    const Vek::SpriteEntry* e = t ? t->GetSprite(u32(n)) : nullptr;
    return e ? f32(e->Width()) : 256.0f;
}

}  // namespace

// The ends are pinned, since at t = 1 the formula is still slightly off 1. In between it
// overshoots: t = 0.15 gives about 1.35, so a shard briefly grows larger than its base scale.
f32 KryManaElastic(f32 t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return std::pow(2.0f, -10 * t) * std::sin((t - 0.075f) * k2Pi / 0.3f) + 1;
}

// ---- shards -----------------------------------------------------------------------------------

void* KryManaShard::operator new(size_t) { return ShardPool().Allocate(); }

void KryManaShard::operator delete(void* p) { ShardPool().Free(p); }

void KryManaShard::Init(f32 height, s32 kind) {
    m_GuiTexture = KryHud::LoadTexture("textures\\gui_kry.tex");
    m_EffectsTexture = KryHud::LoadTexture("textures\\effects.tex");
    m_BurnEffect = nullptr;
    m_Angle = Rand01() * k2Pi;
    m_Wobble = 5 + 5 * Rand01();
    m_Sprite = kind ? 211 : 209;
    m_X = 0;
    // Far below the column until the first Update works out the real height; AddShard relies on
    // this value when it picks x.
    m_Y = 1000;
    m_Speed = 0;
    m_BaseY = Rand01() * (height - 20) + 15;
    m_Progress = 0;
    m_Kind = kind;
    m_State = Rise;
    m_BaseScale = m_Scale = 0.8f + Rand01() * 0.2f;
    m_Timer = 0;
    // Rise adds this offset at progress 0, so a shard starts about 20 below the band's bottom
    // wherever its resting depth is.
    m_Fall = height - m_BaseY + 20;
    m_Fade = 1;
    m_Glow = 1;
}

void KryManaShard::SetState(s32 state) {
    if (state != Rise && state != Float) m_BurnEffect = nullptr;
    switch (state) {
        case Appear:
            // A negative timer holds the shard back for up to 0.3 s, so shards added together
            // don't all pop up in the same frame.
            m_Timer = -(Rand01() * 0.3f);
            m_Progress = 0;
            m_Scale = 0;
            break;
        case Sink:
            // A shard caught in mid-rise starts sinking from where it is: its present height
            // becomes the base and angle 0 takes the wave out. Progress has to be 1 because Sink
            // counts it down; the low value left by Rise would throw the shard far down at once.
            if (m_Kind == 0 && m_State == Rise) {
                m_BaseY = m_Y;
                m_Angle = 0;
                m_Progress = 1;
            }
            break;
        case Fade: m_Timer = Rand01() * 0.3f; break;
        case Burn:
            m_BurnEffect = Vek::EffectManager::Get()->CreateObjInstance("effects\\manashard_flame.vek", "burn_fx", m_X,
                                                                        m_Y, 0, true, false);
            m_Timer = 0.1f;
            break;
        default: break;
    }
    m_State = state;
}

void KryManaShard::Update(f32 dt, f32 S, f32 H) {
    if (m_State == Sink) m_Fall = S + H + 30;
    // The height is rebuilt from base and wave each frame, so the offsets the states add below
    // never pile up.
    m_Y = m_BaseY + m_Wobble * std::sin(m_Angle);
    switch (m_State) {
        case Appear:
            m_Timer += dt;
            // A green shard waits 40 above its place, then drops by 40 times the elastic curve,
            // swinging past its place before it settles.
            if (m_Kind == 1) m_Y -= 40;
            if (m_Timer > 0) {
                m_Progress = std::min(1.0f, m_Progress + dt);
                m_Scale = KryManaElastic(m_Progress) * m_BaseScale;
                if (m_Timer >= 1) m_State = Float;
                if (m_Kind == 1) m_Y += KryManaElastic(std::clamp(m_Progress, 0.0f, 1.0f)) * 40;
            }
            break;
        case Rise: {
            // The rise takes three seconds.
            const f32 g = dt / 3;
            m_Progress = std::min(1.0f, m_Progress + g);
            if (m_Progress >= 1) m_State = Float;
            m_Glow = std::min(1.0f, m_Progress + g);
            m_Y += (1 - m_Progress) * m_Fall;
            m_Angle += dt;
            break;
        }
        case Float:
            m_Progress = 1;
            m_Angle += dt;
            m_Fade = std::min(1.0f, m_Fade + 2 * dt);
            break;
        case Sink:
            m_Progress = std::max(0.0f, m_Progress - 3 * dt);
            m_Glow = std::max(0.0f, m_Glow - 5 * dt);
            if (m_Progress == 0) m_State = Dead;
            m_Fade = 1;
            // Progress falls from 1 to 0 in a third of a second; at 0.5 the ease gives 0.5, half
            // the way down.
            m_Y += (m_Fall + 20) * Q(2 * (1 - m_Progress));
            m_Angle += dt;
            break;
        case Fade:
            m_Fade = 1;
            m_Timer -= dt;
            if (m_Timer < 0) {
                m_Progress = std::max(0.0f, m_Progress - dt);
                // The curve of Appear run backwards, so the shard swells a little before it
                // shrinks away.
                m_Scale = KryManaElastic(m_Progress) * m_BaseScale;
                if (m_Progress == 0) m_State = Dead;
            }
            m_Angle += dt;
            break;
        case Burn:
            if (m_BurnEffect) {
                m_BurnEffect->SetPosition({m_X, m_Y, 0});
                m_BurnEffect->Update(dt);
                // The flame has played out: the shard lets it go.
                if (m_BurnEffect->IsFinished() && m_BurnEffect->GetParticleCount() == 0) m_BurnEffect = nullptr;
            }
            m_Fade = 1;
            m_Timer -= dt;
            if (m_Timer < 0) {
                m_Progress = std::max(0.0f, m_Progress - 2 * dt);
                m_Fade = m_Progress;
                m_Scale = m_BaseScale * m_Progress;
                // A shard already shrunk to nothing stays in Burn until its flame has gone, or the
                // flame would be cut off with it.
                if (m_Progress == 0 && !m_BurnEffect) m_State = Dead;
            }
            m_Angle += dt;
            break;
        case Dead:
            m_Y += (1 - m_Progress) * m_Fall;
            m_Angle += dt;
            break;
        default: break;
    }
    // The new wave height, 5 to 10, is picked at the end of a turn, where the sine is about 0, so
    // the shard doesn't jump.
    if (m_Angle >= k2Pi) {
        m_Wobble = 5 + 5 * Rand01();
        m_Angle = 0;
    }
    // The drift to the right is slowest at the top and bottom of the column and fastest halfway: 5
    // at rows 0 and 147, 15 at row 73.5.
    m_Speed = std::fabs(std::sin((m_BaseY + S) / 147 * kPi)) * 10 + 5;
    m_X += m_Speed * dt;
    if (m_State == Appear || m_State == Rise) return;
    // Past the right edge of a circle around row 80 (radius about 89) the shard comes back in on
    // the left at a new depth. It returns with fade 0, and Float brings it up again in half a
    // second.
    if ((m_BaseY + S - 80) * (m_BaseY + S - 80) + m_X * m_X >= 8000 && m_X > 0) {
        m_BaseY = Rand01() * (H - 20) + 15;
        const f32 a = std::fabs(std::min(m_Y + S, 147.0f) - 80) / 80;
        m_X = -80 * std::cos(a);
        m_Fade = 0;
    }
}

void KryManaShard::Draw() {
    Vek::Texture* t = m_GuiTexture.Get();
    if (!t) return;
    const u32 g = u32(m_Glow * 100 + 155);
    // A rising shard is fully opaque from half progress on: progress 0.25 gives 127, 0.5 gives
    // 255.
    const f32 a = m_State == Rise ? std::min(m_Progress, 0.5f) * 2 * 255 : 255.0f;
    if (m_State == Burn) {
        Vek::Graphics::SetTextureConstantColor((u32((1 - m_Progress) * 255) << 24) | 0xFF0000);
        Vek::Graphics::SetTextureCombineMode(2);
    }
    const u32 alpha = u32(std::clamp(a * m_Fade, 0.0f, 255.0f));
    t->DrawSprite(m_X, m_Y, u32(m_Sprite), 0, m_Scale, m_Scale, 0, Vek::Color((alpha << 24) | (g << 16) | (g << 8) | g));
    if (m_State == Burn) {
        KryGUILowerBar* bar = KryGUILowerBar::Get();
        // The red tint must not reach later draws. With chill on the lower bar its overlay colour
        // goes back in and the combine mode stays as it is; otherwise both are reset.
        if (bar && bar->m_ChillLevel > 0) {
            Vek::Graphics::SetTextureConstantColor(bar->m_Overlay.m_Value);
        } else {
            Vek::Graphics::SetTextureConstantColor(0);
            Vek::Graphics::SetTextureCombineMode(1);
        }
    }
    if (m_State == Appear && m_Timer > 0 && m_EffectsTexture) {
        KryHud::BlendAdditive();
        // The flash fades as the shard grows: full at timer 0, half at 0.5, gone at 1.
        m_EffectsTexture->DrawSprite(m_X, m_Y, 22, 0, 1, 1, 0,
                                     KryHud::White(std::clamp(Q(2 * (1 - m_Timer)), 0.0f, 1.0f)));
        KryHud::BlendAlpha();
    }
    if (m_BurnEffect) {
        m_BurnEffect->Render(0);
        KryHud::BlendAlpha();
    }
}

void KryManaShard::Release() {
    m_BurnEffect = nullptr;
    m_GuiTexture = nullptr;
    m_EffectsTexture = nullptr;
}

// ---- bands ------------------------------------------------------------------------------------

KryManaBand::KryManaBand() : m_Texture(KryHud::LoadTexture("textures\\gui_kry.tex")), m_Phase(Rand01() * k2Pi) {
    m_Shards.reserve(15);
}

KryManaBand::~KryManaBand() {
    for (KryManaShard* s : m_Shards) {
        s->Release();
        delete s;
    }
}

void KryManaBand::Update(f32 dt, f32 height) {
    // 1. The spring, fourth-order Runge-Kutta in steps of 0.01 s; the damping
    // force is taken from the velocity at the start of each step.
    const f32 d = std::fabs(std::trunc(m_Target) - std::trunc(m_Level)) / 160;
    // Stiffness and damping grow with the distance to go. A gap of 80 gives d = 0.5, k = 600 and c
    // = 53.35, close to critical damping, so the level travels without swinging; near the target k
    // = 100 and c = 3 let it bob.
    const f32 k = 1000 * d + 100, c = 100.7f * d + 3;
    auto step = [&](f32 h) {
        const f32 damping = c * m_Velocity;
        auto acc = [&](f32 x) { return k * (m_Target - x) - damping; };
        const f32 x0 = m_Level, v0 = m_Velocity;
        const f32 k1x = v0, k1v = acc(x0);
        const f32 k2x = v0 + 0.5f * h * k1v, k2v = acc(x0 + 0.5f * h * k1x);
        const f32 k3x = v0 + 0.5f * h * k2v, k3v = acc(x0 + 0.5f * h * k2x);
        const f32 k4x = v0 + h * k3v, k4v = acc(x0 + h * k3x);
        m_Level = x0 + h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
        m_Velocity = v0 + h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
    };
    // Whole steps first, then the rest: dt = 0.025 runs two steps of 0.01 and one of about 0.005,
    // which keeps the spring stable on long frames.
    f32 left = dt;
    while (left > 0.01f) {
        step(0.01f);
        left -= 0.01f;
    }
    step(left);
    m_Level = std::clamp(m_Level, 0.0f, 165.0f);
    // 2. Scroll, 3. phase, 4. height.
    m_Scroll += m_Amplitude * 10 * dt;
    if (m_Scroll > SpriteWidth(m_Texture.Get(), m_SurfaceSprite)) m_Scroll = 0;
    m_Phase += dt;
    if (m_Phase >= k2Pi) m_Phase = 0;
    m_Height = height;
    // 5. The shards, last to first; the dead leave.
    for (size_t i = m_Shards.size(); i-- > 0;) {
        KryManaShard* s = m_Shards[i];
        s->Update(dt, m_Level, height);
        if (s->m_State == KryManaShard::Dead) {
            s->Release();
            delete s;
            // Going backwards keeps the indices still to be visited valid after an erase.
            m_Shards.erase(m_Shards.begin() + std::ptrdiff_t(i));
        }
    }
}

f32 KryManaBand::Top() const { return m_Level + 2 * std::sin(m_Phase); }

void KryManaBand::Draw(f32 rows, const Vek::ClipRect* within) {
    Vek::Texture* t = m_Texture.Get();
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    Vek::Graphics::TranslateTransform(128, Top());
    if (t) {
        // Two copies one sprite width apart, so the strip has no gap while it scrolls.
        const f32 w = SpriteWidth(t, m_SurfaceSprite);
        for (f32 x : {m_Scroll, m_Scroll - w})
            KryHud::DrawSpriteTopRows(t, x, u32(m_SurfaceSprite), rows, Vek::Color(0xFFFFFFFFu), within);
    }
    for (KryManaShard* s : m_Shards) s->Draw();
    Vek::Graphics::SetTransform(saved);
}

// The band keeps ownership of the shard it returns, which is valid only until the Update that
// finds it dead. Depths come from m_Height, the height given to the last Update. Any kind but 0
// and 1 gives null.
KryManaShard* KryManaBand::AddShard(f32 scale, s32 kind, s32 state, f32 x0, f32 y0) {
    (void)y0;
    if (kind != 0 && kind != 1) return nullptr;
    KryManaShard* s = new KryManaShard;
    s->Init(m_Height, kind);
    m_Shards.push_back(s);
    if (state <= 6)
        s->SetState(state);
    else
        s->m_State = state;
    // Init leaves m_Y at 1000, so the minimum is 147 and w is 67 / 80 * 60 + 20 = 70.25: x falls
    // within 70.25 * scale either side of the centre.
    const f32 w = std::fabs(std::min(s->m_Y + 20, 147.0f) - 80) / 80 * 60 + 20;
    s->m_X = (2 * Rand01() - 1) * w * scale;
    if (state == KryManaShard::Appear) {
        // At least 1, so that the random pick never gets an empty range.
        const s32 h = std::max(1, s32(std::trunc(m_Height)));
        s->m_BaseY = f32(Vek::GetRandomEngine().NextBelow(u32(h))) + 5;
        if (kind == 1) s->m_X = x0;
    }
    return s;
}

u32 KryManaBand::CountLiveShards(s32 kind) const {
    u32 n = 0;
    for (const KryManaShard* s : m_Shards) n += s->m_Kind == kind && s->IsLive() ? 1 : 0;
    return n;
}

s32 KryManaBand::PickFireVictim() {
    if (m_Shards.empty()) return -1;
    // A copy is sorted, because the order of m_Shards is also the drawing order.
    m_Scratch = m_Shards;
    std::sort(m_Scratch.begin(), m_Scratch.end(), [](const KryManaShard* a, const KryManaShard* b) {
        return a->m_X * a->m_X + a->m_Y * a->m_Y < b->m_X * b->m_X + b->m_Y * b->m_Y;
    });
    // Twelve shards give 2.4, so one of the two nearest to the middle of the surface is picked;
    // with fewer than ten it is the nearest.
    const f32 n = std::max(1.0f, 0.2f * f32(m_Scratch.size()));
    const KryManaShard* pick = m_Scratch[Vek::GetRandomEngine().NextBelow(u32(std::trunc(n)))];
    for (size_t i = 0; i < m_Shards.size(); ++i)
        if (m_Shards[i] == pick) return s32(i);
    Vek::Log(Vek::kLogWarning, "problem with fire killing mana shards, review logic");
    return 0;
}
