// The game level's answers to the generator: the special tiles a level
// asks for, the accepted path lengths and the finishing of a new level.

#include "engine/core/root/log.h"
#include "game/dungeon/dungeon_dev.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "launcher/core/lum_globals.h"

#include <algorithm>
#include <map>

// Steers the random generator and turns its placed tiles into a playable level. Special tiles are
// requested as a function number with a distance along the path, drawn as a fraction of the
// requested length, and the length of a generated path is checked against a tolerance that widens
// with the attempts. Finishing depends on its order: the geometry is built first, the entrance is
// then looked up among the level's objects, the player enters, the populators run, and only then
// are the monster counters compared with what is there.
void KryDungeon::MapGen_DrawRandomLists(std::vector<KrySpecialTileRequest>& requests, Vek::RandomEngine& random) {
    const KryMapGenParams& p = m_MapGenParams;
    const f32 length = p.m_RequestedPathLength;
    auto draw = [&random](f32 lo, f32 hi) { return lo + random.NextFloat01() * (hi - lo); };
    KryDungeonGame& game = Game();
    const u8 type = game.HasOpenGame() ? game.GetGameTilesetByte() : 0;
    const u8 tileset = type & 0x0F;
    // For a length of 10000 the exit falls between 0 and 1000 here; otherwise between 8500 and
    // 9000, or from 3500 to 9000 for function 9. Every draw takes a number from the generator, so
    // an added or reordered request changes what the same seed yields.
    if ((type >> 4) != 0 && (tileset == 1 || tileset == 2))
        requests.push_back({p.m_ExitFunction, draw(0.0f, 0.1f * length)});
    else
        requests.push_back(
            {p.m_ExitFunction, draw(p.m_ExitFunction == 9 ? 0.35f * length : 0.85f * length, 0.9f * length)});
    const std::pair<u8, u8> counts[] = {{5, p.m_SarcophagusCount}, {8, p.m_FinalLevel},    {6, p.m_StandCountA},
                                        {7, p.m_StandCountB},      {11, p.m_SpecialTile},  {12, p.m_EventTile},
                                        {13, p.m_ExtraKinds[0]},   {14, p.m_ExtraKinds[1]}};
    for (auto [function, count] : counts)
        for (u32 i = 0; i < count; ++i) requests.push_back({function, draw(0.2f * length, 0.8f * length)});
}

bool KryDungeon::MapGen_IsPathLengthAccepted(f32 pathLength, s32 attempt) {
    const f64 length = m_MapGenParams.m_RequestedPathLength;
    const f64 a = attempt;
    // With a length of 10000, attempt 0 accepts 8400 to 12200 and attempt 100 accepts 7400 to
    // 15200. Both margins are capped from there on, so further attempts do not loosen the test.
    const f64 lower = (f64(0.9f) - std::min(0.001 * a, f64(0.1f))) * length - 600.0;
    const f64 upper = (f64(1.1f) + std::min(0.003 * a, f64(0.3f))) * length + 1200.0;
    return lower <= pathLength && pathLength <= upper;
}

KryDungObj* KryDungeon::FindEntrance(u8 type) {
    KryDungObj* found = nullptr;
    ForEachObject([&](KryDungObj* o) {
        // The walk is not stopped from inside the callback, so later objects are skipped and the
        // first match wins.
        if (found) return;
        if (KryIEntrance* e = KryAs<KryIEntrance>(o); e && e->GetEntranceKind() == type) found = o;
    });
    return found;
}

void KryDungeon::ScanCrosscutKinds(u32, u32) {
    // The crosscut's hints tell how many monsters of each type the level
    // holds: the allocation's counters are made to agree with the living
    // monsters the new level was given.
    KryDungeonGame& game = Game();
    if (!game.IsCurrentLevelAlive() || !game.HasAllocation()) return;
    std::map<u32, s32> counts;
    ForEachObject([&](KryDungObj* o) {
        KryIMonster* m = KryAs<KryIMonster>(o);
        KryMonsterTypeInfo type;
        if (!m || o->IsDead() || !m->GetTypeInfo(type)) return;
        const u32 flags = m->GetMonsterFlags();
        // Keyed by the game's LID rather than the type, so types that share one are summed before
        // the comparison.
        if ((flags & kMonsterCounted) && !(flags & kMonsterCountedCleared)) ++counts[game.GetMonsterLID(u16(type.m_TypeId))];
    });
    for (const auto& [lid, count] : counts) {
        s32 planned = 0;
        if (game.FindMonsterCount(lid, planned) && planned != count) game.SetMonsterCount(lid, count);
    }
}

KryDungeonBase* KryDungeon::MapGen_FinalizeMap(std::vector<KryPlacedTile>& tiles, Vek::RandomEngine& random,
                                               f32 pathLength, Vek::Object* ruleSet, bool singleTile) {
    Vek::LogScope scope(Vek::kLogInfo, "KryDungeon::MapGen_FinalizeMap...");
    KryDungeonGame& game = Game();
    if (m_LevelID >= 0) game.ClearLevelPrizes(m_LevelID);
    const KryDungeonHooks& hooks = KryGetDungeonHooks();
    if (hooks.m_InitGeometry)
        hooks.m_InitGeometry(ruleSet, this, tiles, false);
    else
        Vek::Log(Vek::kLogError, "KryDungeon::MapGen_FinalizeMap -> no level geometry builder");

    // Kind 0 is the way on and kind 1 the other end, so level state 2 puts the player at the way
    // on.
    KryDungObj* entrance = FindEntrance(game.GetLevelState() != 2 ? 1 : 0);
    // A developer's setting: at the way on, where the level has one.
    if (KryDungObj* exit = KryDevStartAtExit() ? FindEntrance(0) : nullptr) entrance = exit;
    if (!entrance) Vek::Log(Vek::kLogError, "KryRandomRuleSet::GenerateRandomDungeon -> Could not find entance obj");
    PlayerEnterLevel(entrance, nullptr, true);

    // The level's allocation and the rule set's populators.
    if (hooks.m_PopulateLevel)
        hooks.m_PopulateLevel(ruleSet, this, random, pathLength, singleTile);
    else if (hooks.m_PopulateDungeon)
        hooks.m_PopulateDungeon(ruleSet, this, random, pathLength);

    RemoveTempWallColliders();
    m_SaveOnExit = true;
    // What is there to clear on the new level.
    CollectThingsToClear(nullptr, nullptr);
    AllocatePrizesTimers(true);
    PlayLevelEntryVoice();
    ScanCrosscutKinds(0, 0);
    // Has to follow PlayLevelEntryVoice, which reads the same flag to choose the first-game line.
    if (game.HasOpenGame() && game.IsFirstGameOfTileset()) game.ClearFirstGameFlag();
    RandomColorTextures();
    SetupUnfoldEffect();
    m_GenerationInfo += "(" + LumGetVersion() + ")";
    return this;
}
