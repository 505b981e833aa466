// The game's libraries started as the program starts them, against the list
// of what is still to come (tests/data/game/wiring_to_come.txt, with the
// issue that brings each): every class the code looks up by a name written
// in it that no library registers, every slot of the game's slot tables left
// empty, and every answer of the level's game object that the installed one
// leaves at its "absent" default. Something missing that the list does not
// hold fails, and so does a listed entry that is now there: the list only
// shrinks, and stays exact.
//
// The names come from the sources: the first argument of every call of a
// lookup (Class::FindClass, Class::FindClassQuietly and every function whose
// first parameter is a "className" or "classes", the code's convention for a
// class name), a string written there or a string constant (or array of
// them) named by the code's convention for constants (kName, s_Name), of the
// same file first, else of the tree; and the member class of every named
// class group. Names that come from data (tables, object files) are not
// looked for here.
// The slots come from the lists kept beside each table (VEK_SLOT_LIST_COVERS
// fails the build on a member missing from its list); the answers from the
// virtual functions declared in game/dungeon/kry_dungeon_game.h, each of
// which must be in kAnswers below.

#include "engine/core/object/class.h"
#include "engine/core/root/slot_list.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_character_run.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/app/levels/kry_level_entry_hooks.h"
#include "game/app/levels/kry_level_generation_hooks.h"
#include "game/cards/kry_card.h"
#include "game/cards/widget/kry_card_screens.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/objects/kry_combat_objects.h"
#include "game/objects/kry_level_objects.h"
#include "program/game_libraries.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = VEK_SOURCE_DIR;
const fs::path kToCome = fs::path(VEK_TEST_DATA_DIR) / "game" / "wiring_to_come.txt";

// The text without comments and with string literals kept.
std::string StripComments(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A quote after a digit separates digits (5'000).
        if (c == '"' || (c == '\'' && !(i > 0 && std::isdigit(static_cast<unsigned char>(text[i - 1]))))) {
            const size_t start = i++;
            while (i < text.size() && text[i] != c) i += text[i] == '\\' ? 2 : 1;
            out.append(text, start, i - start + 1);
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
            out += '\n';
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 1;
        } else {
            out += c;
        }
    }
    return out;
}

// The product's sources: the engine, the launcher, the game and the program.
std::vector<std::string> ProductSources() {
    std::vector<std::string> texts;
    for (const char* folder : {"engine", "launcher", "game", "program"})
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(kSource / folder)) {
            const std::string ext = e.path().extension().string();
            if (e.is_regular_file() && (ext == ".cpp" || ext == ".h"))
                texts.push_back(StripComments(VekTest::ReadFileBytes(e.path())));
        }
    return texts;
}

// A source's tokens: words, string literals (with their quotes) and single
// characters of punctuation.
std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> tokens;
    auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '"' || c == '\'') {
            // A string (kept) or a character literal (dropped).
            size_t j = i + 1;
            while (j < text.size() && text[j] != c) j += text[j] == '\\' ? 2 : 1;
            if (c == '"') tokens.push_back(text.substr(i, j + 1 - i));
            i = j + 1;
        } else if (isWord(c)) {
            // A number may hold digit separators (5'000).
            const bool number = std::isdigit(static_cast<unsigned char>(c));
            size_t j = i;
            while (j < text.size() && (isWord(text[j]) || (number && text[j] == '\''))) ++j;
            tokens.push_back(text.substr(i, j - i));
            i = j;
        } else {
            tokens.emplace_back(1, c);
            ++i;
        }
    }
    return tokens;
}

bool IsLiteral(const std::string& token) { return token.size() >= 2 && token.front() == '"'; }
std::string Unquoted(const std::string& token) { return token.substr(1, token.size() - 2); }

// The tokens of the first argument of the call whose "(" is at `open`.
std::vector<std::string> FirstArgument(const std::vector<std::string>& t, size_t open) {
    std::vector<std::string> arg;
    int depth = 0;
    for (size_t i = open; i < t.size(); ++i) {
        const std::string& k = t[i];
        if (k == "(" || k == "{" || k == "[") {
            if (depth++ == 0) continue;
        } else if (k == ")" || k == "}" || k == "]") {
            if (--depth == 0) break;
        } else if (k == "," && depth == 1) {
            break;
        }
        arg.push_back(k);
    }
    return arg;
}

// Every class name written in the sources where a lookup takes it.
std::set<std::string> NamesLookedUp() {
    std::vector<std::vector<std::string>> sources;
    for (const std::string& text : ProductSources()) sources.push_back(Tokens(text));
    // The lookups: the class table's own, and every function whose first
    // parameter is a class name by the code's convention.
    std::set<std::string> lookups{"FindClass", "FindClassQuietly"};
    // The string constants (and arrays of them) of type char*, by their
    // unqualified name (kName, or s_Name for a class's): those of each file
    // and those of the whole tree.
    using Constants = std::map<std::string, std::set<std::string>>;
    Constants constants;
    std::vector<Constants> fileConstants(sources.size());
    for (size_t f = 0; f < sources.size(); ++f)
        for (size_t i = 0, n = sources[f].size(); i + 1 < n; ++i) {
            const std::vector<std::string>& t = sources[f];
            if (t[i + 1] == "(" && i + 6 < t.size()) {
                size_t j = i + 2;
                if (t[j] == "std" && t[j + 3] == "initializer_list") j += 5;
                if (t[j] == "const") ++j;
                if (j + 3 < t.size() && t[j] == "char" && t[j + 1] == "*") {
                    j += 2;
                    if (t[j] == "const" || t[j] == ">") ++j;
                    if (j < t.size() && (t[j] == "className" || t[j] == "classes")) lookups.insert(t[i]);
                }
            }
            // Constants by the code's convention: kName, or s_Name for a class's.
            const bool constantName =
                (t[i].size() > 1 && t[i][0] == 'k' && std::isupper(static_cast<unsigned char>(t[i][1]))) ||
                t[i].rfind("s_", 0) == 0;
            if (!constantName || (t[i + 1] != "=" && t[i + 1] != "[")) continue;
            bool ofChar = false;
            for (size_t b = i >= 6 ? i - 6 : 0; b < i; ++b) ofChar |= t[b] == "char" && t[b + 1] == "*";
            if (!ofChar) continue;
            size_t j = i + 1;
            if (t[j] == "[") {
                while (j < t.size() && t[j] != "]") ++j;
                ++j;
            }
            if (j >= t.size() || t[j] != "=") continue;
            ++j;
            for (; j < t.size() && t[j] != ";" && t[j] != ")"; ++j)
                if (IsLiteral(t[j])) {
                    constants[t[i]].insert(Unquoted(t[j]));
                    fileConstants[f][t[i]].insert(Unquoted(t[j]));
                }
        }
    std::set<std::string> names;
    auto take = [&](const Constants& own, const std::vector<std::string>& arg) {
        // A written name; or a (qualified) constant, an element of an array
        // of them or their text; a parameter or an expression of data names none.
        if (arg.size() == 1 && IsLiteral(arg[0])) {
            names.insert(Unquoted(arg[0]));
            return;
        }
        size_t last = 0;
        while (last + 2 < arg.size() && arg[last + 1] == ":" && arg[last + 2] == ":") last += 3;
        if (last >= arg.size()) return;
        const size_t rest = arg.size() - last - 1;
        const bool element = rest >= 3 && arg[last + 1] == "[" && arg.back() == "]";
        const bool text = rest == 4 && arg[last + 1] == "." && arg[last + 2] == "c_str";
        if (rest != 0 && !element && !text) return;
        const Constants& from = own.count(arg[last]) ? own : constants;
        if (auto c = from.find(arg[last]); c != from.end()) names.insert(c->second.begin(), c->second.end());
    };
    for (size_t f = 0; f < sources.size(); ++f)
        for (size_t i = 1, n = sources[f].size(); i + 1 < n; ++i) {
            const std::vector<std::string>& t = sources[f];
            if (t[i + 1] == "(" && lookups.count(t[i])) {
                std::vector<std::string> arg = FirstArgument(t, i + 1);
                // A declaration names its parameter's type, not a class.
                if (!arg.empty() && (arg[0] == "const" || arg[0] == "char" || arg[0] == "std")) continue;
                // A list of names ({a, b, ...}) takes each.
                if (!arg.empty() && arg[0] == "{") {
                    std::vector<std::string> one;
                    for (size_t k = 1; k < arg.size(); ++k) {
                        if (arg[k] == "," || arg[k] == "}") {
                            take(fileConstants[f], one);
                            one.clear();
                        } else {
                            one.push_back(arg[k]);
                        }
                    }
                    continue;
                }
                take(fileConstants[f], arg);
            }
            // The member class of a named class group: KryNamed...Group m_X{"Name"}.
            if (t[i - 1].rfind("KryNamed", 0) == 0 && t[i + 1] == "{" && i + 2 < t.size() && IsLiteral(t[i + 2]))
                names.insert(Unquoted(t[i + 2]));
        }
    return names;
}

// One slot table and its list.
struct Table {
    const char* m_Name;
    const void* m_Slots;
    const Vek::SlotEntry* m_Entries;
    size_t m_Count;
};

template <class T, size_t N>
Table TableOf(const char* name, const T& slots, const Vek::SlotEntry (&entries)[N]) {
    return {name, &slots, entries, N};
}

// An answer of the level's game object and its place in the virtual table.
struct Answer {
    const char* m_Name;
    const void* (*m_Entry)(const KryDungeonGame& game);
    ptrdiff_t (*m_Index)();
};

// The Itanium C++ ABI's pointer to a virtual member function: 1 + the
// function's byte offset in the virtual table, and the this adjustment.
struct MemberPointer {
    uintptr_t m_Pointer;
    ptrdiff_t m_Adjust;
};

template <auto F>
ptrdiff_t VtableIndex() {
    static_assert(sizeof(F) == sizeof(MemberPointer));
    MemberPointer raw;
    const auto f = F;
    std::memcpy(&raw, &f, sizeof raw);
    return raw.m_Pointer & 1u ? ptrdiff_t((raw.m_Pointer - 1) / sizeof(void*)) : -1;
}

template <auto F>
const void* VtableEntry(const KryDungeonGame& game) {
    const ptrdiff_t index = VtableIndex<F>();
    if (index < 0) return nullptr;
    const void* const* table;
    std::memcpy(&table, &game, sizeof table);
    return table[index];
}

#define KRY_ANSWER(name) \
    Answer { #name, &VtableEntry < &KryDungeonGame::name>, &VtableIndex < &KryDungeonGame::name> }

const Answer kAnswers[] = {
    KRY_ANSWER(GetGameSpeed),
    KRY_ANSWER(IsGreenScreen),
    KRY_ANSWER(IsBossOverride),
    KRY_ANSWER(GetConstant),
    KRY_ANSWER(GetTriggerRangeMultiplier),
    KRY_ANSWER(GetMonsterLID),
    KRY_ANSWER(IsActionHeld),
    KRY_ANSWER(IsActionPressed),
    KRY_ANSWER(IsHoldPositionActive),
    KRY_ANSWER(SaveGame),
    KRY_ANSWER(PlayCharacterSound),
    KRY_ANSWER(HasCharacter),
    KRY_ANSWER(GetCharacterClass),
    KRY_ANSWER(GetCharacterLevel),
    KRY_ANSWER(GetSaveSlot),
    KRY_ANSWER(GetLevelState),
    KRY_ANSWER(SetLevelState),
    KRY_ANSWER(GetGameCount),
    KRY_ANSWER(GetGossipState),
    KRY_ANSWER(SetGossipState),
    KRY_ANSWER(GetCurrentPathIndex),
    KRY_ANSWER(GetCurrentPathModRange),
    KRY_ANSWER(GetTotalMod),
    KRY_ANSWER(AddFootprints),
    KRY_ANSWER(GetFreeplayLevel),
    KRY_ANSWER(IsFirstGameOfTileset),
    KRY_ANSWER(IsFirstGameOfFreeplayLevel),
    KRY_ANSWER(TombstoneFoundNotify),
    KRY_ANSWER(IsCurrentLevelAlive),
    KRY_ANSWER(IsCorpseLevelCurrent),
    KRY_ANSWER(IsPortalLevelCurrent),
    KRY_ANSWER(ClearPortalLevel),
    KRY_ANSWER(GetLevelPrizeCount),
    KRY_ANSWER(GetLevelPrize),
    KRY_ANSWER(SetLevelPrize),
    KRY_ANSWER(AddLevelPrize),
    KRY_ANSWER(ClearLevelPrizes),
    KRY_ANSWER(LockCard),
    KRY_ANSWER(IsCardSlotted),
    KRY_ANSWER(AnyOpenSlotHoldsUnlockedCard),
    KRY_ANSWER(DeactivateActiveCards),
    KRY_ANSWER(GetJumpLanding),
    KRY_ANSWER(GetItemCards),
    KRY_ANSWER(HasOpenGame),
    KRY_ANSWER(GetGameTilesetByte),
    KRY_ANSWER(GetColorScheme),
    KRY_ANSWER(GetRandomSeed),
    KRY_ANSWER(GetGameName),
    KRY_ANSWER(GetLevelCount),
    KRY_ANSWER(GetCurrentLevelNumber),
    KRY_ANSWER(GetCurrentLevelName),
    KRY_ANSWER(AddGameTime),
    KRY_ANSWER(SetSlottedCardsFlag),
    KRY_ANSWER(GetLevelsOpenCounter),
    KRY_ANSWER(GetUnlockedDifficulty),
    KRY_ANSWER(ClearFirstGameFlag),
    KRY_ANSWER(GetCurrentMod),
    KRY_ANSWER(GetGameModRange),
    KRY_ANSWER(AccumulateSpawnShares),
    KRY_ANSWER(HasAllocation),
    KRY_ANSWER(GetCleanSweepCounter),
    KRY_ANSWER(SetCleanSweepCounter),
    KRY_ANSWER(FindMonsterCount),
    KRY_ANSWER(SetMonsterCount),
    KRY_ANSWER(GetCardsWindow),
    KRY_ANSWER(GetStatsWindow),
    KRY_ANSWER(CloseCardsWindow),
    KRY_ANSWER(CloseStatsWindow),
    KRY_ANSWER(OpenCardsWindow),
    KRY_ANSWER(GetNpcWindow),
    KRY_ANSWER(ShowSkipHint),
    KRY_ANSWER(GetLowerBarShown),
    KRY_ANSWER(GetLowerBarAnimation),
    KRY_ANSWER(LowerBarHide),
    KRY_ANSWER(LowerBarRestore),
    KRY_ANSWER(LowerBarCheckLevelUp),
    KRY_ANSWER(LowerBarCapCooldowns),
    KRY_ANSWER(GetStunValue),
    KRY_ANSWER(StopStunStars),
    KRY_ANSWER(RemoveStunLayer),
    KRY_ANSWER(HasHudLayer),
    KRY_ANSWER(UpdateHudLayout),
    KRY_ANSWER(StopSubtitles),
    KRY_ANSWER(CloseHudFrames),
    KRY_ANSWER(IsInGameMenuOpen),
    KRY_ANSWER(OpenInGameMenu),
    KRY_ANSWER(GetScreenEdge),
    KRY_ANSWER(InsertHudObject),
    KRY_ANSWER(IsTutorialSeen),
    KRY_ANSWER(ShowTutorial),
    KRY_ANSWER(AddLevelClearNotification),
    KRY_ANSWER(HasBossBarManager),
    KRY_ANSWER(HasBossBar),
    KRY_ANSWER(GetBossBarMonster),
    KRY_ANSWER(GetPadPointer),
    KRY_ANSWER(CloseNpcFrame),
    KRY_ANSWER(GetGameDrawer),
    KRY_ANSWER(GetTooltipIcon),
    KRY_ANSWER(IsFeedbackWindowOpen),
    KRY_ANSWER(NotifyBotLevelStart),
    KRY_ANSWER(NotifyBotLevelExit),
    KRY_ANSWER(AddSwipeEffect),
    KRY_ANSWER(StartCrosscutTransition),
};

// The virtual functions the header declares for the level's game object.
std::set<std::string> DeclaredAnswers() {
    const std::string text = StripComments(VekTest::ReadFileBytes(kSource / "game/dungeon/kry_dungeon_game.h"));
    const size_t start = text.find("class KryDungeonGame {");
    const size_t end = text.find("\n};", start);
    std::set<std::string> names;
    if (start == std::string::npos || end == std::string::npos) return names;
    const std::string body = text.substr(start, end - start);
    const std::regex virtualFunction(R"(\bvirtual\s+[^;{(]*?\b(\w+)\s*\()");
    for (std::sregex_iterator m(body.begin(), body.end(), virtualFunction), e; m != e; ++m)
        if ((*m)[1].str().rfind("~", 0) != 0 && (*m)[1].str() != "KryDungeonGame") names.insert((*m)[1].str());
    return names;
}

// The lines of the list ("kind name issue"; # starts a comment) by "kind
// name": each one's number and the line as written, for the message to take
// it off.
std::map<std::string, std::pair<int, std::string>> ToCome() {
    std::map<std::string, std::pair<int, std::string>> entries;
    std::istringstream in(VekTest::ReadFileBytes(kToCome));
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream fields(line.substr(0, line.find('#')));
        std::string kind, name, issue;
        if (!(fields >> kind >> name)) continue;
        fields >> issue;
        const std::string where = "line " + std::to_string(number) + ": " + line;
        EXPECT_TRUE(kind == "class" || kind == "slot" || kind == "answer") << where;
        EXPECT_FALSE(issue.empty()) << "no issue on " << where;
        EXPECT_TRUE(entries.emplace(kind + " " + name, std::pair(number, where)).second) << "twice: " << where;
    }
    return entries;
}

class WiringTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { KryInstallGameLibraries(); }

    // Fails with the lines to add to the list (missing and not listed; the
    // issue that brings each goes in place of "?") and the lines to take off
    // it (listed and there now).
    static void Compare(const std::string& kind, const std::set<std::string>& missing) {
        static const std::map<std::string, std::pair<int, std::string>> toCome = ToCome();
        std::string add;
        std::map<int, std::string> takeOff;  // in the list's order
        for (const std::string& name : missing)
            if (!toCome.count(kind + " " + name)) add += "  " + kind + " " + name + " ?\n";
        for (const auto& [entry, line] : toCome)
            if (entry.rfind(kind + " ", 0) == 0 && !missing.count(entry.substr(kind.size() + 1)))
                takeOff.insert(line);
        EXPECT_TRUE(add.empty()) << "Missing, and not in " << kToCome.string()
                                 << ": fill each, or add its line with the issue that brings it:\n"
                                 << add;
        std::string lines;
        for (const auto& [number, line] : takeOff) lines += "  " + line + "\n";
        EXPECT_TRUE(takeOff.empty()) << "There now; take these lines off " << kToCome.string() << ":\n" << lines;
    }
};

TEST_F(WiringTest, EveryClassLookedUpByNameIsRegistered) {
    const std::set<std::string> names = NamesLookedUp();
    // The scan finds the lookups of the libraries' own start (a guard
    // against a scan that finds nothing).
    ASSERT_TRUE(names.count("KryGUILayer") && names.count("KryDungeon") && names.count("KryTownClassic"));
    std::set<std::string> missing;
    for (const std::string& name : names)
        if (!Vek::Class::FindClassQuietly(name)) missing.insert(name);
    Compare("class", missing);
}

TEST_F(WiringTest, EverySlotOfTheGamesTablesIsFilled) {
    const Table tables[] = {
        TableOf("KryGameHooks", KryGetGameHooks(), kKryGameHookSlots),
        TableOf("KryDungeonHooks", KryGetDungeonHooks(), kKryDungeonHookSlots),
        TableOf("KryMonsterHooks", KryGetMonsterHooks(), kKryMonsterHookSlots),
        TableOf("KryPlayerHooks", KryGetPlayerHooks(), kKryPlayerHookSlots),
        TableOf("KryCardScreenHooks", KryGetCardScreenHooks(), kKryCardScreenHookSlots),
        TableOf("KryCardHooks", KryGetCardHooks(), kKryCardHookSlots),
        TableOf("KryCharacterHooks", KryGetCharacterHooks(), kKryCharacterHookSlots),
        TableOf("KryCharacterRunHooks", KryGetCharacterRunHooks(), kKryCharacterRunHookSlots),
        TableOf("KryLevelEntryHooks", KryGetLevelEntryHooks(), kKryLevelEntryHookSlots),
        TableOf("KryLevelGenerationHooks", KryGetLevelGenerationHooks(), kKryLevelGenerationHookSlots),
        TableOf("KryFlexiGameHooks", KryGetFlexiGameHooks(), kKryFlexiGameHookSlots),
        TableOf("KrySaveHooks", KryGetSaveHooks(), kKrySaveHookSlots),
        TableOf("KryVoiceLineHooks", KryvaneGame::GetVoiceLineHooks(), kKryVoiceLineHookSlots),
        TableOf("KrySparkHooks", KryGetSparkHooks(), kKrySparkHookSlots),
        TableOf("KrySoundwaveHooks", KryGetSoundwaveHooks(), kKrySoundwaveHookSlots),
    };
    // Every slot table of the game (struct Kry...Hooks, each with its list)
    // is checked here.
    std::set<std::string> checked, declared;
    for (const Table& t : tables) checked.insert(t.m_Name);
    const std::regex table(R"(\bstruct\s+(Kry\w*Hooks)\s*\{|VEK_SLOT_LIST_COVERS\(\s*(Kry\w+))");
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(kSource / "game"))
        if (e.is_regular_file() && e.path().extension() == ".h") {
            const std::string text = StripComments(VekTest::ReadFileBytes(e.path()));
            for (std::sregex_iterator m(text.begin(), text.end(), table), end; m != end; ++m)
                declared.insert((*m)[1].matched ? (*m)[1].str() : (*m)[2].str());
        }
    for (const std::string& name : declared)
        EXPECT_TRUE(checked.count(name)) << "add " << name << " (with its slot list) to the tables checked here";
    std::set<std::string> missing;
    for (const Table& t : tables)
        for (size_t i = 0; i < t.m_Count; ++i)
            if (!Vek::IsSlotFilled(t.m_Slots, t.m_Entries[i]))
                missing.insert(std::string(t.m_Name) + "::" + t.m_Entries[i].m_Name);
    Compare("slot", missing);
}

TEST_F(WiringTest, EveryAnswerOfTheLevelsGameIsGiven) {
    ASSERT_TRUE(KryDungeonGame::IsInstalled());
    // Every answer the header declares is checked, each at a place of its own.
    std::set<std::string> listed;
    std::set<ptrdiff_t> places;
    for (const Answer& a : kAnswers) {
        listed.insert(a.m_Name);
        EXPECT_GE(a.m_Index(), 0) << a.m_Name;
        EXPECT_TRUE(places.insert(a.m_Index()).second) << a.m_Name;
    }
    const std::set<std::string> declared = DeclaredAnswers();
    for (const std::string& name : declared)
        EXPECT_TRUE(listed.count(name)) << "add KRY_ANSWER(" << name << ") to kAnswers";
    for (const std::string& name : listed)
        EXPECT_TRUE(declared.count(name)) << "KryDungeonGame declares no " << name << ": take it off kAnswers";
    const KryDungeonGame absent;
    const KryDungeonGame& installed = KryDungeonGame::Get();
    std::set<std::string> missing;
    for (const Answer& a : kAnswers)
        if (a.m_Entry(installed) == a.m_Entry(absent)) missing.insert(std::string("KryDungeonGame::") + a.m_Name);
    Compare("answer", missing);
}

}  // namespace
