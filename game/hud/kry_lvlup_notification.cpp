// The level-up banner: the level-up line, the new class rank at levels 10,
// 20 and 35, and the magic and legendary cards that become usable at the
// new level, shown as small card icons that flip into view.

#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/effect_manager.h"
#include "game/app/character/kry_character.h"
#include "game/cards/kry_card.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_gui_notifications.h"
#include "game/hud/kry_hud_common.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace KryHud;

VEK_IMPLEMENT_CLASS(KryGUILvlUpNotificationWidget, "KryGUILvlUpNotificationWidget",
                    Vek::ClassSpec<KryGUILvlUpNotificationWidget>()
                        .Factories([](const VekString& n) -> Vek::RefObj* { return new KryGUILvlUpNotificationWidget(n); },
                                   []() -> Vek::RefObj* { return new KryGUILvlUpNotificationWidget("unnamed"); })
                        .Base<Vek::GUIWidget>())

namespace {

// Gives the rank index that Setup puts into its string key: level 9 gives 0, 19 gives 1 and 35
// gives 3. The limits must match the levels Setup tests for m_NewRank, or the announced rank and
// its moment drift apart.
u32 RankOf(u8 level) { return level < 10 ? 0 : level < 20 ? 1 : level < 35 ? 2 : 3; }

}  // namespace

KryGUILvlUpNotificationWidget::KryGUILvlUpNotificationWidget(const VekString& name, f32 x, f32 y, u8 level)
    : Vek::GUIWidget(name, x, y, 0), m_Level(level) {
    m_Font = DrawerFont(1);
    m_Texture = LoadTexture("textures\\gui_kry.tex");
}

KryGUILvlUpNotificationWidget::~KryGUILvlUpNotificationWidget() = default;

void KryGUILvlUpNotificationWidget::SetPosition(const Vek::Point3D_f32& position) {
    // Read before it is overwritten, because a live sparks effect is given the distance moved as
    // well as the new position.
    const Vek::Point3D_f32 old = m_Position;
    m_Position = position;
    if (Vek::EffectInstObj* fx = m_Sparks.Get()) {
        fx->SetPosition(position);
        fx->Translate(position.m_X - old.m_X, position.m_Y - old.m_Y);
    }
}

// Kills the running effect and starts a new one at the widget's position; Setup asks for scale 1
// and the close for scale 2. If creation fails, m_Sparks ends up empty, which UpdateAt counts as
// finished, so the banner can still end.
void KryGUILvlUpNotificationWidget::SpawnSparks(f32 scale) {
    if (!KryGUILayer::Get()) {
        Vek::Log(Vek::kLogError, "LevelUp notification: no KryGUI");
        return;
    }
    if (Vek::EffectInstObj* old = m_Sparks.Get()) old->Kill(0, 0, true);
    Vek::RefPtr<Vek::EffectInstObj> fx(Vek::EffectManager::Get()->CreateObjInstance(
        "effects\\game_notification_fx.vek", "sparks", m_Position.m_X, m_Position.m_Y, 0, true, false));
    m_Sparks.Reset(fx.Get());
    if (!fx) return;
    fx->m_Scale = {scale, scale};
    if (KryGUINotifications* n = KryGUINotifications::Get()) n->AddEffect(fx.Get());
}

// Collects the card variants whose required level is exactly m_Level, so a level that was jumped
// over adds nothing. The requirement is the card's own plus 3 for rarity 1 or plus 5 for rarity 2:
// a card with 7 matches at levels 10 and 12. Rarity 0 is skipped, and the 1000 puts other rarities
// out of reach of a u8 level. Matches are marked as seen here, before their icons are drawn.
void KryGUILvlUpNotificationWidget::CollectNewCards() {
    KryCharacter* ch = Character();
    if (!ch) return;
    for (u32 c = 0; c < ch->GetCardCount(); ++c) {
        KryCard* card = Vek::VekCast<KryCard>(ch->GetCard(c) ? ch->GetCard(c)->GetCardObject() : nullptr);
        if (!card) continue;
        for (u32 v = 0; v < card->GetVariantCount(); ++v) {
            KryCardVariant* variant = card->VariantAt(v);
            if (!variant || variant->m_State <= 1) continue;
            const u32 need = card->GetReq() + (variant->m_Rarity == 1 ? 3 : variant->m_Rarity == 2 ? 5 : 1000);
            if (variant->m_Rarity == 0 || need != m_Level) continue;
            CardIcon icon;
            const u32 kind = card->GetCardKind();
            static const u32 kFrames[3] = {772, 771, 773};
            if (kind > 2) Vek::Log(Vek::kLogWarning, "incorrect card");
            // A kind above 2 is logged and takes frame 771, so the three-entry table is not read
            // past its end.
            icon.m_Frame = kind <= 2 ? kFrames[kind] : 771;
            icon.m_Sprite = variant->m_Rarity == 1 ? card->m_MagicSprite : card->m_CardSprite;
            icon.m_CardId = card->GetCardId();
            // The size is read before the push, so icons start a tenth of a second apart: 0, 0.1,
            // 0.2.
            icon.m_Delay = 0.1f * f32(m_NewCards.size());
            variant->m_Seen = true;
            m_NewCards.push_back(icon);
        }
    }
    if (!m_NewCards.empty()) ch->HasUnseenCard();
}

// Runs once, from the first UpdateAt and not the constructor, so the sparks start at whatever
// position has been set by then. RenderAt draws nothing until it has run, since the sizes are
// computed here.
void KryGUILvlUpNotificationWidget::Setup() {
    KryCharacter* ch = Character();
    char key[32];
    std::snprintf(key, sizeof(key), "class_%u_rank_%u", ch ? u32(ch->m_Class) : 0u, RankOf(m_Level));
    m_RankText = Format("notif_new_rank", Text(key));
    Vek::Texture* t = m_Texture.Get();
    Vek::Font* f = m_Font.Get();
    auto width = [&](const VekString& s) { return f ? f->GetTextRect(0, 0, s.c_str()).m_Right : 0.0f; };
    m_TextWidths[0] = width(Text("notif_lvl_up"));
    m_TextWidths[1] = width(m_RankText);
    m_TextWidths[2] = width(Text("notif_new_cards"));
    m_PartsWidth = 0;
    for (u32 n = 761; n <= 765; ++n) m_PartsWidth += SpriteW(t, n);
    // A is the room for the two side ornaments with the 16 pixel gaps DrawPage leaves; E is the
    // room for the end pieces. Each page is at least as wide as the one before it: with parts of
    // 300, A + E of 200 and texts of 100, 150 and 120, the pages are 300, 350 and 350 wide.
    const f32 A = SpriteW(t, 43) + SpriteW(t, 44) + 32, E = SpriteW(t, 761) + SpriteW(t, 765) + 20;
    m_PageWidths[0] = std::max(m_PartsWidth, m_TextWidths[0] + A + E);
    m_PageWidths[1] = std::max(m_PageWidths[0], m_TextWidths[1] + A + E);
    m_PageWidths[2] = std::max(m_PageWidths[1], m_TextWidths[2] + A + E);
    SetSize(m_PageWidths[0], 200);
    m_NewRank = m_Level == 10 || m_Level == 20 || m_Level == 35;
    if (m_Level != 0) CollectNewCards();
    m_State = 0;
    m_Page = 0;
    m_PageClock = m_PageAlpha = 0;
    SpawnSparks(1);
}

// Runs down each icon's delay, then its clock, and returns true once all clocks stand at the cap.
// The cap is 3 seconds on the way in; closing goes on from there to 3.5, the stretch in which
// DrawPage shrinks the icon. An empty list returns false, so callers must test for it themselves.
bool KryGUILvlUpNotificationWidget::AdvanceIcons(VekTime dt, bool closing) {
    bool all = !m_NewCards.empty();
    for (CardIcon& i : m_NewCards) {
        if (i.m_Delay > 0) {
            i.m_Delay -= dt;
            all = false;
            continue;
        }
        const f32 cap = closing ? 3.5f : 3.0f;
        i.m_Clock = std::min(cap, i.m_Clock + dt);
        if (i.m_Clock < cap) all = false;
    }
    return all;
}

// Pages 0 to 2 are the level-up line, the new rank and the new-cards line; page 3 is the icons.
// The banner first takes on the page's width, and the early return holds the page's clock or icons
// still until it has.
void KryGUILvlUpNotificationWidget::UpdatePages(VekTime dt) {
    f32 target = m_PageWidths[0], source = m_PageWidths[0];
    if (m_Page == 1) target = m_PageWidths[1], source = m_PageWidths[0];
    // The starting width depends on the page shown before, and the rank page is skipped when there
    // is no new rank.
    if (m_Page == 2) target = m_PageWidths[2], source = m_NewRank ? m_PageWidths[1] : m_PageWidths[0];
    if (m_Page == 3) target = m_PageWidths[0], source = m_PageWidths[2];
    if (std::fabs(m_Size.m_X - target) > 0.1f) {
        m_Resize = std::min(1.0f, m_Resize + 4 * dt);
        m_Size.m_X = source + (target - source) * EIQ(2 * m_Resize);
        // Snapping to the target lets the next update pass the tolerance test and reset m_Resize
        // for the following page.
        if (m_Resize >= 1) m_Size.m_X = target;
        return;
    }
    m_Size.m_X = target;
    m_Resize = 0;
    if (m_Page <= 2) {
        m_PageClock += dt;
        // A text page fades in for a second, holds for a second and fades out in half a second: at
        // clock 2.25 its alpha is 0.5.
        if (m_PageClock < 1)
            m_PageAlpha = m_PageClock;
        else if (m_PageClock <= 2)
            m_PageAlpha = 1;
        else {
            const bool last = (m_Page == 0 && !m_NewRank) || m_Page >= 1;
            // With no icons to follow, the last text stays at full alpha and state 2 does the
            // fading, after m_HoldTime. Fading here as well would make the text vanish before the
            // hold.
            if (last && m_NewCards.empty()) {
                m_PageAlpha = 1;
                m_State = 2;
                return;
            }
            m_PageAlpha = 1 - (m_PageClock - 2) * 2;
            if (m_PageAlpha <= 0) {
                m_PageAlpha = 0;
                m_PageClock = 0;
                if (m_Page == 0)
                    m_Page = m_NewRank ? 1 : 2;
                else if (m_Page == 1)
                    m_Page = 2;
                else {
                    m_Page = 3;
                    m_PageAlpha = 1;
                }
                if (m_Page == 2 && m_NewCards.empty()) m_Page = 3;
            }
        }
        return;
    }
    if (AdvanceIcons(dt, false) || m_NewCards.empty()) {
        // The delays ran out on the way in, so they are set again to make the icons leave in the
        // same staggered order.
        for (size_t i = 0; i < m_NewCards.size(); ++i) m_NewCards[i].m_Delay = 0.1f * f32(i);
        m_State = 2;
    }
}

// Steps through the states: 0 opens for a second, 1 shows the pages, 2 holds and then fades the
// content, 3 closes, and 4 is finished and draws nothing. m_PageClock times states 0 and 3 as well
// as the pages, so it is zeroed when those states hand over or begin.
bool KryGUILvlUpNotificationWidget::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    if (!m_SetUp) {
        Setup();
        m_SetUp = true;
    }
    m_Clock += dt;
    switch (m_State) {
        case 0:
            m_PageClock += dt;
            if (m_PageClock >= 1) {
                m_State = 1;
                m_PageClock = 0;
            }
            break;
        case 1: UpdatePages(dt); break;
        case 2:
            m_PageClock += dt;
            if (m_HoldTime > 0) m_HoldTime -= dt;
            if (m_HoldTime <= 0) {
                if (m_NewCards.empty()) {
                    m_PageAlpha = std::max(0.0f, m_PageAlpha - 2 * dt);
                } else {
                    // Any value above zero will do here: it keeps the state from ending until the
                    // last icon has shrunk away. The icons take their alpha from their own clocks.
                    m_PageAlpha = 0.5f;
                    if (AdvanceIcons(dt, true)) m_PageAlpha = 0;
                }
                if (m_PageAlpha <= 0) {
                    m_State = 3;
                    m_PageClock = 0;
                    SpawnSparks(2);
                    PlaySound("sound_kry\\dung_notify_close.ogg");
                }
            }
            break;
        case 3:
            m_PageClock = std::min(1.0f, m_PageClock + dt);
            if (m_PageClock >= 1) {
                Vek::EffectInstObj* fx = m_Sparks.Get();
                // The closing second must be over and the last particles gone; a missing effect
                // does not hold the banner back.
                if (!fx || (fx->IsFinished() && fx->GetParticleCount() == 0)) m_State = 4;
            }
            break;
        default: break;
    }
    return true;
}

// Draws the whole banner into R, with the end pieces set in by their hot spots so that they finish
// at its edges. The texture must not be null, which RenderAt checks. The glow sprites are added
// once at full strength, and a positive flash adds them again at that strength.
void KryGUILvlUpNotificationWidget::DrawBannerPieces(const Vek::TextRect& R, f32 flash) {
    Vek::Texture* t = m_Texture.Get();
    const f32 cx = (R.m_Left + R.m_Right) / 2, cy = (R.m_Top + R.m_Bottom) / 2;
    const f32 lx = R.m_Left + SpriteHotX(t, 761), rx = R.m_Right - SpriteW(t, 765) + SpriteHotX(t, 765);
    const f32 midL = cx - SpriteHotX(t, 763), midR = midL + SpriteW(t, 763);
    const Vek::Color white(0xFFFFFFFFu);
    DrawTiledH(t, 762, lx, midL, cy, 1, white);
    DrawTiledH(t, 764, midR, rx, cy, 1, white);
    t->DrawSprite(lx, cy, 761, 0, 1, 1, 0, white);
    t->DrawSprite(cx, cy, 763, 0, 1, 1, 0, white);
    t->DrawSprite(rx, cy, 765, 0, 1, 1, 0, white);
    for (s32 pass = 0; pass < (flash > 0 ? 2 : 1); ++pass) {
        const Vek::Color c = pass == 0 ? white : White(flash);
        BlendAdditive();
        // The lower limit of 1 keeps a sprite of zero width from causing a division by zero.
        const f32 w767 = std::max(1.0f, SpriteW(t, 767)), w769 = std::max(1.0f, SpriteW(t, 769));
        t->DrawSprite((lx + midL) / 2, cy, 767, 0, (midL - lx) / w767, 2, 0, c);
        t->DrawSprite((midR + rx) / 2, cy, 769, 0, (rx - midR) / w769, 2, 0, c);
        t->DrawSprite(lx, cy, 766, 0, 2, 2, 0, c);
        t->DrawSprite(cx, cy, 768, 0, 2, 2, 0, c);
        t->DrawSprite(rx, cy, 770, 0, 2, 2, 0, c);
        BlendAlpha();
    }
}

void KryGUILvlUpNotificationWidget::DrawPage(const Vek::TextRect& R, f32 cx, f32 cy) {
    Vek::Texture* t = m_Texture.Get();
    const Vek::Color c20 = DrawerColor(20);
    if (m_Page <= 2) {
        const VekString text = m_Page == 0 ? Text("notif_lvl_up") : m_Page == 1 ? m_RankText : Text("notif_new_cards");
        const f32 a = m_PageAlpha;
        const bool fadingOut = m_State == 2 || m_PageClock > 2;
        // Fading in, the text leads: it is complete at alpha 0.75, while the ornaments start at
        // 0.5. At 0.6 their progress is 0.8 and 0.2. Fading out, both follow the alpha together.
        const f32 ta = fadingOut ? EIQ(2 * Clamp01(a)) : EIQ(2 * std::min(a / 0.75f, 1.0f));
        const f32 oa = fadingOut ? EIQ(2 * Clamp01(a)) : EIQ(2 * std::max((a - 0.5f) * 2, 0.0f));
        if (m_Font)
            m_Font->RenderTextInRect({R.m_Left, R.m_Top - 26, R.m_Right, R.m_Bottom - 26}, 0,
                                     Vek::kTextCenter | Vek::kTextCenterVertically, text.c_str(), ScaleAlpha(c20, ta),
                                     1.2f);
        const f32 tw = m_TextWidths[m_Page];
        const f32 ty = cy - 26;
        t->DrawSprite(cx - tw / 2 - 16 - SpriteW(t, 43) + SpriteHotX(t, 43), ty, 43, 0, 1, 1, 0, White(oa));
        t->DrawSprite(cx + tw / 2 + 16 + SpriteHotX(t, 44), ty, 44, 0, 1, 1, 0, White(oa));
        return;
    }
    const size_t n = m_NewCards.size();
    // Centres a row of icons 42 pixels apart: three of them fall at cx - 42, cx and cx + 42.
    f32 x = (R.m_Left + R.m_Right - (f32(n) * 42 - 12) + 30) / 2;
    const f32 y = cy - 34;
    for (const CardIcon& i : m_NewCards) {
        // The three seconds are a pop-in and a short wait, both tinted, then two flips. A flip
        // narrows the icon to nothing, swaps the side and widens it again. At clock 1.5, m is 0.5
        // and u is 0.67, so sprite 774 is widening; the second flip brings the front back
        // untinted.
        const f32 m = i.m_Clock / 3;
        f32 sx = 1, sy = 1, alpha = 1;
        bool back = false;
        u32 color = 0xFFFFFF;
        if (m < 0.125f) {
            const f32 u = m / 0.125f;
            sx = sy = Back(u);
            alpha = Clamp01(u);
            color = 0xFF6464;
        } else if (m < 0.25f) {
            color = 0xFF6464;
        } else if (m < 0.625f) {
            const f32 u = (m - 0.25f) / 0.375f;
            if (u < 0.5f) {
                sx = 1 - EIQ(4 * u);
                color = 0xFF6464;
            } else {
                sx = EIQ(4 * (u - 0.5f));
                back = true;
            }
        } else if (m < 1) {
            const f32 u = (m - 0.625f) / 0.375f;
            if (u < 0.5f) {
                sx = 1 - EIQ(4 * u);
                back = true;
            } else {
                sx = EIQ(4 * (u - 0.5f));
            }
        }
        if (i.m_Clock > 3) {
            const f32 u = Clamp01((i.m_Clock - 3) / 0.5f);
            // The limit keeps the scale from turning negative, and so mirroring the icon, where
            // Back goes above 1.
            sx = sy = std::max(0.0f, 1 - Back(u));
            alpha = 1 - u;
        }
        // An icon waiting to appear stays hidden, but one waiting to leave has a clock above 0 and
        // stays visible despite its new delay.
        if (i.m_Delay <= 0 || i.m_Clock > 0) {
            if (back) {
                t->DrawSprite(x, y, 774, 0, sx, sy, 0, WithAlpha(color, alpha));
            } else {
                if (KryGUILayer* layer = KryGUILayer::Get(); layer)
                    if (Vek::Texture* icons = KryHud::LoadTexture("textures\\kry_card_icons.tex").Get())
                        icons->DrawSprite(x, y, i.m_CardId + 1, 0, 0.33f * 1.5f * sx, 0.33f * 1.5f * sy, 0,
                                          WithAlpha(color, alpha));
                t->DrawSprite(x, y, i.m_Frame, 0, sx, sy, 0, WithAlpha(color, alpha));
            }
        }
        x += 42;
    }
}

bool KryGUILvlUpNotificationWidget::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    Vek::Texture* t = m_Texture.Get();
    if (!m_SetUp || m_State == 4 || (m_State == 3 && m_PageClock >= 1) || !t) return true;
    BlendAlpha();
    const f32 W = m_Size.m_X, H = m_Size.m_Y;
    const f32 cx = m_Position.m_X + x, cy = m_Position.m_Y + y;
    const Vek::TextRect R{cx - W / 2, cy - H / 2, cx + W / 2, cy + H / 2};
    f32 tg = 1, fb = 1;
    if (m_State == 0) tg = fb = Clamp01(m_PageClock);
    // While closing, the banner starts a quarter second after the glow and is shut at 0.75: a
    // clock of 0.5 gives fb 0.5.
    if (m_State == 3) tg = Clamp01(m_PageClock), fb = Clamp01((m_PageClock - 0.25f) * 2);
    // The flash begins at 0.25 seconds, peaks at 1, where u is 0.5, and is over at 1.75.
    const f32 u = Clamp01((m_Clock - 0.25f) / 1.5f);
    const f32 flash = m_Clock <= 1.75f ? EIQ(4 * (0.5f - std::fabs(u - 0.5f))) : 0.0f;
    // Glow.
    const f32 xs = m_PartsWidth > 0 ? 6 * W / m_PartsWidth : 6;
    const u32 blue = 0x32C8FF;
    if (m_State == 0 && tg > 0)
        t->DrawSprite(cx, cy, 753, 0, xs * Back(tg), 5 * Back(tg), 0, WithAlpha(blue, tg));
    else if (m_State == 3) {
        const f32 e = EIQ(2 * (1 - tg));
        if (e > 0) t->DrawSprite(cx, cy, 753, 0, xs * e, 5 * e, 0, WithAlpha(blue, e));
    } else if (m_State == 1 || m_State == 2) {
        t->DrawSprite(cx, cy, 753, 0, xs, 5, 0, WithAlpha(blue, 1));
    }
    // Banner.
    const f32 eased = m_State == 0 ? Back(fb) : m_State == 3 ? Back(1 - fb) : 1.0f;
    if ((m_State == 0 || m_State == 3) && fb > 0 && fb < 1) {
        // The banner opens from its middle: each half is clipped to the open part and slid
        // inwards, so its end piece rides on the moving edge. With W 400 and eased 0.5, half and
        // shift are both 100, and the left end shows at cx - 100. The transform is put back
        // between the halves because translations add up.
        const f32 half = W / 2 * eased, shift = W / 2 - half;
        Vek::Graphics::SavedClip saved;
        Vek::ClipRect cur;
        const bool had = Vek::Graphics::GetClipRect(&cur);
        const GfxMatrix m = Vek::Graphics::GetTransform();
        Vek::ClipRect left = Vek::Graphics::IntersectClip({cx - half, -100000, cx, 100000}, had ? &cur : nullptr);
        Vek::Graphics::SetClipRect(&left);
        Vek::Graphics::TranslateTransform(shift, 0);
        DrawBannerPieces(R, flash);
        Vek::Graphics::SetTransform(m);
        Vek::ClipRect right = Vek::Graphics::IntersectClip({cx, -100000, cx + half, 100000}, had ? &cur : nullptr);
        Vek::Graphics::SetClipRect(&right);
        Vek::Graphics::TranslateTransform(-shift, 0);
        DrawBannerPieces(R, flash);
        Vek::Graphics::SetTransform(m);
    } else if (eased >= 1) {
        DrawBannerPieces(R, flash);
    }
    if (m_State == 1 || m_State == 2) DrawPage(R, cx, cy);
    BlendAlpha();
    return true;
}
