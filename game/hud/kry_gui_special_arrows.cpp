/*
 * Shows the character's special munitions as a centred row of icons with count badges above the
 * lower bar, and lets the player pick one with the mouse. The character's m_AttackChoiceEnabled
 * counts and m_AttackChoice are the source; m_Entries is a displayed copy that lags behind them
 * while changes are animated. Update fades the row, moves its centre, compares entries with the
 * character, advances the animation and then handles hover and clicks, while Render only draws the
 * result. One entry at a time may be entering or leaving: m_Animated is its index, or -1 for none,
 * and comparison waits until it is done.
 */
#include "game/hud/kry_gui_special_arrows.h"

#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/sprite_entry.h"
#include "engine/gui/base/tooltip.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/cards/classes/kry_ammo_cards.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_util.h"
#include "game/cards/kry_card_variant.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "game/hud/kry_hud_common.h"
#include "game/hud/kry_hud_windows.h"
#include "game/hud/kry_tooltips.h"

#include <algorithm>
#include <cmath>

VEK_IMPLEMENT_CLASS(KryGuiSpecialArrows, "KryGuiSpecialArrows",
                    Vek::ClassSpec<KryGuiSpecialArrows>().ByName().Base<Vek::AppObject>())

using namespace KryHud;

namespace {

// Both tables are indexed by munition kind. The literal 6 in CardOf and DrawEntry guards them, so
// a new kind needs an entry in each table and both guards raised.
constexpr u32 kCardOfKind[6] = {16, 21, 26, 29, 33, 40};
constexpr u32 kIconOfKind[6] = {578, 576, 577, 579, 580, 581};
constexpr u32 kBadge = 582, kGlow = 583;

Vek::Color Grey(f32 level, f32 alpha) {
    // Clamped before the cast, because converting a float outside 0..255 to u8 is undefined in
    // C++.
    const u8 g = u8(std::clamp(level, 0.0f, 255.0f));
    return Vek::Color(g, g, g, u8(std::clamp(alpha, 0.0f, 255.0f)));
}

}  // namespace

KryGuiSpecialArrows::KryGuiSpecialArrows(const VekString& name) : Vek::AppObject(name) {
    m_Texture = LoadTexture("textures\\gui_kry.tex");
    m_Font = DrawerFont(4);
    // Has to follow the texture load, since the layout measures the spacing from a sprite in it.
    Rebuild();
}

KryGuiSpecialArrows::~KryGuiSpecialArrows() = default;

KryCard* KryGuiSpecialArrows::CardOf(KryCharacter* character, u8 kind) {
    if (!character || kind >= 6) return nullptr;
    return dynamic_cast<KryCard*>(character->GetCardById(kCardOfKind[kind]));
}

// A card counts as usable only when it sits in a slot (0 or above) and is not disabled; otherwise
// the result is null, as it is for a kind without a card.
KryCard* KryGuiSpecialArrows::MunitionCard(KryCharacter* character, u8 kind) {
    KryCard* card = CardOf(character, kind);
    return card && card->GetSlot() >= 0 && !card->IsDisabled() ? card : nullptr;
}

u8 KryGuiSpecialArrows::MaximumOf(KryCard* card) {
    // The cast of a null card yields null, so callers may pass one and get kNoMaximum. The clamp
    // keeps a large or negative limit from wrapping in the u8.
    if (auto* bolt = dynamic_cast<KryIceAndFireBoltCard*>(card))
        return u8(std::clamp<s32>(bolt->GetMaxBolts(), 0, kNoMaximum));
    return kNoMaximum;
}

// Builds the row from scratch with no animation. Without a character it leaves an empty, invisible
// row, which later updates can fill.
void KryGuiSpecialArrows::Rebuild() {
    m_Entries.clear();
    m_Visibility = m_Interactivity = 0;
    m_CentreTarget = m_CentreStart = m_CentreNow = ScreenW() / 2;
    m_CentreTimer = 0;
    m_RowX = ScreenW() / 2;
    m_RowY = ScreenH() - 236;
    m_RowZ = 0;
    m_Animated = -1;
    m_Progress = -1;
    KryCharacter* character = Character();
    if (!character) return;
    for (u8 kind = 0; kind < kKinds; ++kind) {
        KryCard* card = MunitionCard(character, kind);
        if (!card || character->m_AttackChoiceEnabled[kind] == 0) continue;
        Entry e;
        e.m_Card = card;
        e.m_Kind = kind;
        e.m_Count = character->m_AttackChoiceEnabled[kind];
        e.m_Maximum = MaximumOf(card);
        e.m_SelectedGlow = kind == character->m_AttackChoice ? 1.0f : 0.0f;
        m_Entries.push_back(e);
    }
    // If the current choice is not among the entries, the first one is written back to the
    // character, so a row that has entries starts with one of them selected.
    if (!m_Entries.empty() && std::none_of(m_Entries.begin(), m_Entries.end(),
                                           [&](const Entry& e) { return e.m_Kind == character->m_AttackChoice; })) {
        character->m_AttackChoice = std::min<u8>(m_Entries.front().m_Kind, 6);
        m_Entries.front().m_SelectedGlow = 1;
    }
    Layout();
}

std::vector<f32> KryGuiSpecialArrows::Offsets(size_t n) const {
    const f32 d = SpriteW(m_Texture.Get(), 576) + 20;
    std::vector<f32> x(n);
    // Centres n positions around 0. With a sprite 44 wide, d is 64: three entries give -64, 0, 64
    // and two give -32, 32. The test for n > 0 keeps the unsigned n - 1 from wrapping.
    for (size_t i = 0; i < n; ++i) x[i] = (f32(i) - f32(n > 0 ? n - 1 : 0) / 2) * d;
    return x;
}

void KryGuiSpecialArrows::Layout() {
    const std::vector<f32> x = Offsets(m_Entries.size());
    for (size_t i = 0; i < m_Entries.size(); ++i) m_Entries[i].m_X = x[i];
}

void KryGuiSpecialArrows::IconRect(const Entry& e, f32& left, f32& top, f32& right, f32& bottom) const {
    Vek::Texture* t = m_Texture.Get();
    // Sprite 576 is measured for every kind, so all hit areas have the same size, 2 pixels larger
    // than that sprite on each side.
    left = m_RowX + e.m_X - SpriteHotX(t, 576) - 2;
    top = m_RowY + e.m_Y - SpriteHotY(t, 576) - 2;
    right = left + SpriteW(t, 576) + 4;
    bottom = top + SpriteH(t, 576) + 4;
}

void KryGuiSpecialArrows::UpdateCentre(VekTime dt) {
    const f32 W = ScreenW();
    Vek::GUIFrame* cards = KryHudWindows::CardsWindow();
    Vek::GUIFrame* stats = KryHudWindows::StatsWindow();
    // The row is centred in the space the windows leave. On a screen 1920 wide, a cards window at
    // x 1320 gives 660, and a stats window at 0 with width 600 gives (0 + 600 + 1920) / 2 = 1260.
    // With both open the row stays where it is.
    f32 wanted = W / 2;
    if (cards && !stats)
        wanted = cards->GetPosition().m_X / 2;
    else if (cards && stats)
        wanted = m_CentreNow;
    else if (stats)
        wanted = (stats->GetPosition().m_X + stats->GetSize().m_X + W) / 2;
    // A new slide starts from the present position, so a change in mid-slide causes no jump. The
    // tolerance of 0.1 keeps rounding differences from restarting it.
    if (std::fabs(wanted - m_CentreTarget) > 0.1f) {
        m_CentreStart = m_CentreNow;
        m_CentreTarget = wanted;
        m_CentreTimer = 1;
    }
    if (m_CentreTimer > 0) {
        m_CentreTimer = Fall(m_CentreTimer, 4, dt);
        // The timer runs from 1 down to 0, so the eased value is the share of the way still to go:
        // from 960 to 660, a value of 0.5 gives 660 + 150 = 810.
        m_CentreNow = m_CentreTarget - (m_CentreTarget - m_CentreStart) * InOutQuad(m_CentreTimer);
    } else {
        m_CentreTarget = m_CentreStart = m_CentreNow = wanted;
    }
    m_RowX = m_CentreNow;
    m_RowY = ScreenH() - 236;
}

void KryGuiSpecialArrows::SyncEntries(KryCharacter* character) {
    // The loop ends as soon as an entry starts to enter or leave, because m_Animated can describe
    // only one. Further arrivals or departures are picked up after that animation; mere count
    // changes do not stop the loop.
    for (u8 kind = 0; kind < kKinds && m_Animated < 0; ++kind) {
        KryCard* card = CardOf(character, kind);
        // A card that exists but is out of its slot or disabled counts as zero, so its entry
        // leaves the row even if the character still has munition of that kind.
        const u8 a = card && !MunitionCard(character, kind) ? 0 : character->m_AttackChoiceEnabled[kind];
        auto it = std::find_if(m_Entries.begin(), m_Entries.end(), [&](const Entry& e) { return e.m_Kind == kind; });
        if (a > 0 && it == m_Entries.end()) {
            Entry e;
            e.m_Card = card;
            if (!card) Vek::Log(Vek::kLogError, "This munition doesn't belong to the character!");
            e.m_X = m_Entries.empty() ? 0 : m_Entries.front().m_X;
            e.m_Count = a;
            e.m_Maximum = MaximumOf(card);
            e.m_Kind = kind;
            m_Entries.push_back(e);
            // Sorting moves the new entry, and push_back may have invalidated the iterator, so its
            // index is looked up again afterwards.
            std::sort(m_Entries.begin(), m_Entries.end(),
                      [](const Entry& l, const Entry& r) { return l.m_Kind < r.m_Kind; });
            m_Animated =
                s32(std::find_if(m_Entries.begin(), m_Entries.end(), [&](const Entry& x) { return x.m_Kind == kind; }) -
                    m_Entries.begin());
            m_Progress = 0;
            if (m_Entries.size() == 1) character->m_AttackChoice = kind;
            Vek::Log(Vek::kLogInfo, "KryGuiSpecialArrows -> munition %u shows", u32(kind));
        } else if (a > 0 && it->m_Count != 0 && it->m_Count != a) {
            it->m_Maximum = MaximumOf(card);
            // Only the flash starts here; the old number stays in m_Count until UpdateEntries
            // finishes the flash and reads the live count. Changes during a running flash are
            // therefore covered by that one reading.
            if (it->m_CountFlash < 0) {
                it->m_CountFlash = 0;
                if (a > it->m_Count && it->m_GainFlash < 0) it->m_GainFlash = 0;
            }
        } else if (a == 0 && it != m_Entries.end() && it->m_Count != 0) {
            // A zero count marks the entry as leaving. It stays in the list so that Animate and
            // Render can shrink it, and is erased when the progress reaches 1.
            it->m_Count = 0;
            it->m_Maximum = MaximumOf(card);
            m_Animated = s32(it - m_Entries.begin());
            m_Progress = 0;
            if (character->m_AttackChoice == kind)
                for (u8 k = 0; k < kKinds; ++k)
                    if (character->m_AttackChoiceEnabled[k] != 0) {
                        character->m_AttackChoice = k;
                        break;
                    }
        }
    }
}

void KryGuiSpecialArrows::Animate(VekTime dt) {
    if (m_Animated < 0 || m_Animated >= s32(m_Entries.size())) return;
    // At 2.5 per second a full entry or exit takes 0.4 seconds.
    m_Progress = std::min(1.0f, m_Progress + 2.5f * f32(dt));
    Entry& moving = m_Entries[size_t(m_Animated)];
    const size_t n = m_Entries.size();
    // The range check above guarantees at least one entry, so n - 1 cannot wrap. When the last one
    // leaves, the second list is empty and is never indexed.
    const std::vector<f32> with = Offsets(n), without = Offsets(n - 1);
    const bool adding = moving.m_Count != 0;
    // Neighbours make room in the first half of an entry and close the gap in the second half of
    // an exit. At progress 0.25 the argument is 0.5 when adding and 0 when removing; at 0.75 it is
    // 1 and 0.5.
    const f32 slide =
        adding ? InOutQuad(std::min(1.0f, 2 * m_Progress)) : InOutQuad(std::clamp(2 * m_Progress - 1, 0.0f, 1.0f));
    // The light starts when the icon has reached full size, keeping the time already passed beyond
    // 0.75. The flash outlasts the rest of the animation, so it is not started twice.
    if (adding && m_Progress >= 0.75f && moving.m_GainFlash < 0) moving.m_GainFlash = m_Progress - 0.75f;
    for (size_t i = 0; i < n; ++i) {
        if (s32(i) == m_Animated) {
            m_Entries[i].m_X = with[i];
            continue;
        }
        // Positions without the moving entry are one short, so entries behind it use the index
        // before their own: with entry 1 moving, entry 2 reads without[1].
        const f32 alone = without[s32(i) < m_Animated ? i : i - 1];
        m_Entries[i].m_X = adding ? alone + (with[i] - alone) * slide : with[i] + (alone - with[i]) * slide;
    }
    if (m_Progress >= 1) {
        if (!adding) m_Entries.erase(m_Entries.begin() + m_Animated);
        m_Animated = -1;
        m_Progress = -1;
    }
}

void KryGuiSpecialArrows::UpdateEntries(KryCharacter* character, VekTime dt) {
    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& input = root->GetInput();
    s32 hovered = -1;
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        // An entry on its way in or out can be neither hovered nor clicked.
        if (s32(i) == m_Animated) continue;
        f32 l, t, r, b;
        IconRect(m_Entries[i], l, t, r, b);
        if (!root->IsCursorInRect(l, t, r, b)) continue;
        hovered = s32(i);
        if (m_MouseOn && input.IsKeyPressed(Vek::VK_LBUTTON)) {
            character->m_AttackChoice = m_Entries[i].m_Kind;
            input.BlockForFrame();
            Vek::Log(Vek::kLogInfo, "KryGuiSpecialArrows -> munition %u selected", u32(character->m_AttackChoice));
        }
    }
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        Entry& e = m_Entries[i];
        e.m_Maximum = MaximumOf(e.m_Card.Get());
        e.m_HoverGlow = s32(i) == hovered ? Rise(e.m_HoverGlow, 12, dt) : Fall(e.m_HoverGlow, 3, dt);
        e.m_SelectedGlow =
            e.m_Kind == character->m_AttackChoice ? Rise(e.m_SelectedGlow, 12, dt) : Fall(e.m_SelectedGlow, 3, dt);
        // -1 means idle; the flash counts seconds from 0 and returns to idle once past 1.
        if (e.m_GainFlash >= 0 && (e.m_GainFlash += f32(dt)) > 1) e.m_GainFlash = -1;
        if (e.m_CountFlash >= 0 && s32(i) != m_Animated) {
            const u8 real = character->m_AttackChoiceEnabled[e.m_Kind];
            // A drop flashes for a quarter of a second and a gain for half a second, judged
            // against the live count in each frame.
            e.m_CountFlash += (real < e.m_Count ? 4.0f : 2.0f) * f32(dt);
            if (e.m_CountFlash > 1) {
                e.m_CountFlash = -1;
                e.m_Count = real;
            }
        }
    }
    // Without a hovered entry, the first one whose glow has not faded yet keeps its tooltip, so
    // the tooltip does not vanish the moment the cursor leaves.
    const Entry* tip = hovered >= 0 ? &m_Entries[size_t(hovered)] : nullptr;
    for (size_t i = 0; !tip && i < m_Entries.size(); ++i)
        if (m_Entries[i].m_HoverGlow > 0) tip = &m_Entries[i];
    if (tip) ShowTooltip(*tip);
}

void KryGuiSpecialArrows::ShowTooltip(const Entry& e) {
    KryCard* card = e.m_Card.Get();
    if (!card) return;
    // Anchored to the centre of the row and not to the icon, so the tooltip keeps its place as the
    // cursor moves from entry to entry.
    Vek::ToolTip* tip = KryTooltips::Start(m_RowX, m_RowY - 30, 400, 9, 100);
    if (!tip) return;
    KryCardVariant* v = card->GetCurrentVariant();
    const u32 rarity = v ? std::min<u32>(v->GetRarity(), 2) : 0;
    VekString name;
    // Only rarity 2 tries the legend name. Other rarities, or an empty legend text, use the short
    // name, whose key for card 16 is crd_16_short.
    if (v && rarity == 2) name = Text(v->GetLegendTextKey(0).c_str());
    if (name.empty()) name = Text(KryCards::Printf("crd_%u_%s", u32(card->GetCardId()), "short").c_str());
    const VekString levelText = KryCardWidget::LevelText(card, nullptr);
    KryTooltips::Add(tip, name + " " + levelText, 7, 22, KryTooltips::kTitle, 0, -5, 0, 0);
    tip->AddEmptyLine(16);
    KryTooltips::Add(tip, Format("missile_ttip_count", Decimal(e.m_Count), Decimal(e.m_Maximum)), 8, 22,
                     KryTooltips::kTitle);
    tip->AddDelimiter(-10000, -10000, -10000, -10000);
    KryCharacter* character = Character();
    std::string hint =
        character && character->m_AttackChoice == e.m_Kind ? "missile_ttip_usage_hint" : "missile_ttip_select_hint";
    // The suffix is added to whichever hint was chosen, so each hint text needs a second version
    // for the pad, such as missile_ttip_select_hint_pad.
    if (PadActive()) hint += "_pad";
    KryTooltips::Add(tip, Text(hint.c_str()), 0, 22, KryTooltips::kWhite, 0, 0, 0, -2);
}

bool KryGuiSpecialArrows::Update(VekTime dt) {
    KryCharacter* character = Character();
    KryGUILowerBar* bar = KryGUILowerBar::Get();
    m_Visibility = bar && bar->m_Shown >= 1 ? Rise(m_Visibility, 1, dt) : Fall(m_Visibility, 2, dt);
    const bool bothOpen = KryHudWindows::CardsWindow() && KryHudWindows::StatsWindow();
    // Outside a dungeon, a cursor more than 40 pixels above the row's line fades the icons and
    // turns clicks off.
    const bool above = !DungeonExists() && f32(Vek::Root::Get()->GetInput().m_CursorY) < m_RowY - 40;
    if (bothOpen || above) {
        m_Interactivity = Fall(m_Interactivity, 3, dt);
        m_MouseOn = false;
    } else {
        m_Interactivity = Rise(m_Interactivity, 4, dt);
        m_MouseOn = true;
    }
    // While hidden or without a character the entries stay frozen; changes made meanwhile are
    // found and animated one by one when the row returns.
    if (m_Visibility <= 0 || !character) return true;
    // The centre comes first because the hit test in UpdateEntries uses m_RowX and m_RowY, and the
    // animation must set the offsets before that too.
    UpdateCentre(dt);
    if (m_Animated < 0) SyncEntries(character);
    Animate(dt);
    UpdateEntries(character, dt);
    return true;
}

void KryGuiSpecialArrows::DrawEntry(const Entry& e, const Look& look) {
    Vek::Texture* t = m_Texture.Get();
    const f32 A = look.m_Alpha;
    const f32 x = m_RowX + e.m_X, y = m_RowY + e.m_Y;
    KryCharacter* character = Character();
    // The live count is compared with the displayed one to tell a gain from a loss. Without a
    // character both are equal.
    const u8 real = character ? character->m_AttackChoiceEnabled[e.m_Kind] : e.m_Count;
    if (e.m_Kind < 6) {
        const u32 icon = kIconOfKind[e.m_Kind];
        const f32 sx = look.m_ScaleX, sy = look.m_ScaleY;
        BlendAlpha();
        t->DrawSprite(x, y, icon, 0, sx, sy, 0, Grey(128 + e.m_SelectedGlow * 127, A * 255));
        BlendAdditive();
        // A second, additive pass brightens the icon: selection alone contributes a quarter of its
        // strength and hovering three quarters.
        t->DrawSprite(x, y, icon, 0, sx, sy, 0,
                      Grey(255, A * 255 * look.m_Hover * (0.75f * e.m_HoverGlow + 0.25f * e.m_SelectedGlow)));
        if (e.m_GainFlash >= 0) {
            // A square of light crossing the icon from its top left to its bottom right.
            const f32 w = SpriteW(t, icon) * sx, h = SpriteH(t, icon) * sy;
            const f32 left = x - SpriteHotX(t, icon) * sx, top = y - SpriteHotY(t, icon) * sy;
            const f32 s = InOutQuad(std::min(1.0f, e.m_GainFlash));
            // The square is 0.3 of the icon's size and starts and ends just outside it. For an
            // icon 100 wide at 200, its left edge runs from 170 to 300.
            const f32 bx = left - w * 0.3f + s * w * 1.3f, by = top - h * 0.3f + s * h * 1.3f;
            Vek::ClipRect band{bx, by, bx + w * 0.3f, by + h * 0.3f};
            t->DrawSpriteWithCallback(x, y, icon, 0, sx, sy, 0, Grey(255, A * 255), &CutQuadToRect, &band);
        }
        if (e.m_SelectedGlow > 0)
            t->DrawSprite(
                x, y, kGlow, 0, 2 * sx, 2 * sx, 0,
                Vek::Color(0x5C, 0x5C, 0xFF, u8(std::clamp(A * e.m_SelectedGlow * look.m_Glow * 255, 0.0f, 255.0f))));
    }
    // The count's badge, pulsing up or down while the count changes.
    const f32 B = look.m_BadgeAlpha * (0.7f + 0.3f * e.m_SelectedGlow);
    const bool growing = real > e.m_Count;
    f32 pulse = 1;
    // The pulse is strongest at half time: a flash of 0.5 gives 1.25 for a gain and 0.75 for a
    // loss, while 0 and 1 both give 1, so the badge starts and ends at normal size.
    if (e.m_CountFlash >= 0)
        pulse = 1 + 0.25f * InOutQuad(1 - 2 * std::fabs(e.m_CountFlash - 0.5f)) * (growing ? 1.0f : -1.0f);
    // The badge's opacity also scales it, so an unselected badge is drawn at 70 percent of both
    // size and opacity, and it shrinks as the row fades.
    const f32 k = look.m_Badge * B * pulse;
    const f32 grey = (0.8f + 0.2f * e.m_SelectedGlow) * 255;
    const f32 bx = x - 17, by = y + 14;
    BlendAlpha();
    t->DrawSprite(bx, by, kBadge, 0, k, k, 0, Grey(grey, B * 255));
    if (e.m_CountFlash >= 0 && growing) {
        BlendAdditive();
        t->DrawSprite(bx, by, kBadge, 0, k, k, 0, Grey(255, 64 * e.m_CountFlash * B));
        BlendAlpha();
    }
    // A leaving entry has a count of 0 and shows its badge without a number.
    if (e.m_Count != 0 && m_Font) {
        const Vek::TextRect r{bx - 8, by - 8, bx + 8, by + 8};
        m_Font->RenderTextInRectScale(r, 0, 6, Decimal(e.m_Count).c_str(), 1.2f, Grey(grey, B * 255));
    }
}

bool KryGuiSpecialArrows::Render(VekTime) {
    if (!m_Texture || m_Visibility <= 0) return true;
    const f32 A = InOutQuad(m_Visibility) * InOutQuad(m_Interactivity);
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        const Entry& e = m_Entries[i];
        Look look;
        look.m_Alpha = look.m_BadgeAlpha = A;
        if (s32(i) != m_Animated) {
            // Nothing is drawn in the first half of an entry, while the neighbours are still
            // making room.
            DrawEntry(e, look);
        } else if (e.m_Count != 0 && m_Progress > 0.5f) {
            // Growing in over the second half of its animation.
            const f32 t = 2 * m_Progress - 1;
            // The icon reaches full width at progress 0.75, where t is 0.5, and only then does the
            // badge begin to grow.
            look.m_ScaleX = InOutQuad(std::min(1.0f, 2 * t));
            look.m_ScaleY = 0.625f + 0.375f * look.m_ScaleX;
            look.m_Hover = 192.0f / 255;
            look.m_Glow = 160.0f / 255;
            look.m_Badge = Back(std::max(0.0f, 2 * t - 1));
            look.m_BadgeAlpha = A * t;
            DrawEntry(e, look);
        } else if (e.m_Count == 0 && m_Progress < 0.5f) {
            // Shrinking away over the first half.
            const f32 t = 2 * m_Progress;
            // The exit runs in the opposite order: the badge goes by progress 0.25, and only then
            // does the icon shrink, until 0.5.
            look.m_ScaleX = look.m_ScaleY = Back(1 - std::max(0.0f, 2 * t - 1));
            look.m_Badge = Back(1 - std::min(1.0f, 2 * t));
            DrawEntry(e, look);
        }
    }
    BlendAlpha();
    return true;
}
