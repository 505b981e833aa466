#pragma once
// What the hero reaches of the libraries above the creatures: the spells and
// their controllers, the card widgets and the HUD. Each library fills its
// slots from its start-up call; an empty slot means the service is not there,
// and the hero skips that step (or uses the neutral value noted).

#include "engine/core/root/slot_list.h"
#include "engine/core/types.h"

namespace Vek {
class HierHierarchyInstance;
}

class KryDungeonBase;
class KryDungObj;
class KryPlayerObj;
struct KryDamageRecord;

struct KryPlayerHooks {
    // ---- cards
    // The trigger effect of the card's lower-bar widget (the card acted).
    void (*m_FlashCard)(u32 cardId) = nullptr;

    // ---- spells, skills and projectiles
    // 1.0, or less while the slow-time card runs (empty: 1.0).
    f32 (*m_SlowTimeFactor)() = nullptr;
    // The object's circle overlaps a live fire (empty: the level's fire at the point).
    bool (*m_TouchesAnyFire)(KryDungObj* obj) = nullptr;
    // The live hourglass legend effect rewinds the hero; false without one.
    bool (*m_HourglassRewind)() = nullptr;
    // A new level-up controller for the hero, added to the level; null when
    // none can be made. It removes itself once the sequence has finished.
    KryDungObj* (*m_StartLevelUp)(KryPlayerObj* player, bool newLook) = nullptr;
    // The live mana shield: whether it exists, and handing it a hit.
    bool (*m_HasManaShield)() = nullptr;
    s32 (*m_ManaShieldDamage)(KryDungObj* source, KryDamageRecord& record, KryDungeonBase* dungeon) = nullptr;
    // The legendary arrow effect on the hero, aimed at the point.
    void (*m_ArrowLegend)(KryPlayerObj* player, f32 power, s32 count, s32 grade, s32 kind, f32 x, f32 y) = nullptr;
    // A cluster controller at the point, collecting its targets within 500.
    void (*m_Cluster)(KryDungeonBase* dungeon, f32 x, f32 y) = nullptr;
    // A critical hit knocks the mouse pointer along the hit's direction.
    void (*m_KnockCursor)(KryDungeonBase* dungeon, KryDungObj* hero, f32 dirX, f32 dirY) = nullptr;
    // A chain lightning of three hops from the point in the direction.
    void (*m_ElectricChain)(KryDungeonBase* dungeon, KryPlayerObj* player, f32 x, f32 y, f32 dx, f32 dy) = nullptr;
    // An effect follower of the card on the hero (invisibility).
    void (*m_KnockGfx)(KryDungeonBase* dungeon, KryPlayerObj* player, f32 offset, const char* effect,
                       u32 cardId) = nullptr;
    // An avalanche broken by the boots (flag) or the charge; true when it
    // has gone or was in its state 5.
    bool (*m_BreakAvalanche)(KryDungObj* avalanche, bool boots) = nullptr;
    // A missile of owner kind 1 turned back by the charging hero.
    void (*m_TurnBackMissile)(KryDungObj* missile, KryPlayerObj* player) = nullptr;

    // The card's counter of one active use is released.
    void (*m_ReleaseActiveUse)(u32 cardId) = nullptr;
    // The game's count (or sum) of the slotted legendary parameters of a kind.
    s32 (*m_LegendCount)(u32 kind) = nullptr;
    // The float sum of the slotted legendary parameters of a kind (empty: 0).
    f32 (*m_LegendSum)(u32 kind) = nullptr;
    // A word of the frame's passive bonus record as a float (empty: 0).
    f32 (*m_BonusWord)(u32 word) = nullptr;
    // The lower bar's part of the hero's frame: the slot keys use their
    // cards, then the character's cards run their timers.
    void (*m_UpdateCardSlots)(VekTime dt, KryDungeonBase* dungeon) = nullptr;

    // ---- the game's runs
    // On a death: the open game ends the run (its mode is above 1); it is
    // closed and its entries' states cleared; false otherwise.
    bool (*m_CloseGameOnDeath)() = nullptr;
    // The character's two death flags of an insane death.
    void (*m_SetDeathFlags)() = nullptr;
    // The open game remembers the current level as the town portal's.
    void (*m_SetTownPortalLevel)() = nullptr;
    // The character's level-exit kind (1: by the town portal).
    void (*m_SetLevelExitKind)(u8 kind) = nullptr;

    // ---- the HUD
    // The tutorial of the id (when not seen), now or after a delay.
    void (*m_ShowTutorial)(u32 id) = nullptr;
    void (*m_ShowTutorialDelayed)(u32 id, f32 delay) = nullptr;
    // The lower bar's hurt flash.
    void (*m_HurtFlash)(f32 seconds) = nullptr;
    // The lower bar's death animation toward the screen point.
    void (*m_LowerBarDeathAnimation)(f32 x, f32 y) = nullptr;
    // The death rage: its notification is queued, the lower bar's death-rage
    // orb bursts.
    void (*m_AddDeathRageNotification)() = nullptr;
    void (*m_PlayDeathRageDischarge)() = nullptr;
    // The HUD layer's gold spill from the screen point with the four pairs;
    // false without the layer.
    bool (*m_StartGoldSpill)(f32 x, f32 y, const f32 pairs[8]) = nullptr;
    // Opens the death screen in the HUD layer; false without the layer.
    bool (*m_ShowDeathScreen)(const char* killerText, bool final, bool keepSpill) = nullptr;
    // Every GUI frame of the HUD layer closes.
    void (*m_CloseHudFrames)(bool keepNpcFrame) = nullptr;
    // The boss bar shows a boss.
    bool (*m_IsBossFightShown)() = nullptr;
    // The mana ball's mana burn grows.
    void (*m_ManaBurn)() = nullptr;
    // The pad pointer: made at a point when a pad is in use, its update, and
    // its position (false while there is none).
    void (*m_MakePadPointer)(KryDungeonBase* dungeon, f32 x, f32 y) = nullptr;
    void (*m_UpdatePadPointer)(f32 dt, KryDungeonBase* dungeon) = nullptr;
    bool (*m_GetPadPointer)(f32& x, f32& y) = nullptr;
};

KryPlayerHooks& KryGetPlayerHooks();

// Every slot above, in order, for the check that the program fills them.
inline constexpr Vek::SlotEntry kKryPlayerHookSlots[] = {
    VEK_SLOT(KryPlayerHooks, m_FlashCard),
    VEK_SLOT(KryPlayerHooks, m_SlowTimeFactor),
    VEK_SLOT(KryPlayerHooks, m_TouchesAnyFire),
    VEK_SLOT(KryPlayerHooks, m_HourglassRewind),
    VEK_SLOT(KryPlayerHooks, m_StartLevelUp),
    VEK_SLOT(KryPlayerHooks, m_HasManaShield),
    VEK_SLOT(KryPlayerHooks, m_ManaShieldDamage),
    VEK_SLOT(KryPlayerHooks, m_ArrowLegend),
    VEK_SLOT(KryPlayerHooks, m_Cluster),
    VEK_SLOT(KryPlayerHooks, m_KnockCursor),
    VEK_SLOT(KryPlayerHooks, m_ElectricChain),
    VEK_SLOT(KryPlayerHooks, m_KnockGfx),
    VEK_SLOT(KryPlayerHooks, m_BreakAvalanche),
    VEK_SLOT(KryPlayerHooks, m_TurnBackMissile),
    VEK_SLOT(KryPlayerHooks, m_ReleaseActiveUse),
    VEK_SLOT(KryPlayerHooks, m_LegendCount),
    VEK_SLOT(KryPlayerHooks, m_LegendSum),
    VEK_SLOT(KryPlayerHooks, m_BonusWord),
    VEK_SLOT(KryPlayerHooks, m_UpdateCardSlots),
    VEK_SLOT(KryPlayerHooks, m_CloseGameOnDeath),
    VEK_SLOT(KryPlayerHooks, m_SetDeathFlags),
    VEK_SLOT(KryPlayerHooks, m_SetTownPortalLevel),
    VEK_SLOT(KryPlayerHooks, m_SetLevelExitKind),
    VEK_SLOT(KryPlayerHooks, m_ShowTutorial),
    VEK_SLOT(KryPlayerHooks, m_ShowTutorialDelayed),
    VEK_SLOT(KryPlayerHooks, m_HurtFlash),
    VEK_SLOT(KryPlayerHooks, m_LowerBarDeathAnimation),
    VEK_SLOT(KryPlayerHooks, m_AddDeathRageNotification),
    VEK_SLOT(KryPlayerHooks, m_PlayDeathRageDischarge),
    VEK_SLOT(KryPlayerHooks, m_StartGoldSpill),
    VEK_SLOT(KryPlayerHooks, m_ShowDeathScreen),
    VEK_SLOT(KryPlayerHooks, m_CloseHudFrames),
    VEK_SLOT(KryPlayerHooks, m_IsBossFightShown),
    VEK_SLOT(KryPlayerHooks, m_ManaBurn),
    VEK_SLOT(KryPlayerHooks, m_MakePadPointer),
    VEK_SLOT(KryPlayerHooks, m_UpdatePadPointer),
    VEK_SLOT(KryPlayerHooks, m_GetPadPointer),
};
VEK_SLOT_LIST_COVERS(KryPlayerHooks, kKryPlayerHookSlots);
