// The card widget's render pass: the card's transform (lift, tilt jump,
// turn, pulse), its clip, the bar slot's hotkey and the drop highlight, and
// the flying and dragged cards that the GUI layer draws on top.

#include "engine/core/root/root.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font.h"
#include "engine/graphics/textures/sprite_info.h"
#include "engine/graphics/textures/texture.h"
#include "engine/graphics/transforms.h"
#include "engine/core/root/easing.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_cards_startup.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/cards/widget/kry_card_widget_util.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace KryCardWidgetUtil;

constexpr f32 kPi = 3.14159265358979f;

}  // namespace

// Narrows the card for a turn about its upright axis. The factor counts quarter turns: the width
// is full at 0, 2 and 4 and zero at 1 and 3, where DrawCardFace swaps face and back, so the swap
// can't be seen. Zero or less leaves the transform alone. For 2.5, k is 3 - 2.5 = 0.5 and the
// taper 0.85.
void KryCardWidget::ApplyTurnTransform(u32 sprite) const {
    const f32 f = m_TurnFactor;
    if (f < 0 || f == 0) return;
    // Takes off whole turns, leaving 0 up to but not including 4. UpdateReveal overshoots to about
    // 4.2, which becomes 0.2 here and shows the card at 0.8 of its width.
    const f32 r = f - 4.0f * std::trunc(std::trunc(f) / 4.0f);
    const Vek::SpriteEntry* e = m_Texture ? m_Texture->GetSprite(sprite) : nullptr;
    const f32 W = e ? f32(e->Width()) : m_Size.m_X, H = e ? f32(e->Height()) : m_Size.m_Y;
    const f32 half = std::floor(H / 2);
    f32 k;
    bool near;
    if (r <= 1) {
        k = 1 - r;
        near = true;
    } else if (r <= 2) {
        k = r - 1;
        near = false;
    } else if (r <= 3) {
        k = 3 - r;
        near = true;
    } else {
        k = r - 3;
        near = false;
    }
    const f32 taper = 0.3f * k + 0.7f;
    Vek::Graphics::ScaleTransform(k, 1);
    if (near) {
        Vek::Graphics::TranslateTransform(0, -half);
        Vek::Graphics::TaperTransform(taper, W, H, false);
        Vek::Graphics::TranslateTransform(0, half);
    } else {
        Vek::Graphics::TranslateTransform(-W, -half);
        Vek::Graphics::TaperTransform(taper, W, H, true);
        Vek::Graphics::TranslateTransform(W, half);
    }
}

// Draws the card in place and puts back the caller's transform and clip. Of the transforms kept
// here, t0 is the caller's, t1 adds only the card's position, and t2 also has the jump, rotation,
// scale and turn. Parts that must stay still while the card moves are drawn under t1. The result
// is true even for an empty slot.
bool KryCardWidget::DrawCard(const Vek::Point3D_f32& offset, f32 alpha, const Vek::ClipRect* clip) {
    KryCard* card = GetCard();
    f32 x = offset.m_X + m_Position.m_X, y = m_Position.m_Y + offset.m_Y;
    if (card && GetShownState() >= 2) y -= 5 * m_Highlight;
    const GfxMatrix t0 = Vek::Graphics::GetTransform();
    auto* usable = Vek::VekCast<KryUsableCard>(card);
    // Usable cards on the bar sit 25 units higher to leave room for the hotkey. DrawSlotHotkey
    // adds the same 25 back, so the two numbers have to change together.
    if (usable && m_Location == kLocationBar) y -= 25;
    // The trail's last particles fade where the card came to rest.
    if (!m_Flying) RenderFx(m_FlybyFx.get(), x, y, 1.0f);
    Vek::Graphics::SetBlendMode(1);
    Vek::Graphics::TranslateTransform(x, y);
    const GfxMatrix t1 = Vek::Graphics::GetTransform();
    // The tilt jump: up to 50 units and a bounce back.
    const f32 j = m_TiltAmount;
    if (j > 0.5f && j <= 1) {
        // u runs from 0 to 1 while the tilt amount falls from 1 to 0.5. The first half rises on a
        // sine, the second falls with the bounce. At 0.875, u is 0.25 and the card is 50 * 0.707,
        // about 35 units up; at 0.75 it reaches the full 50.
        const f32 u = 1 - 2 * (j - 0.5f);
        const f32 h = u < 0.5f ? std::sin(kPi * u) : 1 - Vek::EaseOutBounce(2 * (u - 0.5f));
        Vek::Graphics::TranslateTransform(0, -50 * h);
    }
    Vek::Graphics::RotateTransform(0, 0, m_Rotation + m_Spin);
    // DrawFlyingCard uses the same pulse formula; if the two differed, the card's size would jump
    // when a flight starts or ends.
    const f32 s = m_ScaleMod + 0.05f * EaseInOutQuad2(2 * m_PulseAmount);
    Vek::Graphics::ScaleTransform(s, s);
    ApplyTurnTransform(426);
    // The clip, moved into the card's space.
    const bool hadClip = Vek::Graphics::IsClipInScreenSpace();
    Vek::ClipRect saved;
    const bool savedRect = Vek::Graphics::GetClipRect(&saved);
    // A pane or list section that holds the card clips it, cut by the caller's clip.
    if (Vek::ClipRect c; ChooseClip(clip, c)) {
        // Subtracts the same x and y that went into the translation, lifts included. A clip edge
        // at 100 for a card at 130 becomes -30.
        Vek::ClipRect r{c.m_Left - x, c.m_Top - y, c.m_Right - x, c.m_Bottom - y};
        Vek::Graphics::SetClipInScreenSpace(false);
        Vek::Graphics::SetClipRect(&r);
    }
    const Vek::Point3D_f32 origin{0, 0, 0};
    if (m_Type == kTypeCounter) {
        DrawUnidentifiedFace(origin, alpha, 1.0f);
    } else if (m_Type == kTypeRune) {
        DrawRuneFace(origin, alpha);
    } else if (m_Type == kTypeCard) {
        if (!card) {
            if (m_Location == kLocationPane && m_Texture) m_Texture->DrawSprite(0, 0, 408, 0, 1, 1, 0, Argb(0xFFFFFFFF));
            KryCharacter* ch = CurrentCharacter();
            KryCardWidget* dragged = Dragged();
            if (dragged && dragged->m_Type != kTypeRune && m_Highlight > 0 && ch && m_Slot < ch->m_OpenCardSlots)
                DrawDropHighlight(origin, 0xd764ff64);
        } else {
            const GfxMatrix t2 = Vek::Graphics::GetTransform();
            KryCharacter* ch = CurrentCharacter();
            if (usable && m_Location == kLocationBar) {
                // The hotkey goes down before the face, so the card covers it where they overlap.
                // Under t1, with the highlight's lift added back, it neither tilts nor rises with
                // the card. t2 must return before the face is drawn.
                Vek::Graphics::SetTransform(t1);
                Vek::Graphics::TranslateTransform(0, 5 * m_Highlight);
                DrawSlotHotkey(origin, ch && !usable->CanUse(ch) ? 1.0f : 0.0f);
                Vek::Graphics::SetTransform(t2);
            }
            // In these two locations DrawFlyingCard shows the card at its flight point; drawing
            // the face here as well would show it twice.
            if (!(m_Flying && (m_Location == kLocationUpgrade || m_Location == kLocationBar))) {
                const Vek::InputState& in = Vek::Root::Get()->GetInput();
                const f32 lift = card->GetCardKind() == kKryArtifactCard && in.m_PadInput &&
                                         s32(m_Slot) == KryPadSelectedSlot() && IsTilted()
                                     ? -25.0f
                                     : 0.0f;
                DrawCardFace({0, lift, 0}, alpha);
                if (lift < 0 && m_Location == kLocationBar) {
                    Vek::Graphics::SetTransform(t1);
                    Vek::Graphics::TranslateTransform(0, 5 * m_Highlight);
                    // For a card that is not a usable one, y was never raised by 25. The -25
                    // cancels what DrawSlotHotkey adds and puts the glyph at the same height as
                    // under a usable card.
                    DrawSlotHotkey({0, -25, 0}, 0);
                    Vek::Graphics::SetTransform(t2);
                }
            }
            if (m_Location == kLocationCharge) DrawCardFace(origin, alpha);
        }
    }
    LastCardTransform = Vek::Graphics::GetTransform();
    Vek::Graphics::SetTransform(t0);
    Vek::Graphics::SetClipInScreenSpace(hadClip);
    Vek::Graphics::SetClipRect(savedRect ? &saved : nullptr);
    Vek::Graphics::SetBlendMode(1);
    return true;
}

// Draws what belongs under a bar card: the key name or the pad glyph, then a mark for cards that
// need a target and, for three card ids, one more sprite. An unusable value above 0 turns the key
// red.
void KryCardWidget::DrawSlotHotkey(const Vek::Point3D_f32& offset, f32 unusable) {
    if (!m_Texture) return;
    u32 c = unusable > 0 ? 0xffff3232 : 0xffffffff;
    // Sprite 390 is the frame DrawCardContents uses for kind 0 and rarity 0, so half its height
    // leads to the card's lower edge. The widget's size steps in when the sprite is missing.
    const Vek::SpriteEntry* size = m_Texture->GetSprite(390);
    const f32 h = size ? f32(size->Height()) / 2 : m_Size.m_Y / 2;
    const f32 y0 = offset.m_Y + 25 + h - 10;
    if (m_Flying && m_Location == kLocationBar && !m_BarSwap) {
        // A card flying to the bar has no hotkey until 0.8 of the flight, then it fades in: at 0.9
        // the alpha is 255 * 0.1 * 5, about 127. A swap on the bar skips this.
        if (m_FlightProgress <= 0.8f) return;
        c = WithAlpha(c, 255 * (m_FlightProgress - 0.8f) * 5);
    }
    if ((c >> 24) == 0) return;
    KryCard* card = GetCard();
    auto* usable = Vek::VekCast<KryUsableCard>(card);
    const Vek::InputState& in = Vek::Root::Get()->GetInput();
    const bool cardsOpen = KryGetCardHooks().m_CardsWindowOpen && KryGetCardHooks().m_CardsWindowOpen();
    if (in.m_ActiveController && in.m_PadInput) {
        if (((!cardsOpen && s32(m_Slot) == KryPadSelectedSlot()) || (cardsOpen && m_Hovered)) && (usable || IsTilted()))
            if (auto glyph = KryGetGameHooks().m_GetPadIconSprite)
                if (const s32 sprite = glyph(0); sprite > 0)
                    m_Texture->DrawSprite(offset.m_X, y0, u32(sprite), 0, 1, 1, 0, Argb(c));
    } else {
        m_Texture->DrawSprite(offset.m_X, y0, 423, 0, 1, 1, 0, Argb(c));
        KryvaneGame* game = KryvaneGame::Get();
        const VekString name = game ? game->GetActionKeyName(SlotAction(m_Slot)) : VekString();
        const std::string text(name.c_str(), std::min<size_t>(3, name.size()));
        const bool digit = text.size() == 1 && text[0] >= '0' && text[0] <= '9';
        const Vek::SpriteInfoArray* icons = GetSpriteInfoArray();
        if (Vek::Font* font = (digit ? m_Fonts[1] : m_Fonts[3]).Get()) {
            const f32 top = digit ? y0 - 7 : y0 - 10;
            font->RenderTextInRectScale({offset.m_X + 12, top, offset.m_X + 48, top + 31}, 0, 0, text.c_str(), 1.2f,
                                        Argb(c), 1.0f, icons ? icons->m_Count : 0, icons ? icons->m_Entries : nullptr);
        }
    }
    if (usable) {
        f32 shift = 0;
        if (usable->m_NeedsTarget) {
            m_Texture->DrawSprite(offset.m_X - 25, y0, 804, 0, 1, 1, 0, Argb(c));
            shift = -25;
        }
        const u8 id = card->GetCardId();
        if (id == 22 || id == 34 || id == 52)
            m_Texture->DrawSprite(offset.m_X + shift - 25, offset.m_Y + 25 + h + 1, unusable > 0 ? 899 : 898, 0, 1, 1,
                                  0, Argb(0xFFFFFFFF));
    }
}

void KryCardWidget::DrawDropHighlight(const Vek::Point3D_f32& offset, u32 colour) {
    if (!m_Hovered || !m_Texture) return;
    const f32 y = offset.m_Y - 5;
    const f32 a = f32(colour >> 24) * m_Highlight;
    if (a <= 0) return;
    Vek::Graphics::SetBlendMode(2);
    m_Texture->DrawSprite(offset.m_X - 1, y - 3, 424, 0, 2, 2, 0, Argb(WithAlpha(colour, a)));
    Vek::Graphics::SetBlendMode(1);
    m_Texture->DrawSprite(offset.m_X - 1, y - 3, 426, 0, 1, 1, 0,
                          Argb(WithAlpha(0, std::floor(255 * m_Highlight))));
}

// A quadratic curve from m_FlyFrom to m_FlyTo that bends towards m_FlyControl and slows down at
// the end. At p 0.5, u is 0.75, so the weights are 0.0625, 0.375 and 0.5625, which add up to 1.
// UpdateEffects samples it too, which keeps the trail on the card's path.
Vek::Point2D_f32 KryCardWidget::FlightPoint(f32 p) const {
    const f32 u = p * (2 - p), v = 1 - u;
    return {m_FlyFrom.m_X * v * v + 2 * m_FlyControl.m_X * u * v + m_FlyTo.m_X * u * u,
            m_FlyFrom.m_Y * v * v + 2 * m_FlyControl.m_Y * u * v + m_FlyTo.m_Y * u * u};
}

// The flight points don't depend on the caller's transform, hence the reset. The transform is
// restored at the end, but the clip is left cleared, so a caller that clips sets its own again. A
// negative progress means there is no flight to draw.
void KryCardWidget::DrawFlyingCard(f32 alpha) {
    const f32 p = m_FlightProgress;
    if (p < 0 || !m_Texture) return;
    KryCard* card = GetCard();
    if (!card && m_Type != kTypeRune) return;
    const Vek::Point2D_f32 q = FlightPoint(p);
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    Vek::Graphics::ResetTransform();
    Vek::Graphics::SetClipRect(nullptr);
    RenderFx(m_FlybyFx.get(), q.m_X, q.m_Y, 1.0f);
    Vek::Graphics::TranslateTransform(q.m_X, q.m_Y - 5 * m_Highlight);
    const f32 pulse = m_ScaleMod + 0.05f * EaseInOutQuad2(2 * m_PulseAmount);
    const Vek::Point3D_f32 origin{0, 0, 0};
    KryCardWidget* dragged = Dragged();
    const bool hoverGlow = m_Hovered && (!dragged || dragged == this);
    if (card) {
        f32 s = pulse;
        if (card->m_PreDeathSlot >= 0 && p > 0.5f) s *= EaseInOutQuad2(4 - 4 * p);
        Vek::Graphics::ScaleTransform(s, s);
        f32 o = 1;
        if (m_FlightFrozen) {
            const f32 f = m_FrozenFlightTime;
            // A frozen flight fades from full at the moment it froze to nothing at the end. With f
            // 0.4 and p 0.7 the opacity is 1 - 0.3 / 0.6 = 0.5.
            o = f <= 0.0001f ? 1 - p : 1 - (p - f) / (1 - f);
        }
        m_Texture->DrawSprite(0, 0, 424, 0, 2, 2, 0, Argb(0x80000000));
        if (GetShownState() == 1) {
            DrawUnidentifiedFace(origin, alpha, o);
        } else {
            Vek::Graphics::ScaleTransform(pulse, pulse);
            DrawCardContents(origin, m_TextAlpha, o, false, false);
        }
        if (hoverGlow || m_Location == kLocationBar) DrawHoverGlow(origin, false, false);
    } else {
        Vek::Graphics::ScaleTransform(pulse, pulse);
        if (m_Location == kLocationScreen && m_RuneKind > 1 && m_Rune == 100) {
            DrawUnidentifiedFace(origin, alpha, 1.0f);
        } else {
            m_Texture->DrawSprite(0, 0, 424, 0, 2, 2, 0, Argb(0x80000000));
            DrawRuneCard(origin, true);
            if (hoverGlow) DrawHoverGlow(origin, false, false);
        }
    }
    Vek::Graphics::SetTransform(saved);
    Vek::Graphics::SetClipInScreenSpace(false);
    Vek::Graphics::SetClipRect(nullptr);
    Vek::Graphics::SetBlendMode(1);
}

void KryCardWidget::DrawHeldCard(f32 alpha) {
    KryCard* card = GetCard();
    if ((!card && m_Type != kTypeRune) || !m_Texture) return;
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    Vek::Graphics::ResetTransform();
    Vek::Graphics::SetClipRect(nullptr);
    Vek::Graphics::SetBlendMode(1);
    Vek::Graphics::TranslateTransform(m_DragPos.m_X, m_DragPos.m_Y);
    const f32 g = m_DragGlow;
    // The shadow slides 10 units down and right as m_DragGlow goes to 1, which makes the card look
    // lifted.
    m_Texture->DrawSprite(10 * g, 10 * g, 425, 0, 2, 2, 0, Argb(0x80000000));
    const Vek::Point3D_f32 origin{0, 0, 0};
    if (card)
        DrawCardContents(origin, m_TextAlpha, 1.0f, true, true);
    else
        DrawRuneCard(origin, true);
    Vek::Graphics::SetTransform(saved);
    Vek::Graphics::SetClipInScreenSpace(false);
    Vek::Graphics::SetClipRect(nullptr);
    Vek::Graphics::SetBlendMode(1);
}

void KryCardWidget::DrawCardAt(KryCard* card, f32 x, f32 y, f32 rotation, f32 alpha) {
    if (!card) return;
    // A throwaway widget gives the card a plain look, with no hover, drag or flight state carried
    // over from the last call. Both opacities are set because DrawCardFace takes them from the
    // members for the card's contents, not from its alpha argument.
    Vek::RefPtr<KryCardWidget> face(new KryCardWidget("face", x, y));
    face->SetLocation(kLocationStatic);
    face->m_Card = card;
    face->m_Rotation = rotation;
    face->m_CardAlpha = alpha;
    face->m_TextAlpha = alpha;
    face->DrawCard({0, 0, 0}, alpha, nullptr);
}
