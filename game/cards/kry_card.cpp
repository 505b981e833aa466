// The common part of every card: registration, its row of the cards table,
// its record in the character's file, its variants and their states, the
// draws of new variants and the rules of availability and upgrades.

#include "game/cards/kry_card.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/object/property.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_character_run.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kry_record.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card_util.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace KryCards;

namespace {

// Holds what cards have in common: a card owns a group of variants, one of which is current and
// decides its level, rarity and icon. A variant's state runs from 0 (not held) through 1
// (unidentified) to 2, 3 and 4 for its three levels. Changes normally go through SetVariantState
// and SetCurrentVariant, which reload the table row, limit the charges and notify the window and
// the achievements; loading, InsertObject and RemoveObject set the current variant directly. New
// variants are drawn from a candidate list that all cards share.
template <class T>
Vek::ValueProperty* Prop(const char* name, T (*get)(KryCard*), bool (*set)(KryCard*, const T&)) {
    return new Vek::GetSetMemberProp<KryCard, T>(name, get, set, set == nullptr, nullptr);
}

u16 IconSprite(const KryCard* c) {
    const KryCardVariant* v = c->m_CurrentVariant;
    // A legend's own sprite wins over the magic sprite, and a sprite of 0 means it has none.
    // LoadMatrixData also uses this choice as its fallback.
    if (v && v->m_LegendSprite != 0) return u16(v->m_LegendSprite);
    if (v && v->m_Rarity == 1) return c->m_MagicSprite;
    return c->m_CardSprite;
}

void RegisterVariantsGroup(Vek::CppClass* cls) {
    cls->AddGroupProperty(new Vek::GroupProperty("Variants", 0, 0, KryCardVariant::StaticGetClass()));
}

void RegisterCardProps(Vek::CppClass* cls) {
    cls->AddValueProperty(Prop<u8>("ID", [](KryCard* c) { return c->m_Id; }, nullptr));
    cls->AddValueProperty(Prop<s8>(
        "Pre Death Slot ID", [](KryCard* c) { return c->m_PreDeathSlot; },
        [](KryCard* c, const s8& v) {
            c->m_PreDeathSlot = v;
            return true;
        }));
    cls->AddValueProperty(Prop<bool>(
        "PopeStoleIt", [](KryCard* c) { return c->m_PopeStoleIt; },
        [](KryCard* c, const bool& v) {
            c->m_PopeStoleIt = v;
            return true;
        }));
    cls->AddValueProperty(Prop<bool>(
        "BossBlocked", [](KryCard* c) { return c->m_BossBlocked; },
        [](KryCard* c, const bool& v) {
            c->m_BossBlocked = v;
            return true;
        }));
    cls->AddValueProperty(Prop<bool>(
        "Imposed", [](KryCard* c) { return c->m_Imposed; },
        [](KryCard* c, const bool& v) {
            c->m_Imposed = v;
            return true;
        }));
    // Reading gives the icon the current variant calls for, while writing replaces only the plain
    // card sprite.
    cls->AddValueProperty(Prop<u16>(
        "Icon Sprite", [](KryCard* c) { return IconSprite(c); },
        [](KryCard* c, const u16& v) {
            c->m_CardSprite = v;
            return true;
        }));
    cls->AddValueProperty(new Vek::GetSetPointerProp<KryCard, KryCardVariant>(
        "Cur. Variant", [](KryCard* c) { return c->m_CurrentVariant; },
        [](KryCard* c, KryCardVariant* const& v) {
            // Goes through the setter rather than the field so that an edit also deactivates the
            // card, reloads its row and limits its charges.
            c->SetCurrentVariant(v);
            return true;
        },
        false, KryCardVariant::StaticGetClass()));
    RegisterVariantsGroup(cls);
}

void RegisterUsableProps(Vek::CppClass* cls) {
    cls->AddValueProperty(new Vek::GetSetMemberProp<KryUsableCard, f32>(
        "Cooldown", [](KryUsableCard* c) { return c->GetRechargeFraction(); }, nullptr, true, nullptr));
    RegisterVariantsGroup(cls);
}

void RegisterItemProps(Vek::CppClass* cls) {
    cls->AddValueProperty(new Vek::GetSetMemberProp<KryItemCard, u8>(
        "Max Charges", [](KryItemCard* c) { return c->GetMaxCharges(nullptr); }, nullptr, true, nullptr));
    cls->AddValueProperty(new Vek::GetSetMemberProp<KryItemCard, u32>(
        "Charge Cost", [](KryItemCard* c) { return c->GetChargeCost(nullptr); }, nullptr, true, nullptr));
    cls->AddValueProperty(new Vek::GetSetMemberProp<KryItemCard, u32>(
        "Next Lev Charge Cost", [](KryItemCard* c) { return c->GetNextLevelChargeCost(nullptr); }, nullptr, true,
        nullptr));
    cls->AddValueProperty(new Vek::GetSetMemberProp<KryItemCard, u8>(
        "Drop Chance", [](KryItemCard* c) { return c->m_DropChance; }, nullptr, true, nullptr));
    RegisterVariantsGroup(cls);
}

bool ModAllowsAchievements() { return KryGameData::AchievementsEnabled(); }

// Achievement 15, 17, 16 for the warrior, rogue, mage.
s32 ClassAchievement(u8 characterClass) {
    switch (characterClass) {
        case 0: return 15;
        case 1: return 17;
        case 2: return 16;
        // An unknown class gives -1, on which UpdateClassAchievement stops.
        default: return -1;
    }
}

}  // namespace

// Gives card classes registered in other source files, such as the golem and heal cards, the same
// variants group.
void KryRegisterCardVariantsGroup(Vek::CppClass* cls) { RegisterVariantsGroup(cls); }

VEK_IMPLEMENT_CLASS(KryCard, "KryCard",
                    Vek::ClassSpec<KryCard>().Stored().Props(&RegisterCardProps).Base<Vek::Object>().Base<IKryCard>())
VEK_IMPLEMENT_CLASS(KryArtifactCard, "KryArtifactCard",
                    Vek::ClassSpec<KryArtifactCard>().ByName().Stored().Props(&RegisterVariantsGroup).Base<KryCard>())
VEK_IMPLEMENT_CLASS(KryEOTArtifactCard, "KryEOTArtifactCard",
                    Vek::ClassSpec<KryEOTArtifactCard>().ByName().Stored().Props(&RegisterVariantsGroup).Base<
                        KryArtifactCard>())
VEK_IMPLEMENT_CLASS(KryUsableCard, "KryUsableCard",
                    Vek::ClassSpec<KryUsableCard>().Stored().Props(&RegisterUsableProps).Base<KryCard>())
VEK_IMPLEMENT_CLASS(KryItemCard, "KryItemCard",
                    Vek::ClassSpec<KryItemCard>().ByName().Stored().Props(&RegisterItemProps).Base<KryUsableCard>())
VEK_IMPLEMENT_CLASS(KryPotionCard, "KryPotionCard",
                    Vek::ClassSpec<KryPotionCard>().ByName().Stored().Props(&RegisterVariantsGroup).Base<
                        KryItemCard>())
VEK_IMPLEMENT_CLASS(KrySpellCard, "KrySpellCard",
                    Vek::ClassSpec<KrySpellCard>().ByName().Stored().Props(&RegisterVariantsGroup).Base<
                        KryUsableCard>())

// --- construction and the variants group ---------------------------------------------------

KryCard::KryCard(const VekString& name) : Vek::DynGroupHelper<Vek::Object>(name) {
    // The variants are the card's one group. It holds references, so a variant lives as long as it
    // is a member, and it is written along with the card's record.
    SetGroupCount(1);
    SetGroup(0, &m_Variants);
    m_Variants.m_Flags = Vek::kGroupHoldsRefs | Vek::kGroupSerialized;
}

KryCard::~KryCard() {
    // The current variant is a plain pointer into the group, so it is cleared before the group
    // lets its members go.
    m_CurrentVariant = nullptr;
    ReleaseGroups(true);
}

VekGroup KryCard::InsertObject(Vek::Object* obj, VekGroup group, u32 flags, Vek::RefObj* param) {
    const VekGroup placed = Vek::DynGroupHelper<Vek::Object>::InsertObject(obj, group, flags, param);
    auto* variant = Vek::VekCast<KryCardVariant>(obj);
    // A refused insert, or an object that is not a variant, changes nothing else on the card.
    if (placed == VEK_GROUP_NONE || !variant) return placed;
    // The first variant to arrive becomes current whatever its state, even an unidentified one.
    // Later arrivals leave the choice alone.
    if (!m_CurrentVariant) m_CurrentVariant = variant;
    // The costs depend on the card as well as the variant, so they are loaded here, on joining,
    // and again when a variant moves to another card through TakeVariant.
    variant->LoadUpgradeCosts(this);
    if (variant->m_Rarity == 2) variant->LoadLegendData();
    return placed;
}

s32 KryCard::RemoveObject(Vek::Object* obj, VekGroup group) {
    const bool wasCurrent = obj && obj == m_CurrentVariant;
    // The extra reference keeps the variant alive while the group drops its own, even if that was
    // the last one.
    Vek::RefPtr<Vek::Object> hold(obj);
    const s32 removed = Vek::DynGroupHelper<Vek::Object>::RemoveObject(obj, group);
    if (removed && wasCurrent) {
        m_CurrentVariant = nullptr;
        // The first remaining variant at a real level takes over, or none does. The field is set
        // directly, so the row is not reloaded and the charges are not limited here;
        // SetVariantState does the reload after its own removals.
        for (KryCardVariant* v : m_Variants.Members())
            if (v->m_State > 1) {
                m_CurrentVariant = v;
                break;
            }
    }
    return removed;
}

// --- the row, reset and the record ------------------------------------------------------------

s32 KryCard::RowOfId(Vek::DataMatrix* cards) const {
    // Id 255 marks a card without a row. Callers read -1 as "no row" and leave the fields as they
    // are.
    return cards && m_Id != 255 ? cards->GetRow(IdText(m_Id), true) : -1;
}

void KryCard::LoadMatrixData(Vek::DataMatrix* cards, s32 row) {
    if (!cards || row < 0 || row >= cards->GetRowCount()) return;
    s32 value = 0;
    // A cell that can't be read leaves its field as it was, so a reload does not wipe values the
    // table lacks.
    if (ReadInt(cards, row, "Req", value)) m_Req = u8(value);
    if (ReadInt(cards, row, "CSpr", value)) m_CardSprite = u16(value);
    // Has to follow the read of CSpr: without a CMSprite cell, a card with no variant or a common
    // one falls back to the m_CardSprite just loaded.
    m_MagicSprite = ReadInt(cards, row, "CMSprite", value) ? u16(value) : IconSprite(this);
    for (u32 i = 0; i < 3; ++i) {
        ReadFloat(cards, row, Printf("L%u Coold", i + 1).c_str(), m_Cooldown[i]);
        ReadFloat(cards, row, Printf("L%u Effect", i + 1).c_str(), m_Effect[i]);
    }
}

void KryCard::ReloadRow() {
    Vek::DataMatrix* cards = CardsTable();
    const s32 row = RowOfId(cards);
    if (row < 0) return;
    // The requirement can differ from the table, since AdvanceLevel may lower or raise it to suit
    // the hero and the record stores it. Without this copy each change of variant would put the
    // table's value back.
    const u8 req = m_Req;
    LoadMatrixData(cards, row);
    m_Req = req;
}

void KryCard::Reset() {
    // Cleared before the release for the same reason as in the destructor. The id, the requirement
    // and the sprites survive a reset.
    m_CurrentVariant = nullptr;
    ReleaseGroups(false);
    m_PreDeathSlot = -1;
    m_PopeStoleIt = m_BossBlocked = m_Imposed = false;
}

bool KryCard::SerializeFields(Vek::ObjectSerializator* ser, u8 version) {
    // The order of the calls below is the record's layout, for loading and saving alike. The first
    // two values are kept only for their place: saving writes 0 and false, and loading uses the
    // level solely for records of version 4 or less.
    KryRecord r(ser, "KryCard::SerializeFields");
    u8 retiredLevel = 0;
    bool retired = false;
    r.U8(retiredLevel);
    r.Bool(retired);
    r.Bool(m_PopeStoleIt);
    r.U8(m_Req);
    // The slot is stored as an unsigned byte, so -1 travels as 255 and comes back as -1.
    u8 deathSlot = u8(m_PreDeathSlot);
    r.U8(deathSlot);
    m_PreDeathSlot = s8(deathSlot);
    if (version >= 3) r.Bool(m_Imposed);
    if (!r.Ok()) return false;
    if (r.IsLoading()) {
        // A death slot outside the bar reads as none.
        if (m_PreDeathSlot >= s8(KryCharacter::kCardSlots)) m_PreDeathSlot = -1;
        // Old records held one level per card instead of variants. It becomes a common variant at
        // that state, with 1 raised to 2, so a level of 3 loads as state 3 and anything above 4
        // fails the load.
        if (version <= 4 && retiredLevel > 0) {
            if (retiredLevel > 4) {
                Vek::Log(Vek::kLogWarning, "KryCard::SerializeFields -> card %d: level %d refused", m_Id, retiredLevel);
                return false;
            }
            KryCardVariant* common = new KryCardVariant("common");
            common->m_Rarity = 0;
            common->m_State = std::max<u8>(retiredLevel, 2);
            InsertObject(common, VEK_GROUP_DEFAULT, 1);
            // Set directly, since SetCurrentVariant would run window hooks and achievements in the
            // middle of a load.
            m_CurrentVariant = common;
        }
    }
    return true;
}

bool KryCard::Serialize(Vek::ObjectSerializator* ser) {
    KryRecord r(ser, "KryCard::Serialize");
    u8 version = kRecordVersion;
    r.U8(version);
    // Version 0 and versions newer than this code are refused before anything else is read,
    // because their layout can't be known.
    if (!r.Ok() || version == 0 || version > kRecordVersion) {
        if (r.Ok()) Vek::Log(Vek::kLogWarning, "KryCard::Serialize -> record version %d refused", version);
        return false;
    }
    // The variants come before the pointer to the current one, which names one of them.
    Vek::DynGroupHelper<Vek::Object>::Serialize(ser);
    if (r.IsLoading()) {
        if (!r.Count(4, 1, "the current variant")) return false;
        m_CurrentVariant = nullptr;
        ser->SerializeObjectPointer(reinterpret_cast<void**>(&m_CurrentVariant), KryCardVariant::StaticGetClass());
    } else if (ser->WriteU32(m_CurrentVariant) != 4) {
        return false;
    }
    // From version 7 on the requirement is in the record twice, here and in SerializeFields, which
    // reads it last. Dropping either would shift what follows.
    if (version >= 7) r.U8(m_Req);
    return r.Ok() && SerializeFields(ser, version);
}

void KryCard::PostLoad() {
    Vek::DynGroupHelper<Vek::Object>::PostLoad();
    // A current variant the card does not hold is not taken.
    bool held = false;
    // Checked here rather than in Serialize, once the base class has finished its own step after
    // loading.
    for (KryCardVariant* v : m_Variants.Members()) held = held || v == m_CurrentVariant;
    // A card saved without a current variant keeps none; the replacement below is only for a
    // pointer that leads outside the card.
    if (held || !m_CurrentVariant) return;
    Vek::Log(Vek::kLogWarning, "KryCard::PostLoad -> card %d: its current variant is not its own", m_Id);
    m_CurrentVariant = nullptr;
    for (KryCardVariant* v : m_Variants.Members())
        if (v->m_State > 1) {
            m_CurrentVariant = v;
            break;
        }
}

// --- owner, slot and disable rules ----------------------------------------------------------

KryCharacter* KryCard::GetOwner() const {
    // Null for a card that is not in a character's collection.
    return m_Parents ? Vek::VekCast<KryCharacter>(m_Parents->m_Parent) : nullptr;
}

KryCharacter* KryCard::GetCharacter() const {
    // A card without an owner borrows the game's current character, so level and difficulty rules
    // still have someone to ask. Code that changes the owner's own data uses GetOwner instead.
    if (KryCharacter* owner = GetOwner()) return owner;
    KryvaneGame* game = Game();
    return game ? game->m_CurrentCharacter : nullptr;
}

bool KryCard::IsSlotWebbed() const {
    const KryCharacter* ch = GetCharacter();
    // The slot range is checked before the cooldown is read, as -1 and slots past the bar have no
    // entry in the array.
    return ch && m_Slot >= 0 && m_Slot < s8(KryCharacter::kCardSlots) && ch->m_SlotCooldowns[m_Slot] > 0;
}

bool KryCard::IsSlotTilted() const {
    const KryCharacter* ch = GetCharacter();
    // Slot n uses bit n + 1 of the mask: slot 0 tests 2 and slot 3 tests 16.
    return ch && m_Slot >= 0 && (ch->m_BlockedSlots & (1u << (m_Slot + 1))) != 0;
}

bool KryCard::IsDisabled() const {
    // Webs and tilts belong to the slot, so they touch a card only while it is slotted. The other
    // causes below belong to the card and hold anywhere.
    if (m_Slot >= 0 && (IsSlotWebbed() || IsSlotTilted())) return true;
    return m_BossBlocked || m_ManaBlock != 0 || IsDisabledByContext();
}

void KryCard::PlayTriggerEffect() const {
    if (m_Slot < 0) return;
    // The hook may be unset, in which case nothing flashes.
    if (auto flash = KryGetPlayerHooks().m_FlashCard) flash(m_Id);
}

void KryCard::GetDescription(VekString& out, KryCardVariant* variant) const {
    const KryCardVariant* v = VariantOrCurrent(variant);
    if (v) {
        out = v->GetFullName(this);
        return;
    }
    out = Text(Printf("crd_%u_full", u32(m_Id)));
}

void KryCard::NotifyParams(VekTime dt) {
    if (m_Slot >= 0 && !IsDisabled() && m_CurrentVariant) m_CurrentVariant->ApplyParams(dt);
}

void KryCard::NotifySlotAchievements() const {
    KryCharacter* ch = GetCharacter();
    if (!ch) return;
    ch->UpdateSlotAchievements();
    KryGameData::AddAchievementProgress(36, 1);
}

void KryCard::OnSlotChanged(s32 slot, bool value, bool silent) {
    // Taking a card out, or a silent change, earns no achievement and does not mark the open game.
    if (silent || slot < 0) return;
    KryCharacter* ch = GetCharacter();
    // An imposed card is not the player's choice, so it does not count as a change of cards in the
    // running game.
    if (Dungeon() && !m_Imposed && ch)
        if (KryFlexiGame* game = ch->GetOpenGame()) game->SetCardsChanged();
    NotifySlotAchievements();
}

Vek::Color KryCard::GetActiveGlow() const {
    const f32 a = GetActiveFraction();
    if (a <= 0) return Vek::Color(0, 0, 0, 255);
    // The glow is plain yellow down to a third of the active time and then turns red: 0.5 gives t
    // = 0, one sixth gives t = 0.5, and values near 0 give almost full red.
    const f32 t = 1.0f - std::min(1.0f, 3.0f * a);
    return Vek::Color(255, 230, 62, 255).Lerp(Vek::Color(255, 0, 0, 255), t);
}

f32 KryCard::GetEffectTime(KryCardVariant* variant) const {
    const KryCardVariant* v = VariantOrCurrent(variant);
    if (!v) return m_Effect[0];
    f32 f = v->GetEffectTimeFactor(this);
    // A factor of 0 is raised so that a variant can't cancel the time outright: an effect of 10
    // becomes 0.1.
    if (f == 0.0f) f = 0.01f;
    return m_Effect[LevelIndexOf(v)] * f;
}

// --- variant queries -------------------------------------------------------------------------

KryCardVariant* KryCard::VariantAt(u32 index) const {
    // The index is the place in the group, so it shifts when an earlier variant is removed. Past
    // the end the result is null, which the collection's methods treat as nothing to do.
    u32 i = 0;
    for (KryCardVariant* v : m_Variants.Members())
        if (i++ == index) return v;
    return nullptr;
}

KryCardVariantInfo KryCard::GetVariantInfo(u32 index) const {
    const KryCardVariant* v = VariantAt(index);
    return v ? KryCardVariantInfo{v->m_Rarity, v->m_State, v->m_Seen} : KryCardVariantInfo();
}

s32 KryCard::GetCurrentVariantIndex() const {
    s32 i = 0;
    for (const KryCardVariant* v : m_Variants.Members()) {
        if (v == m_CurrentVariant) return i;
        ++i;
    }
    // -1 when the card has no current variant.
    return -1;
}

u32 KryCard::LevelIndexOf(const KryCardVariant* variant) const {
    const KryCardVariant* v = variant ? variant : m_CurrentVariant;
    // A card without variants counts as the first level, which keeps the index valid for the
    // tables per level.
    return v ? v->GetLevelIndex() : 0;
}

u8 KryCard::GetVariantState(KryCardVariant* variant) const {
    const KryCardVariant* v = VariantOrCurrent(variant);
    return v ? v->m_State : 0;
}

u8 KryCard::GetRarity(KryCardVariant* variant) const {
    const KryCardVariant* v = VariantOrCurrent(variant);
    return v ? v->m_Rarity : 0;
}

u8 KryCard::GetEffectiveLevel(KryCardVariant* variant) const {
    const KryCardVariant* v = VariantOrCurrent(variant);
    // A magic variant asks for 3 levels more than the card and a legend for 5: a requirement of 10
    // becomes 13 or 15. CanUpgrade and IsAvailableFor use the same steps.
    const u32 extra = !v ? 0 : v->m_Rarity == 1 ? 3 : v->m_Rarity == 2 ? 5 : 0;
    return u8(std::min<u32>(255, u32(m_Req) + extra));
}

s32 KryCard::GetLegendId(KryCardVariant* variant) const {
    const KryCardVariant* v = VariantOrCurrent(variant);
    return v ? v->GetLegendId() : 0;
}

s32 KryCard::FindVariantParam(u32 kind) const {
    KryCardBaseParam* p = m_CurrentVariant ? m_CurrentVariant->FindParam(s32(kind)) : nullptr;
    // Returns the level index of the current variant, not a position in the parameter list; -1
    // means the variant lacks the kind.
    return p ? s32(m_CurrentVariant->GetLevelIndex()) : -1;
}

f32 KryCard::GetVariantParamChance(u32 kind) const {
    KryCardBaseParam* p = m_CurrentVariant ? m_CurrentVariant->FindParam(s32(kind)) : nullptr;
    return p ? p->GetChance() : 0.0f;
}

u8 KryCard::GetMaxOtherVariantRarity(KryCardVariant* variant) const {
    u8 best = 0;
    // Unidentified variants don't count, only those at a real level.
    for (const KryCardVariant* v : m_Variants.Members())
        if (v != variant && v->m_State > 1) best = std::max(best, v->m_Rarity);
    return best;
}

// --- changing variants --------------------------------------------------------------------------

void KryCard::SetCurrentVariant(KryCardVariant* variant) {
    const bool changed = variant != m_CurrentVariant;
    // Deactivated before the switch, while the old variant is still current, so that the effect
    // ends under the variant it was started with.
    if (changed && IsActive()) Deactivate();
    m_CurrentVariant = variant;
    // Runs even when the variant stays the same, so a caller can use the setter to refresh the
    // window. Preview cards leave the window alone.
    if (!m_Preview)
        if (auto refresh = KryGetCharacterHooks().m_CardsWindowChanged) refresh();
    if (!changed) return;
    // Needs the new variant in place, because the sprite fallback in LoadMatrixData looks at it.
    ReloadRow();
    ClampCharges();
    if (m_Slot >= 0) NotifySlotAchievements();
}

void KryCard::SetVariantState(u8 state, KryCardVariant* variant) {
    KryCharacter* owner = GetOwner();
    KryCardVariant* const startCurrent = m_CurrentVariant;
    KryCardVariant* target = VariantOrCurrent(variant);
    const u8 before = target ? target->m_State : 0;
    // Only a variant of an owned card that goes from not held to unidentified is announced, and
    // only with this sequence flag set.
    if (!m_Preview && owner && before == 0 && state == 1 && owner->m_SequenceFlags[1])
        if (auto show = KryGetCharacterRunHooks().m_ShowNewCard) show(target, m_Id);
    // With no variant to change, any state other than 0 creates a common one at state 2. State 0
    // means the variant is to leave the card.
    if (state != 0) {
        if (target)
            target->SetState(state);
        else
            CreateCommonVariant(2);
    } else {
        KryCardVariant* dropped = variant ? variant : startCurrent;
        if (dropped) {
            // The group's reference goes with RemoveObject, yet SetState is called on the variant
            // afterwards.
            Vek::RefPtr<KryCardVariant> hold(dropped);
            KryCardVariant* next = nullptr;
            // Losing a current magic or legend variant falls back to the common one, whatever its
            // state. In the other cases the first other variant at a real level is chosen.
            if (dropped->m_Rarity != 0 && dropped == m_CurrentVariant) {
                for (KryCardVariant* v : m_Variants.Members())
                    if (v->m_Rarity == 0) {
                        next = v;
                        break;
                    }
            } else {
                for (KryCardVariant* v : m_Variants.Members())
                    if (v != dropped && v->m_State >= 2) {
                        next = v;
                        break;
                    }
            }
            // The successor is made current before the removal, so the switch gets the full
            // treatment of SetCurrentVariant rather than the bare reassignment in RemoveObject.
            if (next && dropped == m_CurrentVariant) SetCurrentVariant(next);
            RemoveObject(dropped, VEK_GROUP_MULTIPLE);
            dropped->SetState(0);
        }
    }
    if (auto refresh = KryGetCharacterHooks().m_CardsWindowChanged) refresh();
    ReloadRow();
    // After a drop the variant passed in is no longer on the card, so the check looks at the new
    // current one.
    const KryCardVariant* now = VariantOrCurrent(state != 0 ? variant : nullptr);
    if (!m_Preview && now && now->m_State > 1) {
        if (m_Slot >= 0 && owner) owner->UpdateSlotAchievements();
        UpdateClassAchievement();
    }
    OnVariantStateSet(state);
}

void KryCard::UpdateClassAchievement() const {
    KryCharacter* ch = GetOwner();
    if (!ch) return;
    const s32 achievement = ClassAchievement(ch->m_Class);
    if (achievement < 0) return;
    const u32 level = KryGameData::GetAchievementLevel(u32(achievement));
    if (level >= 3) return;
    // counts[l] is the number of cards with a variant at level l or higher. A card whose best
    // state is 3 adds one to counts[1] and counts[2]; further variants of the same card add
    // nothing.
    u32 counts[4] = {};
    for (u32 i = 0; i < ch->GetCardCount(); ++i) {
        auto* card = dynamic_cast<KryCard*>(ch->GetCard(i));
        if (!card) continue;
        for (u32 l = 1; l <= 3; ++l) {
            bool has = false;
            for (const KryCardVariant* v : card->m_Variants.Members()) has = has || (v->m_State >= l + 1 && v->m_State <= 4);
            counts[l] += has;
        }
    }
    u32 reached = level;
    // A higher level can be reached in one go, so all three thresholds are tried instead of
    // stopping at the next.
    for (u32 l = 1; l <= 3; ++l)
        if (s64(counts[l]) >= KryGameData::GetAchievementThreshold(u32(achievement), l)) reached = std::max(reached, l);
    if (reached > level) KryGameData::RaiseAchievement(u32(achievement), reached);
    // The limit of 3 also keeps reached + 1 inside the array.
    if (reached < 3 && ModAllowsAchievements()) {
        const s32 progress = s32(counts[reached + 1]);
        const s32 stored = KryGameData::GetAchievementProgress(u32(achievement));
        // While the level stays the same, progress does not drop when cards are lost: a stored 12
        // outlasts a count of 10. A new level starts from its own count.
        KryGameData::SetAchievementProgress(u32(achievement), reached == level ? std::max(progress, stored) : progress);
    }
}

bool KryCard::AdvanceLevel() {
    KryCardVariant* v = m_CurrentVariant;
    if (v && v->m_State > 0) {
        // State 4 is the last level; false tells the caller that nothing changed.
        if (v->m_State >= 4) return false;
        SetVariantState(u8(v->m_State + 1), nullptr);
        return true;
    }
    // A magic or legend variant not yet held is first received unidentified, at state 1. A common
    // one, or a card without any, goes straight to 2.
    if (v && v->m_State == 0 && v->m_Rarity != 0) {
        SetVariantState(1, nullptr);
        return true;
    }
    SetVariantState(2, nullptr);
    // On difficulty 2 a newly gained card asks for the hero's own level, up to 45: level 30 gives
    // 30 and level 60 gives 45. ReloadRow preserves the value from then on.
    if (KryCharacter* ch = GetCharacter(); ch && ch->m_Difficulty == 2) m_Req = u8(std::min<u32>(ch->m_Level, 45));
    return true;
}

KryCardVariant* KryCard::CreateCommonVariant(u8 state) {
    KryCardVariant* v = new KryCardVariant("common");
    v->m_Rarity = 0;
    v->m_State = state;
    if (KryCharacter* ch = GetOwner()) ch->RefreshUnidentifiedCounts();
    InsertObject(v, VEK_GROUP_DEFAULT, 0);
    // InsertObject makes the variant current only on a card that had none. In that case this call
    // sees no change and skips its own limiting of charges, which is why ClampCharges follows.
    SetCurrentVariant(v);
    ClampCharges();
    return v;
}

void KryCard::SetVariantSeen(bool seen, KryCardVariant* variant) {
    KryCardVariant* v = VariantOrCurrent(variant);
    if (!v) return;
    v->m_Seen = seen;
    if (KryCharacter* ch = GetOwner()) ch->HasUnseenCard();
}

void KryCard::MarkUnidentifiedSeen(u8 rarity) {
    // Limited to state 1, the unidentified variants, of the one rarity asked for.
    for (KryCardVariant* v : m_Variants.Members())
        if (v->m_State == 1 && v->m_Rarity == rarity) SetVariantSeen(true, v);
}

bool KryCard::CanUpgrade(KryCharacter* character) const {
    const KryCardVariant* v = m_CurrentVariant;
    // Only states 2 and 3 have a level above them to buy.
    if (!v || v->m_State >= 4 || v->m_State < 2) return false;
    const u32 level = character ? character->m_Level : 0;
    if (v->m_Rarity == 1 && level < u32(m_Req) + 3) return false;
    if (v->m_Rarity == 2 && level < u32(m_Req) + 5) return false;
    if (!character) return false;
    // State 3 pays the price of level 3, state 2 that of level 2.
    const u8* cost = v->m_State == 3 ? v->m_Level3Cost : v->m_Level2Cost;
    // First each of the five kinds must cover its own price; then what is left over all kinds,
    // less the runes in use, must cover the price payable in any kind. If one kind has 5 with 2 in
    // use and costs 2, and another has 4 and costs 1, the spare is 1 + 3 = 4. It is signed because
    // a kind can fall short here through runes in use.
    s64 spare = 0;
    for (u32 k = 0; k < 5; ++k) {
        const u16 owned = character->m_UpgradeCounters[k];
        if (owned < cost[k]) return false;
        spare += s64(owned) - s64(character->m_RunesInUse[k]) - s64(cost[k]);
    }
    return spare >= s64(cost[KryCardVariant::kAny]);
}

// --- availability -------------------------------------------------------------------------------

bool KryCard::IsAvailableFor(KryCard* other, KryCharacter* character, KryCardVariant* variant) {
    // The current variant has to be at a real level even when another variant is asked about. It
    // also means v below can't be null.
    if (!m_CurrentVariant || m_CurrentVariant->m_State <= 1) return false;
    const KryCardVariant* v = VariantOrCurrent(variant);
    const u32 level = character ? character->m_Level : 0;
    if (v->m_Rarity == 1 && level < u32(m_Req) + 3) return false;
    if (v->m_Rarity == 2 && level < u32(m_Req) + 5) return false;
    return !m_PopeStoleIt;
}

// --- new variants -----------------------------------------------------------------------------

std::vector<KryParamCombination>& KryCard::Combinations() {
    // One list for all cards: the next call of HasMagicCandidates, on any card, overwrites it. Use
    // it at once or copy what is needed.
    static std::vector<KryParamCombination> list;
    return list;
}

void KryCard::CollectParamKinds(std::vector<u32>& kinds) {
    KryCharacter* ch = GetCharacter();
    // Kinds 33 and 34 come first, so they are open to each card type that calls this base version.
    if (ch && ch->GetModAtCurrentLevel() > 115.0f) {
        kinds.push_back(33);
        kinds.push_back(34);
    }
}

bool KryCard::HasMagicCandidates(u32 count, bool widen) {
    std::vector<KryParamCombination>& list = Combinations();
    // Cleared before the early returns, so a refused card leaves no candidates of another card
    // behind.
    list.clear();
    KryCharacter* ch = GetCharacter();
    if (m_Variants.Size() == 0) return false;
    const s32 level = ch ? s32(ch->m_Level) : 0;
    if (level + KryGameData::GlobalInt("drop_card_level_diff") < s32(m_Req) + 2) return false;
    std::vector<u32> kinds;
    CollectParamKinds(kinds);
    // With widen set, an exhausted count moves on to the next: no single parameter left leads to
    // pairs, then to triples. A count outside 1 to 3 skips the loop and yields nothing.
    for (; count >= 1 && count <= 3; ++count) {
        list.clear();
        const size_t n = kinds.size();
        if (count == 1) {
            for (u32 k : kinds)
                if (k < 4 || k > 17) list.push_back({{s32(k), 0, 0}, 1});
        } else if (count == 2) {
            // y stays below x, so each pair appears once and no kind is paired with itself by
            // position. Four kinds give 6 pairs, and the triples below, built the same way, number
            // 4.
            for (size_t x = 0; x < n; ++x)
                for (size_t y = 0; y < x; ++y) list.push_back({{s32(kinds[x]), s32(kinds[y]), 0}, 2});
        } else {
            for (size_t x = 0; x < n; ++x)
                for (size_t y = 0; y < x; ++y)
                    for (size_t z = 0; z < y; ++z)
                        list.push_back({{s32(kinds[x]), s32(kinds[y]), s32(kinds[z])}, 3});
        }
        // Goes backwards so that an erase shifts only entries already checked. Combinations the
        // card has in a magic variant are dropped, which prevents duplicates.
        for (size_t i = list.size(); i-- > 0;) {
            const KryParamCombination& c = list[i];
            for (const KryCardVariant* v : m_Variants.Members())
                if (v->m_Rarity == 1 && v->HasParamCombination(c.m_Kinds[0], c.m_Kinds[1], c.m_Kinds[2], c.m_Count)) {
                    list.erase(list.begin() + std::ptrdiff_t(i));
                    break;
                }
        }
        if (!list.empty() || !widen) break;
    }
    return !list.empty();
}

bool KryCard::CollectAvailableLegends(u32* counter, std::vector<KryLegendEntry>* list, bool ignoreLevel,
                                      bool skipChecks) {
    if (counter) *counter = 0;
    if (!skipChecks) {
        if (m_Variants.Size() == 0) return false;
        KryCharacter* ch = GetCharacter();
        const s32 level = ch ? s32(ch->m_Level) : 0;
        if (!ignoreLevel && level + KryGameData::GlobalInt("drop_card_level_diff") < s32(m_Req) + 4) return false;
    }
    // The cell is a list separated by commas, each entry a class name with an optional number
    // after a dash. "A-3,B" gives class A with number 3 and class B with -1.
    const std::string cell = CardText(m_Id, "legends");
    if (cell.empty() || cell == "ZALGO!") return false;
    size_t start = 0;
    while (start <= cell.size()) {
        const size_t comma = cell.find(',', start);
        const std::string entry = cell.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Moves past the end after the last entry; stopping at the size itself would satisfy the
        // loop's test once more.
        start = comma == std::string::npos ? cell.size() + 1 : comma + 1;
        const size_t dash = entry.find('-');
        const std::string className = entry.substr(0, dash);
        const s32 number = dash == std::string::npos ? -1 : std::atoi(entry.c_str() + dash + 1);
        Vek::Class* cls = Vek::Class::FindClassQuietly(className.c_str());
        // A class name that isn't registered is passed over, so one bad entry doesn't spoil the
        // rest.
        if (!cls) continue;
        bool held = false;
        for (const KryCardVariant* v : m_Variants.Members())
            for (KryCardBaseParam* p : v->Params()) {
                if (!p->GetClass()->IsKindOf(cls)) continue;
                auto* universal = Vek::VekCast<KryCardUniversalParam>(p);
                // A universal parameter serves several legends, so it blocks only the entry with
                // its own number. For any other class, having the class is enough.
                held = held || !universal || universal->GetLegendNumber() == number;
            }
        if (held) continue;
        // With neither a counter nor a list the call is a plain question, answered at the first
        // free legend. When collecting, the result is false even if entries were found, so callers
        // look at their outputs.
        if (!counter && !list) return true;
        if (list) list->push_back({cls, number});
        if (counter) ++*counter;
    }
    return false;
}

KryCardVariant* KryCard::CreateRandomVariant(u8 rarity, u32 count) {
    Vek::RandomEngine& rng = Vek::GetRandomEngine();
    if (rarity == 2) {
        std::vector<KryLegendEntry> legends;
        // The level requirement is ignored here, unlike in CountAvailableLegends, so a legend can
        // be created that the count leaves out.
        CollectAvailableLegends(nullptr, &legends, true, false);
        if (legends.empty()) return nullptr;
        const KryLegendEntry& pick = legends[rng.NextBelow(u32(legends.size()))];
        const VekString className = pick.m_Class->GetName();
        // The number becomes part of the object's name, so number 3 is created under the class
        // name followed by _3.
        Vek::RefObj* made = pick.m_Number < 0 ? pick.m_Class->CreateObject(className)
                                              : pick.m_Class->CreateObject(Printf("%s_%d", className.c_str(), pick.m_Number));
        auto* param = Vek::VekCast<KryCardBaseParam>(Vek::VekCast<Vek::Object>(made));
        if (!param) {
            // The object made is of the wrong type and nothing else holds it, so it is released
            // here.
            if (made) made->Release();
            Vek::Log(Vek::kLogWarning, "KryCard::CreateRandomVariant -> %s makes no parameter", className.c_str());
            return nullptr;
        }
        if (auto* universal = Vek::VekCast<KryCardUniversalParam>(param); universal && pick.m_Number >= 0)
            universal->SetLegendNumber(pick.m_Number);
        KryCardVariant* v = new KryCardVariant(className);
        v->m_Rarity = 2;
        v->InsertObject(param, VEK_GROUP_DEFAULT, 1);
        // Parameters and state are complete before the variant joins the card, as InsertObject
        // then loads upgrade costs and legend data for it.
        v->AddLegendParams(param);
        v->SetState(1);
        InsertObject(v, VEK_GROUP_DEFAULT, 1);
        return v;
    }
    if (rarity != 1 || !HasMagicCandidates(count, true)) return nullptr;
    const std::vector<KryParamCombination>& list = Combinations();
    // A copy, because the shared list may be refilled by a later call.
    const KryParamCombination pick = list[rng.NextBelow(u32(list.size()))];
    KryCardVariant* v = new KryCardVariant("Variant");
    v->m_Rarity = 1;
    for (s32 i = 0; i < pick.m_Count; ++i)
        v->InsertObject(new KryCardMagicParam("Param", pick.m_Kinds[i]), VEK_GROUP_DEFAULT, 1);
    v->SetState(1);
    InsertObject(v, VEK_GROUP_DEFAULT, 1);
    return v;
}

void KryCard::RerollRetiredMagicVariants() {
    // Collected first, since the replacement loop adds to and removes from the group that is
    // walked here.
    std::vector<KryCardVariant*> retired;
    for (KryCardVariant* v : m_Variants.Members())
        if (v->m_Rarity == 1 && v->Params().size() == 1 && v->Params()[0]->m_Kind >= 4 && v->Params()[0]->m_Kind <= 17)
            retired.push_back(v);
    KryCharacter* ch = GetOwner();
    // One retired variant is enough to take the card out of its slot, before any variant is
    // swapped. The change is silent, so it makes no sound and earns nothing.
    if (!retired.empty() && m_Slot >= 0) {
        if (ch) {
            const s32 slot = m_Slot;
            ch->SetCardSlot(slot, nullptr, nullptr, 1.0f, true, true);
        }
        m_Slot = -1;
        OnSlotChanged(-1, true, true);
    }
    for (KryCardVariant* old : retired) {
        const u8 state = old->m_State;
        // Keeps the old variant alive until its replacement has been drawn.
        Vek::RefPtr<KryCardVariant> hold(old);
        RemoveObject(old, VEK_GROUP_MULTIPLE);
        // A count of 1 leaves out kinds 4 to 17, so a single parameter is never a retired kind
        // again. When no draw is possible, the old variant is gone without a replacement.
        if (KryCardVariant* fresh = CreateRandomVariant(1, 1)) {
            // The replacement takes over the level of the old variant instead of the unidentified
            // state it was created with.
            fresh->m_State = state;
            if (ch) ch->RefreshUnidentifiedCounts();
            ClampCharges();
        }
    }
    for (KryCardVariant* v : m_Variants.Members())
        if (v->m_Rarity == 2) v->ValidateLegendParams();
}

// --- the collection's interface ----------------------------------------------------------------

void KryCard::SetVariantSeen(u32 index, bool seen) {
    if (KryCardVariant* v = VariantAt(index)) SetVariantSeen(seen, v);
}

void KryCard::SetVariantLevel(u32 index, u8 level) {
    // The level given here is a state, so 0 drops the variant and 2 is the first level.
    if (KryCardVariant* v = VariantAt(index)) SetVariantState(level, v);
}

void KryCard::RemoveVariant(u32 index) {
    if (KryCardVariant* v = VariantAt(index)) RemoveObject(v);
}

s32 KryCard::TakeVariant(IKryCard* from, u32 index) {
    auto* source = dynamic_cast<KryCard*>(from);
    KryCardVariant* v = source ? source->VariantAt(index) : nullptr;
    if (!v) return -1;
    // Between leaving one card and joining the other, this reference alone may keep the variant
    // alive.
    Vek::RefPtr<KryCardVariant> hold(v);
    source->RemoveObject(v);
    InsertObject(v, VEK_GROUP_DEFAULT, 1);
    // Returns the last place in the group as the variant's new index; -1 above means the source or
    // the index was not valid.
    return s32(m_Variants.Size()) - 1;
}

Vek::Object* KryCard::CreateRandomVariant(u8 kind, u8 level, Vek::RandomEngine&) {
    // The second argument changes meaning with the kind: for a common variant it is the state,
    // otherwise the number of parameters. The engine passed in is not used; draws come from the
    // global one.
    if (kind == 0) return CreateCommonVariant(level);
    return CreateRandomVariant(kind, u32(level));
}

u32 KryCard::CountAvailableLegends() const {
    u32 n = 0;
    // The cast is there because the collector is not const, though counting leaves the variants
    // unchanged. Level limits apply to this count.
    const_cast<KryCard*>(this)->CollectAvailableLegends(&n, nullptr, false, false);
    return n;
}

u32 KryCard::CountVariantCandidates(u8 count) const {
    auto* self = const_cast<KryCard*>(this);
    // Doesn't widen, so the number is for exactly this count of parameters. The call refills the
    // shared list as a side effect.
    return self->HasMagicCandidates(count, false) ? u32(Combinations().size()) : 0;
}
