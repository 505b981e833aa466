// Reset to a new character of the class, the first game and the removal of
// the slot's saved levels.

#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_character_run.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kryvane_game.h"
#include "launcher/core/lum_save_manager.h"

#include <algorithm>

using Vek::Root;

// Puts a character back to the start of its class and gives it a first game. ResetToDefaults is
// the entry: it clears the state, rebuilds the cards, draws the scroll positions, applies the
// developer settings over the defaults, makes the character current and calls CreateFirstGame. The
// class's start values set health and mana and also how many scrolls KryFillScrollList draws; an
// unknown class counts as class 0. One developer seed, when set, feeds both the scroll draws and
// the first game. ClearDungeonSaves stands apart and touches only the save slot.
u16 KryClassStartValue(u8 characterClass, bool health) {
    static const u16 kHitPoints[3] = {10, 7, 5}, kMana[3] = {5, 8, 10};
    const u8 c = characterClass < 3 ? characterClass : 0;
    return health ? kHitPoints[c] : kMana[c];
}

// Appends count random positions, the k-th drawn between the two columns of table row k; row 0 is
// not used. It does not empty the list, so callers clear it first. A null random means the shared
// generator.
void KryFillScrollList(std::vector<f32>& list, u32 count, const char* minColumn, const char* maxColumn, f32 offset,
                       Vek::RandomEngine* random) {
    Vek::DataMatrix* scrolls = KryGameData::GetTable(KryGameData::kScrolls);
    const s32 lo = scrolls ? scrolls->GetCol(minColumn) : -1, hi = scrolls ? scrolls->GetCol(maxColumn) : -1;
    for (u32 k = 1; k <= count; ++k) {
        // A missing table, column or row gives the range 0 to 0 but still appends an entry, so the
        // list always grows by count. The column test comes first because it also rules out a null
        // table.
        const bool inTable = lo >= 0 && hi >= 0 && s32(k) < scrolls->GetRowCount();
        const f32 a = inTable ? scrolls->GetFloat(s32(k), lo) : 0.0f,
                  b = inTable ? scrolls->GetFloat(s32(k), hi) : 0.0f;
        list.push_back((random ? Vek::WordToFloat(random->Next(), a, b) : Vek::RandFloat(a, b)) + offset);
    }
}

// Rebuilds the whole character; m_Class and m_SlotNumber are read here and not reset, so both must
// be set beforehand. clearSlot also wipes the save slot.
void KryCharacter::ResetToDefaults(bool clearSlot) {
    Vek::LogScope scope(Vek::kLogInfo, "KryCharacter::ResetToDefaults()");
    KryvaneGame* game = KryvaneGame::Get();
    // Done before the starting gold is worked out below, so that the gold multiplier comes from
    // fresh effects and not from the previous run's cards.
    if (game) game->m_CardEffects = KryRunCardEffects();
    m_ModeFlag = 1;
    m_Difficulty = 1;
    m_UnidentifiedCounts[0] = m_UnidentifiedCounts[1] = 0;
    m_DiscoveredCards = 0;
    m_Exp = 0;
    m_BonusExp = 0;
    m_OptionFlags[0] = m_OptionFlags[1] = false;
    m_OptionFlags[2] = m_OptionFlags[3] = true;
    m_Level = 1;
    UpdateLevelFromExp();
    m_CounterE = 0;
    m_SequenceFlags[0] = m_SequenceFlags[1] = false;
    // A developer's hero placed past the campaign plays freeplay.
    m_FreeplayLevel = KryDevModBeforeFirstGame() >= KryFlexiGame::kCampaignMods ? 1 : 0;
    // The number counts only for a hero already placed in freeplay; without that, the setting
    // changes nothing.
    if (const u8 unlocked = KryDevFreeplayDifficulties(); unlocked && m_FreeplayLevel) {
        m_FreeplayLevel = unlocked;
        Vek::Log(Vek::kLogInfo, "KRY_DEV_FREEPLAY: the hero has %u freeplay difficulties", unsigned(unlocked));
    }
    m_OpenCardSlots = 3;
    const KryRunCardEffects effects = game ? game->m_CardEffects : KryRunCardEffects();
    const f32 startGold = f32(game ? game->GetStartingGold() : 0) * effects.m_GoldMultiplier;
    // The starting gold also counts as collected gold, in both totals. A product of 0 or less
    // gives 0, since a negative float must not be cast to u32.
    m_Gold = m_CollectedAdjGold = m_CollectedTotalGold = startGold > 0 ? u32(startGold) : 0;
    m_CorpseGold = m_ChargeGold = m_DropCounterB = m_OneCoinPickups = m_DropCounterA = 0;
    std::fill(std::begin(m_NoticeFlags), std::end(m_NoticeFlags), false);
    // Past the campaign he has planned his games on the game-length frame.
    if (m_FreeplayLevel) m_NoticeFlags[2] = true;
    std::fill(std::begin(m_UpgradeCounters), std::end(m_UpgradeCounters), u16(0));
    std::fill(std::begin(m_RunCounters), std::end(m_RunCounters), u16(0));
    m_Stars = 0;
    m_BlockedSlots = 0;
    m_HitPoints = m_MaxHitPoints = KryClassStartValue(m_Class, true);
    m_Mana = m_MaxMana = KryClassStartValue(m_Class, false);
    m_GreenMana = 0;
    m_UnlockedAchievements.clear();
    m_RandomPath = 0;
    m_LevelUpPoints = 0;
    m_GoldenKeys = 0;
    m_CollectedGoldenKeys = 0;
    m_BoughtGoldenKeys = 0;
    m_RageChargesBought = 0;
    std::fill(std::begin(m_HealerCounters), std::end(m_HealerCounters), 0u);
    m_HealerFlags[0] = m_HealerFlags[1] = false;
    std::fill(std::begin(m_StateFlags), std::end(m_StateFlags), false);
    m_CutsceneFlag = m_CursedChestFlag = m_SarcophagusFlag = false;
    if (m_Class == 0 && game) game->m_ClassFlags[0] = 1;
    std::fill(std::begin(m_FiveFlags), std::end(m_FiveFlags), false);
    m_DiedInThisGame = false;
    m_RemainingGameExp = 0;
    m_HeartExpValue = 0;
    m_PoisonTimer = 0;
    m_PoisonBottleTime = 0;
    m_Deaths = 0;
    std::fill(std::begin(m_Statistics), std::end(m_Statistics), 0u);
    std::fill(std::begin(m_HeartsCrushed), std::end(m_HeartsCrushed), 0u);
    m_LargestHitDealt = m_CardsSpent = m_CrapCollected = m_CauldronPrizesFound = m_CauldronPrizesLost = 0;
    m_Fountains = 0;
    m_AttackChoice = 6;
    m_DeathsSinceTombstone = 0;
    // The same 2 seconds SetPoisonTime gives a fresh poisoning.
    m_PoisonTickInterval = 2.0f;
    std::fill(std::begin(m_PlaySpeedFactors), std::end(m_PlaySpeedFactors), 1.0f);
    std::fill(std::begin(m_AttackChoiceEnabled), std::end(m_AttackChoiceEnabled), u8(0));
    m_LevelState = 1;
    // Sizes the list to the number of gossip ids as well as zeroing it, so a changed id count is
    // picked up here.
    m_GossipStates.assign(KryGameData::GossipIdCount(), 0);
    m_KillCounts.clear();
    // The old groups and the card index are emptied before CreateAllCards builds the new set
    // further down.
    ReleaseGroups(false);
    m_CardsById.clear();
    // Slot 0 means the character has no save slot, so there is nothing to wipe.
    if (clearSlot && m_SlotNumber != 0)
        if (LumSaveManager* saves = KryGameData::GetSlots()) saves->ClearSlot("kry_v2", m_SlotNumber);
    Root::Get()->Log(Vek::kLogInfo, "PRIZES - > Clear");
    m_LevelPrizes.clear();
    // The cards must exist before their slots are reset and their data is loaded, so these three
    // calls keep this order.
    CreateAllCards();
    ResetCardsAndSlots();
    ReloadCardData();
    m_CauldronFlag = false;
    m_CauldronLifePoints = m_CauldronManaPoints = 0;
    m_CauldronDraws = 0;
    m_CauldronDrops = 0;
    m_CauldronGoldPaid = 0;
    const s32 cauldronCost = KryGameData::CostInt("cauldron_base_cost");
    // A negative cost from the data becomes 0; cast directly to u32 it would turn into a huge
    // price.
    m_CauldronPriceBase = cauldronCost > 0 ? u32(cauldronCost) : 0;
    m_FlyingDropCounter = 0;
    m_CauldronPrizes = 0;
    m_CauldronConfirm = false;
    // The scrolls' places share out the first game's rewards: a developer's
    // seed draws them as well, so its levels come out the same however many
    // shared draws came before.
    const u32 seed = KryDevGameSeed();
    Vek::RandomEngine seeded(seed);
    // Without a seed the pointer stays null and KryFillScrollList falls back to the shared
    // generator.
    Vek::RandomEngine* scrollRandom = seed ? &seeded : nullptr;
    m_HealthScrolls.clear();
    // Start value and scroll count add up to 50: class 0 begins with 10 health and gets 40 health
    // scrolls, and with 5 mana and 45 mana scrolls. All three lists draw from the same seeded
    // engine in turn, so reordering these calls would change the levels a seed gives.
    KryFillScrollList(m_HealthScrolls, 50u - KryClassStartValue(m_Class, true), "lm_min", "lm_max", 0, scrollRandom);
    m_ManaScrolls.clear();
    KryFillScrollList(m_ManaScrolls, 50u - KryClassStartValue(m_Class, false), "mm_min", "mm_max", 0, scrollRandom);
    std::vector<f32> exp;
    KryFillScrollList(exp, 10, "em_min", "em_max", 0, scrollRandom);
    // m_ExpScrolls is filled by copying, so it must have room for the 10 values drawn above.
    std::copy(exp.begin(), exp.end(), m_ExpScrolls);
    if (game) game->UpdateLastSeenScope();
    m_BurnTimer = -1.0f;
    m_DivineShieldTime = m_DivineShieldLength = 0;
    m_StayAliveCounter = 0;
    m_SlotHintTimer = -10.0f;
    m_Generators.clear();
    m_DiceLevel = 0;
    m_RunicLevel2Counter = m_RunicLevel3Counter = 0;
    // Runs before the experience setting below, which measures from the level reached here. A
    // fresh hero is already level 1, so only higher values do anything.
    if (const u8 level = KryDevHeroLevel(); level > 1 && RaiseLevelQuietly(level))
        Vek::Log(Vek::kLogInfo, "KRY_DEV_HERO_LEVEL: the hero starts at level %u", unsigned(m_Level));
    if (const u32 points = KryDevExpShort(); points && m_Level < kMaxLevel && KryGameData::GetTable(KryGameData::kExp)) {
        // Within his level: the next kill's experience raises him.
        const u32 from = KryGameData::ExpForLevel(m_Level), next = KryGameData::ExpForLevel(m_Level + 1);
        // The shortfall is limited to the level's span: from 100 to 250, 30 points short gives
        // 220, while 500 short gives 100, the start of the level. The test keeps the unsigned
        // subtraction from wrapping.
        if (next > from) m_Exp = next - std::min(points, next - from);
        Vek::Log(Vek::kLogInfo, "KRY_DEV_EXP_SHORT: the hero starts %u experience points short of level %u",
                 unsigned(next - m_Exp), unsigned(m_Level + 1));
    }
    if (const u16 health = KryDevHeroHealth()) {
        // Set after the level raise, so this value wins over any health set before it. The number
        // of health scrolls still follows the class's start value.
        m_MaxHitPoints = m_HitPoints = health;
        Vek::Log(Vek::kLogInfo, "KRY_DEV_HEALTH: the hero starts with %u health", unsigned(health));
    }
    if (const u16 keys = KryDevGoldenKeys()) {
        m_GoldenKeys = keys;
        Vek::Log(Vek::kLogInfo, "KRY_DEV_GOLDEN_KEYS: the hero starts with %u golden keys", unsigned(keys));
    }
    if (game) game->SetCurrentCharacter(this);
    CreateFirstGame();
    // TombstoneFoundNotify restores the old hand without asking when any card carries this mark,
    // so a fresh hero must start with none.
    for (u32 i = 0; i < GetCardCount(); ++i) GetCard(i)->SetRestoreMark(false);
}

// Creates the game, inserts it into the character's default group and makes it current before it
// is filled, either as a quest game or by the normal layout.
void KryCharacter::CreateFirstGame() {
    Vek::LogScope scope(Vek::kLogInfo, "KryCharacter::CreateFirstGame()");
    auto* game = new KryFlexiGame("game", true);
    if (const u32 seed = KryDevGameSeed()) {
        // The seed has to be in place before the levels are laid out below, or they would not
        // follow from it.
        game->m_RandomSeed = seed;
        Vek::Log(Vek::kLogInfo, "KRY_DEV_SEED: the first game is made with seed %u", unsigned(seed));
    }
    InsertObject(game, VEK_GROUP_DEFAULT, 0);
    SetCurrentGame(game);
    // When the developer's quest setting has made a quest game, both the normal layout and the
    // jump to the last level are skipped.
    if (!KryDevMakeFirstQuestGame(game)) {
        game->LayOut(KryGameData::GlobalFloat("g_game_mod_min"));
        KryDevStartOnLastLevel(game);
    }
    if (const u8 tier = KryDevGameTier()) {
        // Set after the layout, so LayOut runs without knowing the tier. Later readers do see it:
        // with tier 1, GoldLeftByDeath uses the row diff_0_gold_loss.
        game->m_FreeplayLevel = tier;
        Vek::Log(Vek::kLogInfo, "KRY_DEV_TIER: the first game is of tier %u", unsigned(tier));
    }
}

// Removes only the "dung" entry of the slot, unlike the ClearSlot call in ResetToDefaults. A
// character without a slot gets a warning in the log; without a save manager nothing happens.
void KryCharacter::ClearDungeonSaves() {
    Vek::LogScope scope(Vek::kLogInfo, "KryCharacter::ClearDungeonSaves()");
    if (m_SlotNumber == 0) {
        Root::Get()->Log(Vek::kLogWarning, "Can not clear saves on character with no slot");
        return;
    }
    if (LumSaveManager* saves = KryGameData::GetSlots())
        saves->RemoveSlotFileOrDirectory("kry_v2", m_SlotNumber, "dung");
}
