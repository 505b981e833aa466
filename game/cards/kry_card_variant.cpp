/*
 * Holds the parameters of a card variant in one object group and answers for the card by walking
 * that group, adding up what the parameters give or telling them of an event. The card is found
 * through the parent link and the character through the card, so both can be null for a variant
 * that is not attached. A legendary parameter names the row of the legends table that supplies the
 * look, sound and further magic parameters. Upgrade costs come from the cards table and are then
 * varied from the parameter kinds, so the parameters must be in place before the costs are loaded.
 */
#include "game/cards/kry_card_variant.h"

#include "engine/core/object/property.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/allocator.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/effect_manager.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_record.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_util.h"

#include <algorithm>
#include <cstdlib>

using namespace KryCards;

namespace {

// The writers go through the setters and not the fields, so setting a property also refreshes the
// character's counts and clamps the card's charges where the setter does so.
void RegisterVariantProps(Vek::CppClass* cls) {
    using V = KryCardVariant;
    cls->AddValueProperty(new Vek::GetSetMemberProp<V, bool>(
        "Seen", [](V* v) { return v->m_Seen; },
        [](V* v, const bool& seen) {
            v->SetSeen(seen);
            return true;
        },
        false, nullptr));
    cls->AddValueProperty(new Vek::GetSetMemberProp<V, u8>(
        "State", [](V* v) { return v->m_State; },
        [](V* v, const u8& state) {
            v->SetState(state);
            return true;
        },
        false, nullptr));
    cls->AddValueProperty(new Vek::GetSetMemberProp<V, u8>(
        "Rarity", [](V* v) { return v->m_Rarity; },
        [](V* v, const u8& rarity) {
            v->SetRarity(rarity);
            return true;
        },
        false, nullptr));
    cls->AddGroupProperty(new Vek::GroupProperty("Params", 0, 0, KryCardBaseParam::StaticGetClass()));
}

// The pool is kept for the whole run: variants may outlive the static objects.
Vek::Allocator<KryCardVariant, 128>& Pool() {
    static auto* pool = new Vek::Allocator<KryCardVariant, 128>();
    return *pool;
}

// A legends-table text cell that is missing, "default" or the table's
// default reads as absent.
bool LegendText(Vek::DataMatrix* legends, s32 row, const char* column, std::string& out) {
    const s32 col = legends ? legends->GetCol(column) : -1;
    if (col < 0 || row < 0 || legends->IsCellEmpty(row, col)) return false;
    const char* text = legends->GetString(row, col);
    out = text ? text : "";
    // The output may already be overwritten when this is false, so callers use it on true alone.
    return !out.empty() && out != "default" && out != "ZALGO!";
}

s32 LegendRow(s32 kind) {
    Vek::DataMatrix* legends = LegendsTable();
    return legends ? legends->GetRow(IdText(kind), true) : -1;
}

// The "Params" cell of the legend's row: a comma-separated list of kinds;
// false for an empty cell or the table's default.
bool LegendParamList(s32 kind, std::vector<s32>& kinds) {
    Vek::DataMatrix* legends = LegendsTable();
    const s32 row = LegendRow(kind), col = legends && row >= 0 ? legends->GetCol("Params") : -1;
    if (col < 0 || legends->IsCellEmpty(row, col)) return false;
    const std::string text = legends->GetString(row, col);
    if (text.empty() || text == "ZALGO!") return false;
    size_t start = 0;
    // The end position itself is allowed, so a trailing comma yields one last empty item, which is
    // skipped: "3,7,,12," gives 3, 7 and 12. An item that is not a number reads as kind 0 through
    // atoi. Kinds are appended, so the caller passes an empty list.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!item.empty()) kinds.push_back(std::atoi(item.c_str()));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

}  // namespace

VEK_IMPLEMENT_CLASS(KryCardVariant, "KryCardVariant",
                    Vek::ClassSpec<KryCardVariant>().ByName().Stored().Props(&RegisterVariantProps).Base<
                        Vek::Object>())

KryCardVariant::KryCardVariant(const VekString& name) : Vek::DynGroupHelper<Vek::Object>(name) {
    // The group is registered before anything can be inserted. Its flags make it hold references
    // to the parameters and take part in the base class's Serialize.
    SetGroupCount(1);
    SetGroup(0, &m_Params);
    m_Params.m_Flags = Vek::kGroupHoldsRefs | Vek::kGroupSerialized;
}

// Done here because m_Params is a member: it is gone by the time the base destructor runs.
KryCardVariant::~KryCardVariant() { ReleaseGroups(true); }

// The pool's blocks fit this exact class, so a derived class of another size goes to the global
// heap.
void* KryCardVariant::operator new(size_t size) {
    return size == sizeof(KryCardVariant) ? Pool().Allocate() : ::operator new(size);
}

void KryCardVariant::operator delete(void* storage, size_t size) {
    // Must make the same size test as operator new, or a block would go back to the wrong
    // allocator.
    if (size == sizeof(KryCardVariant))
        Pool().Free(storage);
    else
        ::operator delete(storage);
}

// Looks at the first parent link; a parent that is not a card gives null.
KryCard* KryCardVariant::GetCard() const {
    return m_Parents ? Vek::VekCast<KryCard>(m_Parents->m_Parent) : nullptr;
}

KryCharacter* KryCardVariant::GetCharacter() const {
    KryCard* card = GetCard();
    return card ? card->GetOwner() : nullptr;
}

bool KryCardVariant::Serialize(Vek::ObjectSerializator* ser) {
    KryRecord r(ser, "KryCardVariant::Serialize");
    u8 version = kRecordVersion;
    r.U8(version);
    if (!r.Ok()) return false;
    // Another version is refused before the group is read, because its layout is not known to
    // match.
    if (version != kRecordVersion) {
        Vek::Log(Vek::kLogWarning, "KryCardVariant::Serialize -> record version %d refused", version);
        return false;
    }
    // The parameter group comes before the seen flag, state and rarity. Stored records depend on
    // this order, so a change to it needs a new version number.
    Vek::DynGroupHelper<Vek::Object>::Serialize(ser);
    r.Bool(m_Seen);
    r.U8(m_State);
    r.U8(m_Rarity);
    if (!r.Ok()) return false;
    // Checked on loading alone: states 0 to 4 and rarities 0 to 2 pass. The refused values are
    // already in the fields by then, so a variant that answered false should not be used.
    if (r.IsLoading() && (m_State > 4 || m_Rarity > 2)) {
        Vek::Log(Vek::kLogWarning, "KryCardVariant::Serialize -> state %d or rarity %d refused", m_State, m_Rarity);
        return false;
    }
    return true;
}

void KryCardVariant::SetState(u8 state) {
    // The field is set first so that the recount and the clamping of charges work with the new
    // state. An unattached variant just keeps the value.
    m_State = state;
    if (KryCharacter* ch = GetCharacter()) ch->RefreshUnidentifiedCounts();
    if (KryCard* card = GetCard()) card->ClampCharges();
}

void KryCardVariant::SetSeen(bool seen) {
    m_Seen = seen;
    if (KryCharacter* ch = GetCharacter()) ch->HasUnseenCard();
}

// States 2, 3 and 4 give 0, 1 and 2. Lower states also give 0 and higher ones 2, so the result can
// index an array of three levels.
u32 KryCardVariant::GetLevelIndex() const { return m_State >= 2 ? std::min<u32>(m_State - 2u, 2) : 0; }

void KryCardVariant::AddTooltipLines(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, s32 extra) {
    for (KryCardBaseParam* p : Params()) p->AddTooltipLines(tooltip, icons, m_Rarity, extra);
}

bool KryCardVariant::NotifyUsed(KryCharacter* character) {
    // The parameters that answer false (the portal haggle, the robe) have no
    // effect on use: the others are told as well, and the use stands.
    const std::vector<KryCardBaseParam*> params = Params();
    for (KryCardBaseParam* p : params) {
        // Keeps the parameter alive while its own OnCardUsed runs, even if that call takes it out
        // of the group. The list is a copy for the same reason: the loop does not walk a group
        // that may change.
        Vek::RefPtr<KryCardBaseParam> hold(p);
        p->OnCardUsed(character);
    }
    return true;
}

void KryCardVariant::ApplyParams(VekTime dt) {
    for (KryCardBaseParam* p : Params()) p->Apply(dt);
}

bool KryCardVariant::HasParamKind(s32 kind) const { return FindParam(kind) != nullptr; }

// The first parameter of the kind in group order wins; null when there is none.
KryCardBaseParam* KryCardVariant::FindParam(s32 kind) const {
    for (KryCardBaseParam* p : Params())
        if (p->m_Kind == kind) return p;
    return nullptr;
}

// Order does not matter: with count 2, kinds 4 and 9 match a variant that holds 9 and 4, and k2 is
// ignored. The number of parameters must equal count. Clamping count to 3 keeps the search inside
// the array.
bool KryCardVariant::HasParamCombination(s32 k0, s32 k1, s32 k2, s32 count) const {
    if (s32(Params().size()) != count) return false;
    const s32 kinds[3] = {k0, k1, k2};
    for (KryCardBaseParam* p : Params())
        if (std::find(kinds, kinds + std::clamp(count, 0, 3), p->m_Kind) == kinds + std::clamp(count, 0, 3))
            return false;
    return true;
}

s32 KryCardVariant::GetExtraCharges() const {
    s32 n = 0;
    for (KryCardBaseParam* p : Params()) n += p->GetExtraCharges();
    return n;
}

// The shares are added and not multiplied, so two parameters of 0.25 give 0.5.
f32 KryCardVariant::GetChargeCostReduction() const {
    f32 r = 0;
    for (KryCardBaseParam* p : Params()) r += p->GetChargeCostReduction();
    return r;
}

bool KryCardVariant::HasCooldownReduction() const {
    if (Params().empty()) return false;
    f32 sum = 0;
    for (KryCardBaseParam* p : Params()) sum += p->GetCooldownReduction();
    // Tests the sum, so parameters that cancel each other out count as no reduction. The cooldown
    // row takes its colour from this.
    return sum != 0;
}

s32 KryCardVariant::GetManaCostAdjustment() const {
    s32 n = 0;
    for (KryCardBaseParam* p : Params()) n += p->GetManaCostAdjustment();
    return n;
}

namespace {

bool IsBeltCard(u8 id) { return id == 5 || id == 7 || id == 64; }

}  // namespace

// The values are added to 1, so a negative one shortens the cooldown: a parameter of -0.2 with a
// passive bonus of -0.1 gives 0.7. Potions and the belt cards get their parameters' share but not
// the passive bonus, and neither does a call without a card.
f32 KryCardVariant::GetCooldownFactor(const KryCard* card) const {
    f32 f = 1.0f;
    for (KryCardBaseParam* p : Params()) f += p->GetCooldownReduction();
    const bool potion = card && Vek::VekCast<KryPotionCard>(const_cast<KryCard*>(card));
    if (card && !potion && !IsBeltCard(card->m_Id))
        if (KryPassiveBonusRecord* record = KryCardBaseParam::Record())
            f += record->Float(KryPassiveBonusRecord::kCooldownBonus);
    return f;
}

f32 KryCardVariant::GetEffectTimeFactor(const KryCard* card) const {
    f32 f = 1.0f;
    for (KryCardBaseParam* p : Params()) f += p->GetEffectTimeBonus();
    KryCharacter* owner = card ? card->GetOwner() : nullptr;
    // Card 55 is looked up by index, so the size is checked first. It counts while it sits in a
    // slot and is not disabled, and then adds 0.5: a card with a parameter bonus of 0.25 reaches a
    // factor of 1.75.
    if (owner && IsBeltCard(card->m_Id) && owner->m_CardsById.size() > 55) {
        auto* belt = dynamic_cast<KryCard*>(owner->m_CardsById[55]);
        if (belt && belt->m_Slot >= 0 && !belt->IsDisabled()) f += 0.5f;
    }
    return f;
}

KryCardBaseParam* KryCardVariant::FirstLegendaryParam() const {
    for (KryCardBaseParam* p : Params())
        if (p->IsLegendary()) return p;
    return nullptr;
}

// 0 stands for no legend, which is clear because legend kinds start at 35.
s32 KryCardVariant::GetLegendId() const {
    const KryCardBaseParam* p = FirstLegendaryParam();
    return p ? p->m_Kind : 0;
}

VekString KryCardVariant::GetLegendTextKey(s32 mode) const {
    const KryCardBaseParam* p = FirstLegendaryParam();
    return p ? p->GetTextKey(mode) : VekString();
}

VekString KryCardVariant::GetFullName(const KryCard* card) const {
    // A legend's own full name replaces the whole composed name, parameter words included.
    if (const KryCardBaseParam* legend = FirstLegendaryParam()) return Text(legend->GetTextKey(1));
    const u32 id = card ? card->m_Id : 255;
    std::string name = Text(Printf("crd_%u_%s", id, "full"));
    const VekString gender = Text(Printf("crd_%u_name_gg", id));
    // The first letter of the gender text selects the form of the parameter words. Anything but f,
    // m or n, such as the start of a missing text, falls back to m.
    char g = gender.empty() ? 'm' : gender[0];
    if (g != 'f' && g != 'm' && g != 'n') g = 'm';
    for (const KryCardBaseParam* p : Params()) {
        if (p->IsLegendary()) continue;
        const std::string text = Text(Printf("crd_param_%d_%c", p->m_Kind, g));
        // A leading '$' marks words that follow the name; others go in front. "Shield" with
        // "Heavy" and "$of Frost" becomes "Heavy Shield of Frost". Since words are put in front
        // one after another, the last such parameter stands first.
        if (!text.empty() && text[0] == '$')
            name += " " + text.substr(1);
        else
            name = text + " " + name;
    }
    return name;
}

void KryCardVariant::LoadLegendData() {
    const KryCardBaseParam* legend = FirstLegendaryParam();
    if (!legend) {
        Vek::Log(Vek::kLogError, "LoadMatrixData didn't find legendary param");
        return;
    }
    Vek::DataMatrix* legends = LegendsTable();
    const s32 row = LegendRow(legend->m_Kind);
    if (!legends || row < 0) return;
    s32 sprite = 0;
    // A missing cell and the value 666 are both logged and give sprite 0; loading then goes on
    // with the other cells.
    if (ReadInt(legends, row, "Sprite", sprite) && sprite != 666) {
        m_LegendSprite = sprite;
    } else {
        Vek::Log(Vek::kLogError, "Incorrect sprite id in legends matrix");
        m_LegendSprite = 0;
    }
    std::string text;
    if (LegendText(legends, row, "EquipSound", text)) m_EquipSound = text;
    // Sets the object's name. The name shown to the player comes from the text keys in
    // GetFullName.
    if (LegendText(legends, row, "Name", text)) SetName(text);
    if (LegendText(legends, row, "ParticleEffect", text))
        if (Vek::EffectManager* effects = Vek::EffectManager::Get()) {
            Vek::RefPtr<Vek::EffectInstObj> fx(effects->CreateObjInstance(text, "variant_fx", 0, 0, 0, false, false));
            m_LegendEffect = fx;
        }
}

// Adds the listed kinds without looking at what the group already holds, which is why
// ValidateLegendParams removes the old ones first. The legend itself is not inserted here.
void KryCardVariant::AddLegendParams(KryCardBaseParam* legend) {
    if (!legend) return;
    std::vector<s32> kinds;
    if (!LegendParamList(legend->m_Kind, kinds)) return;
    for (s32 kind : kinds) InsertObject(new KryCardMagicParam("Param", kind), VEK_GROUP_DEFAULT, 0);
}

void KryCardVariant::ValidateLegendParams() {
    KryCardBaseParam* legend = nullptr;
    for (KryCardBaseParam* p : Params())
        if (p->IsLegendary()) legend = p;
    if (!legend) return;
    std::vector<s32> kinds;
    if (!LegendParamList(legend->m_Kind, kinds)) return;
    bool match = true;
    // One held kind outside the legend's list is enough to rebuild: a list of 3 and 7 against held
    // 3 and 9 removes both and adds 3 and 7.
    for (KryCardBaseParam* p : Params())
        if (!p->IsLegendary() && std::find(kinds.begin(), kinds.end(), p->m_Kind) == kinds.end()) match = false;
    if (match) return;
    Vek::RefPtr<KryCardBaseParam> keep(legend);
    // Removal changes the group, so the loop walks a copy of the list.
    const std::vector<KryCardBaseParam*> params = Params();
    for (KryCardBaseParam* p : params)
        if (p != legend) RemoveObject(p, VEK_GROUP_MULTIPLE);
    AddLegendParams(legend);
}

void KryCardVariant::LoadUpgradeCosts(const KryCard* card) {
    if (!card) return;
    const std::string level2 = CardText(card->m_Id, "lvl2_upg"), level3 = CardText(card->m_Id, "lvl3_upg");
    Vek::DataMatrix* cards = CardsTable();
    // Without a row for the card the costs keep their former values.
    if (!cards || card->RowOfId(cards) < 0) return;
    // Counts rune letters: "ssma" is two s, one m and one a. The order of kLetters must match the
    // rune indices, and other characters are ignored. The costs are cleared first, so loading
    // again does not add up.
    auto count = [](const std::string& text, u8 cost[kRuneKinds]) {
        static const char kLetters[kRuneKinds] = {'s', 'm', 'l', 'd', 't', 'a'};
        std::fill(cost, cost + kRuneKinds, u8(0));
        for (char c : text)
            for (u32 k = 0; k < kRuneKinds; ++k)
                if (c == kLetters[k]) ++cost[k];
    };
    count(level2, m_Level2Cost);
    count(level3, m_Level3Cost);
    // Rarity 1 changes the table's cost by one step and rarity 2 by two; other rarities keep it as
    // it is.
    const u32 steps = m_Rarity == 1 ? 1 : m_Rarity == 2 ? 2 : 0;
    if (!steps) return;
    RandomizeUpgradeCost(m_Level2Cost, 2, steps, card->m_Id);
    RandomizeUpgradeCost(m_Level3Cost, 3, steps, card->m_Id);
}

void KryCardVariant::RandomizeUpgradeCost(u8 cost[kRuneKinds], u32 level, u32 steps, u32 cardId) const {
    // The seed makes the result repeatable: card 12 with kinds 3 and 7 gives 11988 + 10 = 11998,
    // whatever the order of the parameters. The number and order of the draws below are part of
    // the result, so changing them changes the costs of existing cards.
    u32 seed = cardId * 999u;
    for (KryCardBaseParam* p : Params()) seed += u32(p->m_Kind);
    Vek::RandomEngine rng(seed);
    static const u32 kSet2[3] = {kSun, kMoon, kAny};
    static const u32 kSet3[5] = {kSun, kMoon, kLife, kDeath, kAny};
    const u32* set = level == 2 ? kSet2 : kSet3;
    const u32 setSize = level == 2 ? 3 : 5;
    u32 total = 0;
    for (u32 k = 0; k < kRuneKinds; ++k) total += cost[k];
    bool adding = true, shifting = true;
    u32 done = 0;
    // Every step either counts or switches one of the two moves off, so the
    // loop ends.
    while (done < steps) {
        const u32 w = rng.Next();
        bool shift = false;
        // An odd draw tries to shift a rune and an even one to add a rune. When one move is
        // switched off, the other takes its place.
        if ((w & 1) && shifting) {
            shift = true;
        } else if (adding && total < 4) {
            ++cost[set[rng.Next() % setSize]];
            ++total;
            ++done;
        } else if (adding) {
            // At four runes or more nothing is added. This pass does not count as a step, so the
            // next one can still shift.
            adding = false;
        } else if (shifting) {
            shift = true;
        } else {
            // Neither move is possible, so the step is counted without a change; otherwise the
            // loop would not end.
            ++done;
        }
        if (!shift) continue;
        u32 at = rng.Next() % setSize;
        u32 tries = 0;
        // Walks round the set from a random place to the first kind the cost contains: in a set of
        // three, starting at 2 goes on to 0 and 1.
        while (cost[set[at]] == 0 && tries < setSize) {
            at = (at + 1) % setSize;
            ++tries;
        }
        // The cost holds no rune of this set, so shifting is given up without counting a step.
        if (tries == setSize) {
            shifting = false;
            continue;
        }
        const u32 source = set[at];
        u32 target;
        // A shift replaces one rune and keeps the total. An any-rune becomes one of five definite
        // kinds, sun or moon becomes life or death, and the last branch, reached by life and death
        // of the level 3 set, gives truth. Truth is in neither set, so it is not shifted further.
        if (source == kAny) {
            static const u32 kAnyTargets[5] = {kSun, kMoon, kLife, kDeath, kTruth};
            target = kAnyTargets[rng.Next() % 5];
        } else if (source == kSun || source == kMoon) {
            target = (rng.Next() & 1) ? kDeath : kLife;
        } else {
            target = kTruth;
        }
        ++cost[target];
        --cost[source];
        ++done;
    }
}
