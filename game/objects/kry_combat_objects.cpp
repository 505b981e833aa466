/*
 * Runs three timed dungeon objects: a star to catch, a growing ring and a healer bound to a
 * monster. The star is a state machine in which Collect marks it, Update moves it on and SetState
 * starts the effects. The ring picks its targets in Setup, then Update strikes monsters as the
 * radius reaches them, partly through shared hooks. The healer spends its ticks at a fixed
 * interval and keeps a light on its target. Their Serialize methods read fields in the order they
 * are written and refuse values that Update could not work with.
 */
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
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_level_objects_base.h"
#include "game/objects/kry_object_services.h"
#include "game/objects/kry_shockwave.h"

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

// The body has eight frames, 539 to 546, as DrawBody adds 0 to 7; they end just below the rays.
constexpr u32 kStarBody = 539, kStarRays = 547, kStarShadow = 548;
constexpr f32 kPi = 3.14159265f;

// Falls back to 1 without a dungeon or with a scale of 0 or less, because callers divide by it.
f32 VScale(KryDungeonBase* dungeon) { return dungeon && dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f; }

// The sprite's middle from its hot spot.
Vek::Point2D_f32 SpriteMiddle(Vek::Texture* t, u32 n) {
    const Vek::SpriteEntry* e = t ? t->GetSprite(n) : nullptr;
    if (!e) return {0, 0};
    // A sprite 40 wide with its hot spot at 15 gives 20 - 15 = 5.
    return {f32(e->Width()) / 2 - f32(e->m_HotX), f32(e->Height()) / 2 - f32(e->m_HotY)};
}

}  // namespace

KryStarObj::KryStarObj(s32 state) {
    m_Flags = kDungObjRenderMain | kDungObjSerializable;
    m_Radius = 20.0f;
    // Capped below 1, as m_GlowA has to stay in [0, 1), the range Serialize accepts. The random
    // start keeps stars made together from pulsing in step.
    m_GlowA = std::min(Vek::RandFloat(0.0f, 1.0f), 0.99f);
    SetState(state);
}

KryStarObj::~KryStarObj() {
    // Otherwise the warning would play on after its star has gone.
    if (m_Warning && m_WarningVoice >= 0) m_Warning->Stop(u32(m_WarningVoice));
}

// Makes a star that counts as collected from the start. Update therefore runs its appearing at
// double rate, gives the shown state its full second and goes straight on to collecting, without a
// timeout. The pointer returned owns nothing.
KryStarObj* KryStarObj::Drop(KryDungeonBase* dungeon, f32 x, f32 y) {
    if (!dungeon) return nullptr;
    Vek::RefPtr<KryStarObj> star(new KryStarObj(kHidden));
    star->SetPos(x, y);
    // Position and mark come before SetState, because StartEffect places the effect at the star
    // and SetState picks speed 2 for a collected one.
    star->m_Collected = 1;
    star->SetState(kAppearing);
    if (!dungeon->AddObject(star.Get(), false)) return nullptr;
    dungeon->PlayDungSoundByName("sound_kry\\drop_star.ogg", 0, x, y, 1.0f, 1.0f);
    return star.Get();
}

s32 KryStarObj::TimeoutRowIndex() {
    KryFlexiGame* game = KryObj::OpenGame();
    if (!game) return 3;
    // A freeplay level n picks row n + 3. Otherwise the low four bits of m_TilesetByte are read as
    // a signed number: 0x12 becomes 0x20 and then 2, while 0x0F becomes -1, which the clamp raises
    // to 0.
    s32 index = game->m_FreeplayLevel != 0 ? s32(game->m_FreeplayLevel) + 3 : s32(s8(u8(game->m_TilesetByte << 4)) >> 4);
    return std::clamp(index, 0, 6);
}

void KryStarObj::StartEffect(const char* name, f32 speed, KryDungeonBase* dungeon) {
    std::unique_ptr<Vek::EffectInstanceBase> fx = KryObj::MakeEffect(name);
    if (!fx) return;
    fx->Update(0, 0, m_X, m_Y / VScale(dungeon), 0, 1.0f);
    // Speeds and effects run in parallel by index, so an entry is added to or erased from both
    // lists together.
    m_EffectSpeeds.push_back(speed);
    m_Effects.push_back(std::move(fx));
}

void KryStarObj::SetState(s32 state) {
    // Asking for the present state changes nothing: the phase goes on and no effect starts twice.
    if (state == m_State) return;
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    if (state == kAppearing) StartEffect("effects\\star_appear.vek", m_Collected ? 2.0f : 1.0f, dungeon);
    if (state == kVanishing) StartEffect("effects\\star_disappear.vek", 1.0f, dungeon);
    if (state == kCollecting) StartEffect("effects\\star_collect.vek", 1.0f, dungeon);
    m_State = state;
    m_Phase = 0;
}

// Leaves the state alone; the switch in Update acts on the mark. A 2 (touched) cuts the shown
// state short, a 1 lets it run its second.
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

// Joins the straight legs to the two path nodes and the way between them as a root of squares, not
// a sum: legs of 30 and 40 with 400 along the path give about 403. Without a hero, nodes or valid
// indices the result is the largest float, which Update takes as no way at all.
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
    // Counted down before anything can fail, so the loops in Update come to an end.
    --m_SparksLeft;
    const KryGameHooks& hooks = KryGetGameHooks();
    const f32 h = 0.5f - std::fabs(2 * m_GlowB - 1);
    const Vek::Point2D_f32 mid = SpriteMiddle(dungeon->m_DungeonTexture.Get(), kStarBody);
    // The sprite's middle and the bob are screen pixels, so they are added after dividing by the
    // vertical scale, and the sum is scaled back for WorldToScreen: y 300 at scale 1.5 with a
    // middle of 10 and a bob of 5 gives 215, then 322.5. The bob formula matches Render, so the
    // spark leaves from the star as drawn.
    const Vek::Point2D_f32 from = dungeon->WorldToScreen(m_X + mid.m_X, (m_Y / VScale(dungeon) + mid.m_Y + 20 * h) * VScale(dungeon));
    f32 tx = 0, ty = 0;
    const bool counter = hooks.m_GetKeyCounterPos && hooks.m_GetKeyCounterPos(tx, ty);
    const bool flying = counter && hooks.m_FlyCollectible && hooks.m_FlyCollectible(1, 549, from.m_X, from.m_Y, tx, ty, 0);
    // Without the counter the star is credited at once.
    if (!flying)
        if (KryCharacter* c = KryObj::Character()) ++c->m_Stars;
    if (hooks.m_PulseKeyCounter) hooks.m_PulseKeyCounter(2.0f);
    // The last argument grows by a semitone's ratio with each spark: 1, 1.059, 1.122 and so on.
    dungeon->PlayDungSoundByName("sound_kry\\star_collect.ogg", 0, m_X, m_Y, 1.0f,
                                 std::pow(1.0594631f, f32(m_SparksEmitted)));
    ++m_SparksEmitted;
    // Lowering the gain to 0.99 is the signal for the fade in Update, which works on gains below
    // 1. A voice already fading is not above 0.99 and so is not lifted again.
    if (m_Warning && m_WarningVoice >= 0)
        if (Vek::SoundInstance* i = m_Warning->GetInstance(u32(m_WarningVoice)); i && i->m_Gain > 0.99f)
            m_Warning->SetInstanceVolume(0.99f, u32(m_WarningVoice));
}

void KryStarObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    const f32 dt = f32(vdt);
    // Holds the star to the end of Update, even if RemoveObject gives up the dungeon's reference.
    Vek::RefPtr<KryStarObj> self(this);
    // 1. The glow.
    m_GlowA += 1.59f * dt;
    // Set to 0 instead of keeping the remainder, so even a long step leaves the value in [0, 1).
    if (m_GlowA >= 1) m_GlowA = 0;
    m_GlowB += 0.31f * dt;
    if (m_GlowB >= 1) m_GlowB = 0;
    // 2. A touch.
    KryDungObj* hero = dungeon ? dungeon->GetPlayer() : nullptr;
    // Compares squared distances and is false without a hero.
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
            // At 4 a second a gain of 0.99 is gone after about a quarter of a second.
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
                // A path of 1000 with a factor of 1.5 gives 15 + 5 = 20 seconds. With no way to
                // the hero the time is 1e30: in effect endless, yet finite, as Serialize demands.
                m_Timeout = path < 1e30f ? path * 0.01f * m + 5 : 1e30f;
                SetState(kAppearing);
                dungeon->PlayDungSoundByName("sound_kry\\star_appear.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
            }
            break;
        case kAppearing:
            // Half a second for a collected star, a full one otherwise.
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
            // The warning starts three seconds before the end; m_Warning being set keeps it from
            // starting again while it plays.
            if (m_Elapsed >= m_Timeout - 3 && !m_Warning) {
                if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
                    if (Vek::Sound* warning = sounds->GetKeptSound(VekString("sound_kry\\star_disappear.ogg"))) {
                        m_Warning = warning;
                        m_WarningVoice = warning->Play(1.0f, 0.0f, false, 1.0f);
                    }
            }
            m_Elapsed += dt;
            if (m_Elapsed >= m_Timeout) SetState(kVanishing);
            // This state is timed by m_Elapsed, so the phase is held at 0.
            m_Phase = 0;
            break;
        case kVanishing:
            m_Phase += dt;
            if (m_Phase >= 1) {
                // The star is not removed yet: step 6 waits until its effects have run out.
                m_Finished = true;
                SetState(kDone);
            }
            break;
        case kCollecting: {
            m_Phase += dt;
            // At 0 the pulse in DrawRays is at its full 1, so the rays fade out without
            // flickering.
            m_GlowA = 0;
            // The k-th spark once the phase has passed k / 16, for the first four.
            while (m_SparksLeft > 0 && m_SparksEmitted < 4 && m_Phase >= 0.0625f * f32(m_SparksEmitted))
                EmitSpark(dungeon);
            // The first four sparks leave at 0, 0.0625, 0.125 and 0.1875; the others go here in
            // one burst. Emptying the count before the state ends makes sure that each spark is
            // credited.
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
            // i stays where it is, since the next effect has moved into this place.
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
        // One glow cycle runs through the eight frames: m_GlowA 0.5 gives 4, so sprite 543.
        const u32 n = kStarBody + u32(std::clamp(s32(8 * m_GlowA), 0, 7));
        const Vek::Point2D_f32 mid = SpriteMiddle(t, n);
        // Scaling works from the hot spot; adding mid * (1 - scale) keeps the middle still
        // instead. With a middle of 10 at scale 0.5 the shift is 5, and 5 + 10 * 0.5 is 10 again.
        const f32 x = m_X + m_Shift.m_X + mid.m_X * (1 - scale);
        const f32 y = m_Y / VScale(dungeon) + m_Shift.m_Y + 20 * bob + mid.m_Y * (1 - scale);
        // The tint lowers red and blue and leaves green: a tint of 1 gives 127, 255, 127.
        const u8 rb = Vek::Color::ToChannel(255 - 128 * tint);
        const Vek::Color c(rb, 255, rb, Vek::Color::ToChannel(alpha * 255));
        t->DrawSprite(x, y, n, 0, scale, scale, 0, c);
        if (glow > 0) {
            Vek::Graphics::SetBlendMode(2);
            t->DrawSprite(x, y, n, 0, scale, scale, 0, c.ScaleAlpha(glow));
            Vek::Graphics::SetBlendMode(1);
        }
    }
    // Stands outside the test above, so the effects go on when Render passes an alpha of 0 in the
    // collecting and done states.
    for (auto& fx : m_Effects) fx->FlushPendingUpdate(0, 0, 0, 0, 1.0f);
}

void KryStarObj::DrawShadow(KryDungeonBase* dungeon, f32 k, f32 m) {
    Vek::Texture* t = dungeon->m_DungeonTexture.Get();
    // For a bob from -0.5 to 0.5 the size runs from 2 down to 1 and the alpha from 112 up to 144:
    // the lower the star, the smaller and denser its shadow.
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
    // Puts the middle of the rays on the middle of the body, whatever the hot spots of the two
    // sprites.
    const f32 x = m_X + m_Shift.m_X + body.m_X - mid.m_X, y = m_Y / VScale(dungeon) + m_Shift.m_Y + 20 * bob + body.m_Y - mid.m_Y;
    const Vek::Color c(255, 255, 255, Vek::Color::ToChannel((220 + 32 * pulse) * alpha));
    Vek::Graphics::SetBlendMode(2);
    Vek::Graphics::SetTextureCombineMode(3);
    // The rays are drawn twice in the same place, once for each constant colour.
    for (u32 tone : {0xFF9A4900u, 0xFF990025u}) {
        Vek::Graphics::SetTextureConstantColor(tone);
        t->DrawSprite(x + mid.m_X * (1 - s), y + mid.m_Y * (1 - s), kStarRays, turn * 2 * kPi, s, s, 0, c);
    }
    // Both modes must go back to 1, since DrawBody follows and sets none for its main sprite.
    Vek::Graphics::SetTextureCombineMode(1);
    Vek::Graphics::SetBlendMode(1);
}

void KryStarObj::Render(VekTime, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    // Folds the rising m_GlowB into a swing: 0 gives -0.5, 0.5 gives 0.5 and 0.75 gives 0.
    const f32 h = 0.5f - std::fabs(2 * m_GlowB - 1);
    // Only the timed state shakes the star, so the last shift is cleared before any state draws.
    m_Shift = {0, 0};
    switch (m_State) {
        case kAppearing: {
            const f32 c = Vek::EaseOutBounce(std::min(m_Phase, 1.0f));
            // A dropped star leaps on a sine, at its highest 5 * 20 = 100 pixels up; a star found
            // in its place stays down.
            const f32 o = m_Collected ? -5 * std::sin(kPi * m_Phase) : 0.0f;
            DrawShadow(dungeon, o, c);
            DrawBody(dungeon, o, c, 1, 0, 0);
            break;
        }
        case kShown: {
            // Over the first third of a second the bob and the rays come in, the rays shrinking
            // from three times their size to one.
            const f32 v = std::clamp(3 * m_Phase, 0.0f, 1.0f);
            DrawShadow(dungeon, v * h, 1);
            DrawRays(dungeon, v * h, 0, 3 - 2 * v, v);
            DrawBody(dungeon, v * h, 1, 1, 0, 0);
            break;
        }
        case kTimed: {
            const f32 p = m_Timeout > 0 ? m_Elapsed / m_Timeout : 1.0f;
            if (p > 0.75f) {
                // The shake grows over the last quarter of the time: its factor is 4 at p 0.875
                // and 8 at the end. The cast to s32 moves the star by whole pixels.
                const f32 q = m_Elapsed, d = (p - 0.75f) * 32;
                m_Shift = {f32(s32(Vek::PerlinNoise3D(19 * q, 5 * q, q / 11) * d)),
                           f32(s32(Vek::PerlinNoise3D(23 * q, -7 * q, q) * d))};
            }
            DrawShadow(dungeon, h, 1);
            // Passing p as the turn takes the rays round once over the whole timeout.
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
            // Reaches 0 at phase 0.25, just when Update ends this state.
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
    // The ranges of the glows are written as negated tests so that NaN, which fails every
    // comparison, is refused as well.
    if (io.Loading() && (m_State < kHidden || m_State > kDone || m_SparksLeft < 0 || m_SparksLeft > 64 ||
                         m_Collected > 2 || !std::isfinite(m_Phase) || !std::isfinite(m_Timeout) ||
                         !std::isfinite(m_Elapsed) || !(m_GlowA >= 0 && m_GlowA < 1) ||
                         !(m_GlowB >= 0 && m_GlowB < 1))) {
        Vek::Log(Vek::kLogError, "KryStarObj::Serialize -> state %d, %d sparks or times out of range", m_State,
                 m_SparksLeft);
        return false;
    }
    // Each state but the timed one ends when its phase reaches 1.
    return KrySavedRange(io.Loading(), "KryStarObj::Serialize").Real("phase", m_Phase, -1.0f, 2.0f).Ok();
}

// ---- sound wave ----

KrySoundwaveHooks& KryGetSoundwaveHooks() {
    // One instance for all waves, made on first use. Either hook may be empty: Setup then takes
    // each monster it finds, and HitTarget leaves waking and toxic waves without effect.
    static KrySoundwaveHooks hooks;
    return hooks;
}

KrySoundwaveObj::~KrySoundwaveObj() = default;

// The growth in units a second is stored as a share of the radius, and the delay is such a share
// too, not seconds. Radius 400, growth 200 and delay 0.5 give speed 0.5: one second of waiting,
// two of growing and half a second more until Update removes the wave at 1.25.
bool KrySoundwaveObj::Setup(f32 radius, f32 growth, f32 delay, KryDungObj* source, s32 type, f32 x, f32 y) {
    m_Type = type;
    SetPos(x, y);
    m_Progress = -delay;
    m_MaxRadius = radius;
    m_Speed = radius > 0 ? growth / radius : 0.0f;
    m_Flags = kFlags;
    m_Texture = KryLoadPropTexture("textures\\soundwave.tex");
    std::fill(std::begin(m_Visibility), std::end(m_Visibility), 1.0f);
    std::fill(std::begin(m_Arcs), std::end(m_Arcs), 0.0f);
    m_Targets.clear();
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    if (type == kPulse) {
        // A pulse is aimed at its source alone; without one the list stays empty and the setup
        // fails below.
        if (source) m_Targets.emplace_back(source);
    } else if (dungeon && radius > 0) {
        std::vector<Vek::WeakPtr<KryDungObj>> found;
        dungeon->CollectMonsterRefsInRadius(x, y, radius, kDungObjNeverTarget, found);
        const KrySoundwaveHooks& hooks = KryGetSoundwaveHooks();
        for (const Vek::WeakPtr<KryDungObj>& h : found)
            if (KryDungObj* m = h.Get(); m && (!hooks.m_Addresses || hooks.m_Addresses(m, source, type)))
                m_Targets.push_back(h);
    }
    // The negated test also catches a NaN speed. On false the fields above have already been
    // overwritten.
    if (m_Targets.empty() || !(m_Speed > 0) || !std::isfinite(m_Speed)) {
        Vek::Log(Vek::kLogWarning, "Setup soundwave failed");
        return false;
    }
    for (size_t i = m_Targets.size(); i-- > 0;) {
        KryDungObj* t = m_Targets[i].Get();
        if (!t || (type == kGather && t == source)) continue;
        f32 dx = t->m_X - x, dy = t->m_Y - y;
        const f32 len = std::sqrt(dx * dx + dy * dy);
        // A target right at the centre has no length to divide by and keeps 0, 0.
        if (len > 0) dx /= len, dy /= len;
        // Cuts the circle into steps of pi / 32, with the angle shifted to start at 0. A direction
        // of (0.6, 0.8) gives (0.6435 + 3.1416) / 0.0982 = 38.55, so sector 38, and arcs 38 and 39
        // are lit on either side of it. RenderGround has to use the same angles.
        const s32 sector = s32((std::atan2(dx, dy) + kPi) / (kPi / 32.0f));
        m_Arcs[u32(sector) % kPairs] = 1.0f;
        m_Arcs[u32(sector + 1) % kPairs] = 1.0f;
    }
    if (dungeon) dungeon->m_WindowCountdown = 4.0f;
    return true;
}

bool KrySoundwaveObj::WasHit(const KryDungObj* obj) const {
    return std::any_of(m_Hit.begin(), m_Hit.end(), [obj](const Vek::WeakPtr<KryDungObj>& h) { return h.Get() == obj; });
}

// Marks a monster as struck beforehand, so the wave passes it without calling HitTarget. Other
// objects are ignored.
void KrySoundwaveObj::AddHitObj(KryDungObj* obj) {
    if (KryIsKindOf(obj, KryClassName::kMonster)) m_Hit.emplace_back(obj);
}

void KrySoundwaveObj::HitTarget(KryDungObj* monster, KryDungeonBase* dungeon) {
    if (!monster || !dungeon) return;
    if (m_Type == kGather) {
        KryDungObj* player = dungeon->GetPlayerObj();
        if (!player || !monster->IsThrowable()) return;
        Vek::RefPtr<KryThrowControlObj> control(new KryThrowControlObj());
        // Tries up to 70 random landing points, each within 150 units of the player on either
        // axis, and uses the first that TrySetupThrow accepts. If none is, the monster stays where
        // it is and the unused control goes with its reference.
        for (s32 i = 0; i < 70; ++i) {
            const f32 ox = Vek::RandFloat(-150.0f, 150.0f), oy = Vek::RandFloat(-150.0f, 150.0f);
            if (!control->TrySetupThrow(monster, dungeon, 0, 1.0f, 1.0f, 0, 0, {player->m_X + ox, player->m_Y + oy}))
                continue;
            dungeon->AddObject(control.Get(), false);
            dungeon->AddFxToObj("effects\\magical_gangbang_fx.vek", monster, true, true);
            return;
        }
        return;
    }
    if (m_Type == kPulse) return;
    if (const KrySoundwaveHooks& hooks = KryGetSoundwaveHooks(); hooks.m_Hit) hooks.m_Hit(monster, this, dungeon);
}

void KrySoundwaveObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    m_Progress += m_Speed * f32(dt);
    // Below 0 the wave is still waiting, and from 1 on it strikes nobody.
    if (m_Progress >= 0 && m_Progress < 1.0f) {
        const f32 r = m_MaxRadius * m_Progress;
        std::vector<KryDungObj*> reached;
        if (m_Type == kWake) {
            // References to objects that are gone must leave first, as the loop below uses h.Get()
            // without a test.
            m_Targets.erase(std::remove_if(m_Targets.begin(), m_Targets.end(),
                                           [](const Vek::WeakPtr<KryDungObj>& h) { return !h.Get(); }),
                            m_Targets.end());
            for (const Vek::WeakPtr<KryDungObj>& h : m_Targets) {
                KryDungObj* t = h.Get();
                const f32 dx = t->m_X - m_X, dy = t->m_Y - m_Y;
                if (dx * dx + dy * dy < r * r && !WasHit(t)) reached.push_back(t);
            }
        } else if (m_Type != kPulse) {
            std::vector<Vek::WeakPtr<KryDungObj>> found;
            // Searches afresh at the present radius instead of using m_Targets, so monsters that
            // came near after Setup are struck too. A waking wave keeps to the targets picked
            // there.
            dungeon->CollectMonsterRefsInRadius(m_X, m_Y, r, 0, found);
            for (const Vek::WeakPtr<KryDungObj>& h : found)
                if (KryDungObj* t = h.Get(); t && !WasHit(t)) reached.push_back(t);
        }
        // The whole batch is marked before the first strike, so a hook that asks WasHit sees it
        // complete and the next Update does not strike it again.
        for (KryDungObj* t : reached) m_Hit.emplace_back(t);
        for (KryDungObj* t : reached) {
            // Keeps the monster alive for the length of its own strike.
            Vek::RefPtr<KryDungObj> hold(t);
            HitTarget(t, dungeon);
        }
    }
    if (m_Progress >= 1.25f) dungeon->RemoveObject(this, 0);
}

KrySoundwaveObj::Look KrySoundwaveObj::GetWaveLook(s32 type) {
    switch (type) {
        case kWake: return {Vek::Color(255, 0, 0, 255), Vek::Color(255, 0, 0, 255)};
        case kGather: return {Vek::Color(255, 0, 255, 255), Vek::Color(255, 0, 255, 255)};
        case kToxic: return {Vek::Color(200, 205, 0, 255), Vek::Color(255, 245, 64, 255)};
        default: return {Vek::Color(255, 255, 255, 255), Vek::Color(255, 200, 32, 255)};
    }
}

void KrySoundwaveObj::RenderGround(VekTime time, KryDungeonBase* dungeon) {
    if (!dungeon || m_Progress <= 0 || m_Progress >= 1.0f) return;
    const f32 dt = f32(time), r = m_MaxRadius * m_Progress;
    for (u32 j = 0; j < kPairs; ++j) {
        // The inverse of the sector formula in Setup: j 48 gives q = 3 pi / 2 and so the direction
        // (1, 0).
        const f32 q = f32(j) * kPi / 32.0f, sx = -std::sin(q), sy = -std::cos(q);
        bool floor = dungeon->IsPointOnFloor(m_X + r * sx, m_Y + r * sy);
        if (j > 0) floor = floor && dungeon->IsPointOnFloor(m_X + 0.85f * r * sx, m_Y + 0.85f * r * sy);
        f32& v = m_Visibility[j];
        // A segment over floor comes in within 0.2 seconds and one over a wall goes within 0.1, so
        // the ring does not flicker at edges. The arc factor below then blanks the directions
        // without a target.
        v = floor ? std::min(1.0f, v + 5.0f * dt) : std::max(0.0f, v - 10.0f * dt);
        v *= m_Arcs[j];
    }
    const Look colours = GetWaveLook(m_Type);
    KryShockwave2Obj::Look look;
    look.m_InnerU = 1.0f;
    look.m_OuterU = 0.0f;
    look.m_Inner = colours.m_Inner;
    look.m_Outer = colours.m_Outer;
    // Full for the first half of the way, then falling: 0.75 gives 0.5.
    const f32 fade = m_Progress < 0.5f ? 1.0f : 1.0f - 2.0f * (m_Progress - 0.5f);
    KryShockwave2Obj::DrawRing(dungeon, m_Texture.Get(), m_X, m_Y, r, 0.7f, look, fade, m_Visibility, kPairs);
}

bool KrySoundwaveObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.F32(m_MaxRadius).F32(m_Progress).F32(m_Speed);
    if (!io.Ok()) return false;
    if (io.Loading() && !(std::isfinite(m_MaxRadius) && std::isfinite(m_Progress) && std::isfinite(m_Speed))) {
        Vek::Log(Vek::kLogError, "KrySoundwaveObj::Serialize -> radius, progress or speed not finite");
        return false;
    }
    // The wave grows at its speed until its progress reaches 1.25 (a delay
    // is held as a progress below 0).
    if (!KrySavedRange(io.Loading(), "KrySoundwaveObj::Serialize")
             .Real("progress", m_Progress, -60.0f, 1.25f)
             .Real("speed", m_Speed, m_Speed == 0 ? 0.0f : 0.001f, 1.0e6f)
             .Distance("radius", m_MaxRadius)
             .Ok())
        return false;
    // A wave that does not grow (one of no size) ends as it loads.
    if (io.Loading() && m_Speed == 0) m_Progress = 1.25f;
    // Both lists are stored as a count and that many references. m_Hit has to be kept, or a loaded
    // wave would strike again those it has passed.
    for (std::vector<Vek::WeakPtr<KryDungObj>>* list : {&m_Hit, &m_Targets}) {
        Vek::BlockIO head(ser);
        u32 count = u32(list->size());
        if (!head.U32(count).Ok()) return false;
        if (head.Loading()) {
            // Each reference takes at least four bytes.
            if (!head.Fits(count, 4)) {
                Vek::Log(Vek::kLogError, "KrySoundwaveObj::Serialize -> %u references do not fit the record", count);
                return false;
            }
            // Sized first, so the loop below fills each slot in place.
            list->assign(count, Vek::WeakPtr<KryDungObj>());
        }
        for (Vek::WeakPtr<KryDungObj>& h : *list)
            if (!KryObj::SerializeRef(ser, dungeon, h)) return false;
    }
    Vek::BlockIO tail(ser);
    for (f32& arc : m_Arcs) tail.F32(arc);
    // As an unsigned value a negative type becomes a huge one, so the one comparison with kPulse
    // below refuses both ends.
    u32 type = u32(m_Type);
    tail.U32(type).F32(m_Generations).U32(m_Spare[0]).U32(m_Spare[1]).U32(m_Spare[2]);
    if (!tail.Ok()) return false;
    if (!tail.Loading()) return true;
    if (type > u32(kPulse) || !std::isfinite(m_Generations) ||
        std::any_of(std::begin(m_Arcs), std::end(m_Arcs), [](f32 a) { return !(a >= 0 && a <= 1); })) {
        Vek::Log(Vek::kLogError, "KrySoundwaveObj::Serialize -> type %u or arcs out of range", type);
        return false;
    }
    m_Type = s32(type);
    // The visibility is not saved; from one half it settles to shown or hidden within a tenth of a
    // second.
    std::fill(std::begin(m_Visibility), std::end(m_Visibility), 0.5f);
    m_Texture = KryLoadPropTexture("textures\\soundwave.tex");
    return true;
}

// ---- heal controller ---------------------------------------------------------

namespace {

// A creature that teleports or burrows.
constexpr u32 kHiddenFlag = 0x20000;

bool Hidden(const KryDungObj* obj) { return obj && (obj->m_Flags & kHiddenFlag); }

// Ends a light of the controller's where it is.
void EndLight(KryDungObj* obj) {
    if (auto* light = Vek::VekCast<KryLightFXObj>(obj)) light->SetDuration(0);
}

}  // namespace

KryHealCtrlObj::KryHealCtrlObj(s32 ticks) : m_Ticks(ticks) {
    m_Flags = 0x940;
    // Spreads the ticks over about a second: 4 ticks give 0.25 each. The accumulator starts full,
    // so the first tick falls in the first Update that brings any time.
    m_Interval = m_Accumulator = ticks > 0 ? 1.0f / f32(ticks) : 1.0f;
}

KryHealCtrlObj::~KryHealCtrlObj() = default;

void KryHealCtrlObj::SetTarget(KryDungObj* obj) {
    // Anything but a monster leaves the target empty, and the next Update then removes the
    // controller.
    m_Target.Reset(KryAs<KryIMonster>(obj) ? obj : nullptr);
    if (KryDungObj* target = m_Target.Get()) {
        const Vek::Point2D_f32 p = target->GetRenderPos();
        SetPos(p.m_X, p.m_Y);
    }
}

void KryHealCtrlObj::CreateLight(KryDungeonBase* dungeon) {
    Vek::RefPtr<KryLightFXObj> light(new KryLightFXObj());
    m_LightFx.Reset(light.Get());
    light->Init(0.5f, -1.0f, 0.5f, 1.0f, Vek::Color(0xB9FFE1B9u), false);
    // The light stays out of the save; as m_MakeLight is saved, Update makes a new one after
    // loading.
    light->m_Flags &= ~u32(kDungObjSerializable);
    light->AttachToObj(m_Target.Get(), true);
    if (dungeon) dungeon->AddObject(light.Get(), false);
}

void KryHealCtrlObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    const f32 dt = f32(vdt);
    KryDungObj* target = m_Target.Get();
    KryIMonster* monster = KryAs<KryIMonster>(target);
    if (!monster || m_Ticks <= 0) {
        // Keeps the controller alive beyond RemoveObject, because m_LightFx is still read
        // afterwards.
        Vek::RefPtr<KryDungObj> hold(this);
        dungeon->RemoveObject(this, 0);
        EndLight(m_LightFx.Get());
        return;
    }
    m_Accumulator += dt;
    KryDungObj* light = m_LightFx.Get();
    if (m_MakeLight && (!light || !light->IsInGrid()) && !Hidden(target)) CreateLight(dungeon);
    // A hidden target is still healed but loses its light. The light is told to end and lets go of
    // the target, and clearing m_LightFx allows a new one once the target shows again.
    if (Hidden(target) && light) {
        EndLight(light);
        if (auto* fx = Vek::VekCast<KryLightFXObj>(light)) {
            fx->m_Target = nullptr;
            fx->m_Follow = true;
        }
        m_LightFx = nullptr;
    }
    // A long frame catches up on its ticks: with 0.6 gathered at an interval of 0.25 it runs two
    // and keeps 0.1.
    while (m_Accumulator > m_Interval) {
        // The tick is spent even if HealHearts returns false; the effect and the sound need a true
        // result and a target in sight.
        if (monster->HealHearts(1) && !Hidden(target)) {
            dungeon->AddFxToObj("effects\\dung_char_heal_small_fx.vek", target, true, true);
            dungeon->PlayDungSoundByName("sound_kry\\volume_light_short.ogg", 0, target->m_X, target->m_Y, 1.0f, 1.0f);
        }
        monster->SetHeartGlow(1.0f);
        --m_Ticks;
        m_Accumulator -= m_Interval;
    }
    if (IsInGrid()) {
        const Vek::Point2D_f32 p = target->GetRenderPos();
        const f32 dx = p.m_X - m_X, dy = p.m_Y - m_Y;
        // Differences below about 0.32 units are left alone, which spares the grid a move in each
        // frame.
        if (dx * dx + dy * dy > 0.1f) dungeon->MoveObject(this, dx, dy);
    }
}

bool KryHealCtrlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.S32(m_Ticks).F32(m_Interval).F32(m_Accumulator).Bool(m_MakeLight);
    if (!io.Ok()) return false;
    if (io.Loading()) {
        // These are the values the constructor and Update leave behind. An interval of 0 has to be
        // refused above all, as the loop in Update takes it off the accumulator and would never
        // end.
        if (m_Ticks > kMaxTicks || !(m_Interval > 0 && m_Interval <= 1) ||
            !(m_Accumulator >= 0 && m_Accumulator <= 1)) {
            Vek::Log(Vek::kLogError, "KryHealCtrlObj::Serialize -> %d ticks or times out of range", m_Ticks);
            return false;
        }
        // The last update may run ticks beyond the count: a controller that is done.
        m_Ticks = std::max(m_Ticks, 0);
    }
    return KryObj::SerializeRef(ser, dungeon, m_Target);
}
