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
#include "engine/core/root/singleton.h"

#include <chrono>
#include <deque>
#include <vector>

class KrYTownBillboard;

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
    static constexpr VekGroup kBillboards = 0, kCameraFrames = 1;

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
    void ResetCathedralPortal();

    // ---- scene
    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;
    bool Serialize(Vek::ObjectSerializator* ser) override;
    void PostLoad() override;
    const std::list<KrYTownBillboard*>& GetBillboards() const { return m_Billboards.Members(); }

    // ---- what the town logic gives the scene
    virtual void OnCameraArrived() {}
    virtual bool IsTargetEnabled(s32 person) { return m_Interaction; }
    virtual void OnTargetClicked(s32 person) {}
    virtual void OnHouseClicked(s32 person) {}
    virtual void TriggerNPC(s32 person) {}
    virtual bool IsFirstActionPressed();
    virtual void RefreshFromCharacter() {}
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
    std::vector<KrYTownBillboard*> m_DrawList;
    u64 m_FramesDrawn = 0;
    std::chrono::steady_clock::time_point m_NextFrameReport;
};

class KryTownClassic : public KryTown, public Vek::SingletonEx<KryTownClassic> {
    VEK_DECLARE_CLASS(KryTownClassic)
    explicit KryTownClassic(const VekString& name = VekString("unnamed"));
    static KryTownClassic* Get() { return Vek::SingletonEx<KryTownClassic>::Get(); }

    void RefreshFromCharacter() override;
    void OnCameraArrived() override;
    bool IsTargetEnabled(s32 person) override;
    void OnTargetClicked(s32 person) override;
    void OnHouseClicked(s32 person) override;
    void TriggerNPC(s32 person) override;
    bool UpdateSelectScreenAnchor(VekTime dt) override;
    void PostLoad() override;
};

// The critically damped follow of the camera's eye and the gliding
// billboards: value and velocity move towards target over dt.
void KryTownSmooth(f32& value, f32& velocity, f32 target, f32 omega, f32 dt);
void KryTownSmooth(Vek::Point3D_f32& value, Vek::Point3D_f32& velocity, const Vek::Point3D_f32& target, f32 omega,
                   f32 dt);

// The town's start-up call: fills the game root's slots for it.
void KryInstallTown();
