/*
 * Gives the card classes null-tolerant access to the game's tables, texts and running dungeon, and
 * keeps no state of its own. The table readers rest on ReadInt and ReadFloat, which write their
 * output when the cell exists and leave it alone otherwise, so a caller sets its default first.
 * For a tooltip row, a key goes through Text, then Format, then AddInfoLine. The dungeon helpers
 * lead from Dungeon to Player to LiveTarget and hand null on, so outside a dungeon the questions
 * about the player or target answer false or null.
 */
#include "game/cards/kry_card_util.h"

#include "game/creatures/monsters/kry_monster_obj.h"

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/resources/string_table.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/gui/base/tooltip.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace KryCards {

// Null while no game object exists. The table getters pass that null on, and the cell readers take
// a null table as a missing cell.
KryvaneGame* Game() { return KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr; }

Vek::DataMatrix* CardsTable() {
    KryvaneGame* game = Game();
    return game ? game->m_CardsTable.Get() : nullptr;
}

Vek::DataMatrix* LegendsTable() {
    KryvaneGame* game = Game();
    return game ? game->m_LegendsTable.Get() : nullptr;
}

std::string IdText(s32 id) { return std::to_string(id); }

bool ReadInt(Vek::DataMatrix* table, s32 row, const char* column, s32& value) {
    // A null table or a negative row leaves col at -1, and the test of col comes first in the next
    // condition, so the table is not touched in that case.
    const s32 col = table && row >= 0 ? table->GetCol(column) : -1;
    if (col < 0 || row >= table->GetRowCount() || table->IsCellEmpty(row, col)) return false;
    value = table->GetInt(row, col);
    return true;
}

bool ReadFloat(Vek::DataMatrix* table, s32 row, const char* column, f32& value) {
    const s32 col = table && row >= 0 ? table->GetCol(column) : -1;
    if (col < 0 || row >= table->GetRowCount() || table->IsCellEmpty(row, col)) return false;
    value = table->GetFloat(row, col);
    return true;
}

bool ReadChance(Vek::DataMatrix* table, s32 row, const char* column, f32& value, const char* operation) {
    f32 read = 0;
    if (!ReadFloat(table, row, column, read)) return false;
    // Written as a negated range test so that NaN is caught too, since it fails both comparisons.
    // NaN needs its own answer of 0 because std::clamp would hand it back unchanged; 1.5 is kept
    // as 1 and -0.2 as 0.
    if (!(read >= 0.0f && read <= 1.0f)) {
        const f32 kept = std::isnan(read) ? 0.0f : std::clamp(read, 0.0f, 1.0f);
        Vek::Log(Vek::kLogWarning, "%s -> the cell \"%s\" of row %d holds %g, which is no chance; read as %g",
                 operation, column, row, f64(read), f64(kept));
        read = kept;
    }
    value = read;
    return true;
}

void ReadLevelBytes(Vek::DataMatrix* table, s32 row, const char* format, u8 out[3]) {
    for (u32 i = 0; i < 3; ++i) {
        char column[32];
        // Column numbers start at 1 while out starts at 0: "L%u Cost" reads "L1 Cost" into out[0].
        // The format must take exactly one unsigned number.
        std::snprintf(column, sizeof column, format, i + 1);
        s32 value = 0;
        if (ReadInt(table, row, column, value)) out[i] = u8(value);
    }
}

namespace {

// Rows are found by the decimal id as text, so card 55 is row "55". Without a table the row is -1,
// which the cell readers treat as missing.
s32 CardRow(Vek::DataMatrix* cards, u32 id) { return cards ? cards->GetRow(IdText(s32(id)), true) : -1; }

}  // namespace

namespace {
const char* const kLevelColumns[3] = {"var0", "var1", "var2"};
}  // namespace

void ReadLevelInts(Vek::DataMatrix* table, s32 row, s32 out[3], s32 lo, s32 hi) {
    // The limits apply to a value that was read; a default left by a missing cell is not clamped.
    // std::clamp requires lo to be no greater than hi.
    for (u32 i = 0; i < 3; ++i)
        if (ReadInt(table, row, kLevelColumns[i], out[i])) out[i] = std::clamp(out[i], lo, hi);
}

void ReadLevelFloats(Vek::DataMatrix* table, s32 row, f32 out[3], f32 lo, f32 hi) {
    for (u32 i = 0; i < 3; ++i)
        if (ReadFloat(table, row, kLevelColumns[i], out[i])) out[i] = std::clamp(out[i], lo, hi);
}

s32 CardInt(u32 id, const char* column) {
    // A missing table, row or cell gives 0, which the caller cannot tell from a cell that holds 0.
    Vek::DataMatrix* cards = CardsTable();
    s32 v = 0;
    ReadInt(cards, CardRow(cards, id), column, v);
    return v;
}

f32 CardFloat(u32 id, const char* column) {
    Vek::DataMatrix* cards = CardsTable();
    f32 v = 0;
    ReadFloat(cards, CardRow(cards, id), column, v);
    return v;
}

std::string CardText(u32 id, const char* column) {
    Vek::DataMatrix* cards = CardsTable();
    const s32 row = CardRow(cards, id), col = cards && row >= 0 ? cards->GetCol(column) : -1;
    // The type is checked before the string is read, so a numeric cell gives an empty text.
    if (col < 0 || cards->IsCellEmpty(row, col) || !cards->IsCellOfType(row, col, Vek::DataMatrix::kCellText))
        return std::string();
    return cards->GetString(row, col);
}

VekString Text(const std::string& key) { return Vek::Root::Get()->GetString(VekString(key)); }

bool HasText(const std::string& key) { return Vek::Root::Get()->HasString(VekString(key)); }

// Null means no argument, while "" is an argument that is empty. A text with two places needs both
// passed, and a null a1 beside a given a2 is filled in as empty.
VekString Format(const VekString& text, const char* a1, const char* a2) {
    // The formatter's result lives in one shared buffer: it is copied at once.
    if (a2) return VekString(Vek::FormatText(text, 2, std::string_view(a1 ? a1 : ""), std::string_view(a2)));
    if (a1) return VekString(Vek::FormatText(text, 1, std::string_view(a1)));
    return VekString(Vek::FormatText(text, 0));
}

std::string Printf(const char* format, ...) {
    // A longer result is cut to 511 characters; vsnprintf still ends it with a zero.
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

void AddInfoLine(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, const VekString& text, s32 flags) {
    if (tooltip) tooltip->AddText(text.c_str(), 8, flags, Vek::Color(252, 218, 146, 255), icons, 5, 0, 0, 0, 1.0f);
}

void AddRefusalLine(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, const VekString& text, Vek::Color colour) {
    if (tooltip) tooltip->AddText(text.c_str(), 0, 22, colour, icons, 0, 0, 0, 0, 1.2f);
}

void PlaySound(const char* file) { KryHero::PlaySound(file, 1.0f, 1.0f); }

KryDungeonBase* Dungeon() { return KryDungeonBase::GetCurrent(); }

KryPlayerObj* Player(KryDungeonBase* dungeon) {
    return dungeon ? Vek::VekCast<KryPlayerObj>(dungeon->GetPlayerObj()) : nullptr;
}

void ApplyPlayerState(KryPlayerObj* player, const char* state) {
    Vek::HierHierarchyInstance* inst = player ? player->m_HierInst : nullptr;
    if (Vek::HierHierarchy* h = inst ? inst->GetHierarchy() : nullptr) h->ApplyState(inst, state, 0.3f);
}

void ShootMissileRing(KryDungeonBase* dungeon, KryPlayerObj* player, u32 n, u8 kind, s32 damage) {
    if (!dungeon || !player) return;
    for (u32 i = 0; i < n; ++i) {
        // With n = 4 the angles are 0, 90, 180 and 270 degrees, and the directions (0, 1), (-1,
        // 0), (0, -1) and (1, 0). The division by n sits inside the loop, so n = 0 shoots nothing
        // and does not divide by zero.
        const f32 a = 6.28318531f / f32(n) * f32(i);
        const Vek::Point2D_f32 d{-std::sin(a), std::cos(a)};
        Vek::RefPtr<KryDungObj> obj = KryCreateDungObj(KryClassName::kMissile);
        KryIMissile* missile = KryAs<KryIMissile>(obj.Get());
        if (!missile) return;
        const Vek::Point2D_f32 start{player->m_X + d.m_X * player->m_Radius, player->m_Y + d.m_Y * player->m_Radius};
        // The damage travels as a signed byte, so it is held to 0..127 first; 200 would otherwise
        // turn into -56.
        missile->Launch(player, kind, s8(std::clamp(damage, 0, 127)), true, 0, 0, 1.0f, false, start, d);
        // The seek point lies far out on the missile's own line from the hero, so seeking it does
        // not bend the path.
        missile->SetSeekPoint(0.2f, {player->m_X + d.m_X * 1000.0f, player->m_Y + d.m_Y * 1000.0f});
        missile->SetMissileFlags(0x4, 0);
        dungeon->AddObject(obj.Get(), false);
    }
}

KryDungObj* LiveTarget(KryPlayerObj* player) {
    KryDungObj* target = player ? player->m_Target.Get() : nullptr;
    return target && !target->IsDead() ? target : nullptr;
}

bool PlayerInSpellPosition() {
    KryPlayerObj* player = Player(Dungeon());
    return player && player->IsInSpellPosition();
}

void ClearUseFlags(KryUsableCard* card) { card->m_NeedsTarget = card->m_CastMover = 0; }

void AddFxToPlayer(const char* effect) {
    KryDungeonBase* dungeon = Dungeon();
    // Player gives null for a null dungeon, so a player found here means the dungeon pointer can
    // be used.
    if (KryPlayerObj* player = Player(dungeon)) dungeon->AddFxToObj(effect, player, true, true);
}

}  // namespace KryCards

bool KryCards::StrikableTarget() {
    KryDungObj* target = LiveTarget(Player(Dungeon()));
    if (!target) return false;
    auto* monster = Vek::VekCast<KryMonsterObj>(target);
    // A living target that is not a monster passes; a monster passes while its state is below 5.
    return !monster || monster->m_State < 5;
}
