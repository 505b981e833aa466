// The base's camera (target, sway, quake and earthshake with its dust,
// debris and pad rumble), the ambient fire of lava levels, the battle-music
// volume, the subtitles of dialogue objects and one-shot sounds.

#include "engine/core/root/log.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/particles/effect_manager.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/sound_stream.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_mod_config.h"

#include <algorithm>
#include <cmath>

namespace {

// "kry_shake": on unless the mod configuration turned it off.
bool ShakeEnabled() {
    // Without a configuration object shaking counts as on. The setting is tested only where a sway
    // or shake is started or changed; PlaceCamera applies whatever is already running.
    const LumModConfig* config = LumModConfig::GetIfExists();
    return !config || config->m_DungeonShaking != 0;
}

// The poll of the battle test, about once a second.
f32 g_BattlePollCountdown = 0;
// File-wide state, shared by all dungeon objects and refreshed only by the poll in
// UpdateBattleMusic.
bool g_InBattle = false;

}  // namespace

// Does nothing without an audio device, and a resource that is missing or not a sound is passed
// over silently.
void KryDungeonBase::PlaySoundFile(const char* name, f32 volume, f32 pitch) {
    if (!Vek::Audio::IsAvailable()) return;
    Vek::RefPtr<Vek::Object> res(Vek::SoundManager::Get()->GetResource(VekString(name), true));
    if (res) res->Release();
    if (Vek::Sound* sound = Vek::VekCast<Vek::Sound>(res.Get())) sound->Play(volume, 0.0f, false, pitch);
}

// Without a target the camera keeps its last position, and neither sway nor shake advances from
// here.
void KryDungeonBase::UpdateCamera(f32 dt) {
    if (KryDungObj* target = m_CameraTarget.Get()) PlaceCamera(target->GetAimPos(), dt);
}

// Shake is added to the point first, then the sway. Since m_CameraX and m_CameraY are written
// last, ApplyCameraShake still sees the camera of the previous call when it places debris.
void KryDungeonBase::PlaceCamera(Vek::Point2D_f32 p, f32 dt) {
    ApplyCameraShake(p);
    KryCameraSway& w = m_CameraSway;
    // Speed is mixed by the blend and summed into a phase, so a change of speed bends the motion
    // instead of making it jump.
    w.m_Phase += ((1 - w.m_Blend) * w.m_SpeedFrom + w.m_Blend * w.m_SpeedTo) * dt;
    if (w.m_Phase > 3600.0f) w.m_Phase -= 3600.0f;
    w.m_Blend = std::min(1.0f, w.m_Blend + w.m_BlendRate * dt);
    const f32 wx = Vek::PerlinNoise3D(0.07f * w.m_Phase, 0.57f, -0.13f * w.m_Phase);
    const f32 wy = Vek::PerlinNoise3D(-0.13f * w.m_Phase, 0.37f, 0.07f * w.m_Phase);
    m_CameraX = s32(p.m_X + wx * ((1 - w.m_Blend) * w.m_AmpFromX + w.m_Blend * w.m_AmpToX));
    m_CameraY = s32(p.m_Y + wy * ((1 - w.m_Blend) * w.m_AmpFromY + w.m_Blend * w.m_AmpToY));
}

// Starts a new sway from whatever mix is current. All the From values must be worked out before
// m_Blend is reset: halfway from amplitude 0 to 20, the new blend starts at 10, with no visible
// jump.
void KryDungeonBase::StartCameraBlend(f32 speed, f32 time, f32 ampX, f32 ampY) {
    if (!ShakeEnabled()) return;
    KryCameraSway& w = m_CameraSway;
    const f32 ax = (1 - w.m_Blend) * w.m_AmpFromX + w.m_Blend * w.m_AmpToX;
    const f32 ay = (1 - w.m_Blend) * w.m_AmpFromY + w.m_Blend * w.m_AmpToY;
    w.m_SpeedFrom = (1 - w.m_Blend) * w.m_SpeedFrom + w.m_Blend * w.m_SpeedTo;
    w.m_AmpFromX = ax;
    w.m_AmpFromY = ay;
    w.m_AmpToX = ampX;
    w.m_AmpToY = ampY;
    w.m_SpeedTo = speed;
    // A time of zero or less gives a rate so high that the next ordinary frame completes the
    // blend.
    w.m_BlendRate = time > 0 ? 1.0f / time : 1000000.0f;
    w.m_Blend = 0;
}

// Shakes add up, and a negative amount takes strength away. Only a shake starting from rest plays
// the sound and clears the effect timer, which makes dust and debris appear on the next camera
// update.
void KryDungeonBase::AddEarthshake(f32 amount) {
    if (!ShakeEnabled()) return;
    if (m_ShakeStrength <= 0) {
        m_ShakeEffectTimer = 0;
        if (amount > 0) PlayShakeSound(amount);
    }
    m_ShakeStrength += amount;
    // Opens a short window in which ApplyCameraShake lets the pad rumble; each further positive
    // amount renews it.
    if (amount > 0) m_ShakeKickTimer = 0.2f;
}

// Replaces the strength instead of adding to it. It leaves the kick timer alone, so a shake set
// here does not start the pad motors by itself.
void KryDungeonBase::SetEarthshake(f32 strength) {
    if (!ShakeEnabled()) return;
    if (m_ShakeStrength <= 0 && strength > 0) PlayShakeSound(strength);
    m_ShakeStrength = strength;
}

void KryDungeonBase::PlayShakeSound(f32 strength) {
    if (!Vek::Audio::IsAvailable()) return;
    const char* name = "sound_kry\\shake_big.ogg";
    // From 0.75 up the big sound plays; below that a random bit picks one of two small ones.
    if (strength < 0.75f)
        name = (Vek::GetRandomEngine().Next() & 1) ? "sound_kry\\shake_small2.ogg" : "sound_kry\\shake_small1.ogg";
    PlaySoundFile(name);
}

void KryDungeonBase::ApplyCameraShake(Vek::Point2D_f32& p) {
    const f32 c = m_WrapClock;
    if (m_QuakeTimer > 0) {
        const f32 t = m_QuakeTimer;
        const f32 q = t >= 1.0f ? 17.0f : 17.0f * (1.0f + 2.0f * t - t * t);
        // The absolute value makes the quake push the view to one side of y only, unlike the shake
        // below, which swings both ways.
        p.m_Y += std::fabs(Vek::PerlinNoise3D(-27.0f * c, 12.0f * c, c / 200.0f)) * q;
    }
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    // Null unless pad input is in use, so every vibration call below is guarded.
    Vek::VekController* pad = input.m_PadInput ? input.m_ActiveController : nullptr;
    if (!(m_ShakeStrength > 0)) {
        // Without a shake the pad rumbles only while a hit's rumble lasts.
        m_HitRumble = std::max(0.0f, m_HitRumble - m_LastScaledDt);
        const f32 motor = m_HitRumble > 0 ? kHitRumbleMotor : 0.0f;
        // Written on each call without a shake, zero included, which is what stops the motors once
        // a rumble has run out.
        if (pad) pad->SetVibration(motor, motor);
        return;
    }
    m_ShakeEffectTimer -= m_LastScaledDt;
    if (m_ShakeEffectTimer <= 0) {
        Vek::Root* root = Vek::Root::Get();
        const u32 screenW = u32(std::max(1, root->GetScreenWidth()));
        Vek::RefPtr<Vek::EffectInstObj> dust(Vek::EffectManager::Get()->CreateObjInstance(
            "effects\\earthshake_fx.vek", "es_dust", f32(Vek::GetRandomEngine().NextBelow(screenW) + 80), -50.0f, 0,
            false, false));
        // Runs the dust half a second ahead (10 steps of 0.05) so that it is already falling when
        // it appears.
        if (dust)
            for (u32 i = 0; i < 10; ++i) dust->Update(0.05f);
        const f32 z = GetViewZoom();
        // Half the visible size in world units: a view 1280 wide at zoom 2 reaches 320 to each
        // side of the camera.
        const f32 hw = (m_ViewRect[2] - m_ViewRect[0]) / 2 / z;
        const f32 hh = (m_ViewRect[3] - m_ViewRect[1]) / 2 / z * m_VerticalScale;
        const s32 left = s32(f32(m_CameraX) - hw), right = s32(f32(m_CameraX) + hw);
        const s32 top = s32(f32(m_CameraY) - hh), bottom = s32(f32(m_CameraY) + hh);
        const KryDungeonHooks& hooks = KryGetDungeonHooks();
        // Fifty random points in view are tried, and those off the floor are dropped, so the
        // number of debris pieces follows how much floor is visible.
        for (u32 i = 0; i < 50; ++i) {
            // The lower limit of 1 keeps the random range from being empty or negative.
            const f32 x = f32(left + s32(Vek::GetRandomEngine().NextBelow(u32(std::max(1, right - left)))));
            const f32 y = f32(top + s32(Vek::GetRandomEngine().NextBelow(u32(std::max(1, bottom - top)))));
            if (!IsPointOnFloor(x, y) || !hooks.m_MakePartFx) continue;
            Vek::RefPtr<KryDungObj> debris(hooks.m_MakePartFx("effects\\earthshake_debris.vek", 0.0f));
            if (!debris) continue;
            debris->Release();
            debris->SetPos(x, y);
            AddObject(debris.Get(), false);
            debris->m_Flags |= kDungObjPlayerStep;
            if (m_Sounds.empty()) continue;
            KryDungSoundEntry sound = GetRandomSound(KDST_DEBRIS);
            if (sound.m_Sound)
                PlayDungSound(sound.m_Sound.Get(), {x, y}, 1.0f, Vek::RandFloat(0.9f, 1.1f), 0.95f, sound.m_Priority);
        }
        if (dust) InsertObject(dust.Get(), 0, 0, nullptr);
        // The next burst comes after a random wait of up to 0.7 seconds.
        m_ShakeEffectTimer = 0.7f * Vek::RandFloat(0.0f, 1.0f);
    }
    const f32 s = m_ShakeStrength;
    const f32 b = s < 1.0f ? 15.0f * (1.0f + 2.0f * s - s * s) : 15.0f;
    if (pad) {
        const f32 motor = m_ShakeKickTimer > 0 ? b / 30.0f * 0.5f : 0.0f;
        pad->SetVibration(motor, motor);
    }
    p.m_X += Vek::PerlinNoise3D(7.0f * c, 2.0f * c, c / 100.0f) * b;
    p.m_Y += Vek::PerlinNoise3D(10.0f * c, -4.0f * c, c) / m_VerticalScale * b;
}

void KryDungeonBase::UpdateAmbientFire(f32 dt) {
    if (m_BackgroundMode != 1) return;
    m_AmbientFireTimer += dt;
    // The timer restarts from zero, so a long frame still yields a single spawn attempt.
    if (!(m_AmbientFireTimer > 0.15f)) return;
    m_AmbientFireTimer = 0;
    const f32 z = GetViewZoom();
    const f32 hw = (m_ViewRect[2] - m_ViewRect[0]) / 2 / z, hh = (m_ViewRect[3] - m_ViewRect[1]) / 2 / z;
    const f32 cx = f32(m_CameraX), cy = f32(m_CameraY);
    const f32 x = Vek::RandFloat(cx - hw, cx + hw);
    const f32 y = Vek::RandFloat(cy - hh * m_VerticalScale, cy + hh * m_VerticalScale);
    const bool arch = IsArchVariant();
    // A point near a wall gets the atmospheric fire, one off the floor a flame with an additive
    // glow, and open floor gets nothing.
    if (TestWallsInRadius(x, y, 90.0f)) {
        SpawnFxAt(arch, 0, "effects\\fire_atmos_fx", x, y);
    } else if (!IsPointOnFloor(x, y)) {
        SpawnFxAt(arch, 0, Vek::GetRandomEngine().NextBelow(2) ? "effects\\fire_exp_fx" : "effects\\fire", x, y);
        SpawnFxAt(arch, kDungObjRenderAdditive, "effects\\fire_glow_short", x, y);
    }
}

void KryDungeonBase::SpawnFxAt(bool arch, u32 flags, const char* name, f32 x, f32 y) {
    // With arch set, "effects\\fire" becomes "effects\\fire_arch.vek", so callers pass names
    // without an extension.
    const VekString path = VekString(name) + (arch ? "_arch.vek" : ".vek");
    if (KryDungObj* fx = AddFxOnPos(path.c_str(), {x, y}, 0.0f, false)) fx->m_Flags |= flags | kDungObjPlayerStep;
}

void KryDungeonBase::UpdateBattleMusic(VekTime dt) {
    const f32 v = GetMusicVolumeFactor();
    // The countdown starts at 0, so the first call with a positive step tests for battle at once.
    g_BattlePollCountdown -= dt;
    if (g_BattlePollCountdown < 0) {
        g_InBattle = IsInBattle();
        g_BattlePollCountdown = 1.0f;
    }
    if (Vek::SoundStream* battle = m_BattleMusic.Get()) {
        const f32 cur = battle->GetVolume();
        // At a volume factor of 1 the battle track rises from silence in half a second and fades
        // out in one.
        const f32 next = std::clamp(cur + (g_InBattle ? 2.0f : -1.0f) * dt, 0.0f, 1.0f) * v;
        if (next != cur) battle->SetVolume(next);
    }
    if (LumApp* app = LumApp::Get())
        if (app->m_Music) app->m_Music->SetVolume(v);
}

void KryDungeonBase::RenderDialogSubtitles() {
    // Draws nothing while no subtitle hook is set.
    if (auto render = KryGetDungeonHooks().m_RenderDialogSubtitles) render();
}
