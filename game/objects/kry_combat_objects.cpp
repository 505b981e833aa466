#include "game/objects/kry_combat_objects.h"

#include "engine/core/root/allocator.h"
#include "engine/core/root/easing.h"
#include "engine/core/root/log.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/random.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/particles/particle_io.h"
#include "engine/platform/media/sound_manager.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_object_services.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

VEK_IMPLEMENT_CLASS(KryStarObj, "KryStarObj", Vek::ClassSpec<KryStarObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KrySoundwaveObj, "KrySoundwaveObj",
                    Vek::ClassSpec<KrySoundwaveObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryHealCtrlObj, "KryHealCtrlObj", Vek::ClassSpec<KryHealCtrlObj>().UnnamedOnly().Base<KryDungObj>())


// ---- star --------------------------------------------------------------------

namespace {

constexpr u32 kStarBody = 539, kStarRays = 547, kStarShadow = 548;
constexpr f32 kPi = 3.14159265f;

f32 VScale(KryDungeonBase* dungeon) { return dungeon && dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f; }

// The sprite's middle from its hot spot.
Vek::Point2D_f32 SpriteMiddle(Vek::Texture* t, u32 n) {
    const Vek::SpriteEntry* e = t ? t->GetSprite(n) : nullptr;
    if (!e) return {0, 0};
    return {f32(e->Width()) / 2 - f32(e->m_HotX), f32(e->Height()) / 2 - f32(e->m_HotY)};
}

}  // namespace

KryStarObj::KryStarObj(s32 state) {
    m_Flags = kDungObjRenderMain | kDungObjSerializable;
    m_Radius = 20.0f;
    m_GlowA = std::min(Vek::RandFloat(0.0f, 1.0f), 0.99f);
    SetState(state);
}

KryStarObj::~KryStarObj() {
    if (m_Warning && m_WarningVoice >= 0) m_Warning->Stop(u32(m_WarningVoice));
}

KryStarObj* KryStarObj::Drop(KryDungeonBase* dungeon, f32 x, f32 y) {
    if (!dungeon) return nullptr;
    Vek::RefPtr<KryStarObj> star(new KryStarObj(kHidden));
    star->SetPos(x, y);
    star->m_Collected = 1;
    star->SetState(kAppearing);
    if (!dungeon->AddObject(star.Get(), false)) return nullptr;
    dungeon->PlayDungSoundByName("sound_kry\\drop_star.ogg", 0, x, y, 1.0f, 1.0f);
    return star.Get();
}

s32 KryStarObj::TimeoutRowIndex() {
    KryFlexiGame* game = KryObj::OpenGame();
    if (!game) return 3;
    s32 index = game->m_FreeplayLevel != 0 ? s32(game->m_FreeplayLevel) + 3 : s32(s8(u8(game->m_TilesetByte << 4)) >> 4);
    return std::clamp(index, 0, 6);
}

void KryStarObj::StartEffect(const char* name, f32 speed, KryDungeonBase* dungeon) {
    std::unique_ptr<Vek::EffectInstanceBase> fx = KryObj::MakeEffect(name);
    if (!fx) return;
    fx->Update(0, 0, m_X, m_Y / VScale(dungeon), 0, 1.0f);
    m_EffectSpeeds.push_back(speed);
    m_Effects.push_back(std::move(fx));
}

void KryStarObj::SetState(s32 state) {
    if (state == m_State) return;
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    if (state == kAppearing) StartEffect("effects\\star_appear.vek", m_Collected ? 2.0f : 1.0f, dungeon);
    if (state == kVanishing) StartEffect("effects\\star_disappear.vek", 1.0f, dungeon);
    if (state == kCollecting) StartEffect("effects\\star_collect.vek", 1.0f, dungeon);
    m_State = state;
    m_Phase = 0;
}

void KryStarObj::Collect(bool byTouch) {
    if (m_State == kVanishing || m_State == kCollecting) {
        Vek::Log(Vek::kLogError, "Star::Collect: wrong state (%d)", m_State);
        return;
    }
    if (m_Collected) {
        Vek::Log(Vek::kLogError, "Star::Collect: already collected");
        return;
    }
    m_Collected = byTouch ? 2 : 1;
}

f32 KryStarObj::PathDistanceToHero(KryDungeonBase* dungeon, KryDungObj* hero) const {
    if (!dungeon || !hero || dungeon->m_PathNodes.empty()) return std::numeric_limits<f32>::max();
    const s32 mine = dungeon->GetPathNodeFromPoint(s32(m_X), s32(m_Y));
    const s32 theirs = dungeon->GetPathNodeFromPoint(s32(hero->m_X), s32(hero->m_Y));
    if (mine < 0 || theirs < 0 || mine >= s32(dungeon->m_PathNodes.size()) ||
        theirs >= s32(dungeon->m_PathNodes.size()))
        return std::numeric_limits<f32>::max();
    const KryPathNode& a = dungeon->m_PathNodes[size_t(mine)];
    const KryPathNode& b = dungeon->m_PathNodes[size_t(theirs)];
    const f32 toMine = std::hypot(f32(a.m_X) - m_X, f32(a.m_Y) - m_Y);
    const f32 toHero = std::hypot(f32(b.m_X) - hero->m_X, f32(b.m_Y) - hero->m_Y);
    const f32 along = dungeon->GetPathDistance(theirs, mine);
    return std::sqrt(toMine * toMine + along * along + toHero * toHero);
}

void KryStarObj::EmitSpark(KryDungeonBase* dungeon) {
    if (m_SparksLeft <= 0 || !dungeon) return;
    --m_SparksLeft;
    const KryGameHooks& hooks = KryGetGameHooks();
    const f32 h = 0.5f - std::fabs(2 * m_GlowB - 1);
    const Vek::Point2D_f32 mid = SpriteMiddle(dungeon->m_DungeonTexture.Get(), kStarBody);
    const Vek::Point2D_f32 from = dungeon->WorldToScreen(m_X + mid.m_X, (m_Y / VScale(dungeon) + mid.m_Y + 20 * h) * VScale(dungeon));
    f32 tx = 0, ty = 0;
    const bool counter = hooks.m_GetKeyCounterPos && hooks.m_GetKeyCounterPos(tx, ty);
    const bool flying = counter && hooks.m_FlyCollectible && hooks.m_FlyCollectible(1, 549, from.m_X, from.m_Y, tx, ty, 0);
    // Without the counter the star is credited at once.
    if (!flying)
        if (KryCharacter* c = KryObj::Character()) ++c->m_Stars;
    if (hooks.m_PulseKeyCounter) hooks.m_PulseKeyCounter(2.0f);
    dungeon->PlayDungSoundByName("sound_kry\\star_collect.ogg", 0, m_X, m_Y, 1.0f,
                                 std::pow(1.0594631f, f32(m_SparksEmitted)));
    ++m_SparksEmitted;
    if (m_Warning && m_WarningVoice >= 0)
        if (Vek::SoundInstance* i = m_Warning->GetInstance(u32(m_WarningVoice)); i && i->m_Gain > 0.99f)
            m_Warning->SetInstanceVolume(0.99f, u32(m_WarningVoice));
}

void KryStarObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    const f32 dt = f32(vdt);
    Vek::RefPtr<KryStarObj> self(this);
    // 1. The glow.
    m_GlowA += 1.59f * dt;
    if (m_GlowA >= 1) m_GlowA = 0;
    m_GlowB += 0.31f * dt;
    if (m_GlowB >= 1) m_GlowB = 0;
    // 2. A touch.
    KryDungObj* hero = dungeon ? dungeon->GetPlayer() : nullptr;
    auto heroWithin = [&](f32 d) {
        return hero && (hero->m_X - m_X) * (hero->m_X - m_X) + (hero->m_Y - m_Y) * (hero->m_Y - m_Y) <= d * d;
    };
    // Not once it vanishes or is gone.
    if (!m_Collected && m_State != kVanishing && m_State != kDone && heroWithin(kTouchDistance))
        Collect(true);
    // 3. The warning fades once the star was caught.
    if (m_Warning && m_WarningVoice >= 0) {
        Vek::SoundInstance* i = m_Warning->GetInstance(u32(m_WarningVoice));
        if (!i) {
            m_Warning = nullptr;
            m_WarningVoice = -1;
        } else if (i->m_Gain < 1.0f) {
            const f32 gain = i->m_Gain - 4 * dt;
            if (gain <= 0) {
                m_Warning->Stop(u32(m_WarningVoice));
                m_Warning = nullptr;
                m_WarningVoice = -1;
            } else {
                m_Warning->SetInstanceVolume(gain, u32(m_WarningVoice));
            }
        }
    }
    // 4. The states.
    const f32 rate = m_Collected ? 2.0f : 1.0f;
    switch (m_State) {
        case kHidden:
            if (heroWithin(kWakeDistance)) {
                char row[40];
                std::snprintf(row, sizeof(row), "timed_star_timeout_mod_%d", TimeoutRowIndex());
                const f32 m = KryObj::Global(row);
                const f32 path = PathDistanceToHero(dungeon, hero);
                m_Timeout = path < 1e30f ? path * 0.01f * m + 5 : 1e30f;
                SetState(kAppearing);
                dungeon->PlayDungSoundByName("sound_kry\\star_appear.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
            }
            break;
        case kAppearing:
            m_Phase += dt * rate;
            if (m_Phase >= 1) SetState(kShown);
            break;
        case kShown:
            if (m_Collected == 2) {
                SetState(kCollecting);
                break;
            }
            m_Phase += dt;
            if (m_Phase >= 1) SetState(m_Collected ? kCollecting : kTimed);
            break;
        case kTimed:
            if (m_Collected) {
                SetState(kCollecting);
                break;
            }
            if (m_Elapsed >= m_Timeout - 3 && !m_Warning) {
                if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
                    if (Vek::Sound* warning = sounds->GetKeptSound(VekString("sound_kry\\star_disappear.ogg"))) {
                        m_Warning = warning;
                        m_WarningVoice = warning->Play(1.0f, 0.0f, false, 1.0f);
                    }
            }
            m_Elapsed += dt;
            if (m_Elapsed >= m_Timeout) SetState(kVanishing);
            m_Phase = 0;
            break;
        case kVanishing:
            m_Phase += dt;
            if (m_Phase >= 1) {
                m_Finished = true;
                SetState(kDone);
            }
            break;
        case kCollecting: {
            m_Phase += dt;
            m_GlowA = 0;
            // The k-th spark once the phase has passed k / 16, for the first four.
            while (m_SparksLeft > 0 && m_SparksEmitted < 4 && m_Phase >= 0.0625f * f32(m_SparksEmitted))
                EmitSpark(dungeon);
            if (m_Phase >= 0.25f) {
                while (m_SparksLeft > 0) EmitSpark(dungeon);
                m_Finished = true;
                SetState(kDone);
            }
            break;
        }
        case kDone:
            break;
        default:
            Vek::Log(Vek::kLogError, "KryStarObj::Update: wrong state (%d)", m_State);
            break;
    }
    // 5. The effects follow the star.
    for (size_t i = 0; i < m_Effects.size();) {
        KryObj::StepEffect(m_Effects[i].get(), dt * m_EffectSpeeds[i], m_X, m_Y / VScale(dungeon));
        if (KryObj::IsEffectDone(m_Effects[i].get())) {
            m_Effects.erase(m_Effects.begin() + std::ptrdiff_t(i));
            m_EffectSpeeds.erase(m_EffectSpeeds.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    // 6. Gone once done and quiet.
    if (m_Finished && m_Effects.empty() && dungeon) dungeon->RemoveObject(this, 0);
}

void KryStarObj::DrawBody(KryDungeonBase* dungeon, f32 bob, f32 scale, f32 alpha, f32 tint, f32 glow) {
    Vek::Texture* t = dungeon->m_DungeonTexture.Get();
    if (t && alpha > 0 && scale > 0) {
        const u32 n = kStarBody + u32(std::clamp(s32(8 * m_GlowA), 0, 7));
        const Vek::Point2D_f32 mid = SpriteMiddle(t, n);
        const f32 x = m_X + m_Shift.m_X + mid.m_X * (1 - scale);
        const f32 y = m_Y / VScale(dungeon) + m_Shift.m_Y + 20 * bob + mid.m_Y * (1 - scale);
        const u8 rb = Vek::Color::ToChannel(255 - 128 * tint);
        const Vek::Color c(rb, 255, rb, Vek::Color::ToChannel(alpha * 255));
        t->DrawSprite(x, y, n, 0, scale, scale, 0, c);
        if (glow > 0) {
            Vek::Graphics::SetBlendMode(2);
            t->DrawSprite(x, y, n, 0, scale, scale, 0, c.ScaleAlpha(glow));
            Vek::Graphics::SetBlendMode(1);
        }
    }
    for (auto& fx : m_Effects) fx->FlushPendingUpdate(0, 0, 0, 0, 1.0f);
}

void KryStarObj::DrawShadow(KryDungeonBase* dungeon, f32 k, f32 m) {
    Vek::Texture* t = dungeon->m_DungeonTexture.Get();
    const f32 s = (1.5f - k) * m;
    if (!t || s <= 0) return;
    t->DrawSprite(m_X + m_Shift.m_X, m_Y / VScale(dungeon) + m_Shift.m_Y, kStarShadow, 0, s, s, 0,
                  Vek::Color(255, 255, 255, u8(s32(k * 32 + 128))));
}

void KryStarObj::DrawRays(KryDungeonBase* dungeon, f32 bob, f32 turn, f32 size, f32 alpha) {
    Vek::Texture* t = dungeon->m_DungeonTexture.Get();
    if (!t || alpha <= 0 || size <= 0) return;
    const f32 pulse = std::fabs(2 * m_GlowA - 1);
    const f32 s = size * (0.8f + 0.2f * pulse);
    const Vek::Point2D_f32 body = SpriteMiddle(t, kStarBody), mid = SpriteMiddle(t, kStarRays);
    const f32 x = m_X + m_Shift.m_X + body.m_X - mid.m_X, y = m_Y / VScale(dungeon) + m_Shift.m_Y + 20 * bob + body.m_Y - mid.m_Y;
    const Vek::Color c(255, 255, 255, Vek::Color::ToChannel((220 + 32 * pulse) * alpha));
    Vek::Graphics::SetBlendMode(2);
    Vek::Graphics::SetTextureCombineMode(3);
    for (u32 tone : {0xFF9A4900u, 0xFF990025u}) {
        Vek::Graphics::SetTextureConstantColor(tone);
        t->DrawSprite(x + mid.m_X * (1 - s), y + mid.m_Y * (1 - s), kStarRays, turn * 2 * kPi, s, s, 0, c);
    }
    Vek::Graphics::SetTextureCombineMode(1);
    Vek::Graphics::SetBlendMode(1);
}

void KryStarObj::Render(VekTime, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    const f32 h = 0.5f - std::fabs(2 * m_GlowB - 1);
    m_Shift = {0, 0};
    switch (m_State) {
        case kAppearing: {
            const f32 c = Vek::EaseOutBounce(std::min(m_Phase, 1.0f));
            const f32 o = m_Collected ? -5 * std::sin(kPi * m_Phase) : 0.0f;
            DrawShadow(dungeon, o, c);
            DrawBody(dungeon, o, c, 1, 0, 0);
            break;
        }
        case kShown: {
            const f32 v = std::clamp(3 * m_Phase, 0.0f, 1.0f);
            DrawShadow(dungeon, v * h, 1);
            DrawRays(dungeon, v * h, 0, 3 - 2 * v, v);
            DrawBody(dungeon, v * h, 1, 1, 0, 0);
            break;
        }
        case kTimed: {
            const f32 p = m_Timeout > 0 ? m_Elapsed / m_Timeout : 1.0f;
            if (p > 0.75f) {
                const f32 q = m_Elapsed, d = (p - 0.75f) * 32;
                m_Shift = {f32(s32(Vek::PerlinNoise3D(19 * q, 5 * q, q / 11) * d)),
                           f32(s32(Vek::PerlinNoise3D(23 * q, -7 * q, q) * d))};
            }
            DrawShadow(dungeon, h, 1);
            DrawRays(dungeon, h, p, 1, 1);
            DrawBody(dungeon, h, 1, 1, std::max(0.0f, (p - 0.5f) * 2), 0);
            break;
        }
        case kVanishing: {
            const f32 v = Vek::EaseInOutQuad(1 - std::min(m_Phase, 1.0f));
            DrawShadow(dungeon, h, v);
            DrawRays(dungeon, h, 1, 3 - 2 * v, v);
            DrawBody(dungeon, h, v, 1, 1, 0);
            break;
        }
        case kCollecting: {
            const f32 v = Vek::EaseInOutQuad(std::max(0.0f, 1 - 4 * m_Phase));
            DrawShadow(dungeon, h, v);
            DrawRays(dungeon, h, m_Timeout > 0 ? m_Elapsed / m_Timeout : 0, 3 - 2 * v, v);
            DrawBody(dungeon, h, 1, 0, 0, 0);
            break;
        }
        case kDone:
            DrawBody(dungeon, h, 1, 0, 0, 0);
            break;
        default:
            break;
    }
}

bool KryStarObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.S32(m_SparksLeft).S32(m_State).F32(m_Phase).F32(m_Timeout).F32(m_Elapsed).F32(m_GlowA).F32(m_GlowB);
    io.U8(m_Collected).Bool(m_Finished);
    if (!io.Ok()) return false;
    if (io.Loading() && (m_State < kHidden || m_State > kDone || m_SparksLeft < 0 || m_SparksLeft > 64 ||
                         m_Collected > 2 || !std::isfinite(m_Phase) || !std::isfinite(m_Timeout) ||
                         !std::isfinite(m_Elapsed) || !(m_GlowA >= 0 && m_GlowA < 1) ||
                         !(m_GlowB >= 0 && m_GlowB < 1))) {
        Vek::Log(Vek::kLogError, "KryStarObj::Serialize -> state %d, %d sparks or times out of range", m_State,
                 m_SparksLeft);
        return false;
    }
    return true;
}

// ---- sound wave ----

bool KrySoundwaveObj::Setup(f32 radius, f32 value, f32 speed, KryDungObj* source, u8 kind, f32 x, f32 y) {
    if (!(radius > 0) || !(speed > 0)) return false;
    m_MaxRadius = radius;
    m_Ratio = value / radius;
    m_Speed = speed;
    m_Source = source;
    m_WaveKind = kind;
    m_Current = 0;
    SetPos(x, y);
    return true;
}

void KrySoundwaveObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    // The wave reaches its radius in ratio x speed seconds.
    const f32 duration = std::max(m_Ratio * m_Speed, 0.001f);
    m_Current = std::min(m_MaxRadius, m_Current + m_MaxRadius * dt / duration);
    std::vector<KryDungObj*> inside;
    const s32 x0 = dungeon->CellXOf(m_X - m_Current), x1 = dungeon->CellXOf(m_X + m_Current);
    const s32 y0 = dungeon->CellYOf(m_Y - m_Current), y1 = dungeon->CellYOf(m_Y + m_Current);
    for (s32 cy = y0; dungeon->HasGrid() && cy <= y1; ++cy)
        for (s32 cx = x0; cx <= x1; ++cx)
            for (KryDungObj* o = dungeon->Cell(u32(cx), u32(cy)).m_Head; o; o = o->m_Next) {
                const f32 dx = o->m_X - m_X, dy = o->m_Y - m_Y;
                if (o != this && o != m_Source.Get() && dx * dx + dy * dy <= m_Current * m_Current)
                    inside.push_back(o);
            }
    for (KryDungObj* o : inside) {
        const bool seen = std::any_of(m_Reached.begin(), m_Reached.end(),
                                      [o](const Vek::WeakPtr<KryDungObj>& r) { return r.Get() == o; });
        if (seen) continue;
        m_Reached.emplace_back(o);
        Vek::RefPtr<KryDungObj> hold(o);
        if (m_OnReach) m_OnReach(o, this);
    }
    if (m_Current >= m_MaxRadius) dungeon->RemoveObject(this, 0);
}

// ---- heal controller ---------------------------------------------------------

KryHealCtrlObj::KryHealCtrlObj(f32 amount, KryDungObj* target) : m_Amount(amount), m_Target(target) {
    m_Flags = kDungObjNoFloorTest;
}

void KryHealCtrlObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    KryDungObj* target = m_Target.Get();
    if (!dungeon) return;
    if (!target || !m_Step) {
        dungeon->RemoveObject(this, 0);
        return;
    }
    m_Timer += dt;
    if (m_Timer < 1.0f) return;
    m_Timer -= 1.0f;
    if (!m_Step(target)) dungeon->RemoveObject(this, 0);
}
