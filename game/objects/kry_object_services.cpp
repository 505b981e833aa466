/*
 * Gives level objects short calls for reaching the game, its tables and cards, the input, the
 * hero, drawing, effects and random numbers. Lookups build on each other: Card goes through
 * Character and Game, and the table readers end in TableCell. Where a link of such a chain is
 * absent, the result is null, 0 or false, so callers need no test for each step. The input and
 * text helpers instead expect the engine root to exist. No state is kept here; what is shared
 * lives in the game, the level and the engine.
 */
#include "game/objects/kry_object_services.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/particles/particle_io.h"
#include "engine/core/root/easing.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font.h"
#include "engine/graphics/textures/texture.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle_effect.h"
#include "game/objects/kry_level_objects.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/objects/kry_collect_effects.h"
#include "launcher/core/lum_app.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace KryObj {

KryvaneGame* Game() { return KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr; }

KryCharacter* Character() {
    KryvaneGame* game = Game();
    return game ? game->m_CurrentCharacter : nullptr;
}

KryFlexiGame* OpenGame() {
    KryCharacter* c = Character();
    return c ? c->GetOpenGame() : nullptr;
}

KryDungeon* Level(KryDungeonBase* dungeon) { return Vek::VekCast<KryDungeon>(dungeon); }

// A missing table, row or column reads as 0, which a caller can't tell from a stored 0.
f32 TableCell(Vek::DataMatrix* table, const char* row, const char* column) {
    if (!table || table->GetRow(row, true) < 0 || table->GetCol(column) < 0) return 0.0f;
    return table->GetFloatByLabel(row, column);
}

f32 Global(const char* row) {
    KryvaneGame* game = Game();
    return game ? TableCell(game->m_GlobalsTable.Get(), row, "Value") : 0.0f;
}

f32 DungeonGlobal(const char* row) {
    KryvaneGame* game = Game();
    return game ? TableCell(game->m_DungeonGlobalsTable.Get(), row, "Value") : 0.0f;
}

IKryCard* Card(u32 id) {
    KryCharacter* c = Character();
    return c ? c->GetCardById(id) : nullptr;
}

// The class is looked up by its name, and a derived class also matches. An unknown name gives
// null, the same as a card that isn't there.
IKryCard* CardOfClass(u32 id, const char* className) {
    IKryCard* card = Card(id);
    Vek::Object* obj = card ? card->GetCardObject() : nullptr;
    const Vek::Class* cls = Vek::Class::FindClassQuietly(className);
    return obj && cls && obj->GetClass()->IsKindOf(cls) ? card : nullptr;
}

// Gives 0 both for no card and for a card without a current variant (negative index); the index is
// made unsigned only after that test.
u8 CardState(IKryCard* card) {
    if (!card) return 0;
    const s32 v = card->GetCurrentVariantIndex();
    return v < 0 ? 0 : card->GetVariantInfo(u32(v)).m_Level;
}

// States 2, 3 and 4 become 0, 1 and 2; lower states stay at 0 and higher ones at 2, so the result
// can index three grades.
u32 CardLevelIndex(IKryCard* card) { return u32(std::clamp(s32(CardState(card)) - 2, 0, 2)); }

bool IsCardSlotted(IKryCard* card) { return card && card->GetSlot() >= 0; }

bool IsCardReady(IKryCard* card) { return IsCardSlotted(card) && !card->IsDisabled(); }

// Rows of the card table are labelled with the decimal id, so the number is turned into text for
// the lookup.
f32 CardIdCell(u32 id, const char* column) {
    KryvaneGame* game = Game();
    return game ? TableCell(game->m_CardsTable.Get(), std::to_string(id).c_str(), column) : 0.0f;
}

f32 CardCell(IKryCard* card, const char* column) { return card ? CardIdCell(card->GetCardId(), column) : 0.0f; }

// The hook may be unset, and a card outside the slots is skipped; StopCardFlash keeps the same two
// conditions.
void FlashCard(IKryCard* card) {
    if (auto flash = KryGetGameHooks().m_FlashCard; flash && IsCardSlotted(card)) flash(card->GetCardId());
}

// Without a usable stone the result is 1 and the caller's flags stay as they were. Otherwise the
// flag is added only if the variant has parameter 119. With var2 10, var3 5 and state 4, the level
// index is 2 and the result is 10 + 5 * 2 + 1 = 21; a fraction is cut off.
u16 WhetstoneDamage(u32& flags, u32 flag) {
    IKryCard* stone = CardOfClass(77, "KryWhetstoneCard");
    if (!stone || CardState(stone) < 2 || stone->IsDisabled() || !stone->IsActive()) return 1;
    if (stone->FindVariantParam(119) >= 0) flags |= flag;
    return u16(CardCell(stone, "var2") + CardCell(stone, "var3") * f32(CardLevelIndex(stone)) + 1.0f);
}

void StopCardFlash(IKryCard* card) {
    if (auto stop = KryGetGameHooks().m_StopCardFlash; stop && IsCardSlotted(card)) stop(card->GetCardId());
}

bool ActionPressed(u32 action) { return KryDungeonGame::Get().IsActionPressed(action); }

bool ActionHeld(u32 action) { return KryDungeonGame::Get().IsActionHeld(action); }

bool HoldPositionActive() { return KryDungeonGame::Get().IsHoldPositionActive(); }

bool IsUsePressed() { return ActionPressed(0) || ActionPressed(2); }

bool PadWithoutCursor() { return Vek::Root::Get()->GetInput().IsPadWithoutCursor(); }

bool IsPadUsePressed() {
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    return input.IsPadWithoutCursor() && input.m_ActiveController &&
           input.m_ActiveController->IsButtonPressed(Vek::kPadA);
}

bool IsPadUseHeld() {
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    return input.IsPadWithoutCursor() && input.m_ActiveController &&
           input.m_ActiveController->IsButtonDown(Vek::kPadA);
}

// The object is tested for null because a null one would otherwise match when nothing is hovered.
bool IsHovered(KryDungeonBase* dungeon, const KryDungObj* obj) {
    return dungeon && obj && dungeon->GetHoveredInRangeObject() == obj;
}

bool IsPadSelected(KryDungeonBase* dungeon, const KryDungObj* obj) {
    return dungeon && obj && dungeon->GetPadSelectedObject() == obj;
}

void ConsumeInput() { Vek::Root::Get()->GetInput().BlockForFrame(); }

bool IsInputBlocked() { return Vek::Root::Get()->GetInput().m_InputBlocked != 0; }

void SetCursor(s32 sprite) {
    if (LumApp* app = LumApp::Get()) app->SetCursor(sprite);
}

KryDungObj* Hero(KryDungeonBase* dungeon) { return dungeon ? dungeon->GetPlayer() : nullptr; }

KryIPlayer* HeroPart(KryDungeonBase* dungeon) { return KryAs<KryIPlayer>(Hero(dungeon)); }

void TurnHeroTo(KryDungeonBase* dungeon, f32 x, f32 y) {
    KryDungObj* hero = Hero(dungeon);
    KryIPlayer* player = KryAs<KryIPlayer>(hero);
    // This test also covers a null level, for which Hero finds nobody, so it must stay ahead of
    // the read of m_CinematicMode.
    if (!player || dungeon->m_CinematicMode) return;
    player->TurnTo(Kry::GetDirectionSector16(x, y, hero->m_X, hero->m_Y));
}

// Takes the squared distance and excludes the edge: a hero 30 and 40 units away gives 2500, which
// is within 2501 but not within 2500.
bool HeroWithin(KryDungeonBase* dungeon, f32 x, f32 y, f32 distanceSq) {
    KryDungObj* hero = Hero(dungeon);
    if (!hero) return false;
    const f32 dx = hero->m_X - x, dy = hero->m_Y - y;
    return dx * dx + dy * dy < distanceSq;
}

bool HeroInAction(KryDungeonBase* dungeon, u16 kind) {
    KryIPlayer* player = HeroPart(dungeon);
    return player && player->GetPlayerState() == 3 && player->GetActionKind() == kind;
}

void DrawPadGlyph(KryDungeonBase* dungeon, f32 x, f32 y) {
    auto glyph = KryGetGameHooks().m_GetPadIconSprite;
    // Without the hook the sprite is 0, and nothing is drawn for 0 or below.
    const s32 sprite = glyph ? glyph(1) : 0;
    if (sprite > 0 && dungeon && dungeon->m_GuiTexture)
        dungeon->m_GuiTexture->DrawSprite(x, y, u32(sprite), 0, 1.0f, 1.0f, 0, Vek::Color(0xFFFFFFFFu));
}

// Progress runs from 0 to 1 as a share of the full turn, so 0.25 draws a quarter ring. The glyph
// comes after the ring and is drawn at progress 0 too.
void DrawHoldRing(KryDungeonBase* dungeon, f32 x, f32 y, f32 progress) {
    if (progress > 0)
        Vek::Graphics::DrawRing(x, y, 0, 20.0f, 25.0f, 0, progress * 6.2831855f, 0x80FFFFFFu, 0x80FFFFFFu, 1.0f);
    DrawPadGlyph(dungeon, x, y);
}

VekString Text(const char* key) { return Vek::Root::Get()->GetString(VekString(key)); }

// With a game, the key is read straight from the engine's key states through entry 9 of the key
// table, where 255 counts as no key; the toggle shows the labels without it. Only without a game
// is action 9 asked instead.
bool LabelsShown() {
    KryvaneGame* game = Game();
    if (!game) return ActionHeld(9);
    const u8 key = game->m_KeyTable[9];
    const bool held = key != 255 && (Vek::Root::Get()->GetInput().m_Keys[key] & Vek::kKeyDown) != 0;
    return held || game->m_HighlightToggle;
}

void DrawPickUpLabel(KryDungeonBase* dungeon, f32 x, f32 y, const VekString& text) {
    if (!dungeon || text.empty()) return;
    const KryGameHooks& hooks = KryGetGameHooks();
    Vek::IGUIDrawer* drawer = hooks.m_GameDrawer ? hooks.m_GameDrawer() : nullptr;
    if (!drawer) drawer = Vek::IGUIDrawer::GetCurrent();
    Vek::Font* font = drawer ? drawer->GetFont(8) : nullptr;
    // Font 1 stands in when the drawer has no font 8; with neither, no label is drawn.
    if (!font && drawer) font = drawer->GetFont(1);
    if (!font) return;
    // The level's y is divided by the vertical scale before the lift of 30, so the lift isn't
    // scaled: y 150 at scale 0.75 gives 200 - 30 = 170, the bottom of the text.
    const Vek::Point2D_f32 at{x, y / (dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f) - 30.0f};
    const Vek::TextRect r = font->GetTextRectScale(0, 0, text.c_str(), 1.2f);
    const f32 w = r.m_Right - r.m_Left, h = r.m_Bottom - r.m_Top;
    // Whole coordinates for the text's corner: x 100 with a width of 41 gives 79.5, cut to 79.
    const f32 left = std::trunc(at.m_X - w / 2), top = std::trunc(at.m_Y - h);
    Vek::Graphics::SetTexture(nullptr);
    Vek::Graphics::DrawRect(left - 2, top - 2, left + w + 2, top + h + 2, 0, 0xC8000000u);
    font->RenderTextScale(left, top, 0, text.c_str(), 1.2f, Vek::Color(0xFFFFFFFFu));
}

void FloatText(KryDungeonBase* dungeon, f32 x, f32 y, const VekString& text, Vek::Color color, f32 rise,
               f32 duration) {
    if (!dungeon) return;
    Vek::RefPtr<KryTextObj> t(new KryTextObj(8));
    t->Setup(rise, text, color, duration, nullptr);
    t->SetPos(x, y);
    dungeon->AddObject(t.Get(), false);
}

void PlaySound(const char* file, f32 gain, f32 pitch) { KryDungeonBase::PlaySoundFile(file, gain, pitch); }

// Without a level the four bytes of the id are still read and dropped, or written as 0, so the
// fields after it keep their place in the stream. The slot is left untouched then.
bool SerializeRef(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon, Vek::WeakPtr<KryDungObj>& slot) {
    Vek::BlockIO io(ser);
    if (io.Loading() && !io.Fits(1, 4)) return false;
    if (dungeon) return dungeon->SerializeObjectRef(&slot, ser);
    u32 id = 0;
    return io.U32(id).Ok();
}

// An empty name passes. A leading slash or backslash, a colon anywhere, or two dots in a row fail,
// even inside a word as in "a..b".
bool IsPackageEntryName(const VekString& name) {
    if (name.empty()) return true;
    if (name[0] == '\\' || name[0] == '/' || name.find(':') != VekString::npos) return false;
    // Written as i + 1 < size, since size() - 1 would wrap around if an empty name ever got this
    // far.
    for (size_t i = 0; i + 1 < name.size(); ++i)
        if (name[i] == '.' && name[i + 1] == '.') return false;
    return true;
}

// Each call makes a new instance that the caller owns; null when there is no manager or the effect
// isn't found.
std::unique_ptr<Vek::EffectInstanceBase> MakeEffect(const char* name) {
    Vek::EffectManager* manager = Vek::EffectManager::Get();
    Vek::ParticleEffect* effect = manager ? manager->GetEffect(VekString(name), false) : nullptr;
    if (!effect) return nullptr;
    auto instance = std::make_unique<Vek::EffectInstanceBase>();
    instance->SetEffect(effect);
    return instance;
}

void StepEffect(Vek::EffectInstanceBase* effect, f32 dt, f32 x, f32 y) {
    if (!effect) return;
    const Vek::ParticleEffect* e = effect->GetEffect();
    // The effect's own speed multiplier is applied here, so callers pass plain frame time.
    effect->Update(dt * (e ? e->m_SpeedMultiplier : 1.0f), 0, x, y, 0, 1.0f);
}

// A null effect counts as done. A finished one must also have lost its last particle, or the
// remaining ones would vanish at once when the caller drops it.
bool IsEffectDone(const Vek::EffectInstanceBase* effect) {
    return !effect || (effect->IsFinished() && effect->GetParticleCount() == 0);
}

KryDungObj* AddRingShockwave(KryDungeonBase* dungeon, u8 kind, u8 sizeIndex, u32 ringFlags, f32 damage, u8 side,
                             f32 delay, f32 radiusAdd, f32 speedAdd, f32 knockDistance, f32 x, f32 y,
                             KryDungObj* tracked) {
    if (!dungeon) return nullptr;
    Vek::RefPtr<KryShockwave2Obj> wave(new KryShockwave2Obj);
    // Damage is limited before it is narrowed to a byte: 300 becomes 255 instead of wrapping, and
    // 12.9 becomes 12.
    wave->Setup(dungeon, kind, sizeIndex, ringFlags, u8(std::clamp(damage, 0.0f, 255.0f)), side, delay, radiusAdd,
                speedAdd, knockDistance, x, y);
    if (tracked) wave->AddTrackedObj(tracked);
    // The local reference ends with this call, so the pointer is handed out only when the level
    // took the wave; the caller doesn't own it.
    return dungeon->AddObject(wave.Get(), false) ? wave.Get() : nullptr;
}

// The level gathers weak references, and those that still resolve are filtered here: the excluded
// object, the dead, the hidden and anything without a monster part are left out. The result holds
// plain pointers, so use it at once and don't store it.
std::vector<KryDungObj*> NearbyMonsters(KryDungeonBase* dungeon, f32 x, f32 y, f32 radius, KryDungObj* excluded) {
    std::vector<KryDungObj*> out;
    if (!dungeon) return out;
    std::vector<Vek::WeakPtr<KryDungObj>> refs;
    dungeon->CollectMonsterRefsInRadius(x, y, radius, kDungObjNeverTarget, refs);
    for (const Vek::WeakPtr<KryDungObj>& r : refs) {
        KryDungObj* m = r.Get();
        KryIMonster* part = KryAs<KryIMonster>(m);
        if (!m || m == excluded || !part || m->IsDead() || part->GetState() == DMS_HIDDEN) continue;
        out.push_back(m);
    }
    return out;
}

s32 FireTicks() {
    const s32 lo = s32(DungeonGlobal("fire_ticks_min")), hi = s32(DungeonGlobal("fire_ticks_max"));
    // Both ends are included: 3 and 5 draw below 3 and give 3, 4 or 5. If the maximum lies under
    // the minimum, the bound stays at 1 and the minimum is returned.
    return lo + s32(Vek::GetRandomEngine().NextBelow(u32(std::max(1, hi - lo + 1))));
}

// Takes t from 0 to 2, not 0 to 1: 0.5 gives 0.125, 1 gives 0.5 where the two halves meet, and 2
// gives 1.
f32 EaseInOut2(f32 t) { return t < 1.0f ? 0.5f * t * t : -0.5f * ((t - 1.0f) * (t - 3.0f) - 1.0f); }

// Starts at 0 and ends at 1 but overshoots on the way: t 0.5 already gives about 1.09, so don't
// use it where values above 1 do harm.
f32 EaseOutBack(f32 t) {
    const f32 s = t - 1.0f;
    return 1.0f + s * s * (2.70158f * s + 1.70158f);
}

// A fade of 0 gives 128, 0.5 gives 191 and 1 gives 255; the doubling fits it to the 0 to 2 range
// of EaseInOut2.
u8 HighlightGrey(f32 fade) { return u8(128 + s32(127.0f * EaseInOut2(2.0f * fade))); }

// The total should be the sum of the weights. With weights 2 for key 1 and 3 for key 4, a pick of
// 3.5 passes the first sum, 2, and stops at 5, giving key 4. No weights give 0.
s32 DrawWeighted(const std::map<s32, f32>& weights, f32 total) {
    if (weights.empty()) return 0;
    const f32 pick = Vek::RandFloat(0.0f, total);
    f32 sum = 0;
    for (const auto& [key, weight] : weights) {
        sum += weight;
        if (sum >= pick) return key;
    }
    // Reached when rounding or a total above the real sum leaves the pick beyond the last sum.
    return weights.rbegin()->first;
}

// Draw, Draw01 and FireTicks advance one shared engine, so an added call changes the numbers that
// later callers get.
u32 Draw() { return Vek::GetRandomEngine().Next(); }

f32 Draw01() { return Vek::GetRandomEngine().NextFloat01(); }

}  // namespace KryObj
