// The town's atmosphere: the calm and the gusts of the wind, the weather
// (dry or rain, the night's mist), the day light and the winter's snow.

#include "engine/core/root/noise.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/velocity_affectors.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/sound_stream.h"
#include "game/town/kry_town.h"
#include "game/town/kry_town_crow.h"
#include "game/town/kry_town_effect.h"
#include "game/town/kry_town_particles.h"
#include "launcher/core/lum_achiev_manager.h"
#include "launcher/core/lum_app.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

using Vek::Root;

namespace {

constexpr f32 kTwoPi = 6.2831853f;
// Where the winter's two snow falls stand: before the middle of the town,
// near and far.
const Vek::Point3D_f32 kSnowNear{1300, 250, -5200}, kSnowFar{1300, 350, -4000};
// Seconds on m_WinterTimer. The snow stops at 15.5 but the winter runs on to 21.5, which leaves
// room for the last notes of the song (17.3) and for the flakes still in the air.
constexpr f32 kSnowStops = 15.5f, kWinterEnds = 21.5f;
// The weather: seconds between the changes of the sky, and the chance of
// rain at each change.
constexpr f32 kWeatherMin = 90.0f, kWeatherMax = 180.0f, kRainChance = 0.35f;
// Below this day light the night's mist lies over the town.
constexpr f32 kMistBelow = 0.35f;

// Without an effect manager this gives null; UpdateWeather then sees an empty m_RainEffect or
// m_MistEffect and leaves that layer out.
Vek::ParticleEffect* TownEffect(const char* path) {
    Vek::EffectManager* effects = Vek::EffectManager::Get();
    return effects ? effects->GetEffect(VekString(path), false) : nullptr;
}

void PlayGust(const char* name, f32 gain, f32 pitch) {
    if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
        sounds->PlaySound(VekString(name), gain, 0.0f, pitch, 0);
}

}  // namespace

bool KryIsSfxQuieterThanMusic() {
    Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists();
    return sounds && sounds->GetUnmutedGroupVolume(0) < sounds->GetUnmutedGroupVolume(1);
}

void KryPlayTownMusic(const char* name, f32 fadeOut) {
    if (LumApp* app = LumApp::Get()) app->PlayMusic(name, 0, nullptr, !KryIsSfxQuieterThanMusic(), 0.0f, fadeOut);
}

// Must run before an effect is added: the two groups are registered here and told to hold
// references, and that hold keeps alive what AddEffect and AddScreenEffect hand back.
void KryTown::InitAtmosphere() {
    SetGroup(kEffects, &m_Effects);
    SetGroup(kScreenEffects, &m_ScreenEffects);
    m_Effects.m_Flags = Vek::kGroupHoldsRefs;
    m_ScreenEffects.m_Flags = Vek::kGroupHoldsRefs;
    SetTownSeed(Vek::GetRandomEngine().Next() % 10000u);
    // Drawn after SetTownSeed, as is the first calm time below, so one seed gives the same odd
    // crow and the same first calm. A draw put in between would shift the later ones.
    m_CrazyCrowSlot = u8(m_Random.Next() % 6u);
    m_GustTimer = TownRand(m_NormalWindTime.m_X, m_NormalWindTime.m_Y);
    m_RainEffect = TownEffect("effects\\town_rain.vek");
    if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
        if ((m_Ambient = sounds->GetStream(VekString("music\\town_ambient.ogg"), this, true, true))) {
            // The stream plays from the start at volume zero; SetAmbient only moves the volume.
            m_Ambient->SetVolume(0);
            m_Ambient->Play(true, 0);
        }
    // The fog's wind: the force "wind" inside the fog layer's "poly".
    m_MistEffect = TownEffect("effects\\town_fog.vek");
    if (Vek::ParticleEffect* fog = m_MistEffect)
        if (Vek::Object* poly = fog->FindObject(VekString("poly")))
            m_FogWind = Vek::VekCast<Vek::AffForce>(poly->FindObject(VekString("wind")));
}

// The running fade goes first, then the stream is closed and taken out of the manager, and our own
// reference goes last. With the pointer cleared, a second call or a later SetAmbient returns at
// once.
void KryTown::ReleaseAmbient() {
    if (!m_Ambient) return;
    Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists();
    // An instant fade ends a running one and its hold on the stream.
    if (sounds) sounds->FadeStream(m_Ambient, -1.0f, 0, 0);
    m_Ambient->Close();
    if (sounds) sounds->RemoveObject(m_Ambient);
    m_Ambient->Release();
    m_Ambient = nullptr;
}

// From off to on the volume climbs from 0 in 1.5 seconds; to off it sinks from its present level
// in 0.5. When already on, the level goes straight to the new target, so a change between quiet
// and full does not start again from silence.
void KryTown::SetAmbient(bool on, bool quiet) {
    Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists();
    if (!m_Ambient || !sounds) return;
    if (on) {
        const f32 target = quiet ? 0.45f : 0.65f;
        if (m_AmbientOn)
            sounds->FadeStream(m_Ambient, -1.0f, target, 0);
        else
            sounds->FadeStream(m_Ambient, 0, target, 1.5f);
    } else {
        sounds->FadeStream(m_Ambient, m_Ambient->GetVolume(), 0, 0.5f);
    }
    m_AmbientOn = on;
}

// One seed feeds two generators: m_Random for gusts and crows, m_WeatherRandom for the sky. Kept
// apart, a caw that draws a note cannot change the coming weather. The three draws keep their
// order: phase of the day, time to the next change, rain or dry.
void KryTown::SetTownSeed(u32 seed) {
    m_TownSeed = seed;
    m_Random.Seed(seed);
    m_WeatherRandom.Seed(seed ^ 0x5A17C0DEu);
    m_DayPhase = Vek::WordToUnit(m_WeatherRandom.Next());
    m_WeatherTimer = Vek::WordToFloat(m_WeatherRandom.Next(), kWeatherMin, kWeatherMax);
    m_Raining = Vek::WordToUnit(m_WeatherRandom.Next()) < kRainChance;
}

f32 KryTown::TownRand(f32 a, f32 b) { return Vek::WordToFloat(m_Random.Next(), a, b); }

// One cosine wave per m_DayLength: phase 0 is noon with light 1, 0.25 gives 0.5, and 0.5 is
// midnight with light 0.
f32 KryTown::GetDayLight() const { return 0.5f + 0.5f * std::cos(kTwoPi * (m_DayPhase + m_Clock / m_DayLength)); }

// The caller does not own the pointer it gets: the local reference ends at the return and the
// group keeps the object.
KryTownEffectObj* KryTown::AddEffect(const char* name, const char* effect, const Vek::Point3D_f32& at) {
    Vek::RefPtr<KryTownEffectObj> made(new KryTownEffectObj(VekString(name), at.m_X, at.m_Y, at.m_Z));
    made->SetEffect(TownEffect(effect));
    InsertObject(made.Get(), kEffects, 0);
    return made.Get();
}

// Places are given for a 1920 by 1080 screen and stretched to the real one: x 960 becomes 1280 on
// a screen 2560 wide, still the middle.
Vek::EffectInstObj* KryTown::AddScreenEffect(const char* name, const char* effect, const Vek::Point3D_f32& at) {
    Root* root = Root::Get();
    Vek::RefPtr<Vek::EffectInstObj> made(new Vek::EffectInstObj(VekString(name),
                                                                at.m_X / 1920.0f * f32(root->GetScreenWidth()),
                                                                at.m_Y / 1080.0f * f32(root->GetScreenHeight()), 0));
    made->SetEffect(TownEffect(effect));
    InsertObject(made.Get(), kScreenEffects, 0);
    return made.Get();
}

// Stopping is not removal: the effect is told to finish and to go once it is empty. Until it
// leaves the group FindObject still finds it, and a repeated call sets the same flags and returns
// true again.
bool KryTown::StopEffect(const char* name, VekGroup group) {
    if (group != kEffects && group != kScreenEffects) return false;
    auto* found = Vek::VekCast<Vek::EffectInstObj>(FindObject(VekString(name), nullptr, group));
    if (!found) return false;
    found->m_Flags |= Vek::EffectInstanceBase::kFinished | Vek::EffectInstanceBase::kRemoveWhenEmpty;
    return true;
}

void KryTown::TriggerWindParticles() {
    for (KrYTownBillboard* b : GetBillboards())
        if (auto* p = Vek::VekCast<KrYTownParticleBillboard>(b); p && p->m_Gust) p->Cue(1.0f);
}

void KryTown::TriggerJoyParticles(bool longCheer) {
    for (KrYTownBillboard* b : GetBillboards())
        if (auto* p = Vek::VekCast<KrYTownParticleBillboard>(b); p && p->m_Joy) p->Cue(longCheer ? 4.0f : 2.5f);
}

// The crow song: notes 0..5 and their times from the start of the winter.
constexpr struct {
    u8 m_Note;
    // Times must rise through the table, since UpdateWinterSong looks only at the next entry.
    f32 m_Time;
} kCrowSong[KryTown::kSongLength] = {{4, 3.0f},  {0, 4.3f},  {2, 5.4f},  {3, 5.6f},  {4, 5.8f},  {0, 6.5f},
                                     {2, 7.4f},  {3, 7.6f},  {1, 7.8f},  {3, 12.0f}, {5, 13.6f}, {2, 14.7f},
                                     {1, 14.9f}, {3, 15.1f}, {5, 16.0f}, {2, 17.0f}, {1, 17.2f}, {0, 17.3f}};

// Five places serve six slots, for the crazy crow gets none. With m_CrazyCrowSlot 2, slots 0 and 1
// stay and 3, 4, 5 become 2, 3, 4. The pointers are plain ones, so a crow has to be forgotten
// before it is destroyed.
void KryTown::RegisterCrow(KryTownCrow* crow, s8 slot) {
    if (slot < 0 || slot > 5 || u8(slot) == m_CrazyCrowSlot) return;
    m_TownCrows[u8(slot) > m_CrazyCrowSlot ? slot - 1 : slot] = crow;
}

void KryTown::ForgetCrow(KryTownCrow* crow) {
    for (KryTownCrow*& c : m_TownCrows)
        if (c == crow) c = nullptr;
}

void KryTown::PlayCrowNote(u8 note, bool musical) {
    static const char* const kNames[] = {"c", "d", "d1", "f", "g", "a"};
    const char* name = note == kCrazyNote ? "crazy" : note < 6 ? kNames[note] : nullptr;
    if (!name) return;
    const std::string file = std::string("sound_kry\\caw_") + name + (musical ? "_mus" : "") + ".ogg";
    if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
        sounds->PlaySound(VekString(file.c_str()), 1.0f, 0.0f, 1.0f, 0);
}

bool KryTown::CrowCaw(s8 slot) {
    if (slot < 0) {
        PlayCrowNote(u8(m_Random.Next() % 6u), false);
        return false;
    }
    // During the winter m_CrowSongPos belongs to UpdateWinterSong; without this return a click
    // would move it or set it back.
    if (m_WinterTimer >= 0) return false;
    const u8 note = u8(slot) >= m_CrazyCrowSlot ? u8(slot - 1) : u8(slot);
    bool sung = false;
    // A matching note moves the song on by one. Another note sends it back to the start and does
    // not itself count as a new first note.
    if (note == kCrowSong[m_CrowSongPos].m_Note) {
        ++m_CrowSongPos;
        PlayCrowNote(note, true);
        sung = true;
    } else {
        // A broken song sounds crazy; a wrong first note only plain.
        PlayCrowNote(m_CrowSongPos > 0 ? kCrazyNote : note, false);
        m_CrowSongPos = 0;
    }
    if (m_CrowSongPos == kNotesToWinter) {
        m_CrowSongPos = 0;
        if (LumAchievManager::Exists()) LumAchievManager::Get()->AddProgress(2, 1);
        StartWinter();
        sung = false;
    }
    return sung;
}

void KryTown::UpdateWinterSong() {
    // One entry at most is taken per update, so after a long frame the waiting notes follow in the
    // next ones. The length is tested first because the position ends one past the table.
    if (m_CrowSongPos >= kSongLength || m_WinterTimer <= kCrowSong[m_CrowSongPos].m_Time) return;
    const u8 n = kCrowSong[m_CrowSongPos].m_Note;
    CrowCaw(s8(n));
    // The crow that sings the note on a click is town crow n.
    if (n < 5 && m_TownCrows[n]) m_TownCrows[n]->Caw(true);
    ++m_CrowSongPos;
}

void KryTown::ResetCrowNotes() {
    for (KryTownCrow* c : m_TownCrows)
        if (c) c->ResetNotes();
}

// A timer of 0 or more means winter, a negative one none. Interaction stays off until
// UpdateAtmosphere ends the winter.
void KryTown::StartWinter() {
    m_WinterTimer = 0;
    m_CrowSongPos = 0;
    m_Interaction = false;
    KryPlayTownMusic("music\\caw_winter_seq.ogg", 0.5f);
    AddEffect("snow", "effects\\town_snow.vek", kSnowNear);
    AddEffect("snow2", "effects\\town_snow.vek", kSnowFar);
}

void KryTown::UpdateAtmosphere(f32 dt) {
    if (m_WinterTimer < 0) {
        m_GustTimer -= dt;
        if (m_GustTimer <= 0) {
            if (m_Hurricane) {
                // The time drawn is for the phase about to begin, as m_Hurricane flips just below.
                m_GustTimer = TownRand(m_NormalWindTime.m_X, m_NormalWindTime.m_Y);
            } else {
                m_GustTimer = TownRand(m_HurricaneTime.m_X, m_HurricaneTime.m_Y);
                // Drawn into variables first: C++ leaves the order of evaluating call arguments
                // open, so draws inside the call could swap gain and pitch.
                const f32 r1 = TownRand(0, 1), r2 = TownRand(0, 1);
                const bool longGust = m_GustTimer > (m_HurricaneTime.m_X + m_HurricaneTime.m_Y) * 0.5f;
                PlayGust(
                    longGust && !IsAtFrame("Town Mid") ? "sound_kry\\wind_gust_1.ogg" : "sound_kry\\wind_gust_0.ogg",
                    0.2f + 0.1f * r2, 0.7f + 0.4f * r1);
            }
            m_Hurricane = !m_Hurricane;
        }
    }
    KryTownSmooth(m_Wind, m_WindVelocity, m_Hurricane ? m_HurricaneSpeed : m_WindSpeed,
                  m_Hurricane ? 4.0f : 0.44444445f, dt);
    if (m_FogWind) {
        const f32 t = GetWindFactor();
        m_FogWind->m_Force = Vek::Point2D_f32(0.3f * t, 0);
        m_FogWind->m_Enabled = t > 0.01f;
    }
    // Runs before the winter timer moves, so rain held back by the winter returns one update after
    // its end.
    UpdateWeather(dt);
    if (m_WinterTimer >= 0) {
        m_WinterTimer += dt;
        if (m_WinterTimer > kSnowStops) {
            StopEffect("snow", kEffects);
            StopEffect("snow2", kEffects);
        }
        if (m_WinterTimer > kWinterEnds) {
            m_WinterTimer = -1;
            if (LumApp* app = LumApp::Get()) app->PlayMusic("music\\town.ogg", 0, nullptr, false, 0.0f, 0.5f);
            // The song leaves the position at the end of the table; CrowCaw would read past it on
            // the next click.
            m_CrowSongPos = 0;
            m_Interaction = true;
        } else {
            UpdateWinterSong();
        }
    }
}

void KryTown::UpdateWeather(f32 dt) {
    m_WeatherTimer -= dt;
    if (m_WeatherTimer <= 0) {
        m_WeatherTimer = Vek::WordToFloat(m_WeatherRandom.Next(), kWeatherMin, kWeatherMax);
        m_Raining = Vek::WordToUnit(m_WeatherRandom.Next()) < kRainChance;
    }
    // The layers over the screen follow the weather: rain while it rains
    // (the winter's snow takes its place), the mist by night when dry.
    const bool rain = m_Raining && m_WinterTimer < 0 && m_RainEffect;
    // Light stays below 0.35 for about two fifths of the day. As rain is false in the winter, a
    // snowy night can have mist too.
    const bool mist = !rain && GetDayLight() < kMistBelow && m_MistEffect;
    const bool hasRain = FindObject(VekString("rain"), nullptr, kScreenEffects) != nullptr;
    const bool hasMist = FindObject(VekString("mist"), nullptr, kScreenEffects) != nullptr;
    if (rain && !hasRain) AddScreenEffect("rain", "effects\\town_rain.vek", {960, 0, 0});
    if (!rain && hasRain) StopEffect("rain", kScreenEffects);
    if (mist && !hasMist) AddScreenEffect("mist", "effects\\town_fog.vek", {960, 1080, 0});
    if (!mist && hasMist) StopEffect("mist", kScreenEffects);
}

void KryTown::RenderAtmosphere() {
    namespace G = Vek::Graphics;
    Root* root = Root::Get();
    const f32 w = f32(root->GetScreenWidth()), h = f32(root->GetScreenHeight());
    // The night darkens the scene towards a deep blue.
    const f32 dark = std::clamp((0.6f - GetDayLight()) / 0.6f, 0.0f, 1.0f);
    if (dark > 0) {
        G::SetTexture(nullptr);
        G::SetBlendMode(1);
        G::DrawRect(0, 0, w, h, 0, (u32(dark * 190.0f) << 24) | 0x0C1430u);
    }
    G::SetPrimitiveKind(0);
    // A copy that holds references, so an effect that leaves the group while drawing stays alive
    // until the loop ends.
    std::vector<Vek::RefPtr<Vek::EffectInstObj>> held(m_ScreenEffects.Members().begin(),
                                                      m_ScreenEffects.Members().end());
    for (auto& e : held) e->Render(0);
    G::SetPrimitiveKind(1);
    G::SetBlendMode(1);
}

void KryTownClassic::ApplyDevWeather() {
    // The developer's weather ("KRY_DEV_TOWN_WEATHER=rain,night"), once, on
    // the first arrival in the middle of the town: "rain" or "dry", "night"
    // or "day", "snow" (the winter), "song" (the town song), "joy" (the
    // town's cheer).
    const char* dev = std::getenv("KRY_DEV_TOWN_WEATHER");
    if (!dev || m_DevWeatherApplied) return;
    m_DevWeatherApplied = true;
    const std::string set = dev;
    auto has = [&set](const char* word) { return set.find(word) != std::string::npos; };
    if (has("rain") || has("dry")) {
        // With both words given, rain wins. The full 180 seconds keep the chosen sky from changing
        // at once.
        m_Raining = has("rain");
        m_WeatherTimer = kWeatherMax;
    }
    // Midnight or noon now, the day going on from there.
    if (has("night")) m_DayPhase = 0.5f - m_Clock / m_DayLength;
    if (has("day")) m_DayPhase = -m_Clock / m_DayLength;
    if (has("snow")) StartWinter();
    if (has("song")) PlayTownSong();
    if (has("joy")) StartJoy(2);
    Root::Get()->Log(Vek::kLogInfo, "KryDev -> town weather %s", dev);
}
