/*
 * Shows one card as a widget and lets a click in the lower bar use it. UpdateAt advances the
 * timers and fades and handles the mouse; DrawCard then only reads that state, so a frame's look
 * follows from the last update. Both work on the card bound by SetCard, and drawing takes rarity
 * and level from the shown variant. The location decides the behaviour: a notice only runs its
 * clock, while the bar alone takes clicks and prints the slot key. DrawCardAt reuses the same
 * drawing through a temporary widget.
 */
#include "game/cards/kry_card_widget.h"

#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/base/gui_drawer.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/cards/classes/kry_move_cards.h"
#include "game/cards/kry_card.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

VEK_IMPLEMENT_CLASS(KryCardWidget, "KryCardWidget", Vek::ClassSpec<KryCardWidget>().ByName().Base<Vek::GUIWidget>())

namespace {

// The icon of card id n is sprite n + 1 of the card icon sheet.
constexpr const char* kIconSheet = "textures\\kry_card_icons.tex";
constexpr const char* kNumberFont = "fonts\\fontin15ptbold.vek_fnt";
// Border colours by kind (artifact, item, spell) and the rarity glows.
constexpr u32 kKindColors[3] = {0xFF5FA04A, 0xFFC8A050, 0xFF5078D8};
// Indexed by rarity; entry 0 is a filler, since DrawCard outlines only rarities above 0.
constexpr u32 kRarityColors[3] = {0x00000000, 0xFF3C8CFF, 0xFFFF8C20};

KryCharacter* CurrentCharacter() {
    KryvaneGame* game = KryvaneGame::Get();
    return game ? game->m_CurrentCharacter : nullptr;
}

// Scales only the top byte and keeps the RGB bits: 0x90000000 at 0.5 gives 144 * 0.5 = 72, so
// 0x48000000. The clamp comes before the cast, so a factor above 1 cannot spill out of the byte.
u32 Alpha(u32 color, f32 a) {
    const u32 alpha = u32(std::clamp(f32(color >> 24) * a, 0.0f, 255.0f));
    return (alpha << 24) | (color & 0xFFFFFFu);
}

}  // namespace

KryCardWidget::KryCardWidget(const VekString& name, f32 x, f32 y, f32 z) : Vek::GUIWidget(name, x, y, z) {
    SetSize(kWidth, kHeight);
    if (Vek::Texture* icons = Vek::TextureManager::Get()->GetResource(VekString(kIconSheet), true)) {
        // The member takes its own reference first; Release then gives back the one the lookup
        // returned. The font below follows the same order.
        m_Icons = icons;
        icons->Release();
    }
    if (Vek::Font* font = Vek::FontManager::Get()->GetFont(VekString(kNumberFont), true)) {
        m_Font = font;
        font->Release();
    }
}

KryCardWidget::~KryCardWidget() = default;

void KryCardWidget::SetCard(IKryCard* card) {
    m_Card = card ? card->GetCardObject() : nullptr;
    // Drops the override that belonged to the previous card, so SetVariant has to be called after
    // SetCard, not before.
    m_Variant.Reset(nullptr);
}

KryCard* KryCardWidget::GetCard() const { return Vek::VekCast<KryCard>(m_Card.Get()); }

void KryCardWidget::SetVariant(KryCardVariant* variant) { m_Variant.Reset(variant); }

KryCardVariant* KryCardWidget::GetShownVariant() const {
    if (KryCardVariant* v = m_Variant.Get()) return v;
    KryCard* card = GetCard();
    return card ? card->m_CurrentVariant : nullptr;
}

void KryCardWidget::SetLocation(u8 location) { m_Location = location; }

bool KryCardWidget::IsTilted() const {
    KryCharacter* ch = CurrentCharacter();
    // Slot n is bit n + 1 of the mask: bar slot 2 tests bit 3, value 8. A widget outside the bar
    // has slot -1 and is never tilted, which also keeps the shift in range.
    return ch && m_BarSlot >= 0 && (ch->m_BlockedSlots & (1u << (m_BarSlot + 1))) != 0;
}

bool KryCardWidget::CanAssignToFreeSlot(IKryCard* card) const {
    KryCharacter* ch = CurrentCharacter();
    // Asks about m_SlotIndex, not the m_BarSlot that IsTilted uses. IsOpenSlot must come first, as
    // the index goes into the slot array right after.
    return card && ch && ch->IsOpenSlot(m_SlotIndex) && !ch->m_CardSlots[m_SlotIndex].Get();
}

Vek::TextRect KryCardWidget::GetRect(f32 x, f32 y, f32 z) const {
    const f32 cx = m_Position.m_X + x, cy = m_Position.m_Y + y;
    // The position is the centre, so half the size goes each way: 84 x 112 at (100, 200) gives 58,
    // 144, 142, 256.
    return {cx - m_Size.m_X / 2, cy - m_Size.m_Y / 2, cx + m_Size.m_X / 2, cy + m_Size.m_Y / 2};
}

bool KryCardWidget::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    m_ScreenPos = {m_Position.m_X + x, m_Position.m_Y + y, m_Position.m_Z + z};
    Vek::Root* root = Vek::Root::Get();
    const Vek::TextRect r = GetRect(x, y, z);
    m_Hovered = root->IsCursorInRect(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom);
    // Fills in a sixth of a second under the cursor and empties in a quarter; the trigger flash
    // below lasts half a second.
    m_Highlight = std::clamp(m_Highlight + (m_Hovered ? 6.0f : -4.0f) * dt, 0.0f, 1.0f);
    m_TriggerFlash = std::max(0.0f, m_TriggerFlash - 2.0f * dt);
    if (m_StartDelay > 0) m_StartDelay = std::max(0.0f, m_StartDelay - dt);
    if (m_StartDelay <= 0) m_Flags &= ~kFlagReturning;

    if (m_Location == kLocationNotification) {
        // The notice's clock holds while the card is hovered in its shown phase.
        const bool hold = m_NotifyClock >= 1.0f && m_NotifyClock < 4.0f && m_Hovered;
        // A started clock runs from 5 down past 0 and then rests at -1, where each update puts it
        // back. The initial -3 fails this test, so -1 means a finished notice and -3 one that
        // never started.
        if (m_NotifyClock > -2.0f && !hold) {
            m_NotifyClock -= dt;
            if (m_NotifyClock < 0) m_NotifyClock = -1.0f;
        }
        // Leaves before the card code, so a notice neither dims nor takes clicks.
        return true;
    }

    KryCard* card = GetCard();
    auto* usable = Vek::VekCast<KryUsableCard>(card);
    const bool usableNow = usable && !usable->IsDisabled() && !IsTilted() && !usable->IsRecharging();
    // Takes a third of a second either way. An empty widget fades back to 0, so the next card does
    // not inherit the dimming.
    m_DisabledFade = std::clamp(m_DisabledFade + (usableNow || !card ? -3.0f : 3.0f) * dt, 0.0f, 1.0f);
    if (m_Location != kLocationBar || !m_Hovered || !usable) return true;
    Vek::InputState& input = root->GetInput();
    if (input.IsKeyPressed(Vek::VK_LBUTTON)) m_Pressed = true;
    // The card is used on release, not on press.
    if (m_Pressed && !input.IsKeyDown(Vek::VK_LBUTTON)) {
        m_Pressed = false;
        if (!usable->IsDisabled() && !IsTilted()) {
            KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
            // A movement card needs its landing before CanUse and Use are asked, the same order
            // the slot keys follow.
            if (auto* move = dynamic_cast<KryIMoveCard*>(usable))
                move->ComputeTarget(dungeon, dungeon ? Vek::VekCast<KryPlayerObj>(dungeon->GetPlayerObj()) : nullptr);
            KryCharacter* ch = CurrentCharacter();
            // The flash starts only when Use reports success.
            if (ch && usable->CanUse(ch) && usable->Use(ch)) Trigger();
        }
    }
    // The click is the card's, not the level's.
    if (m_Pressed) input.BlockForFrame();
    return true;
}

bool KryCardWidget::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    DrawCard(dt, x, y, z);
    return true;
}

void KryCardWidget::DrawCard(VekTime dt, f32 x, f32 y, f32 z) {
    KryCard* card = GetCard();
    const f32 scale = m_Location == kLocationNotification ? 1.6f : 1.0f;
    // Hovering lifts the drawn card by up to 5 units, but GetRect ignores the lift, so the card
    // cannot slide out from under the cursor and flicker.
    const f32 cx = m_Position.m_X + x, cy = m_Position.m_Y + y - 5.0f * m_Highlight;
    const f32 hw = m_Size.m_X * scale / 2, hh = m_Size.m_Y * scale / 2;
    Vek::Graphics::SetBlendMode(1);
    if (!card) return;
    KryCardVariant* variant = GetShownVariant();
    // Clamped, like the rarity below, because both index tables of three colours.
    const u32 kind = std::min<u32>(card->GetCardKind(), 2);
    const u32 rarity = variant ? std::min<u32>(variant->m_Rarity, 2) : 0;
    // States 2 to 4 give levels 1 to 3; an unidentified variant (state 1) gives 0 and lights no
    // pips.
    const s32 level = variant ? s32(variant->m_State) - 1 : 0;
    // Every colour faded by the widget's alpha.
    auto F = [&](u32 c) { return Alpha(c, m_Alpha); };
    // Saved before the rotation and restored at the end, so a turned card does not turn what is
    // drawn after it.
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    if (m_Angle != 0) Vek::Graphics::RotateTransform(cx, cy, m_Angle);
    Vek::Graphics::SetTexture(nullptr);
    // Body and border of the kind, the rarity's outer glow.
    if (rarity > 0) Vek::Graphics::DrawRectOutline(cx - hw, cy - hh, cx + hw, cy + hh, 0, 3 * scale, F(kRarityColors[rarity]));
    Vek::Graphics::DrawRectGradient(cx - hw, cy - hh, cx + hw, cy + hh, 0, F(0xFF2A2420), F(0xFF2A2420),
                                    F(0xFF100C0A), F(0xFF100C0A));
    Vek::Graphics::DrawRectOutline(cx - hw + 2 * scale, cy - hh + 2 * scale, cx + hw - 2 * scale, cy + hh - 2 * scale,
                                   0, 2 * scale, F(kKindColors[kind]));
    // The icon.
    if (m_Icons) m_Icons->DrawSprite(cx, cy - 10 * scale, u32(card->GetCardId()) + 1, 0, scale, scale, 0, Vek::Color(F(0xFFFFFFFFu)));
    // The icon may have bound its sheet; the shapes that follow are plain colour again.
    Vek::Graphics::SetTexture(nullptr);
    // Level pips under the icon.
    for (s32 j = 0; j < 3; ++j) {
        const f32 px = cx + (j - 1) * 14 * scale, py = cy + 34 * scale;
        const u32 c = F(j < level ? kKindColors[kind] : 0xFF403830);
        Vek::Graphics::DrawRing(px, py, 0, 0, 4.5f * scale, 0, 6.2831853f, c, c, 1.0f);
    }
    // The recharge sweep from the top and the dimming of a card that cannot be used now.
    auto* usable = Vek::VekCast<KryUsableCard>(card);
    // The shade hangs from the top edge with a height in proportion to the fraction: at scale 1
    // the inner height is 112 - 8 = 104, so 0.25 covers 26.
    const f32 recharge = usable ? std::clamp(usable->m_RechargeFraction, 0.0f, 1.0f) : 0.0f;
    if (recharge > 0)
        Vek::Graphics::DrawRect(cx - hw + 4 * scale, cy - hh + 4 * scale, cx + hw - 4 * scale,
                                cy - hh + 4 * scale + (2 * hh - 8 * scale) * recharge, 0, F(0xB0000000));
    if (m_DisabledFade > 0)
        Vek::Graphics::DrawRect(cx - hw, cy - hh, cx + hw, cy + hh, 0, Alpha(0x90000000, m_DisabledFade * m_Alpha));
    // The outline starts at half strength, so a nearly spent effect still shows: a fraction of 0.2
    // gives 0.6.
    if (usable && usable->m_ActiveFraction > 0)
        Vek::Graphics::DrawRectOutline(cx - hw, cy - hh, cx + hw, cy + hh, 0, 2 * scale,
                                       Alpha(0xFFFFE080, (0.5f + 0.5f * usable->m_ActiveFraction) * m_Alpha));
    if (m_TriggerFlash > 0 || m_Highlight > 0) {
        Vek::Graphics::SetBlendMode(2);
        // The stronger of the two wins instead of adding up; a full hover counts 0.35 against 1
        // for a fresh flash.
        const f32 a = std::max(m_TriggerFlash, 0.35f * m_Highlight);
        Vek::Graphics::DrawRect(cx - hw, cy - hh, cx + hw, cy + hh, 0, Alpha(0xFFFFF0C0, a * 0.5f * m_Alpha));
        Vek::Graphics::SetBlendMode(1);
    }
    // The slot's key in the corner.
    if (m_Location == kLocationBar && m_BarSlot >= 0 && m_Font) {
        char key[4];
        // Slots 0 to 8 show 1 to 9, and slot 9 shows 0.
        std::snprintf(key, sizeof(key), "%d", (m_BarSlot + 1) % 10);
        m_Font->RenderTextInRectScale({cx + hw - 22, cy + hh - 26, cx + hw - 4, cy + hh - 2}, 0, Vek::kTextCenter, key,
                                      0.8f, Vek::Color(F(0xFFFCDA92)));
    }
    Vek::Graphics::SetTransform(saved);
}

void KryCardWidget::DrawCardAt(KryCard* card, f32 x, f32 y, f32 rotation, f32 alpha) {
    if (!card) return;
    // Built for this one call and freed by the RefPtr on return. With no variant set it shows the
    // card's current one, and the cards pane location keeps it at normal scale without a slot key.
    Vek::RefPtr<KryCardWidget> face(new KryCardWidget("face", x, y));
    face->m_Card = card;
    face->m_Location = kLocationCardsPane;
    face->m_Angle = rotation;
    face->m_Alpha = alpha;
    face->DrawCard(0, 0, 0, 0);
}
