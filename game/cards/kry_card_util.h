#pragma once
// What the card classes share: the game's tables, row cells, texts, sounds
// and the player of a running dungeon.

#include "engine/core/root/color.h"
#include "engine/core/types.h"

#include <string>

namespace Vek {
class DataMatrix;
class SpriteInfoArray;
class ToolTip;
}  // namespace Vek

class KryCharacter;
class KryDungeon;
class KryDungeonBase;
class KryPlayerObj;
class KryDungObj;
class KryUsableCard;
class KryvaneGame;

namespace KryCards {

KryvaneGame* Game();
Vek::DataMatrix* CardsTable();
Vek::DataMatrix* LegendsTable();
std::string IdText(s32 id);

// A cell of the row when the table has the column and the cell is not
// empty; the value is left as it was otherwise.
bool ReadInt(Vek::DataMatrix* table, s32 row, const char* column, s32& value);
bool ReadFloat(Vek::DataMatrix* table, s32 row, const char* column, f32& value);
// A cell that holds a chance: a value outside [0, 1] is logged as a warning
// naming the operation and kept within it.
bool ReadChance(Vek::DataMatrix* table, s32 row, const char* column, f32& value, const char* operation);
// The three cells of a per-level column ("L%u Cost" for levels 1 to 3) as
// bytes; a missing cell leaves its byte.
void ReadLevelBytes(Vek::DataMatrix* table, s32 row, const char* format, u8 out[3]);
// The cells "var0" to "var2" of the row (one a level), each kept within
// [lo, hi]; a missing cell leaves its entry.
void ReadLevelInts(Vek::DataMatrix* table, s32 row, s32 out[3], s32 lo, s32 hi);
void ReadLevelFloats(Vek::DataMatrix* table, s32 row, f32 out[3], f32 lo, f32 hi);
// A cell of the card row of the id ("var0" and so on); 0 when missing.
s32 CardInt(u32 id, const char* column);
f32 CardFloat(u32 id, const char* column);
// The text of the row's cell; empty when missing or not a text.
std::string CardText(u32 id, const char* column);

// The current language's text of the key (added as "String not found:"
// when missing), and whether the table holds it (without adding it).
VekString Text(const std::string& key);
bool HasText(const std::string& key);
// The text formatted with its arguments, copied out of the shared buffer.
VekString Format(const VekString& text, const char* a1 = nullptr, const char* a2 = nullptr);
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// One tooltip line in the info style (font 8, pale gold, left margin 5).
void AddInfoLine(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, const VekString& text, s32 flags);
// A refusal line (font 0, flags 22, the colour, spacing 1.2).
void AddRefusalLine(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, const VekString& text, Vek::Color colour);

void PlaySound(const char* file);

// The running dungeon and its player object, or null.
KryDungeonBase* Dungeon();
KryPlayerObj* Player(KryDungeonBase* dungeon);
// An effect file added to the player, following it.
void AddFxToPlayer(const char* effect);
// A state of the player's hierarchy, blended in over 0.3 s.
void ApplyPlayerState(KryPlayerObj* player, const char* state);
// A ring of n missiles of the kind and damage shot from the hero outwards,
// missile i along (-sin a, cos a) with a = 2 pi / n x i.
void ShootMissileRing(KryDungeonBase* dungeon, KryPlayerObj* player, u32 n, u8 kind, s32 damage);
// The player's target while it lives, or null.
KryDungObj* LiveTarget(KryPlayerObj* player);
// The player's target lives and is not casting (state below 5).
bool StrikableTarget();
// The running dungeon's player stands, walks or swings.
bool PlayerInSpellPosition();
// The use flags of a card made by name wait for its row.
void ClearUseFlags(KryUsableCard* card);

}  // namespace KryCards
