// The character's runs: the set-up and naming of each new game, which game
// and level are current, the mod sums that place the character on the mod
// scale, the path of the current level, freeplay advancement, the
// golden-key stage and the play-speed factors.

#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_character_run.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_balans_tileset.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/app/levels/kry_flexi_level.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

using Vek::Root;

namespace {

// Creates the games a character plays and derives its place on the mod scale from them.
// CreateSelectNewGame makes a game, InsertObject gives it tileset, colours and name from the games
// before it, and AdvanceLevelLogic opens its levels one after another. The mod sums are not stored
// but added up from m_Games at each call, so they rely on the list running from newest to oldest.
// The path, freeplay and golden-key code builds on those sums. The KryDev functions read
// environment variables and yield a neutral value when these are unset.
KryCharacterRunHooks g_RunHooks;

// An ordinary game whose last level was visited, or a finished quest game.
bool IsPlayedThrough(const KryFlexiGame* game) {
    // A finished ordinary game has its open count one past its level count, 6 for 5 levels, which
    // is what AdvanceLevelLogic writes at the end.
    if (!game->IsQuestGame()) return game->IsLastLevelVisited() && game->GetLevelsOpen() > game->GetLevelCount();
    return game->GetLevelCount() == 0 && game->GetQuestLevel() >= 2;
}

std::vector<KryBalansTileset*> BalanceTilesets() {
    KryvaneGame* game = KryvaneGame::Get();
    // Without a game object the list is empty, so callers have to check its size before indexing.
    return game ? game->GetBalanceTilesets() : std::vector<KryBalansTileset*>();
}

std::pair<f32, f32> ModRange(KryBalansTileset* tileset) {
    KryvaneGame* game = KryvaneGame::Get();
    return game ? game->GetTilesetModRange(tileset) : std::pair<f32, f32>(0.0f, 0.0f);
}

// "T" or "T:Q" of the developer's quest setting (T 0..2, Q 1..5, 1 when left
// out); false when unset or not such a value.
bool DevQuestSetting(s32& tileset, u8& quest) {
    const char* value = std::getenv("KRY_DEV_QUEST");
    if (!value || !*value) return false;
    // The tests run left to right and stop at the first failure, so no character past the
    // terminator is read. "1:3" gives tileset 1 and quest 3, "2" gives tileset 2 and quest 1. The
    // outputs are written only on success.
    const bool plain = value[1] == 0, leveled = value[1] == ':' && value[2] >= '1' && value[2] <= '5' && !value[3];
    if (value[0] < '0' || value[0] > '2' || !(plain || leveled)) return false;
    tileset = value[0] - '0';
    quest = plain ? 1 : u8(value[2] - '0');
    return true;
}

}  // namespace

f32 KryDevModBeforeFirstGame() {
    const char* value = std::getenv("KRY_DEV_MOD");
    if (value && *value) {
        char* end = nullptr;
        const f32 mod = std::strtof(value, &end);
        // The whole text must be a number. A bad KRY_DEV_MOD gives 0 and does not fall through to
        // the quest setting.
        return *end == 0 && mod > 0.0f && mod < 1.0e4f ? mod : 0.0f;
    }
    // A quest comes where the campaign brings it: once the next tileset is
    // reached, the last tileset's at the campaign's end. Its guards, gold and
    // monsters are drawn from the mods reached by then.
    s32 t = 0;
    u8 quest = 0;
    if (!DevQuestSetting(t, quest)) return 0.0f;
    const std::vector<KryBalansTileset*> tilesets = BalanceTilesets();
    if (size_t(t) + 1 < tilesets.size()) return ModRange(tilesets[size_t(t) + 1]).first;
    // Staying 0.1 below the end keeps the value inside the last range, so a search for a range
    // ending above it still finds that tileset.
    return size_t(t) < tilesets.size() ? ModRange(tilesets[size_t(t)]).second - 0.1f : 0.0f;
}

bool KryDevMakeFirstQuestGame(KryFlexiGame* game) {
    const char* value = std::getenv("KRY_DEV_QUEST");
    if (!game || !value || !*value) return false;
    s32 tileset = 0;
    u8 quest = 0;
    // An unset variable was already turned away quietly above, so the warning appears only for a
    // malformed value.
    if (!DevQuestSetting(tileset, quest)) {
        Vek::Log(Vek::kLogWarning, "KRY_DEV_QUEST: \"%s\" is not T or T:Q (T 0..2, Q 1..5)", value);
        return false;
    }
    game->SetTileset(tileset);
    game->SetQuestLevel(quest);
    game->m_ColorScheme = 0;
    game->SetName(game->GetName() + "_quest");
    game->SetupQuestGame(Vek::GetRandomEngine().Next());
    Vek::Log(Vek::kLogInfo, "KRY_DEV_QUEST: the first game is %s at quest level %u, from mod %.1f",
             game->GetName().c_str(), unsigned(quest), f64(game->GetCurrentMod()));
    // Its levels all passed and its boss fallen, the crosscut's way down ends it
    // (for what follows a quest).
    if (const char* done = std::getenv("KRY_DEV_QUEST_DONE"); done && std::string_view(done) == "1") {
        // One more than the level count marks the levels as passed; the cap at 127 keeps the count
        // within an s8.
        game->m_LevelsOpen = s8(std::min<size_t>(game->GetLevelCount() + 1, 127));
        game->SetQuestBossDefeated();
        Vek::Log(Vek::kLogInfo, "KRY_DEV_QUEST_DONE: the quest game's %u levels are passed",
                 unsigned(game->GetLevelCount()));
    }
    return true;
}

void KryDevStartOnLastLevel(KryFlexiGame* game) {
    const char* value = std::getenv("KRY_DEV_LAST_LEVEL");
    if (!game || !value || std::string_view(value) != "1") return;
    const std::vector<KryFlexiLevel*> levels = game->GetLevels();
    if (levels.empty()) {
        Vek::Log(Vek::kLogWarning, "KRY_DEV_LAST_LEVEL: the first game has no levels");
        return;
    }
    // The count equals the number of levels, without the extra one that marks a finished game, so
    // the last level is open but still to be played.
    game->m_LevelsOpen = s8(std::min<size_t>(levels.size(), 127));
    levels.back()->SetAsCurrent();
    Vek::Log(Vek::kLogInfo, "KRY_DEV_LAST_LEVEL: the first game starts on level %s of %u",
             levels.back()->GetName().c_str(), unsigned(levels.size()));
}

namespace {

// A developer's whole-number setting of min to max; 0 when unset or not
// such a number (logged as not being "what").
long DevNumber(const char* name, long min, long max, const char* what) {
    const char* value = std::getenv(name);
    if (!value || !*value) return 0;
    char* end = nullptr;
    const long n = std::strtol(value, &end, 10);
    // Text left after the number, as in "12x", is refused. Since 0 also means unset, each caller's
    // range starts at 1 or higher, and its upper end fits the type the result is cast to.
    if (*end || n < min || n > max) {
        Vek::Log(Vek::kLogWarning, "%s: \"%s\" is not %s of %ld to %ld", name, value, what, min, max);
        return 0;
    }
    return n;
}

}  // namespace

u8 KryDevHeroLevel() { return u8(DevNumber("KRY_DEV_HERO_LEVEL", 2, KryCharacter::kMaxLevel, "a level")); }

u8 KryDevGameTier() { return u8(DevNumber("KRY_DEV_TIER", 1, 3, "a tier")); }

u8 KryDevFreeplayDifficulties() { return u8(DevNumber("KRY_DEV_FREEPLAY", 1, 4, "a number of freeplay difficulties")); }

u16 KryDevHeroHealth() { return u16(DevNumber("KRY_DEV_HEALTH", 1, 999, "a health")); }

u16 KryDevGoldenKeys() { return u16(DevNumber("KRY_DEV_GOLDEN_KEYS", 1, 99, "a count of keys")); }

s32 KryDevHeroDifficulty() {
    const char* value = std::getenv("KRY_DEV_DIFFICULTY");
    // Unset is -1 here because 0 is a valid difficulty, which is why DevNumber cannot serve.
    if (!value || !*value) return -1;
    if (value[0] >= '0' && value[0] <= '2' && !value[1]) return value[0] - '0';
    Vek::Log(Vek::kLogWarning, "KRY_DEV_DIFFICULTY: \"%s\" is not a difficulty of 0 to 2", value);
    return -1;
}

u32 KryDevExpShort() { return u32(DevNumber("KRY_DEV_EXP_SHORT", 1, 1000000, "a count of experience points")); }

u32 KryDevGameSeed() { return u32(DevNumber("KRY_DEV_SEED", 1, 4294967295L, "a seed")); }

KryCharacterRunHooks& KryGetCharacterRunHooks() { return g_RunHooks; }

u32 Kry::GetQuestEstimatedPlayTime(u32 quest) {
    // KryCharacter::GetQuestPlaytimeEstimate holds the same four values; a change here has to be
    // made there too if they are to agree.
    switch (quest) {
        case 0: return 800;
        case 1: return 930;
        case 2: return 1480;
        default: return 600;
    }
}

// --- games ---------------------------------------------------------------------------------

VekGroup KryCharacter::InsertObject(Vek::Object* obj, VekGroup group, u32 flags, Vek::RefObj* param) {
    auto* game = Vek::VekCast<KryFlexiGame>(obj);
    // A new game goes to the front; a game read from the file (appended) keeps what it has.
    if (!game || (flags & 1) || game->GetTileset() >= 0)
        return Vek::DynGroupHelper<Vek::Object>::InsertObject(obj, group, flags, param);

    // Read before the base class inserts the new game, so the front entry is still the previous
    // game.
    const std::vector<KryFlexiGame*> games = GetGames();
    const KryFlexiGame* previous = games.empty() ? nullptr : games.front();
    const std::vector<KryBalansTileset*> tilesets = BalanceTilesets();
    s32 chosen = -1;
    if (m_FreeplayLevel > 0) {
        // Only a first value: CreateSelectNewGame draws the tileset of a freeplay game after the
        // insertion.
        game->SetTileset(0);
        game->m_FreeplayLevel = m_FreeplayLevel;
        game->SetRandomFRModRef();
        chosen = 0;
    } else {
        // The new game starts where the previous one ends, whether or not that one was played
        // through.
        const f32 reached = previous ? previous->m_ModLength + GetModBeforeGame(previous) : KryDevModBeforeFirstGame();
        s32 c = -1;
        // Searches from the last tileset down for the highest one already begun. The slack of 0.01
        // absorbs rounding in the summed lengths: 19.995 still reaches a tileset starting at 20.
        for (s32 i = s32(tilesets.size()) - 1; i >= 0 && c < 0; --i)
            if (reached >= ModRange(tilesets[size_t(i)]).first - 0.01f) c = i;
        if (c >= 0) {
            // The last tileset's end reached or passed (a game can run past
            // it): its quest comes next, and after it freeplay.
            const bool tilesetEnd = c == 2 && reached >= ModRange(tilesets[2]).second - 0.1f;
            // A quest is put between two tilesets. If the last game was in tileset 0 and the scale
            // has reached 1, this game becomes the quest of tileset 0; next time the previous game
            // is a quest, so an ordinary game of tileset 1 follows.
            if (previous && !previous->IsQuestGame() && (previous->GetTileset() != c || tilesetEnd)) {
                game->SetQuestLevel(1);
                game->SetTileset(previous->GetTileset());
            } else {
                game->SetTileset(game->m_FreeplayLevel == 0 ? c : 0);
            }
            chosen = game->GetTileset();
        }
    }
    // Numbering goes on from the number in the previous game's name; the first game gets 0.
    const s32 number = previous ? KryvaneGame::GameNumberOfName(previous->GetName()) + 1 : 0;
    if (game->IsQuestGame()) {
        game->m_ColorScheme = 0;
    } else {
        // Ordinary games draw from 1 to 7, leaving 0 to quests. At most two values are barred,
        // those of the last two games, so the loop below has at least five to find.
        const u8 a = previous ? previous->m_ColorScheme : 0, b = games.size() > 1 ? games[1]->m_ColorScheme : 0;
        u8 scheme;
        do scheme = u8(Vek::GetRandomEngine().Next() % 7 + 1);
        while (scheme == a || scheme == b);
        game->m_ColorScheme = scheme;
    }
    // Without a balance tileset the game keeps its number and the engine's default name.
    const VekString tilesetName =
        chosen >= 0 && size_t(chosen) < tilesets.size() ? tilesets[size_t(chosen)]->GetName() : VekString("unnamed");
    game->SetName(std::to_string(number) + "_" + tilesetName + (game->IsQuestGame() ? "_quest" : ""));
    return Vek::DynGroupHelper<Vek::Object>::InsertObject(obj, group, flags, param);
}

std::vector<KryFlexiGame*> KryCharacter::GetGames() const {
    // The copy holds plain pointers in list order, newest first; it does not keep the games alive.
    return std::vector<KryFlexiGame*>(m_Games.Members().begin(), m_Games.Members().end());
}

KryFlexiGame* KryCharacter::GetOpenGame() const { return m_OpenGame.Get(); }
KryFlexiLevel* KryCharacter::GetCurrentLevel() const { return m_CurrentLevel.Get(); }
KryFlexiLevel* KryCharacter::GetPortalLevel() const { return m_PortalLevel.Get(); }
KryFlexiLevel* KryCharacter::GetCorpseLevel() const { return m_CorpseLevel.Get(); }

void KryCharacter::SetCurrentGame(KryFlexiGame* game) {
    Root::Get()->Log(Vek::kLogInfo, "KryCharacter::SetCurrentGame(%s)", game ? game->GetName().c_str() : "nullptr");
    m_OpenGame.Reset(game);
    // Changing from one game to another leaves the level references alone; only a null game clears
    // them, the portal and corpse levels included.
    if (game) return;
    Root::Get()->Log(Vek::kLogInfo, "KryCharacter::SetCurrentLevel(%s)", "nullptr");
    m_CurrentLevel.Reset();
    m_CorpseLevel.Reset();
    m_PortalLevel.Reset();
}

void KryCharacter::SetCurrentLevel(KryFlexiLevel* level) {
    Root::Get()->Log(Vek::kLogInfo, "KryCharacter::SetCurrentLevel(%s)", level ? level->GetName().c_str() : "nullptr");
    m_CurrentLevel.Reset(level);
}

void KryCharacter::SetPortalLevel(KryFlexiLevel* level) { m_PortalLevel.Reset(level); }
void KryCharacter::SetCorpseLevel(KryFlexiLevel* level) { m_CorpseLevel.Reset(level); }

u32 KryCharacter::GetOpenGameKind() const {
    const KryFlexiGame* game = GetOpenGame();
    return game && game->IsQuestGame() ? 1 : 0;
}

void KryCharacter::CreateSelectNewGame() {
    Vek::LogScope scope(Vek::kLogInfo, "KryCharacter::CreateSelectNewGame");
    KryvaneGame* root = KryvaneGame::Get();
    KryCharacter* current = root && root->m_CurrentCharacter ? root->m_CurrentCharacter : this;
    KryFlexiGame* open = GetOpenGame();
    // Above quest level 2 no game is created; the newest existing one is made current instead.
    if (open && open->GetQuestLevel() > 2) {
        const std::vector<KryFlexiGame*> games = GetGames();
        if (!games.empty()) games.front()->SetAsCurrent();
    } else {
        // Having the last tileset's quest open when a new game is asked for is what leads from the
        // campaign into freeplay.
        if (open && open->IsQuestGame() && open->GetTileset() >= 2 && m_FreeplayLevel == 0) {
            SetFreeplayLevel(1);
        } else if (m_FreeplayLevel > 0 && m_FreeplayLevel < 4) {
            char row[24];
            std::snprintf(row, sizeof row, "freeplay%u_mods", unsigned(m_FreeplayLevel));
            // Only played-through games of the present freeplay level count towards its limit, and
            // level 4 is not raised further. This has to precede InsertObject, which reads
            // m_FreeplayLevel for the new game.
            if (SumFreeplayMods(m_FreeplayLevel) >= KryGameData::GlobalFloat(row)) {
                SetFreeplayLevel(u8(m_FreeplayLevel + 1));
                if (g_RunHooks.m_SetFreeplayNotice) g_RunHooks.m_SetFreeplayNotice();
            }
        }
        Vek::RefPtr<KryFlexiGame> game(new KryFlexiGame(VekString(), true));
        // Flags of 0 matter: with bit 1 set, InsertObject would skip the set-up of the new game.
        current->InsertObject(game.Get(), kGroupGames, 0);
        current->m_DiedInThisGame = false;
        game->SetAsCurrent();
    }
    current->SetCurrentLevel(nullptr);
    current->m_LevelState = 1;
    KryFlexiGame* game = current->GetOpenGame();
    const std::vector<KryBalansTileset*> tilesets = BalanceTilesets();
    if (game && !game->IsQuestGame() && game->m_FreeplayLevel > 0 && !tilesets.empty()) {
        Vek::RandomEngine& random = Vek::GetRandomEngine();
        const u32 count = u32(tilesets.size());
        u32 pick = random.Next() % count;
        const std::vector<KryFlexiGame*> games = current->GetGames();
        auto it = std::find(games.begin(), games.end(), game);
        const size_t at = size_t(it - games.begin());
        // Needs three older games behind this one. If all three have the drawn tileset, the next
        // is taken, so with three tilesets a fourth game in tileset 2 becomes tileset 0.
        bool same = at + 3 < games.size();
        for (size_t k = 1; same && k <= 3; ++k) same = games[at + k]->GetTileset() == s32(pick);
        if (same) {
            pick = (pick + 1) % std::min<u32>(count, 3);
            // The result is dropped, but the draw moves the shared random sequence on, so removing
            // it would change later draws.
            random.Next();
        }
        game->SetTileset(s32(pick));
        game->SetRandomFRModRef();
    }
}

bool KryCharacter::AdvanceLevelLogic() {
    Vek::LogScope scope(Vek::kLogInfo, "KryCharacter::AdvanceLevelLogic()");
    KryvaneGame* root = KryvaneGame::Get();
    KryCharacter* c = root && root->m_CurrentCharacter ? root->m_CurrentCharacter : this;
    KryFlexiGame* game = c->GetOpenGame();
    KryFlexiLevel* level = c->GetCurrentLevel();
    // Becomes true only in the call that finishes the game; leaving its last level again returns
    // false.
    bool completed = false;
    if (game && level) {
        c->m_LevelState = 1;
        if (KryFlexiLevel* next = level->GetNextLevel()) {
            // Entering a level that is already open leaves the count alone, so walking back and
            // forth does not open further levels.
            if (!next->IsOpen()) game->m_LevelsOpen = s8(std::min<u32>(game->GetLevelsOpen() + 1, 127));
            c->SetCurrentLevel(next);
        } else {
            c->m_LevelState = 2;
            if (!game->IsCompleted()) {
                // Passing the level count is what IsPlayedThrough looks for, so from here on the
                // mod sums include this game's full length.
                game->m_LevelsOpen = s8(std::min<u32>(game->GetLevelCount() + 1, 127));
                if (g_RunHooks.m_CrosscutGameCompleted) g_RunHooks.m_CrosscutGameCompleted();
                completed = true;
            }
        }
    }
    if (root && c->m_Class < 3 && m_SlotNumber >= 1) {
        const u32 mode = u32(m_SlotNumber - 1) / 3;
        // Comes after the open count is updated, so the summary includes the level just passed.
        if (mode < 3) root->m_SlotSummary[c->m_Class][mode].m_TotalMod = c->GetReachedMod();
    }
    return completed;
}

// --- mod sums ------------------------------------------------------------------------------

f32 KryCharacter::GetModBeforeGame(const KryFlexiGame* game) const {
    f32 sum = 0;
    bool found = false;
    for (const KryFlexiGame* g : m_Games.Members()) {
        // The list runs from newest to oldest, so the games after the match are the earlier ones.
        // With lengths 4, 3 and 2 the newest starts at 5 and the middle one at 2. A game not in
        // the list gives 0.
        if (found) sum += g->m_ModLength;
        if (g == game) found = true;
    }
    return found ? sum + KryDevModBeforeFirstGame() : 0.0f;
}

f32 KryCharacter::GetTotalMod() const {
    if (m_Games.Size() == 0) return 0;
    const KryFlexiGame* newest = m_Games.Members().front();
    // The newest game counts in full or not at all; GetReachedMod is the one that adds its passed
    // levels.
    return GetModBeforeGame(newest) + (IsPlayedThrough(newest) ? newest->m_ModLength : 0.0f);
}

f32 KryCharacter::GetReachedMod() const {
    if (m_Games.Size() == 0) return 0;
    const KryFlexiGame* newest = m_Games.Members().front();
    f32 mod = GetModBeforeGame(newest);
    if (IsPlayedThrough(newest)) return mod + newest->m_ModLength;
    const std::vector<KryFlexiLevel*> levels = newest->GetLevels();
    const u32 open = newest->GetLevelsOpen();
    // The highest open level is not passed yet and stays out: with 3 open, levels 0 and 1 are
    // added.
    for (u32 i = 0; i + 1 < open && i < levels.size(); ++i) mod += levels[i]->m_ModLength;
    return mod;
}

f32 KryCharacter::GetModAtCurrentLevel() const {
    const KryFlexiGame* game = GetOpenGame();
    if (!game) return 0.0f;
    f32 mod = GetModBeforeGame(game);
    const KryFlexiLevel* current = GetCurrentLevel();
    for (const KryFlexiLevel* level : game->GetLevels()) {
        // Stops before the current level, giving the mod at its start. If the current level is not
        // in this game, the sum runs over all its levels.
        if (level == current) break;
        mod += level->m_ModLength;
    }
    return mod;
}

KryBalansPath* KryCharacter::GetCurrentPath(KryBalansTileset** out) {
    Root* root = Root::Get();
    if (out) *out = nullptr;
    const std::vector<KryBalansTileset*> tilesets = BalanceTilesets();
    KryFlexiGame* open = GetOpenGame();
    // Takes the first tileset ending above the total mod, so the list must be in ascending order.
    // A total exactly on an end belongs to the next tileset.
    const auto byMod = [&](s32& index) -> KryBalansTileset* {
        const f32 m = GetTotalMod();
        for (size_t i = 0; i < tilesets.size(); ++i)
            if (ModRange(tilesets[i]).second > m) {
                index = s32(i);
                return tilesets[i];
            }
        return nullptr;
    };
    s32 index = -1;
    KryBalansTileset* tileset = nullptr;
    const bool onTheScale = !open || (open->GetQuestLevel() <= 1 && open->m_FreeplayLevel == 0);
    // The last tileset's quest lies past the end of the scale: it plays in
    // the tileset it was given.
    if (onTheScale) tileset = byMod(index);
    const bool questPastTheScale = onTheScale && !tileset && open && open->IsQuestGame() && open->GetTileset() >= 0;
    if (onTheScale && !questPastTheScale) {
        if (!tileset) {
            root->Log(Vek::kLogWarning,
                      "KryCharacter::GetCurrentPath -> Could not find cur tileset. Freeplay not implemented.");
            return nullptr;
        }
        if (out) *out = tileset;
        const u32 seed = m_Games.Size() ? m_Games.Members().front()->m_RandomSeed : 0;
        // At least 1, so that the remainder never divides by zero; an empty path list is then
        // caught by the check on at. Seed 13, index 1 and 5 paths give 12 % 5, path 2.
        const u32 count = std::max<u32>(tileset->m_Paths.Size(), 1);
        const u32 at = (seed ^ u32(index)) % count;
        if (at >= tileset->m_Paths.Size()) {
            root->Log(Vek::kLogError, "KryCharacter::GetCurrentPath -> Could not find path in tileset");
            return nullptr;
        }
        return tileset->m_Paths.Members()[at];
    }
    // The open game cannot be null here, because without one the branch above has returned.
    index = open->GetTileset();
    tileset = index >= 0 && size_t(index) < tilesets.size() ? tilesets[size_t(index)] : nullptr;
    if (!tileset) {
        root->Log(Vek::kLogWarning,
                  "KryCharacter::GetCurrentPath -> Could not find cur tileset. Freeplay not implemented.");
        return nullptr;
    }
    if (out) *out = tileset;
    // An index left from a tileset with more paths goes back to 0 and is stored. The second test
    // can then fail only for a tileset without paths.
    if (m_RandomPath >= tileset->m_Paths.Size()) m_RandomPath = 0;
    if (m_RandomPath >= tileset->m_Paths.Size()) {
        root->Log(Vek::kLogError, "KryCharacter::GetCurrentPath -> Could not find path in tileset");
        return nullptr;
    }
    return tileset->m_Paths.Members()[m_RandomPath];
}

// --- game queries --------------------------------------------------------------------------

bool KryCharacter::IsAtFirstLevel() const {
    const KryFlexiLevel* level = GetCurrentLevel();
    if (!GetOpenGame() || !level) return false;
    const KryFlexiGame* game = level->GetGame();
    return game && game->GetLevelCount() > 0 && level->IsFirstLevel();
}

bool KryCharacter::IsFirstGameOfTileset() const {
    if (!IsAtFirstLevel()) return false;
    const s8 tileset = GetOpenGame()->GetTileset();
    const std::vector<KryFlexiGame*> games = GetGames();
    // Entry 0 is the newest game, so the search for the same tileset covers the older ones only.
    for (size_t i = 1; i < games.size(); ++i)
        if (games[i]->GetTileset() == tileset) return false;
    return true;
}

bool KryCharacter::IsFirstGameOfFreeplayLevel(u8 freeplayLevel) const {
    if (!IsAtFirstLevel() || GetOpenGame()->m_FreeplayLevel != freeplayLevel) return false;
    const std::vector<KryFlexiGame*> games = GetGames();
    for (size_t i = 1; i < games.size(); ++i)
        if (games[i]->m_FreeplayLevel == freeplayLevel) return false;
    return true;
}

KryFlexiGame* KryCharacter::FindFreeplayGame(s32 tileset) const {
    for (KryFlexiGame* game : GetGames())
        if (game->IsQuestGame() && game->GetTileset() == tileset) return game;
    return nullptr;
}

// --- freeplay --------------------------------------------------------------------------------

void KryCharacter::SetFreeplayLevel(u8 freeplayLevel) {
    // Once the level is 5 or more it stays fixed and the achievement is not touched.
    if (m_FreeplayLevel >= 5) return;
    m_FreeplayLevel = freeplayLevel;
    constexpr u32 kFreeplayAchievement = 42;
    u32 word = u32(KryGameData::GetAchievementProgress(kFreeplayAchievement));
    if (m_Class < 3) {
        const u32 shift = 8u * m_Class;
        // The progress word keeps one byte per class, and a byte never goes down. Class 1 reaching
        // level 3 turns 0x0201 into 0x0301.
        const u32 byte = std::max<u32>((word >> shift) & 0xFF, freeplayLevel);
        word = (word & ~(0xFFu << shift)) | (byte << shift);
    }
    const u32 least = std::min({word & 0xFF, (word >> 8) & 0xFF, (word >> 16) & 0xFF});
    // The class that is furthest behind decides: bytes 3, 3 and 2 give achievement level 1, and a
    // class still at 0 or 1 holds it at 0.
    const u32 level = least < 2 ? 0 : least - 1;
    KryGameData::SetAchievementProgress(kFreeplayAchievement, s32(word));
    if (level > 0) KryGameData::RaiseAchievement(kFreeplayAchievement, level);
}

f32 KryCharacter::SumFreeplayMods(u8 freeplayLevel) const {
    f32 sum = 0.0f;
    for (const KryFlexiGame* game : GetGames()) {
        // Freeplay follows the campaign, so the first campaign game met from the newest end means
        // no freeplay games lie behind it.
        if (game->m_FreeplayLevel == 0) break;
        if (game->m_FreeplayLevel == freeplayLevel && IsPlayedThrough(game)) sum += game->m_ModLength;
    }
    return sum;
}

s32 KryCharacter::GetGoldenKeyStage() const {
    const f32 m = GetTotalMod();
    if (m_FreeplayLevel > 0) {
        const s32 spacing = KryGameData::CostInt("golden_key_fp_spacing");
        // A spacing of 0 or less places no keys beyond the campaign.
        if (spacing <= 0) return 2;
        // Each full spacing past the campaign adds a stage: 2.5 spacings beyond it give 4.
        return s32((m - KryFlexiGame::kCampaignMods) / f32(spacing)) + 2;
    }
    const std::vector<KryBalansTileset*> tilesets = BalanceTilesets();
    f32 w[3] = {};
    for (size_t i = 0; i < 3 && i < tilesets.size(); ++i) w[i] = tilesets[i]->m_ModWeight;
    const f32 total = w[0] + w[1] + w[2];
    // Written as a negation so that a total that is not a number is refused as well as 0, the
    // result without tilesets.
    if (!(total > 0.0f)) return 0;
    const f32 s0 = w[0] / total * KryFlexiGame::kCampaignMods, s1 = w[1] / total * KryFlexiGame::kCampaignMods;
    const f32 s2 = w[2] / total * KryFlexiGame::kCampaignMods;
    // The stages change halfway through the second and third tilesets. With equal weights and a
    // campaign of 30 mods, stage 1 starts above 15 and stage 2 above 25.
    if (m > s0 + s1 + s2 * 0.5f) return 2;
    if (m > s0 + s1 * 0.5f) return 1;
    return 0;
}

// --- play speed --------------------------------------------------------------------------------

void KryCharacter::UpdatePlaySpeedFactors(KryFlexiGame* game) {
    if (!game) return;
    KryvaneGame* root = KryvaneGame::Get();
    const f32 lo = KryFlexiGame::GetGameModMin(), hi = KryFlexiGame::GetGameModMax();
    // Maps the game's length onto the five factors as a position from 0 to 4: in a range of 2 to
    // 6, a length of 3 gives 1.
    const f32 a = hi != lo ? std::clamp((game->m_ModLength - lo) * 4.0f / (hi - lo), 0.0f, 4.0f) : 0.0f;
    const f32 t = root ? root->GetExpectedGameTime(a, game->GetCurrentMod(), game->m_FreeplayLevel) : 0.0f;
    // Time played over time expected, so above 1 means slower than expected. Without an expected
    // time the neutral 1 is used, which also avoids a division by zero.
    const f32 e = t <= 0.0f ? 1.0f : game->m_GameTime / t;
    const f32 h = std::trunc(e * 100.0f + 0.5f) / 100.0f;
    const f32 ratio = KryGameData::GlobalFloat("g_current_game_time_ratio");
    const f32 spill = KryGameData::GlobalFloat("g_current_game_time_spill_param");
    for (u32 k = 0; k < 5; ++k) {
        // The weight is greatest at the game's own position and falls by spill per step away.
        // Ratio 0.5, spill 0.3 and position 1 give 0.5 there, 0.2 on both sides and 0 from 3 on,
        // where the factor stays as it was.
        const f32 w = std::clamp(ratio - std::fabs(a - f32(k)) * spill, 0.0f, 1.0f);
        m_PlaySpeedFactors[k] = (1.0f - w) * m_PlaySpeedFactors[k] + w * h;
    }
}

void KryCharacter::ApplyInsaneSetup() {
    Vek::RandomEngine& rng = Vek::GetRandomEngine();
    const s32 r = s32(rng.Next() % 41u);
    std::vector<f32>& from = r < 20 ? m_HealthScrolls : m_ManaScrolls;
    std::vector<f32>& to = r < 20 ? m_ManaScrolls : m_HealthScrolls;
    // The draw of 0 to 40 sets direction and number: 5 moves 15 health scrolls to mana, 30 moves
    // 10 the other way, 20 moves none. An empty source ends it early, and the total number of
    // scrolls stays the same.
    for (s32 n = std::abs(r - 20); n > 0 && !from.empty(); --n) {
        const size_t i = rng.Next() % from.size();
        to.push_back(from[i]);
        from.erase(from.begin() + std::ptrdiff_t(i));
    }
}

void KryCharacter::InitAveragesFromOthers() {
    // Starting from 1 with a count of 1 adds one neutral entry to the average. With no other
    // character the factors are 1, and a single one at 1.4 gives 1.2.
    f32 sums[5] = {1, 1, 1, 1, 1};
    u32 count = 1;
    if (KryvaneGame* root = KryvaneGame::Get())
        for (u8 slot = 1; slot <= 10; ++slot) {
            const KryCharacter* c = root->FindCharacterBySlot(slot);
            // The class is checked before it indexes m_ClassFlags. Characters with fewer than two
            // games are left out of the average.
            if (!c || c->m_Class >= 3 || !root->m_ClassFlags[c->m_Class] || c->GetGameCount() < 2) continue;
            for (u32 k = 0; k < 5; ++k) sums[k] += c->m_PlaySpeedFactors[k];
            ++count;
        }
    for (u32 k = 0; k < 5; ++k) m_PlaySpeedFactors[k] = sums[k] / f32(count);
}

f32 KryCharacter::GetPlayerGameTime(f32 band, f32 mod, u8 freeplayLevel) const {
    KryvaneGame* root = KryvaneGame::Get();
    const f32 expected = root ? root->GetExpectedGameTime(band, mod, freeplayLevel) : 0.0f;
    const s32 i = std::clamp(s32(std::floor(band)), 0, 4), j = std::clamp(s32(std::ceil(band)), 0, 4);
    const f32 f = band - f32(i);
    // Blends the two neighbouring factors: a band of 2.25 takes 0.75 of factor 2 and 0.25 of
    // factor 3. For a whole band both indexes are equal and f is 0.
    return expected * m_TimeMultiplier * ((1.0f - f) * m_PlaySpeedFactors[i] + f * m_PlaySpeedFactors[j]);
}

u32 KryCharacter::GetQuestPlaytimeEstimate(s32 tileset) {
    switch (tileset) {
        case 0: return 800;
        case 1: return 930;
        case 2: return 1480;
        default: return 600;
    }
}
