/*
 * Each query walks one chain of pointers from scratch: game root, its current character, then that
 * character's open game or current level. The protected lookups return null as soon as a link is
 * absent, and the public methods turn that null into a fallback value or a call with no effect. No
 * pointer is kept between calls, so a change of character, game or level shows in the next query.
 * Tutorials, the GUI drawer and the bot notices go through optional function pointers fetched at
 * the time of the call.
 */
#include "game/dungeon/kry_running_game.h"

#include "engine/core/object/class.h"
#include "engine/core/resources/data_matrix.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kry_transitions.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_balans_tileset.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/app/levels/kry_flexi_level.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_front_end.h"

#include <algorithm>
#include <climits>

// The object is built on the first call and lives until the process ends, so whoever holds this
// reference must not delete it.
KryRunningGame& KryRunningGame::Instance() {
    static KryRunningGame game;
    return game;
}

// Get is reached only once Exists has said yes, so a call made before or after the game's life
// yields null.
KryvaneGame* KryRunningGame::Root() { return KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr; }

// Null means either no root or a root without a current character; callers treat the two alike.
KryCharacter* KryRunningGame::Character() {
    KryvaneGame* root = Root();
    return root ? root->m_CurrentCharacter : nullptr;
}

KryFlexiGame* KryRunningGame::OpenGame() {
    KryCharacter* character = Character();
    return character ? character->GetOpenGame() : nullptr;
}

// The level comes from the character and not from the open game, so a caller that needs both has
// to test both, as GetCurrentLevelNumber does.
KryFlexiLevel* KryRunningGame::CurrentLevel() {
    KryCharacter* character = Character();
    return character ? character->GetCurrentLevel() : nullptr;
}

// ---- game root

f32 KryRunningGame::GetGameSpeed() {
    KryvaneGame* root = Root();
    // The fallback is 1 because a speed is used as a factor: 0 would stop whatever is scaled by
    // it.
    return root ? root->GetLevelSpeed() : 1.0f;
}

bool KryRunningGame::IsGreenScreen() {
    KryvaneGame* root = Root();
    return root && root->m_GreenScreen;
}

bool KryRunningGame::IsBossOverride() {
    KryvaneGame* root = Root();
    return root && root->m_BossOverride;
}

f32 KryRunningGame::GetConstant(const char* name) {
    KryvaneGame* root = Root();
    // The table can be absent even when the root is there. Both cases give 0, which a caller can't
    // tell from a stored 0.
    Vek::DataMatrix* table = root ? root->m_DungeonGlobalsTable.Get() : nullptr;
    return table ? table->GetFloatByLabel(name, "Value") : 0.0f;
}

f32 KryRunningGame::GetTriggerRangeMultiplier() {
    KryvaneGame* root = Root();
    KryCharacter* character = Character();
    if (!root || !character) return 1.0f;
    constexpr u32 kTriggerRangeRow = 3;
    // The row is fixed and the difficulty picks the column. The clamp keeps the column at 3 or
    // below: difficulty 2 reads column 2, difficulty 5 reads column 3.
    return root->m_DifficultyMultipliers[kTriggerRangeRow][std::min<u32>(character->m_Difficulty, 3)];
}

u32 KryRunningGame::GetMonsterLID(u16 type) {
    KryvaneGame* root = Root();
    // Without a root the type passes through as its own id, so type 7 gives 7 and not 0.
    return root ? u32(root->GetMonsterLID(type)) : type;
}

bool KryRunningGame::IsActionHeld(u32 action) {
    KryvaneGame* root = Root();
    return root && root->IsActionHeld(action);
}

bool KryRunningGame::IsActionPressed(u32 action) {
    KryvaneGame* root = Root();
    return root && root->IsActionPressed(action);
}

bool KryRunningGame::IsHoldPositionActive() {
    KryvaneGame* root = Root();
    return root && root->IsHoldPositionActive();
}

void KryRunningGame::SaveGame(bool overrideSaveSystem, bool deleteDungeonSaves) {
    if (KryvaneGame* root = Root()) root->SaveOrAsk(overrideSaveSystem, deleteDungeonSaves);
}

void KryRunningGame::PlayCharacterSound(u32 line) {
    if (KryvaneGame* root = Root()) root->PlayCharacterSound(line);
}

// ---- current character

bool KryRunningGame::HasCharacter() { return Character() != nullptr; }

// The fallback 0 fits the same range as a stored class, so a caller that must tell them apart asks
// HasCharacter first.
u8 KryRunningGame::GetCharacterClass() {
    KryCharacter* c = Character();
    return c ? c->m_Class : 0;
}

u32 KryRunningGame::GetCharacterLevel() {
    KryCharacter* c = Character();
    return c ? c->m_Level : 0;
}

s32 KryRunningGame::GetSaveSlot() {
    KryCharacter* c = Character();
    return c ? c->m_SlotNumber : 0;
}

u8 KryRunningGame::GetLevelState() {
    KryCharacter* c = Character();
    return c ? c->m_LevelState : 0;
}

void KryRunningGame::SetLevelState(u8 state) {
    if (KryCharacter* c = Character()) c->m_LevelState = state;
}

u32 KryRunningGame::GetGameCount() {
    KryCharacter* c = Character();
    return c ? c->GetGameCount() : 0;
}

u8 KryRunningGame::GetGossipState(u32 id) {
    KryCharacter* c = Character();
    return c ? c->GetGossipState(id) : 0;
}

void KryRunningGame::SetGossipState(u32 id, u8 state) {
    if (KryCharacter* c = Character()) c->SetGossipState(id, state);
}

s32 KryRunningGame::GetCurrentPathIndex() {
    KryvaneGame* root = Root();
    KryCharacter* c = Character();
    KryBalansTileset* tileset = nullptr;
    // The tileset arrives through the out parameter, so both the return value and the pointer have
    // to be good before it is used.
    if (!root || !c || !c->GetCurrentPath(&tileset) || !tileset) return -1;
    const s32 index = root->FindTilesetIndex(tileset);
    // An index at or past the end of the list becomes -1: with five tilesets 4 stays 4 and 5 gives
    // -1. A negative index passes through unchanged.
    return index < s32(root->GetBalanceTilesets().size()) ? index : -1;
}

// The range belongs to the character's current path; GetGameModRange takes the open game's tileset
// instead. On false, start and end keep what the caller had in them.
bool KryRunningGame::GetCurrentPathModRange(f32& start, f32& end) {
    KryvaneGame* root = Root();
    KryCharacter* c = Character();
    KryBalansTileset* tileset = nullptr;
    if (!root || !c || !c->GetCurrentPath(&tileset) || !tileset) return false;
    std::tie(start, end) = root->GetTilesetModRange(tileset);
    return true;
}

f32 KryRunningGame::GetTotalMod() {
    KryCharacter* c = Character();
    return c ? c->GetTotalMod() : 0.0f;
}

void KryRunningGame::AddFootprints(u32 count) {
    // The sum is made in 64 bits and stops at the 32-bit maximum: 4294967290 plus 10 stores
    // 4294967295, where a 32-bit sum would wrap to 4.
    if (KryCharacter* c = Character()) c->m_CounterE = u32(std::min<u64>(u64(c->m_CounterE) + count, UINT32_MAX));
}

u8 KryRunningGame::GetFreeplayLevel() {
    KryCharacter* c = Character();
    return c ? c->m_FreeplayLevel : 0;
}

bool KryRunningGame::IsFirstGameOfTileset() {
    KryCharacter* c = Character();
    return c && c->IsFirstGameOfTileset();
}

bool KryRunningGame::IsFirstGameOfFreeplayLevel(u8 level) {
    KryCharacter* c = Character();
    return c && c->IsFirstGameOfFreeplayLevel(level);
}

void KryRunningGame::TombstoneFoundNotify() {
    if (KryCharacter* c = Character()) c->TombstoneFoundNotify();
}

bool KryRunningGame::IsCurrentLevelAlive() { return CurrentLevel() != nullptr; }

bool KryRunningGame::IsCorpseLevelCurrent() {
    KryCharacter* c = Character();
    // Without the first test two null pointers would compare equal, and a character with neither a
    // corpse level nor a current level would answer true.
    return c && c->GetCorpseLevel() && c->GetCorpseLevel() == c->GetCurrentLevel();
}

bool KryRunningGame::IsPortalLevelCurrent() {
    KryCharacter* c = Character();
    return c && c->GetPortalLevel() && c->GetPortalLevel() == c->GetCurrentLevel();
}

void KryRunningGame::ClearPortalLevel() {
    if (KryCharacter* c = Character()) c->SetPortalLevel(nullptr);
}

u32 KryRunningGame::GetLevelPrizeCount(s32 level) {
    KryCharacter* c = Character();
    // A level past the end of the outer list has no prizes: with two lists, level 2 answers 0.
    return c && level >= 0 && size_t(level) < c->m_LevelPrizes.size() ? u32(c->m_LevelPrizes[size_t(level)].size()) : 0;
}

u8 KryRunningGame::GetLevelPrize(s32 level, u32 index) {
    KryCharacter* c = Character();
    // Only a negative level is stopped here, before the cast would turn it into a huge number. The
    // upper bound of level and index is left to the character's method.
    return c && level >= 0 ? c->GetLevelPrize(u32(level), index) : 0;
}

void KryRunningGame::SetLevelPrize(s32 level, u32 index, u8 code) {
    if (KryCharacter* c = Character(); c && level >= 0) c->SetLevelPrize(u32(level), index, code);
}

void KryRunningGame::ClearLevelPrizes(s32 level) {
    if (KryCharacter* c = Character(); c && level >= 0) c->ClearLevelPrizes(u32(level));
}

s32 KryRunningGame::AddLevelPrize(s32 level, u8 code) {
    KryCharacter* c = Character();
    // The result is made signed so that -1 can stand for a missing character or a negative level.
    return c && level >= 0 ? s32(c->AddLevelPrize(u32(level), code)) : -1;
}

// True only for a card that has an object, is of the named class and sits in a slot numbered 0 or
// higher. Ids above 255 are refused before the lookup, and a null className answers false.
bool KryRunningGame::IsCardSlotted(u32 cardId, const char* className) {
    KryCharacter* c = Character();
    IKryCard* card = c && cardId <= 255 ? c->GetCardById(cardId) : nullptr;
    const Vek::Class* cls = className ? Vek::Class::FindClass(className) : nullptr;
    Vek::Object* obj = card ? card->GetCardObject() : nullptr;
    // A non-null obj implies a non-null card, so card needs no test of its own before GetSlot.
    return obj && cls && obj->GetClass()->IsKindOf(cls) && card->GetSlot() >= 0;
}

// ---- HUD and the game's look

bool KryRunningGame::IsTutorialSeen(u32 id) {
    const KryGameHooks& hooks = KryGetGameHooks();
    // With no slot installed a tutorial counts as seen, so code that waits for an unseen one
    // doesn't try to show what nothing can display.
    return !hooks.m_IsTutorialSeen || hooks.m_IsTutorialSeen(id);
}

void KryRunningGame::ShowTutorial(u32 id, f32 delay) {
    if (auto show = KryGetGameHooks().m_ShowTutorial) show(id, delay);
}

Vek::IGUIDrawer* KryRunningGame::GetGameDrawer() {
    auto drawer = KryGetGameHooks().m_GameDrawer;
    return drawer ? drawer() : nullptr;
}

// ---- open game

bool KryRunningGame::HasOpenGame() { return OpenGame() != nullptr; }

u8 KryRunningGame::GetGameTilesetByte() {
    KryFlexiGame* g = OpenGame();
    return g ? g->m_TilesetByte : 0;
}

u8 KryRunningGame::GetColorScheme() {
    KryFlexiGame* g = OpenGame();
    return g ? g->m_ColorScheme : 0;
}

u32 KryRunningGame::GetRandomSeed() {
    KryFlexiGame* g = OpenGame();
    return g ? g->m_RandomSeed : 0;
}

VekString KryRunningGame::GetGameName() {
    KryFlexiGame* g = OpenGame();
    return g ? g->GetName() : VekString();
}

s32 KryRunningGame::GetLevelCount() {
    KryFlexiGame* g = OpenGame();
    return g ? s32(g->GetLevelCount()) : 0;
}

s32 KryRunningGame::GetCurrentLevelNumber() {
    KryFlexiGame* g = OpenGame();
    KryFlexiLevel* level = CurrentLevel();
    // With three levels the newest, at index 0, is number 3 and the first played, at index 2, is
    // number 1. A level that has no index gives -1, like no level at all.
    const s32 index = g && level ? g->GetLevelIndex(level) : -1;
    // The list holds the levels newest first: the first level played is last.
    return index < 0 ? -1 : s32(g->GetLevelCount()) - index;
}

VekString KryRunningGame::GetCurrentLevelName() {
    KryFlexiLevel* level = CurrentLevel();
    return level ? level->GetName() : VekString();
}

void KryRunningGame::AddGameTime(f32 seconds) {
    // Zero, negative and NaN durations fail the comparison, so the game's time can't run backwards
    // through this call.
    if (KryFlexiGame* g = OpenGame(); g && seconds > 0) g->m_GameTime += seconds;
}

void KryRunningGame::SetSlottedCardsFlag(bool on) {
    if (KryFlexiGame* g = OpenGame()) g->m_Flags[kSlottedCardsFlag] = on;
}

// The freeplay difficulty the game is played at, 0 in the campaign.
u8 KryRunningGame::GetUnlockedDifficulty() {
    // This is the level stored in the open game; GetFreeplayLevel reads the character's own, and
    // the two can differ.
    KryFlexiGame* g = OpenGame();
    return g ? g->m_FreeplayLevel : 0;
}

void KryRunningGame::ClearFirstGameFlag() {
    // The first game of a tileset shows the tileset's own colours.
    if (KryFlexiGame* g = OpenGame()) g->m_ColorScheme = 0;
}

s32 KryRunningGame::GetLevelsOpenCounter() {
    KryFlexiGame* g = OpenGame();
    return g ? g->m_LevelsOpen : 0;
}

f32 KryRunningGame::GetCurrentMod() {
    KryFlexiGame* g = OpenGame();
    return g ? g->GetCurrentMod() : 0.0f;
}

bool KryRunningGame::GetGameModRange(f32& lo, f32& hi) {
    KryvaneGame* root = Root();
    KryFlexiGame* g = OpenGame();
    KryBalansTileset* tileset = g ? g->GetBalanceTileset() : nullptr;
    if (!root || !tileset) return false;
    std::tie(lo, hi) = root->GetTilesetModRange(tileset);
    return true;
}

// Results are appended to out, which is not cleared first; without an open game or a tileset it
// stays as it was.
void KryRunningGame::AccumulateSpawnShares(f32 lower, f32 upper, Vek::RandomEngine& random,
                                           std::vector<KrySpawnShare>& out) {
    KryFlexiGame* g = OpenGame();
    KryBalansTileset* tileset = g ? g->GetBalanceTileset() : nullptr;
    if (!tileset) return;
    KryBalansShares shares;
    // All paths add to the same shares object and use the caller's random engine, so numbers drawn
    // for one path shift what the later ones get.
    for (KryBalansPath* path : tileset->m_Paths.Members()) path->AccumulateMonsterShares(lower, upper, random, shares);
    for (const auto& [monster, share] : shares)
        out.push_back({monster->m_Type, share, monster->m_AvailableForRandomSpawns});
}

// ---- current level

namespace {

// Null covers both no level and a level without an allocation. The level owns the allocation, so
// the pointer must not be kept beyond the call that asked for it.
KryLevelAlloc* Allocation(KryFlexiLevel* level) { return level ? level->m_Alloc.get() : nullptr; }

}  // namespace

bool KryRunningGame::HasAllocation() { return Allocation(CurrentLevel()) != nullptr; }

s32 KryRunningGame::GetCleanSweepCounter() {
    KryLevelAlloc* a = Allocation(CurrentLevel());
    return a ? a->m_CleanSweepCounter : 0;
}

void KryRunningGame::SetCleanSweepCounter(s32 value) {
    if (KryLevelAlloc* a = Allocation(CurrentLevel())) a->m_CleanSweepCounter = value;
}

bool KryRunningGame::FindMonsterCount(u32 lid, s32& count) {
    KryLevelAlloc* a = Allocation(CurrentLevel());
    // Keys are 16 bits wide. Without this test id 0x10005 would be cut to 5 and reach another
    // monster's entry. count is written only on success.
    if (!a || lid > 0xFFFFu) return false;
    const auto it = a->m_Monsters.find(u16(lid));
    if (it == a->m_Monsters.end()) return false;
    count = it->second.m_Total;
    return true;
}

void KryRunningGame::SetMonsterCount(u32 lid, s32 count) {
    KryLevelAlloc* a = Allocation(CurrentLevel());
    if (!a || lid > 0xFFFFu) return;
    const auto it = a->m_Monsters.find(u16(lid));
    // Only an entry that exists is changed; an unknown id adds none. The clamp comes before the
    // narrowing: -4 stores 0 and 70000 stores 65535, where a bare cast would store 4464.
    if (it != a->m_Monsters.end()) it->second.m_Total = u16(std::clamp(count, 0, 0xFFFF));
}

// ---- screens

bool KryRunningGame::IsFeedbackWindowOpen() {
    auto open = LumGetFrontEndHooks().m_FeedbackWindowOpen;
    return open && open();
}

void KryRunningGame::NotifyBotLevelStart(KryDungeonBase* dungeon) {
    if (auto start = KryGetGameHooks().m_BotLevelStart) start(dungeon);
}

void KryRunningGame::NotifyBotLevelExit() {
    if (auto exit = KryGetGameHooks().m_BotLevelExit) exit();
}

void KryRunningGame::AddSwipeEffect(Vek::Color color) {
    if (auto swipe = KryGetGameHooks().m_PeripheralSwipe) swipe(color.m_Value);
}

void KryRunningGame::StartCrosscutTransition(bool advance) {
    if (!Root()) return;
    // The transition is created only once there is an app to insert it into, so the early exits
    // allocate nothing.
    if (LumApp* app = LumApp::Get())
        app->InsertObject(new KryDungeonCrosscutTransition(true, advance), VEK_GROUP_DEFAULT, 0);
}
