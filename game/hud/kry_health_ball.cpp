/*
 * Runs and draws the health orb. Update reads hit points, poison and antidote from the character
 * and turns them into levels, phases and clocks, which Render then draws. Liquid levels are
 * measured downwards, so 0 is a full orb and larger numbers are emptier. Five layers of liquid
 * spring towards targets 35 apart, and each owns the souls that drift in it. Maximum health must
 * be taken over before current health, and the changed flag is cleared only after the layers have
 * read it.
 */
#include "game/hud/kry_health_ball.h"

#include "engine/core/object/property.h"
#include "engine/core/root/allocator.h"
#include "engine/core/root/easing.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/effect_instance.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_util.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/lum_shared_render_target.h"
#include "game/gui/kry_icon_helper.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "game/hud/kry_hud_windows.h"
#include "launcher/core/lum_app.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

using namespace KryHud;

namespace {

void RegisterHealthBallProps(Vek::CppClass* c) {
    using H = KryGUIHealthBall;
    c->AddValueProperty(Vek::MakeGetSetProp<&H::GetOffset, &H::SetOffset>("Offset"));
    c->AddFunctionProperty(new Vek::FunctionProperty<H>("AddExtraPoint", &H::AddExtraPointProp));
    c->AddFunctionProperty(new Vek::FunctionProperty<H>("CommitPoints", &H::CommitPointsProp));
}

Vek::Allocator<KryOrbSoul, 32>& SoulPool() {
    // Built on first use and shared by all souls. operator new ignores the size it is given, so a
    // larger type derived from the soul would not fit the pool's blocks.
    static Vek::Allocator<KryOrbSoul, 32> pool;
    return pool;
}

f32 Rand01() { return Vek::GetRandomEngine().NextFloat01(); }
f32 RandRange(f32 a, f32 b) { return a + (b - a) * Rand01(); }

constexpr f32 k2Pi = 2 * kPi;
// The card ids the ball reads, and the poison bolt's missile kind.
constexpr u32 kAntidoteCard = 5, kCorruptedRingCard = 14;
constexpr u8 kPoisonBolt = 22;

// A spring step of the liquid level, fourth-order Runge-Kutta over 0.01 s.
void SpringLevel(f32& level, f32& velocity, f32 target, f32 k, f32 c, f32 dt) {
    // Long frames are cut into steps of 0.01 s, since a stiff spring can diverge over one long
    // step: 0.025 s runs as 0.01, 0.01 and 0.005. Within a step the damping keeps the value of the
    // starting velocity, and only the pull towards the target is worked out anew for the four
    // stages.
    auto step = [&](f32 h) {
        const f32 damping = c * velocity;
        auto acc = [&](f32 x) { return (target - x) * k - damping; };
        const f32 x0 = level, v0 = velocity;
        const f32 k1x = v0, k1v = acc(x0);
        const f32 k2x = v0 + 0.5f * h * k1v, k2v = acc(x0 + 0.5f * h * k1x);
        const f32 k3x = v0 + 0.5f * h * k2v, k3v = acc(x0 + 0.5f * h * k2x);
        const f32 k4x = v0 + h * k3v, k4v = acc(x0 + h * k3x);
        level = x0 + h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
        velocity = v0 + h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
    };
    while (dt > 0.01f) {
        step(0.01f);
        dt -= 0.01f;
    }
    if (dt > 0) step(dt);
}

// Runs from 0 at u = 0 to 1 at u = 1 and overshoots on the way: u = 0.5 gives about 1.09. Badges
// and wings scaled by it swell slightly past their final size before settling.
f32 EaseOutBackU(f32 u) { return 1 + 2.70158f * (u - 1) * (u - 1) * (u - 1) + 1.70158f * (u - 1) * (u - 1); }

}  // namespace

VEK_IMPLEMENT_CLASS(KryGUIHealthBall, "KryGUIHealthBall",
                    Vek::ClassSpec<KryGUIHealthBall>().ByName().Props(&RegisterHealthBallProps).Base<KryGUIBall>())

// ---- souls ------------------------------------------------------------------------------------

void* KryOrbSoul::operator new(size_t) { return SoulPool().Allocate(); }

void KryOrbSoul::operator delete(void* p) { SoulPool().Free(p); }

void KryOrbSoul::Update(f32 dt, f32 level, f32 remaining) {
    // The height is rebuilt from the angle on every call, so the offsets added in the cases below
    // don't pile up. m_X does accumulate. States: 0 drops in, 1 fades in, 2 drifts, 3 fades out, 4
    // shrinks away after a delay, 5 is finished and is deleted by the layer.
    m_Y = m_Amplitude * std::sin(m_Angle) + m_BaseHeight;
    switch (m_State) {
        case 0:
            m_Angle += dt;
            if (m_Angle >= k2Pi) m_Angle = 0;
            m_Timer += dt;
            // The soul is drawn relative to the moving surface. Adding the distance the surface
            // still has to go keeps it at its place under the final level, while subtracting the
            // rise lifts it above that place.
            m_Y = m_Y - m_Rise + remaining;
            if (m_Timer > 0) {
                // m_Fade serves here as the progress of the drop, from 0.5 s to 1.5 s on the
                // timer. The elastic curve gives back the rise taken off above: with a rise of 30
                // the soul starts 30 higher and ends at its base height.
                if (m_Timer >= 0.5f) m_Fade = std::min(1.0f, m_Fade + dt);
                // Stored before the drop is added, so the flash that Render draws stays where the
                // soul appeared instead of falling with it.
                m_BirthHeight = m_Y;
                if (m_Timer >= 1.5f) {
                    m_Fade = 1;
                    m_State = 2;
                }
                m_Y += Vek::EaseOutElastic(m_Fade) * m_Rise;
            }
            break;
        case 1:
            m_Fade += dt / 3;
            if (m_Fade >= 1) {
                m_Fade = 1;
                m_State = 2;
            }
            // A soul fading in starts 40 lower and floats up to its height over three seconds;
            // state 3 sinks by the same 40 as it fades out.
            m_Y += 40 * Vek::EaseInOutQuad(1 - m_Fade);
            m_X += m_XSpeed * dt;
            break;
        case 2:
            m_Angle += dt;
            // One lap of the angle takes about 6.28 s. The angle starts at random, so the first
            // lap is usually shorter: three loops last between two and three full laps.
            if (m_Angle >= k2Pi) {
                m_Angle = 0;
                if (--m_Loops <= 0) m_State = 3;
            }
            m_Fade = 1;
            m_X += m_XSpeed * dt;
            break;
        case 3:
            m_Angle += dt;
            m_Fade -= dt / 3;
            if (m_Fade <= 0) {
                m_Fade = 0;
                m_State = 5;
            }
            m_Y += 40 * (1 - m_Fade);
            m_X += m_XSpeed * dt;
            break;
        case 4:
            // The timer is a waiting time here. Once it is below zero, the soul shrinks along the
            // elastic curve for as long as m_Fade takes to reach 0, one second from full.
            m_Timer -= dt;
            if (m_Timer < 0) {
                m_Fade -= dt;
                if (m_Fade <= 0) {
                    m_Fade = 0;
                    m_State = 5;
                }
                m_Scale = Vek::EaseOutElastic(std::max(0.0f, m_Fade)) * m_BaseScale;
            }
            break;
        default: break;
    }
    m_Y = std::min(m_Y, 55.0f);
    // Level 80 is the middle of the orb, and 8000 is the square of a radius of about 89.4. A soul
    // leaving on the right reappears mirrored on the left: at level 60 and height 20, x = 90 gives
    // 8100 and becomes -90. The test for x >= 0 keeps it from being thrown back at once.
    if (m_State != 0 && m_X >= 0 && (level - 80 + m_Y) * (level - 80 + m_Y) + m_X * m_X >= 8000) m_X = -m_X;
}

void KryOrbSoul::Render(Vek::Texture* t) const {
    if (!t || m_State == 5) return;
    // Souls darken with depth: full brightness down to 20 below the surface, and about 143 of 255
    // at 55, the deepest Update allows.
    const f32 g = std::clamp((1 - std::max(0.0f, m_Y - 20) / 80) * 255, 0.0f, 255.0f);
    f32 alpha = m_Fade;
    // In state 0 m_Fade holds the progress of the drop, so the opacity comes from the timer
    // instead: nothing while it is negative, full from 0.5 s on.
    if (m_State == 0) alpha = m_Timer <= 0.5f ? 2 * std::max(0.0f, m_Timer) : 1.0f;
    if (m_State == 1 || m_State == 3) alpha = m_Fade;
    const u32 gg = u32(g);
    const u32 color = (u32(std::clamp(alpha, 0.0f, 1.0f) * 255) << 24) | (gg << 16) | (gg << 8) | gg;
    t->DrawSprite(m_X, m_Y, m_Sprite, 0, m_Scale, m_Scale, 0, Vek::Color(color));
    if (m_State == 0 && m_Timer > 0 && m_Timer <= 1.5f) {
        // The flash brightens and turns from -30 degrees to upright in the first half second,
        // holds until 1 s and is gone at 1.5 s, when the soul changes to state 2.
        const f32 a = std::min(1.0f, 2 * m_Timer);
        const f32 b = m_Timer < 1 ? 1.0f : 1 - std::max(0.0f, 2 * (m_Timer - 1));
        const f32 r = (1 - a) * (-kPi / 6);
        BlendAdditive();
        t->DrawSprite(m_X, m_BirthHeight, 343, r, 1 + 0.2f * (1 - r), 1 + 0.2f * (1 - r), 0,
                      White(a * Vek::EaseInOutQuad(b)));
        // The souls drawn next expect normal blending, so the additive mode must not outlast the
        // flash.
        BlendAlpha();
    }
}

// ---- layers ----------------------------------------------------------------------------------

KryOrbLayer::KryOrbLayer(u32 sprite) : m_WaveAngle(Rand01() * k2Pi), m_Sprite(sprite) { m_Souls.reserve(15); }

KryOrbLayer::~KryOrbLayer() {
    // The layer owns its souls through raw pointers; deleting them hands their blocks back to the
    // pool.
    for (KryOrbSoul* s : m_Souls) delete s;
}

u32 KryOrbLayer::CountLiving() const {
    u32 n = 0;
    for (const KryOrbSoul* s : m_Souls) n += s->IsLiving() ? 1 : 0;
    return n;
}

void KryOrbLayer::Update(f32 dt, Vek::Texture* texture) {
    m_Delay = std::max(0.0f, m_Delay - dt);
    if (m_Delay == 0) {
        // The bigger the jump, the stiffer and more damped the spring. A move from 0 to 80 gives m
        // = 0.5, hence stiffness 500 and damping 18.35; a tiny one gets 100 and 3 and swings
        // longer. m_StartLevel must therefore hold the level from before the change.
        f32 m = std::fabs(m_Target - m_StartLevel) / 160;
        if (m <= 0.001f) m = 0;
        SpringLevel(m_Level, m_Velocity, m_Target, 100 + 800 * m, 3 + 30.7f * m, dt);
    }
    const Vek::SpriteEntry* e = texture ? texture->GetSprite(m_Sprite) : nullptr;
    const f32 width = e ? f32(e->Width()) : 256.0f;
    m_Scroll += m_SpeedFactor * 10 * dt;
    // Render draws two copies one sprite width apart, so jumping back to 0 after a full width
    // doesn't show. 256 stands in for the width when the sprite is missing.
    if (m_Scroll > width) m_Scroll = 0;
    m_WaveAngle += dt;
    if (m_WaveAngle >= k2Pi) m_WaveAngle = 0;
    f32 remaining = m_Target - m_Level;
    if (std::fabs(remaining) <= 0.001f) remaining = 0;
    for (size_t i = 0; i < m_Souls.size();) {
        KryOrbSoul* s = m_Souls[i];
        s->Update(dt, m_Level, remaining);
        // After an erase the next soul has moved into slot i, so the index advances only when
        // nothing was removed.
        if (s->m_State == 5) {
            delete s;
            m_Souls.erase(m_Souls.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
}

f32 KryOrbLayer::Top() const { return m_Level + 2 * std::sin(m_WaveAngle); }

namespace {

// The liquid of the upper layers is opaque across its width from this
// row of its sprite down; what the filtering at its rim reaches is two
// rows more.
constexpr u32 kLiquidSprite = 213;
constexpr f32 kLiquidOpaqueFrom = 3 + 2;
}  // namespace

f32 KryOrbLayer::RowsShownUnder(const KryOrbLayer& next, f32 h, f32 bottom) const {
    const f32 top = Top(), nextTop = next.Top();
    // The next layer covers the width (its copies scroll within it) and
    // reaches down past what shows of this one.
    if (next.m_Sprite != kLiquidSprite || nextTop + h - 2 < std::min(top + h, bottom)) return h;
    // Example: a top at 50 and the next at 85 leave 85 + 5 - 50 = 40 rows to draw. If the spring
    // carries the next layer far enough above this one, the result is clamped to 0 and nothing is
    // drawn.
    return std::clamp(nextTop + kLiquidOpaqueFrom - top, 0.0f, h);
}

void KryOrbLayer::Render(Vek::Texture* t, bool poisoned, bool chilled, Vek::Color freezeConstant, f32 rows,
                         const Vek::ClipRect* within) const {
    if (!t) return;
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    // Moves the origin to the surface of the layer, so the souls below are placed by their depth
    // and ride along with the bobbing.
    Vek::Graphics::TranslateTransform(128, Top());
    Vek::Color c(0xFFFFFFFFu);
    if (poisoned) {
        Vek::Graphics::SetTextureCombineMode(2);
        Vek::Graphics::SetTextureConstantColor(0x00008000);
        c = Vek::Color(0xFF00FF00u);
    }
    const Vek::SpriteEntry* e = t->GetSprite(m_Sprite);
    const f32 width = e ? f32(e->Width()) : 256.0f;
    for (const f32 x : {m_Scroll, m_Scroll - width}) DrawSpriteTopRows(t, x, m_Sprite, rows, c, within);
    // The green tint is meant for the liquid alone and is taken back before the souls are drawn.
    // With chill the combine mode stays on and gets the frost's constant again; otherwise it
    // returns to mode 1.
    if (poisoned) {
        if (chilled) {
            Vek::Graphics::SetTextureConstantColor(freezeConstant.m_Value);
        } else {
            Vek::Graphics::SetTextureCombineMode(1);
        }
    }
    for (const KryOrbSoul* s : m_Souls) s->Render(t);
    Vek::Graphics::SetTransform(saved);
}

// ---- the orb -------------------------------------------------------------------------------

KryGUIHealthBall::KryGUIHealthBall(const VekString& name) : KryGUIBall(name) {
    m_Font = DrawerFont(9);
    m_GuiTexture = LoadTexture("textures\\gui_kry.tex");
    m_EffectsTexture = LoadTexture("textures\\effects.tex");
    m_NumberFont = DrawerFont(6);
    SetUpOrbEffects("health");
    m_LargeEyes.Load("effects\\health_demon_eyes_large_endless_fx.vek", false);
    m_Poison.Load("effects\\health_demon_poison_endless_fx.vek", false);
    m_PoisonCrushed.Load("effects\\poison_crushed.vek", false);
    m_PoisonCured.Load("effects\\poison_cured_flare.vek", false);
    m_Divine.Load("effects\\health_demon_divine_fx.vek", false);
    // Later layers are drawn over earlier ones. UpdateSouls picks a layer with a random number
    // below 5, so that number must follow any change of the count here.
    for (u32 i = 0; i < 5; ++i) m_Layers.push_back(std::make_unique<KryOrbLayer>(i == 0 ? 212 : 213));
}

KryGUIHealthBall::~KryGUIHealthBall() = default;

Vek::Point2D_f32 KryGUIHealthBall::GetOrbCentre() const {
    // On a narrow screen the orb moves left by a quarter of the width missing to 1920: 1280 pixels
    // give a shift of 160. Update sets m_Wide before it asks for the centre.
    const s32 shift = m_Wide ? 0 : (1920 - s32(ScreenW())) / 4;
    return {m_Offset.m_X - f32(shift), f32(UsableHeight()) - m_Offset.m_Y};
}

void KryGUIHealthBall::SetMaxHealth(s32 maximum) {
    // Refusing zero and negative maxima keeps the division below valid.
    if (maximum == m_MaxHealth || maximum <= 0) return;
    m_HealthChanged = true;
    m_HealthGained = std::max(0, maximum - m_MaxHealth);
    m_MaxHealth = maximum;
    m_ShownHealth = std::min(m_ShownHealth, m_MaxHealth);
    f32 x = (1 - f32(m_ShownHealth) / f32(m_MaxHealth)) * 160;
    for (auto& layer : m_Layers) {
        const f32 l = std::min(x, 160.0f);
        // A new maximum puts the liquid in place at once, without a swing. With 50 of 100 the
        // layers stand at 80, 115, 150, 160 and 160. The changed flag then makes Update set the
        // spring targets in the same frame.
        layer->m_Level = layer->m_Target = layer->m_StartLevel = l;
        x += 35;
    }
}

u32 KryGUIHealthBall::CountLivingSouls() const {
    u32 n = 0;
    for (const auto& l : m_Layers) n += l->CountLiving();
    return n;
}

void KryGUIHealthBall::AddSoul(KryOrbLayer& layer, s32 kind) {
    const f32 D = std::fabs(std::min(layer.m_Level + 20, 160.0f) - 80) / 80 * 90;
    const f32 d = kind == 0 ? 0.8f * D : D;
    f32 x = RandRange(-d, d);
    const Vek::SpriteEntry* e = m_GuiTexture ? m_GuiTexture->GetSprite(207) : nullptr;
    const f32 half = e ? f32(e->Width()) / 2 : 10.0f;
    bool placed = false;
    // Slides left in steps of 3, wrapping at the edge, until no soul of this layer is closer than
    // half a sprite. After twenty failures it takes a random place, so a crowded layer still gets
    // its soul.
    for (s32 tries = 0; tries < 20; ++tries) {
        bool close = false;
        for (const KryOrbSoul* s : layer.m_Souls) close |= std::fabs(s->m_X - x) < half;
        x -= 3;
        if (x < -d) x = d;
        if (!close) {
            placed = true;
            break;
        }
    }
    if (!placed) x = RandRange(-D, D);
    KryOrbSoul* s = new KryOrbSoul;
    s->m_Angle = Rand01() * k2Pi;
    s->m_Amplitude = RandRange(5, 10);
    s->m_BaseHeight = RandRange(12, 35);
    s->m_Loops = 2 + s32(Vek::GetRandomEngine().NextBelow(4));
    s->m_Scale = s->m_BaseScale = RandRange(0.8f, 1.0f);
    s->m_X = x;
    s->m_State = kind;
    if (kind == 0) {
        // A negative timer delays the drop by up to a second, so that souls gained together don't
        // fall as one.
        s->m_Timer = -Rand01();
        s->m_BaseHeight = 5 + f32(Vek::GetRandomEngine().Next() % 28);
        s->m_Rise = 20 + Rand01() * 25;
    }
    layer.m_Souls.push_back(s);
}

void KryGUIHealthBall::UpdateSouls(s32 n) {
    s32 sum = s32(CountLivingSouls());
    // Fifteen souls for each of the n filled layers, but no more than one per point of health and
    // never above 75.
    const s32 wanted = 15 * n, cap = std::min(m_ShownHealth, 75);
    auto pickLiving = [&]() -> KryOrbSoul* {
        const u32 total = CountLivingSouls();
        if (!total) return nullptr;
        u32 k = Vek::GetRandomEngine().NextBelow(total);
        for (auto& l : m_Layers)
            for (KryOrbSoul* s : l->m_Souls)
                if (s->IsLiving() && k-- == 0) return s;
        return nullptr;
    };
    if (m_HealthGained > 0) {
        // Makes room for the gained points by letting older souls fade out. With 60 wanted, a cap
        // of 60, 58 present and 10 gained, p starts at 2, so eight souls are sent to state 3. That
        // leaves 50, and ten new ones can drop in.
        s32 p = std::min(wanted - sum, cap - sum);
        while (p < m_HealthGained && sum > 0) {
            if (KryOrbSoul* s = pickLiving()) s->m_State = 3;
            --sum;
            ++p;
        }
    }
    while (sum > cap) {
        KryOrbSoul* s = pickLiving();
        if (!s) break;
        s->m_State = 4;
        // Spreads the removals over up to 0.3 s so the lost souls don't all vanish in the same
        // frame.
        s->m_Timer = Rand01() * 0.3f;
        --sum;
    }
    bool rising = false;
    if (sum < cap)
        while (sum < wanted && sum < cap) {
            u32 index = Vek::GetRandomEngine().NextBelow(5);
            // Picks beyond the filled layers fall to the last filled one. With n = 2, layer 1
            // takes four of the five possible numbers.
            if (index >= u32(n)) index = u32(std::max(0, n - 1));
            s32 kind = 1;
            if (m_HealthGained > 0) {
                // Each gained point pays for one soul that drops in; once they are used up, souls
                // simply fade in. The sound plays once for the whole batch.
                --m_HealthGained;
                kind = 0;
                rising = true;
            }
            AddSoul(*m_Layers[index], kind);
            ++sum;
        }
    if (rising) PlaySound("sound_kry\\pl_mana_life_restore.ogg");
}

bool KryGUIHealthBall::IsCursorOverOrb() const {
    Vek::Root* root = Vek::Root::Get();
    const f32 H = f32(UsableHeight());
    // The orb's body and the narrower crest above it are tested as two rectangles, with separate
    // positions for wide and narrow screens.
    if (m_Wide)
        return root->IsCursorInRect(140, H - 200, 340, H) || root->IsCursorInRect(190, H - 230, 255, H - 200);
    return root->IsCursorInRect(70, H - 200, 240, H) || root->IsCursorInRect(115, H - 230, 170, H - 200);
}

void KryGUIHealthBall::RaiseWings(bool playSound) {
    if (playSound) PlaySound("sound_kry\\orbs_wings_rise.ogg");
    KryGUIBall::RaiseWings(playSound);
    // The crest starts bobbing only from rest. A running bob isn't restarted, and while the
    // poison's wave phase is above zero the crest is left to the poison.
    if (m_CrestPhase < 0 && m_PoisonWavePhase == 0) m_CrestPhase = 0;
}

void KryGUIHealthBall::CurePoison() {
    KryCharacter* ch = Character();
    if (!ch) return;
    // The slotted corrupted ring sends the cured poison out as a ring of
    // poison bolts, one for each whole second of it.
    IKryCard* ring = ch->GetCardById(kCorruptedRingCard);
    KryDungeon* level = KryDungeon::Get();
    auto* player = level ? Vek::VekCast<KryPlayerObj>(level->GetPlayerObj()) : nullptr;
    if (ring && ring->IsReady() && player && ch->m_PoisonTimer >= 1) {
        // The bolts are counted before the timer is cut below. With 9.7 s of poison a ring at
        // level 3 shoots min(8, 9) = 8 bolts. The last argument is 5 for levels up to 2, 10 for
        // level 3 and 15 for level 4.
        const u8 state = KryCharacter::GetCurrentVariantLevel(ring);
        const u32 most = state == 4 ? 12 : state == 3 ? 8 : 6;
        const u32 n = std::min(most, u32(ch->m_PoisonTimer));
        KryCards::ShootMissileRing(level, player, n, kPoisonBolt, 5 * s32(std::max<u8>(state, 2)) - 5);
    }
    // The cure leaves a sliver of poison instead of zero. Without a dungeon the poison update is
    // called right here, with 0.051, the same bound the test uses.
    if (ch->m_PoisonTimer > 0) ch->SetPoisonTime(0.02f);
    if (!DungeonExists() && ch->m_PoisonTimer <= 0.051f && ch->m_PoisonTimer > 0) ch->UpdatePoison(false, 0.051f, false, true);
    m_PoisonCured.Reset(true);
}

void KryGUIHealthBall::StartAntidoteFlight() {
    m_AntidoteAppear = std::make_unique<KryHudEffect>("effects\\antidote_appear_fx.vek", true);
    const Vek::Point2D_f32 c = GetOrbCentre();
    Vek::Point2D_f32 start(ScreenW() / 2, f32(UsableHeight()) / 2);
    if (KryDungeon* level = KryDungeon::Get())
        if (KryDungObj* p = level->GetPlayerObj()) {
            start = level->WorldToScreen(p->m_X, p->m_Y);
            start.m_Y -= 140;
        }
    // The path is kept relative to the orb's centre, so its end is simply (0, 0).
    m_FlightStart = {start.m_X - c.m_X, start.m_Y - c.m_Y};
    m_FlightPos = m_FlightStart;
    m_FlightEnd = {0, 0};
    const f32 hx = (m_FlightEnd.m_X - m_FlightStart.m_X) / 2, hy = (m_FlightEnd.m_Y - m_FlightStart.m_Y) / 2;
    // Control point of the curve. From a start at (500, -300) hx is -250 and hy 150, which gives
    // (0, -500): the bottle climbs well above its start before it comes down to the orb.
    m_FlightControl = {std::max(0.0f, hx - hy), hx + hy - 400};
    m_FlightClock = -1;
    m_FlightGlowPhase = kPi / 2;
}

bool KryGUIHealthBall::Update(VekTime dt) {
    m_Hover = false;
    KryCharacter* ch = Character();
    if (Game() && ch) {
        // The maximum goes first, because a current value above m_MaxHealth is ignored just below.
        // With the old maximum, healing into a raised one would be missed for this frame.
        SetMaxHealth(ch->GetEffectiveMaxHitPoints());
        const s32 current = ch->m_HitPoints;
        if (current <= m_MaxHealth && current != m_ShownHealth) {
            m_HealthGained = std::max(0, current - m_ShownHealth);
            m_ShownHealth = current;
            m_HealthChanged = true;
        }
    }
    m_Wide = IsWideScreen();
    const Vek::Point2D_f32 centre = GetOrbCentre();
    // 3. Poison.
    const f32 poisonTime = ch ? ch->m_PoisonTimer : 0.0f;
    const f32 bottleDelay = ch ? ch->m_PoisonBottleTime : 0.0f;
    if (poisonTime <= 0) {
        m_PoisonEffectAlpha = Fall(m_PoisonEffectAlpha, 2, dt);
        m_HoverGlow = Fall(m_HoverGlow, 2, dt);
        m_PoisonFade = Fall(m_PoisonFade, 2, dt);
        m_PoisonWavePhase = Fall(m_PoisonWavePhase, 2, dt);
        const f32 before = m_BottleLevel;
        m_BottleLevel = Fall(m_BottleLevel, 4, dt);
        // Compares the levels before and after the step, so the crushing effect fires once, in the
        // frame that passes 0.4, not in each frame below it.
        if (before >= 0.4f && m_BottleLevel < 0.4f) {
            m_PoisonCrushed.Reset(true);
            m_Poison.Stop();
        }
        if (m_PulsePhase < 0) m_Eyes.Stop();
        m_LargeEyes.Stop();
    } else {
        m_Eyes.Play();
        m_PoisonFade = Rise(m_PoisonFade, 2, dt);
        m_PoisonWavePhase += kPi * dt;
        const bool out = bottleDelay == 0;
        if (out) {
            // The stopped effect marks the first frame with the bottle out, so the effect and its
            // sound start once. The sound is left out while the lower bar is hidden.
            if (m_Poison.IsStopped()) {
                m_Poison.Reset(true);
                KryGUILowerBar* bar = KryGUILowerBar::Get();
                if (bar && bar->GetHideOffset() <= 0) PlaySound("sound_kry\\demon_poison_open.ogg");
            }
            m_PoisonEffectAlpha = 1;
            m_BottleLevel = Rise(m_BottleLevel, 2, dt);
        } else {
            const f32 before = m_BottleLevel;
            m_BottleLevel = Fall(m_BottleLevel, 4, dt);
            if (before >= 0.4f && m_BottleLevel < 0.4f) m_PoisonCrushed.Reset(true);
            if (m_BottleLevel <= 0) m_Poison.Stop();
        }
        const bool hovered = IsCursorOverOrb() || PadDrives();
        if (hovered && out) {
            if (LumApp* app = LumApp::Get()) app->SetCursor(104);
            m_Hover = true;
            m_LargeEyes.Play();
            m_HoverGlow = Rise(m_HoverGlow, 2, dt);
            Vek::Root* root = Vek::Root::Get();
            const bool click = (Game() && Game()->IsActionPressed(0)) ||
                               (root->IsMouseInputActive() && root->GetInput().IsKeyPressed(Vek::VK_LBUTTON));
            if (click) {
                m_Poison.Stop();
                PlaySound("sound_kry\\demon_poison_close.ogg");
                CurePoison();
                // Uses up the click, so the press that cures the poison doesn't also act on
                // something else in this frame.
                root->GetInput().BlockForFrame();
            }
        } else {
            m_LargeEyes.Stop();
            m_HoverGlow = Fall(m_HoverGlow, 2, dt);
        }
    }
    // 4. The effects.
    const f32 poisonScale = KryDungeon::Get() ? KryDungeon::Get()->GetTimeScale() : 1.0f;
    const f32 cx = centre.m_X, cy = centre.m_Y;
    m_Eyes.Update(dt, cx, cy - 95);
    m_LargeEyes.Update(dt, cx, cy - 95);
    m_Back.Update(dt, cx, cy - 40);
    m_Poison.Update(dt * poisonScale, cx, cy - 40);
    m_Front.Update(dt, cx, cy);
    m_Add.Update(dt, cx, cy - 100);
    m_PoisonCrushed.Update(dt, cx, cy - 75);
    m_PoisonCured.Update(dt, cx + 41, cy + 85);
    m_Divine.Update(dt, cx, cy);
    // 5. The pulse and the crest.
    UpdatePulse(dt);
    // While poisoned, or with no bob running, the crest follows the bottle and opens by up to 14.
    // The bob's phase stands still meanwhile.
    if (m_CrestPhase < 0 || poisonTime != 0) {
        if (poisonTime > 0 && bottleDelay >= 0)
            m_CrestLift = 14 * Vek::EaseOutBounce(m_BottleLevel);
        else if (poisonTime < 0 && bottleDelay >= 0)
            m_CrestLift = 0;
        else
            m_CrestLift = 14 * Vek::EaseInOutQuad(m_BottleLevel);
    } else if (m_CrestPhase <= kPi / 2) {
        // The bob has three parts that meet at a lift of 8: up in about 0.5 s, five half turns of
        // swinging by 2 either way in about 1.7 s, then down to 0 in about 0.5 s. The phase shifts
        // of the sines keep the joints free of jumps.
        m_CrestPhase += 3 * dt;
        m_CrestLift = 8 * std::sin(m_CrestPhase);
    } else if (m_CrestPhase <= 5.5f * kPi) {
        m_CrestPhase += 9 * dt;
        m_CrestLift = 8 + 2 * std::sin(m_CrestPhase - kPi / 2);
    } else if (m_CrestPhase <= 6 * kPi) {
        m_CrestPhase += 3 * dt;
        m_CrestLift = 8 * std::sin(m_CrestPhase - 5 * kPi);
    } else {
        m_CrestPhase = -1;
        m_CrestLift = 0;
    }
    // 6. Shake and popup.
    if (m_ShakeStrength > 0) m_ShakeStrength = std::max(0.0f, m_ShakeStrength - 2 * dt);
    if (m_PopupTimer > -1) {
        m_PopupTimer += dt;
        // The hold pins the popup at 1 s, however long it lasts; after it ends the popup runs on
        // to 2 s and closes. -1 means there is none.
        if (m_PulseHold) m_PopupTimer = std::min(m_PopupTimer, 1.0f);
        if (!m_PulseHold && m_PopupTimer > 2) {
            m_PopupAmount = 0;
            m_PopupTimer = -1;
        }
    }
    // 7, 8. The liquid.
    m_ShownHealth = std::min(m_ShownHealth, m_MaxHealth);
    // Scaled to 150 rather than 160, so an orb without health keeps a little liquid. Half health
    // gives e = 75 and (160 - 75) / 35 = 2 filled layers; full health gives 4.
    const f32 e = (1 - f32(m_ShownHealth) / f32(std::max(1, m_MaxHealth))) * 150;
    UpdateSouls(std::max(1, s32((160 - e) / 35)));
    f32 L = e;
    for (u32 i = 0; i < m_Layers.size(); ++i) {
        KryOrbLayer& layer = *m_Layers[i];
        if (m_HealthChanged) {
            // The start level is saved before the target changes, as the spring's stiffness
            // depends on the distance between them. Each layer sets off 0.05 s after the previous
            // one, so the change ripples through the liquid.
            layer.m_StartLevel = layer.m_Level;
            layer.m_Target = L;
            layer.m_Delay = 0.05f * f32(i);
        }
        // The flow is fastest at level 80, where the orb is widest, and stops towards 0. Souls
        // keep a speed of at least 5, so they go on drifting even in a full orb.
        layer.m_SpeedFactor = std::sin(L / 160 * kPi);
        for (KryOrbSoul* s : layer.m_Souls) s->m_XSpeed = std::max(5.0f, 10 * layer.m_SpeedFactor);
        layer.Update(dt, m_GuiTexture.Get());
        L = std::min(L + 35, 150.0f);
    }
    m_HealthChanged = false;
    // 9. The hold ends without the level-up frame and the cauldron controls.
    if (!KryHudWindows::LevelUpWindow() && !KryHudWindows::Find(KryHudWindows::kCauldronControls)) m_PulseHold = false;
    // 10, 11. The antidote.
    KryCard* card = m_AntidoteCard.Get();
    // Looks the card up again when it is gone or belongs to another character. A card of another
    // class leaves the reference empty, so the search repeats in the next frame.
    if (ch && (!card || card->GetOwner() != ch)) {
        IKryCard* found = ch->GetCardById(kAntidoteCard);
        card = found ? Vek::VekCast<KryCard>(found->GetCardObject()) : nullptr;
        if (card && card->GetClassName() != VekString("KryAntidoteCard")) card = nullptr;
        m_AntidoteCard.Reset(card);
    }
    const bool active = card && card->IsActive();
    f32& t = m_FlightClock;
    const f32 before = t;
    // The clock drives the whole antidote display: -1 to 0 the bottle appears, 0 to 2 it flies, at
    // 2.5 it waits while the card is active, up to 3 it fades. From 300 on the clock stands still.
    // A card found active at 400 skips the flight: 3 is pulled back to 2.5 in the next frame.
    if (t == 400 && active) {
        t = 3;
        m_FlightGlowPhase = kPi / 2;
    } else if (t < 300) {
        if (t > 0 && t < 2)
            t += 4.5f * dt;
        else if (t < 2.5f)
            t += dt;
        else if (active) {
            t = std::min(t + dt, 2.5f);
            m_FlightGlowPhase += 2 * dt;
            if (m_FlightGlowPhase > kPi) m_FlightGlowPhase -= kPi;
        } else {
            t += dt;
        }
    }
    // These tests catch the frame in which the clock passes 0 or 2, so each effect is created
    // once, even when a long frame jumps past the exact value.
    if (before < 0 && t >= 0) m_AntidoteFly = std::make_unique<KryHudEffect>("effects\\antidote_fly_fx.vek", true);
    if (before < 2 && t >= 2 && m_AntidoteFly) {
        m_AntidoteFly->Stop();
        m_AntidoteHit = std::make_unique<KryHudEffect>("effects\\antidote_hit_fx.vek", true);
    }
    m_AntidoteBadgeFade = (t > -0.5f && active) ? Rise(m_AntidoteBadgeFade, 2, dt) : Fall(m_AntidoteBadgeFade, 2, dt);
    if (t >= 0 && t <= 2) {
        // Squaring makes the bottle speed up on its way. Halfway in time, t = 1, s is 0.25, and
        // start, control point and end weigh 0.5625, 0.375 and 0.0625.
        const f32 s = (t / 2) * (t / 2);
        m_FlightPos = {m_FlightStart.m_X * (1 - s) * (1 - s) + m_FlightControl.m_X * 2 * s * (1 - s) +
                           m_FlightEnd.m_X * s * s,
                       m_FlightStart.m_Y * (1 - s) * (1 - s) + m_FlightControl.m_Y * 2 * s * (1 - s) +
                           m_FlightEnd.m_Y * s * s};
    }
    auto stepFlight = [&](std::unique_ptr<KryHudEffect>& fx, Vek::Point2D_f32 at) {
        if (!fx) return;
        fx->Update(dt, centre.m_X + at.m_X, centre.m_Y + at.m_Y);
        // An effect is freed only when it has stopped and its last particles are gone; freeing it
        // on stopping would cut the trail off.
        if (fx->IsStopped() && fx->Particles() == 0 && t > 0.1f) fx.reset();
    };
    stepFlight(m_AntidoteAppear, m_FlightStart);
    stepFlight(m_AntidoteFly, m_FlightPos);
    stepFlight(m_AntidoteHit, m_FlightEnd);
    return true;
}

void KryGUIHealthBall::DrawLiquid(const Vek::ClipRect& shown) {
    Vek::Texture* t = m_GuiTexture.Get();
    if (!t) return;
    KryGUILowerBar* bar = KryGUILowerBar::Get();
    KryCharacter* ch = Character();
    const f32 chill = bar ? bar->m_ChillLevel : 0.0f;
    const Vek::Color freezeConstant = bar ? bar->m_Overlay : Vek::Color(0xFF000000u);
    const bool poisoned = ch && ch->m_PoisonTimer > 0;
    BlendAlpha();
    if (chill > 0) Vek::Graphics::SetTextureCombineMode(1);
    constexpr f32 kLiquidTop = 48;
    Vek::Graphics::TranslateTransform(0, kLiquidTop);
    // Each layer of liquid hides the one before it below its rim: that one
    // is drawn down to there only. All are drawn only where the disc
    // samples the target.
    const Vek::SpriteEntry* e = t->GetSprite(kLiquidSprite);
    for (size_t i = 0; i < m_Layers.size(); ++i) {
        // The last layer has nothing over it and is drawn without a row limit. For the others 256
        // - 48 = 208 is the lowest row of the target, counted from the shifted origin.
        const bool hidden = e && i + 1 < m_Layers.size();
        const f32 rows = hidden ? m_Layers[i]->RowsShownUnder(*m_Layers[i + 1], f32(e->Height()), 256 - kLiquidTop)
                                : std::numeric_limits<f32>::infinity();
        m_Layers[i]->Render(t, poisoned, chill > 0, freezeConstant, rows, &shown);
    }
}

bool KryGUIHealthBall::Render(VekTime dt) {
    Vek::Texture* t = m_GuiTexture.Get();
    if (!t) return true;
    KryGUILowerBar* bar = KryGUILowerBar::Get();
    KryCharacter* ch = Character();
    const f32 chill = bar ? bar->m_ChillLevel : 0.0f;
    const Vek::Color T = bar ? bar->m_Tint : Vek::Color(0xFFFFFFFFu);
    const Vek::Color freezeConstant = bar ? bar->m_Overlay : Vek::Color(0xFF000000u);
    const f32 hide = bar ? bar->GetHideOffset() : 0.0f;
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    // 2, 3. The liquid in the orbs' target.
    TakeFrameLiquid();
    const GfxMatrix shaken = Vek::Graphics::GetTransform();
    // 4. At the orb's centre.
    const Vek::Point2D_f32 c = GetOrbCentre();
    Vek::Graphics::TranslateTransform(c.m_X, c.m_Y);
    const GfxMatrix local = Vek::Graphics::GetTransform();
    // Effects run in screen units: drawn at the centre plus their place.
    auto effect = [&](KryHudEffect& fx, f32 x, f32 y, f32 alpha) {
        Vek::Graphics::SetTransform(shaken);
        fx.Draw(c.m_X + x, c.m_Y + y, alpha);
        Vek::Graphics::SetTransform(local);
    };
    auto combine = [&](bool on) {
        // Without chill the combine mode isn't touched at all. With it, off means mode 1 and not a
        // full reset.
        if (chill <= 0) return;
        Vek::Graphics::SetTextureCombineMode(on ? 2 : 1);
        if (on) Vek::Graphics::SetTextureConstantColor(freezeConstant.m_Value);
    };
    combine(true);
    // 5. The back and the poison.
    effect(m_Back, 0, -40, 1);
    effect(m_Poison, 0, -40, (1 - hide) * m_PoisonEffectAlpha);
    // 6. Wings.
    BlendAlpha();
    const f32 w = 0.2f * EaseOutBackU(m_HoverGlow);
    const f32 wx = m_Wide ? 31.0f : 16.0f;
    // The wings are mirror images: same spread, opposite signs of place and angle. Hovering turns
    // them further out by up to about 0.2 radians.
    t->DrawSprite(-wx, -93, 226, m_PulseScale + w, 1, 1, 0, T);
    t->DrawSprite(wx, -93, 227, -(m_PulseScale + w), 1, 1, 0, T);
    if (chill > 0) {
        t->DrawSprite(-wx, -93, 825, m_PulseScale + w, 1, 1, 0, White(chill));
        t->DrawSprite(wx, -93, 826, -(m_PulseScale + w), 1, 1, 0, White(chill));
    }
    // 7. The plate and the liquid.
    DrawPlateAndLiquid(t, 219, T, LiquidTarget(), m_LiquidSquare);
    // 8. Glow and glass.
    BlendAdditive();
    t->DrawSprite(0, 0, 153, 0, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
    BlendAlpha();
    t->DrawSprite(0, 0, 220, 0, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
    if (m_HoverGlow > 0) {
        BlendAdditive();
        // The hover light reaches its full strength, about 0.61, after a quarter of the fade.
        t->DrawSprite(0, 0, 220, 0, 1, 1, 0, White(std::min(4 * m_HoverGlow, 1.0f) * 155 / 255.0f));
        BlendAlpha();
    }
    // 9. Front and divine.
    effect(m_Front, 0, 0, 1);
    effect(m_Divine, 0, 0, 1);
    // 10. The crest.
    const f32 lift = m_CrestLift;
    t->DrawSprite(0, lift - 105, 228, 0, 1, 1, 0, T);
    // The poison's parts, faded out, are left out.
    const Vek::Color poison = ScaleAlpha(T, m_PoisonFade);
    // One test decides for the three sprites that share this colour. They are interleaved with the
    // crest's own sprites, so their order must stay as it is.
    const bool poisonShows = !LeavesPictureAlone(poison);
    if (poisonShows) t->DrawSprite(0, lift - 105, 843, 0, 1, 1, 0, poison);
    // This part shows from a bottle level of 0.2 on: 0.6 gives half its strength. The additive
    // flare further down needs the last quarter, from 0.75 to 1.
    if (m_PoisonFade > 0)
        t->DrawSprite(0, lift - 105, 849, 0, 1, 1, 0, ScaleAlpha(T, std::max(0.0f, m_BottleLevel - 0.2f) * 1.25f));
    if (poisonShows) t->DrawSprite(0, -105, 840, 0, 1, 1, 0, poison);
    t->DrawSprite(0, -105, 229, 0, 1, 1, 0, T);
    if (poisonShows) t->DrawSprite(0, -105, 842, 0, 1, 1, 0, poison);
    if (m_PoisonFade > 0) {
        BlendAdditive();
        t->DrawSprite(0, -105, 850, 0, 4, 4, 0, ScaleAlpha(T, std::max(0.0f, m_BottleLevel - 0.75f) * 4));
        BlendAlpha();
    }
    // 11. Frost.
    if (chill > 0) {
        const Vek::Color f = White(chill);
        t->DrawSprite(0, lift - 105, 830, 0, 1, 1, 0, f);
        t->DrawSprite(0, -105, 827, 0, 1, 1, 0, f);
        for (u32 n : {831u, 832u, 832u, 828u, 829u}) t->DrawSprite(0, 0, n, 0, 1, 1, 0, f);
        // Ends the frost's use of the combine mode before the eyes and the popup; it is switched
        // on again for the badge and the numbers.
        Vek::Graphics::SetTextureCombineMode(1);
    }
    // 12. Eyes, the gain popup, the crushed poison.
    effect(m_Eyes, 0, -95, 1);
    effect(m_LargeEyes, 0, -95, 1);
    BlendAlpha();
    DrawGainPopup();
    effect(m_PoisonCrushed, 0, -75, 1);
    combine(true);
    // 13. The poison or antidote badge.
    const GfxMatrix atCentre = Vek::Graphics::GetTransform();
    char text[16];
    Vek::Font* font = m_NumberFont.Get();
    if (m_PoisonFade > 0.001f) {
        const f32 b = EaseOutBackU(m_PoisonFade);
        Vek::Graphics::TranslateTransform(0, 80);
        Vek::Graphics::ScaleTransform(b, b);
        t->DrawSprite(36, 0, 846, 0, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
        t->DrawSprite(26, -1, 847, 0, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
        const s32 seconds = s32(ch ? ch->m_PoisonTimer : 0);
        // Warns when the poison would outlast the health at one point a second: 12.7 s against 12
        // points blinks. The absolute sine gives one blink per second, as the phase grows by pi a
        // second.
        if (seconds >= m_ShownHealth)
            t->DrawSprite(26, -1, 848, 0, 1, 1, 0, White(std::fabs(std::sin(m_PoisonWavePhase))));
        std::snprintf(text, sizeof(text), "%d", seconds);
        if (font) font->RenderTextInRectScale({25, -20, 61, 3}, 0, 10, text, 1.2f, Vek::Color(0xFF32F032u));
        Vek::Graphics::SetTransform(atCentre);
        effect(m_PoisonCured, 41, 85, 1);
        // Moves the number plate left to make room for the badge. Using the badge's own scale lets
        // both slide and swell together; the transform was reset before so that the plate itself
        // isn't scaled.
        Vek::Graphics::TranslateTransform(-26 * b, 0);
    } else if (m_AntidoteBadgeFade > 0.001f && m_AntidoteCard.Get()) {
        const f32 b = EaseOutBackU(m_AntidoteBadgeFade);
        Vek::Graphics::TranslateTransform(0, 80);
        Vek::Graphics::ScaleTransform(b, b);
        t->DrawSprite(36, -1, 845, 0, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
        t->DrawSprite(26, -2, 857, 0, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
        auto* usable = Vek::VekCast<KryUsableCard>(m_AntidoteCard.Get());
        // Cutting off the fraction and adding one keeps the display from showing 0 while the
        // effect runs: 9.4 reads as 10 and 0.3 as 1.
        const s32 left =
            usable ? s32(usable->GetEffectTime(usable->m_CurrentVariant) * usable->m_ActiveFraction) + 1 : 0;
        std::snprintf(text, sizeof(text), "%d", left);
        if (font) font->RenderTextInRectScale({25, -20, 64, 3}, 0, 10, text, 1.2f, Vek::Color(0xFFFFFFFFu));
        Vek::Graphics::SetTransform(atCentre);
        Vek::Graphics::TranslateTransform(-26 * b, 0);
    }
    // 14. The numbers.
    t->DrawSprite(0, 80, 792, 0, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
    {
        char highest[16];
        std::snprintf(text, sizeof(text), "%d", m_ShownHealth);
        std::snprintf(highest, sizeof(highest), "%d", m_MaxHealth);
        DrawPlateNumbers(font, text, Vek::Color(0xFFFFFFFFu), highest, Vek::Color(0xFFFFFFFFu));
    }
    // The separator between the two values.
    t->DrawSprite(1, 78, 796, 0, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
    Vek::Graphics::SetTransform(atCentre);
    combine(false);
    // 15. The antidote.
    if (m_AntidoteFly) effect(*m_AntidoteFly, m_FlightPos.m_X, m_FlightPos.m_Y, 1);
    if (m_AntidoteHit) effect(*m_AntidoteHit, m_FlightEnd.m_X, m_FlightEnd.m_Y, 1);
    const f32 tc = m_FlightClock;
    const Vek::Point2D_f32 F = m_FlightPos, E = m_FlightEnd;
    if (tc >= -1 && tc <= 0) {
        // The bottle's glow starts at -0.4 on the clock and is full at 0, where the flight takes
        // over with the same strength.
        const f32 a = std::max(0.0f, (1 + tc - 0.6f) * 2.5f);
        t->DrawSprite(F.m_X, F.m_Y, 858, 0, 4, 4, 0, White(a));
        t->DrawSprite(F.m_X, F.m_Y, 816, 0, 1, 1, 0, White(1 + tc));
        BlendAdditive();
        t->DrawSprite(F.m_X, F.m_Y, 859, 0, 4, 4, 0, White(a));
    } else if (tc > 0 && tc <= 2) {
        t->DrawSprite(F.m_X, F.m_Y, 858, 0, 4, 4, 0, White(1));
        t->DrawSprite(F.m_X, F.m_Y, 816, 0, 1, 1, 0, White(1));
        BlendAdditive();
        t->DrawSprite(F.m_X, F.m_Y, 859, 0, 4, 4, 0, White(1 - std::min(1.0f, tc)));
    } else if (tc > 2 && tc < 3) {
        // The glow phase is kept between 0 and pi, so the strength moves between 0.3 and 1. It
        // starts at pi / 2, full strength, so the bottle doesn't jump in brightness when the
        // flight ends.
        const f32 g = 0.3f + 0.7f * std::sin(m_FlightGlowPhase);
        t->DrawSprite(E.m_X, E.m_Y, 858, 0, 4, 4, 0, White((3 - tc) * g));
        t->DrawSprite(E.m_X, E.m_Y, 816, 0, 1, 1, 0, White((3 - tc) * g));
        // The flash rises over the first half second after the hit and falls over the next. The
        // clock waits at 2.5 while the card is active, which holds the flash at its peak and the
        // bottle at half strength, both pulsing.
        const f32 u = std::min(1.0f, tc - 2), a = u <= 0.5f ? 2 * u : 2 - 2 * u;
        BlendAdditive();
        t->DrawSprite(E.m_X, E.m_Y, 859, 0, 4, 4, 0, White(a * g));
    }
    BlendAlpha();
    if (m_AntidoteAppear) effect(*m_AntidoteAppear, m_FlightStart.m_X, m_FlightStart.m_Y, 1);
    // 16. The pad's prompt on the bottle.
    if (PadDrives() && ch && ch->m_PoisonTimer > 0 && m_BottleLevel >= 0 && ch->m_PoisonBottleTime == 0)
        if (s32 glyph = KryIconHelper::Get().GetPadIconSprite(3))
            t->DrawSprite(-30, -105, u32(glyph), 0, 1, 1, 0, White(1));
    Vek::Graphics::SetTransform(saved);
    return true;
}
