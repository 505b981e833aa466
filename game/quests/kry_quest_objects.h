#pragma once
// The quest objects the level tests and reads, as far as the level needs
// them for now: the controller of the statue cutscene, the cook quest with
// its tint, the archdemon obelisks and the cursed chest.

#include "engine/core/object/auto_instance_list.h"
#include "engine/core/root/singleton.h"
#include "game/objects/kry_level_objects.h"

#include <vector>

class KryLevelGeometryBuilder;

// A controller the level only asks for by its existence.
template <class T>
class KryQuestControllerObj : public KryDungObj, public Vek::SingletonEx<T> {
public:
    KryQuestControllerObj() { m_Flags = kDungObjNeverTarget | kDungObjNoFloorTest; }
};

class KryErectusCutsceneCtrlObj : public KryQuestControllerObj<KryErectusCutsceneCtrlObj> {
    VEK_DECLARE_CLASS(KryErectusCutsceneCtrlObj)
};

// The cook quest: the object it tracks and the tint it lays over the level
// (its two colours blended by its blend value; a strength below 0 is off).
class KryCookQuestCtrlObj : public KryQuestControllerObj<KryCookQuestCtrlObj> {
    VEK_DECLARE_CLASS(KryCookQuestCtrlObj)

    Vek::WeakPtr<KryDungObj> m_Tracked;
    // Set by its element, in world coordinates.
    Vek::Point2D_f32 m_Staircase, m_Angel;
    Vek::Color m_TintA = Vek::Color(0xffffffffu), m_TintB = Vek::Color(0xffffffffu);
    f32 m_Blend = 0;
    f32 m_Strength = -1.0f;
};

// An archdemon obelisk; every live one is in the process-wide registry.
class KryArchdemonObeliskCtrlObj : public KryDungObj, public Vek::AutoInstanceList<KryArchdemonObeliskCtrlObj> {
    VEK_DECLARE_CLASS(KryArchdemonObeliskCtrlObj)
    KryArchdemonObeliskCtrlObj();
    void Setup(u8 type, f32 doorX, f32 doorY);

    u8 m_Type = 0;
    Vek::Point2D_f32 m_Door;
    // 1 active, 2 fading in.
    u8 m_State = 0;
    f32 m_Fade = 0;
};

class KryCursedChestObj : public KryDropHolderHelper<KryLevelPropObj>, public KryICursedChest {
    VEK_DECLARE_CLASS(KryCursedChestObj)
    KryCursedChestObj() = default;
    // The facing follows the containers' rule.
    void Setup(s8 direction, bool opened, f32 x, f32 y);
    bool IsClosed() const override { return m_Closed != 0; }
    bool IsBoss() override { return true; }
    u32 GetSlotCount() override { return 6; }
    // The prop's record, the closed byte, then the drop slots.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    u8 m_Closed = 0;
    bool m_Mirrored = false;
};

// A plain controller placed by a quest room's element.
class KryQuestPointCtrlObj : public KryDungObj {
public:
    KryQuestPointCtrlObj() { m_Flags = kDungObjNeverTarget | kDungObjNoFloorTest; }
};

// The door of the cook's room: its outline in world coordinates.
class KryCookDoorCtrlObj : public KryQuestPointCtrlObj {
    VEK_DECLARE_CLASS(KryCookDoorCtrlObj)
    void Setup(const std::vector<Vek::Point2D_s32>& polygon, KryLevelGeometryBuilder* context, f32 x, f32 y,
               Vek::Point2D_f32 base);

    std::vector<Vek::Point2D_s32> m_Polygon;
};

class KryCookLockdownCtrlObj : public KryQuestPointCtrlObj {
    VEK_DECLARE_CLASS(KryCookLockdownCtrlObj)
};

class KryArchdemonIntroCtrlObj : public KryQuestPointCtrlObj {
    VEK_DECLARE_CLASS(KryArchdemonIntroCtrlObj)

    Vek::Point2D_f32 m_Trigger;
    s32 m_Type = 0;
};

class KryArchdemonSarcoCtrlObj : public KryQuestPointCtrlObj {
    VEK_DECLARE_CLASS(KryArchdemonSarcoCtrlObj)

    Vek::Point2D_f32 m_Trigger, m_Door;
};

// Finds the quest's sarcophagus near its search point once the level is built.
class KryArchdemonUndeadHeroCtrlObj : public KryQuestPointCtrlObj {
    VEK_DECLARE_CLASS(KryArchdemonUndeadHeroCtrlObj)
    // The sarcophagus within 300 units of the search point; logged when none.
    void MapGenNotify(Vek::Object* element, KryDungeonBase* dungeon, s32 refIndex) override;

    Vek::Point2D_f32 m_SarcoSearch;
    Vek::WeakPtr<KryDungObj> m_Sarcophagus;
};

// The archdemon's urn: one of three sprites of the level's texture.
class KryArchUrnObj : public KryStaticSpriteObj {
    VEK_DECLARE_CLASS(KryArchUrnObj)
    KryArchUrnObj();
    void Init(f32 x, f32 y, Vek::RandomEngine& random);
};

// The cook's carrot: it flies in an arc from its start to its pot over the
// flight time and is gone.
class KryCookCarrotObj : public KryDungObj, public KryICookCarrot {
    VEK_DECLARE_CLASS(KryCookCarrotObj)
    KryCookCarrotObj();
    void Setup(KryDungObj* pot, Vek::Point2D_f32 start, u8 counter, f32 height, f32 flightTime) override;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;

    Vek::WeakPtr<KryDungObj> m_Pot;
    Vek::Point2D_f32 m_Start;
    u8 m_Counter = 0;
    f32 m_Height = 0, m_FlightTime = 0, m_Time = 0;
    // Height above the floor now.
    f32 m_Z = 0;
};

// The archdemon's sweep: holds its caster and reach; it ends with its caster.
class KryArchdemonCleansweepCtrlObj : public KryDungObj, public KryICleansweepCtrl {
    VEK_DECLARE_CLASS(KryArchdemonCleansweepCtrlObj)
    KryArchdemonCleansweepCtrlObj();
    void Bind(KryDungObj* caster) override { m_Caster = caster; }
    void SetReach(f32 reach) override { m_Reach = reach; }
    void Update(VekTime dt, KryDungeonBase* dungeon) override;

    Vek::WeakPtr<KryDungObj> m_Caster;
    f32 m_Reach = 0;
};

// The quests library's start-up: fills the dungeon's slots for these objects.
void KryInstallQuests();
