// A readable account of a game: its fields, its place on the mod scale, the
// balance tileset and path its levels draw their monsters from, and each
// level's length, flags and allocation record.

#include "game/app/character/kry_character.h"
#include "game/app/levels/kry_balans_tileset.h"
#include "game/app/levels/kry_flexi_game.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Formats one line and appends it with a line break. The attribute lets the compiler check the
// arguments against the format. The buffer holds 511 characters and the terminator, so vsnprintf
// cuts a longer line instead of overrunning.
void Line(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Line(std::string& out, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    out += text;
    out += '\n';
}

}  // namespace

// Changes nothing in the game. GetStartMod and GetCurrentMod are the only calls made through the
// cast pointer. A missing tileset, character or path prints as "-".
std::string KryFlexiGame::DumpStructure() const {
    auto* self = const_cast<KryFlexiGame*>(this);
    std::string out;
    const KryBalansTileset* tileset = GetBalanceTileset();
    Line(out, "game %s seed %u length %.3f start %.3f current %.3f", GetName().c_str(), m_RandomSeed, m_ModLength,
         self->GetStartMod(), self->GetCurrentMod());
    Line(out, "  tileset %d %s quest %u freeplay %u ref %.3f colour %u open %d", s32(GetTileset()),
         tileset ? tileset->GetName().c_str() : "-", unsigned(GetQuestLevel()), unsigned(m_FreeplayLevel),
         m_FreeplayModRef, unsigned(m_ColorScheme), s32(m_LevelsOpen));
    KryCharacter* character = GetCharacter();
    KryBalansTileset* pathTileset = nullptr;
    // GetCurrentPath also hands back the path's tileset through the pointer, which stays null
    // without a character. It need not be the tileset printed above.
    const KryBalansPath* path = character ? character->GetCurrentPath(&pathTileset) : nullptr;
    Line(out, "  path %s of %s, player level %u", path ? path->GetName().c_str() : "-",
         pathTileset ? pathTileset->GetName().c_str() : "-", unsigned(m_PlayerLevelOnStart));
    // Running position on the mod scale: each level begins where the one before it ended. With a
    // start of 3.0 and lengths 0.5 and 0.7, the lines read 3.000..3.500 and 3.500..4.200.
    f32 start = self->GetStartMod();
    for (KryFlexiLevel* level : GetLevels()) {
        Line(out, "  level %s mods %.3f..%.3f (%.3f)%s tier %d seed %u", level->GetName().c_str(), start,
             start + level->m_ModLength, level->m_ModLength, level->m_SpecialSarcophagus ? " special-sarcophagus" : "",
             s32(level->GetDifficultyTier()), level->GetLevelSeed());
        // Has to come before the early continue below, or a level without a record would shift the
        // range of the levels after it.
        start += level->m_ModLength;
        const KryLevelAlloc* a = level->m_Alloc.get();
        if (!a) {
            Line(out, "    no allocation");
            continue;
        }
        Line(out, "    gold %u bonus %u cards %u upgrades %u magic %u legendary %u components %u keys %u", a->m_Gold,
             a->m_BonusGold, a->m_Cards, a->m_UpgradeCards, a->m_MagicCards, a->m_LegendaryCards, a->m_Components,
             a->m_GoldenKeys);
        Line(out, "    scrolls hp %u mana %u exp %u clean-sweep %d", a->m_HPScrolls, a->m_ManaScrolls, a->m_ExpScrolls,
             a->m_CleanSweepCounter);
        // Each entry brings its own leading space, so the format has none before %s.
        std::string bosses;
        for (s16 v : a->m_BossEntries) bosses += " " + std::to_string(v);
        Line(out, "    bosses%s", bosses.empty() ? " -" : bosses.c_str());
        for (const auto& [lid, entry] : a->m_Monsters) {
            // Type 12, count 3 and variant "x" give " 12x3(x)"; the brackets are left out for an
            // empty variant. A long list is cut by the limit in Line.
            std::string records;
            for (const KryLevelMonsterRecord& r : entry.m_Records)
                records += " " + std::to_string(r.m_TypeId) + "x" + std::to_string(r.m_Count) +
                           (r.m_VariantName.empty() ? "" : "(" + r.m_VariantName + ")");
            Line(out, "    monsters %u total %u:%s", unsigned(lid), unsigned(entry.m_Total), records.c_str());
        }
    }
    return out;
}
