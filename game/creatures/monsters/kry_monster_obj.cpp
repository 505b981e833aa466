/*
 * Sets up a dungeon monster from its type data, answers the level's questions about it and writes
 * or reads its saved record. Init picks the type row first, then hearts, state, script, body and
 * the record its move style needs, since later steps read what earlier ones set. Shield, anger,
 * boss and move records hang off the monster as raw pointers from their own pools, so the
 * destructor and the loading path hand them back by hand. Serialize runs one field order for both
 * saving and loading. The hovered monster is a single weak pointer shared by the whole process.
 */
#include "game/creatures/monsters/kry_monster_obj.h"

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/core/files/object_serializator.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/allocator.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/script/script_manager.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_character.h"
#include "game/app/levels/kry_flexi_level.h"
#include "game/creatures/monsters/kry_monster_ai.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/monsters/monster_values.h"
#include "game/creatures/movers/appear_movers.h"
#include "game/creatures/movers/color_movers.h"
#include "game/creatures/movers/fade_movers.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_level_objects.h"

#include <algorithm>
#include <cmath>
#include <string>

VEK_IMPLEMENT_CLASS(KryMonsterObj, "KryMonsterObj",
                    Vek::ClassSpec<KryMonsterObj>().UnnamedOnly().Base<KryVisualBaseSmoothedObj>())
VEK_IMPLEMENT_CLASS(KryMonsterRemoverObj, "KryMonsterRemoverObj",
                    Vek::ClassSpec<KryMonsterRemoverObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

// A function-local static is built on first use, so a monster can be allocated during static
// start-up whatever the order of the source files.
Vek::Allocator<KryMonsterObj, KryMonsterObj::kPoolChunk>& MonsterPool() {
    static Vek::Allocator<KryMonsterObj, KryMonsterObj::kPoolChunk> pool;
    return pool;
}

// Each pair of T and N has a pool of its own. Alloc and Free of a record must name the same N, or
// the record would go back to a pool it did not come from.
template <class T, u32 N>
Vek::Allocator<T, N>& RecordPool() {
    static Vek::Allocator<T, N> pool;
    return pool;
}

// Being weak, the target does not keep a monster alive. The destructor compares it with itself to
// end the hover state.
Vek::WeakPtr<KryDungObj>& HoverTarget() {
    static Vek::WeakPtr<KryDungObj> target;
    return target;
}

// The anger tint carries this id so that a loaded monster finds it again.
constexpr u8 kAngerTintId = 125;

// A null type, a missing table or column, an empty cell and a cell that is not text all give an
// empty string, so the result can go straight into a log format.
const char* RowText(KryMonsterTypeData* type, const char* column) {
    Vek::DataMatrix* table = type ? type->GetTable() : nullptr;
    const s32 col = table ? table->GetCol(column) : -1;
    if (col < 0 || table->IsCellEmpty(type->m_Row, col) ||
        !table->IsCellOfType(type->m_Row, col, Vek::DataMatrix::kCellText))
        return "";
    return table->GetString(type->m_Row, col);
}

bool IsNumber(f32 v) { return KryIsSavedFloat(v); }

}  // namespace

// ---- records of their own pools -------------------------------------------------

KryMonsterAnger* KryMonsterAnger::Alloc() { return RecordPool<KryMonsterAnger, 8>().New(); }
void KryMonsterAnger::Free(KryMonsterAnger* a) { RecordPool<KryMonsterAnger, 8>().Delete(a); }
KryZigzagMoveData* KryZigzagMoveData::Alloc() { return RecordPool<KryZigzagMoveData, 16>().New(); }
void KryZigzagMoveData::Free(KryZigzagMoveData* d) { RecordPool<KryZigzagMoveData, 16>().Delete(d); }
KryGhostMoveData* KryGhostMoveData::Alloc() { return RecordPool<KryGhostMoveData, 16>().New(); }
void KryGhostMoveData::Free(KryGhostMoveData* d) { RecordPool<KryGhostMoveData, 16>().Delete(d); }
KryPathWalkMoveData* KryPathWalkMoveData::Alloc() { return RecordPool<KryPathWalkMoveData, 16>().New(); }
void KryPathWalkMoveData::Free(KryPathWalkMoveData* d) { RecordPool<KryPathWalkMoveData, 16>().Delete(d); }

// ---- construction ---------------------------------------------------------------

void* KryMonsterObj::operator new(size_t) { return MonsterPool().Allocate(); }

void KryMonsterObj::operator delete(void* p) { MonsterPool().Free(p); }

// ---- the level's view ---------------------------------------------------------------

KryMonsterObj* KryMonsterLevelFace::Self() { return static_cast<KryMonsterObj*>(this); }

// The downcast holds only while the face is the base part of a KryMonsterObj; a face standing
// alone must not call it.
const KryMonsterObj* KryMonsterLevelFace::Self() const { return static_cast<const KryMonsterObj*>(this); }

// The value is cut down to a yes or no, so 0.5 counts as true and 0 as false. The parameter is
// clamped before it narrows to a signed byte: 300 becomes 127 instead of wrapping to 44.
void KryMonsterLevelFace::EnterState(KryMonsterState state, f32 value, s32 param) {
    Self()->EnterState(u8(state), value != 0, s8(std::clamp<s32>(param, -128, 127)));
}

// The decision timer doubles as the state time, so setting one through this face also moves the
// next decision.
f32 KryMonsterLevelFace::GetStateTime() const { return Self()->m_DecisionTimer; }

void KryMonsterLevelFace::SetStateTime(f32 seconds) { Self()->m_DecisionTimer = seconds; }

u32 KryMonsterLevelFace::GetMonsterFlags() const { return Self()->m_Status; }

void KryMonsterLevelFace::SetMonsterFlags(u32 flags) { Self()->m_Status = flags; }

u8 KryMonsterLevelFace::GetHearts() const { return Self()->m_Hearts; }

u8 KryMonsterLevelFace::GetFullHearts() const { return Self()->m_MaxHearts; }

void KryMonsterLevelFace::SetHearts(u8 hearts, u8 fullHearts) {
    Self()->m_Hearts = hearts;
    Self()->m_MaxHearts = fullHearts;
}

// Returns false and leaves the output untouched when the monster has no type.
bool KryMonsterLevelFace::GetTypeInfo(KryMonsterTypeInfo& out) const {
    const KryMonsterTypeData* td = Self()->m_TypeData.Get();
    if (!td) return false;
    out.m_TypeId = u16(td->m_TypeId);
    out.m_Kind = td->m_Family;
    out.m_Family = td->m_Family;
    out.m_Flags = (td->m_BossSlots ? u32(kMonsterTypeBoss) : 0u) |
                  ((td->m_Tags & kTagGargoyle) ? u32(kMonsterTypeStoneskinWhenPutBack) : 0u);
    // Negative radii become 0 first, since casting -1 to u16 would give 65535 and a trigger
    // reaching across the level.
    out.m_TriggerRadius = u16(std::max<s16>(td->m_TrigRad, 0));
    out.m_AttackRadius = u16(std::max<s16>(td->m_AttRad, 0));
    out.m_SkillCount = u32(td->m_Skills.size());
    return true;
}

// -1 means the monster is no boss, while 0 means a boss with an empty stage list.
s32 KryMonsterLevelFace::GetBossEntryCount() const {
    const KryMonsterBossData* boss = Self()->m_BossData;
    return boss ? s32(boss->m_Stages.size()) : -1;
}

// The shared empty list gives ordinary monsters something to return by reference. For a boss the
// reference points into its boss data and must not be kept past it.
const std::vector<u32>& KryMonsterLevelFace::GetCardLocks() const {
    static const std::vector<u32> none;
    const KryMonsterBossData* boss = Self()->m_BossData;
    return boss ? boss->m_BlockedCards : none;
}

void KryMonsterLevelFace::CallOnTimer(s32 id) {
    KryMonsterObj* m = Self();
    if (m->m_TypeData) m->m_TypeData->CallOnTimer(m, id);
}

// Without a type nothing handles the trigger and the answer is false.
bool KryMonsterLevelFace::CallOnTrigger(KryDungObj* object, bool on) {
    KryMonsterObj* m = Self();
    return m->m_TypeData && m->m_TypeData->CallOnTrigger(m, object, on);
}

void KryMonsterLevelFace::Init(u16 type, u8 direction, Vek::RandomEngine& random, KryMonsterState state, bool jumped,
                               s32 level, s32 rescaleRef, bool keepState, f32 x, f32 y) {
    // Level 0 selects an ordinary monster and anything above it a boss, so a negative level is
    // clamped to ordinary and 300 to 255.
    Self()->Init(s32(type), direction, random, u8(state), jumped, u8(std::clamp<s32>(level, 0, 255)), rescaleRef,
                 keepState, x, y);
}

// Only the duration is used; the first two arguments are ignored. A monster without a body gets no
// fade.
void KryMonsterLevelFace::AddFadeInMover(f32, f32, f32 duration) {
    if (Vek::HierHierarchyInstance* body = Self()->m_HierInst)
        body->InsertMover(new KryFadeMover(duration, 0.0f, true));
}

KryMonsterObj::KryMonsterObj() {
    m_Flags = 0x1018B;
    // The mask drops the top bit, keeping the seed between 0 and 0x7FFFFFFF so that it also fits a
    // signed 32-bit value.
    m_HeartsSeed = Vek::GetRandomEngine().Next() & 0x7FFFFFFFu;
}

KryMonsterObj::~KryMonsterObj() {
    // The player is told only when this monster is the hovered one, so the end of another monster
    // leaves the player's hover state alone.
    if (HoverTarget().Get() == this) {
        HoverTarget() = nullptr;
        if (KryPlayerObj* p = KryMonsterLevel::Player(KryDungeonBase::GetCurrent())) p->ClearHoverState();
    }
    if (m_ScriptObject) m_ScriptObject->Release();
    m_ScriptObject = nullptr;
    if (m_BossData) {
        m_BossData->m_Stages.clear();
        m_BossData->m_BlockedCards.clear();
        KryMonsterBossData::Free(m_BossData);
    }
    m_BossData = nullptr;
    KryMonsterShield::Free(m_Shield);
    m_Shield = nullptr;
    FreeMoveData();
    // The hook gets the monster while its type and linked monsters are still set, but after its
    // script object, boss data, shield and move record are gone. A hook must not rely on those.
    if (m_State == DMS_QUEST_INTRO)
        if (auto close = KryGetMonsterHooks().m_CloseQuestIntro) close(this);
    m_LinkedMonsters.clear();
    m_TypeData = nullptr;
    m_AIHead = nullptr;
    if (m_Anger) {
        m_Anger->m_Tint = nullptr;
        KryMonsterAnger::Free(m_Anger);
    }
    m_Anger = nullptr;
}

KryMonsterObj* KryMonsterObj::GetHoverTarget() { return static_cast<KryMonsterObj*>(HoverTarget().Get()); }

void KryMonsterObj::SetHoverTarget(KryMonsterObj* monster) { HoverTarget() = monster; }

void KryMonsterObj::ClearHoverTarget() { HoverTarget() = nullptr; }

// Styles without a record end with a null m_MoveData, because FreeMoveData has already cleared it.
// The style is stored even then, which lets OnTypeDataChanged compare against it.
void KryMonsterObj::CreateMoveData() {
    // The old record goes by the style it was made for.
    FreeMoveData();
    m_MoveDataStyle = GetMoveStyle();
    switch (m_MoveDataStyle) {
        case kMoveZigzag:
        case kMoveZigzagWithStops:
        case kMoveKangaroo:
        case kMoveSnake: m_MoveData = KryZigzagMoveData::Alloc(); break;
        case kMoveGhost: m_MoveData = KryGhostMoveData::Alloc(); break;
        case kMovePathWalker: m_MoveData = KryPathWalkMoveData::Alloc(); break;
        default: break;
    }
}

// Succeeds only for a path walker. An existing walk record is reused and overwritten; one is made
// if there is none or if it belongs to another style.
bool KryMonsterObj::SetPathWalkStart(s32 start, s32 target, f32 fraction) {
    if (GetMoveStyle() != kMovePathWalker) return false;
    if (!m_MoveData || m_MoveDataStyle != kMovePathWalker) CreateMoveData();
    auto* data = static_cast<KryPathWalkMoveData*>(m_MoveData);
    if (!data) return false;
    data->m_Source = start;
    data->m_Target = target;
    data->m_Fraction = fraction;
    return true;
}

// A change between types of the same style keeps the record and the progress in it. The second
// test covers styles from kMoveZigzag up that have no record yet.
void KryMonsterObj::OnTypeDataChanged() {
    // A type of another move style walks with a record of its own.
    if (m_MoveDataStyle != GetMoveStyle() || (!m_MoveData && GetMoveStyle() >= kMoveZigzag)) CreateMoveData();
}

void KryMonsterObj::FreeMoveData() {
    if (!m_MoveData) return;
    // The style the record was made for: its kind is recorded by the pool
    // it came from, which the move style names.
    switch (m_MoveDataStyle) {
        case kMoveZigzag:
        case kMoveZigzagWithStops:
        case kMoveKangaroo:
        case kMoveSnake: {
            auto* z = static_cast<KryZigzagMoveData*>(m_MoveData);
            // The link to the hop mover is cleared before the record returns to the pool, so the
            // record does not hold it while unused.
            z->m_HopMover = nullptr;
            KryZigzagMoveData::Free(z);
            break;
        }
        case kMoveGhost: KryGhostMoveData::Free(static_cast<KryGhostMoveData*>(m_MoveData)); break;
        case kMovePathWalker: KryPathWalkMoveData::Free(static_cast<KryPathWalkMoveData*>(m_MoveData)); break;
        default: break;
    }
    m_MoveData = nullptr;
}

// ---- Init ---------------------------------------------------------------------

void KryMonsterObj::Init(s32 type, u8 direction, Vek::RandomEngine& rng, u8 initialState, bool spawned, u8 bossLevel,
                         s32 rescale, bool keepState, f32 x, f32 y) {
    // A boss takes its type from its first stage, replacing the one passed in. If the boss data
    // cannot be built, type 401 with level 0 is used, so the monster continues as an ordinary one.
    if (bossLevel != 0) {
        if (m_BossData) KryMonsterBossData::Free(m_BossData);
        m_BossData = KryMonsterBossData::Build(type, bossLevel, rng, this);
        if (!m_BossData) {
            Vek::Log(Vek::kLogError, "Failed to init boss! (type = %d, level = %d)", type, bossLevel);
            type = 401;
            bossLevel = 0;
        } else {
            type = m_BossData->m_Stages.empty() ? type : s32(m_BossData->m_Stages.front());
        }
    }
    // Everything below reads this type, so the boss branch must have settled both the id and the
    // level by now.
    m_TypeData = KryMonsterTypeData::Get(s16(type), bossLevel, s16(rescale));
    KryMonsterTypeData* td = m_TypeData.Get();

    m_Radius = td->m_Radius;
    SetPos(x, y);
    m_PrevDrawnX = x;
    m_PrevDrawnY = y;

    m_MaxHearts = u8(std::min<u32>(td->m_Hearts, 255));
    // A goat gets 0 to 4 extra hearts. The sum is capped before it narrows to a byte: 253 plus 4
    // is stored as 255, not 1.
    if (td->HasTag(kTagGoat)) m_MaxHearts = u8(std::min<u32>(m_MaxHearts + Vek::GetRandomEngine().NextBelow(5), 255));
    m_Hearts = m_MaxHearts;

    if (td->HasTag(kTagAngry)) {
        if (m_Anger) KryMonsterAnger::Free(m_Anger);
        m_Anger = KryMonsterAnger::Alloc();
        m_Anger->m_Max = 4;
        // The decay time is nine tenths of the global value, so 2.0 gives 1.8. Serialize rebuilds
        // it with the same formula, and the two places must stay in step.
        m_Anger->m_DecayTime = KryMonsterValues::Global("Auto Attack Time") * 0.9f;
    }

    m_SlowedTimer = m_PoisonTimer = 0;
    m_QuarterDamage = 0;
    m_InvulnerableTimer = m_HeartsAnim = 0;
    m_StepTimer = m_StateCountdown = 0;
    m_ScareCooldown = -1.0f;
    m_FrostTrailTimer = m_CardSwingTimer = 0;
    // Repeated from the constructor because Init may run again on a monster whose flags have
    // changed since.
    m_Flags = 0x1018B;
    m_OutlineColor = 1;

    u8 state = initialState;
    // With keepState the caller's state stands. Otherwise a ghost starts hidden whatever was
    // asked, a spider spawn only if idle was asked, and a gargoyle turns to stone even if an
    // earlier test chose hidden.
    if (!keepState) {
        if ((td->HasTag(kTagSpiderSpawn) && initialState == DMS_IDLE) || td->HasTag(kTagGhost)) state = DMS_HIDDEN;
        if (td->HasTag(kTagGargoyle)) {
            state = DMS_STONESKIN;
            m_DecisionTimer = Vek::RandFloat(KryMonsterValues::Global("mnst_min_stoneskin_dec_time"),
                                             KryMonsterValues::Global("mnst_max_stoneskin_dec_time"));
            m_SkillCooldown = KryMonsterValues::Global("mnst_stoneskin_heal_rate");
            KryMonsterShield::Free(m_Shield);
            m_Shield = nullptr;
        }
    }
    m_State = state;
    // All status bits are dropped here, so the skill and spawn bits can only be set further down.
    m_Status = 0;
    // A monster that is still appearing or hidden must not be picked by the cursor. The flag was
    // part of the default set above.
    if (m_State == DMS_APPEAR || m_State == DMS_HIDDEN) m_Flags &= ~u32(kDungObjHoverable);

    ResetDecisionTimer();

    if (!td->m_Skills.empty() && td->m_SkillChance > 0) {
        // The absolute value keeps the drawn cooldown from being negative, apart from the -1 given
        // to a monster without skills.
        m_SkillCooldown = std::fabs(Vek::RandFloat(td->m_SkillCdMin, td->m_SkillCdMax));
        m_Status |= kMnstHasSkills;
    } else {
        m_Status &= ~u32(kMnstHasSkills);
        m_SkillCooldown = -1.0f;
    }

    if (m_ScriptObject) m_ScriptObject->Release();
    m_ScriptObject = td->CreateScriptObject();
    // True means the type's script has taken over the set-up, and the body is not loaded right
    // after it. The later check loads one if there is still none.
    const bool scripted = td->CallInitMonster(this, direction);
    auto loadHierarchy = [&] {
        const char* hier = RowText(td, "hier");
        if (!SetHierarchy(hier, direction))
            Vek::Log(Vek::kLogError, "Failed to load hierarchy (%s) for monster type %d", RowText(td, "name"), type);
    };
    if (!scripted && !m_HierInst) loadHierarchy();
    if (m_State == DMS_APPEAR) BounceAppear(125.0f);

    // Listeners are told before the boss stage, the light and the move record are set up below, so
    // they should not depend on those.
    KryMonsterLevel::NotifyMonsterAdded(KryDungeonBase::GetCurrent(), this);

    if (m_BossData) {
        Vek::DataMatrix* bosses = KryMonsterValues::BossesTable();
        const s32 col = bosses ? bosses->GetCol("type") : -1;
        // A missing table, column or whole number in the row falls back to the plain stage kind.
        const u8 kind = col >= 0 && bosses->IsCellOfType(td->m_Row, col, Vek::DataMatrix::kCellInt)
                            ? u8(bosses->GetInt(td->m_Row, col))
                            : u8(kBossStagePlain);
        m_BossData->SetStageKind(kind, this);
        // A light the monster already has is kept, so a second Init does not add another.
        if (!m_Light) {
            if (KryDungObjLight* light = KryDungObjLight::Alloc()) {
                light->m_Color = Vek::Color(0xFFFF80FFu);
                light->m_Radius = 5.0f;
                light->m_Sprite = 5;
                light->m_Time = Vek::RandFloat(-20000.0f, -19000.0f);
                light->m_Fade = 0;
                light->m_Flicker = 2;
                light->m_Flags = 0;
                SetLight(light);
            }
        }
    }
    // Last chance for a body: this covers a script that took over without making one, and also
    // tries again after a failed first load. The steps below still test for null.
    if (!m_HierInst) loadHierarchy();
    if (m_HierInst && td->m_Shield == 3)
        m_HierInst->AddEffect("effects\\dung_mshield_aura.vek", true, "Effects", -1.0f);
    UpdateHeartsHeight();
    // This must come before the spawned branch, which writes the walk's start into the record, and
    // it discards any path start set earlier.
    CreateMoveData();

    // A slimy spore ends up idle whatever state was asked for. If it was not idle, it becomes
    // hoverable again and grows in by the scale mover. The decision timer then holds its lifetime,
    // which ResetDecisionTimer leaves alone for an idle spore.
    if (td->HasTag(kTagSlimySpore)) {
        if (m_State != DMS_IDLE && m_HierInst) {
            m_Flags |= kDungObjHoverable;
            m_HierInst->InsertMover(new KryAppearScaleMover());
        }
        m_State = DMS_IDLE;
        m_DecisionTimer = KryMonsterValues::Global("slimy_spore_TTL");
    }
    if (spawned) {
        m_Status |= kMnstSpawned;
        if (td->m_MoveStyle == kMovePathWalker && m_MoveData) {
            auto* walk = static_cast<KryPathWalkMoveData*>(m_MoveData);
            Vek::Point2D_f32 at;
            s32 from = -1, to = -1;
            f32 fraction = 0;
            // The walker is moved to a random point between 100 and 800 along the player's path.
            // If no such point is found, it stays at the position passed to Init.
            if (KryMonsterLevel::GetPointAlongPlayerPath(KryDungeonBase::GetCurrent(), Vek::RandFloat(100.0f, 800.0f),
                                                         at, &from, &to, &fraction)) {
                walk->m_Source = from;
                walk->m_Target = to;
                walk->m_Fraction = fraction;
                SetPos(at.m_X, at.m_Y);
            }
        }
    }
    if (td->HasTag(kTagGhost) && initialState == DMS_IDLE && !keepState) {
        m_State = DMS_HIDDEN;
        m_Flags = (m_Flags & ~u32(0x3)) | 0x40;
    }
    // Both cases apply a state by name, so a body of a non-electric type is set to off explicitly.
    if (m_HierInst && m_HierInst->GetHierarchy())
        m_HierInst->GetHierarchy()->ApplyState(m_HierInst, td->HasTag(kTagElectric) ? "electric_on" : "electric_off",
                                               0.3f);
}

// ---- the level ----------------------------------------------------------------

void KryMonsterObj::OnAddToDungeon(KryDungeonBase* dungeon) {
    // The status bit makes the level count a monster once, however often it is added. The bit is
    // saved with m_Status, so a loaded monster is not counted again, while Init clears it.
    if (!(m_Status & kMnstCounterRegistered)) {
        KryCharacter* c = KryMonsterValues::Character();
        if (KryFlexiLevel* level = c ? c->GetCurrentLevel() : nullptr; level && m_TypeData)
            level->CountMonsterAdded(u32(u16(m_TypeData->m_TypeId)));
        m_Status |= kMnstCounterRegistered;
    }
    // Unlike the level's count, this one follows presence: each add must be matched by a removal
    // through OnRemoveFromDungeon, or the spore total drifts.
    if (HasTag(kTagSlimySpore)) ++KryMonsterLevel::SporeCount(dungeon);
}

void KryMonsterObj::OnRemoveFromDungeon(KryDungeonBase* dungeon) {
    if (HasTag(kTagSlimySpore)) --KryMonsterLevel::SporeCount(dungeon);
}

void KryMonsterObj::NotifyStartGame(KryDungeonBase*, bool loaded) {
    if (!loaded && HasTag(kTagSpiderSpawn)) m_Flags &= ~u32(kDungObjSolid);
    // Applied to loaded and new games alike: a cooldown of 3 becomes 8.
    m_SkillCooldown += 5.0f;
}

bool KryMonsterObj::IsPickable() {
    // A gargoyle whose legs part is switched off cannot be picked, whatever its hoverable flag
    // says.
    if (HasTag(kTagGargoyle) && m_HierInst && !m_HierInst->GetBodyPartEnabled("legs")) return false;
    return (m_Flags & kDungObjHoverable) != 0;
}

// Attack types 1 to 4 count as melee. A monster without a type does too.
bool KryMonsterObj::IsMelee() const {
    if (!m_TypeData) return true;
    return m_TypeData->m_AttackType >= 1 && m_TypeData->m_AttackType <= 4;
}

void KryMonsterObj::SetScale(f32 scale) {
    m_Scale = scale;
    // The height is stored already scaled, so a new scale needs it worked out again.
    UpdateHeartsHeight();
}

bool KryMonsterObj::CanBeTargeted() const {
    if (m_Status & kMnstIgnoresDamage) return false;
    // The test relies on the order of the state enum: a state added before DMS_CASTING becomes
    // targetable. Beyond it only a jump counts, and not one caused by a throw.
    if (m_State <= DMS_CASTING) return true;
    return m_State == DMS_JUMP && !(m_Status & kMnstThrown);
}

void KryMonsterObj::DropStar(KryDungeonBase* dungeon) { KryStarObj::Drop(dungeon, m_X, m_Y); }

// A spore is left alone except while appearing, because its timer is a lifetime and a new random
// value would change when it ends. Path walkers use a fixed range of 1 to 1.5, the others a range
// from the global values.
void KryMonsterObj::ResetDecisionTimer() {
    if (HasTag(kTagSlimySpore)) {
        if (m_State == DMS_APPEAR) m_DecisionTimer = 1.0f;
        return;
    }
    if (GetMoveStyle() == kMovePathWalker) {
        m_DecisionTimer = Vek::RandFloat(1.0f, 1.5f);
        return;
    }
    m_DecisionTimer = Vek::RandFloat(KryMonsterValues::Global("mnst_min_def_dec_time"),
                                     KryMonsterValues::Global("mnst_max_def_dec_time"));
}

void KryMonsterObj::CancelCastVisuals() {
    for (auto& e : m_CastEffects) {
        if (Vek::HierMover* m = e.Get()) m->Kill(0.2f);
        e = nullptr;
    }
    m_CastEffectObj = nullptr;
}

// Without usable bounds the height is 60 times the scale. Otherwise it is the distance from the
// origin up to the top edge, where up is negative: a top of -80 at scale 1.5 gives 120.
void KryMonsterObj::UpdateHeartsHeight() {
    f32 height = 60.0f;
    if (m_HierInst && m_HierInst->GetHierarchy()) {
        const Vek::HierRect r = m_HierInst->GetHierarchy()->GetBounds(m_HierInst, 0, 0);
        if (r.m_Bottom > r.m_Top) height = -r.m_Top;
    }
    m_HeartsHeight = height * m_Scale;
}

bool KryMonsterObj::IsThrowable() {
    // This also depends on the enum order, as each state up to DMS_INCAPACITATED passes the first
    // test.
    if (m_State > DMS_INCAPACITATED || (m_Status & kMnstIgnoresDamage)) return false;
    if (!m_TypeData) return false;
    return m_TypeData->m_MoveStyle != kMovePathWalker && !m_TypeData->HasTag(kTagPlant) && m_TypeData->m_TypeId != 506;
}

bool KryMonsterObj::HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) {
    // The shield is tried before the body, and a hit on it ends the test. The status bit is
    // renewed on each call, so it tells whether the latest test met the shield or not.
    if (m_Shield && m_Shield->IsUp() && m_Shield->m_Fade > 0 && m_Shield->HitTest(this, dungeon, x, y)) {
        m_Status |= kMnstShieldHovered;
        return true;
    }
    m_Status &= ~u32(kMnstShieldHovered);
    return KryVisualBaseSmoothedObj::HitTest(dungeon, x, y, boundsTest, pixelTest);
}

// ---- the record ---------------------------------------------------------------

bool KryMonsterObj::SerializeMoveData(Vek::BlockIO& io, KryDungeonBase*) {
    u32 noMover = 0;
    // The record must already match the current style, since the casts below trust it; on loading,
    // Serialize calls CreateMoveData first. Each case reads and writes its fields in one fixed
    // order, and floats that are not valid saved numbers make the load fail.
    switch (GetMoveStyle()) {
        case kMoveZigzag:
        case kMoveZigzagWithStops:
        case kMoveKangaroo:
        case kMoveSnake: {
            auto* z = static_cast<KryZigzagMoveData*>(m_MoveData);
            io.F32(z->m_StartX).F32(z->m_StartY).F32(z->m_EndX).F32(z->m_EndY).F32(z->m_Length);
            io.Bool(z->m_NewSegment).Bool(z->m_Side).F32(z->m_Pulse);
            // The hop movers are not saved with the body: the reference is none.
            io.U32(noMover);
            return io.Ok() && IsNumber(z->m_StartX) && IsNumber(z->m_StartY) && IsNumber(z->m_EndX) &&
                   IsNumber(z->m_EndY) && IsNumber(z->m_Length) && IsNumber(z->m_Pulse);
        }
        case kMoveGhost: {
            auto* g = static_cast<KryGhostMoveData*>(m_MoveData);
            io.F32(g->m_AnchorX).F32(g->m_AnchorY).F32(g->m_Timer).Bool(g->m_First);
            return io.Ok() && IsNumber(g->m_AnchorX) && IsNumber(g->m_AnchorY) && IsNumber(g->m_Timer);
        }
        case kMovePathWalker: {
            auto* w = static_cast<KryPathWalkMoveData*>(m_MoveData);
            io.S32(w->m_Target).S32(w->m_Source).F32(w->m_Fraction);
            return io.Ok() && IsNumber(w->m_Fraction);
        }
        default: return io.Ok();
    }
}

// Order is the format here: fields carry no names, so moving, adding or dropping one without a
// version check shifts everything after it. False can come after some members have been
// overwritten, so the monster is then only partly loaded.
bool KryMonsterObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryVisualBaseSmoothedObj::Serialize(ser, dungeon) || !SerializeDropSlots(ser)) return false;
    Vek::BlockIO io(ser);
    const bool loading = io.Loading();
    const u8 version = dungeon ? dungeon->m_RecordVersion : KryDungeonBase::kRecordVersion;
    io.U32(m_Status).U8(m_Hearts).U8(m_MaxHearts).U8(m_QuarterDamage);
    bool hasBoss = m_BossData != nullptr;
    if (!io.Bool(hasBoss).Ok()) return false;
    // A monster that is loaded over a boss must lose its boss data when the record has none.
    if (loading && !hasBoss && m_BossData) {
        KryMonsterBossData::Free(m_BossData);
        m_BossData = nullptr;
    }
    if (hasBoss) {
        if (loading && !m_BossData) m_BossData = KryMonsterBossData::Alloc();
        if (!m_BossData->Serialize(ser, version)) return false;
        u32 count = u32(m_LinkedMonsters.size());
        if (!io.U32(count).Ok()) return false;
        if (loading) {
            // The count is checked against the data at four bytes per reference before the list is
            // sized, so a damaged count cannot ask for a huge allocation.
            if (!io.Fits(count, 4)) return false;
            m_LinkedMonsters.assign(count, Vek::WeakPtr<KryDungObj>());
        }
        for (auto& ref : m_LinkedMonsters) {
            if (dungeon ? !dungeon->SerializeObjectRef(&ref, ser) : !io.U32(count).Ok()) return false;
        }
    }
    u16 typeId = m_TypeData ? u16(m_TypeData->m_TypeId) : 0;
    // Rescale travels as unsigned and is cast back on loading: -100 is written as 65436 and read
    // as -100 again.
    u16 rescale = m_TypeData ? u16(m_TypeData->m_Rescale) : u16(s16(-100));
    if (!io.U16(typeId).U16(rescale).Ok()) return false;
    if (loading) {
        // Bosses and ordinary monsters have their rows in different tables, so the boss flag has
        // to be read before the type id can be looked up.
        Vek::DataMatrix* table = hasBoss ? KryMonsterValues::BossesTable() : KryMonsterValues::MonstersTable();
        if (!table || table->GetRow(std::to_string(s16(typeId)), true) < 0) {
            Vek::Log(Vek::kLogError, "fatal error - monster type not found after load");
            m_TypeData = nullptr;
            // Without its type the rest of the record cannot be read.
            return false;
        }
        const u8 stages = m_BossData ? u8(std::min<size_t>(m_BossData->m_Stages.size(), 255)) : 0;
        m_TypeData = KryMonsterTypeData::Get(s16(typeId), stages, s16(rescale));
        // SerializeMoveData reads into this record without a null test, so it must be made for the
        // loaded type first.
        CreateMoveData();
    }
    io.F32(m_DestDistance);
    if (!io.Ok() || !SerializeMoveData(io, dungeon)) return false;
    io.U8(m_State);
    // 3 has no behaviour of its own: the stationary attack holds a monster in it.
    if (loading && m_State > DMS_DEAD_PRE_EXP) {
        Vek::Log(Vek::kLogError, "KryMonsterObj::Serialize -> bad state %u", m_State);
        return false;
    }
    io.F32(m_DecisionTimer).F32(m_DestX).F32(m_DestY);
    io.F32(m_TriggerTimer).F32(m_HasteTimer).F32(m_SlowedTimer).F32(m_PoisonTimer).F32(m_StepTimer);
    io.F32(m_InvulnerableTimer).F32(m_HeartsAnim).F32(m_DormancyTimer);
    if (!io.Ok()) return false;
    // The order of this array is the order in the saved data. Without a dungeon a zero takes the
    // place of each reference, which keeps the layout the same.
    Vek::WeakPtr<KryDungObj>* refs[4] = {&m_ThrowControl, &m_StateEntryObj, &m_StunObj, &m_DeathLogic};
    for (auto* ref : refs) {
        u32 none = 0;
        if (dungeon ? !dungeon->SerializeObjectRef(ref, ser) : !io.U32(none).Ok()) return false;
    }
    // Written only to hold its place, like reservedFlag further down; removing it would shift the
    // fields that follow.
    u16 reserved = 0;
    io.S16(m_AttackCounter).U16(reserved).F32(m_Alpha);
    // A shield in any other state is saved as absent, and a load then frees the one the monster
    // holds. On loading, this value is replaced by the saved one.
    bool hasShield = m_Shield && ((m_Shield->m_State >= 1 && m_Shield->m_State <= 6) ||
                                  (m_Shield->m_State == KryMonsterShield::kMagic && m_Shield->m_Fade >= 0));
    if (!io.Bool(hasShield).Ok()) return false;
    if (hasShield) {
        if (loading && !m_Shield) {
            m_Shield = KryMonsterShield::Alloc();
            *m_Shield = KryMonsterShield();
            m_Shield->m_Pop = 0;
            // The phase is not in the record, so a newly made shield gets a random one.
            m_Shield->m_Phase = Vek::RandFloat(0.0f, 100.0f);
        }
        KryMonsterShield& s = *m_Shield;
        io.F32(s.m_OffsetX).F32(s.m_OffsetY).U32(s.m_State).F32(s.m_Fade).F32(s.m_Flash).F32(s.m_Pop);
        // The flash and pop ranges are tested as a negated "inside 0 to 1", so a NaN fails too,
        // since its comparisons are false.
        if (!io.Ok() || s.m_State > KryMonsterShield::kMagic || !IsNumber(s.m_OffsetX) || !IsNumber(s.m_OffsetY) ||
            !IsNumber(s.m_Fade) || !(s.m_Flash >= 0 && s.m_Flash <= 1) || !(s.m_Pop >= 0 && s.m_Pop <= 1))
            return false;
    } else if (loading && m_Shield) {
        KryMonsterShield::Free(m_Shield);
        m_Shield = nullptr;
    }
    io.F32(m_SkillCooldown).F32(m_Scale).F32(m_StateCountdown).U8(m_Link.m_CtrlByte);
    if (!io.Ok()) return false;
    if (!KryMonsterAIControllerBase::SerializeStack(ser, this, m_AIHead)) return false;
    bool reservedFlag = false;
    io.F32(m_CardSwingTimer).F32(m_FrostTrailTimer).Bool(reservedFlag);
    bool hasAnger = m_Anger != nullptr;
    if (!io.Bool(hasAnger).Ok()) return false;
    if (hasAnger) {
        if (loading) {
            if (!m_Anger) m_Anger = KryMonsterAnger::Alloc();
            // The limit and the decay time are not saved but set again to the values Init uses.
            m_Anger->m_Max = 4;
            m_Anger->m_DecayTime = KryMonsterValues::Global("Auto Attack Time") * 0.9f;
        }
        u32 tintRef = 0;
        io.S32(m_Anger->m_Count).F32(m_Anger->m_Timer).F32(m_Anger->m_SinceLastHit).U32(tintRef);
        if (!io.Ok() || !IsNumber(m_Anger->m_Timer) || !IsNumber(m_Anger->m_SinceLastHit)) return false;
        if (loading) {
            // The tint is not stored as a reference, only a zero in its place. It is looked up by
            // its id on the loaded body, and is null if there is no body.
            m_Anger->m_Tint =
                m_HierInst ? m_HierInst->FindMover(kAngerTintId, KryColorizeMover::StaticGetClass()) : nullptr;
        }
    } else if (loading && m_Anger) {
        KryMonsterAnger::Free(m_Anger);
        m_Anger = nullptr;
    }
    // Newer fields are read only from records that have them: version 5 has neither, version 8 has
    // the active time but no name. A field missing from the record keeps the value the monster
    // had.
    if (version >= 6) io.F32(m_ActiveTime);
    if (version >= 10) io.String(m_OwnName);
    if (!io.Ok()) return false;
    if (!loading) return true;

    // Checked in one pass once the whole record is read. A float member added to the record
    // belongs in this list too, or a NaN in it would reach the timers and positions.
    const f32 floats[] = {m_DestDistance,   m_DecisionTimer,  m_DestX,           m_DestY,         m_TriggerTimer,
                          m_HasteTimer,     m_SlowedTimer,    m_PoisonTimer,     m_StepTimer,     m_InvulnerableTimer,
                          m_HeartsAnim,     m_DormancyTimer,  m_Alpha,           m_SkillCooldown, m_Scale,
                          m_StateCountdown, m_CardSwingTimer, m_FrostTrailTimer, m_ActiveTime};
    for (f32 v : floats)
        if (!IsNumber(v)) {
            Vek::Log(Vek::kLogError, "KryMonsterObj::Serialize -> a saved value is not a number");
            return false;
        }
    // The script object is not saved. A fresh one is created from the type, without the
    // CallInitMonster step that Init runs.
    if (m_ScriptObject) m_ScriptObject->Release();
    m_ScriptObject = m_TypeData->CreateScriptObject();
    if (m_Hearts > m_TypeData->m_Hearts) m_Hearts = u8(std::min<u32>(m_TypeData->m_Hearts, 255));
    UpdateHeartsHeight();
    m_HeartbeatTimer = 0;
    return true;
}
