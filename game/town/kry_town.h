#pragma once
// The town between the runs: a scene of flat pictures (billboards) at
// different depths, seen through a perspective camera that flies between
// named camera frames. KryTown holds the billboards and the camera frames,
// read from "data\town.vek", moves the camera and draws the billboards back
// to front; KryTownClassic adds the story and the clicks on the persons and
// places.

#include "engine/core/object/app_object.h"
#include "engine/core/object/dyn_group.h"
#include "engine/core/root/point.h"
#include "engine/core/root/random.h"
#include "engine/core/root/singleton.h"
#include "engine/core/script/angel_script.h"
#include "engine/core/script/script_module.h"

#include <chrono>
#include <deque>
#include <functional>
#include <vector>

class KrYTownBillboard;
class KryTownCrow;
class KryTownEffectObj;
class KryTownVolumetric;
namespace Vek {
struct PadEmuLayer;
class AffForce;
class EffectInstObj;
class ParticleEffect;
class SoundStream;
}  // namespace Vek

// The persons and places of the town.
enum KryTownPerson : s32 {
    kTownHealer = 0,
    kTownBarmaid = 1,
    kTownSage = 2,
    kTownGypsy = 3,
    kTownCathedral = 4,
    kTownPortal = 5,
};

// The camera destinations of KryTown::MoveToCameraFrame.
enum KryTownCameraMove : u8 {
    kForestToTownMid = 0,
    kToHealer,
    kToBarmaid,
    kToSage,
    kToPortal,
    kToGypsy,
    kToTownMid,
    kSnapHero,
    kSnapTownMid,
    kSnapCrossCut,
    kCathedralToCrossCut,
    kTownToCrossCut,
    kPortalToTownMid,
    kHeroToCrossCut,
    kCrossCutToHero,
    kPreHeroToHero,
};

// A named place of the camera ("Position").
class KryTownCameraFrame : public Vek::Object {
    VEK_DECLARE_CLASS(KryTownCameraFrame)
    explicit KryTownCameraFrame(const VekString& name = VekString("unnamed"));
    // u8 version 1, the position (3 x f32).
    bool Serialize(Vek::ObjectSerializator* ser) override;

    Vek::Point3D_f32 m_Position;
};

class KryTown : public Vek::AppObject {
    VEK_DECLARE_CLASS(KryTown)
    static constexpr VekGroup kBillboards = 0, kCameraFrames = 1, kEffects = 2, kScreenEffects = 3;

    explicit KryTown(const VekString& name = VekString("unnamed"));
    ~KryTown() override;

    // ---- camera
    void MoveToCameraFrame(u8 destination);
    // A negative duration -k: k seconds per 1000 units between the frames.
    void QueueCameraMove(KryTownCameraFrame* from, KryTownCameraFrame* to, f32 elapsed, f32 duration);
    void ClearCameraMoves() { m_Moves.clear(); }
    void SetCameraFrames(KryTownCameraFrame* from, KryTownCameraFrame* to, bool snap, f32 t);
    KryTownCameraFrame* FindCameraFrame(const char* name);
    KryTownCameraFrame* GetCurrentFrame() const { return m_Current; }
    KryTownCameraFrame* GetTargetFrame() const { return m_Target; }
    // Whether the camera stands (or flies from) the frame of that name.
    bool IsAtFrame(const char* name) const;
    bool IsMoving() const { return m_Moving; }
    f32 GetMoveFraction() const { return m_Fraction; }
    const Vek::Point3D_f32& GetCameraPosition() const { return m_CameraPos; }
    const Vek::Point3D_f32& GetEye() const { return m_Eye; }
    // Where a town point lies in the window, seen from the present eye.
    Vek::Point2D_f32 Project(const Vek::Point3D_f32& p) const { return ProjectFrom(m_Eye, p); }
    // The same seen from another eye (the camera's place, where the eye settles).
    Vek::Point2D_f32 ProjectFrom(const Vek::Point3D_f32& eye, const Vek::Point3D_f32& p) const;
    // Where the select screen's heroes stand: the middle of the lower edge
    // of the heroes' picture, where its trees meet the ground; and how much
    // larger that picture shows than when the town first drew it.
    Vek::Point2D_f32 GetSelectAnchorPoint() const;
    f32 GetSelectAnchorScale() const;
    // Whether the camera has left the select screen's heroes: it flies on
    // from "Hero" with the anchor off the window's left, or stands at
    // another frame.
    bool HasLeftTheHeroes() const;

    // ---- persons and places
    void ShowCharacter(s32 person, bool show, bool silent);
    void SetHouseOpened(s32 person, bool open, bool withEffect);
    void RevealNPC(bool withSound, s32 person);
    bool IsCharacterShown(s32 person) const;
    bool IsHouseOpened(s32 person) const;
    void PlayNod(s32 person);
    // The person speaks the voice line (an empty path stops it); false
    // without the person's billboard or the line.
    bool NPCTalk(s32 person, const VekString& path);
    // 0..1: rises while a person talks, the town music falling to a quarter.
    f32 GetTalkFade() const { return m_TalkFade; }
    // The town music's volume for a talk fade.
    static f32 DuckedMusicVolume(f32 talkFade);
    void ResetCathedralPortal();

    // ---- scene
    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;
    bool Serialize(Vek::ObjectSerializator* ser) override;
    void PostLoad() override;
    const std::list<KrYTownBillboard*>& GetBillboards() const { return m_Billboards.Members(); }

    // ---- atmosphere: wind, weather, day light and the winter
    // Re-seeds the town's generators (the "Town Seed"); the draws of the
    // construction are not made again.
    void SetTownSeed(u32 seed);
    u32 GetTownSeed() const { return m_TownSeed; }
    // rand[a, b] of the town generator.
    f32 TownRand(f32 a, f32 b);
    // 0 in the calm, 1 at the full gust.
    f32 GetWindFactor() const { return (m_Wind - m_WindSpeed) / (m_HurricaneSpeed - m_WindSpeed); }
    // 1 at noon, 0 at midnight.
    f32 GetDayLight() const;
    bool IsRaining() const { return m_Raining; }
    bool IsWinter() const { return m_WinterTimer >= 0; }
    void StartWinter();

    // ---- the crows and their song
    static constexpr u8 kCrazyNote = 99;
    static constexpr u32 kSongLength = 18, kNotesToWinter = 9;
    u8 GetCrazyCrowSlot() const { return m_CrazyCrowSlot; }
    // The crow of a slot 0..5 becomes town crow 0..4 (the crazy slot is skipped).
    void RegisterCrow(KryTownCrow* crow, s8 slot);
    void ForgetCrow(KryTownCrow* crow);
    KryTownCrow* GetTownCrow(s32 index) const { return index >= 0 && index < 5 ? m_TownCrows[index] : nullptr; }
    // The crow of the slot was clicked: true when it sang the next note of
    // the song; the ninth starts the winter. A crow without a slot caws at
    // random.
    bool CrowCaw(s8 slot);
    void PlayCrowNote(u8 note, bool musical);
    u32 GetCrowSongPosition() const { return m_CrowSongPos; }
    // Every town crow shown again with fresh notes.
    void ResetCrowNotes();
    // Restarts the particle billboards of the gusts (for a second) or of
    // the town's cheer (for 4 s when long, else 2.5 s).
    void TriggerWindParticles();
    void TriggerJoyParticles(bool longCheer);
    // The town's ambient sound: on fades it in (quieter when quiet), off out.
    void SetAmbient(bool on, bool quiet);
    Vek::SoundStream* GetAmbient() const { return m_Ambient; }
    // A new effect object of the town's space (group 2) or of the screen
    // (group 3, in a 1920 x 1080 frame), given the effect of the path.
    KryTownEffectObj* AddEffect(const char* name, const char* effect, const Vek::Point3D_f32& at);
    Vek::EffectInstObj* AddScreenEffect(const char* name, const char* effect, const Vek::Point3D_f32& at);
    // Stops the first effect of that name in the group; false when none.
    bool StopEffect(const char* name, VekGroup group);

    f32 m_WindSpeed = 3.0f, m_HurricaneSpeed = 5.0f;
    // The lean range of the swaying trees and the pace of their noise.
    f32 m_TreeSkewMin = -0.05f, m_TreeSkewMax = 0.2f, m_WindNoiseScale = 0.05f;
    Vek::Point2D_f32 m_NormalWindTime{15.0f, 30.0f}, m_HurricaneTime{5.0f, 7.0f};
    f32 m_Wind = 3.0f, m_WindVelocity = 0;
    bool m_Hurricane = false;
    f32 m_GustTimer = 0;
    f32 m_WinterTimer = -1.0f;
    // Seconds of a whole day and night, and where the town's day began.
    f32 m_DayLength = 480.0f, m_DayPhase = 0;
    // Seconds until the sky may change between dry and rain.
    f32 m_WeatherTimer = 0;
    bool m_Raining = false;
    // The camera's shake: seconds left, strength, and tilting instead of
    // moving the eye.
    f32 m_ShakeTimer = 0, m_ShakeStrength = 0;
    bool m_RollShake = false;

    // ---- what the town logic gives the scene
    virtual void OnCameraArrived() {}
    virtual bool IsTargetEnabled(s32 person) { return m_Interaction; }
    virtual void OnTargetClicked(s32 person) {}
    virtual void OnHouseClicked(s32 person) {}
    virtual void TriggerNPC(s32 person) {}
    virtual bool IsFirstActionPressed();
    // The hero's vials of one kind refilled (false health, true mana).
    virtual void RefreshVials(bool mana) {}
    // The healer's vials on her counter follow the hero's vials.
    virtual void UpdateHealerVials() {}
    virtual void RefreshFromCharacter() {}
    // The guided first visit: the step is stored; the town logic acts on it.
    virtual void SetTutorialStep(s32 step) { m_TutorialStep = step; }
    virtual void UpdateNPCMarkers() {}
    // The markers over a person (0..3): a new gossip, a service to buy.
    void SetGossipMarker(bool on, s32 person);
    void SetServiceMarker(bool on, s32 person);
    // How far the town's light is covered, 0..1.
    virtual f32 GetVolumetricFade() const { return 0; }
    // Hands the select screen its anchor; true while there is one.
    virtual bool UpdateSelectScreenAnchor(VekTime dt) { return false; }

    // ---- the houses' lights: 0 the healer's house, 1 the fortune teller's,
    // 2 the tavern, 3 the cathedral. A lit house's fade rises to 1 in a
    // second (an unlit one is 0); its flicker wanders by noise within it.
    void UpdateHouseLightFades(f32 dt);
    void UpdateHouseLightFlicker();
    // The alpha of a glow of light index 0 (always lit) to 4 (house index - 1).
    u8 GlowAlpha(u8 light) const;
    f32 m_HouseFade[4] = {};
    f32 m_HouseFlicker[4] = {};

    bool m_Enabled = true;
    bool m_Active = false;
    // The destination last asked for (-1 none).
    s32 m_CameraFrame = -1;
    bool m_Interaction = true;
    bool m_Portal = false;
    bool m_Clipping = false;
    s32 m_TutorialStep = 0;
    // Seconds until the next tutorial step; not running when not positive.
    f32 m_StepTimer = -1.0f;
    f32 m_Clock = 0;
    // The fog colour of the far billboards, AARRGGBB.
    u32 m_FogColor = 0xFF6A7A90u;

protected:
    struct Move {
        KryTownCameraFrame* m_From;
        KryTownCameraFrame* m_To;
        f32 m_Elapsed;
        f32 m_Duration;
    };
    void StartMoves(bool snap);
    void LoadMove(bool snap);
    void StepCameraMove(f32 dt);

    Vek::StdListDynGroup<KrYTownBillboard> m_Billboards;
    Vek::StdListDynGroup<KryTownCameraFrame> m_Frames;
    std::deque<Move> m_Moves;
    KryTownCameraFrame* m_Current = nullptr;
    KryTownCameraFrame* m_Target = nullptr;
    f32 m_Fraction = 0, m_Duration = 0, m_Elapsed = 0;
    bool m_Moving = false;
    Vek::Point3D_f32 m_CameraPos, m_Eye, m_EyeVelocity;
    KrYTownBillboard* m_Anchor = nullptr;
    f32 m_AnchorWidth = -1.0f;
    f32 m_NodTimer[4] = {};
    f32 m_TalkFade = 0;
    void DuckMusic(bool talking, f32 dt);
    std::vector<KrYTownBillboard*> m_DrawList;
    // For each of the draw list: the window row below which nearer
    // billboards cover the view.
    std::vector<f32> m_CoverRows;
    void InitAtmosphere();
    void UpdateAtmosphere(f32 dt);
    // The winter's crows sing the whole song, one note an update at most.
    void UpdateWinterSong();
    KryTownCrow* m_TownCrows[5] = {};
    u32 m_CrowSongPos = 0;
    void UpdateWeather(f32 dt);
    void RenderAtmosphere();
    // The moonlight's shafts, made after loading: the fans over the scene.
    void AttachVolumetric();
    Vek::RefPtr<KryTownVolumetric> m_Volumetric;
    Vek::StdListDynGroup<KryTownEffectObj> m_Effects;
    Vek::StdListDynGroup<Vek::EffectInstObj> m_ScreenEffects;
    u32 m_TownSeed = 0;
    Vek::RandomEngine m_Random;
    // The weather's own generator, from the town seed, so that the wind's
    // draws stay as they are.
    Vek::RandomEngine m_WeatherRandom;
    // The crow slot that stays hidden, drawn with the town (its crows come
    // with their billboards).
    u8 m_CrazyCrowSlot = 0;
    Vek::AffForce* m_FogWind = nullptr;
    // The weather layers' effects, held by the effect manager; null when
    // the packages lack them.
    Vek::ParticleEffect* m_RainEffect = nullptr;
    Vek::ParticleEffect* m_MistEffect = nullptr;
    // "music\town_ambient.ogg", looped from the start at volume 0; null
    // without an audio device or the file.
    Vek::SoundStream* m_Ambient = nullptr;
    bool m_AmbientOn = false;
    void ReleaseAmbient();
    u64 m_FramesDrawn = 0;
    std::chrono::steady_clock::time_point m_NextFrameReport;

public:
    // ---- game-pad navigation: the town's layer (priority -100) of the pad
    // emulator, filled by the town logic. The layer goes with the town and
    // while the town is not shown; its stops stand only in the middle of the
    // town. A shown town lets a pad in use drive the cursor.
    // A stop at (x, y) in window pixels, its rectangle (x - w/2, y - h) to
    // (x + w, y + h); false without a layer.
    bool AddPadTarget(f32 x, f32 y, f32 w, f32 h);
    Vek::PadEmuLayer* GetPadLayer() const { return m_PadLayer; }

protected:
    Vek::PadEmuLayer* m_PadLayer = nullptr;
    void ReleasePadLayer();
    // Called first in every update: the layer and the pad cursor follow
    // whether the town is shown and where its camera stands.
    void UpdatePadNavigation();
    bool m_HoldsPadCursor = false;
};

class KryTownClassic : public KryTown, public Vek::SingletonEx<KryTownClassic> {
    VEK_DECLARE_CLASS(KryTownClassic)
    explicit KryTownClassic(const VekString& name = VekString("unnamed"));
    ~KryTownClassic() override;
    static KryTownClassic* Get() { return Vek::SingletonEx<KryTownClassic>::Get(); }

    void RefreshFromCharacter() override;
    void OnCameraArrived() override;
    bool IsTargetEnabled(s32 person) override;
    void OnTargetClicked(s32 person) override;
    void OnHouseClicked(s32 person) override;
    void TriggerNPC(s32 person) override;
    void RefreshVials(bool mana) override;
    void UpdateHealerVials() override;
    void SetTutorialStep(s32 step) override;
    void UpdateNPCMarkers() override;
    bool UpdateSelectScreenAnchor(VekTime dt) override;
    // The song's cover of the moonlight while it plays.
    f32 GetVolumetricFade() const override;
    void PostLoad() override;
    bool Update(VekTime dt) override;

    // ---- the town song: "data\town_song.as", module "Town Song Sequence"
    // Runs "void TownSong()" of the module; false without it. The calm and
    // the gusts wait while the song plays.
    bool PlayTownSong();
    void EndTownSong();
    bool IsTownSongPlaying() const { return m_TownSongPlaying; }
    // The script function of the declaration (taking one int) runs after
    // the delay; "END" ends the song.
    void AddFunctionCall(const VekString& declaration, s32 argument, f32 delay);
    size_t PendingFunctionCalls() const { return m_FunctionCalls.size(); }
    // A flight from the present place to the frame of that name.
    void AnimateToFrame(const VekString& frame, f32 seconds);
    void FadeVolumetric(bool fadeIn, f32 seconds);
    // The script's gust: the next update starts one.
    void ForceGust();

    // ---- the town's cheer when the hero comes back: the persons cheer,
    // the jingle plays (kind 2 the long one), fireworks rise over the
    // cathedral and their voices follow; the town is the player's again
    // after 10 s. A negative kind cheers not.
    void StartJoy(s8 kind);
    bool IsCheering() const { return m_JoyTimer >= 0; }
    // A finished quest of the tileset (nothing from 128 on).
    void CelebrateQuest(u8 tileset);
    Vek::ScriptModule* GetScriptModule() const { return m_ScriptModule.Get(); }

    // Cinematic mode (while the song plays): the lower bar goes, the input
    // is the town's, and a key held for 0.75 s skips the song: its gossips
    // 18..21 are given and the town starts anew.
    // The application's cinematic flag follows it, and the feedback button
    // stays away while it lasts.
    void SetCinematicMode(bool on);
    bool IsCinematic() const { return m_Cinematic; }
    // Drawn by the HUD layer: the song's letterbox as the lower bar goes,
    // and the prompt to hold a key while one is held.
    void DrawOverlay();
    // -10 idle, 0..1.5 while a key is held, 5 once skipped.
    f32 m_SkipProgress = -10.0f;
    // The town's keyboard shortcut ("J": the jump-to-mod dialog), kept by
    // the game's shortcuts while the town lives and the HUD exists; an id of
    // -1 stands for a shortcut that could not be kept.
    void RegisterHotkeys();
    void UnregisterHotkeys();
    s32 AddHotkey(const char* key, const char* description, std::function<void()> action);
    std::vector<s32> m_HotkeyIds;

private:
    // Logs where a shown person stands in the window, for driving the
    // program from outside.
    void LogPersonAt(s32 person);
    struct FunctionCall {
        VekString m_Declaration;
        s32 m_Argument;
        f32 m_Delay;
    };
    void LoadTownSong();
    void UpdateFunctionCalls(f32 dt);
    void UpdateCinematicSkip(f32 dt);
    bool m_Cinematic = false;
    void ApplyDevWeather();
    Vek::RefPtr<Vek::ScriptModule> m_ScriptModule;
    std::vector<FunctionCall> m_FunctionCalls;
    bool m_TownSongPlaying = false;
    Vek::Point2D_f32 m_SavedNormalWindTime, m_SavedHurricaneTime;
    f32 m_SavedGustTimer = 0;
    bool m_CoverFadingIn = false;
    f32 m_CoverTime = 0, m_CoverDuration = 0;
    bool m_DevWeatherApplied = false;
    f32 m_JoyTimer = -1.0f;
    void UpdateJoy(f32 dt);

public:
    // The pad's stops: each shown person and open place, from left to right
    // as the town logic orders them.
    void BuildPadNavigation();
    // Where a shown person (0..3) stands in the window seen from the camera's
    // place: the middle of its click rectangle; false when not shown.
    bool PersonPoint(s32 person, Vek::Point2D_f32& at) const;
    // The cathedral's door and the portal, likewise.
    bool CathedralDoorPoint(Vek::Point2D_f32& at) const;
    bool PortalPoint(Vek::Point2D_f32& at) const;
    // The left trigger with the right stick makes a crow caw: the stick's
    // direction over the upper half picks crow 0..4 from left to right (the
    // lower half counts as the left end).
    static s32 PadCrowSector(f32 stickX, f32 stickY);

private:
    // The crows, and the stops again when the window changed its size.
    void UpdatePadInput();
    s32 m_PadScreenW = 0, m_PadScreenH = 0;
};

// Whether a gossip of the person (0..3) is new (or, with alsoRead, read)
// for the current character.
bool KryTownHasGossipOf(s32 person, bool alsoRead);

// Runs a script function taking nothing, or one int; false when it failed
// (the script host logs why).
bool KryCallScriptFunction(AngelScript::asIScriptFunction* function);
bool KryCallScriptFunctionInt(AngelScript::asIScriptFunction* function, s32 argument);
// The functions the town offers its song script, in the namespace
// "KryTownClassic".
void KryRegisterTownScriptFunctions(AngelScript::asIScriptEngine* engine);

// The critically damped follow of the camera's eye and the gliding
// billboards: value and velocity move towards target over dt.
void KryTownSmooth(f32& value, f32& velocity, f32 target, f32 omega, f32 dt);
void KryTownSmooth(Vek::Point3D_f32& value, Vek::Point3D_f32& velocity, const Vek::Point3D_f32& target, f32 omega,
                   f32 dt);

// Opens the NPC window at the person's page (mode a; b: the camera moves).
void KryOpenNPCWindow(s32 person, s32 a, s32 b);
// Whether the sound effects play quieter than the music.
bool KryIsSfxQuieterThanMusic();
// The town's music, the old fading out: in the music group while the effects
// are quieter than the music, else in the effects' group.
void KryPlayTownMusic(const char* name, f32 fadeOut);

// The town's start-up call: fills the game root's slots for it.
void KryInstallTown();
