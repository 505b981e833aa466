/*
 * Drives a dungeon prop from one timer: idle below -1, a glow from -1 to 0, then a descent that
 * stops at 6. Update polls for the pointer, advances the timer and switches the two particle
 * effects at fixed times. Render turns the same timer into sink depth, glow and sprite choice, so
 * a changed threshold has to be changed in both. The wobble offsets are refreshed in Update and
 * only read while drawing. Beyond the base object's data, Serialize keeps just the timer.
 */
#include "game/objects/kry_terminator_obj.h"

#include "engine/core/root/log.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/particle_io.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/objects/kry_level_objects_base.h"
#include "game/objects/kry_object_services.h"

#include <algorithm>
#include <cmath>

VEK_IMPLEMENT_CLASS(KryTerminatorObj, "KryTerminatorObj", Vek::ClassSpec<KryTerminatorObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

constexpr f32 kTenDegrees = 0.17453294f;

// Falls back to 1 for a null dungeon or a scale of zero or less, so the divisions by it never
// divide by zero.
f32 VerticalScale(KryDungeonBase* dungeon) {
    return dungeon && dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
}

std::unique_ptr<Vek::EffectInstanceBase> LoadEffect(const char* name) {
    auto effect = KryObj::MakeEffect(name);
    if (!effect) Vek::Log(Vek::kLogWarning, "EffectManager::CreateObjInstance -> Could not load effect: %s", name);
    return effect;
}

}  // namespace

KryTerminatorObj::KryTerminatorObj() {
    m_Flags = 0x3948;
    m_Radius = 20.0f;
    m_Texture = KryLoadPropTexture("textures\\hell.tex");
    m_Fire = LoadEffect("effects\\terminator_fire.vek");
    m_Arm = LoadEffect("effects\\terminator_fire_arm.vek");
    // Has to follow the loading of the effects, because it puts both into their starting state.
    Reset();
}

KryTerminatorObj::~KryTerminatorObj() = default;

void KryTerminatorObj::Reset() {
    m_HoverCountdown = 0;
    // A random start phase keeps several figures from bobbing in step.
    m_NoisePhase = Vek::RandFloat(0, 100.0f);
    m_Timer = -2.0f;
    m_Hovered = false;
    if (m_Fire) m_Fire->Reset(false);
    if (m_Arm) {
        m_Arm->Reset(false);
        // The arm begins with the same flag bit that Update sets on the fire after 1.02 and on the
        // arm after 3.6; its own turn starts with the reset at 1.02.
        m_Arm->m_Flags |= 1;
    }
    UpdateWobble(0);
}

void KryTerminatorObj::UpdateWobble(f32 dt) {
    m_NoisePhase += dt;
    if (m_NoisePhase > 3600.0f) m_NoisePhase -= 3600.0f;
    const f32 p = m_NoisePhase, q = 3600.0f - p;
    // Noise in -1..1 becomes -15..15 sideways and -5..15 vertically. The figure leans against its
    // sideways offset, -10 degrees at m_WobbleX = 15, plus up to ten degrees of separate noise.
    m_WobbleX = (Vek::PerlinNoise3D(0.017f * p, 0.31f * q, 0) + 1.0f) * 0.5f * 30.0f - 15.0f;
    m_WobbleY = (Vek::PerlinNoise3D(0.13f * p, 0.5f, 0.03f * q) + 1.0f) * 0.5f * 20.0f - 5.0f;
    m_WobbleAngle = Vek::PerlinNoise3D(0.71f, 0.34f * p, 0.06f * q) * kTenDegrees - m_WobbleX * kTenDegrees / 15.0f;
}

bool KryTerminatorObj::HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool, bool pixelTest) {
    if (y > m_Y || !m_Texture) return false;
    return HitTestSprite(dungeon, true, pixelTest, m_Texture.Get(), 291, 12, 1.0f, 1.0f, x, y) ||
           HitTestSprite(dungeon, true, pixelTest, m_Texture.Get(), 292, 12, 1.0f, 1.0f, x, y);
}

void KryTerminatorObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    const f32 dt = f32(vdt);
    UpdateWobble(dt);
    if (m_Timer < -1.0f && dungeon) {
        m_HoverCountdown -= dt;
        if (m_HoverCountdown <= 0) {
            // The hit test runs about ten times a second, so m_Hovered can be slightly stale when
            // the use press is checked below.
            m_HoverCountdown = 0.1f;
            KryDungObj* hero = KryObj::Hero(dungeon);
            // Under pad control the figure is pointed at with the hero.
            const bool pad = KryDungeonGame::Get().HasCharacter() && Vek::Root::Get()->GetInput().m_PadInput;
            const Vek::Point2D_f32 p = pad && hero ? hero->GetPos() : dungeon->GetMouseWorldPos();
            m_Hovered = HitTest(dungeon, p.m_X, p.m_Y, true, false);
        }
    } else {
        m_Hovered = false;
    }
    if (m_Timer < -1.0f && m_Hovered && KryObj::IsUsePressed() && dungeon) {
        // Leaving the idle range blocks a second trigger; the step below already advances the
        // timer in this same update.
        m_Timer = -1.0f;
        if (KryIPlayer* hero = KryObj::HeroPart(dungeon); hero && hero->GetPlayerState() == 1) hero->StandStill(0.2f);
        dungeon->PlayDungSoundByName("sound_kry\\bul_bul.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
        KryDungeonGame::Get().PlayCharacterSound(60);
    }
    const f32 before = m_Timer;
    if (m_Timer >= -1.0f) m_Timer = std::min(6.0f, m_Timer + dt);
    const f32 y = m_Y / VerticalScale(dungeon);
    KryObj::StepEffect(m_Fire.get(), dt, m_X, y);
    KryObj::StepEffect(m_Arm.get(), dt, m_X, y);
    if (m_Timer > 1.02f && m_Fire) m_Fire->m_Flags |= 1;
    // Comparing with the value from before the step resets the arm once, in the update that
    // crosses 1.02, instead of on each later one.
    if (m_Arm && before <= 1.02f && m_Timer > 1.02f) m_Arm->Reset(false);
    if (m_Arm && m_Timer > 3.6f) m_Arm->m_Flags |= 1;
}

void KryTerminatorObj::DrawFigure(KryDungeonBase* dungeon, f32 dx, f32 dy, f32 glow) {
    // The sway fades while the figure starts to sink: factor 1 up to timer 0, 0.6 at 0.4, and 0
    // from 1 on. The angle is not faded.
    const f32 k = std::clamp(1.0f - m_Timer, 0.0f, 1.0f);
    const f32 x = m_X + dx + m_WobbleX * k, y = m_Y / VerticalScale(dungeon) + dy + m_WobbleY * k;
    const Vek::Color white(0xFFFFFFFFu);
    m_Texture->DrawSprite(x, y, 291, m_WobbleAngle, 1.0f, 1.0f, 0, white);
    m_Texture->DrawSprite(x, y, m_Timer < 0 ? 292 : 293, m_WobbleAngle, 1.0f, 1.0f, 0, white);
    if (glow > 0) {
        Vek::Graphics::SetBlendMode(2);
        m_Texture->DrawSprite(x, y, 294, m_WobbleAngle, 1.0f, 1.0f, 0, white.ScaleAlpha(glow));
        Vek::Graphics::SetBlendMode(1);
    }
}

void KryTerminatorObj::Render(VekTime, KryDungeonBase* dungeon) {
    if (!dungeon || !m_Texture) return;
    const f32 vs = VerticalScale(dungeon);
    {
        Vek::Graphics::SavedClip saved;
        Vek::Graphics::SetClipInScreenSpace(false);
        // The clip ends at the base line, so whatever the sink offset pushes below it disappears.
        // At timer 3 that offset is 200 * 3 / 6 = 100.
        const Vek::ClipRect clip{m_X - 200.0f, (m_Y - 300.0f) / vs, m_X + 200.0f, m_Y / vs};
        Vek::Graphics::SetClipRect(&clip);
        const f32 s = 200.0f * std::max(0.0f, m_Timer) / 6.0f;
        f32 g = 0;
        if (m_Timer >= -1.0f && m_Timer < 0.0f) {
            // The squared sine pulses twice, peaking at -0.75 and -0.25, and is back at 0 where
            // the next branch begins its rise to full glow at 0.75.
            const f32 w = std::sin(2.0f * 3.14159265f * (m_Timer + 1.0f));
            g = w * w;
        } else if (m_Timer >= 0.0f) {
            g = std::min(1.0f, 8.0f * m_Timer / 6.0f);
        }
        if (m_Hovered) {
            Vek::Graphics::SetTextureCombineMode(2);
            Vek::Graphics::SetTextureConstantColor(0xFFFFFFFFu);
            for (const Vek::Point2D_f32 o : {Vek::Point2D_f32{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}})
                DrawFigure(dungeon, o.m_X, s + o.m_Y, 0);
            Vek::Graphics::SetTextureCombineMode(1);
        }
        DrawFigure(dungeon, 0, s, g);
    }
    const f32 y = m_Y / vs;
    if (m_Fire) m_Fire->FlushPendingUpdate(0, m_X, y, 0, 1.0f);
    if (m_Arm) m_Arm->FlushPendingUpdate(0, m_X, y, 0, 1.0f);
    Vek::Graphics::SetBlendMode(1);
}

bool KryTerminatorObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    if (!io.F32(m_Timer).Ok()) return false;
    if (io.Loading()) {
        // Written as a negated range test so that NaN, which fails both comparisons, also returns
        // to idle.
        if (!(m_Timer >= -2.0f && m_Timer <= 6.0f)) m_Timer = -2.0f;
        // A figure saved at 4 starts sinking again from 0, so it crosses 1.02 once more and the
        // arm is reset as usual; a value such as -0.5 is kept.
        if (m_Timer > 0) m_Timer = 0;
    }
    return true;
}
