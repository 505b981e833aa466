#pragma once
// The antipope's arena: the magic wall that closes it (crackling, shocking
// the hero who runs into it, its lock counting the stolen cards still out),
// the markers that block the way while it stands, and the camera flight to
// the wall that opens it once the last card is back.

#include "engine/core/object/ref_obj.h"
#include "engine/core/root/point.h"
#include "engine/core/root/singleton.h"
#include "engine/particles/effect_instance.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <memory>
#include <vector>

class KryLevelGeometryBuilder;

class KryPopeWallObj : public KryDungObj, public Vek::SingletonEx<KryPopeWallObj> {
    VEK_DECLARE_CLASS(KryPopeWallObj)
    enum State : s32 { kStanding = 0, kOpening = 1 };
    static constexpr f32 kShockCooldown = 0.2f, kOpeningTime = 2.0f;
    // The voice line of the spot the wall leaves.
    static constexpr u32 kCommentLine = 62;
    KryPopeWallObj();
    ~KryPopeWallObj() override;

    // At (x, y); the outline moved by the base (truncated), its y scaled by
    // the builder's vertical scale.
    void Setup(const std::vector<Vek::Point2D_s32>& polygon, KryLevelGeometryBuilder* context, bool mirrored, f32 x,
               f32 y, Vek::Point2D_f32 base);
    // The camera has arrived: the wall stops emitting and its opening plays.
    void Open();
    // A stolen card landed; one was taken back (the last starts the flight).
    void AddLock() { ++m_LockCount; }
    void OnCardReturned();
    // The comment spot in the wall's place, the wall gone.
    void Finish(KryDungeonBase* dungeon);

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderPreview(VekTime, const Vek::Point2D_s32&) override {}
    void NotifyStartGame(KryDungeonBase* dungeon) override;
    // The hero is shocked (never below 1 HP) at most every 0.2 s; blocks.
    s32 OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) override;
    Vek::Point2D_f32 GetAimPos() override { return {m_X, m_Y - 80.0f}; }
    // Finished, outline, lock count and mirror switch.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    std::unique_ptr<Vek::EffectInstanceBase> m_Effect;
    std::vector<Vek::Point2D_s32> m_Polygon;
    s32 m_State = kStanding;
    f32 m_OpeningTime = 0;
    f32 m_LightningTimer = 0;
    // Stolen cards still to be taken back.
    s32 m_LockCount = 0;
    f32 m_ShockCooldown = 0;
    bool m_Finished = false;
    // Picks the effect files and the corners the bolts run between.
    bool m_Left = false;

private:
    void StartEffect();
    void Bolt(KryDungeonBase* dungeon, f32 sx, f32 sy, f32 ex, f32 ey, f32 mx, f32 my);
};

// Blocks the way while a pope wall stands.
class KryPopeReervationObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryPopeReervationObj)
    KryPopeReervationObj() = default;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void NotifyStartGame(KryDungeonBase*) override { m_Flags |= kDungObjSolid; }
};

// The camera's flight from the hero to the wall, a wait while it opens, and
// the flight back; never saved.
class KryPopeWallUnlockCtrlObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryPopeWallUnlockCtrlObj)
    enum State : s32 { kToWall = 0, kAtWall = 1, kBack = 2 };
    static constexpr f32 kWait = 2.0f, kRate = 6.6666665f, kArrivedSq = 5.0f;
    // Starts where the hero is drawn (at the origin without a hero).
    explicit KryPopeWallUnlockCtrlObj(KryPopeWallObj* wall = nullptr);
    ~KryPopeWallUnlockCtrlObj() override;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    Vek::Point2D_f32 GetAimPos() override { return {m_X, m_Y - 80.0f}; }

    Vek::Point2D_f32 m_From, m_Target, m_Velocity;
    Vek::WeakPtr<KryDungObj> m_Wall;
    s32 m_State = kToWall;
    f32 m_Elapsed = 0;
    f32 m_Wait = kWait;
};
