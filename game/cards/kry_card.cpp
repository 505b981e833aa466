#include "game/cards/kry_card.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/random.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_record.h"
#include "game/app/kryvane_game.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>
#include <cstdio>

VEK_IMPLEMENT_CLASS(KryCardVariant, "KryCardVariant",
                    Vek::ClassSpec<KryCardVariant>().ByName().Stored().Base<Vek::Object>())
VEK_IMPLEMENT_CLASS(KryCard, "KryCard", Vek::ClassSpec<KryCard>().Stored().Base<Vek::Object>().Base<IKryCard>())
VEK_IMPLEMENT_CLASS(KryArtifactCard, "KryArtifactCard",
                    Vek::ClassSpec<KryArtifactCard>().ByName().Stored().Base<KryCard>())
VEK_IMPLEMENT_CLASS(KryUsableCard, "KryUsableCard", Vek::ClassSpec<KryUsableCard>().Stored().Base<KryCard>())
VEK_IMPLEMENT_CLASS(KryItemCard, "KryItemCard", Vek::ClassSpec<KryItemCard>().ByName().Stored().Base<KryUsableCard>())
VEK_IMPLEMENT_CLASS(KrySpellCard, "KrySpellCard",
                    Vek::ClassSpec<KrySpellCard>().ByName().Stored().Base<KryUsableCard>())

namespace {

// A cell of the card's row when the table has the column.
bool ReadInt(Vek::DataMatrix* cards, s32 row, const char* column, s32& value) {
    const s32 col = cards->GetCol(column);
    if (col < 0 || cards->IsCellEmpty(row, col)) return false;
    value = cards->GetInt(row, col);
    return true;
}

bool ReadFloat(Vek::DataMatrix* cards, s32 row, const char* column, f32& value) {
    const s32 col = cards->GetCol(column);
    if (col < 0 || cards->IsCellEmpty(row, col)) return false;
    value = cards->GetFloat(row, col);
    return true;
}

}  // namespace

// --- variants ---------------------------------------------------------------------------------

KryCardVariant::KryCardVariant(const VekString& name) : Vek::DynGroupHelper<Vek::Object>(name) {}

KryCard* KryCardVariant::GetCard() const { return m_Parents ? Vek::VekCast<KryCard>(m_Parents->m_Parent) : nullptr; }

bool KryCardVariant::Serialize(Vek::ObjectSerializator* ser) {
    KryRecord r(ser, "KryCardVariant::Serialize");
    u8 version = kRecordVersion;
    r.U8(version);
    if (!r.Ok() || version != kRecordVersion) return false;
    Vek::DynGroupHelper<Vek::Object>::Serialize(ser);
    r.Bool(m_Seen);
    r.U8(m_State);
    r.U8(m_Rarity);
    return r.Ok();
}

// --- cards ----------------------------------------------------------------------------------------

KryCard::KryCard(const VekString& name) : Vek::DynGroupHelper<Vek::Object>(name) {
    SetGroupCount(1);
    SetGroup(0, &m_Variants);
    m_Variants.m_Flags = Vek::kGroupHoldsRefs | Vek::kGroupSerialized;
}

KryCard::~KryCard() {
    m_CurrentVariant = nullptr;
    ReleaseGroups(true);
}

VekGroup KryCard::InsertObject(Vek::Object* obj, VekGroup group, u32 flags, Vek::RefObj* param) {
    const VekGroup placed = Vek::DynGroupHelper<Vek::Object>::InsertObject(obj, group, flags, param);
    if (placed != VEK_GROUP_NONE && !m_CurrentVariant) m_CurrentVariant = Vek::VekCast<KryCardVariant>(obj);
    return placed;
}

s32 KryCard::RemoveObject(Vek::Object* obj, VekGroup group) {
    const bool wasCurrent = obj && obj == m_CurrentVariant;
    Vek::RefPtr<Vek::Object> hold(obj);
    const s32 removed = Vek::DynGroupHelper<Vek::Object>::RemoveObject(obj, group);
    if (removed && wasCurrent) {
        m_CurrentVariant = nullptr;
        for (KryCardVariant* v : m_Variants.Members())
            if (v->m_State > 1) {
                m_CurrentVariant = v;
                break;
            }
    }
    return removed;
}

void KryCard::Reset() {
    m_CurrentVariant = nullptr;
    ReleaseGroups(false);
    m_PreDeathSlot = -1;
    m_PopeStoleIt = m_BossBlocked = m_Imposed = false;
}

void KryCard::LoadMatrixData(Vek::DataMatrix* cards, s32 row) {
    if (!cards || row < 0) return;
    s32 value = 0;
    if (ReadInt(cards, row, "Req", value)) m_Req = u8(value);
    if (ReadInt(cards, row, "CSpr", value)) m_CardSprite = u16(value);
    m_MagicSprite = ReadInt(cards, row, "CMSprite", value) ? u16(value) : m_CardSprite;
    for (u32 i = 0; i < 3; ++i) {
        char column[16];
        std::snprintf(column, sizeof column, "L%u Coold", i + 1);
        ReadFloat(cards, row, column, m_Cooldown[i]);
        std::snprintf(column, sizeof column, "L%u Effect", i + 1);
        ReadFloat(cards, row, column, m_Effect[i]);
        std::snprintf(column, sizeof column, "L%u Cost", i + 1);
        if (ReadInt(cards, row, column, value)) m_LevelCost[i] = u8(value);
    }
}

bool KryCard::SerializeFields(Vek::ObjectSerializator* ser, u8 version) {
    KryRecord r(ser, "KryCard::SerializeFields");
    u8 retiredLevel = 0;
    bool retired = false;
    r.U8(retiredLevel);
    r.Bool(retired);
    r.Bool(m_PopeStoleIt);
    r.U8(m_Req);
    u8 deathSlot = u8(m_PreDeathSlot);
    r.U8(deathSlot);
    m_PreDeathSlot = s8(deathSlot);
    if (version >= 3) r.Bool(m_Imposed);
    if (r.Ok() && r.IsLoading() && version <= 4 && retiredLevel > 0) {
        auto* common = new KryCardVariant("common");
        common->m_Rarity = 0;
        common->m_State = std::max<u8>(retiredLevel, 2);
        InsertObject(common);
        m_CurrentVariant = common;
    }
    return r.Ok();
}

bool KryCard::Serialize(Vek::ObjectSerializator* ser) {
    KryRecord r(ser, "KryCard::Serialize");
    u8 version = kRecordVersion;
    r.U8(version);
    if (!r.Ok() || version == 0 || version > kRecordVersion) return false;
    Vek::DynGroupHelper<Vek::Object>::Serialize(ser);
    if (r.IsLoading()) {
        if (!r.Count(4, 1, "the current variant")) return false;
        ser->SerializeObjectPointer(reinterpret_cast<void**>(&m_CurrentVariant), KryCardVariant::StaticGetClass());
    } else if (ser->WriteU32(m_CurrentVariant) != 4) {
        return false;
    }
    if (version >= 7) r.U8(m_Req);
    return r.Ok() && SerializeFields(ser, version);
}

KryCardVariant* KryCard::VariantAt(u32 index) const {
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
    return -1;
}

void KryCard::SetCurrentVariant(s32 index) { m_CurrentVariant = index >= 0 ? VariantAt(u32(index)) : nullptr; }

void KryCard::SetVariantSeen(u32 index, bool seen) {
    if (KryCardVariant* v = VariantAt(index)) v->m_Seen = seen;
}

void KryCard::SetVariantLevel(u32 index, u8 level) {
    if (KryCardVariant* v = VariantAt(index)) v->m_State = level;
}

void KryCard::RemoveVariant(u32 index) {
    if (KryCardVariant* v = VariantAt(index)) RemoveObject(v);
}

s32 KryCard::TakeVariant(IKryCard* from, u32 index) {
    auto* source = dynamic_cast<KryCard*>(from);
    KryCardVariant* v = source ? source->VariantAt(index) : nullptr;
    if (!v) return -1;
    Vek::RefPtr<KryCardVariant> hold(v);
    source->RemoveObject(v);
    InsertObject(v, 0, 1);
    return s32(m_Variants.Size()) - 1;
}

u8 KryCard::StateOf(Vek::Object* variant) const {
    if (auto* v = Vek::VekCast<KryCardVariant>(variant)) return v->m_State;
    return m_CurrentVariant ? m_CurrentVariant->m_State : 0;
}

u32 KryCard::LevelIndex() const {
    const u8 state = m_CurrentVariant ? m_CurrentVariant->m_State : 2;
    return state >= 2 ? std::min<u32>(state - 2u, 2) : 0;
}

u8 KryCard::GetManaCost() const { return m_LevelCost[LevelIndex()]; }

bool KryCard::CanUpgrade() const {
    return m_CurrentVariant && m_CurrentVariant->m_State >= 2 && m_CurrentVariant->m_State < 4;
}

void KryCard::NotifyParams(VekTime) {
    KryvaneGame* game = KryvaneGame::Get();
    if (!game || m_Slot < 0 || IsDisabled()) return;
    // Legend 35: fire on dispel, 0.3 at its first level and 0.1 more a level.
    if (const s32 level = FindVariantParam(kFireOnDispelParam); level >= 0)
        game->m_CardEffects.m_FireOnDispelChance += 0.3f + 0.1f * f32(level);
}

u32 KryCard::CountAvailableLegends() const {
    for (const KryCardVariant* v : m_Variants.Members())
        if (v->m_Rarity == 2) return 0;
    return m_Variants.Size() > 0 ? 1 : 0;
}

u32 KryCard::CountVariantCandidates(u8 level) const {
    if (m_Variants.Size() == 0) return 0;
    for (const KryCardVariant* v : m_Variants.Members())
        if (v->m_Rarity == 1 && v->m_State == level) return 0;
    return 1;
}

Vek::Object* KryCard::CreateRandomVariant(u8 kind, u8 level, Vek::RandomEngine& rng) {
    (void)rng;
    if (kind == 2 && CountAvailableLegends() == 0) return nullptr;
    if (kind == 1 && CountVariantCandidates(level) == 0) return nullptr;
    auto* variant = new KryCardVariant(kind == 0 ? "common" : kind == 1 ? "Variant" : "legend");
    variant->m_Rarity = kind;
    variant->m_State = level;
    InsertObject(variant, 0, 1);
    return variant;
}

// --- usable cards, items ----------------------------------------------------------------------------

void KryUsableCard::Reset() {
    KryCard::Reset();
    m_RechargeFraction = m_ActiveFraction = 0;
}

void KryUsableCard::LoadMatrixData(Vek::DataMatrix* cards, s32 row) {
    KryCard::LoadMatrixData(cards, row);
    s32 value = 0;
    if (cards && row >= 0 && ReadInt(cards, row, "targeted", value)) m_NeedsTarget = value != 0;
}

f32 KryUsableCard::GetCooldownTime() const { return m_Cooldown[LevelIndex()]; }

f32 KryUsableCard::GetEffectTime() const { return m_Effect[LevelIndex()]; }

void KryUsableCard::UpdateCard(VekTime dt) {
    if (m_ActiveFraction > 0) {
        const f32 effect = GetEffectTime();
        m_ActiveFraction -= effect > 0 ? dt / effect : 1.0f;
        if (m_ActiveFraction <= 0)
            Deactivate();
        else
            m_RechargeFraction = 1.0f - m_ActiveFraction;
    } else if (m_RechargeFraction > 0) {
        const f32 cooldown = GetCooldownTime();
        m_RechargeFraction -= cooldown > 0 ? dt / cooldown : 1.0f;
        if (m_RechargeFraction <= 0) {
            m_RechargeFraction = 0;
            OnReady();
        }
    } else if ((m_RechargeFraction < 0 && m_ActiveFraction < 0) || m_RechargeFraction != m_RechargeFraction ||
               m_ActiveFraction != m_ActiveFraction) {
        Deactivate();
    }
}

void KryUsableCard::Deactivate() {
    m_ActiveFraction = 0;
    m_RechargeFraction = 1.0f;
    OnEffectEnd();
    KryHero::PlaySound("sound_kry\\crd_effect_done.ogg");
}

void KryUsableCard::OnReady() { KryHero::PlaySound("sound_kry\\crd_ready.ogg"); }

bool KryUsableCard::IsUsableInTown() const {
    for (u8 id : {0, 1, 10, 16, 21, 26, 29, 33, 40})
        if (m_Id == id) return true;
    return false;
}

bool KryUsableCard::HasTarget() const {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    auto* player = dungeon ? Vek::VekCast<KryPlayerObj>(dungeon->GetPlayerObj()) : nullptr;
    KryDungObj* target = player ? player->m_Target.Get() : nullptr;
    return target && !target->IsDead();
}

bool KrySpellCard::CanUse() {
    KryCharacter* ch = KryHero::Character();
    if (!ch || (m_NeedsTarget && !HasTarget()) || m_PopeStoleIt) return false;
    if (!KryDungeonBase::GetCurrent() && !IsUsableInTown()) return false;
    if (m_RechargeFraction > 0 || m_ActiveFraction > 0) return false;
    return ch->m_Mana >= GetManaCost() || KryHero::IsCardActive(1);
}

bool KrySpellCard::Use() {
    if (!CanUse()) return false;
    KryHero::FlashCard(m_Id);
    if (GetEffectTime() > 0)
        StartActive();
    else
        StartRecharge();
    KryCharacter* ch = KryHero::Character();
    if (ch && !KryHero::IsCardActive(1)) ch->m_Mana = u16(ch->m_Mana - std::min<u16>(ch->m_Mana, GetManaCost()));
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    if (auto* player = dungeon ? Vek::VekCast<KryPlayerObj>(dungeon->GetPlayerObj()) : nullptr) {
        player->ShowCastEffect(dungeon, IsCastFxAttached());
        KryHero::PlaySound("sound_kry\\pl_cast_spell.ogg");
    }
    return true;
}

bool KryUsableCard::SerializeFields(Vek::ObjectSerializator* ser, u8 version) {
    if (!KryCard::SerializeFields(ser, version)) return false;
    KryRecord r(ser, "KryUsableCard::SerializeFields");
    r.F32(m_RechargeFraction);
    if (version >= 6)
        r.F32(m_ActiveFraction);
    else if (r.IsLoading())
        m_ActiveFraction = 0;
    return r.Ok();
}

void KryItemCard::Reset() {
    KryUsableCard::Reset();
    m_Charges = 1;
}

void KryItemCard::LoadMatrixData(Vek::DataMatrix* cards, s32 row) {
    KryUsableCard::LoadMatrixData(cards, row);
    if (!cards || row < 0) return;
    f32 drop = 0;
    if (ReadFloat(cards, row, "Drop", drop)) m_DropChance = u8(drop * 255.0f);
}

bool KryItemCard::SerializeFields(Vek::ObjectSerializator* ser, u8 version) {
    if (!KryUsableCard::SerializeFields(ser, version)) return false;
    KryRecord r(ser, "KryItemCard::SerializeFields");
    r.U8(m_Charges);
    return r.Ok();
}

u32 KryItemCard::GetChargeCap() const {
    const u8 state = m_CurrentVariant ? m_CurrentVariant->m_State : 0;
    return state == 2 ? 4 : state == 3 ? 8 : state == 4 ? 12 : 0;
}
