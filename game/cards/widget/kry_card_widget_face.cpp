// The card widget's face: the card's contents (picture, frame, level pips,
// rarity gem, corner number, title), the layers over it (glows, veils,
// tints, fills, the ready flash), the bar's overlays (tilt, web, lock) and
// the counter and rune faces.

#include "engine/core/root/easing.h"
#include "engine/core/root/root.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font.h"
#include "engine/graphics/textures/sprite_info.h"
#include "engine/graphics/textures/texture.h"
#include "engine/graphics/transforms.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_util.h"
#include "game/cards/widget/kry_card_screens.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/cards/widget/kry_card_widget_util.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using namespace KryCardWidgetUtil;

constexpr f32 kPi = 3.14159265358979f;
// The light a hovered card takes, added over its face: grey, so that the
// face keeps its own colours (a coloured light turns a red vial purple).
constexpr u32 kHoverLight = 0x646464;

f32 EaseInOut(f32 t) { return KryCardWidget::EaseInOutQuad2(t); }

bool MouseOrPadMode() {
    const Vek::InputState& in = Vek::Root::Get()->GetInput();
    return in.m_PadCursorCounter == 0 || in.IsPadMode();
}

// Sprites the sheet gives to other parts at their usual numbers take these.
constexpr u32 kFilledPips = 1316;
// A base number, like kFilledPips. Rarity 0 to 2 is added, so the pips take 1316 to 1318 and the
// gems 1319 to 1321, right up to the lock's sprites.
constexpr u32 kRarityGems = 1319;
constexpr u32 kLockShackle = 1322;
constexpr u32 kLock = 1323;
constexpr u32 kStackMiddle = 1325;
// Indexed by rune kind 0 to 4, like the backs and labels below. m_Rune can also hold 100 or 255,
// so the kind has to be checked before it is used as an index.
constexpr u32 kRuneIcons[5] = {464, 466, 467, 682, 683};
constexpr u32 kRuneBacks[5] = {405, 405, 1324, 1324, 1180};
constexpr const char* kRuneLabels[5] = {"card_upgrade_sun_lbl", "card_upgrade_moon_lbl", "card_upgrade_life_lbl",
                                        "card_upgrade_death_lbl", "card_upgrade_truth_lbl"};

}  // namespace

// ---- small layers --------------------------------------------------------------------------

void KryCardWidget::DrawGlow(const Vek::Point3D_f32& offset, u32 colour) {
    if ((colour >> 24) == 0 || !m_Texture) return;
    Vek::Graphics::SetBlendMode(2);
    m_Texture->DrawSprite(offset.m_X - 1, offset.m_Y - 3, 424, 0, 2, 2, 0, Argb(colour));
    Vek::Graphics::SetBlendMode(1);
}

void KryCardWidget::DrawHoverGlow(const Vek::Point3D_f32& offset, bool fromSlot, bool fromTwin) {
    if (!m_Texture) return;
    KryCardWidget* dragged = Dragged();
    const bool selected = Selected() == this;
    u32 colour = 0xff000000 | kHoverLight;
    // The later choice wins: grey by default, green for a bar card while another one is dragged or
    // for the selected card, and red when m_Unaffordable is set. In the identify location a
    // selected card stays grey.
    if ((dragged && dragged != this && m_Location == kLocationBar) || (selected && m_Location != kLocationIdentify))
        colour = 0xff64ff64;
    if (m_Unaffordable) colour = 0xffff6464;
    f32 h = m_Highlight;
    // With fromSlot the strength is that of the bar widget in this card's slot. Without a card,
    // hook, slot or widget it is 0, so nothing shows unless the card is selected, which sets full
    // strength below.
    if (fromSlot) {
        KryCard* card = GetCard();
        auto bar = KryGetCardHooks().m_BarWidget;
        KryCardWidget* w = card && bar && card->m_Slot >= 0 ? bar(card->m_Slot) : nullptr;
        h = w ? w->m_Highlight : 0;
    }
    (void)fromTwin;
    u32 a = u32(std::clamp(255.0f * h, 0.0f, 255.0f));
    if (selected) a = 255;
    if (a == 0) return;
    Vek::Graphics::SetBlendMode(2);
    m_Texture->DrawSprite(offset.m_X - 1, offset.m_Y - 3, 424, 0, 2, 2, 0, Argb((a << 24) | (colour & 0xFFFFFF)));
    KryvaneGame* game = KryvaneGame::Get();
    if (game && game->GetPadControlMode() != 0)
        m_Texture->DrawSprite(offset.m_X - 1, offset.m_Y - 3, 424, 0, 2.1f, 2, 0, Argb((a << 24) | (colour & 0xFFFFFF)));
    Vek::Graphics::SetBlendMode(1);
}

// Tints the card's shape by drawing sprite 426 as a rectangle around offset, made smaller by inset
// on each side. A sprite 95 wide with inset 1 reaches 47 - 1 = 46 to either side. The blend mode
// is left to the caller, which DrawRequirementTint and DrawKindTint make use of. An alpha under 1
// draws nothing.
void KryCardWidget::DrawCardTint(const Vek::Point3D_f32& offset, u32 colour, u8 inset, f32 opacity) {
    const Vek::SpriteEntry* e = m_Texture ? m_Texture->GetSprite(426) : nullptr;
    const f32 a = f32(colour >> 24) * opacity;
    if (!e || a < 1) return;
    const f32 hw = std::floor(f32(e->Width()) / 2) - inset, hh = std::floor(f32(e->Height()) / 2) - inset;
    Vek::Graphics::SetTexture(m_Texture->GetDeviceTexture());
    Vek::Graphics::DrawRect(offset.m_X - hw, offset.m_Y - hh, offset.m_X + hw, offset.m_Y + hh, 0,
                            WithAlpha(colour, a), e->m_LeftU, e->m_TopV, e->m_RightU, e->m_BottomV);
}

// v is the strength, from 0 to 1. A thin dark red layer comes first, then one in blend mode 4
// whose colour goes from white to red: at 0.5, green is 166 and blue 165, with alpha 127. Above
// about 1.41 blue would drop below zero before the cast to unsigned, so v has to stay in its
// range.
void KryCardWidget::DrawRequirementTint(f32 v) {
    DrawCardTint({0, 0, 0}, WithAlpha(0x670000, std::floor(32 * v)), 0, 1);
    Vek::Graphics::SetBlendMode(4);
    const u32 g = u32(std::floor(255 - 177 * v)), b = u32(std::floor(255 - 180 * v));
    DrawCardTint({0, 0, 0}, WithAlpha((0xFFu << 16) | (g << 8) | b, std::floor(255 * v)), 1, 1);
    Vek::Graphics::SetBlendMode(1);
}

// Item cards tint red, spells blue, another card in shown state 1 purple, and the rest white. The
// coloured ones have a top alpha of 155 and white has 255, so at v 0.5 they come to 77 and 127.
void KryCardWidget::DrawKindTint(f32 v) {
    KryCard* card = GetCard();
    u32 colour = 0xffffffff;
    if (card && card->GetCardKind() == kKryItemCard)
        colour = 0x9bff9696;
    else if (card && card->GetCardKind() == kKrySpellCard)
        colour = 0x9b9696ff;
    else if (GetShownState() == 1)
        colour = 0x9b9614b4;
    const f32 a = std::floor(f32(colour >> 24) * v);
    if (a <= 0) return;
    Vek::Graphics::SetBlendMode(2);
    DrawCardTint({0, 0, 0}, WithAlpha(colour, a), 0, 1);
    Vek::Graphics::SetBlendMode(1);
}

// Covers the card from the bottom up to fraction, in the card's active glow colour. An
// alphaOverride above -0.5 replaces m_DisabledFade as the base; callers pass -1 to follow that
// fade. Base 1 and strength 0.6 give 128 * 0.6, cut to an alpha of 76.
void KryCardWidget::DrawFillOverlay(const Vek::Point3D_f32& offset, f32 fraction, f32 strength, f32 alphaOverride) {
    const Vek::SpriteEntry* e = m_Texture ? m_Texture->GetSprite(426) : nullptr;
    KryCard* card = GetCard();
    if (strength == 0 || !e || !card) return;
    const f32 f = std::clamp(fraction, 0.0f, 1.0f);
    const f32 base = alphaOverride > -0.5f ? alphaOverride : m_DisabledFade;
    const f32 a = std::floor(base * 128 * strength);
    if (a <= 0 || f <= 0) return;
    const f32 hw = std::floor(f32(e->Width()) / 2) - 1, hh = std::floor(f32(e->Height()) / 2) - 1;
    const f32 top = offset.m_Y + hh - 2 * hh * f;
    // The texture is cut by the same fraction as the rectangle, so the sprite isn't squashed. With
    // a half height of 60 and a fraction of 0.25, the top edge lies 30 below the centre.
    const f32 vTop = e->m_BottomV - (e->m_BottomV - e->m_TopV) * f;
    Vek::Graphics::SetTexture(m_Texture->GetDeviceTexture());
    Vek::Graphics::DrawRect(offset.m_X - hw, top, offset.m_X + hw, offset.m_Y + hh, 0,
                            WithAlpha(card->GetActiveGlow().m_Value, a), e->m_LeftU, vTop, e->m_RightU, e->m_BottomV);
}

void KryCardWidget::DrawShineSweep(const Vek::Point3D_f32& offset) {
    if (m_FlashTime < 0 || !m_Texture) return;
    // The mask has to match what lies under it: 403 for counters, runes and cards in shown state
    // 1, 402 for an open face.
    const u32 mask = (m_Type != kTypeCard || GetShownState() == 1) ? 403 : 402;
    const Vek::SpriteEntry* e = m_Texture->GetSprite(mask);
    if (!e || !e->Width()) return;
    const f32 d = m_Size.m_X + m_Size.m_Y, s = 1 - m_FlashTime;
    // The four stops of a band as long as the card's width plus height, d. While m_FlashTime falls
    // from 1 to 0, the leading stop p0 goes from -0.5 d to 1.5 d. At 0.5 the stops lie at 0.5,
    // 0.35, -0.15 and -0.5 d.
    const f32 p0 = -0.5f * d + 2 * s * d, p1 = p0 - 0.15f * d, p2 = p1 - 0.5f * d, p3 = p2 - 0.35f * d;
    Vek::Graphics::SetBlendMode(2);
    Vek::Graphics::SetTexture(m_Texture->GetDeviceTexture());
    Vek::Graphics::DrawFadedGrid(6, 4, -f32(e->m_HotX), -f32(e->m_HotY), f32(e->Width()), f32(e->Height()),
                                 e->m_LeftU, e->m_TopV, e->m_RightU, e->m_BottomV, 0xc0ffffff, p3, p2, p1, p0);
    Vek::Graphics::SetBlendMode(1);
}

// ---- the contents ----------------------------------------------------------------------------

void KryCardWidget::DrawCornerNumber(const Vek::Point3D_f32& offset, f32 o) {
    Vek::Font* font = m_Fonts[2].Get();
    if (o == 0 || m_Number < 0 || !font) return;
    f32 x = offset.m_X + 33, y = offset.m_Y + 67, iconOffset = 0;
    u32 icon = 421;
    u32 colour = WithAlpha(0xFFFFFF, std::floor(255 * o));
    KryCard* card = GetCard();
    const bool oneDigit = m_Number < 10;
    if (m_Type == kTypeCounter || m_Type == kTypeRune || !card) {
        y -= 1;
        x -= 3;
    } else {
        const u32 kind = card->GetCardKind();
        // The kind picks the sprite and also indexes the small tables below, so it has to be 0 to
        // 2.
        icon = 420 + kind;
        static constexpr f32 kDx[3][2] = {{-3, -2}, {-2, -3}, {-3, -1}};
        static constexpr f32 kIcon[3][2] = {{-1, -2}, {0, -3}, {0, -1}};
        x += kDx[kind][oneDigit ? 0 : 1];
        y += 4;
        iconOffset = kIcon[kind][oneDigit ? 0 : 1];
        static constexpr u32 kTint[3] = {0xE1FFE1, 0xFFEBE1, 0xE1EBFF};
        colour = WithAlpha(kTint[kind], std::floor(200 * o));
        KryCharacter* ch = CurrentCharacter();
        // The red grows paler with the state. Green and blue are both 20 * (state + 4), and the
        // factor 0x101 puts that value in both bytes: state 2 gives 120, state 4 gives 160.
        const u32 red = WithAlpha((0xFFu << 16) | (u32(u8(20 * (GetShownState() + 4))) * 0x101u),
                                  std::floor(255 * o));
        if (kind == kKryItemCard) {
            const KryCardVariant* cur = card->m_CurrentVariant;
            const s32 state = cur ? cur->GetState() : 2;
            // State 4 holds 12 charges, state 3 holds 8 and the others 4, plus the variant's
            // extra. A card in state 3 with 2 extra shows green from 10 up and red at 0; in
            // between it keeps the pale tint of its kind.
            const s32 max = (state == 4 ? 12 : state == 3 ? 8 : 4) + (cur ? cur->GetExtraCharges() : 0);
            if (m_Number == 0)
                colour = red;
            else if (m_Number >= max)
                colour = WithAlpha(0xAFFFAF, std::floor(230 * o));
        } else if (kind == kKrySpellCard && ch && m_Number > s32(ch->m_Mana) && m_Location != kLocationScreen) {
            colour = red;
        }
    }
    Vek::SpriteInfo* entries = GetSpriteInfoArray() ? GetSpriteInfoArray()->m_Entries : nullptr;
    if (entries) {
        // DrawSlotHotkey hands the same kind of array to its text, so entry 0 is filled in anew on
        // each call, right before the text that uses it.
        entries[0].m_Sprite = icon;
        entries[0].m_OffsetY = iconOffset;
        entries[0].m_Color = Argb(colour);
    }
    char text[24];
    // The s0 code in front of the number calls up entry 0 as an icon. m_Number isn't negative
    // here, so with at most ten digits the text takes 14 of the 24 bytes.
    std::snprintf(text, sizeof(text), "\\s0%d", m_Number);
    font->RenderTextInRectScale({x - 36, y - 31, x + 2, y}, 0, Vek::kTextAlignRight, text, 1.2f, Argb(colour), 1.0f,
                                entries ? 1 : 0, entries);
}

void KryCardWidget::DrawTitleText(const Vek::Point3D_f32& offset, const char* text, u32 colour) {
    Vek::Font* font = m_Fonts[0].Get();
    if (!font) return;
    // A title wider than the card shrinks to fit it.
    f32 scale = 0.99f;
    const Vek::TextRect r = font->GetCurvedTextRectScale(offset.m_X, offset.m_Y - 45, 93.0f, text, scale, -0.73f);
    // Keeps 12 units of the card's width free. With 88 of room, a title 110 wide gets 0.99 * 0.8 =
    // 0.792. The measuring call and the drawing call must share the values 93 and -0.73, or the
    // measured width no longer fits what is drawn.
    const f32 room = m_Size.m_X - 12, width = r.m_Right - r.m_Left;
    if (width > room && width > 0) scale *= room / width;
    font->RenderCurvedTextScale(offset.m_X, offset.m_Y - 45, offset.m_Z, 93.0f, text, scale, Argb(colour), -0.73f, 4.15f);
}

void KryCardWidget::DrawTitle(const Vek::Point3D_f32& offset, const char* text, u32 colour, f32 revealed) {
    if (revealed >= 1) {
        DrawTitleText(offset, text, colour);
        return;
    }
    const f32 W = m_Size.m_X, H = m_Size.m_Y;
    // What lies left of this line shows as text, the rest as sprite 814. For W 104 and revealed
    // 0.25 it is at -50 + 25, so 25 units left of the offset.
    const f32 split = offset.m_X - (W - 4) / 2 + (W - 4) * revealed;
    Vek::ClipRect before;
    const bool had = Vek::Graphics::GetClipRect(&before);
    Vek::ClipRect card{-W / 2, -H / 2, W / 2, H / 2};
    card = Vek::Graphics::IntersectClip(card, had ? &before : nullptr);
    Vek::ClipRect left{card.m_Left, card.m_Top, std::min(card.m_Right, split), card.m_Bottom};
    Vek::ClipRect right{std::max(card.m_Left, split), card.m_Top, card.m_Right, card.m_Bottom};
    if (left.m_Right > left.m_Left) {
        Vek::Graphics::SetClipRect(&left);
        DrawTitleText(offset, text, colour);
    }
    if (right.m_Right > right.m_Left && m_Texture) {
        Vek::Graphics::SetClipRect(&right);
        m_Texture->DrawSprite(offset.m_X, offset.m_Y, 814, 0, 1, 1, 0,
                              Argb(WithAlpha(colour, f32(colour >> 24) * 0.9375f)));
    }
    Vek::Graphics::SetClipRect(had ? &before : nullptr);
}

void KryCardWidget::DrawCardContents(const Vek::Point3D_f32& offset, f32 textAlpha, f32 o, bool suppressMarker,
                                     bool allowMarker) {
    KryCard* card = GetCard();
    if (!card || !m_Texture) return;
    const u32 c = WithAlpha(0xFFFFFF, std::floor(255 * o));
    const KryCardVariant* shown = GetShownVariant();
    // The frames are numbered three per kind from 390, so rarity 2 of kind 1 is 395. Without the
    // clamp, a rarity of 3 would run into the next kind's frames.
    const u32 state = shown ? shown->GetState() : 0, rarity = std::min<u32>(GetShownRarity(), 2);
    const u32 kind = std::min<u32>(card->GetCardKind(), 2);
    // 1. The picture.
    if (m_Pictures) m_Pictures->DrawSprite(offset.m_X, offset.m_Y - 7, u32(card->GetCardId()) + 1, 0, 1, 1, 0, Argb(c));
    // 3. The frame of the kind and rarity.
    m_Texture->DrawSprite(offset.m_X, offset.m_Y, 390 + 3 * kind + rarity, 0, 1, 1, 0, Argb(c));
    // 4. The level pips.
    const s32 n = s32(state) - 1;
    // The pips go from the bottom up, with one fewer filled than the state: state 4 fills all
    // three, state 2 fills one, and states 0 and 1 fill none.
    for (s32 j = 0; j < 3; ++j)
        m_Texture->DrawSprite(offset.m_X - 34, offset.m_Y + 20 - 18 * j, j < n ? kFilledPips + rarity : 411 + kind, 0, 1, 1,
                              0, Argb(c));
    // 5. The rarity gem.
    m_Texture->DrawSprite(offset.m_X + 34, offset.m_Y + 20, kRarityGems + rarity, 0, 1, 1, 0,
                          Argb(WithAlpha(0xFFFFFF, std::floor(255 * o * textAlpha))));
    DrawCornerNumber(offset, o);
    if (m_CardMarks & 1) m_Texture->DrawSprite(offset.m_X, offset.m_Y, 428, 0, 1, 1, 0, Argb(c));
    // 8. The title.
    std::string key;
    if (shown && shown->GetRarity() == 2) key = shown->GetLegendTextKey(0).c_str();
    // A rarity 2 variant can bring a title key of its own. When that is empty, card 22 falls back
    // to crd_22_short.
    if (key.empty()) key = KryCards::Printf("crd_%u_%s", u32(card->GetCardId()), "short");
    const VekString title = KryCards::Text(key);
    DrawTitle(offset, title.c_str(), c, m_TitleRevealed);
    (void)suppressMarker;
    (void)allowMarker;
    // 9. Why-not overlays.
    if ((m_Flags & kFlagWhyNot) && card->m_PreDeathSlot < 0) DrawWhyNotOverlays(o);
    if (m_Location == kLocationBar) DrawBarOverlays(offset, o);
    if (m_Location == kLocationBar && card->IsImposed())
        m_Texture->DrawSprite(0, 35, 231, 0, 0.7f, 0.7f, 0, Argb(0xFFFFFFFF));
}

// Shows at most one reason why the card can't be used now. Usable cards of a sufficient level are
// dealt with first and return; the others go on by their kind. The -1 handed to DrawFillOverlay
// makes these layers follow m_DisabledFade.
void KryCardWidget::DrawWhyNotOverlays(f32 o) {
    KryCard* card = GetCard();
    KryCharacter* ch = CurrentCharacter();
    const Vek::Point3D_f32 origin{0, 0, 0};
    auto* usable = Vek::VekCast<KryUsableCard>(card);
    if (usable && IsLevelHighEnough(card)) {
        // Dark only when something other than the recharge stops the card. While it recharges, the
        // fill below tells that instead: a fraction of 0.25 covers the lowest quarter.
        if (ch && !usable->CanUse(ch) && usable->GetRechargeFraction() <= 0.0001f && m_Location != kLocationPane) {
            DrawCardTint(origin, 0xff000000, 1, 0.5f * m_DisabledFade);
        } else if (usable->GetRechargeFraction() > 0) {
            DrawFillOverlay(origin, usable->GetRechargeFraction(), o, -1);
        } else if (!KryDungeonBase::GetCurrent() && !usable->IsUsableInTown() &&
                   (m_Location == kLocationBar || card->m_Slot < 0) && m_Location != kLocationPane) {
            DrawFillOverlay(origin, 1.0f, o, -1);
        }
        return;
    }
    if (card->GetCardKind() == kKryArtifactCard) {
        // An active artifact in a slot shows its recharge. Otherwise it is covered in full, except
        // in the charge and upgrade locations.
        if (card->IsActive() && card->m_Slot >= 0 && m_Location <= kLocationBar)
            DrawFillOverlay(origin, card->GetRechargeFraction(), o, -1);
        else if (m_Location != kLocationCharge && m_Location != kLocationUpgrade &&
                 (card->m_Slot < 0 || m_DisabledFade > 0.001f))
            DrawFillOverlay(origin, 1.0f, o, -1);
    } else if (card->GetCardKind() == kKrySpellCard && ch) {
        auto* spell = static_cast<KrySpellCard*>(card);
        // Signed on both sides: with 10 mana and 12 reserved the result is -2, which is below the
        // cost. As an unsigned number it would be huge, and the card would look castable.
        if (s32(ch->m_Mana) - s32(ch->m_ReservedMana) < s32(spell->GetManaCost(m_Variant.Get())))
            DrawFillOverlay(origin, 1.0f, o, -1);
    }
}

void KryCardWidget::DrawBarOverlays(const Vek::Point3D_f32& offset, f32 o) {
    KryCard* card = GetCard();
    KryCharacter* ch = CurrentCharacter();
    const bool tilted = IsTilted();
    const f32 web = ch && m_BarSlot >= 0 && m_BarSlot < s32(KryCharacter::kCardSlots) ? ch->m_SlotCooldowns[m_BarSlot]
                                                                                       : 0.0f;
    // While the boss's disable sequence runs, the locks follow its progress
    // and the cards it carries are drawn by it.
    f32 progress = 0;
    bool carried = false;
    auto disabling = KryGetCardHooks().m_DisableSequenceProgress;
    const bool sequence = disabling && disabling(card->GetCardId(), progress, carried);
    // Shows one cause at a time, in the order tilt, web, boss, context. Each layer comes in by a
    // clock of its own, and the last argument, 1.0, keeps m_DisabledFade out of it.
    if (card->IsDisabled()) {
        if (tilted)
            DrawFillOverlay(offset, 1.0f, 1 - m_TiltAmount, 1.0f);
        else if (web > 0)
            DrawFillOverlay({0, 0, 0}, 1.0f, 1 - m_WebAmount, 1.0f);
        else if (card->m_BossBlocked)
            DrawFillOverlay({0, 0, 0}, 1.0f, std::min(1.0f, sequence ? progress : m_BossBlockClock), 1.0f);
        else if (!card->IsManaBlocked() && card->IsDisabledByContext())
            DrawFillOverlay({0, 0, 0}, 1.0f, std::min(1.0f, m_BarFlash), 1.0f);
    }
    // The tilt mark fades in as the jump settles.
    if (tilted && m_TiltAmount <= 0.75f) {
        // The alpha rises while the tilt amount falls from 0.75 to 0.5 and stays at 155 below
        // that. At 0.625 it is 155 * 0.5, cut to 77.
        const f32 a = 155 * (1 - 4 * std::max(0.0f, m_TiltAmount - 0.5f));
        // The mark with value 1 picks the sprite. Value 2 mirrors the first sprite and value 4 the
        // second, by drawing it with a width of -1.
        const bool first = m_CardMarks & 1;
        const bool mirror = first ? (m_CardMarks & 2) : (m_CardMarks & 4);
        m_Texture->DrawSprite(offset.m_X, offset.m_Y, first ? 680 : 681, 0, mirror ? -1.0f : 1.0f, 1, 0,
                              Argb(WithAlpha(0xFFFFFF, std::floor(a))));
    }
    // The web pops in and closes as its time runs out.
    if (web > 0) {
        const f32 e = Vek::EaseOutElastic(1 - m_WebAmount);
        // In the last 0.25 of its time the web fades out, so 0.1 left gives 0.4. Before that it is
        // opaque, except as it pops in, where an m_WebAmount of 0.95 gives 0.5.
        const f32 alpha = web < 0.25f ? 4 * web : 1 - 10 * std::max(0.0f, m_WebAmount - 0.9f);
        m_Texture->DrawSprite(offset.m_X, offset.m_Y, 409, 0, e, e, 0,
                              Argb(WithAlpha(0xFFFFFF, std::floor(255 * alpha))));
        KryvaneGame* game = KryvaneGame::Get();
        const f32 full = game ? *game->m_Cells.m_CardWebbedTime : 0.0f;
        if (const Vek::SpriteEntry* s = m_Texture->GetSprite(409); s && s->Height() && full > 0) {
            const f32 r = f32(s->Height()) / 2;
            // Texture units per pixel, so that the disc samples the sprite around its hot spot at
            // its drawn size. The grey sector grows as the time passes: with 3 of 4 left it spans
            // a quarter turn.
            const f32 du = (s->m_RightU - s->m_LeftU) / f32(s->Width()), dv = (s->m_BottomV - s->m_TopV) / f32(s->Height());
            Vek::Graphics::SetTexture(m_Texture->GetDeviceTexture());
            Vek::Graphics::DrawDisc(16, offset.m_X, offset.m_Y, 0, r, 0, 2 * kPi * (1 - web / full),
                                    WithAlpha(0x9B9B9B, std::floor(255 * alpha)), s->m_LeftU + du * s->m_HotX,
                                    s->m_TopV + dv * s->m_HotY, du * r, dv * r);
        }
    }
    // The lock of a card a boss blocked.
    f32 p = 0, a1 = 0, a2 = 0;
    bool lock = false;
    if (card->m_BossBlocked && sequence) {
        // While the sequence runs, its progress sets the opacity, and the lock is left out if the
        // sequence carries the card. Without it, the block's own clock and m_MarkGlow do. Once the
        // block is gone, m_MarkGlow alone keeps the lock up until it reaches 0.
        p = m_BossBlockClock - 1;
        a1 = std::floor(255 * std::min(1.0f, progress));
        a2 = std::floor(255 * progress);
        lock = !carried;
    } else if (card->m_BossBlocked) {
        p = m_BossBlockClock - 1;
        a1 = std::floor(255 * std::min(1.0f, m_BossBlockClock));
        a2 = std::floor(255 * m_MarkGlow);
        lock = true;
    } else if (m_MarkGlow > 0) {
        p = m_MarkGlow;
        a1 = a2 = std::floor(255 * std::min(1.0f, m_MarkGlow));
        lock = true;
    }
    if (lock) DrawBossLock(p, a1, a2);
    (void)o;
}

void KryCardWidget::DrawBossLock(f32 bob, f32 markAlpha, f32 lockAlpha) {
    if (!m_Texture) return;
    Vek::Graphics::SetBlendMode(2);
    m_Texture->DrawSprite(0, 10, 543, 0, 4, 4, 0, Argb(WithAlpha(0xFF0000, markAlpha)));
    Vek::Graphics::SetBlendMode(1);
    // Swings between 4 and 7: at bob 0 the cosine is -1, which gives 4. The extra factor of pi on
    // top of 2 pi makes one full swing take about 0.32 of bob.
    const f32 y = 4 + 1.5f * f32(1 + std::cos(f64(2 * kPi * bob) * 3.141592653589793 - 3.141592653589793));
    m_Texture->DrawSprite(0, y, kLockShackle, 0, 1, 1, 0, Argb(WithAlpha(0xFFFFFF, lockAlpha)));
    m_Texture->DrawSprite(0, 0, kLock, 0, 1, 1, 0, Argb(WithAlpha(0xFFFFFF, lockAlpha)));
}

// ---- the face --------------------------------------------------------------------------------

void KryCardWidget::DrawFaceDown(const Vek::Point3D_f32& offset, f32 alpha) {
    DrawUnidentifiedFace(offset, alpha, 1.0f);
    DrawShineSweep(offset);
    // Selection comes before hover: a selected card glows at full strength, red if unaffordable,
    // whatever its highlight is.
    if (Selected() == this)
        DrawGlow(offset, m_Unaffordable ? 0xffff0000 : 0xff00ff00);
    else if (m_Hovered)
        DrawHoverGlow(offset, false, false);
}

// Picks the look by turn, location and shown state. The back of a turning card, the face-down
// looks and some dragged cards return early; the rest run into the common tail with the lost mark,
// the flares and the frame button. The alpha argument reaches the trigger and cooldown effects,
// while the contents take m_TextAlpha and m_CardAlpha.
void KryCardWidget::DrawCardFace(const Vek::Point3D_f32& offset, f32 alpha) {
    if (!m_Texture) return;
    KryCardWidget* dragged = Dragged();
    if (m_Location == kLocationUpgrade && dragged == this) return;
    const Vek::Color white = Argb(0xFFFFFFFF);
    // Between 1 and 3 the card's back is towards the viewer. ApplyTurnTransform gives a width of 0
    // at both ends, so the change of sprite isn't seen.
    if (m_TurnFactor > 1 && m_TurnFactor < 3) {
        m_Texture->DrawSprite(offset.m_X, offset.m_Y, 401, 0, 1, 1, 0, white);
        return;
    }
    KryCard* card = GetCard();
    const u8 state = GetShownState();
    if ((m_Location == kLocationIdentify && state == 1) || (m_Location == kLocationScreen && (!card || state == 1))) {
        DrawFaceDown(offset, alpha);
        return;
    }
    if (state == 1) {
        if (m_Location == kLocationNotify) {
            DrawUnidentifiedFace(offset, alpha, 1.0f);
            DrawShineSweep(offset);
        } else {
            m_Texture->DrawSprite(offset.m_X, offset.m_Y, m_Type == kTypeRune ? 465 : 408, 0, 1, 1, 0, white);
        }
        if (m_Flags & kFlagSelect) DrawHoverGlow(offset, false, false);
    } else if (state == 0) {
        m_Texture->DrawSprite(offset.m_X, offset.m_Y, 408, 0, 1, 1, 0, white);
        if (MouseOrPadMode()) {
            Vek::Graphics::SetBlendMode(2);
            m_Texture->DrawSprite(offset.m_X - 1, offset.m_Y - 3, 424, 0, 2, 2, 0,
                                  Argb(WithAlpha(kHoverLight, std::floor(255 * m_Highlight))));
            Vek::Graphics::SetBlendMode(1);
        }
    } else {
        if (m_Location == kLocationNotify && dragged == this) return;
        if (!(m_Location == kLocationBar && !card))
            m_Texture->DrawSprite(offset.m_X, offset.m_Y, 424, 0, 2, 2, 0, Argb(0x80000000));
        if ((m_Flags & kFlagUnseen) && m_UnseenGlow > 0) {
            Vek::Graphics::SetBlendMode(2);
            m_Texture->DrawSprite(offset.m_X - 1, offset.m_Y - 3, 424, 0, 2, 2, 0,
                                  Argb(WithAlpha(0xFF00FF, std::floor(255 * m_UnseenGlow))));
            RenderFx(m_UnseenFx.get(), 0, 0, m_UnseenGlow);
            Vek::Graphics::SetBlendMode(1);
        }
        DrawCardContents(offset, m_TextAlpha, m_CardAlpha, false, true);
        RenderFxObject(m_TriggerFx.Get(), alpha);
        if (((m_Flags & kFlagLevelTint) && !IsLevelHighEnough(card)) || (m_Flags & kFlagLevelTintAlways))
            DrawRequirementTint(m_LevelTint);
        if (m_Flags & kFlagHoverGlow) {
            // Taken together, these branches hold the glow back only while another card is
            // dragged, and even then not for a hovered bar card or in the charge, identify and
            // upgrade locations. The strength still comes from m_Highlight, so an unselected card
            // without it shows nothing.
            if (m_Hovered && (!dragged || dragged == this))
                DrawHoverGlow(offset, false, false);
            else if (m_Location == kLocationBar && m_Hovered)
                DrawHoverGlow(offset, false, false);
            else if (!dragged || dragged == this)
                DrawHoverGlow(offset, false, false);
            else if (m_Location == kLocationCharge || m_Location == kLocationIdentify || m_Location == kLocationUpgrade)
                DrawHoverGlow(offset, false, false);
        }
        // The same easing as the size pulse in DrawCard, so that colour and size swell together.
        if (((m_Flags & kFlagUse) || m_Location == kLocationCharge) && m_PulseAmount > 0.001f)
            DrawKindTint(EaseInOut(2 * m_PulseAmount));
        if ((m_Flags & kFlagStolenMark) && card && card->m_PopeStoleIt) {
            DrawCardTint(offset, 0xff000000, 1, 0.5f);
            m_Texture->DrawSprite(0, 15, 693, 0, 1, 1, 0, white);
        }
        DrawShineSweep(offset);
        // FxAlive keeps the flare until its last particle is gone. On items with two digits it
        // moves 4 units left, because the right-aligned number reaches further left.
        if (FxAlive(m_ChargedFlareFx.get())) {
            const bool wide = card && card->GetCardKind() == kKryItemCard && m_Number > 9;
            RenderFx(m_ChargedFlareFx.get(), wide ? -4.0f : 0.0f, 0, 1.0f);
        }
        // The in-bar badge, and the mark of the card an upgrade or the picker holds.
        const bool badge = (m_Flags & kFlagInBar) && (m_Flags & kFlagBadge);
        KryCardWidget* upgrade = KryGetCardScreenHooks().m_UpgradeWidget ? KryGetCardScreenHooks().m_UpgradeWidget() : nullptr;
        if (badge)
            DrawSlottedBadge(offset, !m_Flying || m_Location == kLocationPane);
        else if (m_Location == kLocationUpgMet && ((upgrade && upgrade->GetCard() == card) || m_Flying))
            DrawSlottedBadge(offset, true);
        else if (m_Location == kLocationVariant && card && card->m_CurrentVariant && card->m_CurrentVariant == m_Variant.Get())
            DrawSlottedBadge(offset, true);
        if (m_Location == kLocationBar && upgrade && UpgradePanelShown()) DrawCardTint(offset, 0xff000000, 1, 0.5f);
        // The original stays in place, darkened, while DrawHeldCard shows the card in hand. A card
        // with the badge is already marked and is left as it is.
        if (!badge && (dragged == this || m_FromDragged))
            DrawCardTint(offset, 0xff000000, 1, 0.5f);
        if (m_HoldTime > 0) DrawFillOverlay(offset, m_HoldTime / 3, 0.6f, 1.0f);
        if (m_SweepTime > 0) {
            Vek::Graphics::SetBlendMode(2);
            // UpdateEffects lets m_SweepTime fall from 1 to 0 over and over, so this white layer
            // starts at alpha 96 and fades each time.
            DrawCardTint(offset, WithAlpha(0xFFFFFF, 96 * m_SweepTime), 1, 1);
            Vek::Graphics::SetBlendMode(1);
        }
        RenderFxObject(m_CooldownFx.Get(), alpha);
    }
    // The common tail.
    if ((m_Flags & kFlagLostMark) && card && card->m_PreDeathSlot >= 0 && !(m_Flags & kFlagTimedBar)) {
        DrawCardTint(offset, 0x96000000, 0, 1.0f);
        m_Texture->DrawSprite(0, 15, 410, 0, 1, 1, 0, white);
    }
    if (m_KindTint > 0) DrawKindTint(m_KindTint);
    RenderFx(m_IdentifyFlareFx.get(), 0, 0, 1.0f);
    RenderFx(m_CrystalFlareFx.get(), 0, 0, 1.0f);
    DrawVariantFrameButton(offset);
}

void KryCardWidget::DrawSlottedBadge(const Vek::Point3D_f32& offset, bool mark) {
    if (!m_Texture) return;
    m_Texture->DrawSprite(offset.m_X, offset.m_Y, 427, 0, 2, 2, 0, Argb(0xbf000000));
    // The glow is drawn before and after the mark, so the mark itself is lit too. The mark alone
    // needs blend mode 1, which is why the mode switches back and forth.
    Vek::Graphics::SetBlendMode(2);
    m_Texture->DrawSprite(offset.m_X, offset.m_Y + 30, 543, 0, 2, 2, 0, Argb(0x1bdcf06e));
    if (mark) {
        Vek::Graphics::SetBlendMode(1);
        m_Texture->DrawSprite(offset.m_X, offset.m_Y + 30, 544, 0, 1, 1, 0, Argb(0xFFFFFFFF));
        Vek::Graphics::SetBlendMode(2);
    }
    m_Texture->DrawSprite(offset.m_X, offset.m_Y + 30, 543, 0, 2, 2, 0, Argb(0x1bdcf06e));
    Vek::Graphics::SetBlendMode(1);
}

// ---- counters and runes ----------------------------------------------------------------------

void KryCardWidget::DrawUnidentifiedFace(const Vek::Point3D_f32& offset, f32 alpha, f32 o) {
    if (!m_Texture) return;
    (void)alpha;
    m_Texture->DrawSprite(offset.m_X, offset.m_Y, 424, 0, 2, 2, 0, Argb(WithAlpha(0, std::floor(128 * o))));
    const Vek::Color c = Argb(WithAlpha(0xFFFFFF, std::floor(255 * o)));
    const bool noteLocation = m_Location == kLocationIdentify || m_Location == kLocationScreen ||
                              m_Location == kLocationNotify;
    // An empty stack shows just the plain back, without a number. Runes, and the identify, screen
    // and notify locations, are exempt: there an m_Number of 0 still gets the full look.
    if (m_Number == 0 && m_Type != kTypeRune && !noteLocation) {
        m_Texture->DrawSprite(offset.m_X, offset.m_Y, 401, 0, 1, 1, 0, c);
        if (MouseOrPadMode()) {
            Vek::Graphics::SetBlendMode(2);
            m_Texture->DrawSprite(offset.m_X - 1, offset.m_Y - 3, 424, 0, 2, 2, 0,
                                  Argb(WithAlpha(0x646464, std::floor(255 * m_Highlight))));
            Vek::Graphics::SetBlendMode(1);
        }
        return;
    }
    if (IsLegendaryLook()) {
        m_Texture->DrawSprite(offset.m_X, offset.m_Y, 404, 0, 1, 1, 0, c);
        m_Texture->DrawSprite(offset.m_X, offset.m_Y + 7, 406, 0, 1, 1, 0, c);
        m_Texture->DrawSprite(offset.m_X, offset.m_Y, 399, 0, 1, 1, 0, c);
    } else {
        m_Texture->DrawSprite(offset.m_X, offset.m_Y, 1197, 0, 1, 1, 0, c);
        m_Texture->DrawSprite(offset.m_X, offset.m_Y + 7, kStackMiddle, 0, 1, 1, 0, c);
        m_Texture->DrawSprite(offset.m_X, offset.m_Y, 1196, 0, 1, 1, 0, c);
    }
    if (!noteLocation && m_Location != kLocationDowngrade) DrawCornerNumber(offset, 1.0f);
}

void KryCardWidget::DrawRuneBack(const Vek::Point3D_f32& offset) {
    // Kind 5 means that the actual rune is in m_Rune. That may be 100 or 255, and then the check
    // below fails and no back is drawn.
    const u8 kind = m_RuneKind == 5 ? m_Rune : m_RuneKind;
    if (kind < 5 && m_Texture) m_Texture->DrawSprite(offset.m_X, offset.m_Y, kRuneBacks[kind], 0, 1, 1, 0, Argb(0xFFFFFFFF));
}

void KryCardWidget::DrawRuneCard(const Vek::Point3D_f32& offset, bool noCount) {
    if (!m_Texture) return;
    const Vek::Color white = Argb(0xFFFFFFFF);
    m_Texture->DrawSprite(offset.m_X, offset.m_Y, 424, 0, 2, 2, 0, Argb(0x80000000));
    DrawRuneBack(offset);
    const u8 kind = m_Location == kLocationUpgrade ? m_Rune : m_RuneKind;
    if (kind < 5) m_Texture->DrawSprite(offset.m_X, offset.m_Y + 2, kRuneIcons[kind], 0, 1, 1, 0, white);
    m_Texture->DrawSprite(offset.m_X, offset.m_Y, 400, 0, 1, 1, 0, white);
    if ((m_Location == kLocationUpgMet || m_Location == kLocationRuneSale) && !noCount) {
        const s32 saved = m_Number;
        // The rune in hand is taken off the count, so 3 shows as 2 while one is dragged. m_Number
        // is changed for just this call because DrawCornerNumber reads the member.
        if (Dragged() == this) --m_Number;
        DrawCornerNumber(offset, 1.0f);
        m_Number = saved;
    }
    const VekString label = kind < 5 ? KryCards::Text(kRuneLabels[kind]) : VekString();
    DrawTitle(offset, label.c_str(), 0xff000000, m_TitleRevealed);
    DrawShineSweep(offset);
    if (m_Flags & kFlagHoverGlow) DrawHoverGlow(offset, false, false);
}

// The rune's counterpart to DrawCardFace. The notify and screen locations come first, then bare
// slots, face-down runes and used-up stacks; what is left gets the full rune card. The branches
// return, so their order decides when more than one would fit.
void KryCardWidget::DrawRuneFace(const Vek::Point3D_f32& offset, f32 alpha) {
    if (!m_Texture) return;
    const Vek::Color white = Argb(0xFFFFFFFF);
    const bool turned = m_TurnFactor > 1 && m_TurnFactor < 3;
    KryCardWidget* dragged = Dragged();
    if (m_Location == kLocationNotify || m_Location == kLocationScreen) {
        if (turned) {
            m_Texture->DrawSprite(offset.m_X, offset.m_Y, 401, 0, 1, 1, 0, white);
        } else if (m_RuneKind <= 1) {
            DrawRuneBack(offset);
            m_Texture->DrawSprite(offset.m_X, offset.m_Y + 2, kRuneIcons[m_RuneKind], 0, 1, 1, 0, white);
            m_Texture->DrawSprite(offset.m_X, offset.m_Y, 400, 0, 1, 1, 0, white);
            DrawTitleText(offset, KryCards::Text(kRuneLabels[m_RuneKind]).c_str(), 0xff000000);
        } else if (m_Location == kLocationNotify) {
            m_Texture->DrawSprite(offset.m_X, offset.m_Y, 1197, 0, 1, 1, 0, white);
            m_Texture->DrawSprite(offset.m_X, offset.m_Y + 7, kStackMiddle, 0, 1, 1, 0, white);
            m_Texture->DrawSprite(offset.m_X, offset.m_Y, 1196, 0, 1, 1, 0, white);
        } else if (m_Rune == 100) {
            DrawUnidentifiedFace(offset, alpha, 1.0f);
            return;
        } else {
            DrawRuneCard(offset, false);
        }
        return;
    }
    if ((m_Location == kLocationFuse || m_Location == kLocationUpgrade) &&
        (m_Rune == 255 || m_Flying || dragged == this)) {
        // A rune value of 255, a flight or a drag leaves the slot bare. It lights up only while
        // another widget's rune is dragged over it.
        if (m_Hovered && dragged && dragged != this && dragged->m_Type == kTypeRune)
            DrawHoverGlow(offset, false, false);
        return;
    }
    if (m_Location == kLocationIdentify && m_Rune == 100) {
        // An unidentified rune of the sage's list lies face down, as its cards do.
        DrawFaceDown(offset, alpha);
        return;
    }
    // When the last rune is in hand or in flight, nothing is left behind, so the place shows empty
    // just as it does at 0. With 2 or more the stack stays, and DrawRuneCard lowers the count
    // during a drag.
    if ((m_Location == kLocationUpgMet || m_Location == kLocationPane || m_Location == kLocationRuneSale) &&
        (m_Number < 1 || (m_Number == 1 && (m_Flying || dragged == this)))) {
        if (m_Type == kTypeRune)
            m_Texture->DrawSprite(offset.m_X, offset.m_Y, 465, 0, 1, 1, 0, white);
        else
            m_Texture->DrawSprite(offset.m_X, offset.m_Y, 408, 0, 1, 1, 0, Argb(0x4cffffff));
        return;
    }
    DrawRuneCard(offset, false);
}
