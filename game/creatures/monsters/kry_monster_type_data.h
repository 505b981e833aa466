#pragma once
// The numbers of one monster type: a row of the monsters table (or, for a
// boss stage, of the bosses table) adjusted to the hero's progress and the
// game's difficulty, with the type's monster script. Shared by every monster
// of the type through a process-wide cache keyed by type id.

#include "engine/core/object/ref_obj.h"
#include "engine/core/script/angel_script.h"
#include "engine/core/types.h"

#include <map>
#include <vector>

namespace Vek {
class DataMatrix;
class ScriptModule;
}  // namespace Vek

class KryDungObj;
class KryMonsterObj;
struct KryDamageRecord;

// Tag bits of the "tags" column.
enum KryMonsterTag : u32 {
    kTagFire = 0x1,
    kTagIce = 0x2,
    kTagPathWalker = 0x4,
    kTagPoison = 0x8,
    kTagBoneskin = 0x10,
    kTagHoppingWarfare = 0x20,
    kTagGoat = 0x40,
    kTagCoward = 0x80,
    kTagJumpAtt = 0x100,
    kTagFireJump = 0x200,
    kTagCowardJump = 0x400,
    kTagKeepDistance = 0x800,
    kTagGargoyle = 0x1000,
    kTagGhost = 0x2000,
    kTagSpider = 0x4000,
    kTagSpiderSpawn = 0x8000,
    kTagSpiderChase = 0x10000,
    kTagAngry = 0x20000,
    kTagWinterIsComing = 0x40000,
    kTagSlimySpore = 0x80000,
    kTagElectric = 0x100000,
    kTagPlant = 0x200000,
    kTagStone = 0x400000,
    kTagSupercaster = 0x800000,
    kTagCardstunner = 0x1000000,
    kTagSpawnSlimyOnAppear = 0x2000000,
    kTagSpawnSlimyOnDeath = 0x4000000,
    kTagTriggerOthers = 0x8000000,
    kTagShockJump = 0x10000000,
    kTagArchJump = 0x20000000,
    kTagSupercasterQm = 0x40000000,
};

enum KryMonsterMoveStyle : u8 {
    kMoveSimple = 0,
    kMoveZigzag = 1,
    kMoveZigzagWithStops = 2,
    kMoveKangaroo = 3,
    kMoveSnake = 4,
    kMoveGhost = 5,
    kMovePathWalker = 6,
};

enum KryMonsterTypeChange : u8 {
    kChangeOneAttack = 0,
    kChangeThreeAttacks = 1,
    kChangeShortDist = 2,
    kChangeFarDist = 3,
    kChangeLongMeleeDist = 4,
    kChangeVeryFarDist = 5,
    kChangeNone = 255,
};

// A name of one of the type's name tables and its value.
struct KryMonsterName {
    const char* m_Name;
    u32 m_Value;
};

class KryMonsterTypeData : public Vek::RefObj {
public:
    // The script functions, in the order of their handles.
    enum ScriptFn : u32 {
        kFnFactory,
        kFnInitMonster,
        kFnOnEnterState,
        kFnOnDamage,
        kFnOnAttack,
        kFnOnTrigger,
        kFnOnUnpack,
        kFnOnCollideWithWall,
        kFnOnCollideWithObj,
        kFnOnBossStateStart,
        kFnOnTimer,
        kFnOnSlow,
        kFnOnScare,
        kFnOnEvent,
        kFnGetStarsScale,
        kScriptFnCount,
    };
    static const char* const kScriptDeclarations[kScriptFnCount];

    static const KryMonsterName kTags[31];
    static const KryMonsterName kMoveStyles[7];
    static const KryMonsterName kAttackTypes[34];
    static const KryMonsterName kDeathEvents[22];
    static const KryMonsterName kTypeChanges[6];
    static const KryMonsterName kSkills[80];

    KryMonsterTypeData(s16 typeId, u8 bossSlots, s16 rescale);
    ~KryMonsterTypeData() override;

    // The cached type; made and cached on a miss.
    static KryMonsterTypeData* Get(s16 typeId, u8 bossSlots, s16 rescale);
    // The cached type or null.
    static KryMonsterTypeData* Find(s16 typeId);
    // Drops the cache's references; true when some type lives on.
    static bool Purge();
    static u32 CachedCount();
    // Recomputes the hearts of the cached ordinary types for the hero's
    // level and tells the level how many levels were gained.
    static void RefreshHearts(u32 levelsGained);

    void Init(s16 typeId, u8 bossSlots, s16 rescale);
    s32 GetLevelShift(s32* outRef = nullptr) const;
    u16 GetHearts(u8 heroLevel, s32 hp) const;
    // The id the type changes into ("ch_type": one id or "a,b").
    s32 GetTypeChangeTarget();
    u8 GetAttackElement() const;
    bool HasTag(u32 tag) const { return (m_Tags & tag) != 0; }
    bool IsBoss() const { return m_BossSlots != 0; }
    // The table the type was read from and its row.
    Vek::DataMatrix* GetTable() const;

    // ---- the type's script (kry_monster_script.cpp)
    bool HasScript() const { return m_ScriptModule.Get() != nullptr; }
    bool HasScriptFunction(ScriptFn fn) const { return m_ScriptFunctions[fn] != nullptr; }
    // A new script object with one reference, or null.
    AngelScript::asIScriptObject* CreateScriptObject();
    bool CallInitMonster(KryMonsterObj* monster, u8 value);
    bool CallOnEnterState(KryMonsterObj* monster, u8 previous, s32 value);
    bool CallOnDamage(KryMonsterObj* monster, u32 result, const KryDamageRecord& record);
    f32 CallOnAttack(KryMonsterObj* monster, KryDungObj* target, u8 mode);
    bool CallOnTrigger(KryMonsterObj* monster, KryDungObj* source, bool triggered);
    bool CallOnCollideWithWall(KryMonsterObj* monster);
    bool CallOnCollideWithObj(KryMonsterObj* monster, KryDungObj* other);
    bool CallOnBossStateStart(KryMonsterObj* monster);
    bool CallOnTimer(KryMonsterObj* monster, s32 id);
    bool CallOnSlow(KryMonsterObj* monster, bool on);
    bool CallOnScare(KryMonsterObj* monster);
    bool CallOnEvent(KryMonsterObj* monster, s32 event);
    f32 CallGetStarsScale(KryMonsterObj* monster);
    // Whether a "script" cell names a file inside the packages.
    static bool IsPackageScriptPath(const char* path);

    // ---- fields, in declaration order
    s16 m_TypeId = 0;
    s16 m_Row = 0;
    u8 m_Family = 0;
    u32 m_Tags = 0;
    u16 m_Hearts = 0;
    s16 m_TrigRad = 0;
    s16 m_AttRad = 0;
    s16 m_DetrigRad = 0;
    f32 m_Speed = 0;
    f32 m_AttTime = 0;
    f32 m_AttRestMin = 0, m_AttRestMax = 0;
    f32 m_Radius = 0;
    f32 m_ExpFactor = 0;
    f32 m_SkillCdMin = 0, m_SkillCdMax = 0;
    f32 m_SkillChance = 0;
    f32 m_DoubleAttackChance = 0;
    f32 m_CritChance = 0;
    f32 m_CritHitChance = 0;
    f32 m_WanderChance = 0;
    f32 m_ReloadTime = 0;
    std::vector<u8> m_Skills;
    std::vector<s32> m_TimedSpawnMonsters;
    f32 m_TimedSpawnInterval = 0;
    s16 m_Rescale = -100;
    u8 m_AttReload = 0;
    u8 m_TriggerSkill = 255;
    u8 m_HitChance = 0;
    u8 m_ChanceToBeHit = 0;
    u8 m_DmgMin = 0, m_DmgMax = 0;
    u8 m_CritDmg = 0;
    u8 m_PoisonDmg = 0;
    u8 m_MoveStyle = kMoveSimple;
    u8 m_AttackType = 1;
    u8 m_DeathEvent = 255;
    u8 m_TypeChange = kChangeNone;
    u8 m_Shield = 0;
    u8 m_Slots = 0;
    Vek::RefPtr<Vek::ScriptModule> m_ScriptModule;
    AngelScript::asIScriptFunction* m_ScriptFunctions[kScriptFnCount] = {};
    bool m_Cached = false;

    // The boss stage count the type was made for (0: an ordinary type).
    u8 m_BossSlots = 0;
    // The "hp" and "HP_S" cells as read, for the hearts rule.
    s32 m_HpCell = 0;
    s32 m_HpSCell = 0;
    // Set once its bad type-change range was reported.
    bool m_ChangeRangeReported = false;

private:
    // The hearts of the ordinary rule for a hero level (one rule for Init,
    // GetHearts and RefreshHearts).
    u16 ComputeHearts(s32 hp, u8 heroLevel) const;
    void Mutate();
    void LoadScript(const char* name);
    void BindScript();
    void ReleaseScriptFunctions();

    static std::map<s16, KryMonsterTypeData*>& Cache();
};
