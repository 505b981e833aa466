#pragma once
// The buried statue at the way on of a level, and the camera flights that
// wake it and open it. The statue is dormant below the floor (state 0); a
// statue prize taken from its stand starts a flight that raises it (state 1);
// a click on the risen statue starts a flight that burns it away into a
// portal (state 2), through which the hero leaves the level.

#include "engine/core/object/ref_obj.h"
#include "engine/core/root/point.h"
#include "engine/core/root/singleton.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/objects/kry_entrance_obj.h"

#include <memory>

namespace Vek {
class EffectInstanceBase;
class HierHierarchyInstance;
class SoundStream;
}  // namespace Vek

class KryErectusCutsceneCtrlObj;

class KryErectusObj : public KryEntranceObj, public KryIErectus, public Vek::SingletonEx<KryErectusObj> {
    VEK_DECLARE_CLASS(KryErectusObj)
public:
    enum State : u32 { kDormant = 0, kRisen = 1, kPortal = 2 };
    static constexpr f32 kRiseTime = 18.0f;
    static constexpr f32 kBurnTime = 3.0f;

    KryErectusObj();
    ~KryErectusObj() override;
    static KryErectusObj* GetInstance() { return Get(); }
    u8 GetMode() const override { return u8(m_State); }

    // Types 0 maze, 1 catacombs and 2 hell take their statue, portal,
    // texture and sprites; another type logs and keeps no props. The
    // highlight sprite of the open portal is drawn when a texture is given.
    void Init(u32 type, u32 reservation, u32 sprite, Vek::Texture* texture, f32 x, f32 y, s32 spriteX, s32 spriteY);
    bool HasProps() const { return m_StatueTexture.Get() != nullptr; }

    void StartRising(KryErectusCutsceneCtrlObj* cutscene);
    void StartBurning(KryErectusCutsceneCtrlObj* cutscene);
    void PlayStatueComment();
    void PlayPortalComment();
    // The state and the flags of a loaded level, without the countdowns.
    void RestoreState(u32 state);

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderFront(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderAdditive(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderPreview(VekTime dt, const Vek::Point2D_s32& target) override;
    // The exit of the level, its state saved with the level's element states.
    void MapGenNotify(Vek::Object* element, KryDungeonBase* dungeon, s32 refIndex) override;
    // With the developer's setting "KRY_DEV_WAKE_STATUE" a dormant statue wakes.
    void NotifyStartGame(KryDungeonBase* dungeon) override;
    // The state (u32) and the awakened flag (u8); a state above 2 is refused.
    bool SerializeState(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    // State 0: the box round the buried statue; 1: the statue's body; 2: the exit outline.
    bool HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) override;
    bool IsPickable() override { return true; }
    u32 GetSlotCount() override { return 6; }
    f32 GetSlotWeight() override;

    // Sprite indexes into the type's texture.
    enum Sprite { kStatueGlow, kGroundBase, kGroundFront, kPedestal, kGlowUnder, kPortalGlow, kHalo, kClippedGlow };

    std::unique_ptr<Vek::EffectInstanceBase> m_BigBurn, m_Glow1, m_Glow2, m_BackGlow, m_Portal, m_PortalBackdrop;
    // Owned.
    Vek::HierHierarchyInstance* m_Statue = nullptr;
    Vek::HierHierarchyInstance* m_PortalHier = nullptr;
    Vek::RefPtr<Vek::Texture> m_StatueTexture;
    Vek::WeakPtr<KryDungObj> m_Cutscene;
    u32 m_State = kDormant;
    u32 m_Type = 0;
    f32 m_WobbleX = 0, m_WobbleY = 0;
    f32 m_NoiseClock = 0;
    f32 m_CommentCooldown = 0;
    f32 m_RiseCountdown = -1.0f;
    f32 m_BurnCountdown = -1.0f;
    f32 m_StatueOpacity = 1.0f;
    f32 m_Clock = 0;
    f32 m_Flicker = 0.5f;
    bool m_Highlighted = false;
    bool m_Awakened = false;
    u32 m_Sprites[8] = {};

private:
    void SetSelectShown(bool shown);
    void StepBurn(f32 dt);
    void UpdateLight();
    void PlaceEffects(KryDungeonBase* dungeon, f32 dt);
    void Click(KryDungeonBase* dungeon);
    f32 Opacity() const;
    void DrawSprite(u32 which, f32 x, f32 y, f32 scale, f32 alpha, bool additive);
    void DrawBody(f32 dt, f32 vs);
    void DrawGlows(f32 alpha, f32 vs);
};

// The camera's flight to the statue and back. It is the level's camera
// target while it lives; at the statue it raises a dormant statue or burns
// a risen one, and once back at the hero it hands the camera back and goes.
class KryErectusCutsceneCtrlObj : public KryDungObj, public Vek::SingletonEx<KryErectusCutsceneCtrlObj> {
    VEK_DECLARE_CLASS(KryErectusCutsceneCtrlObj)
public:
    enum Phase : s32 { kToStatue = 0, kWaiting = 1, kBack = 2 };

    // A delay below 0.01 is raised to it, so the flight starts on the
    // delay's crossing of 0.
    explicit KryErectusCutsceneCtrlObj(f32 smoothTime = 0.5f, f32 delay = 2.0f, f32 x = 0, f32 y = 0);
    ~KryErectusCutsceneCtrlObj() override;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void SetPhase(s32 phase);
    void ReturnToPlayer();
    void StartRumbleLoop();
    void StopRumbleLoop();

    Vek::Point2D_f32 m_Home, m_FlightStart, m_FlightTarget, m_Velocity;
    Vek::RefPtr<Vek::SoundStream> m_Poem;
    Vek::WeakPtr<Vek::SoundStream> m_Rumble;
    f32 m_SmoothTime = 0.5f;
    f32 m_Delay = 2.0f;
    f32 m_Progress = 0;
    s32 m_Phase = kToStatue;
    bool m_PortalFlag = false;
    bool m_StatueDone = false;
    // Built without a statue: the flight only goes back to the hero.
    bool m_NoStatue = false;
    bool m_SubtitlesShown = false;

private:
    void FadePoem();
    void StartFlightBack();
    void StepTowards(KryDungeonBase* dungeon, Vek::Point2D_f32 goal, f32 dt);
    void Finish(KryDungeonBase* dungeon);
};

// Starts the awakening flight from the level's camera: the rumble loop and
// the level's cinematic mode begin at once. False when no flight was added.
bool KryStartErectusAwakening(KryDungeonBase* dungeon);
