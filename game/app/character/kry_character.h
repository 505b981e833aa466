#pragma once
// The hero of one save slot: class, experience and level, gold, hit and mana
// points, its runs (group 0, newest first), its cards (group 1, kept in the
// slot's "cards.dat"), gossip and kill counts, the bookkeeping of the
// cauldron, scrolls and prizes. The game root keeps one per class and one
// current character, through which the game reaches it. Its file "char.vek"
// is an object file with the character as root and its runs below it.

#include "engine/core/object/class.h"
#include "engine/core/root/slot_list.h"
#include "game/app/kry_class_group.h"
#include "game/app/levels/kry_flexi_game.h"
#include "launcher/core/lum_utils.h"

#include <vector>

class IKryCard;
class KryBalansPath;
class KryBalansTileset;
class KryRecord;

namespace Vek {
class DataMatrix;
class File;
class RandomEngine;
}  // namespace Vek

struct KryKillCount {
    u32 m_TypeId = 0;
    u32 m_Count = 0;
};

// What the character asks of the monster that was killed.
struct KryKilledMonster {
    u32 m_TypeId = 0;
    // Monster flags: 0x10 worth one experience, 0x8000 counted into its
    // level, 0x10000 taken off that count again.
    u32 m_Flags = 0;
    // Hearts of the type and its experience weight.
    u16 m_HeartCount = 0;
    f32 m_ExpWeight = 0;
    // Bosses: their id and the entries of their heart list.
    bool m_IsBoss = false;
    s16 m_BossId = 0;
    u32 m_BossHearts = 0;
};

enum KryKilledMonsterFlag : u32 {
    kKryMonsterOneExp = 0x10,
    kKryMonsterCounterRegistered = 0x8000,
    kKryMonsterCounterCleared = 0x10000,
};

// Seams of the layers above the character, filled by them at start; each
// may stay empty (no level, HUD or town is there).
struct KryCharacterHooks {
    // The new-gossip notice and the town's attention marker.
    void (*m_GossipRaised)(u32 id, u8 oldState, u8 newState) = nullptr;
    // The new-monster notice: the first kill of a shown monster type (the
    // killed monster's LID).
    void (*m_NewMonsterNotice)(u32 lid) = nullptr;
    void (*m_LevelUpNotice)(u8 level) = nullptr;
    // The hero in the level passes through its level-up state.
    void (*m_RequestLevelUp)() = nullptr;
    // The player object reloads its look (a dungeon with a player exists).
    void (*m_ReloadAppearance)() = nullptr;
    void (*m_RefreshAfterKill)() = nullptr;
    // A boss's bar pays out its experience itself; false when it has none.
    bool (*m_BossBarExp)(s16 bossId, u32 exp) = nullptr;
    void (*m_MonsterLevelsChanged)(u32 levelsGained) = nullptr;
    // The lower bar's experience display.
    void (*m_ExperienceChanged)(class KryCharacter* character) = nullptr;
    // The lower bar's hand after the tombstone: restore, or only reset.
    // Null when there is no lower bar; answers the number of filled slots.
    s32 (*m_FilledHandSlots)() = nullptr;
    void (*m_ResetHand)(bool restore) = nullptr;
    // Lets the player choose whether the hand comes back.
    void (*m_AskRestoreHand)() = nullptr;
    // The player takes poison damage (true when a player object exists).
    bool (*m_PoisonDamage)(u32 ticks) = nullptr;
    // The slotted resistance card's widget and text at the player.
    void (*m_PoisonResisted)(IKryCard* card) = nullptr;
    // The lower bar: a card flies into a slot, the number of slots changed.
    void (*m_ShowCardInSlot)(s32 slot, IKryCard* card, Vek::Object* source, f32 flyTime) = nullptr;
    void (*m_SlotLayoutChanged)() = nullptr;
    // The cards window shows the collection again.
    void (*m_CardsWindowChanged)() = nullptr;
    // The upgrade and discovery notices (widget, sound, peripheral swipe).
    void (*m_UpgradeNotice)(u32 kind) = nullptr;
    void (*m_DiscoveryNotice)() = nullptr;
    // A sound at gain and pitch, when audio is there.
    void (*m_PlaySound)(const char* file, f32 gain, f32 pitch) = nullptr;
    // The heal effect on the player.
    void (*m_HealEffect)() = nullptr;
};
KryCharacterHooks& KryGetCharacterHooks();

// Every slot above, in order, for the check that the program fills them.
inline constexpr Vek::SlotEntry kKryCharacterHookSlots[] = {
    VEK_SLOT(KryCharacterHooks, m_GossipRaised),
    VEK_SLOT(KryCharacterHooks, m_NewMonsterNotice),
    VEK_SLOT(KryCharacterHooks, m_LevelUpNotice),
    VEK_SLOT(KryCharacterHooks, m_RequestLevelUp),
    VEK_SLOT(KryCharacterHooks, m_ReloadAppearance),
    VEK_SLOT(KryCharacterHooks, m_RefreshAfterKill),
    VEK_SLOT(KryCharacterHooks, m_BossBarExp),
    VEK_SLOT(KryCharacterHooks, m_MonsterLevelsChanged),
    VEK_SLOT(KryCharacterHooks, m_ExperienceChanged),
    VEK_SLOT(KryCharacterHooks, m_FilledHandSlots),
    VEK_SLOT(KryCharacterHooks, m_ResetHand),
    VEK_SLOT(KryCharacterHooks, m_AskRestoreHand),
    VEK_SLOT(KryCharacterHooks, m_PoisonDamage),
    VEK_SLOT(KryCharacterHooks, m_PoisonResisted),
    VEK_SLOT(KryCharacterHooks, m_ShowCardInSlot),
    VEK_SLOT(KryCharacterHooks, m_SlotLayoutChanged),
    VEK_SLOT(KryCharacterHooks, m_CardsWindowChanged),
    VEK_SLOT(KryCharacterHooks, m_UpgradeNotice),
    VEK_SLOT(KryCharacterHooks, m_DiscoveryNotice),
    VEK_SLOT(KryCharacterHooks, m_PlaySound),
    VEK_SLOT(KryCharacterHooks, m_HealEffect),
};
VEK_SLOT_LIST_COVERS(KryCharacterHooks, kKryCharacterHookSlots);

// Starting max hit points (health) or max mana of a class.
u16 KryClassStartValue(u8 characterClass, bool health);
// Appends count positions, the k-th uniform in [min, max) of scroll-table row
// k plus the offset, drawn from the given generator, else the shared one.
void KryFillScrollList(std::vector<f32>& list, u32 count, const char* minColumn, const char* maxColumn, f32 offset,
                       Vek::RandomEngine* random = nullptr);
// The id in the cards table of a card that a file written before the knock
// spell, the invisibility potion and the quickening bracer moved holds by id.
u32 KryMovedCardId(u32 oldId);

class KryCharacter : public Vek::DynGroupHelper<Vek::Object> {
    VEK_DECLARE_CLASS(KryCharacter)

    static constexpr u8 kRecordVersion = 28;
    // From this version on the character file ends with its check (the
    // fields are those of version 26).
    static constexpr u8 kFirstCheckedRecordVersion = 27;
    // From this version on the record ends with the run counters.
    static constexpr u8 kFirstRunCountersVersion = 28;
    // From this "cards.dat" version on the file ends with its check.
    static constexpr u8 kFirstCheckedCardsVersion = 8;
    static constexpr u32 kCardSlots = 10;
    static constexpr u8 kMaxLevel = 50;
    // Difficulties 0 to 2 are played; the multiplier tables reach 3.
    static constexpr u8 kMaxDifficulty = 3;
    // Experience beyond this many times the last level's is out of reach.
    static constexpr u32 kReachableExpFactor = 100;
    static constexpr u8 kNoSlot = 255;
    enum : VekGroup { kGroupGames = 0, kGroupCards = 1 };

    explicit KryCharacter(const VekString& name = VekString("unnamed"), u8 characterClass = 0);
    ~KryCharacter() override;

    // ---- object part
    // A game without its tileset is set up and named before it goes in.
    VekGroup InsertObject(Vek::Object* obj, VekGroup group = VEK_GROUP_DEFAULT, u32 flags = 0,
                          Vek::RefObj* param = nullptr) override;
    bool Serialize(Vek::ObjectSerializator* ser) override;
    void PostLoad() override;
    // After a load: what of the record the game can never have written (a
    // class or difficulty it does not have, more experience than it gives,
    // a timer that never runs out), or null.
    const char* FindUnreachableValue() const;

    // ---- file: "char.vek" and "cards.dat" of the slot, in the game folder "kry_v2"
    bool Save();

    // ---- reset and first game
    // Back to a new character of its class with one open game; clearSlot also
    // deletes the slot's files.
    void ResetToDefaults(bool clearSlot);
    void CreateFirstGame();
    // Deletes the saved levels of the slot.
    void ClearDungeonSaves();

    // ---- experience and levels
    // True when the level went down or at least one level was gained.
    bool UpdateLevelFromExp();
    // Up to the level as a record is read: no notices, the rage charged from
    // its level on. False when the hero stands there already or no
    // experience table gives the level.
    bool RaiseLevelQuietly(u8 level);
    void LevelUpLogic();
    void ComputeExpParams(bool newBudget);
    VekString GetAppearanceFile() const;
    // 1 for levels 1..9, 2 for 10..19, 3 for 20..34, 4 from 35.
    u8 GetAppearanceStage() const;
    // The character's stage, its "Rank": the appearance stage minus 1 (0..3).
    u8 GetStage() const { return u8(GetAppearanceStage() - 1); }
    void SetExp(u32 exp);
    bool SetLevelProp(u8 level);

    // ---- health, poison, divine shield, death and tombstone
    u16 GetEffectiveMaxHitPoints() const;
    u16 GetEffectiveMaxMana() const;
    void AddHealthVials(u16 n);
    void RefreshVials(bool mana);
    void SetPoisonTime(f32 t);
    // One frame of poison; true when the poisoning is over. dungeonClosing:
    // the level is closing.
    bool UpdatePoison(bool havePlayer, VekTime dt, bool dungeonClosing, bool cure);
    void StartDivineShield(f32 seconds);
    bool UpdateDivineShield(VekTime dt);
    void UpdateGreenMana();
    void PlayerDeadNotify();
    // The gold a death leaves at the tombstone: the carried and the corpse
    // gold less the death's losses, deaths being the count with that death
    // (none at casual difficulty: the hero keeps its gold).
    u32 GoldLeftByDeath(u16 deaths) const;
    void TombstoneFoundNotify();
    void IncreaseStayAliveCounter();
    void ResetStayAliveCounter();
    u32 GetDeathRageChargeCost() const;
    bool CanChargeDeathRage() const;
    void UpdateInsaneDeathAchievement();

    // ---- gossip, kills, quest bosses
    // An id outside the array or a state above 2 changes nothing (logged).
    void SetGossipState(u32 id, u8 state);
    u8 GetGossipState(u32 id) const;
    // Sets the gossip to 1 when it is 0.
    void RaiseGossip(u32 id);
    // Marks the monster as taken off its level's count.
    void MonsterKilledNotify(KryKilledMonster& monster);
    void QuestBossKilledNotify(s32 bossId);
    // Gossips 12, 14 (with 2 and 15) and 17 of a boss killed in the second
    // half of its tileset.
    void RaiseBossTilesetGossips();
    void RegisterLevelMonster(u32 typeId);
    u32 AddKill(u32 typeId);
    u32 GetMonsterCount(u32 typeId) const;
    u32 CountKilledTypes() const;
    u32 CountKilledFamilies() const;
    u32 CountKills() const;
    u32 CountFamilyKills(u32 family) const;
    // A hit of the hero that took hearts of a monster.
    void NoteHeartsCrushed(u32 kind, u32 hearts, u32 damage);
    void UpdateSlotAchievements();
    // The experience a kill is worth (before the bonus pool).
    u32 GetKillExp(const KryKilledMonster& monster) const;

    // ==== Games, mod position and freeplay (kry_character_games.cpp) ====
    u32 GetGameCount() const { return m_Games.Size(); }
    bool HasCurrentLevel() const { return m_CurrentLevel.Get() != nullptr; }
    // The kind of the open game: 0 ordinary, 1 quest.
    u32 GetOpenGameKind() const;
    KryFlexiGame* GetOpenGame() const;
    KryFlexiLevel* GetCurrentLevel() const;
    KryFlexiLevel* GetPortalLevel() const;
    KryFlexiLevel* GetCorpseLevel() const;
    void SetCurrentGame(KryFlexiGame* game);
    void SetCurrentLevel(KryFlexiLevel* level);
    void SetPortalLevel(KryFlexiLevel* level);
    void SetCorpseLevel(KryFlexiLevel* level);
    // The games newest first.
    std::vector<KryFlexiGame*> GetGames() const;
    // Ends the current run and starts the next game.
    void CreateSelectNewGame();
    // Moves the current character to the next level of its game; true when
    // this step completed the game.
    bool AdvanceLevelLogic();
    // The mods of the games older than the game (0 when it is not listed).
    f32 GetModBeforeGame(const KryFlexiGame* game) const;
    f32 GetTotalMod() const;
    f32 GetReachedMod() const;
    f32 GetModAtCurrentLevel() const;
    // The balance path of the current level, and its tileset; null (logged)
    // when either is missing.
    KryBalansPath* GetCurrentPath(KryBalansTileset** tileset = nullptr);
    bool IsAtFirstLevel() const;
    bool IsFirstGameOfTileset() const;
    bool IsFirstGameOfFreeplayLevel(u8 freeplayLevel) const;
    KryFlexiGame* FindFreeplayGame(s32 tileset) const;
    void SetFreeplayLevel(u8 freeplayLevel);
    f32 SumFreeplayMods(u8 freeplayLevel) const;
    s32 GetGoldenKeyStage() const;
    // The archdemon is dead: the game that beat him set the freeplay level.
    bool IsArchdemonDefeated() const { return m_FreeplayLevel > 0; }
    void UpdatePlaySpeedFactors(KryFlexiGame* game);
    // The five play-speed factors of a new hero: (1 + the sum of those of
    // the heroes of slots 1..10 of an unlocked class with more than one game)
    // / (1 + their number).
    void InitAveragesFromOthers();
    // An insane hero's scroll lists are skewed: |r - 20| randomly chosen
    // entries (r random 0..40) move from the health list to the mana list
    // when r < 20, else the other way.
    void ApplyInsaneSetup();
    f32 GetPlayerGameTime(f32 band, f32 mod, u8 freeplayLevel) const;
    // The two pairs of scroll-drop counters of the run (first, second kind).
    u16* GetScrollCounterPair(bool second) { return &m_RunCounters[second ? 2 : 0]; }
    void SetModeFlag(bool on);

    // ==== Gold, cauldron, prizes, scrolls and level prizes (kry_character_gold.cpp) ====
    void AddGold(u32 amount);
    void UpdateSlotPurchaseHint();
    // The lower bar's buy-slot hint, every frame.
    void UpdateSlotHint(VekTime dt);
    void SetCauldronDrops(u32 drops);
    void SetCauldronLifePoints(u16 points);
    void SetCauldronManaPoints(u16 points);
    u32 GetCauldronPrice() const;
    u32 GetCauldronPriceAfter(u32 draws) const;
    // The drops paid for, or -1 (logged, nothing changed) without the gold.
    s32 BuyCauldron();
    // Prize draws of the cauldron (types of KryPrizeType), from the shared
    // generator; card is null unless the prize is a card's charges.
    void GetRandomPrizeGold(u8& type, u32& count, IKryCard*& card, u32 magicCandidates, u32 legendaryCandidates,
                            u32 healthReserve, u32 manaReserve);
    void GetRandomPrizeSilver(u8& type, u32& count, IKryCard*& card);
    void GetRandomPrizeBronze(u8& type, u32& count, IKryCard*& card, const std::vector<u32>& cardIds);
    void ApplyPrize(u8 type, u32 count, IKryCard* card);
    // Scroll positions of the generator (0 health, 1 mana).
    void RelocateUncollectedScrolls(bool completed);
    void AddScrollPosition(std::vector<f32>& list);
    void RemoveFutureScrolls(u32 kind, u32 count, f32 position);
    void RebuildScrollList(u32 kind);
    void ShuffleScrollLists();
    void ClearAllLevelPrizes();
    // 130 (logged) out of range.
    u8 GetLevelPrize(u32 level, u32 index) const;
    u32 AddLevelPrize(u32 level, u8 code);
    void SetLevelPrize(u32 level, u32 index, u8 code);
    void ClearLevelPrizes(u32 level);
    // The upgrade cards collected (the two kinds of upgrade prizes).
    u32 GetCollectedUpgradeCards() const { return u32(m_UpgradeCounters[0]) + m_UpgradeCounters[1]; }
    // ==== end of the games and gold block ====

    // ---- card collection
    void CreateAllCards();
    // A card of the id made from its row and owned by the character, but not
    // kept as its card of that id (a preview); DropTemporaryCard lets it go.
    // Null for a row that is missing or of another class.
    IKryCard* CreateTemporaryCard(u32 id);
    void DropTemporaryCard(IKryCard* card);
    // A new card of the collection (replacing the one of that id in the lookup).
    IKryCard* CreateCard(u32 id);
    // The same card outside the collection, for showing only: the caller's
    // reference keeps it.
    Vek::RefPtr<Vek::Object> CreateShownCard(u32 id) const;
    void ReloadCardData();
    void MigrateLegacyCard();
    IKryCard* GetCard(u32 index) const;
    IKryCard* GetCardById(u32 id) const;
    u32 GetCardCount() const;
    // Reads or writes the slot's "cards.dat"; false when it could not be read
    // or written whole. A file that could not be read whole, or one of a
    // newer version, is kept aside and the player told; the hero's saves
    // then write its cards anew.
    bool SerializeCardStates(bool loading);
    // How a card file read went: whole; of a newer version (nothing changed);
    // damaged in its check, its framing, its tail or past it (the cards and
    // the slots reset); or with records of cards that did not load (those
    // reset).
    enum class CardsRead { kWhole, kNewer, kDamaged, kRecordsDamaged, kForeign };
    // The same on an open file.
    bool ReadCardStates(Vek::File* file, CardsRead* outcome = nullptr);
    bool WriteCardStates(Vek::File* file);
    void ResetCardsAndSlots();
    s32 SetCardSlot(s32 slot, IKryCard* card, Vek::Object* source, f32 flyTime, bool quiet, bool keepWidget);
    void SetCardSlots(u8 count);
    // release: every slotted card leaves its slot for now; else they return.
    void SetAllSlotWidgets(bool release);
    s32 FindCardSlot(const IKryCard* card) const;
    bool IsOpenSlot(s32 slot) const { return slot >= 0 && slot < s32(m_OpenCardSlots); }
    void SetSlotCooling(s32 slot, bool set);
    IKryCard* SelectAttackCard(bool rogue);
    void ReselectAttackCardIfCurrent(u8 choice);
    void NextAttackCard();
    void PrevAttackCard();
    bool IsAttackChoiceAvailable(u8 choice) const;
    u32 CountCardsByLevel(u8 minLevel, u8 maxLevel) const;
    // The cards that hold a lower-bar slot.
    u32 CountSlottedCards() const;
    u32 CountCards(u8 minLevel, u8 maxLevel, s32 kind) const;
    void RefreshUnidentifiedCounts();
    bool HasUnseenCard();
    bool HasUnseenMagic() const;
    bool HasUnseenLegend() const;
    void MarkLevelOneVariantsSeen(u8 kind);
    void NotifyUpgrade(u32 kind, s32 count);
    void NotifyCardDiscovered(s32 count);
    Vek::Object* GrantLegend(Vek::RandomEngine& rng);
    Vek::Object* GrantMagic(Vek::RandomEngine& rng);
    IKryCard* PickRandomCardDrop(Vek::RandomEngine& rng) const;
    IKryCard* PickRandomVariantCard(Vek::RandomEngine& rng) const;
    u32 CountVariantCandidates(s32 mode) const;
    bool CanBuyNextCardSlot() const;
    bool CheckUpgradeCounters() const;
    bool CanUpgradeCard(const IKryCard* card) const;
    // Cards whose variant upgrade the gold covers; cards that can take more
    // charges (out) and those whose charge the gold covers (the result).
    u32 CountAffordableVariantUpgrades() const;
    u32 CountAffordableLevelUpgrades(u32& upgradable) const;
    // The price of identifying: 0 with nothing to identify.
    s32 GetIdentifyCost() const;
    // Seconds a quest of the tileset takes to play, about.
    static u32 GetQuestPlaytimeEstimate(s32 tileset);
    // The kind of the identify reward: 4 a runic level-3 card, else a scroll kind.
    u8 PickIdentifyRewardKind();
    // Tilts a random hand card whose slot is not blocked yet; null when none.
    IKryCard* DisableRandomSlotCard();
    // One frame of the cards: the frame's bonuses anew, their parameters and
    // timers, then the mana the slotted artifacts hold.
    void UpdateCards(VekTime dt);
    // The sum of the reserves of the slotted artifacts whose mana is not blocked.
    void RecomputeReservedMana();
    void ClearBossBlocked();
    u32 CountBossBlocked() const;
    void ClearImposed();
    // Clears the mark that bosses and the card-disable sequence set.
    void EnableAllCards() { ClearBossBlocked(); }
    // The level a card asks of the character with its current variant.
    u8 GetRequiredLevel(const IKryCard* card) const;
    // The grant step after a load or a reset; attaching and detaching the
    // cards to their hand slots when the character becomes current.
    void ApplyCardGrants();
    void AttachCardSlots(bool detach);
    // The card's slot, then its variant level (0 without one).
    static u8 GetCurrentVariantLevel(const IKryCard* card);

    // ---- small helpers
    // Difficulty text ids: "wnd_diff_casual", "wnd_diff_normal", "wnd_diff_insane".
    static const char* GetDifficultyTextId(u32 difficulty);
    // An achievement reached while the character was played: id and level.
    void AddUnlockedAchievement(u32 id, u32 level);
    bool IsNamed() const { return m_StateFlags[1]; }
    // Gold is added up to the most a u32 holds, and taken down to 0 at most.
    static u32 AddGoldSaturating(u32 gold, u64 amount);

    // ---- data model, in declaration order
    std::vector<IKryCard*> m_CardsById;
    Vek::RefPtr<Vek::Object> m_CardSlots[kCardSlots];
    Vek::WeakPtr<KryFlexiGame> m_OpenGame;
    Vek::WeakPtr<KryFlexiLevel> m_CurrentLevel;
    Vek::WeakPtr<KryFlexiLevel> m_PortalLevel;
    Vek::WeakPtr<KryFlexiLevel> m_CorpseLevel;
    std::vector<KryKillCount> m_KillCounts;
    std::vector<u8> m_GossipStates;
    // The boss ids the level population asks the boss picker to leave out,
    // from each position on in turn.
    std::vector<s32> m_BossIdList;
    u8 m_Class = 0;
    u8 m_SlotNumber = 0;
    u8 m_ModeFlag = 1;
    u8 m_Difficulty = 1;
    u8 m_FreeplayLevel = 0;
    u8 m_OpenCardSlots = 3;
    u32 m_Gold = 0;
    u32 m_CollectedAdjGold = 0;
    u32 m_CollectedTotalGold = 0;
    u32 m_CorpseGold = 0;
    u32 m_ChargeGold = 0;
    u32 m_OneCoinPickups = 0;
    u32 m_DropCounterA = 0;
    u32 m_DropCounterB = 0;
    f32 m_HeartExpValue = 0;
    s32 m_RemainingGameExp = 0;
    f32 m_SlotCooldowns[kCardSlots] = {};
    u16 m_MaxMana = 0;
    u16 m_Mana = 0;
    u16 m_MaxHitPoints = 0;
    u16 m_HitPoints = 0;
    u16 m_GreenMana = 0;
    // The mana the slotted artifacts hold (kept each frame with the bar; not saved).
    u16 m_ReservedMana = 0;
    u32 m_Exp = 0;
    u32 m_BonusExp = 0;
    f32 m_BurnTimer = -1.0f;
    u32 m_CollectedGoldenKeys = 0;
    f32 m_PoisonTickInterval = 2.0f;
    u32 m_BoughtGoldenKeys = 0;
    f32 m_PoisonTimer = 0;
    f32 m_PoisonBottleTime = 0;
    f32 m_DivineShieldTime = 0;
    f32 m_DivineShieldLength = 0;
    // The runes owned by kind (sun, moon, life, death, truth).
    u16 m_UpgradeCounters[5] = {};
    u16 m_RunCounters[5] = {};
    // The runes of each kind that rune widgets hold now (not saved).
    u16 m_RunesInUse[5] = {};
    f32 m_SlotHintTimer = 0;
    u32 m_CounterE = 0;
    u8 m_Level = 1;
    u16 m_GoldenKeys = 0;
    u16 m_Stars = 0;
    u16 m_BlockedSlots = 0;
    // The version of the record last read, and whether its file carried
    // its check (not saved).
    u8 m_RecordVersionRead = 0;
    bool m_FileChecked = false;
    u16 m_Deaths = 0;
    u16 m_DiscoveredCards = 0;
    u16 m_UnidentifiedCounts[2] = {};
    u8 m_RandomPath = 0;
    u8 m_LevelUpPoints = 0;
    // 1 between levels or dead, 2 after the last level of the open game, 3
    // inside a level, 4 back into the level through the town portal.
    u8 m_LevelState = 1;
    u8 m_DeathsSinceTombstone = 0;
    u32 m_Statistics[14] = {};
    // Places in m_Statistics.
    enum : u32 {
        kStatDamageTaken = 0,
        kStatLargestHit = 1,
        kStatStuns = 2,
        kStatUpgradePickUps = 3,
        kStatBossesMet = 6,
        kStatBossKills = 7,
        kStatHeals = 12
    };
    // Counters of the run kept from record version 28 on: hearts crushed by
    // kind (regular, burning, frozen, stone, armoured, poisoned), the largest
    // hit dealt, fountains drunk from, cards spent, crap collected and the
    // cauldron prizes found and lost.
    enum : u32 { kHeartsRegular, kHeartsBurning, kHeartsFrozen, kHeartsStone, kHeartsArmoured, kHeartsPoisoned };
    u32 m_HeartsCrushed[6] = {};
    u32 m_LargestHitDealt = 0;
    s32 m_Fountains = 0;
    u32 m_CardsSpent = 0;
    u32 m_CrapCollected = 0;
    u32 m_CauldronPrizesFound = 0;
    u32 m_CauldronPrizesLost = 0;
    f32 m_PlaySpeedFactors[5] = {1, 1, 1, 1, 1};
    // Per entry the achievement id (low 16 bits) and its level (high 16 bits).
    std::vector<u32> m_UnlockedAchievements;
    std::vector<std::vector<u8>> m_LevelPrizes;
    std::vector<f32> m_HealthScrolls;
    std::vector<f32> m_ManaScrolls;
    f32 m_ExpScrolls[10] = {};
    std::vector<u32> m_Generators;
    u32 m_CauldronDrops = 0;
    u16 m_CauldronLifePoints = 0;
    u16 m_CauldronManaPoints = 0;
    u32 m_CauldronDraws = 0;
    u32 m_CauldronGoldPaid = 0;
    u32 m_CauldronPriceBase = 0;
    u32 m_FlyingDropCounter = 0;
    u32 m_CauldronPrizes = 0;
    bool m_CauldronFlag = false;
    bool m_CauldronConfirm = false;
    u32 m_RageChargesBought = 0;
    u32 m_HealerCounters[5] = {};
    bool m_HealerFlags[2] = {};
    // "Rage charged", "Character Named", "Town Visited", "Cross-screen
    // Visited", "Gypsy Triggered", "Healer Triggered".
    bool m_StateFlags[6] = {};
    bool m_CutsceneFlag = false;
    bool m_CursedChestFlag = false;
    bool m_SarcophagusFlag = false;
    u16 m_SeedValue = 0;
    LumDateTime m_CreationDate{2018, 5, 1, 12, 0, 0};
    u8 m_RunicLevel2Counter = 0;
    u8 m_RunicLevel3Counter = 0;
    u8 m_SummaryCounter = 0;
    u32 m_StayAliveCounter = 0;
    f32 m_TimeMultiplier = 1.0f;
    u8 m_OccupiedSlots = 0;
    u8 m_DiceLevel = 0;
    // Magic card, legendary card, game-length screen, difficulty unlocked.
    bool m_NoticeFlags[4] = {};
    bool m_FiveFlags[5] = {};
    bool m_DiedInThisGame = false;
    // Set by card pickups: an upgrade card, a discovered card.
    bool m_SequenceFlags[2] = {};
    // 1 unseen card, 2 lower-bar glow, 3 confirm disenchanting, 4 game
    // mastered notice, 5 golden keys granted, 6 no score upload, 7 confirm
    // skipping the cauldron.
    bool m_OptionFlags[7] = {false, false, true, true, false, false, true};
    // Card collection.
    u8 m_CommonCardCount = 0;
    u8 m_FirstClassCardId = 0;
    // The special attacks: the arrows (kinds 0 to 3, at most 99), the bolts
    // (4 and 5) and an unused kind 6; a kind with none left is not chosen.
    // The chosen kind, 6 for none. Both are saved with the character.
    u8 m_AttackChoiceEnabled[7] = {};
    u8 m_AttackChoice = 6;

    // The games and the cards.
    Vek::StdListDynGroup<KryFlexiGame> m_Games;
    KryNamedVectorGroup m_Cards{"KryCard"};

    // The seed drawn by the first character made in the process.
    static u32 GetProcessSeed();

private:
    // The four references of a record being read, resolved by the reader
    // and made weak handles after the load.
    void* m_PendingRefs[4] = {};
    // While a record is read: the level rule then tells nobody.
    bool m_ReadingRecord = false;

    IKryCard* MakeCardOfRow(Vek::DataMatrix* cards, u32 id);
    // The card's row when this character may hold it, else -1.
    s32 CardRowFor(Vek::DataMatrix* cards, u32 id) const;
    void SerializeGossip(KryRecord& r);
    void SerializeScrollLists(KryRecord& r, u8 version);
    void ApplyDeadCharacterRule();
    void RaiseAdeptAchievement(u32 family);
    void RaiseClassBitAchievement(u32 achievement);
};
