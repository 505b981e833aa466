/*
 * Runs the fountains that fill the hero's health, mana or both, then stand empty until they
 * refill. Init or a loading Serialize sets the kind and state and creates the effects; Update
 * steps the refill timer, fades and effects and passes a click or pad press to ActOnClick, which
 * asks CanDrink before Drink. m_Empty is the shared state: Drink sets it, Refill clears it, and
 * the hover flag, the liquid's fade and the idle effect follow it. Effects are created once and
 * restarted by Reset rather than made again.
 */
#include "game/objects/kry_fountain_obj.h"

#include "engine/animation/hier_instance.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/objects/kry_collect_effects.h"
#include "game/objects/kry_object_services.h"
#include "game/objects/kry_prize_stand.h"
#include "game/objects/kry_small_objects.h"

#include <algorithm>

VEK_IMPLEMENT_CLASS(KryFountainObj, "KryFountainObj", Vek::ClassSpec<KryFountainObj>().UnnamedOnly().Base<KryLevelPropObj>())

namespace {

// The legend whose slotted parameters make every fountain refill both.
constexpr u32 kFountainConversionLegend = 82;

constexpr u32 kFountainFlags = 16875;
constexpr u32 kManaShieldCard = 38;
constexpr u32 kRejuvenationCard = 10;

// One fountain kind with its body and the tileset texture its liquid, overlay and glow are drawn
// from.
struct Type {
    u8 m_Type;
    const char* m_Body;
    const char* m_Texture;
};
// The tens digit of the type is the liquid (0 health, 1 mana, 2 both) and the units digit the
// tileset. Drink and Render calculate with these digits, so a new row has to keep the pattern.
constexpr Type kTypes[] = {
    {0, "props\\fountain_health_maze.vek", "textures\\maze.tex"},
    {1, "props\\cat_fountain_health.vek", "textures\\cat.tex"},
    {2, "props\\hell_fountain_health.vek", "textures\\hell.tex"},
    {10, "props\\fountain_mana_maze.vek", "textures\\maze.tex"},
    {11, "props\\cat_fountain_mana.vek", "textures\\cat.tex"},
    {12, "props\\hell_fountain_mana.vek", "textures\\hell.tex"},
    {20, "props\\fountain_rejuv_maze.vek", "textures\\maze.tex"},
    {21, "props\\cat_fountain_rejuv.vek", "textures\\cat.tex"},
    {22, "props\\hell_fountain_rejuv.vek", "textures\\hell.tex"},
};

// Null for a type outside the table; Init then leaves the fountain without a body, and Serialize
// refuses the record.
const Type* TypeOf(u8 type) {
    for (const Type& t : kTypes)
        if (t.m_Type == type) return &t;
    return nullptr;
}

f32 VerticalScale(KryDungeonBase* dungeon) {
    return dungeon && dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
}

// Above 0 when the legend's bonus is active, and 0 without a game. CanDrink and Drink both ask it,
// so the check and the effect agree on what is filled.
f32 Conversion() {
    KryvaneGame* game = KryObj::Game();
    return game ? game->m_PassiveBonus.Value(KryPassiveBonusRecord::LegendCounterWord(kFountainConversionLegend)) : 0.0f;
}

}  // namespace

KryFountainObj::KryFountainObj(bool empty) : m_Empty(empty) { m_Flags = kFountainFlags; }

KryFountainObj::~KryFountainObj() = default;

void KryFountainObj::Init(u8 type, bool consumed, f32 x, f32 y) {
    SetPos(x, y);
    m_Empty = consumed;
    m_Flags = kFountainFlags;
    m_Discovered = false;
    m_Kind = type;
    m_RefillTimer = -1.0f;
    KryCharacter* c = KryObj::Character();
    // A character in mode 2 gets no refills; for the others the count is large enough to act as
    // endless.
    m_RefillsLeft = c && c->m_ModeFlag == 2 ? 0 : 1000000;
    const Type* t = TypeOf(type);
    m_Radius = t ? 75.0f : 863.0f;
    if (t) {
        SetHierarchy(t->m_Body, 0);
        m_Texture = KryLoadPropTexture(t->m_Texture);
    }
    if (!consumed) SetupLight();
    if (m_HierInst) {
        // A step of zero time places the body at its spot before the first update.
        m_HierInst->Update(0, x, y);
        if (consumed) KryObj::SetBodyState(this, "consumed", 0);
    }
    // Comes last because the choice of effects depends on m_Kind and the idle effect's start on
    // m_Empty.
    CreateEffects();
}

void KryFountainObj::SetupLight() {
    KryDungObjLight* light = KryDungObjLight::Alloc();
    if (!light) return;
    light->m_Color = IsHealth() ? Vek::Color(222, 84, 84, 178) : IsMana() ? Vek::Color(84, 84, 222, 178)
                                                                         : Vek::Color(242, 27, 174, 178);
    light->m_Radius = 4.0f;
    light->m_Flicker = 6;
    // A random start within a range of 1000 keeps several fountains from flickering in step.
    light->m_Time = Vek::RandFloat(-20000.0f, -19000.0f);
    light->m_Fade = 0;
    light->m_Flags = 0;
    SetLight(light);
}

void KryFountainObj::CreateEffects() {
    const char* fill = IsHealth() ? "effects\\fountain_heal_fill_fx.vek" : IsMana() ? "effects\\fountain_mana_fill_fx.vek"
                                                                                   : "effects\\fountain_rejuv_fill_fx.vek";
    const char* idle = IsHealth() ? "effects\\fountain_heal_idle_fx.vek" : IsMana() ? "effects\\fountain_mana_idle_fx.vek"
                                                                                   : "effects\\fountain_rejuv_idle_fx.vek";
    m_FillEffect = KryObj::MakeEffect(fill);
    // A fountain of both has no drink effect of its own, since Drink uses the rejuvenation one for
    // it. That one is made for each kind, because the legend can turn a health or mana fountain
    // into both.
    m_DrinkEffect = IsHealth()  ? KryObj::MakeEffect("effects\\fountain_heal_drink_fx.vek")
                    : IsMana() ? KryObj::MakeEffect("effects\\fountain_mana_drink_fx.vek")
                               : nullptr;
    m_RejuvDrinkEffect = KryObj::MakeEffect("effects\\fountain_rejuv_drink_fx.vek");
    m_IdleEffect = KryObj::MakeEffect(idle);
    // These wait with flag 1 set until Drink or Refill resets them. The idle effect runs from the
    // start unless the fountain is empty.
    for (auto* e : {m_FillEffect.get(), m_DrinkEffect.get(), m_RejuvDrinkEffect.get()})
        if (e) e->m_Flags |= 1;
    if (m_IdleEffect && m_Empty) m_IdleEffect->m_Flags |= 1;
}

void KryFountainObj::MapGenNotify(Vek::Object*, KryDungeonBase* dungeon, s32) {
    if (!dungeon) return;
    const f32 r = m_Radius;
    // Two boxes, one on the fountain and a narrower one behind it. With the usual radius of 75
    // they are 150 by 150 at the fountain's point and 112.5 by 150 placed 150 units up.
    for (const auto& [dy, w, h] : {std::tuple{0.0f, 2.0f * r, 2.0f * r}, std::tuple{-2.0f * r, 1.5f * r, 2.0f * r}}) {
        Vek::RefPtr<KryDropColliderObj> collider(new KryDropColliderObj());
        collider->SetPos(m_X, m_Y + dy);
        collider->m_Width = w;
        collider->m_Height = h;
        dungeon->AddObject(collider.Get(), false);
    }
}

// Tells whether the drink would fill anything, and floats a text over the fountain if not, so it
// is meant for a real attempt and not for a silent query. A mana fountain refuses a wounded hero
// with full mana, unless the legend makes it fill both.
bool KryFountainObj::CanDrink(KryDungeonBase* dungeon) {
    KryCharacter* c = KryObj::Character();
    if (!c) return false;
    const bool hpLow = c->m_HitPoints < c->GetEffectiveMaxHitPoints();
    const bool manaLow = c->m_Mana < c->GetEffectiveMaxMana();
    bool ok;
    if (Conversion() > 0 || IsRejuvenation())
        ok = hpLow || manaLow;
    else
        ok = IsHealth() ? hpLow : manaLow;
    if (!ok) KryObj::FloatText(dungeon, m_X, m_Y, KryObj::Text("dung_potion_no_need"), Vek::Color(0xFFFFFFFFu), 100.0f, 1.5f);
    return ok;
}

// Expects the caller to have checked m_Empty and CanDrink; it fills the hero's values and empties
// the fountain without asking again.
void KryFountainObj::Drink(KryDungeonBase* dungeon) {
    KryObj::PlaySound("sound_kry\\fountain_drink.ogg");
    m_Empty = true;
    KryObj::SetBodyState(this, "consumed", 1.0f);
    SetLightParams(0, Vek::Color(0u), 0, false, false);
    KryObj::ConsumeInput();
    KryCharacter* c = KryObj::Character();
    // Update starts counting this down and refills the fountain once it reaches 0, provided
    // refills are left.
    m_RefillTimer = KryObj::Global("fountain_refill_time");
    // With this variant of the card, a drink inside a level also restores the charges. The cap is
    // limited to 255 before it is narrowed to a byte, since 256 would otherwise become 0.
    if (IKryCard* shield = KryObj::Card(kManaShieldCard); shield && KryObj::IsCardReady(shield) &&
                                                          shield->FindVariantParam(56) >= 0 && KryObj::Level(dungeon))
        shield->SetCharges(u8(std::min<u32>(shield->GetChargeCap(), 255)));
    u8 kind = m_Kind;
    if (Conversion() > 0) {
        // Keeps the tileset digit and switches the liquid to both: 1 becomes 21, 12 becomes 22.
        // Only the local copy changes, so the fountain keeps its look and its saved kind.
        kind = u8(20 + m_Kind % 10);
        if (IKryCard* rejuv = KryObj::Card(kRejuvenationCard); KryObj::IsCardReady(rejuv)) KryObj::FlashCard(rejuv);
    }
    KryDungObj* hero = KryObj::Hero(dungeon);
    KryFlexiGame* game = c ? c->GetOpenGame() : nullptr;
    // The ranges rely on the numbering of the type table: up to 2 is health, up to 12 mana, the
    // rest both. The running game is marked as healed only where health is filled.
    if (c && kind <= 2) {
        c->m_HitPoints = c->GetEffectiveMaxHitPoints();
        if (game && game->IsInProgress()) game->m_Healed = true;
        if (m_DrinkEffect) m_DrinkEffect->Reset(false);
        if (hero && dungeon) dungeon->AddFxToObj("effects\\dung_char_heal_fx.vek", hero, true, true);
    } else if (c && kind <= 12) {
        c->m_Mana = c->GetEffectiveMaxMana();
        if (m_DrinkEffect) m_DrinkEffect->Reset(false);
        if (hero && dungeon) dungeon->AddFxToObj("effects\\dung_char_mana_fx.vek", hero, true, true);
    } else if (c) {
        c->m_HitPoints = c->GetEffectiveMaxHitPoints();
        c->m_Mana = c->GetEffectiveMaxMana();
        if (game && game->IsInProgress()) game->m_Healed = true;
        if (m_RejuvDrinkEffect) m_RejuvDrinkEffect->Reset(false);
        if (hero && dungeon) dungeon->AddFxToObj("effects\\dung_char_rejuv_fx.vek", hero, true, true);
    }
    if (c) ++c->m_Fountains;
    if (m_IdleEffect) m_IdleEffect->m_Flags |= 1;
}

// Undoes what Drink did to the body, light and effects. The count of refills is left to the
// caller.
void KryFountainObj::Refill() {
    m_Empty = false;
    KryObj::SetBodyState(this, "default", 1.0f);
    SetupLight();
    for (auto* e : {m_IdleEffect.get(), m_FillEffect.get()})
        if (e) e->Reset(false);
}

void KryFountainObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (!m_HierInst || !dungeon) return;
    const f32 dt = f32(vdt);
    const f32 step = dungeon->m_LastScaledDt > 0 ? dungeon->m_LastScaledDt : dt;
    const f32 vs = VerticalScale(dungeon);
    // Fades in or out within a fifth of a second as the fountain enters or leaves the activation
    // range.
    m_RangeFade = std::clamp(m_RangeFade + (dungeon->IsInActivationRange(this) ? 5.0f : -5.0f) * dt, 0.0f, 1.0f);
    m_EffectClock += 0.5f * dt;
    if (m_EffectClock > 10000.0f) m_EffectClock -= 10000.0f;
    m_HierInst->Update(dt, m_X, m_Y / vs);
    if (!m_Discovered && KryObj::Level(dungeon) && KryObj::HeroWithin(dungeon, m_X, m_Y, 810000.0f)) m_Discovered = true;
    if (m_RefillsLeft > 0) {
        // Tested before the timer is stepped, so a timer that runs out in this update refills the
        // fountain in the next one.
        if (m_RefillTimer <= 0 && m_Empty) {
            Refill();
            --m_RefillsLeft;
        } else if (m_RefillTimer > 0 && IsInGrid()) {
            KryCharacter* c = KryObj::Character();
            // Time counts only while the fountain is in the grid, and at half speed in mode 2: a
            // wait of 60 would take 120 seconds there.
            m_RefillTimer -= (c && c->m_ModeFlag == 2 ? 0.5f : 1.0f) * dt;
        }
    }
    // The liquid sinks or rises over one second, separately from m_Empty, which switches at once.
    m_LiquidFade = std::clamp(m_LiquidFade + (m_Empty ? -dt : dt), 0.0f, 1.0f);
    // An empty fountain cannot be hovered, so the mouse offers no drink until the refill.
    if (m_Empty)
        m_Flags &= ~u32(kDungObjHoverable);
    else
        m_Flags |= kDungObjHoverable;
    const bool hovered = KryObj::IsHovered(dungeon, this), selected = KryObj::IsPadSelected(dungeon, this);
    // The select parts are switched only when the hover state changes, not in each frame.
    if (hovered != m_Hovered) KryObj::ShowSelectParts(this, hovered);
    m_Hovered = hovered;
    // Render places the effects with the same offsets, 70 or 10 above the point; change both
    // together.
    const f32 ey = m_Y / vs - (IsRejuvenation() ? 70.0f : 10.0f);
    for (auto* e : {m_FillEffect.get(), m_IdleEffect.get(), m_RejuvDrinkEffect.get(), m_DrinkEffect.get()})
        KryObj::StepEffect(e, step, m_X, ey);
    const bool hold = KryObj::HoldPositionActive();
    if ((hovered && !hold) || selected) KryObj::SetCursor(104);
    // The mouse is ignored while the hero holds position; the pad is ignored while input is
    // blocked.
    const bool act = (hovered && !hold && KryObj::IsUsePressed()) ||
                     (selected && KryObj::IsPadUsePressed() && !KryObj::IsInputBlocked());
    if (act) ActOnClick(dungeon);
}

void KryFountainObj::ActOnClick(KryDungeonBase* dungeon) {
    KryObj::TurnHeroTo(dungeon, m_X, m_Y);
    // Reset by each use, even if the fountain is empty or the hero needs nothing.
    KryDungeon::s_AchievementStep = 0;
    // The order matters: CanDrink floats its refusal text, which an empty fountain should not
    // trigger.
    if (!m_Empty && CanDrink(dungeon)) Drink(dungeon);
}

void KryFountainObj::RenderGround(VekTime dt, KryDungeonBase* dungeon) {
    if (!m_HierInst) return;
    const u8 b = KryObj::HighlightGrey(m_RangeFade);
    m_HierInst->Render(dt, 0, Vek::Color(b, b, b, 255), false, 1, m_X, m_Y / VerticalScale(dungeon));
}

void KryFountainObj::Render(VekTime dt, KryDungeonBase* dungeon) {
    if (!m_HierInst || !dungeon) return;
    const f32 vs = VerticalScale(dungeon);
    const f32 y = m_Y / vs;
    const u8 b = KryObj::HighlightGrey(m_RangeFade);
    DrawHierarchy(dungeon, Vek::Color(b, b, b, 255), kOutlineColors[m_OutlineColor % kOutlineColorCount], m_X, y, dt);
    if (m_Texture && m_LiquidFade > 0) {
        // The liquid is cut to the basin, whose shape differs by kind. The vertical limits are
        // dungeon offsets and are divided by the scale, like the y they surround.
        Vek::ClipRect clip;
        if (IsHealth() || IsMana())
            clip = {m_X - 40.0f, (m_Y - 400.0f) / vs, m_X + 45.0f, (m_Y + 400.0f) / vs};
        else if (m_Kind == 20)
            clip = {m_X - 36.0f, (m_Y - 140.0f) / vs, m_X + 36.0f, (m_Y + 12.0f) / vs};
        else if (m_Kind == 21)
            clip = {m_X - 36.0f, (m_Y - 140.0f) / vs, m_X + 37.0f, (m_Y + 32.0f) / vs};
        else
            clip = {m_X - 40.0f, (m_Y - 160.0f) / vs, m_X + 36.0f, (m_Y + 52.0f) / vs};
        {
            // The inner block limits the saved clip to the liquid sprite; the overlay and glow are
            // drawn after it ends.
            Vek::Graphics::SavedClip saved;
            Vek::Graphics::SetClipInScreenSpace(false);
            Vek::Graphics::SetClipRect(&clip);
            m_Texture->DrawSprite(m_X, y, IsHealth() ? 646 : IsMana() ? 647 : 648, 0, 1.0f, 1.0f, 0,
                                  Vek::Color(0xFFFFFFFFu).ScaleAlpha(m_LiquidFade));
        }
    }
    if (m_Texture) {
        // Rows are the liquid, columns the tileset digit: kind 12 takes row 1, column 2, sprite
        // 301. The digit is capped at 2 to stay inside the table.
        static const u32 kOverlays[3][3] = {{737, 125, 300}, {738, 133, 301}, {746, 571, 302}};
        const u32 row = IsHealth() ? 0 : IsMana() ? 1 : 2;
        m_Texture->DrawSprite(m_X, y, kOverlays[row][std::min<u32>(m_Kind % 10u, 2u)], 0, 1.0f, 1.0f, 0,
                              Vek::Color(0xFFFFFFFFu));
        Vek::Graphics::SetBlendMode(2);
        const u32 glowColor = IsHealth() ? 0xFFFF0000u : IsMana() ? 0xFF00FFFFu : 0xFFFF00FFu;
        // The glow shares the liquid's fade, so it dies down with the drink and returns with the
        // refill.
        m_Texture->DrawSprite(m_X, y, IsHealth() ? 643 : IsMana() ? 644 : 645, 0, 2.0f, 2.0f, 0,
                              Vek::Color(glowColor).ScaleAlpha(m_LiquidFade));
    }
    const f32 ey = y - (IsRejuvenation() ? 70.0f : 10.0f);
    // The idle effect dims with the activation range and the liquid; the fill and drink effects
    // play at full strength.
    if (m_IdleEffect) m_IdleEffect->FlushPendingUpdate(0, m_X, ey, 0, f32(b) / 255.0f * m_LiquidFade);
    for (auto* e : {m_FillEffect.get(), m_DrinkEffect.get(), m_RejuvDrinkEffect.get()})
        if (e) e->FlushPendingUpdate(0, m_X, ey, 0, 1.0f);
    // Back to the normal mode, so the pad glyph and whatever is drawn next do not inherit the
    // glow's blending.
    Vek::Graphics::SetBlendMode(1);
    if (KryObj::IsPadSelected(dungeon, this)) KryObj::DrawPadGlyph(dungeon, m_X - 30.0f, y);
}

bool KryFountainObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryLevelPropObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.U8(m_Kind);
    // Records up to version 7 do not hold this value, so it is skipped for them; reading it would
    // shift all the fields behind it.
    if (!dungeon || dungeon->m_RecordVersion > 7) io.Bool(m_Discovered);
    io.Bool(m_Empty).F32(m_RefillTimer).S32(m_RefillsLeft);
    if (!io.Ok()) return false;
    if (io.Loading()) {
        const Type* t = TypeOf(m_Kind);
        // The kind comes from the record, so an unknown one fails the load before its table row is
        // used.
        if (!t) {
            Vek::Log(Vek::kLogError, "KryFountainObj::Serialize -> bad fountain type %u", m_Kind);
            return false;
        }
        m_Texture = KryLoadPropTexture(t->m_Texture);
        if (m_Empty) KryObj::SetBodyState(this, "consumed", 0);
        // Needs the loaded kind and empty state, hence after the fields have been read.
        CreateEffects();
    }
    return true;
}
