/*
 * Cuts a game's length on the mod scale into levels and fills each level's record, then answers
 * questions about how far the run has come. RegenerateGameStructure draws the lengths from the
 * stored seed, CreateLevels turns them into level objects, and AllocateLevelStructures gives those
 * their monsters and scrolls; LayOut adds the reward spread. A quest game takes SetupQuestGame
 * instead, which makes a single level of length 0. Progress sits in one signed counter,
 * m_LevelsOpen, whose magnitude and sign the state methods read together. The tileset index and
 * the quest level share one byte, so their setters keep each other's bits.
 */
#include "game/app/levels/kry_flexi_game.h"

#include "engine/core/object/property.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kry_record.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_balans_tileset.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using Vek::Root;

namespace {

using G = KryFlexiGame;

// lo + u (hi - lo) with u the next word times 2^-32.
f32 Uniform(Vek::RandomEngine& random, f32 lo, f32 hi) { return lo + random.NextFloat01() * (hi - lo); }

// (x - s) / (e - s) within [0, 1]; 0 for a range without width.
f32 Progress(f32 x, f32 s, f32 e) { return e > s ? std::clamp((x - s) / (e - s), 0.0f, 1.0f) : 0.0f; }

KryvaneGame* Game() { return KryvaneGame::Get(); }
// Null without a game root as well as without a chosen character, so callers need only one test.
KryCharacter* CurrentCharacter() { return Game() ? Game()->m_CurrentCharacter : nullptr; }

// Without a game root or tileset the range is 0..0, which has no width, so Progress turns every
// position in it into 0.
std::pair<f32, f32> ModRange(KryBalansTileset* tileset) {
    return Game() && tileset ? Game()->GetTilesetModRange(tileset) : std::pair<f32, f32>(0.0f, 0.0f);
}

void RegisterGameProps(Vek::CppClass* c) {
    c->AddValueProperty(new Vek::GetSetMemberProp<G, s32>(
        "Tileset", [](G* g) { return s32(g->GetTileset()); },
        [](G* g, const s32& v) {
            // Goes through SetTileset, so an edit of this property also renames the game when the
            // index finds a tileset.
            g->SetTileset(v);
            return true;
        },
        false, nullptr));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&G::m_ModLength>("ModLength"));
    c->AddValueProperty(new Vek::GetSetMemberProp<G, s32>(
        "Random Seed", [](G* g) { return s32(g->m_RandomSeed); },
        [](G* g, const s32& v) {
            // The seed is shown signed, and the casts keep its bits: 0xFFFFFFFF reads as -1 and
            // writing -1 gives it back.
            g->m_RandomSeed = u32(v);
            return true;
        },
        false, nullptr));
    c->AddValueProperty(new Vek::GetSetMemberProp<G, u8>(
        "Quest Level", [](G* g) { return g->GetQuestLevel(); },
        [](G* g, const u8& v) {
            g->SetQuestLevel(v);
            return true;
        },
        false, nullptr));
    c->AddValueProperty(new Vek::GetSetMemberProp<G, u8>(
        "Levels Open", [](G* g) { return u8(g->GetLevelsOpen()); },
        [](G* g, const u8& v) {
            // The magnitude has to fit a signed byte, hence the cap at 127. The sign carries the
            // visited mark and is kept: with -3 stored, writing 5 gives -5.
            const s32 m = std::min<s32>(v, 127);
            g->m_LevelsOpen = s8(g->IsLastLevelVisited() ? -m : m);
            return true;
        },
        false, nullptr));
    c->AddValueProperty(new Vek::GetSetMemberProp<G, bool>(
        "Last Level Visited", [](G* g) { return g->IsLastLevelVisited(); },
        [](G* g, const bool& v) {
            // Only the sign changes here. With no level open the magnitude is 0, which has no
            // negative form, so the mark then stays unset.
            const s32 m = s32(g->GetLevelsOpen());
            g->m_LevelsOpen = s8(v ? -m : m);
            return true;
        },
        false, nullptr));
    // Closed is worked out from the counter and the levels, so there is no setter; the "Close
    // game" function is the way to change it.
    c->AddValueProperty(new Vek::GetSetMemberProp<G, bool>(
        "Game closed", [](G* g) { return g->IsClosed(); }, nullptr, true, nullptr));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&G::m_GameTime>("Game Time"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&G::m_PlayerLevelOnStart>("Player Level On Start"));
    c->AddGroupProperty(new Vek::GroupProperty("Levels", 0, 0, KryFlexiLevel::StaticGetClass()));
    c->AddFunctionProperty(new Vek::FunctionProperty<G>("Regenerate game structure", &G::RegenerateProp));
    c->AddFunctionProperty(new Vek::FunctionProperty<G>("Compute Level Allocations", &G::ComputeAllocationsProp));
    c->AddFunctionProperty(new Vek::FunctionProperty<G>("Set as current", &G::SetAsCurrentProp));
    c->AddFunctionProperty(new Vek::FunctionProperty<G>("Close game", &G::CloseProp));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&G::m_FreeplayLevel>("Freeplay Level"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&G::m_FreeplayModRef>("Freeplay Mod Ref"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&G::m_ColorScheme>("Color Scheme"));
}

// Slots start empty and are filled from outside through KryGetFlexiGameHooks; PickBoss tests its
// slot before the call.
KryFlexiGameHooks g_Hooks;

}  // namespace

KryFlexiGameHooks& KryGetFlexiGameHooks() { return g_Hooks; }

VEK_IMPLEMENT_CLASS(KryFlexiGame, "KryFlexiGame",
                    Vek::ClassSpec<KryFlexiGame>().ByName().Stored().Props(&RegisterGameProps).Base<Vek::Object>())

KryFlexiGame::KryFlexiGame(const VekString& name, bool newGame) : Vek::DynGroupHelper<Vek::Object>(name) {
    // The group has to be registered before the base class can serialize, insert into or release
    // the levels; index 0 is m_Levels.
    SetGroupCount(1);
    SetGroup(0, &m_Levels);
    m_Levels.m_Flags = Vek::kGroupHoldsRefs | Vek::kGroupSerialized;
    // A game made for loading keeps the field defaults, so no word is taken from the shared
    // generator for it.
    if (!newGame) return;
    // The seed comes from the shared generator once; later structure draws use a private generator
    // started from it.
    m_RandomSeed = Vek::GetRandomEngine().Next();
    m_ModLength = GetGameModMin();
}

KryFlexiGame::~KryFlexiGame() { ReleaseGroups(true); }

f32 KryFlexiGame::GetGameModMin() { return KryGameData::GlobalFloat("g_game_mod_min"); }
f32 KryFlexiGame::GetGameModMax() { return KryGameData::GlobalFloat("g_game_mod_max"); }

// ---- levels -----------------------------------------------------------------------------

std::vector<KryFlexiLevel*> KryFlexiGame::GetLevels() const {
    // CreateLevels inserts at the front, so reading backwards gives play order. The vector is a
    // copy of the pointers, and changing it leaves the group as it is.
    return std::vector<KryFlexiLevel*>(m_Levels.Members().rbegin(), m_Levels.Members().rend());
}

u32 KryFlexiGame::GetLevelCount() const { return m_Levels.Size(); }

s32 KryFlexiGame::GetLevelIndex(const KryFlexiLevel* level) const {
    // Counts down because the group starts with the last level: of three levels the first member
    // has index 2. A level of another game, or null, falls through to -1.
    s32 index = s32(m_Levels.Size()) - 1;
    for (const KryFlexiLevel* l : m_Levels.Members()) {
        if (l == level) return index;
        --index;
    }
    return -1;
}

void KryFlexiGame::ClearLevels() {
    Root::Get()->Log(Vek::kLogInfo, "KryFlexiGame::ClearLevels()");
    ReleaseGroups(false);
}

// ---- mods and the tileset -----------------------------------------------------------------

s8 KryFlexiGame::GetTileset() const {
    // Extends the sign of the low four bits, for a range of -8..7: 0x0F is 15 and becomes -1, the
    // default for no tileset, while 7 stays 7.
    const u8 low = m_TilesetByte & 0x0F;
    return s8(low >= 8 ? s32(low) - 16 : s32(low));
}

KryBalansTileset* KryFlexiGame::GetBalanceTileset() const {
    const s32 index = GetTileset();
    if (!Game() || index < 0) return nullptr;
    // The index is only a position in the game root's list, so it is checked against the list's
    // present size on each call.
    const std::vector<KryBalansTileset*> tilesets = Game()->GetBalanceTilesets();
    return size_t(index) < tilesets.size() ? tilesets[size_t(index)] : nullptr;
}

void KryFlexiGame::SetTileset(s32 index) {
    // The mask keeps the quest level in the high bits. The index is stored even when no tileset
    // answers to it; only the renaming is then left out.
    m_TilesetByte = u8((m_TilesetByte & 0xF0) | (u32(index) & 0x0F));
    KryBalansTileset* tileset = GetBalanceTileset();
    if (!tileset) return;
    const VekString& name = GetName();
    // Replaces what follows the last underscore, or appends when there is none: with a tileset
    // named "crypt", "3_maze" becomes "3_crypt" and "3" becomes "3_crypt". IsFirstGame compares
    // the whole name, so a rename can change how the structure is drawn.
    const size_t cut = name.rfind('_');
    SetName((cut == VekString::npos ? name : name.substr(0, cut)) + "_" + tileset->GetName());
}

f32 KryFlexiGame::GetStartMod() {
    if (m_StartModCache < 0) {
        KryCharacter* character = CurrentCharacter();
        bool listed = false;
        if (character)
            for (const KryFlexiGame* g : character->GetGames()) listed = listed || g == this;
        // Also stores the 0 of a game that is not in the current character's list, so the first
        // call belongs after the game has joined that list.
        m_StartModCache = listed ? character->GetModBeforeGame(this) : 0.0f;
    }
    return m_StartModCache;
}

// A campaign game sits at its start mod; a freeplay game sits at its reference, moved to stay in
// the tileset's range. With range 20..50 and length 10, a reference of 15 gives 20, 30 stays 30
// and 45 gives 40.
f32 KryFlexiGame::GetCurrentMod() {
    if (m_FreeplayLevel == 0) return GetStartMod();
    KryBalansTileset* tileset = GetBalanceTileset();
    if (!tileset) return m_FreeplayModRef;
    const auto [s, e] = ModRange(tileset);
    if (m_FreeplayModRef < s) return s;
    if (e < m_ModLength + m_FreeplayModRef) return e - m_ModLength;
    return m_FreeplayModRef;
}

// ---- structure ----------------------------------------------------------------------------

s32 KryFlexiGame::RegenerateProp() {
    // Redoes the levels, monsters and scrolls only; unlike LayOut it does not spread the rewards
    // or pick a current level.
    RegenerateGameStructure(KryGameData::GlobalFloat("g_level_mod_min"), KryGameData::GlobalFloat("g_level_mod_max"));
    return 0;
}

// Takes one word from the generator even when the table is absent and the result is 0, so the
// number of words used does not depend on the table.
f32 KryFlexiGame::DrawSpecialSarcophagusInterval(Vek::RandomEngine& random) const {
    Vek::DataMatrix* dungeon = KryGameData::GetTable(KryGameData::kDungeonGlobals);
    const f32 lo = dungeon ? dungeon->GetFloatByLabel("special_sarcophagus_mod_interval_min", "Value") : 0.0f;
    const f32 hi = dungeon ? dungeon->GetFloatByLabel("special_sarcophagus_mod_interval_max", "Value") : 0.0f;
    return Uniform(random, lo, hi);
}

// Adds up level lengths over the character's whole history to find where the last flagged level
// starts. With lengths 3, 4 and 5 and the third one flagged the answer is 7; 0 stands for none.
f32 KryFlexiGame::GetLastSpecialSarcophagusMod() const {
    KryCharacter* character = CurrentCharacter();
    if (!character) return 0.0f;
    std::vector<KryFlexiGame*> games = character->GetGames();
    f32 position = 0.0f, last = 0.0f;
    // Oldest game first, each game's levels in play order.
    for (auto g = games.rbegin(); g != games.rend(); ++g)
        for (const KryFlexiLevel* level : (*g)->GetLevels()) {
            if (level->m_SpecialSarcophagus) last = position;
            position += level->m_ModLength;
        }
    return last;
}

void KryFlexiGame::CreateLevels(const std::vector<f32>& lengths, Vek::RandomEngine& random) {
    f32 p = GetStartMod();
    // Worked out once and then carried on in the field. With no earlier special level the first
    // one falls due at 24 plus a draw, otherwise at the last position plus a draw.
    if (m_NextSpecialSarcophagus < 0) {
        const f32 last = GetLastSpecialSarcophagusMod();
        const f32 r = DrawSpecialSarcophagusInterval(random);
        m_NextSpecialSarcophagus = last > 0 ? last + r : 24.0f + r;
    }
    for (size_t i = 0; i < lengths.size(); ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%u", unsigned(i));
        auto* level = new KryFlexiLevel(name);
        level->m_ModLength = lengths[i];
        // Tests the level's start, so a level that merely crosses the due point is not flagged.
        // With 25 due and levels starting at 20, 24 and 28, the third is flagged, and a draw of 10
        // puts the next at 38, counted from 28.
        if (p >= m_NextSpecialSarcophagus) {
            level->m_SpecialSarcophagus = true;
            m_NextSpecialSarcophagus = p + DrawSpecialSarcophagusInterval(random);
        }
        // Position 0 keeps the newest level in front, the order that GetLevels and GetLevelIndex
        // rely on.
        InsertObject(level, VEK_GROUP_DEFAULT, 0);
        p += lengths[i];
    }
}

void KryFlexiGame::LayOut(f32 modLength) {
    // The length goes first because the cut reads it, and the rewards come last because they need
    // the finished levels.
    m_ModLength = modLength;
    RegenerateGameStructure(KryGameData::GlobalFloat("g_level_mod_min"), KryGameData::GlobalFloat("g_level_mod_max"));
    const std::vector<KryFlexiLevel*> levels = GetLevels();
    if (!levels.empty()) levels.front()->SetAsCurrent();
    ComputeLevelAllocations();
}

void KryFlexiGame::RegenerateGameStructure(f32 levelModMin, f32 levelModMax) {
    Vek::LogScope scope(Vek::kLogInfo, "KryFlexiGame::RegenerateGameStructure()");
    Root* root = Root::Get();
    KryCharacter* character = GetCharacter();
    // Only a character without an open game gets this one as current; an open game is not
    // displaced.
    if (character && !character->GetOpenGame()) character->SetCurrentGame(this);
    const f32 gameMin = GetGameModMin(), gameMax = GetGameModMax();
    // A length of 0 means not chosen yet and becomes the shortest game, so the fitting below has a
    // target to reach.
    if (m_ModLength == 0) m_ModLength = gameMin;
    if (character) {
        // The character's level references are cleared before the old levels are released, so that
        // none of them is left naming a level that has gone.
        character->SetCurrentLevel(nullptr);
        character->SetPortalLevel(nullptr);
        character->SetCorpseLevel(nullptr);
    } else {
        root->Log(Vek::kLogInfo, "KryCharacter::SetCurrentLevel(%s)", "nullptr");
    }
    ReleaseGroups(false);
    // A private generator makes the drawn lengths repeat for the same seed, game length and
    // limits, whatever else draws from the shared one.
    Vek::RandomEngine random(m_RandomSeed);

    // The draw range widens for long games.
    const f32 t = gameMax != gameMin ? (m_ModLength - gameMin) / (gameMax - gameMin) : 0.0f;
    f32 lo = levelModMin, hi = levelModMax;
    // For the longest game t is 1, so with limits 2 and 4 and a global maximum of 4 the range
    // becomes 2.4..4.8.
    if (t > 0.5f) {
        const f32 levelMax = KryGameData::GlobalFloat("g_level_mod_max");
        lo = levelModMin + (t - 0.5f) / 5.0f * levelMax;
        hi = levelModMax + (t - 0.5f) / 2.5f * levelMax;
    }
    // Draws are cut off at the given maximum, so a widened range yields more levels of full length
    // and no longer ones: 4.2 from 2.4..4.8 becomes 4.
    auto draw = [&]() { return std::min(Uniform(random, lo, hi), levelModMax); };
    std::vector<f32> lengths;
    // The first game opens with a level of middle length and takes no word for it, so the
    // generator's first word goes to the second level. Every game starts from at least two
    // lengths.
    lengths.push_back(IsFirstGame() ? (levelModMin + levelModMax) * 0.5f : draw());
    lengths.push_back(draw());
    f32 sum = lengths[0] + lengths[1];
    // Lengths that add nothing would never reach the game's length.
    while (m_ModLength > sum && lengths.size() < kMaxLevels) {
        lengths.push_back(draw());
        sum += lengths.back();
    }

    // Fit the sum to the length, from the last level towards the first.
    while (sum != m_ModLength) {
        // Negative when the lengths fall short, as they can at the level limit; the subtraction
        // below then lengthens the last level.
        f32 excess = sum - m_ModLength;
        bool fitted = false;
        for (size_t i = lengths.size(); i-- > 0;) {
            const f32 rest = lengths[i] - excess;
            if (rest >= levelModMin) {
                lengths[i] = rest;
                fitted = true;
                break;
            }
            // What a level cannot give up without falling below the minimum is passed on to the
            // level before it.
            excess = levelModMin - rest;
            lengths[i] = levelModMin;
        }
        // A fit does not update sum, so this break ends the loop, and rounding in the float
        // comparison cannot keep it running.
        if (fitted) break;
        // Two levels are the least a game may have. Both are at the minimum by now, and the set-up
        // goes on with them.
        if (lengths.size() <= 2) {
            root->Log(Vek::kLogError, "Failed to divide game into levels");
            break;
        }
        // Every level is at the minimum here, so one has to go. With minimum 3 and target 8,
        // lengths 4, 3, 4 all drop to 3; merging gives 3, 6, and the next round takes the excess
        // of 1 from the last, for 3, 5.
        lengths[lengths.size() - 2] += lengths.back();
        lengths.pop_back();
        sum = 0.0f;
        for (f32 l : lengths) sum += l;
    }

    CreateLevels(lengths, random);
    // Needs the levels just made and the final m_ModLength, which GetCurrentMod uses to place a
    // freeplay game.
    AllocateLevelStructures(GetCurrentMod(), character);
    // Positive 1: the first level is open and not yet visited.
    m_LevelsOpen = 1;
}

bool KryFlexiGame::AllocateLevelStructures(f32 levelStartMod, KryCharacter* character) {
    Vek::LogScope scope(Vek::kLogInfo, "KryFlexiGame::AllocateLevelStructures");
    Root* root = Root::Get();
    root->Log(Vek::kLogInfo, "Level start mod = %1.3f", levelStartMod);
    // Two positions run side by side: p, from the game's start mod, places the scrolls, while x,
    // from the caller's mod, places the monsters in the tileset's range. They can differ in
    // freeplay.
    f32 p = GetStartMod();
    KryBalansTileset* tileset = nullptr;
    KryBalansPath* path = character ? character->GetCurrentPath(&tileset) : nullptr;
    if (!path || !tileset) {
        root->Log(Vek::kLogError, "KryFlexiGame::ComputeLevelAllocations() -> Failed as no path/tileset found");
        return false;
    }
    const auto [s, e] = ModRange(tileset);
    f32 x = levelStartMod;
    const std::vector<KryFlexiLevel*> levels = GetLevels();
    for (KryFlexiLevel* level : levels) {
        // Has to come first, as the monsters and scrolls of this level are written into its
        // record.
        level->ResetAllocation(true);
        // The level's stretch as a part of the tileset's range: with range 20..40, a level from 25
        // to 30 covers 0.25 to 0.5.
        const f32 a = Progress(x, s, e);
        x += level->m_ModLength;
        const f32 b = Progress(x, s, e);
        level->AllocateMonsters(a, b, path);
        const f32 r = p + level->m_ModLength;
        KryLevelAlloc& alloc = *level->m_Alloc;
        u32 hp = 0, mana = 0, exp = 0;
        // The half-open tests count a scroll on a level border once. With levels 5..10 and 10..15,
        // a health or mana scroll at 10 belongs to the first and an experience scroll at 10 to the
        // second.
        for (f32 h : character->m_HealthScrolls) hp += p < h && h <= r;
        for (f32 m : character->m_ManaScrolls) mana += p < m && m <= r;
        for (f32 v : character->m_ExpScrolls) exp += p <= v && v < r;
        // The record's counters are bytes, so the sums are made wider and stop at 255 instead of
        // wrapping.
        alloc.m_HPScrolls = u8(std::min<u32>(alloc.m_HPScrolls + hp, 255));
        alloc.m_ManaScrolls = u8(std::min<u32>(alloc.m_ManaScrolls + mana, 255));
        alloc.m_ExpScrolls = u8(std::min<u32>(alloc.m_ExpScrolls + exp, 255));
        p = r;
    }

    // Levels with more monster types than they may hold give their smallest
    // entry to a neighbour, until a pass moves nothing.
    if (!IsFirstGame()) {
        bool changed = true;
        // Ends because each move lowers the total overflow by one: the receiver either merges the
        // type into an entry it has or takes it within its own limit.
        while (changed) {
            changed = false;
            for (size_t i = levels.size(); i-- > 0;) {
                KryFlexiLevel* level = levels[i];
                auto& map = level->m_Alloc->m_Monsters;
                if (map.size() <= level->GetMaxMonsterTypes()) continue;
                // Moving the entry with the lowest total changes the level least: of totals 9, 2,
                // 7 and 5 the 2 goes. On a tie the first in map order is taken.
                auto smallest = map.begin();
                for (auto it = map.begin(); it != map.end(); ++it)
                    if (it->second.m_Total < smallest->second.m_Total) smallest = it;
                std::vector<KryFlexiLevel*> neighbours;
                // The previous level is asked before the next one, and the first and last levels
                // have only one neighbour.
                if (i > 0) neighbours.push_back(levels[i - 1]);
                if (i + 1 < levels.size()) neighbours.push_back(levels[i + 1]);
                for (KryFlexiLevel* n : neighbours) {
                    auto& other = n->m_Alloc->m_Monsters;
                    auto same = other.find(smallest->first);
                    // A neighbour that already has this type needs no free place, so it takes the
                    // entry even when it is full.
                    if (same != other.end()) {
                        KryLevelMonsterAlloc& into = same->second;
                        into.m_Total = u16(std::min<u32>(u32(into.m_Total) + smallest->second.m_Total, 0xFFFF));
                        for (const KryLevelMonsterRecord& rec : smallest->second.m_Records) {
                            // Records join only when both type and variant agree; any other record
                            // is appended, so variants stay apart under the shared total.
                            auto match = std::find_if(into.m_Records.begin(), into.m_Records.end(), [&](auto& r) {
                                return r.m_TypeId == rec.m_TypeId && r.m_VariantName == rec.m_VariantName;
                            });
                            if (match != into.m_Records.end())
                                match->m_Count = u16(std::min<u32>(u32(match->m_Count) + rec.m_Count, 0xFFFF));
                            else
                                into.m_Records.push_back(rec);
                        }
                    } else if (other.size() < n->GetMaxMonsterTypes()) {
                        // Copies the entry before the erase below, which makes the iterator
                        // invalid.
                        other.insert(*smallest);
                    } else {
                        // When neither neighbour can take the entry the level stays above its
                        // limit, and without other moves the loop stops.
                        continue;
                    }
                    map.erase(smallest);
                    changed = true;
                    break;
                }
            }
        }
    }

    if (m_FreeplayLevel >= 1) {
        // Each freeplay level adds 0.4 to the factor: 1.0 at level 1, 1.4 at level 2. Scaling
        // follows the moves above, so those compare unscaled totals.
        const f32 f = f32(m_FreeplayLevel - 1) * 0.4f + 1.0f;
        f32 mod = GetCurrentMod();
        for (KryFlexiLevel* level : levels) {
            // The cubed term fades along the campaign. At freeplay level 1 the factor is 3 at mod
            // 0, 1.25 at 57.5 and 1 at 115.
            const f32 q0 = 1.0f - mod / kCampaignMods;
            const f32 q = q0 * q0 * q0;
            level->ScaleMonsterCounts(2.0f * q + f);
            mod += level->m_ModLength;
        }
    }
    return true;
}

// ---- kinds and set-up ----------------------------------------------------------------------

KryRuleSetInfo KryFlexiGame::SelectRandomRuleset() {
    const KryLevelGenerationHooks& hooks = KryGetLevelGenerationHooks();
    KryBalansTileset* balance = GetBalanceTileset();
    // An empty result stands for every failure here: no tileset, an unfilled hook or no fitting
    // rule set.
    if (!balance || !hooks.m_GetTileset || !hooks.m_GetRuleSets) return {};
    Vek::RefPtr<Vek::Object> tileset(hooks.m_GetTileset(balance->m_TilesetResource));
    if (!tileset) return {};
    // The tileset manager keeps the tileset (and its rule sets) alive.
    tileset->Release();
    KryCharacter* character = CurrentCharacter();
    // Progress is taken from the character's open game when there is one, while the tileset and
    // the seed are this game's own.
    KryFlexiGame* open = character && character->GetOpenGame() ? character->GetOpenGame() : this;
    const auto [s, e] = ModRange(balance);
    const f32 m = open->GetCurrentMod();
    // Not clamped, unlike Progress: a mod outside the range gives a value below 0 or above 1,
    // which the windows can then reject.
    const f32 progress = e > s ? (m - s) / (e - s) : 0.0f;
    std::vector<KryRuleSetInfo> candidates;
    for (const KryRuleSetInfo& info : hooks.m_GetRuleSets(tileset.Get()))
        if (info.m_Name.compare(0, 7, "default") == 0 && info.m_StartMod <= progress && progress < info.m_EndMod)
            candidates.push_back(info);
    if (candidates.empty()) {
        Root::Get()->Log(Vek::kLogError, "KryFlexiGame::SelectRandomRuleset() -> vector is empty");
        return {};
    }
    const s32 seed = s32(m_RandomSeed);
    // Negating as unsigned also works for the lowest s32. A seed of 0xFFFFFFFF is -1, so its
    // magnitude is 1 and three candidates give the second; the same seed and candidates give the
    // same choice.
    const u32 magnitude = seed < 0 ? 0u - u32(seed) : u32(seed);
    return candidates[magnitude % candidates.size()];
}

f32 KryFlexiGame::SetRandomFRModRef() {
    Vek::LogScope scope(Vek::kLogInfo, "KryFlexiGame::SetRandomFRModRef()");
    KryBalansTileset* tileset = GetBalanceTileset();
    if (!tileset) {
        Root::Get()->Log(Vek::kLogError, "KryFlexiGame::SetRandomFRModRef -> Failed to get tileset");
        return 0.0f;
    }
    const auto [s, e] = ModRange(tileset);
    // Tileset 0 leaves out its first 4 mods. With range 0..30 and length 10 the reference falls in
    // 4..20, so the run ends inside the range. The length must be set before the call.
    const f32 lo = GetTileset() == 0 ? s + 4.0f : s;
    m_FreeplayModRef = lo + Vek::GetRandomEngine().NextFloat01() * (e - lo - m_ModLength);
    return m_FreeplayModRef;
}

void KryFlexiGame::SetupQuestGame(u32 seed) {
    Vek::LogScope scope(Vek::kLogInfo, "KryFlexiGame::SetupQuestGame()");
    Root* root = Root::Get();
    // Set-up fills an empty game only; a quest game closed before has released its level.
    if (GetLevelCount() != 0) {
        root->Log(Vek::kLogError, "KryFlexiGame::SetupQuestGame() -> Levels not empty");
        return;
    }
    KryCharacter* current = CurrentCharacter();
    m_RandomSeed = seed;
    m_Flags[0] = false;
    m_ModLength = 0;
    m_LevelsOpen = 1;
    m_PlayerLevelOnStart = current ? current->m_Level : 0;
    // The local reference keeps the level alive for the writes further down, independent of the
    // group.
    Vek::RefPtr<KryFlexiLevel> level(new KryFlexiLevel("quest"));
    level->ResetAllocation(true);
    InsertObject(level.Get(), VEK_GROUP_DEFAULT, 0);
    if (current) {
        // A quest game has one level, at index 0, so only that index's prizes are cleared.
        current->ClearLevelPrizes(0);
        current->SetCurrentLevel(level.Get());
    }

    Vek::DataMatrix* quests = Game() ? Game()->m_QuestsTable.Get() : nullptr;
    auto cell = [&](s32 tileset, const char* suffix, u8 questLevel, bool integer) -> f32 {
        if (!quests) return 0.0f;
        char row[32];
        // Rows are named by tileset index and kind, such as "2_gold", and the column is the quest
        // level, so level 5 reads column 4 again. A missing table or row gives 0.
        std::snprintf(row, sizeof row, "%d%s", tileset, suffix);
        const s32 r = quests->GetRow(row);
        const s32 col = std::min<s32>(questLevel, 4);
        if (r < 0) {
            root->Log(Vek::kLogWarning, "KryFlexiGame::SetupQuestGame -> no row %s in the quest table", row);
            return 0.0f;
        }
        return integer ? f32(quests->GetInt(r, col)) : quests->GetFloat(r, col);
    };
    KryFlexiGame* open = current ? current->GetOpenGame() : nullptr;
    if (current) {
        const KryFlexiGame* g = open ? open : this;
        const f32 exp = cell(g->GetTileset(), "_exp", g->GetQuestLevel(), false);
        // The limits are tested before the cast, since converting a float outside the integer's
        // range is undefined.
        current->m_RemainingGameExp = exp >= 2147483647.0f ? 2147483647 : exp <= -2147483648.0f ? INT32_MIN : s32(exp);
    }
    KryCharacter* owner = GetCharacter();
    if (owner && owner == current && Game()) Game()->UpdateMaxGoldPile();

    const s64 reward = s64(cell(GetTileset(), "_gold", GetQuestLevel(), true));
    s64 gold = reward, bonus = 0;
    // Quest level 1 evens out the gold gathered so far against the amount for this mod. With
    // reward 1000 and 5000 expected, 5300 collected gives 700, while 4600 collected gives 1000 and
    // a bonus of 400.
    if (GetQuestLevel() == 1) {
        const s64 g = Game() ? s64(Game()->GetGoldForMod(GetStartMod())) : 0;
        const s64 collected = owner ? s64(owner->m_CollectedAdjGold) : 0;
        if (collected > g) {
            gold = reward - (collected - g);
        } else {
            bonus = g - collected;
        }
        // At least 30 percent of the reward is kept: in the same example 5900 collected would
        // leave 100 and gives 300.
        gold = s64(std::max(0.3 * f64(reward), f64(gold)));
        // The bonus may not exceed a set share of the reward: a threshold of 0.25 on 1000 cuts a
        // bonus of 400 to 250.
        const s64 cap = s64(KryGameData::GlobalFloat("g_bonus_gold_threshold") * f32(reward));
        if (bonus > cap) bonus = cap;
    }
    // A negative amount stays recognisable to level entry.
    level->m_Alloc->m_Gold = u32(s32(std::clamp<s64>(gold, INT32_MIN, INT32_MAX)));
    level->m_Alloc->m_BonusGold = u32(std::clamp<s64>(bonus, 0, INT32_MAX));
}

void KryFlexiGame::Close(bool countAsFinished) {
    Root* root = Root::Get();
    root->Log(Vek::kLogInfo, "KryFlexiGame::Close(%d) ...", countAsFinished ? 1 : 0);
    root->AdjustLogIndent(+1);
    const u32 count = GetLevelCount();
    // A quest game counts as open while it has its level; another game is open until its counter
    // passes the level count with a negative sign.
    const bool notOpen = count == 0 || (!IsQuestGame() && GetLevelsOpen() > count && IsLastLevelVisited());
    if (notOpen) {
        root->Log(Vek::kLogWarning, "KryFlexiLevel::Close() -> Cannot close a game which is not open");
    } else {
        // One past the last level with the sign set is the closed state: five levels give -6. At
        // most 126 levels give -127, which still fits the byte.
        m_LevelsOpen = s8(-s32(count + 1));
        // Runs while the levels are still in place, as a quest game releases them further down.
        if (KryCharacter* owner = GetCharacter()) owner->RelocateUncollectedScrolls(countAsFinished);
        for (KryFlexiLevel* level : GetLevels())
            if (level->m_Alloc) level->m_Alloc->m_Monsters.clear();
        KryCharacter* current = CurrentCharacter();
        if (IsQuestGame()) {
            ClearLevels();
            m_LevelsOpen = 0;
            // A finished quest moves up one level, from 4 to 5, and stays at 5. An abandoned one
            // keeps its level and can be set up again.
            if (countAsFinished) SetQuestLevel(GetQuestLevel() < 4 ? GetQuestLevel() + 1 : 5);
        } else if (countAsFinished && current) {
            current->UpdatePlaySpeedFactors(this);
        }
        if (countAsFinished) {
            KryGameData::AddAchievementProgress(59, 1);
            if (current) current->IncreaseStayAliveCounter();
        }
    }
    root->Log(Vek::kLogInfo, "KryFlexiGame::Close(%d) ... DONE", countAsFinished ? 1 : 0);
    root->AdjustLogIndent(-1);
}

// The factor that makes the levels' monster experience add up to exp: 600 over a sum of 300 gives
// 2. A sum near 0 is not divided by, and exp itself is returned.
f32 KryFlexiGame::ComputePerHeartXP(u32 exp) const {
    if (IsQuestGame()) return 1.0f;
    f32 sum = 0.0f;
    for (const KryFlexiLevel* level : GetLevels())
        if (level->m_Alloc) sum += level->ComputeMonsterXP();
    if (sum > 0.01f) return f32(exp) / sum;
    if (exp > 9) Root::Get()->Log(Vek::kLogWarning, "KryFlexiGame::ComputePerHeartXP -> High exp, low hearts!");
    return f32(exp);
}

KryBossPick KryFlexiGame::PickBoss() {
    const s32 a = KryGameData::GlobalInt("g_max_boss_level_start");
    const s32 top = KryGameData::GlobalInt("g_max_boss_level_end") + s32(m_FreeplayLevel);
    const f32 m = GetStartMod();
    // Grows with the start mod. With a = 5, top = 65 and m = 57.5, d is 34, lo is 24, and the boss
    // level is one of 24..34.
    const s32 d = s32(f32(top - a) * m / kCampaignMods + f32(a) - 1.0f);
    const s32 hi = d < a ? a : std::min(d, top);
    const s32 lo = std::max(3, a + s32(f32(hi - a) * 0.66f + 0.375f));
    Vek::RandomEngine& random = Vek::GetRandomEngine();
    const u32 word = random.Next();
    // The lower limit of 3 can exceed hi, as with a and hi both 1; lo is then used directly, since
    // the count would not be a usable divisor.
    const s32 level = lo > hi ? lo : lo + s32(word % u32(hi - lo + 1));
    KryBossPick pick;
    pick.m_Level = u8(std::clamp(level, 0, 255));
    pick.m_Type = g_Hooks.m_PickBossType ? g_Hooks.m_PickBossType(pick.m_Level, random) : 0;
    return pick;
}

u32 KryFlexiGame::GetQuestKeyPrice(u32 tier) {
    static const u32 kPrices[5] = {0, 0, 1, 3, 5};
    // Tiers 0 and 1 cost nothing, and tiers past the table pay the highest price.
    return tier < 5 ? kPrices[tier] : 5u;
}

u32 KryFlexiGame::GetQuestDropCount() {
    const u8 q = GetQuestLevel();
    // Quest levels 1 to 4 give a fixed 3 to 6 drops. Level 5 makes seven tries at 0.33 each, so 0
    // to 7, about 2.3 on average; keep the result if it is needed twice.
    if (q >= 1 && q <= 4) return q + 2u;
    if (q != 5) return 0;
    u32 successes = 0;
    for (u32 i = 0; i < 7; ++i) successes += Vek::GetRandomEngine().NextFloat01() < 0.33f;
    return successes;
}

// ---- state ----------------------------------------------------------------------------------

KryCharacter* KryFlexiGame::GetCharacter() const {
    // FindParent is called on a non-const object, hence the cast. The result is null for a game
    // outside a character.
    auto* self = const_cast<KryFlexiGame*>(this);
    return Vek::VekCast<KryCharacter>(self->FindParent(VekString(), KryCharacter::StaticGetClass()));
}

void KryFlexiGame::SetAsCurrent() {
    if (IsClosed()) {
        Root::Get()->Log(Vek::kLogWarning, "Can not set game as current (game is closed)");
        return;
    }
    KryCharacter* character = GetCharacter();
    if (character && character->GetOpenGame() != this) character->SetCurrentGame(this);
}

bool KryFlexiGame::IsOpenGame() const {
    KryCharacter* character = GetCharacter();
    return character && character->GetOpenGame() == this;
}

bool KryFlexiGame::IsClosed() const {
    // A quest game has no closing mark in its counter: it is closed when its level is gone and its
    // quest level has moved past 1.
    if (IsQuestGame()) return GetLevelCount() == 0 && GetQuestLevel() > 1;
    return GetLevelsOpen() > GetLevelCount() && IsLastLevelVisited();
}

// For five levels, 5 means the last is open, -5 that it was visited, 6 that the game is completed
// and -6 that it is closed.
bool KryFlexiGame::IsCompleted() const { return GetLevelsOpen() > GetLevelCount() && m_LevelsOpen >= 0; }

bool KryFlexiGame::IsLevelOpen(const KryFlexiLevel* level) const {
    const s32 index = GetLevelIndex(level);
    // The sign is tested before the cast, as -1 would turn into a huge unsigned index.
    return index >= 0 && u32(index) < GetLevelsOpen();
}

s32 KryFlexiGame::GetLevelNumber(const KryFlexiLevel* level) const {
    const s32 index = GetLevelIndex(level);
    return index < 0 ? -1 : index + 1;
}

bool KryFlexiGame::GetLevelState(const KryFlexiLevel* level) const {
    const s32 n = GetLevelNumber(level);
    if (n < 0) return false;
    const u32 open = GetLevelsOpen();
    // Levels before the newest open one count as done, later ones do not, and for the newest the
    // sign decides. With -3 stored, levels 1 to 3 give true; with 3 stored, only 1 and 2.
    if (u32(n) < open) return true;
    if (u32(n) > open) return false;
    return IsLastLevelVisited();
}

f32 KryFlexiGame::GetLevelStartOffset(const KryFlexiLevel* level) const {
    f32 offset = 0.0f;
    for (const KryFlexiLevel* l : GetLevels()) {
        if (l == level) return offset;
        offset += l->m_ModLength;
    }
    // A level that is not in the game gives 0, the same as the first level.
    return 0.0f;
}

void KryFlexiGame::CountAllocatedScrolls(u8& hp, u8& mana) const {
    hp = mana = 0;
    for (const KryFlexiLevel* level : GetLevels())
        if (level->m_Alloc) {
            hp = u8(hp + level->m_Alloc->m_HPScrolls);
            mana = u8(mana + level->m_Alloc->m_ManaScrolls);
        }
}

bool KryFlexiGame::HasNoCleanSweepPending() const {
    for (const KryFlexiLevel* level : GetLevels())
        if (level->m_Alloc && level->m_Alloc->m_CleanSweepCounter > 0) return false;
    return true;
}

bool KryFlexiGame::IsFullyCleared() const {
    for (const KryFlexiLevel* level : GetLevels())
        if (level->m_Alloc)
            for (const auto& [lid, entry] : level->m_Alloc->m_Monsters)
                if (entry.m_Total != 0) return false;
    KryCharacter* current = CurrentCharacter();
    // Without a current character there are no prizes to check, so the monsters alone decide.
    if (!current) return true;
    const u32 count = GetLevelCount();
    // Prizes are kept per level index, and the list may be shorter than the game. A prize blocks
    // when its low six bits are 1 and its top bit is clear: 0x01 and 0x41 block, 0x81 does not.
    for (u32 i = 0; i < count && i < current->m_LevelPrizes.size(); ++i)
        for (u8 prize : current->m_LevelPrizes[i])
            if ((prize & 0x3F) == 1 && !(prize & 0x80)) return false;
    return true;
}

// ---- record ---------------------------------------------------------------------------------

bool KryFlexiGame::Serialize(Vek::ObjectSerializator* ser) {
    KryRecord r(ser, "KryFlexiGame::Serialize");
    // Saving writes the current version and loading replaces it with the record's own, which
    // steers the reads below. The order of the calls is the record's layout.
    u8 version = kRecordVersion;
    r.U8(version);
    // Turns away a newer or zero version before any field or level is touched.
    if (!r.Ok() || version == 0 || version > kRecordVersion) return false;
    Vek::DynGroupHelper<Vek::Object>::Serialize(ser);
    u8 questLevel = GetQuestLevel();
    // An index of -1 is written as 0xFF; on loading the mask keeps 0x0F, which GetTileset reads as
    // -1 again.
    u8 tileset = u8(GetTileset());
    r.U8(tileset);
    r.U8(questLevel);
    if (r.IsLoading()) m_TilesetByte = u8((tileset & 0x0F) | (questLevel << 4));
    r.F32(m_ModLength);
    r.U32(m_RandomSeed);
    r.S8(m_LevelsOpen);
    r.F32(m_GameTime);
    r.U8(m_PlayerLevelOnStart);
    r.U8(m_FreeplayLevel);
    r.Bools(m_Flags, 3);
    // Fields added by later versions are set to 0 when an older record is loaded, so that no
    // earlier value of the object survives.
    if (version >= 2)
        r.F32(m_FreeplayModRef);
    else if (r.IsLoading())
        m_FreeplayModRef = 0;
    if (version >= 3)
        r.U8(m_ColorScheme);
    else if (r.IsLoading())
        m_ColorScheme = 0;
    // Older records kept healing in the first flag; it keeps both meanings.
    if (version >= 4)
        r.Bool(m_HealedFlag);
    else if (r.IsLoading())
        m_HealedFlag = m_Flags[0];
    return r.Ok();
}
