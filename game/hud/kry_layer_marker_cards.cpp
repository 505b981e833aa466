// The HUD layer's stairs marker and its new-card notices.

#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/base/tooltip.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_level.h"
#include "game/cards/kry_card.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/gui/kry_icon_helper.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_hud_windows.h"
#include "game/hud/kry_tooltips.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace KryHud;

namespace {

// The current level counts as cleared without an allocation or when its
// clean-sweep counter is 0.
bool LevelCleared(KryDungeon* level) {
    if (!level) return false;
    // The level is only tested for null; the allocation and the counter come from the game
    // singleton, whatever level is passed in.
    KryDungeonGame& game = KryDungeonGame::Get();
    return !game.HasAllocation() || game.GetCleanSweepCounter() == 0;
}

bool LevelExists() {
    KryCharacter* ch = Character();
    return ch && ch->GetCurrentLevel();
}

}  // namespace

// Updates the state that DrawStairsMarker reads: place, angle, alpha and the progress of the pad
// hold. It answers true only on a cleared level, while the cursor is on the marker or the hold is
// complete; a click or the full hold then also sends the player to the exits.
bool KryGUILayer::UpdateStairsMarker(VekTime dt, KryDungeon* dungeon) {
    bool result = false;
    Vek::Root* root = Vek::Root::Get();
    // 1. The glow's clock.
    if (LevelExists()) m_StairsGlow.Update(dt, m_StairsPos.m_X, m_StairsPos.m_Y, m_StairsAlpha);
    // 2. Only with a found exit in a ready level with a player.
    KryDungObj* exit = dungeon ? dungeon->m_SecondEntrance.Get() : nullptr;
    KryDungObj* player = dungeon ? dungeon->GetPlayerObj() : nullptr;
    if (!dungeon || !dungeon->m_ExitDiscovered || !player || !exit) {
        // m_StairsPos is left alone here, so the marker fades out where it last stood.
        m_StairsAlpha = Fall(m_StairsAlpha, 4, dt);
        m_StairsGlowShown = false;
        return false;
    }
    // 3. The direction to the stairs on screen.
    const Vek::Point2D_f32 aim = player->GetAimPos();
    const Vek::Point2D_f32 P = dungeon->WorldToScreen(aim.m_X, aim.m_Y);
    const Vek::Point2D_f32 S = dungeon->WorldToScreen(exit->m_X, exit->m_Y);
    const f32 dx = S.m_X - P.m_X, dy = S.m_Y - P.m_Y;
    // 360000 is 600 squared: with offsets of 480 and 360 the distance is exactly 600 and the
    // marker may show, while anything nearer fades it out.
    const bool fadeOut = dx * dx + dy * dy < 360000 || dungeon->m_CinematicMode || dungeon->m_Automap.m_Open > 0;
    const f32 len = std::sqrt(dx * dx + dy * dy);
    // When player and exit share one screen point the length is 0; the division is skipped and the
    // direction stays (0, 0).
    const f32 ux = len > 0 ? dx / len : dx, uy = len > 0 ? dy / len : dy;
    // A place left of the screen, kept when there is no hit, so that the marker's click area is
    // out of reach.
    m_StairsPos = {-100, 100};
    // 5. The ray against the view outline.
    const f32 rx = 10000 * ux, ry = 10000 * uy;
    bool hit = false;
    f32 hx = 0, hy = 0;
    const size_t n = m_Outline.size();
    for (size_t i = 0; i < n && !hit; ++i) {
        const Vek::Point2D_f32 A = m_Outline[i], B = m_Outline[(i + 1) % n];
        const f32 ex = B.m_X - A.m_X, ey = B.m_Y - A.m_Y;
        const f32 den = ex * ry - ey * rx;
        if (den == 0) continue;
        const f32 s = (ex * (P.m_Y - A.m_Y) - ey * (P.m_X - A.m_X)) / den;
        const f32 t = (rx * (P.m_Y - A.m_Y) - ry * (P.m_X - A.m_X)) / den;
        if (s >= 0 && s <= 1 && t >= 0 && t <= 1) {
            hit = true;
            hx = P.m_X + s * rx;
            hy = P.m_Y + s * ry;
        }
    }
    if (hit) {
        m_StairsAlpha = fadeOut ? Fall(m_StairsAlpha, 4, dt) : Rise(m_StairsAlpha, 4, dt);
        m_StairsPos = {hx, hy};
        // Turns the direction into a clockwise angle from straight up, between 0 and two pi: right
        // gives pi/2, down gives pi and left gives 3 pi/2. DrawStairsMarker relies on this range
        // when it compares with kPi.
        m_StairsAngle = std::atan2(-ux, uy) + kPi;
        const f32 cx = f32(root->GetInput().m_CursorX) - hx, cy = f32(root->GetInput().m_CursorY) - hy;
        if (cx * cx + cy * cy < 1600) {
            m_StairsHover = Rise(m_StairsHover, 4, dt);
            // The tooltip waits until the hover value has nearly reached 1, so a cursor that only
            // passes by does not open it.
            if (m_StairsHover >= 0.99f) {
                Vek::Font* f = DrawerFont(0);
                const VekString title = Text("direction_stairs_ttip");
                const f32 width = std::trunc(f ? f->GetTextRect(0, 0, title.c_str()).m_Right : 200) + 80;
                // On the right half of the screen the tooltip starts 40 to the left of the marker,
                // otherwise 40 to the right, so it is shifted towards the middle.
                const bool right = hx > f32(s32(ScreenW()) / 2);
                Vek::ToolTip* tip =
                    KryTooltips::Start(std::trunc(hx) + (right ? -40.0f : 40.0f), std::trunc(hy), width, right ? 6 : 4);
                KryTooltips::Add(tip, title, 8, 22, KryTooltips::kWhite, 0, 0, 0, 10);
                KryTooltips::Add(tip,
                                 Text(LevelCleared(dungeon) ? "direction_stairs_clean_ttip"
                                                            : "direction_stairs_no_clean_ttip"),
                                 0, 22, KryTooltips::kWhite);
            }
        } else {
            m_StairsHover = Fall(m_StairsHover, 4, dt);
        }
    } else {
        m_StairsAlpha = Fall(m_StairsAlpha, 4, dt);
    }
    // 8. The click area and the walk on a cleared level.
    if (LevelExists() && LevelCleared(dungeon)) {
        // The glow restarts once when the marker becomes usable, not on every update. The flag
        // drops when the conditions fail, which lets it restart the next time.
        if (!m_StairsGlowShown) {
            m_StairsGlow.Reset(true);
            m_StairsGlowShown = true;
        }
        const f32 cx = f32(root->GetInput().m_CursorX) - m_StairsPos.m_X,
                  cy = f32(root->GetInput().m_CursorY) - m_StairsPos.m_Y;
        // The click radius is 20, half that of the hover. m_StairsPadHold still has its value from
        // the previous update, as it is advanced further down.
        if (cx * cx + cy * cy < 400 || m_StairsPadHold >= 1) {
            result = true;
            KryvaneGame* game = Game();
            if ((game && game->IsActionPressed(0)) || m_StairsPadHold >= 1) {
                // The exits are gathered first, because acting on one inside the walk could change
                // the objects being walked.
                std::vector<KryDungObj*> exits;
                dungeon->ForEachObject([&](KryDungObj* o) {
                    if (auto* e = dynamic_cast<KryIEntrance*>(o); e && e->GetEntranceKind() == 0) exits.push_back(o);
                });
                if (auto* p = dynamic_cast<KryIPlayer*>(player))
                    for (KryDungObj* e : exits) {
                        p->ActOnObject(e);
                        root->GetInput().BlockForFrame();
                    }
                // Starting again from 0 makes a button that stays down act once per full hold, not
                // on every update.
                m_StairsPadHold = 0;
            }
        }
        const Vek::InputState& in = root->GetInput();
        const bool held = in.m_ActiveController && in.m_ActiveController->IsButtonDown(Vek::kPadB) &&
                          !in.m_InputBlocked && in.m_PadCursorCounter == 0;
        // The hold fills and drains at the same rate: 0.4 with a dt of 0.1 becomes 0.5 when held
        // and 0.3 when let go, so a brief slip loses only a little.
        m_StairsPadHold = held ? std::min(1.0f, m_StairsPadHold + dt) : std::max(0.0f, m_StairsPadHold - dt);
    } else {
        m_StairsGlowShown = false;
        m_StairsPadHold = 0;
    }
    return result;
}

void KryGUILayer::DrawStairsMarker() {
    Vek::Texture* t = m_Texture.Get();
    if (!t || m_StairsAlpha <= 0) return;
    // The scale overshoots: an alpha of 0 gives 0, 0.5 gives about 1.09 and 1 gives exactly 1, so
    // the marker swells slightly past its full size while it fades in.
    const f32 a = m_StairsAlpha, x = a - 1, k = 1 + x * x * (2.70158f * x + 1.70158f);
    const Vek::Point2D_f32 p = m_StairsPos;
    BlendAlpha();
    t->DrawSprite(p.m_X, p.m_Y, 1177, 0, k, k, 0, White(a));
    t->DrawSprite(p.m_X, p.m_Y, 1176, m_StairsAngle, k, k, 0, White(a));
    KryDungeon* level = KryDungeon::Get();
    if (!(LevelExists() && LevelCleared(level))) return;
    // An angle above pi points left, so the hint moves 15 to the right, and the reverse: it stays
    // on the side away from the arrow.
    const f32 hx = p.m_X + (m_StairsAngle > kPi ? 15.0f : -15.0f), hy = p.m_Y + 10;
    if (PadActive()) {
        Vek::Graphics::SetTexture(nullptr);
        Vek::Graphics::DrawRing(p.m_X, p.m_Y, 0, 20, 28, 0, m_StairsPadHold * 2 * kPi, WithAlpha(0xFFFFFF, 0.5f * a).m_Value,
                                WithAlpha(0xFFFFFF, 0.5f * a).m_Value, 1.0f);
        t->DrawSprite(hx, hy, u32(KryIconHelper::kGlyphB), 0, 1.3f, 1.3f, 0, White(a));
    } else {
        t->DrawSprite(hx, hy, 751, 0, k, k, 0, White(a));
    }
    if (m_StairsGlowShown) m_StairsGlow.Draw(p.m_X, p.m_Y, a);
}

// ---- new-card notices ---------------------------------------------------------------------------

namespace {

// A notice widget named after its place in the queue.
Vek::RefPtr<KryCardWidget> NewNotice(u32 index) {
    char name[32];
    std::snprintf(name, sizeof(name), "card_%u", index);
    Vek::RefPtr<KryCardWidget> w(new KryCardWidget(name, 0, 0, 0));
    w->SetLocation(KryCardWidget::kLocationNotification);
    return w;
}

}  // namespace

void KryGUILayer::ShowNewCard(KryCardVariant* variant, u32 cardId) {
    if (!Drawer()) return;
    KryCharacter* ch = Character();
    Vek::RefPtr<KryCardWidget> w = NewNotice(m_NewCards.Size());
    // Without a character the notice is still queued, with a null card.
    w->SetCard(ch ? ch->GetCardById(cardId) : nullptr);
    w->SetVariant(variant);
    InsertObject(w.Get(), kGroupNotifications, 1);
    PlaySound("sound_kry\\card_notify.ogg");
    if (variant && variant->m_Rarity == 2) PlaySound("sound_kry\\card_choir_2.ogg", 1.0f, 1.0f, 0.5f);
    if (variant && variant->m_Rarity == 1) PlaySound("sound_kry\\card_choir_1.ogg", 1.0f, 1.0f, 0.5f);
}

void KryGUILayer::ShowUpgradeNotice(u8 kind) {
    if (!Drawer()) return;
    Vek::RefPtr<KryCardWidget> w = NewNotice(m_NewCards.Size());
    w->SetType(KryCardWidget::kTypeRune);
    w->m_RuneKind = kind;
    InsertObject(w.Get(), kGroupNotifications, 1);
    PlaySound("sound_kry\\card_notify.ogg");
    if (kind == 5) PlaySound("sound_kry\\card_choir_1.ogg", 1.0f, 1.0f, 0.5f);
}

// Starts waiting notices and places those on show. The phases follow m_RevealClock as it falls: at
// -2 or below a notice waits, from 5 to 4 it slides in from the right, down to 1 it stands, down
// to 0 it flies to the lower right corner, and then it is removed.
void KryGUILayer::UpdateNewCards(VekTime dt) {
    m_NewCardTimer = std::min(2.0f, m_NewCardTimer + dt);
    const f32 W = ScreenW(), H = ScreenH();
    auto cards = [&] {
        std::vector<Vek::RefPtr<KryCardWidget>> out;
        for (Vek::AppObject* o : m_NewCards.Members())
            if (auto* w = Vek::VekCast<KryCardWidget>(o)) out.emplace_back(w);
        return out;
    };
    std::vector<Vek::RefPtr<KryCardWidget>> list = cards();
    for (size_t i = list.size(); i-- > 0;) {
        KryCardWidget* w = list[i].Get();
        // The timer is zeroed at each start and must reach 1 again, so one update starts at most
        // one notice and a batch comes in spaced out.
        if (w->m_RevealClock < 0 && w->m_RevealClock <= -2 && m_NewCardTimer >= 1) {
            w->StartNewCardReveal();
            w->SetPosition({W + w->m_Size.m_X / 2, H - 290, 0});
            m_NewCardTimer = 0;
        }
        w->UpdateAt(dt, 0, 0, 0);
    }
    f32 A = 0;
    for (const auto& held : list) {
        KryCardWidget* w = held.Get();
        const f32 t = w->m_RevealClock;
        if (t < -2) continue;
        // For a card 100 wide, half is 80 and width 146. With A at 0, clock 5 gives f = 0 and x =
        // W + 80, beyond the edge; clock 4 gives f = 1 and x = W - 66. The next card then stands
        // 146 further left through A.
        const f32 half = w->m_Size.m_X * 1.6f / 2, width = half + 66;
        const f32 f = 1 - std::max(0.0f, t - 4);
        if (t >= 4 || (t >= 1 && t < 4)) {
            // Saved on each update before the flight, which then starts from the last resting
            // place. A hovered card stays put between 4 and 1, but not while it slides in.
            w->m_StoredPos = w->GetPosition();
            if (t >= 4 || !w->m_Hovered) w->SetPosition({W + half - (InOutQuad(f) * width + A), H - 290, 0});
        } else if (t >= 0 && t < 1) {
            const Vek::Point3D_f32 s = w->m_StoredPos;
            const f32 e = InOutQuad(1 - t);
            w->SetPosition({s.m_X + (W - 60 - s.m_X) * e, s.m_Y + (H - 60 - s.m_Y) * e, 0});
        } else if (t > -2 && t < 0) {
            // The list holds its own references, so removal from the group neither disturbs this
            // loop nor frees the widget during it.
            RemoveObject(w, kGroupNotifications);
            continue;
        }
        if (t >= 0) A += InOutQuad(f) * width;
    }
}

void KryGUILayer::DrawNewCards(VekTime dt) {
    const std::vector<Vek::AppObject*>& members = m_NewCards.Members();
    std::vector<Vek::RefPtr<KryCardWidget>> held;
    // Goes backwards, so the first member is drawn last and lies on top. The references keep the
    // widgets alive while they are drawn.
    for (size_t i = members.size(); i-- > 0;)
        if (auto* w = Vek::VekCast<KryCardWidget>(members[i]); w && w->m_RevealClock >= 0) held.emplace_back(w);
    for (const auto& w : held) {
        w->DrawRevealEffect(false, {0, 0, 0});
        w->DrawCard(dt, 0, 0, 0);
        w->DrawRevealEffect(true, {0, 0, 0});
    }
}
