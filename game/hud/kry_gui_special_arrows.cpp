#include "game/hud/kry_gui_special_arrows.h"

#include "engine/core/root/log.h"
#include "engine/graphics/textures/sprite_entry.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/cards/classes/kry_ammo_cards.h"
#include "game/cards/kry_card.h"
#include "game/hud/kry_hud_common.h"

#include <algorithm>

VEK_IMPLEMENT_CLASS(KryGuiSpecialArrows, "KryGuiSpecialArrows",
                    Vek::ClassSpec<KryGuiSpecialArrows>().ByName().Base<Vek::AppObject>())

namespace {

constexpr u32 kCardOfKind[6] = {16, 21, 26, 29, 33, 40};
constexpr u32 kIconOfKind[6] = {578, 576, 577, 579, 580, 581};

KryCharacter* Character() {
    KryvaneGame* game = KryvaneGame::Get();
    return game ? game->m_CurrentCharacter : nullptr;
}

}  // namespace

KryGuiSpecialArrows::KryGuiSpecialArrows(const VekString& name) : Vek::AppObject(name) {
    m_Texture = KryHud::LoadTexture("textures\\gui_kry.tex");
    Rebuild();
}

KryGuiSpecialArrows::~KryGuiSpecialArrows() = default;

KryCard* KryGuiSpecialArrows::MunitionCard(KryCharacter* character, u8 kind) {
    if (!character || kind >= 6) return nullptr;
    auto* card = dynamic_cast<KryCard*>(character->GetCardById(kCardOfKind[kind]));
    return card && card->GetSlot() >= 0 && !card->IsDisabled() ? card : nullptr;
}

u8 KryGuiSpecialArrows::MaximumOf(KryCard* card) {
    if (auto* bolt = dynamic_cast<KryIceAndFireBoltCard*>(card))
        return u8(std::clamp<s32>(bolt->GetMaxBolts(), 0, kNoMaximum));
    return kNoMaximum;
}

void KryGuiSpecialArrows::Rebuild() {
    m_Entries.clear();
    m_CentreX = KryHud::ScreenW() / 2;
    m_RowY = KryHud::ScreenH() - 236;
    KryCharacter* character = Character();
    if (!character) return;
    for (u8 kind = 0; kind < kKinds; ++kind) {
        KryCard* card = MunitionCard(character, kind);
        if (!card || character->m_AttackChoiceEnabled[kind] == 0) continue;
        Entry e;
        e.m_Kind = kind;
        e.m_Count = character->m_AttackChoiceEnabled[kind];
        e.m_Maximum = MaximumOf(card);
        e.m_SelectedGlow = kind == character->m_AttackChoice ? 1.0f : 0.0f;
        m_Entries.push_back(e);
    }
    if (!m_Entries.empty() && std::none_of(m_Entries.begin(), m_Entries.end(),
                                           [&](const Entry& e) { return e.m_Kind == character->m_AttackChoice; })) {
        character->m_AttackChoice = std::min<u8>(m_Entries.front().m_Kind, 6);
        m_Entries.front().m_SelectedGlow = 1;
    }
    Layout();
}

void KryGuiSpecialArrows::Layout() {
    const Vek::SpriteEntry* icon = m_Texture ? m_Texture->GetSprite(576) : nullptr;
    const f32 d = f32(icon ? (icon->m_Width & Vek::SpriteEntry::kWidthMask) : 0) + 20;
    f32 x = -f32(m_Entries.size() > 0 ? m_Entries.size() - 1 : 0) * d / 2;
    for (Entry& e : m_Entries) {
        e.m_X = x;
        x += d;
    }
}

bool KryGuiSpecialArrows::Update(VekTime dt) {
    KryCharacter* character = Character();
    if (!character) return true;
    bool changed = false;
    for (u8 kind = 0; kind < kKinds; ++kind) {
        const u8 a = MunitionCard(character, kind) ? character->m_AttackChoiceEnabled[kind] : 0;
        auto it = std::find_if(m_Entries.begin(), m_Entries.end(), [&](const Entry& e) { return e.m_Kind == kind; });
        if ((a > 0) != (it != m_Entries.end()) || (it != m_Entries.end() && it->m_Count != a)) changed = true;
    }
    if (changed) Rebuild();
    for (Entry& e : m_Entries) {
        const f32 step = e.m_Kind == character->m_AttackChoice ? 12.0f : -3.0f;
        e.m_SelectedGlow = std::clamp(e.m_SelectedGlow + step * f32(dt), 0.0f, 1.0f);
    }
    return true;
}

bool KryGuiSpecialArrows::Render(VekTime) {
    if (!m_Texture) return true;
    for (const Entry& e : m_Entries) {
        if (e.m_Kind >= 6) continue;
        const u8 grey = u8(128 + e.m_SelectedGlow * 127);
        m_Texture->DrawSprite(m_CentreX + e.m_X, m_RowY, kIconOfKind[e.m_Kind], 0, 1, 1, 0,
                              Vek::Color(grey, grey, grey, 255));
    }
    return true;
}
