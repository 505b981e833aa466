/*
 * Shows a stun as stars circling above a creature and, for the hero, as a full-screen game of
 * catching stars with the pointer. The two halves meet in the stun object's remaining time: the
 * layer looks up the hero's stun in the current dungeon and keeps that time negative while a star
 * in play is free, which stops the countdown. When none is left, the layer fades, sets half a
 * second and removes itself; the stun object then counts down, fades and leaves the dungeon. The
 * hero's stun also dulls the dungeon's sound.
 */
#include "game/objects/kry_stun_objs.h"

#include "engine/core/root/allocator.h"
#include "engine/core/root/log.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle_io.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound.h"
#include "engine/platform/media/sound_manager.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_collect_effects.h"
#include "game/objects/kry_object_services.h"

#include <algorithm>
#include <cmath>

VEK_IMPLEMENT_CLASS(KryStunObj, "KryStunObj", Vek::ClassSpec<KryStunObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryStunLayer, "KryStunLayer", Vek::ClassSpec<KryStunLayer>().UnnamedOnly().Base<Vek::AppObject>())

namespace {

// One pool serves operator new and operator delete below. As a function-local static it is built
// on first use, so it does not depend on the start-up order of other globals.
Vek::Allocator<KryStunObj, KryStunObj::kPoolChunk>& StunPool() {
    static Vek::Allocator<KryStunObj, KryStunObj::kPoolChunk> pool;
    return pool;
}

// Falls back to 1 without a dungeon or with a scale of zero or less, because DrawAt divides by the
// result.
f32 VerticalScale(KryDungeonBase* dungeon) {
    return dungeon && dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
}

// Channels start at 100 to keep the tint bright; 100 plus a draw below 156 is at most 255, so the
// cast to u8 cannot wrap.
Vek::Color BrightTint() {
    Vek::RandomEngine& r = Vek::GetRandomEngine();
    const u8 red = u8(100 + r.NextBelow(156)), green = u8(100 + r.NextBelow(156)), blue = u8(100 + r.NextBelow(156));
    return Vek::Color(red, green, blue, 255);
}

f32 ScreenW() { return f32(std::max(1, Vek::Root::Get()->GetScreenWidth())); }
f32 ScreenH() { return f32(std::max(1, Vek::Root::Get()->GetScreenHeight())); }

}  // namespace

// ---- the stars over a creature -----------------------------------------------------------

KryStunObj::KryStunObj() {
    m_Radius = 10.0f;
    m_Flags = 0x900 | kDungObjRenderFront | kDungObjNoFloorTest;
}

// Only a hero's stun changes the dungeon's sound factors, so only that one puts them back. The
// dungeon comes from GetCurrent because a destructor is handed none, and there may be none by
// then.
KryStunObj::~KryStunObj() {
    if (!m_IsHero) return;
    if (KryDungeonBase* dungeon = KryDungeonBase::GetCurrent()) {
        dungeon->m_SoundVolumeFactor = 1.0f;
        dungeon->m_SoundPitchFactor = 1.0f;
    }
    if (m_LoopSound && m_LoopChannel >= 0 && Vek::Audio::IsAvailable()) m_LoopSound->Stop(u32(m_LoopChannel));
}

void* KryStunObj::operator new(size_t) { return StunPool().Allocate(); }

void KryStunObj::operator delete(void* p) { StunPool().Free(p); }

// A negative remaining time means the stun is held with no end until someone sets a positive one.
// The hero is recognised by the player interface, and that flag decides whether the sound effects
// run.
void KryStunObj::Init(f32 remaining, f32 scale, KryDungObj* creature, f32 offsetX, f32 offsetY) {
    m_Target.Reset(creature);
    if (creature) SetPos(creature->m_X, creature->m_Y);
    m_Radius = 10.0f;
    m_Remaining = remaining;
    m_StarScale = scale;
    m_StarsX = offsetX;
    m_StarsY = offsetY;
    m_Elapsed = 0;
    m_IsHero = KryAs<KryIPlayer>(creature) != nullptr;
}

// Rises over the first half second and falls over the last: 0.2 s in gives 0.4, and 0.1 s before
// the end gives 0.2. The rise is tested first, so it wins in a very short stun. A negative
// remaining time skips the fall, so a held stun stays at 1.
f32 KryStunObj::Fade() const {
    if (m_Elapsed < 0.5f) return 2.0f * m_Elapsed;
    if (m_Remaining >= 0 && m_Remaining < 0.5f) return 2.0f * m_Remaining;
    return 1.0f;
}

void KryStunObj::UpdateHeroEffect(KryDungeonBase* dungeon) {
    // At full fade the dungeon plays at 0.33 of its volume and half its pitch. These factors are
    // set before the audio check, so they follow the fade even when no audio device is available.
    const f32 f = Fade();
    if (dungeon) {
        dungeon->m_SoundVolumeFactor = 1.0f - 0.67f * f;
        dungeon->m_SoundPitchFactor = 1.0f - 0.5f * f;
    }
    if (!Vek::Audio::IsAvailable()) return;
    // The loop is fetched on the first update that needs it, which also covers a loaded stun,
    // since the sound is not saved. The volume line below then makes the loop follow the fade.
    if (!m_LoopSound) {
        Vek::Object* res = Vek::SoundManager::Get()->GetResource(VekString("sound_kry\\pl_stun_loop.ogg"), true);
        m_LoopSound = Vek::VekCast<Vek::Sound>(res);
        if (res) res->Release();
        if (m_LoopSound) m_LoopChannel = m_LoopSound->Play(f, 0, true);
    }
    if (m_LoopSound && m_LoopChannel >= 0) m_LoopSound->SetInstanceVolume(f, u32(m_LoopChannel));
}

void KryStunObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    const f32 dt = f32(vdt);
    const f32 frame = dungeon && dungeon->m_LastScaledDt > 0 ? dungeon->m_LastScaledDt : dt;
    // Two clocks run here: the elapsed time, which drives the animation and fade-in, takes the
    // dungeon's last scaled step when there is one, while the countdown below takes the step
    // passed in.
    m_Elapsed += frame;
    if (m_IsHero) UpdateHeroEffect(dungeon);
    if (!dungeon) return;
    if (KryDungObj* target = m_Target.Get()) {
        const f32 dx = target->m_X - m_X, dy = target->m_Y - m_Y;
        // Follows the creature through the dungeon's MoveObject, and only while in the grid;
        // offsets of 0.1 or less (squared) are ignored.
        if (dx * dx + dy * dy > 0.1f && IsInGrid()) dungeon->MoveObject(this, dx, dy);
    }
    // Negative means held, so no time is taken off. Nothing touches the object after its removal.
    if (m_Remaining >= 0) {
        m_Remaining -= dt;
        if (m_Remaining <= 0) dungeon->RemoveObject(this, 0);
    }
}

void KryStunObj::DrawAt(KryDungeonBase* dungeon, f32 x) {
    Vek::Texture* tex = dungeon ? dungeon->m_DungeonTexture.Get() : nullptr;
    if (!tex) return;
    const f32 f = Fade() - 1.0f;
    // An overshooting ease: fade 0 gives size 0, fade 0.5 gives about 1.09 and fade 1 gives
    // exactly 1, so the stars pop slightly too large before settling, and do the same in reverse
    // on leaving.
    const f32 size = m_StarScale * (f * f * (2.70158f * f + 1.70158f) + 1.0f);
    // Nineteen frames from 332 to 350 at 24 a second: after 1 s, 24 % 19 = 5 gives frame 337. The
    // elapsed time must not be negative, or the remainder would be too.
    const u32 frame = 332 + u32(s32(24.0f * m_Elapsed) % 19);
    tex->DrawSprite(x + m_StarsX, m_Y / VerticalScale(dungeon) + m_StarsY, frame, 0, size, size, 0, Vek::Color(0xFFFFFFFFu));
}

// Tilts and squashes about the pivot by moving it to the origin and back, so the four calls must
// keep their order. The quarter-turn shift in the second sine puts the squash out of step with the
// tilt; at full strength and scale 1 the height swings between 0.9 and 1. The transforms are still
// in force on return.
void KryStunObj::PushWobble(f32 pivotX, f32 pivotY, f32 scale) const {
    const f32 g = KryObj::EaseInOut2(2.0f * std::clamp(Fade(), 0.0f, 1.0f)) * scale;
    const f32 e = m_Elapsed;
    Vek::Graphics::TranslateTransform(-pivotX, -pivotY);
    Vek::Graphics::RotateTransform(0, 0, 0.1f * g * std::sin(6.0f * e));
    Vek::Graphics::ScaleTransform(1.0f, 1.0f - 0.05f * g + 0.05f * g * std::sin(6.0f * e + 1.5707964f));
    Vek::Graphics::TranslateTransform(pivotX, pivotY);
}

// The order of the fields is the save format. The range check runs only after they were read or
// written without error. It lets the remaining time be negative, as a held stun has it, and keeps
// the elapsed time within what DrawAt's frame arithmetic can take.
bool KryStunObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon) || !KryObj::SerializeRef(ser, dungeon, m_Target)) return false;
    Vek::BlockIO io(ser);
    // The stars' frame is the elapsed time in 24ths of a second, as a whole number.
    return io.F32(m_StarsX).F32(m_StarsY).F32(m_StarScale).F32(m_Elapsed).F32(m_Remaining).Bool(m_IsHero).Ok() &&
           KrySavedRange(io.Loading(), "KryStunObj::Serialize")
               .Place("stars x", m_StarsX)
               .Place("stars y", m_StarsY)
               .Real("star scale", m_StarScale, -100.0f, 100.0f)
               .Real("elapsed", m_Elapsed, 0, 1.0e6f)
               .Real("time left", m_Remaining, -1.0e6f, 60.0f)
               .Ok();
}

// ---- the stun's catching game ------------------------------------------------------------

KryStunLayer::KryStunLayer(const VekString& name, u32 starCount) : Vek::AppObject(name) {
    m_ColorA = BrightTint();
    m_ColorB = BrightTint();
    m_Cursor = {ScreenW() / 2, (ScreenH() - 140.0f) / 2};
    Vek::Texture* t = Vek::TextureManager::Get()->GetResource(VekString("textures\\dungeon.tex"), true);
    m_Texture = t;
    if (t) t->Release();
    m_Stars.resize(starCount);
    // Random seeds give every star its own path, pace and size. The delay staggers them by a
    // quarter second: star 0 is out at once, star 4 after one second.
    for (u32 k = 0; k < starCount; ++k) {
        Star& s = m_Stars[k];
        const f32 u1 = KryObj::Draw01(), u2 = KryObj::Draw01(), u3 = KryObj::Draw01();
        const f32 u4 = KryObj::Draw01(), u5 = KryObj::Draw01();
        s.m_NoiseZ = 200.0f * u1 - 100.0f;
        s.m_NoiseY = 200.0f * u2 - 100.0f;
        s.m_Phase = 200.0f * u3 - 100.0f;
        s.m_AngularSpeed = 0.75f + 0.5f * u4;
        s.m_Size = 0.8f + 0.4f * u5;
        s.m_Delay = -0.25f * f32(k);
        s.m_Trail = KryObj::MakeEffect("effects\\stun_trails.vek");
    }
}

KryStunLayer::~KryStunLayer() {
    // Pairs with the call in Update that switches the same hook on at every step.
    if (auto stun = KryGetGameHooks().m_PeripheralStun) stun(false);
}

void KryStunLayer::Show(u32 stars) {
    // While a layer is up, another call changes nothing, and its star count is dropped.
    if (Get()) return;
    Vek::RefPtr<KryStunLayer> layer(new KryStunLayer(VekString("stun"), stars));
    if (!KryCollect::InsertIntoHud(layer.Get())) Vek::Log(Vek::kLogWarning, "KryStunLayer::Show -> no interface layer");
}

void KryStunLayer::CatchAll() {
    if (KryStunLayer* layer = Get()) layer->CaptureFreeStars();
}

// Null without a dungeon or a hero's stun; callers must check. If several match, the last one
// visited is returned.
KryStunObj* KryStunLayer::HeroStun() {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    KryStunObj* found = nullptr;
    if (dungeon)
        dungeon->ForEachObject([&](KryDungObj* o) {
            if (auto* s = Vek::VekCast<KryStunObj>(o); s && s->m_IsHero) found = s;
        });
    return found;
}

// The place depends only on the star's seeds and the time passed in, so Update's hit test and
// Render agree without storing a position. Noise moves the radius between about 100 and 850, and
// the height is flattened to 0.6 of that.
Vek::Point2D_f32 KryStunLayer::GetStarPosition(const Star& star, f32 elapsed) const {
    const f32 t = elapsed + star.m_Delay;
    const Vek::Point2D_f32 c{ScreenW() / 2, (ScreenH() - 150.0f) / 2};
    f32 r = (Vek::PerlinNoise3D(0.25f * t + star.m_Phase, 0.25f * star.m_NoiseY, 0.25f * star.m_NoiseZ) + 1.0f) * 0.5f *
                750.0f +
            100.0f;
    // For its first three seconds a star comes in from farther out, the extra distance easing from
    // 1000 down to nothing.
    if (t < 3.0f) r += 1000.0f * KryObj::EaseInOut2(2.0f * (1.0f - t / 3.0f));
    const f32 a = star.m_AngularSpeed * t + star.m_Phase;
    return {c.m_X + r * std::sin(a), c.m_Y + 0.6f * r * std::cos(a)};
}

// Counts the caught stars, so callers must mark theirs first. The factor is one semitone: the
// pitch climbs a step per star and doubles at twelve. The closing sound joins in when the whole
// set is caught.
s32 KryStunLayer::PlayCaptureSounds() {
    s32 n = 0;
    for (const Star& s : m_Stars) n += s.m_Capture >= 0 ? 1 : 0;
    const f32 pitch = std::pow(1.0594631f, f32(n));
    KryObj::PlaySound("sound_kry\\pl_stun_star.ogg", 1.0f, pitch);
    if (n == s32(m_Stars.size())) KryObj::PlaySound("sound_kry\\pl_stun_end.ogg", 1.0f, pitch);
    return n;
}

void KryStunLayer::CatchStar(Star& star, Vek::Point2D_f32 at) {
    star.m_Capture = 0;
    PlayCaptureSounds();
    Vek::RefPtr<Vek::EffectInstObj> fx(
        Vek::EffectManager::Get()->CreateObjInstance(VekString("effects\\stun_star_captured.vek"), VekString("captured"),
                                                     at.m_X, at.m_Y, 0, true, false));
    // A missing effect costs only the visual; the star is already marked as caught.
    if (!fx) {
        Vek::Log(Vek::kLogWarning, "EffectManager::CreateObjInstance -> Could not load effect: %s",
                 "effects\\stun_star_captured.vek");
        return;
    }
    KryCollect::InsertIntoHud(fx.Get());
}

// Takes the stars that are out and free, with one sound for the lot. Those still waiting out their
// delay are left alone: at 0.6 s, stars 0 to 2 are taken and star 3 is not.
s32 KryStunLayer::CaptureFreeStars() {
    bool any = false;
    for (Star& s : m_Stars)
        if (m_Elapsed + s.m_Delay >= 0 && s.m_Capture < 0) {
            s.m_Capture = 0;
            any = true;
        }
    return any ? PlayCaptureSounds() : s32(m_Stars.size());
}

bool KryStunLayer::Update(VekTime vdt) {
    f32 dt = f32(vdt);
    if (auto stun = KryGetGameHooks().m_PeripheralStun) stun(true);
    // The catching stands while the level stands in a cinematic.
    if (KryDungeon* level = KryDungeon::Get(); level && level->m_CinematicMode) dt = 0;
    m_Elapsed += dt;
    m_WavePhase += m_WaveSpeed * dt;
    m_WaveSpeed = std::max(1.0f, m_WaveSpeed - 0.25f * dt);
    m_ColorPhase += dt;
    // The old target becomes the new start, so the tint has no jump, and subtracting 1 instead of
    // zeroing keeps the overshoot in step.
    if (m_ColorPhase > 1.0f) {
        m_ColorA = m_ColorB;
        m_ColorPhase -= 1.0f;
        m_ColorB = BrightTint();
    }
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    KryvaneGame* game = KryObj::Game();
    const s32 padMode = game ? game->GetPadControlMode() : 0;
    if (padMode > 0 && input.m_ActiveController) {
        const Vek::VekController* pad = input.m_ActiveController;
        m_Cursor.m_X = std::clamp(m_Cursor.m_X + pad->m_LeftStickX * 900.0f * dt, 0.0f, ScreenW());
        // Subtracted because pushing the stick up must lower the screen's y.
        m_Cursor.m_Y = std::clamp(m_Cursor.m_Y - pad->m_LeftStickY * 900.0f * dt, 0.0f, ScreenH() - 140.0f);
    }
    const Vek::Point2D_f32 pointer =
        padMode >= 2 ? m_Cursor : Vek::Point2D_f32{f32(input.m_CursorX), f32(input.m_CursorY)};
    s32 left = 0;
    for (Star& s : m_Stars) {
        const Vek::Point2D_f32 p = GetStarPosition(s, m_Elapsed);
        if (s.m_Trail && s.m_Capture < 1.0f) KryObj::StepEffect(s.m_Trail.get(), dt, p.m_X, p.m_Y);
        // A capture value below 0 is a free star, 0 to 1 is the quarter second of vanishing, and 1
        // is gone.
        if (s.m_Capture >= 0 && s.m_Capture < 1.0f) s.m_Capture = std::min(1.0f, s.m_Capture + 4.0f * dt);
        if (m_Elapsed + s.m_Delay < 0 || s.m_Capture >= 0) continue;
        const f32 dx = pointer.m_X - p.m_X, dy = pointer.m_Y - p.m_Y;
        // Caught within 90 units of the pointer. A zero step, as in a cinematic, catches nothing
        // even with the pointer resting on a star.
        if (dt > 0 && dx * dx + dy * dy < 8100.0f) {
            CatchStar(s, p);
            continue;
        }
        ++left;
    }
    KryStunObj* stun = HeroStun();
    if (left > 0) {
        m_Presence = std::min(1.0f, m_Presence + 2.0f * dt);
        // Kept below zero so the stun's own Update does not count it down: three stars left gives
        // -3.1.
        if (stun) stun->m_Remaining = -(f32(left) + 0.1f);
        return true;
    }
    m_Presence -= 2.0f * dt;
    if (m_Presence <= 0) {
        // Half a second is just the length of the stun's fade-out. A stun already closer to its
        // end is not prolonged.
        if (stun && (stun->m_Remaining > 0.5f || stun->m_Remaining < 0)) stun->m_Remaining = 0.5f;
        // Removal may drop the last other reference, so this one keeps the layer alive until the
        // call has returned. No member may be used after this block.
        Vek::RefPtr<KryStunLayer> hold(this);
        RemoveFromParents();
    }
    return true;
}

void KryStunLayer::DrawTip() const {
    const KryGameHooks& hooks = KryGetGameHooks();
    Vek::IGUIDrawer* drawer = hooks.m_GameDrawer ? hooks.m_GameDrawer() : nullptr;
    if (!drawer) drawer = Vek::IGUIDrawer::GetCurrent();
    Vek::Font* font = drawer ? drawer->GetFont(1) : nullptr;
    if (!font) return;
    const f32 e = m_Elapsed;
    f32 alpha = 0, reveal = 1, size = 1;
    if (e >= 1.0f && e < 1.5f) {
        alpha = 1;
        reveal = KryObj::EaseInOut2(2.0f * (e - 1.0f) / 0.5f * 0.5f);
    } else if (e >= 1.5f && e < 4.0f) {
        alpha = 1;
    } else if (e >= 4.0f && e < 5.0f) {
        alpha = KryObj::EaseInOut2(2.0f * (5.0f - e));
        size = 1.0f + KryObj::EaseInOut2(2.0f * (e - 4.0f));
    }
    // Ties the tip to the layer's own fade, so it cannot outlast it.
    alpha *= KryObj::EaseInOut2(2.0f * m_Presence);
    if (alpha <= 0) return;
    const f32 w = ScreenW(), h = ScreenH();
    font->RenderTextInRectScaleFade({w / 4, h / 4, 3 * w / 4, 3 * h / 4}, 0, 22, KryObj::Text("dung_stun_tip").c_str(),
                                    1.5f * size, std::clamp(reveal, 0.0f, 1.0f), 4,
                                    Vek::Color(0xFFFFFFFFu).ScaleAlpha(alpha));
}

bool KryStunLayer::Render(VekTime) {
    const f32 a = KryObj::EaseInOut2(2.0f * m_Presence);
    const f32 b = KryObj::EaseInOut2(2.0f * m_ColorPhase);
    const Vek::Color tint = m_ColorA.Lerp(m_ColorB, b);
    Vek::Graphics::SetTexture(nullptr);
    // The tint's own alpha is masked off and replaced by one that follows the presence, up to 128,
    // about half opaque.
    Vek::Graphics::DrawRect(0, 0, ScreenW(), ScreenH(), 0, (tint.m_Value & 0x00FFFFFFu) | (u32(128.0f * a) << 24));
    KryCharacter* c = KryObj::Character();
    if (!c || c->m_Statistics[2] <= 3) DrawTip();
    if (!m_Texture) return true;
    for (Star& s : m_Stars) {
        if (m_Elapsed + s.m_Delay < 0 || s.m_Capture >= 1.0f) continue;
        const Vek::Point2D_f32 p = GetStarPosition(s, m_Elapsed);
        if (s.m_Trail) s.m_Trail->FlushPendingUpdate(0, p.m_X, p.m_Y, 0, 1.0f);
        // A caught star shrinks along the ease run backwards as its capture value goes from 0 to
        // 1.
        const f32 size = s.m_Size * (s.m_Capture >= 0 ? KryObj::EaseOutBack(1.0f - s.m_Capture) : 1.0f);
        m_Texture->DrawSprite(p.m_X, p.m_Y, 351, 0, size, size, 0, Vek::Color(0xFFFFFFFFu));
        Vek::Graphics::SetBlendMode(2);
        m_Texture->DrawSprite(p.m_X, p.m_Y, 352, 0, 4.0f * size, 4.0f * size, 0, Vek::Color(0x80FFFFFFu));
        // Back to mode 1, or the next star's own sprite would be drawn with the halo's blending.
        Vek::Graphics::SetBlendMode(1);
    }
    KryvaneGame* game = KryObj::Game();
    // The same condition as in Update for using the pad's cursor, so the ring appears just when it
    // marks the point that catches stars.
    if (game && game->GetPadControlMode() >= 2) {
        Vek::Graphics::SetTexture(nullptr);
        Vek::Graphics::DrawRingClosed(m_Cursor.m_X, m_Cursor.m_Y, 0, 30.0f, 40.0f, 0x00FF00u | (u32(255.0f * a) << 24),
                                      0x00FF00u | (u32(255.0f * a) << 24), 1.0f);
    }
    return true;
}
