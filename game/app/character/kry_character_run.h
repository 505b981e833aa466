#pragma once
// What the character's runs, gold, cauldron and prizes share with the layers
// above: the prize types, the chance roll and the seams those layers fill at
// start (each may stay empty: no lower bar, HUD or crosscut screen is there).

#include "engine/core/root/slot_list.h"
#include "engine/core/types.h"

class IKryCard;
class KryCharacter;

namespace Vek {
class Object;
}

// Prize types of the cauldron's draws and of KryCharacter::ApplyPrize.
enum KryPrizeType : u8 {
    kKryPrizeGold = 1,
    kKryPrizeCharges = 2,
    kKryPrizeBonusExp = 3,
    kKryPrizeHitPoints = 4,
    kKryPrizeManaPoints = 5,
    kKryPrizeMagicCard = 6,
    kKryPrizeLegendaryCard = 7,
    kKryPrizeGoldenKeys = 8,
    kKryPrizeUpgradeNormal = 9,
    kKryPrizeUpgradeMagic = 10,
    kKryPrizeDiscovery = 11,
};

struct KryCharacterRunHooks {
    // The number of card slots the lower bar shows, -1 without a lower bar.
    s32 (*m_LowerBarShownSlots)() = nullptr;
    void (*m_SetBuySlotHint)(bool shown) = nullptr;
    // Every cauldron widget that exists and is active shows its values anew.
    void (*m_RefreshCauldronWidgets)() = nullptr;
    // Prize effects: the lower bar's bonus experience, the health and mana
    // balls (once per point), a new card variant on the GUI layer.
    void (*m_PlayBonusExpCharge)() = nullptr;
    void (*m_PlayHealthGain)(u32 times) = nullptr;
    void (*m_PlayManaGain)(u32 times) = nullptr;
    void (*m_ShowNewCard)(Vek::Object* variant, u32 cardId) = nullptr;
    // The crosscut screen: a completed game, the freeplay notice.
    void (*m_CrosscutGameCompleted)() = nullptr;
    void (*m_SetFreeplayNotice)() = nullptr;
};
KryCharacterRunHooks& KryGetCharacterRunHooks();

// Every slot above, in order, for the check that the program fills them.
inline constexpr Vek::SlotEntry kKryCharacterRunHookSlots[] = {
    VEK_SLOT(KryCharacterRunHooks, m_LowerBarShownSlots),
    VEK_SLOT(KryCharacterRunHooks, m_SetBuySlotHint),
    VEK_SLOT(KryCharacterRunHooks, m_RefreshCauldronWidgets),
    VEK_SLOT(KryCharacterRunHooks, m_PlayBonusExpCharge),
    VEK_SLOT(KryCharacterRunHooks, m_PlayHealthGain),
    VEK_SLOT(KryCharacterRunHooks, m_PlayManaGain),
    VEK_SLOT(KryCharacterRunHooks, m_ShowNewCard),
    VEK_SLOT(KryCharacterRunHooks, m_CrosscutGameCompleted),
    VEK_SLOT(KryCharacterRunHooks, m_SetFreeplayNotice),
};
VEK_SLOT_LIST_COVERS(KryCharacterRunHooks, kKryCharacterRunHookSlots);

// The developer's setting "KRY_DEV_MOD": the mod a fresh character counts
// as reached before its first game (0 when not a number); past the
// campaign's 115 mods such a character starts in freeplay. Unset, a quest of
// "KRY_DEV_QUEST" counts the mod where the campaign brings that quest: the
// next tileset's start, the last tileset's end.
f32 KryDevModBeforeFirstGame();

// The developer's setting "KRY_DEV_QUEST": "T" or "T:Q" makes a fresh
// character's first game the quest game of balance tileset T (0 maze,
// 1 catacombs, 2 hell) at quest level Q (1..5, 1 when left out). False, the
// game left as it is, when unset or not such a value.
bool KryDevMakeFirstQuestGame(class KryFlexiGame* game);

// The developer's setting "KRY_DEV_LAST_LEVEL=1": a fresh character's first
// game opens all its levels and starts on its last one.
void KryDevStartOnLastLevel(class KryFlexiGame* game);

// The developer's setting "KRY_DEV_HERO_LEVEL": the character level (2..50)
// a fresh character starts at; 0 when unset or not such a level.
u8 KryDevHeroLevel();
// "KRY_DEV_TIER": the freeplay tier (1..3) a fresh character's first game
// counts as (a boss fight from tier 2 on blocks cards); 0 when unset or not
// such a tier.
u8 KryDevGameTier();
// "KRY_DEV_FREEPLAY": how many freeplay difficulties (1..4) a fresh
// character placed past the campaign has unlocked; 0 when unset or not such
// a number.
u8 KryDevFreeplayDifficulties();
// "KRY_DEV_HEALTH": the health (and its maximum) a fresh hero starts with; 0 when unset or not 1 to 999.
u16 KryDevHeroHealth();
// "KRY_DEV_GOLDEN_KEYS": the golden keys a fresh hero starts with; 0 when unset or not 1 to 99.
u16 KryDevGoldenKeys();
// A fresh hero's difficulty (0 casual, 1 normal, 2 insane) by the
// developer's setting KRY_DEV_DIFFICULTY; -1 when unset or invalid (logged).
s32 KryDevHeroDifficulty();
// "KRY_DEV_EXP_SHORT": how many experience points short of the next level a
// fresh hero starts (at most his level's whole span); 0 when unset or not 1 to 1000000.
u32 KryDevExpShort();
// "KRY_DEV_SEED": the seed (1 to 4294967295) a fresh character's first game
// is made with, so that its levels come out the same from run to run (for
// measuring); 0 when unset or not such a number.
u32 KryDevGameSeed();

namespace Kry {
// A roll against chance (0..100) with the shared generator: fails when the
// roll is above it, unless 15 failures in a row came before; a success
// writes a further value 0..3 to value.
bool RollChance(s32 chance, u32& value);
// Seconds the crosscut screen shows for a quest.
u32 GetQuestEstimatedPlayTime(u32 quest);
}  // namespace Kry
