#pragma once
// What the dungeon objects read of the game and the level around them: the
// current character and its cards by id, the balance values, the actions
// of the key table and the pad, the cursor shapes, turning the hero, the
// pad's hold ring, and the easing curves several objects share. Every reader
// answers a neutral value while the game root, the character or the level is
// missing.

#include "engine/core/root/color.h"
#include "engine/core/root/point.h"
#include "game/app/character/kry_card_interface.h"
#include "game/dungeon/kry_dung_ifaces.h"

class KryCharacter;
class KryDungeon;
class KryDungeonBase;
class KryDungObj;
class KryFlexiGame;
class KryvaneGame;

#include <map>
#include <memory>
#include <vector>

namespace Vek {
class DataMatrix;
class ObjectSerializator;
class EffectInstanceBase;
class Texture;
}  // namespace Vek

namespace KryObj {

KryvaneGame* Game();
KryCharacter* Character();
KryFlexiGame* OpenGame();
// The game level, or null for another dungeon.
KryDungeon* Level(KryDungeonBase* dungeon);

// ---- balance values (column "Value"; 0 without the table or the row)
f32 Global(const char* row);
f32 DungeonGlobal(const char* row);
// A cell of a table by row label and column; 0 for a missing cell.
f32 TableCell(Vek::DataMatrix* table, const char* row, const char* column);

// ---- the character's cards by id
IKryCard* Card(u32 id);
// The card when it is of the class (or derives from it); null otherwise.
IKryCard* CardOfClass(u32 id, const char* className);
// The current variant's State: 2..4 card levels 1..3; 0 without a variant.
u8 CardState(IKryCard* card);
// State - 2, clamped to 0..2.
u32 CardLevelIndex(IKryCard* card);
// Slotted (slot not negative) and not disabled.
bool IsCardReady(IKryCard* card);
bool IsCardSlotted(IKryCard* card);
// A cell of the card's row of the cards table.
f32 CardCell(IKryCard* card, const char* column);
// The cards table's cell of a card id.
f32 CardIdCell(u32 id, const char* column);
// The trigger effect of the card's lower-bar widget plays again.
void FlashCard(IKryCard* card);
// That trigger effect stops.
void StopCardFlash(IKryCard* card);
// A swing's damage with the whetstone: 1 + its bonus ("var2" + "var3" x its
// level index) while it is active at level 1..3 and not disabled, else 1.
// Then a whetstone holding a parameter of kind 119 adds the flag.
u16 WhetstoneDamage(u32& flags, u32 flag);

// ---- input
bool ActionPressed(u32 action);
bool ActionHeld(u32 action);
bool HoldPositionActive();
// Game action 0 or 2 pressed this frame.
bool IsUsePressed();
// The pad's act button pressed this frame (or held), engine input not
// blocked and no pad-driven cursor.
bool IsPadUsePressed();
bool IsPadUseHeld();
// The hover or the pad's selection of the level is the object.
bool IsHovered(KryDungeonBase* dungeon, const KryDungObj* obj);
bool IsPadSelected(KryDungeonBase* dungeon, const KryDungObj* obj);
// The rest of the frame's input is consumed.
void ConsumeInput();
bool IsInputBlocked();
// The pad is the active device without a pad-driven cursor.
bool PadWithoutCursor();
// The mouse-cursor shape of the application (103 barrel, 104 chest,
// fountain and drops, 105 stairs, 106 door).
void SetCursor(s32 sprite);

// ---- the hero
KryDungObj* Hero(KryDungeonBase* dungeon);
KryIPlayer* HeroPart(KryDungeonBase* dungeon);
// The hero turns to face the point (not in cinematic mode).
void TurnHeroTo(KryDungeonBase* dungeon, f32 x, f32 y);
// The hero stands within the squared distance of the point.
bool HeroWithin(KryDungeonBase* dungeon, f32 x, f32 y, f32 distanceSq);
// The hero is in action state 3 with the sub-state.
bool HeroInAction(KryDungeonBase* dungeon, u16 kind);

// ---- drawing
// The hold progress ring (radii 20 and 25, white at alpha 128) at a screen
// point and the pad glyph of game action 1 there.
void DrawHoldRing(KryDungeonBase* dungeon, f32 x, f32 y, f32 progress);
void DrawPadGlyph(KryDungeonBase* dungeon, f32 x, f32 y);
// The string-table text of a key.
VekString Text(const char* key);
// Game action 9 is held (by its raw key) or the highlight toggle is on: the
// pick-ups show their labels.
bool LabelsShown();
// A pick-up's label: the text at scale 1.2 in font 8 of the game drawer on a
// black box, centred above the world point, 30 units higher.
void DrawPickUpLabel(KryDungeonBase* dungeon, f32 x, f32 y, const VekString& text);
// A floating text at the object (font 8), added to the level.
void FloatText(KryDungeonBase* dungeon, f32 x, f32 y, const VekString& text, Vek::Color color, f32 rise,
               f32 duration);
// Plays a sound once through the sound manager when audio is there.
void PlaySound(const char* file, f32 gain = 1.0f, f32 pitch = 1.0f);

// ---- records
// A reference to another level object in a record (resolved after the
// level has loaded); false when the record has no room left for it.
bool SerializeRef(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon, Vek::WeakPtr<KryDungObj>& slot);
// A resource name of a record may only name an entry of the packages: no
// "..", no absolute path, no drive.
bool IsPackageEntryName(const VekString& name);

// ---- effects
// An owned instance of the effect file, or null when it cannot be loaded.
std::unique_ptr<Vek::EffectInstanceBase> MakeEffect(const char* name);
// Advances the instance by dt times its effect's speed at the point.
void StepEffect(Vek::EffectInstanceBase* effect, f32 dt, f32 x, f32 y);
// Finished: its stop bit set and no live particles.
bool IsEffectDone(const Vek::EffectInstanceBase* effect);
// A ring shockwave (kind, size index, ring flags, damage, side, delay,
// radius and speed additions, knock distance) at the point, tracking the
// object when given, added to the level; the wave, or null.
KryDungObj* AddRingShockwave(KryDungeonBase* dungeon, u8 kind, u8 sizeIndex, u32 ringFlags, f32 damage, u8 side,
                             f32 delay, f32 radiusAdd, f32 speedAdd, f32 knockDistance, f32 x, f32 y,
                             KryDungObj* tracked = nullptr);
// The live monsters within the radius of the point, less the excluded one,
// the dead and those in state 11.
std::vector<KryDungObj*> NearbyMonsters(KryDungeonBase* dungeon, f32 x, f32 y, f32 radius, KryDungObj* excluded);
// The ticks of a new fire: "fire_ticks_min" + a draw below the span + 1.
s32 FireTicks();

// ---- curves
// 0.5 t^2 for t below 1, else -0.5 ((t - 1)(t - 3) - 1), over t in [0, 2].
f32 EaseInOut2(f32 t);
// The back-out ease 1 + (t - 1)^2 (2.70158 (t - 1) + 1.70158).
f32 EaseOutBack(f32 t);
// 128 + trunc(127 x EaseInOut2(2 x fade)), the grey of a highlighted prop.
u8 HighlightGrey(f32 fade);

// A key of the map drawn by its weight (total: the sum of the weights) with
// the shared generator: the first whose running sum reaches a uniform draw
// below the total; the last key when rounding leaves none.
s32 DrawWeighted(const std::map<s32, f32>& weights, f32 total);

// A tempered word of the engine's shared generator.
u32 Draw();
// A uniform float in [0, 1) of the shared generator.
f32 Draw01();

}  // namespace KryObj
