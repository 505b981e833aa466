#pragma once
// What the hero reads of the game: the game root with its balance values and
// tables, the current character with its cards, the action key table, sounds
// and the level it stands in. Every reader answers a neutral value while the
// game root or the character is missing.

#include "engine/core/root/point.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/kryvane_game.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/dungeon/kry_dung_ifaces.h"

namespace Vek {
class Texture;
}

class KryCharacter;
class KryDungeon;
class KryDungeonBase;
class KryDungObj;

namespace KryHero {

KryvaneGame* Game();
KryCharacter* Character();
// 0 warrior, 1 rogue, 2 mage; 0 without a character.
u8 Class();
u8 Difficulty();
u8 Level();
// 0 up to level 9, 1 for 10..19, 2 for 20..34, 3 from 35.
u8 LevelTier(u8 level);

// ---- balance values
struct Balance {
    f32 m_BaseMoveSpeed, m_SlowSpeed, m_MoveSmoothing, m_AutoAttackTime, m_ActionTime;
    f32 m_IceSlowTime, m_IceSlowPerc, m_IceSlowResistTime, m_IceFreezeResistTime;
    s32 m_FireTicksMin, m_FireTicksMax;
};
Balance Values();
// A row of the globals table, column "Value" (0 without the table).
f32 Global(const char* row);
// A row of the dungeon globals, column "Value".
f32 DungeonGlobal(const char* row);
// A status chance of the freeplay globals (column 1, whole percent).
s32 FreeplayChance(const char* row);
// The game's per-difficulty multiplier of the row (its index in the game's
// list) for the character's difficulty.
f32 DifficultyMultiplier(const char* row);

// ---- cards: the character's card of an id
IKryCard* Card(u32 id);
// The current variant's state: 2..4 card levels 1..3; 0 without a variant.
u8 CardState(u32 id);
// Slotted (its slot byte not negative).
bool IsCardSlotted(u32 id);
// Slotted and not disabled.
bool IsCardReady(u32 id);
// Ready and in its active phase.
bool IsCardActive(u32 id);
// The level index of a parameter kind of the current variant, -1 without one.
s32 CardParam(u32 id, u32 kind);
// The level index of the current variant (state - 2, clamped to 0..2).
u32 CardLevelIndex(u32 id);
// A cell of the card's row of the cards table; 0 for a missing cell.
f32 CardCell(u32 id, const char* column);
// The card's per-level value: V0 + i x V1 for level index i.
f32 CardLevelValue(u32 id, const char* v0, const char* v1);
void FlashCard(u32 id);
// The chance and the amount of its level that the passive card of the id
// holds; 0 without such a card.
f32 CardChance(u32 id);
f32 CardAmount(u32 id);

// ---- input
bool ActionHeld(u32 action);
bool ActionPressed(u32 action);
bool ActionReleased(u32 action);
bool HoldPosition();
bool ClickWalkAllowed();
// The bound key of action 2 is held and engine input is not blocked.
bool AttackKeyHeld();
Vek::Point2D_f32 CursorScreen();
bool CursorInView(KryDungeonBase* dungeon);

// ---- sounds
// A sound file through the sound manager, when audio is there.
void PlaySound(const char* file, f32 gain = 1.0f, f32 pitch = 1.0f, f32 delay = 0.0f);
// A streamed jingle, once.
void PlayJingle(const char* file);

// ---- level
f32 SlowTimeFactor();
bool TouchesFire(KryDungeonBase* dungeon, KryDungObj* obj);
// The weak handle's object when it lives, else null.
template <class T>
T* Live(const Vek::WeakPtr<T>& handle) {
    return handle.Get();
}
bool IsLiveMonster(KryDungObj* obj);
// Monster state 0..5, or 7 without flag 0x40000, and flag 0x1000 clear.
bool IsTargetable(KryDungObj* obj);
u32 MonsterFlags(KryDungObj* obj);
KryMonsterState MonsterState(KryDungObj* obj);
// The monster's type family (0 without type data).
u8 MonsterFamily(KryDungObj* obj);
f32 DistSq(f32 ax, f32 ay, f32 bx, f32 by);
Vek::Point2D_f32 Unit(f32 x, f32 y);
// A new dungeon object of the class, added to the level (its reference for
// the caller), or null.
Vek::RefPtr<KryDungObj> Make(const char* className);
// A floating text that rises at the object.
void FloatText(KryDungeonBase* dungeon, KryDungObj* at, const VekString& text, u32 color, f32 size, f32 time);
// The text of a string-table key.
VekString Text(const char* key);
// A sprite's rectangle with its hot spot at (x, y), scaled, drawn to a share
// of its width (from the left) and of its height (from the bottom).
void DrawSpriteFill(Vek::Texture* texture, u32 sprite, f32 x, f32 y, f32 scale, f32 fillX, f32 fillY, u32 color);

}  // namespace KryHero
