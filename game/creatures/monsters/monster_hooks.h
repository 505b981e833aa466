#pragma once
// Slots through which the monsters reach the libraries above them: the
// hero's cards (game/cards), the quest controllers (game/quests) and the HUD
// (game/hud). The spells' objects are made by their class names
// (monster_level.h).
// Each library fills its own slots from its start-up call; an empty slot
// makes the operation that needs it do nothing (answer false, null or 0).

#include "engine/core/root/slot_list.h"
#include "engine/core/types.h"

class KryDungeonBase;
class KryDungObj;
class KryMonsterObj;
struct KryDamageRecord;

// One of the current character's cards as the monster rules read it.
struct KryMonsterCard {
    // The character owns it: the card list holds the id and the entry is there.
    bool m_Owned = false;
    // Owned and acting: slotted and not disabled (as m_Ready; a card in the
    // collection only does nothing).
    bool m_Usable = false;
    // Slotted and not disabled.
    bool m_Ready = false;
    // The level byte of its current variant; 0 without one.
    u8 m_Level = 0;
    // Recharging (its recharge fraction above 0).
    bool m_Recharging = false;
    // 0 idle, 1 active, 2 running out (spell cards).
    u8 m_Activity = 0;
    // Whether the card's class is the one the rule asks for (e.g. card 32
    // a Staff of Lightning).
    bool m_OfClass = false;
};

struct KryMonsterHooks {
    // ---- cards
    bool (*m_GetCard)(u32 id, KryMonsterCard& out) = nullptr;
    // The level byte of the variant holding a parameter of the kind; false
    // without one.
    bool (*m_FindVariantParam)(u32 id, u32 kind, u8& level) = nullptr;
    // A value of the card ("var0".."var3"; 4: the Claymore's damage bonus
    // at its level).
    f32 (*m_GetCardValue)(u32 id, u32 index) = nullptr;
    // The card's range of the index.
    f32 (*m_GetCardRange)(u32 id, u32 index) = nullptr;
    // The trigger effect of the card's lower-bar widget stops.
    void (*m_StopTriggeredEffect)(u32 id) = nullptr;
    // The Staff of Lightning's bolts: 0 or 1..5.
    u32 (*m_RollBoltCount)() = nullptr;
    bool (*m_SkeletonBeltParries)() = nullptr;
    f32 (*m_FanMonsterSpeedFactor)(KryDungeonBase* dungeon, KryMonsterObj* monster) = nullptr;
    void (*m_TiltCard)(u32 index) = nullptr;
    u32 (*m_LowerBarCardCount)() = nullptr;

    // ---- quests and bosses
    // The cursed-monsters controller sees an accepted hit (may change it).
    void (*m_CursedMonstersHit)(KryMonsterObj* monster, KryDamageRecord& record) = nullptr;
    bool (*m_CursedMonstersVetoCast)(KryMonsterObj* monster) = nullptr;
    // The cook quest controller and a story boss's death.
    void (*m_StoryBossDied)(KryMonsterObj* monster) = nullptr;
    // A quest boss's after-death sequence still runs.
    bool (*m_QuestHoldsAfterDeath)(KryMonsterObj* monster) = nullptr;
    // The linked-control object: whether it holds the monster (or the
    // level's links), its partner, hit notice and tone.
    bool (*m_LinkedCtrlExists)() = nullptr;
    bool (*m_LinkedCtrlHolds)(KryMonsterObj* monster) = nullptr;
    void (*m_LinkedCtrlHit)(KryMonsterObj* monster) = nullptr;
    void (*m_LinkedCtrlTone)(u32 a, u32 b) = nullptr;
    KryDungObj* (*m_LinkedAnchor)(KryMonsterObj* monster) = nullptr;

    // ---- HUD
    void (*m_AddBossToBar)(KryMonsterObj* monster) = nullptr;
    void (*m_BossCastStarted)(KryMonsterObj* monster) = nullptr;
    bool (*m_BossBarFightRunning)() = nullptr;
    void (*m_CloseQuestIntro)(KryMonsterObj* monster) = nullptr;
    void (*m_PlaySubtitles)(const char* name) = nullptr;
    bool (*m_CardDisablingSequenceRunning)() = nullptr;
    bool (*m_GameMenuOpen)() = nullptr;
    void (*m_SetCursor)(s32 sprite) = nullptr;

    // ---- dungeon objects made by the libraries above
    // The escape loot dropped at the monster.
    void (*m_DropEscapeLoot)(KryDungeonBase* dungeon, KryMonsterObj* monster) = nullptr;
    // Dropped orbs of the kind at the monster.
    void (*m_DropOrbs)(KryDungeonBase* dungeon, KryMonsterObj* monster, u8 kind, u32 count) = nullptr;
    // The casting object for a skill; null when none came into being.
    KryDungObj* (*m_CreateCastingObj)(KryDungeonBase* dungeon, KryMonsterObj* monster, s8 skill) = nullptr;
    // Whether the casting object still casts, and its flags.
    bool (*m_CastingBusy)(KryDungObj* casting) = nullptr;
    bool (*m_CastingNonDispellable)(KryDungObj* casting) = nullptr;
    bool (*m_CastingBossFlag)(KryDungObj* casting) = nullptr;
    void (*m_SetCastingBossFlag)(KryDungObj* casting) = nullptr;
    // The death effects of the type's on-death event: the explosion kind, -1
    // for none.
    s32 (*m_StartDeathEffects)(KryMonsterObj* monster) = nullptr;
    // The death's drops, notices and the other effects of the kill.
    void (*m_HandleDeath)(KryMonsterObj* monster) = nullptr;
    // The hearts row and the marks over the monster.
    void (*m_DrawHeartsRow)(KryMonsterObj* monster, KryDungeonBase* dungeon, f32 x, f32 y) = nullptr;
    void (*m_DrawMarks)(KryMonsterObj* monster, KryDungeonBase* dungeon, f32 x, f32 y) = nullptr;
    // The level darkens for a while (the pimp rain).
    void (*m_StartDarkness)(KryDungeonBase* dungeon) = nullptr;
};

KryMonsterHooks& KryGetMonsterHooks();

// Every slot above, in order, for the check that the program fills them.
inline constexpr Vek::SlotEntry kKryMonsterHookSlots[] = {
    VEK_SLOT(KryMonsterHooks, m_GetCard),
    VEK_SLOT(KryMonsterHooks, m_FindVariantParam),
    VEK_SLOT(KryMonsterHooks, m_GetCardValue),
    VEK_SLOT(KryMonsterHooks, m_GetCardRange),
    VEK_SLOT(KryMonsterHooks, m_StopTriggeredEffect),
    VEK_SLOT(KryMonsterHooks, m_RollBoltCount),
    VEK_SLOT(KryMonsterHooks, m_SkeletonBeltParries),
    VEK_SLOT(KryMonsterHooks, m_FanMonsterSpeedFactor),
    VEK_SLOT(KryMonsterHooks, m_TiltCard),
    VEK_SLOT(KryMonsterHooks, m_LowerBarCardCount),
    VEK_SLOT(KryMonsterHooks, m_CursedMonstersHit),
    VEK_SLOT(KryMonsterHooks, m_CursedMonstersVetoCast),
    VEK_SLOT(KryMonsterHooks, m_StoryBossDied),
    VEK_SLOT(KryMonsterHooks, m_QuestHoldsAfterDeath),
    VEK_SLOT(KryMonsterHooks, m_LinkedCtrlExists),
    VEK_SLOT(KryMonsterHooks, m_LinkedCtrlHolds),
    VEK_SLOT(KryMonsterHooks, m_LinkedCtrlHit),
    VEK_SLOT(KryMonsterHooks, m_LinkedCtrlTone),
    VEK_SLOT(KryMonsterHooks, m_LinkedAnchor),
    VEK_SLOT(KryMonsterHooks, m_AddBossToBar),
    VEK_SLOT(KryMonsterHooks, m_BossCastStarted),
    VEK_SLOT(KryMonsterHooks, m_BossBarFightRunning),
    VEK_SLOT(KryMonsterHooks, m_CloseQuestIntro),
    VEK_SLOT(KryMonsterHooks, m_PlaySubtitles),
    VEK_SLOT(KryMonsterHooks, m_CardDisablingSequenceRunning),
    VEK_SLOT(KryMonsterHooks, m_GameMenuOpen),
    VEK_SLOT(KryMonsterHooks, m_SetCursor),
    VEK_SLOT(KryMonsterHooks, m_DropEscapeLoot),
    VEK_SLOT(KryMonsterHooks, m_DropOrbs),
    VEK_SLOT(KryMonsterHooks, m_CreateCastingObj),
    VEK_SLOT(KryMonsterHooks, m_CastingBusy),
    VEK_SLOT(KryMonsterHooks, m_CastingNonDispellable),
    VEK_SLOT(KryMonsterHooks, m_CastingBossFlag),
    VEK_SLOT(KryMonsterHooks, m_SetCastingBossFlag),
    VEK_SLOT(KryMonsterHooks, m_StartDeathEffects),
    VEK_SLOT(KryMonsterHooks, m_HandleDeath),
    VEK_SLOT(KryMonsterHooks, m_DrawHeartsRow),
    VEK_SLOT(KryMonsterHooks, m_DrawMarks),
    VEK_SLOT(KryMonsterHooks, m_StartDarkness),
};
VEK_SLOT_LIST_COVERS(KryMonsterHooks, kKryMonsterHookSlots);

// The card of the id as the monster rules read it (all false without one).
KryMonsterCard KryMonsterCardOf(u32 id);
