/*
 * Gives the player code short free functions for the running game, the current character, balance
 * tables, cards, input, sound, monsters and drawing. Many of them start from Game() or
 * Character(), which look the object up afresh on each call, and return a neutral value such as 0,
 * 1, false or null when it is missing. The card functions build on Card(), and the table readers
 * check the row before they read a cell. Some work goes through one shared set of optional hooks,
 * which are tested before they are called.
 */
#include "game/creatures/player/player_game.h"

#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/root.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/sound_stream.h"
#include "game/app/character/kry_character.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/objects/kry_combat_objects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

// The static is built on the first call and returned by reference, so a hook set through it is
// seen by all later callers. Hooks may be null, so test each one before calling it.
KryPlayerHooks& KryGetPlayerHooks() {
    static KryPlayerHooks hooks;
    return hooks;
}

namespace KryHero {

namespace {

// A missing table or row reads as 0, which the caller cannot tell from a real 0 in the cell.
f32 CellValue(Vek::DataMatrix* table, const char* row, const char* column) {
    if (!table || table->GetRow(row, true) < 0) return 0.0f;
    return table->GetFloatByLabel(row, column);
}

}  // namespace

KryvaneGame* Game() { return KryvaneGame::Get(); }

KryCharacter* Character() {
    KryvaneGame* game = Game();
    return game ? game->m_CurrentCharacter : nullptr;
}

// The fallbacks differ without a character: class 0 here, but difficulty 1 and level 1 below.
u8 Class() {
    KryCharacter* c = Character();
    return c ? c->m_Class : 0;
}

u8 Difficulty() {
    KryCharacter* c = Character();
    return c ? c->m_Difficulty : 1;
}

u8 Level() {
    KryCharacter* c = Character();
    return c ? c->m_Level : 1;
}

// The limits belong to the upper tier: level 9 gives 0, 10 gives 1, 20 gives 2, 34 still gives 2
// and 35 gives 3.
u8 LevelTier(u8 level) {
    if (level < 10) return 0;
    if (level < 20) return 1;
    if (level < 35) return 2;
    return 3;
}

// Returns a copy of the cells as they are now, so a kept Balance does not follow later changes.
// Without a game all fields are zero. The cell pointers are followed unchecked and must be bound
// before the first call.
Balance Values() {
    Balance b{};
    KryvaneGame* game = Game();
    if (!game) return b;
    const KryCachedCells& c = game->m_Cells;
    b.m_BaseMoveSpeed = *c.m_PlayerBaseMoveSpeed;
    b.m_SlowSpeed = *c.m_PlayerSlowSpeed;
    b.m_MoveSmoothing = *c.m_MoveSmoothingSpeed;
    b.m_AutoAttackTime = *c.m_AutoAttackTime;
    b.m_ActionTime = *c.m_PlayerActionTime;
    b.m_IceSlowTime = *c.m_IceSlowTimePlayer;
    b.m_IceSlowPerc = *c.m_IceSlowPercPlayer;
    b.m_IceSlowResistTime = *c.m_IceSlowResistTimePlayer;
    b.m_IceFreezeResistTime = *c.m_IceFreezeResistTimePlayer;
    b.m_FireTicksMin = *c.m_FireTicksMin;
    b.m_FireTicksMax = *c.m_FireTicksMax;
    return b;
}

f32 Global(const char* row) {
    KryvaneGame* game = Game();
    return game ? CellValue(game->m_GlobalsTable.Get(), row, "Value") : 0.0f;
}

f32 DungeonGlobal(const char* row) {
    KryvaneGame* game = Game();
    return game ? CellValue(game->m_DungeonGlobalsTable.Get(), row, "Value") : 0.0f;
}

s32 FreeplayChance(const char* row) {
    KryvaneGame* game = Game();
    Vek::DataMatrix* table = game ? game->m_FreeplayGlobalsTable.Get() : nullptr;
    if (!table) return 0;
    const s32 r = table->GetRow(row, true);
    // The value is read from column index 1, so the table needs at least two columns. The cast
    // drops the fraction: 12.9 becomes 12.
    if (r < 0 || table->GetColCount() < 2) return 0;
    return s32(table->GetFloat(r, 1));
}

f32 DifficultyMultiplier(const char* row) {
    KryvaneGame* game = Game();
    if (!game) return 1.0f;
    // Difficulties above 3 use the entry for 3, which keeps the index within the four read here.
    const u32 d = std::min<u32>(Difficulty(), 3);
    for (u32 i = 0; i < KryvaneGame::kDifficultyMultiplierCount; ++i)
        if (std::string(KryvaneGame::kDifficultyMultiplierRows[i]) == row) return game->m_DifficultyMultipliers[i][d];
    // An unknown row gives 1, which leaves the multiplied value unchanged.
    return 1.0f;
}

IKryCard* Card(u32 id) {
    KryCharacter* c = Character();
    return c ? c->GetCardById(id) : nullptr;
}

u8 CardState(u32 id) {
    IKryCard* card = Card(id);
    if (!card) return 0;
    const s32 v = card->GetCurrentVariantIndex();
    // A negative index means no current variant. It is caught before the cast, which would turn -1
    // into a huge index.
    return v < 0 ? 0 : card->GetVariantInfo(u32(v)).m_Level;
}

bool IsCardSlotted(u32 id) {
    IKryCard* card = Card(id);
    return card && card->GetSlot() >= 0;
}

bool IsCardReady(u32 id) {
    IKryCard* card = Card(id);
    return card && card->GetSlot() >= 0 && !card->IsDisabled();
}

// The card tests are nested: active needs ready, and ready needs a slot and a card that is not
// disabled.
bool IsCardActive(u32 id) {
    IKryCard* card = Card(id);
    return card && IsCardReady(id) && card->IsActive();
}

s32 CardParam(u32 id, u32 kind) {
    IKryCard* card = Card(id);
    return card ? card->FindVariantParam(kind) : -1;
}

// Card levels 0 to 2 give index 0, level 3 gives 1, and 4 or more gives 2. The signed cast comes
// first because 0 - 2 would wrap around in unsigned arithmetic.
u32 CardLevelIndex(u32 id) { return u32(std::clamp(s32(CardState(id)) - 2, 0, 2)); }

// Rows are labelled with the card id as decimal text. Here the column is checked as well as the
// row.
f32 CardCell(u32 id, const char* column) {
    KryvaneGame* game = Game();
    Vek::DataMatrix* table = game ? game->m_CardsTable.Get() : nullptr;
    if (!table) return 0.0f;
    const std::string row = std::to_string(id);
    if (table->GetRow(row, true) < 0 || table->GetCol(column) < 0) return 0.0f;
    return table->GetFloatByLabel(row, column);
}

// A base plus a step for each level index: with 10 in v0 and 5 in v1, a level 4 card has index 2
// and gives 20.
f32 CardLevelValue(u32 id, const char* v0, const char* v1) {
    return CardCell(id, v0) + f32(CardLevelIndex(id)) * CardCell(id, v1);
}

f32 CardChance(u32 id) {
    IKryCard* card = Card(id);
    // Only cards whose object is a KryIPassiveCard have a chance or an amount; for other cards the
    // cast gives null and the result is 0.
    auto* part = card ? dynamic_cast<KryIPassiveCard*>(card->GetCardObject()) : nullptr;
    return part ? part->GetLevelChance() : 0.0f;
}

f32 CardAmount(u32 id) {
    IKryCard* card = Card(id);
    auto* part = card ? dynamic_cast<KryIPassiveCard*>(card->GetCardObject()) : nullptr;
    return part ? part->GetLevelAmount() : 0.0f;
}

void FlashCard(u32 id) {
    if (auto flash = KryGetPlayerHooks().m_FlashCard) flash(id);
}

bool ActionHeld(u32 action) {
    KryvaneGame* game = Game();
    return game && game->IsActionHeld(action);
}

bool ActionPressed(u32 action) {
    KryvaneGame* game = Game();
    return game && game->IsActionPressed(action);
}

bool ActionReleased(u32 action) {
    KryvaneGame* game = Game();
    return game && game->IsActionReleased(action);
}

bool HoldPosition() {
    KryvaneGame* game = Game();
    return game && game->IsHoldPositionActive();
}

bool ClickWalkAllowed() {
    KryvaneGame* game = Game();
    return game && game->IsMouseWalkEnabled();
}

bool AttackKeyHeld() {
    KryvaneGame* game = Game();
    // An unbound attack key is ruled out before the input is asked, so it never counts as held.
    if (!game || game->m_KeyTable[2] == kKryUnboundKey) return false;
    return game->IsActionHeld(2);
}

Vek::Point2D_f32 CursorScreen() {
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    return {f32(input.m_CursorX), f32(input.m_CursorY)};
}

bool CursorInView(KryDungeonBase* dungeon) {
    if (!dungeon) return false;
    const f32* r = dungeon->m_ViewRect;
    return Vek::Root::Get()->IsCursorInRect(r[0], r[1], r[2], r[3]);
}

void PlaySound(const char* file, f32 gain, f32 pitch, f32 delay) {
    if (!Vek::Audio::IsAvailable()) return;
    // GetIfExists only looks, so a sound asked for before the manager exists is dropped.
    if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
        sounds->PlaySound(VekString(file), gain, 0.0f, pitch, 0, delay);
}

void PlayJingle(const char* file) {
    if (!Vek::Audio::IsAvailable()) return;
    if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists()) sounds->PlayStream(1.0f, VekString(file), 1);
}

f32 SlowTimeFactor() {
    auto factor = KryGetPlayerHooks().m_SlowTimeFactor;
    return factor ? factor() : 1.0f;
}

bool TouchesFire(KryDungeonBase* dungeon, KryDungObj* obj) {
    if (!obj) return false;
    // When the hook is set it decides alone and the dungeon is not looked at. The search at the
    // object's position is only the fallback.
    if (auto touches = KryGetPlayerHooks().m_TouchesAnyFire) return touches(obj);
    KryDungeon* level = Vek::VekCast<KryDungeon>(dungeon);
    return level && level->FindFireAt(obj->m_X, obj->m_Y) != nullptr;
}

bool IsLiveMonster(KryDungObj* obj) { return obj && KryAs<KryIMonster>(obj) && !obj->IsDead(); }

bool IsTargetable(KryDungObj* obj) {
    KryIMonster* m = KryAs<KryIMonster>(obj);
    if (!m) return false;
    const u32 state = m->GetState(), flags = m->GetMonsterFlags();
    // The comparison relies on the order of the enum: states up to DMS_CASTING count as
    // targetable. A jump counts only without the uninterruptible flag, and the untargetable flag
    // overrules both.
    const bool stateOk = state <= DMS_CASTING || (state == DMS_JUMP && !(flags & kMonsterUninterruptibleJump));
    return stateOk && !(flags & kMonsterUntargetable);
}

u32 MonsterFlags(KryDungObj* obj) {
    KryIMonster* m = KryAs<KryIMonster>(obj);
    return m ? m->GetMonsterFlags() : 0;
}

KryMonsterState MonsterState(KryDungObj* obj) {
    KryIMonster* m = KryAs<KryIMonster>(obj);
    // Something that is not a monster also reads as idle, so check the kind first where that
    // matters.
    return m ? m->GetState() : DMS_IDLE;
}

u8 MonsterFamily(KryDungObj* obj) {
    KryIMonster* m = KryAs<KryIMonster>(obj);
    KryMonsterTypeInfo info;
    return m && m->GetTypeInfo(info) ? info.m_Family : 0;
}

// The distance stays squared to save the root, so compare it with a squared range: offsets 3 and 4
// give 25, which matches a range of 5.
f32 DistSq(f32 ax, f32 ay, f32 bx, f32 by) {
    const f32 dx = ax - bx, dy = ay - by;
    return dx * dx + dy * dy;
}

Vek::Point2D_f32 Unit(f32 x, f32 y) {
    const f32 len = std::sqrt(x * x + y * y);
    // A zero vector comes back unchanged instead of being divided by zero, so the result is not
    // always of length 1.
    return len > 0 ? Vek::Point2D_f32{x / len, y / len} : Vek::Point2D_f32{x, y};
}

Vek::RefPtr<KryDungObj> Make(const char* className) {
    // The name is looked up first so that an unregistered class gives null, which callers must
    // check.
    if (!Vek::Class::FindClass(className)) return nullptr;
    return KryCreateDungObj(className);
}

void FloatText(KryDungeonBase* dungeon, KryDungObj* at, const VekString& text, u32 color, f32 size, f32 time) {
    if (!dungeon || !at) return;
    Vek::RefPtr<KryTextObj> t(new KryTextObj(text, Vek::Color(color), size, time));
    t->SetPos(at->m_X, at->m_Y - 1.0f);
    dungeon->AddObject(t.Get(), false);
}

VekString Text(const char* key) { return Vek::Root::Get()->GetString(VekString(key)); }

// Draws part of a sprite, filled from the left and from the bottom up, as for a gauge. A 40 by 60
// sprite at scale 1 with its top left at 100, 100, fillX 0.5 and fillY 0.25 covers x 100 to 120
// and y 145 to 160.
void DrawSpriteFill(Vek::Texture* texture, u32 sprite, f32 x, f32 y, f32 scale, f32 fillX, f32 fillY, u32 color) {
    const Vek::SpriteEntry* e = texture ? texture->GetSprite(sprite) : nullptr;
    if (!e || fillX <= 0 || fillY <= 0) return;
    fillX = std::min(fillX, 1.0f);
    fillY = std::min(fillY, 1.0f);
    const f32 w = f32(e->Width()) * scale, h = f32(e->Height()) * scale;
    // The scaled hot point is subtracted so that it lands on x, y whatever the scale.
    const f32 left = x - f32(e->m_HotX) * scale, top = y - f32(e->m_HotY) * scale;
    const f32 right = left + w * fillX, bottom = top + h, fillTop = bottom - h * fillY;
    // The texture coordinates are cut by the same shares as the rectangle, so the picture is
    // cropped and not squeezed.
    const f32 u1 = e->m_LeftU + (e->m_RightU - e->m_LeftU) * fillX;
    const f32 v0 = e->m_BottomV - (e->m_BottomV - e->m_TopV) * fillY;
    Vek::Graphics::SetTexture(texture->GetDeviceTexture());
    Vek::Graphics::DrawRect(left, fillTop, right, bottom, 0, color, e->m_LeftU, v0, u1, e->m_BottomV);
}

}  // namespace KryHero
