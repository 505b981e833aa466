/*
 * Shows a card, one of its variants or a rune in the card screens, and answers what may be done
 * with it there. Location and type come first: SetLocation picks the behaviour flags from a table,
 * and SetCard reads both when it works out the number and the rarity shown. Rune widgets share the
 * character's counts of runes in use, which AssignRune raises and GiveBackRune lowers. Other
 * screens are reached through hook slots that may be empty, so each call tests its slot first.
 * RenderAt offers the drawing to a hook and falls back to DrawCard.
 */
#include "game/cards/widget/kry_card_widget.h"
#include "game/cards/widget/kry_card_screens.h"
#include "game/cards/widget/kry_card_widget_util.h"

#include "engine/core/object/property.h"
#include "engine/core/files/object_serializator.h"
#include "game/app/kry_record.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/graphics/textures/sprite_info.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/gui/base/gui_drawer.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"

#include <algorithm>

namespace {

using namespace KryCardWidgetUtil;

using W = KryCardWidget;

constexpr const char* kWidgetTexture = "textures\\gui_kry.tex";
// The card pictures: sprite n + 1 is the picture of card id n.
constexpr const char* kPictureTexture = "textures\\kry_card_icons.tex";

Vek::ValueProperty* FloatProp(const char* name, f32 W::*field) {
    return new Vek::MemberProp<f32>(name, Vek::MemberOffset(field));
}

// Card, Variant, Location, Type and Scale go through the widget's setters, so the flags, marks and
// numbers that depend on them follow. The float properties and Slot write straight into their
// fields with no side effects.
void RegisterWidgetProps(Vek::CppClass* c) {
    c->AddGroupProperty(new Vek::GroupProperty("Children", 0, 0, Vek::GUIWidget::StaticGetClass()));
    c->AddValueProperty(new Vek::GetSetPointerProp<W, KryCard>(
        "Card", [](W* w) { return w->GetCard(); },
        [](W* w, KryCard* const& card) {
            w->SetCard(card);
            return true;
        },
        false, KryCard::StaticGetClass()));
    c->AddValueProperty(new Vek::GetSetPointerProp<W, KryCardVariant>(
        "Variant", [](W* w) { return w->m_Variant.Get(); },
        [](W* w, KryCardVariant* const& v) {
            w->SetVariant(v);
            return true;
        },
        false, KryCardVariant::StaticGetClass()));
    c->AddValueProperty(new Vek::GetSetMemberProp<W, u8>(
        "Location", [](W* w) { return w->m_Location; },
        [](W* w, const u8& v) {
            w->SetLocation(v);
            return true;
        },
        false, nullptr));
    c->AddValueProperty(new Vek::GetSetMemberProp<W, u8>(
        "Type", [](W* w) { return w->m_Type; },
        [](W* w, const u8& v) {
            w->SetType(v);
            return true;
        },
        false, nullptr));
    c->AddValueProperty(FloatProp("Rotation", &W::m_Rotation));
    // Despite its name this property carries the widget's width and height; the factor is the
    // separate property below.
    c->AddValueProperty(new Vek::GetSetMemberProp<W, Vek::Point2D_f32>(
        "Scale", [](W* w) { return Vek::Point2D_f32{w->m_Size.m_X, w->m_Size.m_Y}; },
        [](W* w, const Vek::Point2D_f32& v) {
            w->SetSize(v.m_X, v.m_Y);
            return true;
        },
        false, nullptr));
    c->AddValueProperty(FloatProp("Scale mod.", &W::m_ScaleMod));
    c->AddValueProperty(new Vek::MemberProp<u8>("Slot", Vek::MemberOffset(&W::m_Slot)));
    c->AddValueProperty(FloatProp("TurnFactor", &W::m_TurnFactor));
    c->AddValueProperty(FloatProp("Title revealed perc.", &W::m_TitleRevealed));
}

// Created on first use, so it exists before the first widget enters it. The constructor and the
// destructor keep it equal to the set of living widgets.
std::set<KryCardWidget*>& InstanceSet() {
    static std::set<KryCardWidget*> set;
    return set;
}

template <class T>
Vek::RefPtr<T> Adopt(T* resource) {
    Vek::RefPtr<T> ref(resource);
    // Drops the reference that came with the resource once the RefPtr holds its own. Released the
    // other way round, the resource could be freed before it is held.
    if (resource) resource->Release();
    return ref;
}

}  // namespace

VEK_IMPLEMENT_CLASS(KryCardWidget, "KryCardWidget",
                    Vek::ClassSpec<KryCardWidget>().ByName().Props(&RegisterWidgetProps).Base<Vek::GUIWidget>())

GfxMatrix KryCardWidget::LastCardTransform;

// Returns false for locations 8 to 11 and leaves the mask untouched, so the widget keeps the flags
// it had. Locations from 19 up succeed with an empty mask, which clears the flags.
bool KryCardWidget::LocationMask(u8 location, u32& mask) {
    // Indexed by location. The zeros at 8 to 11 only hold the places and are not read; those at 2
    // and 15 are real and switch every flag off.
    static constexpr u32 kMasks[19] = {0x1E27DF, 0x24DB,   0,        0x29D,    0x100A1C, 0x91C,  0x1000A9,
                                       0x9D,     0,        0,        0,        0,        0x100228, 0x100228,
                                       0x100018, 0,        0x818,    0xA1C,    0xA1C};
    if (location >= 8 && location <= 11) return false;
    mask = location < 19 ? kMasks[location] : 0;
    return true;
}

// The generator is seeded with the card id, so a card shows the same marks in every widget and
// every session. Each of four bits is set with a chance of one in four: draws of 0.1, 0.6, 0.2 and
// 0.9 set bits 0 and 2, giving 5. An extra draw before or inside the loop would change the marks
// of existing cards.
u8 KryCardWidget::CardMarks(u32 cardId) {
    Vek::RandomEngine rng(cardId);
    u8 marks = 0;
    for (u32 k = 0; k < 4; ++k)
        if (rng.NextFloat01() < 0.25f) marks |= u8(1u << k);
    return marks;
}

// Takes t from 0 to 2 and returns 0 to 1, speeding up in the first half and slowing down in the
// second. 0.5 gives 0.125, 1 gives 0.5, 1.5 gives 0.875. Both halves meet at 0.5, so there is no
// jump at t = 1.
f32 KryCardWidget::EaseInOutQuad2(f32 t) { return t < 1 ? 0.5f * t * t : -0.5f * ((t - 1) * (t - 3) - 1); }

const std::set<KryCardWidget*>& KryCardWidget::Instances() { return InstanceSet(); }

KryCardWidget::KryCardWidget(const VekString& name, f32 x, f32 y, f32 z) : Vek::GUIWidget(name, x, y, z) {
    InstanceSet().insert(this);
    // Between 2 and 6, drawn per widget, so widgets made together do not flare in step.
    m_CrystalFlareDelay = 2.0f + 4.0f * Vek::GetRandomEngine().NextFloat01();
    m_Texture = Adopt(Vek::TextureManager::Get()->GetResource(VekString(kWidgetTexture), true));
    m_Pictures = Adopt(Vek::TextureManager::Get()->GetResource(VekString(kPictureTexture), true));
    // Without a current drawer the fonts stay unset.
    if (Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrentIfSet()) {
        const s32 fonts[4] = {5, 6, 4, 8};
        for (u32 i = 0; i < 4; ++i) m_Fonts[i] = drawer->GetFont(fonts[i]);
    }
    if (m_Texture) SetSpriteInfoArray(Vek::SpriteInfoArray::CreateSingle(m_Texture.Get(), 420, 0, 0, 0, 1.0f));
    // This size stands when the texture or the sprite is missing, or when the sprite has no
    // height.
    f32 w = 84, h = 112;
    if (const Vek::SpriteEntry* e = m_Texture ? m_Texture->GetSprite(390) : nullptr; e && e->m_Height) {
        // The width field carries other bits as well; only the masked part is the width.
        w = f32(e->m_Width & Vek::SpriteEntry::kWidthMask);
        h = f32(e->m_Height);
    }
    SetSize(w, h);
}

KryCardWidget::~KryCardWidget() {
    // A rune widget gives back the rune it holds.
    if (m_Type == kTypeRune && m_Rune < 5 && m_Location != kLocationUpgMet && m_Location != kLocationRuneSale)
        if (KryCharacter* ch = CurrentCharacter()) GiveBackRune(ch, m_Rune);
    InstanceSet().erase(this);
}

// A missing character, an empty place (255) or a count already at 0 changes nothing, so the
// unsigned count cannot wrap.
void KryCardWidget::GiveBackRune(KryCharacter* ch, u8 rune) {
    if (ch && rune < 5 && ch->m_RunesInUse[rune] > 0) --ch->m_RunesInUse[rune];
}

// A rune of 255 empties the place; 0 to 4 puts a rune in and counts it as in use unless noCount is
// set. Only the emptying path lowers the old kind's count, so a counted place is emptied before
// another kind goes in.
void KryCardWidget::AssignRune(u8 rune, bool noCount, bool flyBack) {
    KryCharacter* ch = CurrentCharacter();
    if (rune == 255) {
        // The cards window's rune widget of the kind takes the flight back;
        // without the window the rune only leaves this place.
        if (m_Rune < 5) {
            // The home widget is asked for with force, so it is found even when its kind is full.
            // The flight starts from this widget while it still holds the rune.
            if (auto find = KryGetCardScreenHooks().m_FindRuneWidget; flyBack && find) {
                if (KryCardWidget* home = find(m_Rune, true))
                    home->SetCardFlyingFrom(nullptr, this, true, 1.0f);
                else
                    Vek::Root::Get()->Log(Vek::kLogError, "No rune widget of kind %u takes the rune back", u32(m_Rune));
            }
            GiveBackRune(ch, m_Rune);
        }
    } else if (rune < 5 && !noCount && ch && m_Location != kLocationUpgMet && m_Location != kLocationRuneSale) {
        // The count stops at its maximum instead of wrapping to 0.
        if (ch->m_RunesInUse[rune] < 0xFFFF) ++ch->m_RunesInUse[rune];
        if (m_Location == kLocationFuse)
            if (auto changed = KryGetCardScreenHooks().m_FuseRuneChanged) changed(this);
    }
    // Stored last, because the emptying path above still needs the old kind for the flight and the
    // count.
    m_Rune = rune;
}

// Uses the rune up for good: the upgrade counter and the in-use count fall together. From 5 and 2
// they go to 4 and 1, so the difference of 3 stays as it was. AssignRune with 255 lowers only the
// in-use count.
void KryCardWidget::ConsumeRune() {
    if (m_Rune > 4) {
        Vek::Root::Get()->Log(Vek::kLogError, "Cannot consume, slot empty!");
        return;
    }
    if (KryCharacter* ch = CurrentCharacter()) {
        if (ch->m_UpgradeCounters[m_Rune] > 0) --ch->m_UpgradeCounters[m_Rune];
        GiveBackRune(ch, m_Rune);
    }
    m_Rune = 255;
}

// Kinds 0 and 1 share one price, 2 and 3 another, and kind 4 takes its own from the globals table.
// An empty place is worth 0.
s32 KryCardWidget::GetRuneSellPrice() const {
    KryvaneGame* game = KryvaneGame::Get();
    if (!game) return 0;
    switch (m_Rune) {
    case 0:
    case 1:
        return game->GetRuneSellPrice1();
    case 2:
    case 3:
        return game->GetRuneSellPrice2();
    case 4: {
        static Vek::DataMatrix* s_Table = nullptr;
        static s32 s_Price = 0;
        Vek::DataMatrix* table = game->m_GlobalsTable.Get();
        // The price is looked up once per table and kept; a different table pointer causes a new
        // lookup. A missing row or column gives 0.
        if (table && table != s_Table) {
            s_Table = table;
            const s32 row = table->GetRow("runes_sell_3", true), col = table->GetCol("Value");
            s_Price = row >= 0 && col >= 0 ? table->GetInt(row, col) : 0;
        }
        return s_Price;
    }
    default:
        return 0;
    }
}

bool KryCardWidget::FreeRuneSlot(u8 kind) {
    auto find = KryGetCardScreenHooks().m_FindRuneWidget;
    // Asked without force, the cards window returns no widget for a kind that is full. Without the
    // window the answer is no.
    return find && find(kind, false);
}

bool KryCardWidget::UpgradePanelShown() {
    auto shown = KryGetCardScreenHooks().m_UpgradeTabShown;
    return shown && shown();
}

// The picker is worth opening only with a choice to make: at least two variants in states 2 to 4.
// States of 2, 4 and 1 count as two and pass. The widget must also be highlighted or still glowing
// for an unseen variant.
bool KryCardWidget::CanShowVariantFrame() const {
    KryCard* card = GetCard();
    if (!card || !(m_Flags & kFlagVariants) || !(m_Highlight > 0.5f || m_UnseenVariantGlow > 0.01f)) return false;
    u32 levelled = 0;
    for (u32 i = 0; i < card->GetVariantCount(); ++i)
        if (const KryCardVariant* v = card->VariantAt(i); v && v->GetState() >= 2 && v->GetState() <= 4) ++levelled;
    return levelled > 1;
}

// Only a version byte is stored; the card, the variant and the rune are not part of the record. A
// version of 0 is refused.
bool KryCardWidget::Serialize(Vek::ObjectSerializator* ser) {
    KryRecord r(ser, "KryCardWidget::Serialize");
    u8 version = 1;
    r.U8(version);
    return r.Ok() && version != 0;
}

KryCard* KryCardWidget::GetCard() const { return Vek::VekCast<KryCard>(m_Card.Get()); }

// The widget's own variant goes before the card's current one, so a screen can show another
// variant without changing the card.
KryCardVariant* KryCardWidget::GetShownVariant() const {
    if (KryCardVariant* v = m_Variant.Get()) return v;
    KryCard* card = GetCard();
    return card ? card->m_CurrentVariant : nullptr;
}

// Without a variant the state is 0, which callers treat as not levelled.
u8 KryCardWidget::GetShownState() const {
    const KryCardVariant* v = GetShownVariant();
    return v ? v->GetState() : 0;
}

u8 KryCardWidget::GetShownRarity() const {
    const KryCardVariant* v = GetShownVariant();
    return v ? v->GetRarity() : 0;
}

void KryCardWidget::SetVariant(KryCardVariant* variant) {
    m_Variant.Reset(variant);
    // Compared against the card's current variant, not the one shown here, and refreshed only at
    // the locations listed.
    if (KryCard* card = GetCard(); card && (m_Location == kLocationPane || (m_Location >= 12 && m_Location <= 14)))
        m_OtherVariantRarity = card->GetMaxOtherVariantRarity(card->m_CurrentVariant);
}

// Replaces the whole set of flags, so any flag changed by hand has to be set again after a move.
void KryCardWidget::SetLocation(u8 location) {
    m_Location = location;
    u32 mask = 0;
    if (LocationMask(location, mask)) m_Flags = mask;
}

void KryCardWidget::SetType(u8 type) {
    m_Type = type;
    // The effect is made once and kept when the type is set again.
    if (type == kTypeRune && !m_UnseenFx) MakeFx(m_UnseenFx, "effects\\card_unseen_fx.vek");
    if (type == kTypeCounter) m_Number = 0;
}

// Puts a card in or, with null, empties the widget. The order matters: the old card is told while
// it is still held, and the effects and the number are worked out after the new one is stored.
void KryCardWidget::SetCard(IKryCard* card) {
    KryCharacter* ch = CurrentCharacter();
    KryCard* c = card ? Vek::VekCast<KryCard>(card->GetCardObject()) : nullptr;
    KryCard* old = GetCard();
    // 1. An artifact that the free mana cannot hold starts dimmed.
    if (!old && c && c->GetCardKind() == kKryArtifactCard) {
        auto* art = static_cast<KryArtifactCard*>(c);
        const s32 free = ch ? s32(ch->m_Mana) - s32(ch->m_ReservedMana) : 0;
        // With 50 mana and 30 reserved, 20 are free, so an artifact of value 25 starts fully
        // dimmed and one of value 20 does not. Only a widget that was empty sets this at once.
        m_DisabledFade = free < s32(art->GetLevelValue(m_Variant.Get())) ? 1.0f : 0.0f;
    }
    // Holds the new card for the whole call, so the notifications below cannot free it.
    Vek::RefPtr<Vek::Object> hold(c);
    // 2. The old card and the new one are told their slot is not blocked.
    if (old) {
        old->OnSlotBlocked(false);
        if (c) c->OnSlotBlocked(false);
        // Bar slot n uses bit n + 1 of the blocked mask, so slot 0 is tested with 2. Emptying a
        // blocked slot switches its cooling off.
        if (!c && m_Location == kLocationBar && ch && m_BarSlot >= 0 && (ch->m_BlockedSlots & (1u << (m_BarSlot + 1))))
            ch->SetSlotCooling(m_BarSlot, false);
    }
    m_Card = c;
    if (!c) {
        // A rune widget keeps its number without a card; for the others -1 means that no number is
        // shown.
        m_Number = m_Type == kTypeRune ? m_Number : -1;
        SetCardEffects(nullptr);
        return;
    }
    // 5. The marks fixed by the card id.
    m_CardMarks = CardMarks(c->GetCardId());
    SetCardEffects(c);
    // 8. The number shown.
    KryCardVariant* shown = GetShownVariant();
    if (shown && shown->GetState() > 1 && c->GetCardKind() == kKryItemCard && m_Location != 8) {
        auto* item = static_cast<KryItemCard*>(c);
        // The charges belong to the current variant, so a widget showing another variant displays
        // 0.
        m_Number = (!m_Variant.Get() || shown == c->m_CurrentVariant) ? s32(item->GetCharges()) : 0;
    } else if (m_Type != kTypeRune) {
        m_Number = -1;
    }
    // 13.
    if (m_Location == kLocationPane || (m_Location >= 12 && m_Location <= 14))
        m_OtherVariantRarity = c->GetMaxOtherVariantRarity(c->m_CurrentVariant);
}

// Null asks about the shown variant; with no variant at all the answer is no.
bool KryCardWidget::IsVariantSeen(KryCardVariant* variant) const {
    const KryCardVariant* v = variant ? variant : GetShownVariant();
    return v && v->GetSeen();
}

bool KryCardWidget::IsLevelHighEnough(KryCard* card) const {
    if (!card) return true;
    const KryCardVariant* v = m_Variant.Get() ? m_Variant.Get() : card->m_CurrentVariant;
    if (!v || v->GetRarity() == 0) return true;
    const KryCharacter* ch = CurrentCharacter();
    // Rarity 1 adds 3 levels to the card's requirement and higher rarities add 5: a card of level
    // 10 needs 13 or 15. Rarity 0 has already passed above without a level test.
    const u32 need = u32(card->GetReq()) + (v->GetRarity() == 1 ? 3 : 5);
    return ch && ch->m_Level >= need;
}

// Compares the free mana with the plain level cost. The variant's adjustment and the mana potion
// are left out, so the answer can differ from KrySpellCard::CanUse. A card that is not a spell is
// never affordable.
bool KryCardWidget::IsSpellAffordable(KryCard* spell) const {
    auto* s = dynamic_cast<KrySpellCard*>(spell);
    const KryCharacter* ch = CurrentCharacter();
    if (!s || !ch) return false;
    return s32(ch->m_Mana) - s32(ch->m_ReservedMana) >= s32(s->GetLevelManaCost(m_Variant.Get()));
}

// Slot n is bit n + 1 of the mask, the same shift as in SetCard.
bool KryCardWidget::IsTilted() const {
    const KryCharacter* ch = CurrentCharacter();
    return m_Location == kLocationBar && ch && m_BarSlot >= 0 && (ch->m_BlockedSlots & (1u << (m_BarSlot + 1))) != 0;
}

// The slot is checked against both ends of the range before it indexes the cooldown array.
bool KryCardWidget::IsWebbed() const {
    const KryCharacter* ch = CurrentCharacter();
    return m_Location == kLocationBar && ch && m_BarSlot >= 0 && m_BarSlot < s32(KryCharacter::kCardSlots) &&
           ch->m_SlotCooldowns[m_BarSlot] > 0;
}

bool KryCardWidget::IsBarCardBlocked() const {
    const KryCard* card = GetCard();
    return m_Location == kLocationBar && card && card->IsDisabled();
}

bool KryCardWidget::IsBarCardImposed() const {
    const KryCard* card = GetCard();
    return m_Location == kLocationBar && card && card->IsImposed();
}

// Looks at the flag and the widget's own variant only; a legendary current variant of the card
// does not count unless it was set here.
bool KryCardWidget::IsLegendaryLook() const {
    if (m_Flags & kFlagLegendaryCounter) return true;
    const KryCardVariant* v = m_Variant.Get();
    return v && v->GetRarity() == 2;
}

bool KryCardWidget::CanAssignToFreeSlot(IKryCard* card, bool force) const {
    KryCard* c = card ? Vek::VekCast<KryCard>(card->GetCardObject()) : nullptr;
    KryCharacter* ch = CurrentCharacter();
    if (!c || !ch || !IsLevelHighEnough(c)) return false;
    if (c->GetCardKind() == kKryArtifactCard && !c->IsAvailableFor(nullptr, ch, GetShownVariant())) return false;
    const KryCardHooks& hooks = KryGetCardHooks();
    // A hook that is set but has no widget for slot 0 means there is no bar to take the card. A
    // hook that is not set does not refuse.
    if (hooks.m_BarWidget && !hooks.m_BarWidget(0)) return false;
    bool freeSlot = false;
    for (s32 s = 0; s < s32(ch->m_OpenCardSlots) && !freeSlot; ++s) freeSlot = !ch->m_CardSlots[s].Get();
    // Force overrides only the slot remembered from before death; a stolen card is refused either
    // way.
    return freeSlot && (force || c->m_PreDeathSlot < 0) && !c->m_PopeStoleIt;
}

// The first reason that applies wins, in the order level, grave, artifact, stolen, slots. An empty
// string means that none applies and an open slot is free.
const char* KryCardWidget::GetCannotEquipTextId(KryCard* card) const {
    KryCharacter* ch = CurrentCharacter();
    if (!card || !IsLevelHighEnough(card)) return "crd_in_pane_lmb_cannot_equip_lvl";
    if (card->m_PreDeathSlot >= 0) return "crd_in_grave";
    if (card->GetCardKind() == kKryArtifactCard && !card->IsAvailableFor(nullptr, ch, GetShownVariant()))
        return card->m_PopeStoleIt ? "crd_in_pane_lmb_cannot_equip_stolen" : "crd_in_pane_lmb_cannot_equip_mana";
    if (card->m_PopeStoleIt) return "crd_in_pane_lmb_cannot_equip_stolen";
    if (ch)
        for (s32 s = 0; s < s32(ch->m_OpenCardSlots); ++s)
            if (!ch->m_CardSlots[s].Get()) return "";
    return "crd_in_pane_lmb_cannot_equip_noslots";
}

// Positive when the span passes the right edge: x 1800 with width 200 on a screen 1920 wide gives
// 80. A negative result is the room left.
f32 KryCardWidget::GetRightOverflow(f32 x, f32 width) const {
    return x + width - f32(Vek::Root::Get()->GetScreenWidth());
}

// The position is the centre of the widget, not its corner. At 100, 100 with a size of 84 by 112
// and no offset the rectangle runs from 58, 44 to 142, 156.
Vek::TextRect KryCardWidget::GetRect(f32 x, f32 y, f32 z) const {
    const f32 l = x + m_Position.m_X - m_Size.m_X / 2, t = y + m_Position.m_Y - m_Size.m_Y / 2;
    return {l, t, l + m_Size.m_X, t + m_Size.m_Y};
}

bool KryCardWidget::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    // Nothing is drawn while the return delay runs, but the call still reports success.
    if (m_ReturnDelay > 0) return true;
    const KryCardHooks& hooks = KryGetCardHooks();
    // DrawCard is the fallback for a hook that is not set or that declines by returning false. The
    // location's extras follow on either path, so they lie over the card.
    if (!hooks.m_DrawWithGameDrawer || !hooks.m_DrawWithGameDrawer(this, dt, x, y, z, clip))
        DrawCard({x, y, z}, 1.0f, clip);
    RenderLocationExtras(x, y, clip);
    return true;
}
