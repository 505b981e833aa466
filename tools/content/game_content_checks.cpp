/*
 * Reads the staged entries of a package back and checks that what they name can be found: files,
 * sprites, texts, monster types and sounds. A check looks at the package's entry list first and
 * passes when the table, pictures or string file it judges is not part of the package; the sound
 * check is the exception and always expects its files. StagedTable and ReadStagedSheet load the
 * staged bytes into the engine's own table and texture objects, so the entries must have been
 * written to the stage before. Problems go through Context::Error, whose false result lands in a
 * local flag, so one run can report many of them.
 */
#include "tools/content/game_content_checks.h"

#include "engine/core/files/vector_file.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/root.h"
#include "game/cards/kry_card_params.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/creatures/monsters/kry_monster_casting_obj.h"
#include "game/creatures/monsters/kry_monster_type_data.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "tools/content/texture_source.h"
#include "tools/content/translation_source.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

namespace VekContent {

// Scans the whole entry list on each call, so the cost of a check grows with its lookups times the
// number of entries.
bool IsPackageEntry(const Context& ctx, const VekString& entry) {
    const auto& entries = ctx.Entries();
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

// Existence is tested by opening the file through the engine's root; the RefPtr lets the file go
// again on return.
bool IsMountedFile(const VekString& path) {
    Vek::RefPtr<Vek::File> file(Vek::Root::Get()->OpenFile(path, true));
    return file.Get() != nullptr;
}

// Tells only that the sprite table has an entry; the sprite may still be fully transparent, which
// is what Shows finds out. Without a loaded texture the answer is false.
bool StagedSheet::Has(u32 n) const { return m_Texture && m_Texture->GetSprite(n); }

// Looks for one pixel whose alpha, the top byte, is above 16: 0x11FFFFFF counts as visible,
// 0x10FFFFFF does not. A number without a sprite gives an empty picture and so false.
bool StagedSheet::Shows(u32 n) const {
    const Canvas picture = Picture(n);
    for (s32 y = 0; y < picture.Height(); ++y)
        for (s32 x = 0; x < picture.Width(); ++x)
            if ((picture.At(x, y) >> 24) > 16) return true;
    return false;
}

Canvas StagedSheet::Picture(u32 n) const {
    const Vek::SpriteEntry* e = m_Texture ? m_Texture->GetSprite(n) : nullptr;
    if (!e) return Canvas();
    // The sprite table holds the corner as a fraction of the atlas, so it is scaled back and
    // rounded to a whole pixel: 0.25 of a 512 pixel wide atlas is x 128. Cutting off instead could
    // land one pixel too low when the product comes out as 127.99.
    const s32 x0 = s32(std::lround(e->m_LeftU * f32(m_Atlas.Width())));
    const s32 y0 = s32(std::lround(e->m_TopV * f32(m_Atlas.Height())));
    Canvas picture(s32(e->Width()), s32(e->Height()));
    for (s32 j = 0; j < picture.Height(); ++j)
        for (s32 i = 0; i < picture.Width(); ++i) {
            const s32 x = x0 + i, y = y0 + j;
            // A sprite that reaches over the atlas edge is copied as far as the atlas goes: with
            // x0 = 500, a width of 20 and an atlas of 512, columns 12 to 19 are left as the new
            // canvas had them.
            if (x >= 0 && y >= 0 && x < m_Atlas.Width() && y < m_Atlas.Height()) picture.Set(i, j, m_Atlas.At(x, y));
        }
    return picture;
}

// The sheet is rebuilt from two staged entries, the image and its sprite table, which has the
// image entry's name with "_ex" added. Use `out` only after a true result.
bool ReadStagedSheet(Context& ctx, const VekString& sheet, StagedSheet& out) {
    out.m_Atlas = Canvas::Decode(ctx.ReadPath(ctx.StagePath(ImageEntryOf(sheet))));
    const std::string table = ctx.ReadPath(ctx.StagePath(ImageEntryOf(sheet) + "_ex"));
    if (out.m_Atlas.Empty() || table.empty()) return ctx.Error(sheet, "its picture or sprite table cannot be read back");
    out.m_Texture = new Vek::Texture(sheet);
    // The atlas size is set on the texture before its sprite table is loaded, and is taken from
    // the decoded picture, the same size Picture later scales the corners by.
    out.m_Texture->SetSpriteSpace(u32(out.m_Atlas.Width()), u32(out.m_Atlas.Height()));
    out.m_Texture->ResetSprites(out.m_Atlas.Width(), out.m_Atlas.Height());
    Vek::RefPtr<Vek::VectorFile> file(new Vek::VectorFile);
    file->m_Data.assign(table.begin(), table.end());
    if (!out.m_Texture->LoadTextureExData(file.Get())) {
        // Dropping the texture makes Has and Shows answer false for this sheet, instead of working
        // with a half-read table.
        out.m_Texture = nullptr;
        return ctx.Error(sheet, "its sprite table does not load");
    }
    return true;
}

namespace {

// The order matters: CheckMonsterSkills takes the known monster types from the first table, and
// CheckBossNames takes the second as the boss table.
const char* const kMonsterTables[] = {"data\\kryvane_monsters.csv", "data\\kryvane_bosses.csv"};

// Does not ask whether the package has the table; callers test IsPackageEntry first.
Vek::RefPtr<Vek::DataMatrix> StagedTable(Context& ctx, const VekString& table) {
    Vek::RefPtr<Vek::DataMatrix> rows(new Vek::DataMatrix(table));
    const std::string bytes = ctx.ReadPath(ctx.StagePath(table));
    Vek::RefPtr<Vek::VectorFile> file(new Vek::VectorFile);
    file->m_Data.assign(bytes.begin(), bytes.end());
    rows->Load(file.Get());
    return rows;
}

// A missing column (a negative index) and an empty cell both read as "", so a failed column lookup
// can be passed straight in.
std::string CellText(Vek::DataMatrix* rows, s32 row, s32 col) {
    return col < 0 || rows->IsCellEmpty(row, col) ? "" : rows->GetString(row, col);
}

// A table the package has made, else one of the packages mounted; null when neither has it.
Vek::RefPtr<Vek::DataMatrix> MadeOrMountedTable(Context& ctx, const VekString& table) {
    // The staged copy goes first, so a table made by this build is judged by its new rows and not
    // by those of a mounted package.
    if (IsPackageEntry(ctx, table)) return StagedTable(ctx, table);
    Vek::RefPtr<Vek::File> file(Vek::Root::Get()->OpenFile(table, false));
    if (!file) return nullptr;
    Vek::RefPtr<Vek::DataMatrix> rows(new Vek::DataMatrix(table));
    rows->Load(file.Get());
    return rows;
}

// The legendary parameter an entry of a card's "legends" cell makes
// ("KryCardUniversalParam-<kind>" or a legend's own class); null for any other.
Vek::RefPtr<KryCardBaseParam> LegendOfEntry(const std::string& entry) {
    // "KryCardUniversalParam-12" has its dash at 21, so the name is the first 21 characters and
    // the kind is 12. The kind must be digits only, four at most (the dash and four digits make
    // 5), which keeps std::stoi from throwing. Without a dash, the name is the whole entry.
    const size_t dash = entry.find('-');
    const std::string name = entry.substr(0, dash);
    if (name == "KryCardUniversalParam" && dash != std::string::npos && dash + 1 < entry.size() &&
        entry.find_first_not_of("0123456789", dash + 1) == std::string::npos && entry.size() - dash <= 5)
        return Vek::RefPtr<KryCardBaseParam>(new KryCardUniversalParam("legend", std::stoi(entry.substr(dash + 1))));
    // Only the universal parameter takes a number: a legend's own class name followed by a dash
    // and anything else is refused here.
    if (dash != std::string::npos) return nullptr;
    if (name == "KryCardParamPortalHaggle") return Vek::RefPtr<KryCardBaseParam>(new KryCardParamPortalHaggle("legend"));
    if (name == "KryCardParamRobeArtemis") return Vek::RefPtr<KryCardBaseParam>(new KryCardParamRobeArtemis("legend"));
    return nullptr;
}

}  // namespace

namespace {

// Every cell of a column of a table the package holds names an entry of the
// package or a mounted file; an empty cell fails only where `what` is set
// ("names no <what>").
bool CheckTableNamesFiles(Context& ctx, const VekString& table, const char* column, const char* what) {
    if (!IsPackageEntry(ctx, table)) return true;
    Vek::RefPtr<Vek::DataMatrix> rows = StagedTable(ctx, table);
    const s32 col = rows->GetCol(column);
    if (col < 0) return ctx.Error(table, std::string("has no column ") + column);
    bool ok = true;
    // Row 0 holds the column names, so the data starts at row 1, as in the other checks.
    for (s32 row = 1; row < rows->GetRowCount(); ++row) {
        const std::string path = CellText(rows.Get(), row, col);
        const std::string where = table + ", row " + CellText(rows.Get(), row, 0) + ", column " + column;
        if (path.empty()) {
            if (what) ok = ctx.Error(where, std::string("names no ") + what);
        } else if (!IsPackageEntry(ctx, path) && !IsMountedFile(path)) {
            ok = ctx.Error(where, "names " + path + ", which does not exist");
        }
    }
    return ok;
}

}  // namespace

bool CheckMonsterHierarchies(Context& ctx) {
    bool ok = true;
    // The call stands before `&& ok`, so the second table is still checked after the first has
    // failed.
    for (const VekString table : kMonsterTables) ok = CheckTableNamesFiles(ctx, table, "hier", "hierarchy") && ok;
    return ok;
}

bool CheckGossipFiles(Context& ctx) {
    const VekString table = "data\\kryvane_gossip.csv";
    if (!IsPackageEntry(ctx, table)) return true;
    // Passing no `what` lets a gossip have an empty image cell; one that is filled must name an
    // existing file.
    bool ok = CheckTableNamesFiles(ctx, table, "image", nullptr);
    Vek::RefPtr<Vek::DataMatrix> rows = StagedTable(ctx, table);
    const s32 audio = rows->GetCol("audio"), family = rows->GetCol("mst_family");
    if (audio < 0 || family < 0) return ctx.Error(table, "has no column audio or mst_family");
    for (s32 row = 1; row < rows->GetRowCount(); ++row) {
        const std::string voice = CellText(rows.Get(), row, audio);
        const std::string where = table + ", row " + CellText(rows.Get(), row, 0) + ", column audio";
        // At least five characters means a name in front of the ".ogg", and makes the subtraction
        // in the compare safe.
        if (voice.size() < 5 || voice.compare(voice.size() - 4, 4, ".ogg") != 0) {
            ok = ctx.Error(where, "names no voice (\".ogg\")");
            continue;
        }
        // The first paragraph's voice ("x_0.ogg"), and a bestiary gossip's whole one.
        std::vector<std::string> needed{voice.substr(0, voice.size() - 4) + "_0.ogg"};
        // The file the cell itself names is needed only when mst_family is above 0; for other rows
        // the "_0" file is enough, and the cell serves as a pattern for its name.
        if (!rows->IsCellEmpty(row, family) && rows->GetInt(row, family) > 0) needed.push_back(voice);
        for (const std::string& path : needed)
            if (!IsPackageEntry(ctx, path) && !IsMountedFile(path))
                ok = ctx.Error(where, "names " + path + ", which does not exist");
    }
    return ok;
}

// Two things are checked for each key in the skill columns: that the engine's skill list has it,
// and that the monsters it summons exist. Without the monster table in the package there are no
// types to compare with, so the check passes, even if the boss table is there.
bool CheckMonsterSkills(Context& ctx) {
    const VekString monsters = kMonsterTables[0];
    if (!IsPackageEntry(ctx, monsters)) return true;
    std::set<s32> types;
    {
        Vek::RefPtr<Vek::DataMatrix> rows = StagedTable(ctx, monsters);
        // Rows whose first cell is not an integer define no type and are left out.
        for (s32 row = 1; row < rows->GetRowCount(); ++row)
            if (rows->IsCellOfType(row, 0, Vek::DataMatrix::kCellInt)) types.insert(rows->GetInt(row, 0));
    }
    bool ok = true;
    for (const VekString table : kMonsterTables) {
        if (!IsPackageEntry(ctx, table)) continue;
        Vek::RefPtr<Vek::DataMatrix> rows = StagedTable(ctx, table);
        for (const char* column : {"skills", "on_trigger"}) {
            const s32 col = rows->GetCol(column);
            // A table that lacks the column is passed over without an error, because the loop then
            // never starts.
            for (s32 row = 1; col >= 0 && row < rows->GetRowCount(); ++row) {
                const std::string where = table + ", row " + CellText(rows.Get(), row, 0) + ", column " + column;
                std::stringstream keys(CellText(rows.Get(), row, col));
                // Keys are split at commas and not trimmed, so a blank after a comma becomes part
                // of the key and the skill is not found.
                for (std::string key; std::getline(keys, key, ',');) {
                    const auto* skill = std::find_if(std::begin(KryMonsterTypeData::kSkills),
                                                     std::end(KryMonsterTypeData::kSkills),
                                                     [&](const KryMonsterName& n) { return key == n.m_Name; });
                    if (skill == std::end(KryMonsterTypeData::kSkills)) {
                        ok = ctx.Error(where, "names the skill " + key + ", which no monster can cast");
                        continue;
                    }
                    // Skills of bosses are held to the same set, so whatever a boss summons needs
                    // a row in the monster table; a row in the boss table does not count.
                    for (s32 type : KryMonsterCastingObj::SummonedTypes(u8(skill->m_Value)))
                        if (!types.count(type))
                            ok = ctx.Error(where, "the skill " + key + " summons type " + std::to_string(type) +
                                                      ", which has no row in " + monsters);
                }
            }
        }
    }
    return ok;
}

// Two separate halves share one walk over the cards. Pictures are checked when the package holds
// both the card table and the icon sheet; texts when it holds the card string file, in which case
// the table may also come from a mounted package.
bool CheckCardFacesAndTexts(Context& ctx) {
    const VekString cards = "data\\kryvane_cards.csv", pictures = "textures\\kry_card_icons.tex";
    const VekString strings = "kry_demo_cards.utf8";
    const bool faces = IsPackageEntry(ctx, cards) && IsPackageEntry(ctx, pictures);
    const bool texts = IsPackageEntry(ctx, strings);
    if (!faces && !texts) return true;
    Vek::RefPtr<Vek::DataMatrix> rows = MadeOrMountedTable(ctx, cards);
    if (!rows) return true;
    StagedSheet sheet;
    if (faces && !ReadStagedSheet(ctx, pictures, sheet)) return false;
    // Keys of all string files in the package are pooled, so a text may stand in any of them. The
    // set must stay ordered for the prefix search further down.
    std::set<std::string> keys;
    for (const VekString& entry : ctx.Entries())
        if (texts && entry.size() > 5 && entry.compare(entry.size() - 5, 5, ".utf8") == 0)
            for (const std::string& key : StringFileKeys(ctx.ReadPath(ctx.StagePath(entry)))) keys.insert(key);
    bool ok = true;
    auto need = [&](const std::string& where, const std::string& key) {
        if (!keys.count(key)) ok = ctx.Error(where, "has no text " + key + " in the string files of this package");
    };
    // A table without the column names no legends (looked up quietly).
    s32 legendsCol = -1;
    // The header row is searched by hand; when no column matches, the index stays -1 and CellText
    // gives an empty legends cell for each card.
    for (s32 col = 0; col < rows->GetColCount(); ++col)
        if (rows->GetRowCount() > 0 && CellText(rows.Get(), 0, col) == "legends") legendsCol = col;
    for (s32 row = 1; row < rows->GetRowCount(); ++row) {
        const std::string id = CellText(rows.Get(), row, 0);
        const std::string where = cards + ", card " + id;
        if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) continue;
        // Sprites count from 1 and card ids from 0: card 0 shows sprite 1, card 41 sprite 42.
        const u32 sprite = u32(std::stoul(id)) + 1;
        if (faces && !sheet.Has(sprite))
            ok = ctx.Error(where, "has no picture: sprite " + std::to_string(sprite) + " of " + pictures + " is missing");
        else if (faces && !sheet.Shows(sprite))
            ok = ctx.Error(where, "has no picture: sprite " + std::to_string(sprite) + " of " + pictures + " shows nothing");
        if (!texts) continue;
        for (const char* part : {"short", "name", "full", "ttip_desc_core", "name_gg"})
            need(where, "crd_" + id + "_" + part);
        // The table's stand-in "ZALGO!" names no legend.
        const std::string cell = CellText(rows.Get(), row, legendsCol);
        std::stringstream legends(cell == "ZALGO!" ? "" : cell);
        for (std::string entry; std::getline(legends, entry, ',');) {
            Vek::RefPtr<KryCardBaseParam> legend = LegendOfEntry(entry);
            if (!legend) {
                ok = ctx.Error(where, "names the legend " + entry + ", which no class makes");
                continue;
            }
            const std::string at = where + ", legend " + std::to_string(legend->m_Kind);
            // A legend has one text for each of three modes; the legend object itself gives the
            // keys, so the check asks for the same names as the game class.
            for (s32 mode = 0; mode < 3; ++mode) need(at, legend->GetTextKey(mode));
            need(at, "crd_leg_" + std::to_string(legend->m_Kind) + "_desc_core");
            const std::string line = "crd_param_leg_" + std::to_string(legend->m_Kind) + "_";
            // Keys with the same beginning stand together in the ordered set, so the search starts
            // at the first one and stops where the beginning changes or a tooltip line is found.
            // For kind 5 the prefix is "crd_param_leg_5_"; its last underscore keeps out the keys
            // of kind 51. "crd_param_leg_5_tt" counts as well, as that underscore is also the one
            // of "_tt".
            auto found = keys.lower_bound(line);
            bool hasLine = false;
            for (; found != keys.end() && found->compare(0, line.size(), line) == 0 && !hasLine; ++found)
                hasLine = found->size() >= 3 && found->compare(found->size() - 3, 3, "_tt") == 0;
            if (!hasLine) ok = ctx.Error(at, "has no tooltip line " + line + "...tt in the string files of this package");
        }
    }
    // The words each magic property puts into a card's name, one for each
    // gender of the name, and its tooltip line.
    for (s32 kind = 0; texts && *KryCardMagicParam::GetTooltipKey(kind); ++kind) {
        const std::string where = "magic property " + std::to_string(kind);
        for (const char* gender : {"f", "m", "n"}) need(where, "crd_param_" + std::to_string(kind) + "_" + gender);
        need(where, KryCardMagicParam::GetTooltipKey(kind));
    }
    // The lines every card tooltip can show.
    for (const char* const* key = KryCardWidget::kTooltipKeys; texts && *key; ++key) need("card tooltips", *key);
    return ok;
}

// A boss with the id 12 needs the text "boss_12_name" in one of the package's string files. The
// boss table may be mounted from another package; if it is found nowhere, the check passes.
bool CheckBossNames(Context& ctx) {
    const VekString bosses = kMonsterTables[1], strings = "kry_demo_common.utf8";
    if (!IsPackageEntry(ctx, strings)) return true;
    Vek::RefPtr<Vek::DataMatrix> rows = MadeOrMountedTable(ctx, bosses);
    if (!rows) return true;
    std::set<std::string> keys;
    for (const VekString& entry : ctx.Entries())
        if (entry.size() > 5 && entry.compare(entry.size() - 5, 5, ".utf8") == 0)
            for (const std::string& key : StringFileKeys(ctx.ReadPath(ctx.StagePath(entry)))) keys.insert(key);
    bool ok = true;
    for (s32 row = 1; row < rows->GetRowCount(); ++row) {
        const std::string id = CellText(rows.Get(), row, 0);
        // Rows whose id is empty or not purely digits are skipped, as in the card check.
        if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) continue;
        if (!keys.count("boss_" + id + "_name"))
            ok = ctx.Error(bosses + ", boss " + id, "has no text boss_" + id + "_name in the string files of this package");
    }
    return ok;
}

bool CheckTutorialPictures(Context& ctx) {
    static constexpr const char kFolder[] = "textures\\tut\\";
    // sizeof also counts the closing zero, hence the minus one: 13 characters for this folder.
    constexpr size_t kFolderLength = sizeof kFolder - 1;
    std::vector<std::pair<VekString, Canvas>> seen;
    bool ok = true;
    for (const VekString& entry : ctx.Entries()) {
        if (entry.size() < kFolderLength + 4 || entry.compare(0, kFolderLength, kFolder) != 0 ||
            entry.compare(entry.size() - 4, 4, ".tex") != 0)
            continue;
        StagedSheet sheet;
        if (!ReadStagedSheet(ctx, entry, sheet)) {
            ok = false;
            continue;
        }
        // Blank pictures are turned away before the comparison, so two of them are reported as
        // blank and not as copies of each other.
        if (!sheet.Shows(1)) {
            ok = ctx.Error(entry, "shows no picture as its sprite 1");
            continue;
        }
        Canvas picture = sheet.Picture(1);
        // Compares the pixels of sprite 1 with every picture kept so far. A copy is not kept
        // itself, so a third copy is again reported against the first entry that showed the
        // picture.
        const auto same = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.second == picture; });
        if (same != seen.end())
            ok = ctx.Error(entry, "shows the same picture as " + same->first +
                                      ": each tutorial section has a picture of its own subject");
        else
            seen.emplace_back(entry, std::move(picture));
    }
    return ok;
}

// Groups the sound files the dungeon code lists by category and asks for at least one of each
// group in this package. Mounted files do not count here, unlike in the table checks.
bool CheckDungeonSoundSet(Context& ctx) {
    std::map<s32, std::vector<VekString>> files;
    KryDungeonBase::ForEachSoundFile([&](s32 category, u8, const VekString& path) { files[category].push_back(path); });
    bool ok = true;
    for (const auto& [category, paths] : files) {
        // One file is enough: a category listing two files passes when either is an entry, and
        // fails with both names in the message when neither is.
        if (std::any_of(paths.begin(), paths.end(), [&](const VekString& p) { return IsPackageEntry(ctx, p); })) continue;
        std::string names;
        for (const VekString& p : paths) names += " " + p;
        ok = ctx.Error("sound category " + std::to_string(category), "has no file; it plays one of" + names);
    }
    return ok;
}

}  // namespace VekContent
