/*
 * Fills the per-level tables of the artifact cards from their data row and runs the boots'
 * protection against fire. On loading, the shared base reads var0 to var3 and hands them to the
 * card's ReadTables; the getters then pick the entry of the current level. The demonic ring keeps
 * its values in one array for the whole program instead. The boots change with each update, and
 * their tooltip shows what the last update left.
 */
#include "game/cards/classes/kry_armour_cards.h"

#include "engine/gui/base/tooltip.h"
#include "game/app/kry_record.h"
#include "game/cards/kry_card_util.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"

#include <algorithm>
#include <cmath>

#define KRY_IMPLEMENT_TABLE_CARD(Cls, BaseCls) \
    VEK_IMPLEMENT_CLASS(Cls, #Cls,             \
                        Vek::ClassSpec<Cls>().ByName().Stored().Props(&KryRegisterCardVariantsGroup).Base<BaseCls>())

VEK_IMPLEMENT_CLASS(
    KryBookOfElementCard, "KryBookOfElementCard",
    Vek::ClassSpec<KryBookOfElementCard>().Stored().Props(&KryRegisterCardVariantsGroup).Base<KryArtifactCard>())
KRY_IMPLEMENT_TABLE_CARD(KryBloodyArmorCard, KryArtifactCard)
KRY_IMPLEMENT_TABLE_CARD(KryHelmetCard, KryArtifactCard)
KRY_IMPLEMENT_TABLE_CARD(KryElectricHelmetCard, KryArtifactCard)
KRY_IMPLEMENT_TABLE_CARD(KryRabbitCard, KryArtifactCard)
KRY_IMPLEMENT_TABLE_CARD(KryShadowSwordCard, KryArtifactCard)
KRY_IMPLEMENT_TABLE_CARD(KryBookOfFireCard, KryBookOfElementCard)
KRY_IMPLEMENT_TABLE_CARD(KryBookOfIceCard, KryBookOfElementCard)
KRY_IMPLEMENT_TABLE_CARD(KryDemonicRingCard, KryArtifactCard)
KRY_IMPLEMENT_TABLE_CARD(KryCorruptedRingCard, KryArtifactCard)
KRY_IMPLEMENT_TABLE_CARD(KryBootsCard, KryArtifactCard)

using namespace KryCards;

namespace {

// Level 1 V, then a step a level.
void Stepped(f32 out[3], f32 base, f32 step) {
    for (u32 i = 0; i < 3; ++i) out[i] = base + step * f32(i);
}

void Listed(f32 out[3], f32 a, f32 b, f32 c) {
    out[0] = a;
    out[1] = b;
    out[2] = c;
}

f32 g_DemonicRingValues[4] = {};

}  // namespace

void KryLevelTableCard::LoadMatrixData(Vek::DataMatrix* cards, s32 row) {
    KryArtifactCard::LoadMatrixData(cards, row);
    f32 v[4] = {};
    for (u32 i = 0; i < 4; ++i) ReadFloat(cards, row, Printf("var%u", i).c_str(), v[i]);
    ReadTables(v);
}

void KryBloodyArmorCard::ReadTables(const f32 v[4]) { Listed(m_TableA, v[0], v[1], v[2]); }

void KryHelmetCard::ReadTables(const f32 v[4]) {
    Stepped(m_TableA, v[0], v[1]);
    Stepped(m_TableB, v[2], v[3]);
}

void KryElectricHelmetCard::ReadTables(const f32 v[4]) {
    Stepped(m_TableA, v[0], v[1]);
    Stepped(m_TableB, v[2], v[3]);
}

void KryRabbitCard::ReadTables(const f32 v[4]) {
    Stepped(m_TableA, v[0], v[1]);
    Stepped(m_TableB, v[2], v[3]);
}

void KryShadowSwordCard::ReadTables(const f32 v[4]) { Stepped(m_TableB, v[0], v[1]); }

f32 KryShadowSwordCard::GetStrikeRadius() const {
    return m_TableB[LevelIndex()] * (FindVariantParam(67) >= 0 ? 1.3f : 1.0f);
}

// The two tables differ only at the third level, where A takes var2 and B takes var3.
void KryBookOfElementCard::ReadTables(const f32 v[4]) {
    Listed(m_TableA, v[0], v[1], v[2]);
    Listed(m_TableB, v[0], v[1], v[3]);
}

void KryDemonicRingCard::LoadMatrixData(Vek::DataMatrix* cards, s32 row) {
    KryArtifactCard::LoadMatrixData(cards, row);
    // The values go to the shared array, so every load overwrites them for all rings, and
    // SharedValue can serve them without a card at hand.
    for (u32 i = 0; i < 4; ++i) ReadFloat(cards, row, Printf("var%u", i).c_str(), g_DemonicRingValues[i]);
}

f32 KryDemonicRingCard::SharedValue(u32 index) { return index < 4 ? g_DemonicRingValues[index] : 0.0f; }

f32 KryCorruptedRingCard::GetResistChance() const { return 0.2f + 0.1f * f32(LevelIndex()); }

// ---- boots -----------------------------------------------------------------------------------

KryBootsCard::KryBootsCard(const VekString& name) : KryArtifactCard(name) { OnVariantStateSet(0); }

// The floor of 1 also keeps m_Time from being 0, which UpdateCard divides by.
f32 KryBootsCard::GetProtectionTime() const { return std::max(1.0f, GetEffectTime(nullptr)); }

void KryBootsCard::OnVariantStateSet(u8) {
    m_Time = GetProtectionTime();
    m_Left = m_Time;
    m_Shown = 0;
    m_OutsideFire = false;
}

bool KryBootsCard::IsOutsideFire() const {
    KryDungeonBase* dungeon = Dungeon();
    auto* level = dynamic_cast<KryDungeon*>(dungeon);
    KryPlayerObj* player = Player(dungeon);
    // Without a KryDungeon or a hero this counts as outside, so the protection refills.
    return !level || !player || !level->FindFireAt(player->m_X, player->m_Y);
}

f32 KryBootsCard::ShownValue(f32 left, bool outside) {
    if (!outside) return left;
    const f32 whole = std::floor(left), w = left - whole;
    if (w > 0.25f) return whole + 1.0f;
    // An ease that dips below 0 at the start and overshoots 2 before settling there. Over the last
    // quarter of a unit it carries the value from whole to whole + 1: a left of 3.125 gives
    // ease(1) = 1 and shows 3.5, while 3.6 simply shows 4.
    auto ease = [](f32 c) {
        if (c < 1.0f) return c * c * (3.5949094f * c - 2.5949094f);
        const f32 d = c - 2.0f;
        return d * d * (3.5949094f * d + 2.5949094f) + 2.0f;
    };
    return whole + ease(8.0f * w) * 0.5f;
}

void KryBootsCard::StepShown(f32 target, f32 dt) {
    const f32 x = 40.0f * dt;
    // A critically damped spring of rate 40; k approximates exp(-x), so long steps stay stable.
    // From rest, a step of 1/60 gives k of about 0.51 and leaves some 85% of the gap.
    const f32 k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const f32 change = m_Shown - target;
    const f32 temp = (m_Velocity + 40.0f * change) * dt;
    m_Velocity = (m_Velocity - 40.0f * temp) * k;
    m_Shown = target + (change + temp) * k;
    if (std::fabs(m_Shown - target) < 0.001f) m_Shown = target;
}

void KryBootsCard::UpdateCard(VekTime dt) {
    const f32 step = f32(dt);
    m_OutsideFire = IsOutsideFire();
    m_Time = GetProtectionTime();
    // Refills twice as fast as it drains: an emptied time of 5 is full again after 2.5 outside.
    // m_Time is renewed first so that the clamp uses the current level's limit.
    m_Left = std::clamp(m_Left + (m_OutsideFire ? 2.0f * step : -step), 0.0f, m_Time);
    m_Velocity = 0;
    const f32 b = ShownValue(m_Left, m_OutsideFire);
    // The target is the used share, 0 when full and 1 when empty: 2 left of 5 in fire gives 0.6.
    StepShown(1.0f - b / m_Time, step);
    KryArtifactCard::UpdateCard(dt);
}

void KryBootsCard::AddRemainingEffectTooltip(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, KryCardVariant*) {
    if (!tooltip) return;
    // With m_Shown at 0.6 and m_Time at 5 this is 3.0 outside, the protection still missing, and
    // 40.0 in fire, the percentage left.
    const f32 value = m_OutsideFire ? m_Shown * m_Time : (1.0f - m_Shown) * 100.0f;
    const VekString text = Format(Text(m_OutsideFire ? "crd_2_ttip_effect_rem_tt" : "crd_2_ttip_effect_tt"),
                                  Printf("\\^FFFFFF%1.1f", value).c_str());
    tooltip->AddText(text.c_str(), 0, 22, Vek::Color(255, 255, 255, 255), icons, 5, 0, 0, 0, 1.0f);
}

bool KryBootsCard::SerializeFields(Vek::ObjectSerializator* ser, u8 version) {
    if (!KryArtifactCard::SerializeFields(ser, version)) return false;
    // Older data holds no m_Left; reading it anyway would consume bytes that belong to whatever
    // follows.
    if (version < kLeftVersion) return true;
    KryRecord r(ser, "KryBootsCard::SerializeFields");
    r.F32(m_Left);
    // A NaN would pass through std::clamp unchanged, so a value that is not finite is replaced by
    // the full time first.
    if (r.IsLoading()) m_Left = std::isfinite(m_Left) ? std::clamp(m_Left, 0.0f, GetProtectionTime()) : m_Time;
    return r.Ok();
}
