/*
 * Runs the cauldron page from its idle view through a purchase to the end of collecting. The first
 * UpdateAt builds the widgets; later ones drive a state machine in which points fly out, the page
 * sinks and opens, the gems are collected and the page closes and notifies its parents. Purchase
 * starts that run, and SetState prepares each stage. The stages share m_Timer, which counts down
 * while points fly and up afterwards. RenderAt draws the section piece by piece to control
 * clipping and the order of glow, contents, frame and cauldron.
 */
#include "game/npc/kry_gui_cauldron_controls.h"

#include "engine/core/resources/string_table.h"
#include "engine/core/root/log.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/sprite_info.h"
#include "engine/graphics/textures/texture.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_inner_frame.h"
#include "engine/gui/gui_rect_widget.h"
#include "engine/gui/gui_text_widget.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound_manager.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/gui/dialogs/kry_select_screen_gui_base.h"
#include "game/gui/kry_gui_child.h"
#include "game/gui/kry_icon_helper.h"
#include "game/gui/look/kry_gui_drawer_base.h"
#include "game/npc/kry_gui_cauldron_confirm.h"
#include "game/npc/kry_gui_cauldron_mgr.h"
#include "launcher/core/lum_app.h"

#include <algorithm>
#include <cstdio>
#include <list>
#include <string>
#include <vector>

VEK_IMPLEMENT_CLASS(KryGUICauldronControls, "KryGUICauldronControls",
                    Vek::ClassSpec<KryGUICauldronControls>().ByName().Stored().Base<KryGUIPadSupportingControls>())

namespace {

constexpr u32 kBackColour = 0x80252830u, kOpenColour = 0x80321144u;

KryCharacter* Character() {
    KryvaneGame* game = KryvaneGame::Get();
    return game ? game->m_CurrentCharacter : nullptr;
}

VekString Text(const char* key) { return Vek::Root::Get()->GetString(VekString(key)); }

VekString Count(const char* key, u32 value) { return Vek::FormatText(Text(key), 1, VekString(std::to_string(value))); }

// Maps 0 to 0, 0.25 to 0.125, 0.5 to 0.5 and 1 to 1. It does not clamp, so callers keep x within 0
// to 1.
f32 EaseInOut(f32 x) { return x < 0.5f ? 2 * x * x : 1 - 2 * (1 - x) * (1 - x); }

void PlaySound(const char* name) {
    if (Vek::Audio::IsAvailable())
        if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists()) sounds->PlaySound(VekString(name), 1.0f);
}

// One inline icon of the GUI sheet for the text.
void SetIcon(Vek::GUIWidget* w, Vek::Texture* texture, u32 sprite, f32 spacing) {
    if (!w || !texture) return;
    auto* icon = new Vek::SpriteInfo[1];
    icon[0].m_Texture = texture;
    icon[0].m_Sprite = sprite;
    icon[0].m_SpacingBefore = spacing;
    // The temporary RefPtr lives to the end of this statement, so the array stays in existence
    // afterwards only through the reference the widget takes.
    w->SetSpriteInfoArray(Vek::RefPtr<Vek::SpriteInfoArray>(new Vek::SpriteInfoArray(icon, 1)).Get());
}

u32 Blend(u32 a, u32 b, f32 t) {
    u32 out = 0;
    for (u32 shift = 0; shift < 32; shift += 8) {
        const f32 x = f32((a >> shift) & 255), y = f32((b >> shift) & 255);
        // Each byte is mixed on its own and rounded by the added 0.5: from 37 to 50 at t 0.5 gives
        // 43.5, stored as 44. With t outside 0 to 1 a byte could spill into its neighbour.
        out |= u32(x + (y - x) * t + 0.5f) << shift;
    }
    return out;
}

void SetAlpha(Vek::GUITextWidget* w, f32 alpha) {
    // Replaces the top byte and keeps the widget's own colour in the lower 24 bits.
    if (w) w->m_Color = Vek::Color((u32(std::clamp(alpha, 0.0f, 255.0f)) << 24) | (w->m_Color.m_Value & 0xFFFFFFu));
}

}  // namespace

KryGUICauldronControls::KryGUICauldronControls(const VekString& name) : KryGUIPadSupportingControls(name) {
    m_Effects = KrySelectScreen::LoadGuiTexture("textures\\effects.tex");
}

KryGUICauldronControls::~KryGUICauldronControls() {
    if (!m_Purchased) return;
    // The points still on their way are the character's all the same.
    if (KryCharacter* ch = Character()) {
        // EmitNextPoint lowers the pending counts as it sends each point, so only points not yet
        // sent are added here. Maximum and current value rise together, as they do for a point
        // given singly.
        ch->m_MaxHitPoints += u32(m_PendingLife);
        ch->m_HitPoints += u32(m_PendingLife);
        ch->m_MaxMana += u32(m_PendingMana);
        ch->m_Mana += u32(m_PendingMana);
    }
    m_PendingLife = m_PendingMana = 0;
    LumApp* app = LumApp::Get();
    // The value 0 as text marks that there is no music to put back. Entering kOpening overwrites
    // it with the name of the track playing then, and an empty name leads to silence.
    if (!app || m_SavedMusic == VekString("0")) return;
    if (m_SavedMusic.empty())
        app->StopMusic();
    else
        app->PlayMusic(m_SavedMusic.c_str(), Vek::GetRandomEngine().NextFloat01() * 15.0f, nullptr, false, 2.0f, 1.0f);
}

void KryGUICauldronControls::Build() {
    m_Built = true;
    m_Gui = KrySelectScreen::LoadGuiTexture("textures\\gui_kry.tex");
    KryCharacter* ch = Character();
    const KryGUICauldronMgr* mgr = KryGUICauldronMgr::Get();
    const u32 price = ch ? ch->GetCauldronPrice() : 0;
    // While the manager is busy the drops count as none, but life and mana points are still shown
    // and still count towards the total.
    const u32 n = !ch || (mgr && mgr->IsBusy()) ? 0 : ch->m_CauldronDrops;
    const u32 life = ch ? ch->m_CauldronLifePoints : 0, mana = ch ? ch->m_CauldronManaPoints : 0;
    const u32 total = n + life + mana;
    const bool affordable = ch && price <= ch->m_Gold;

    if (auto* quote = KryGuiChild<Vek::GUITextWidget>(this, "quote")) {
        m_Quote.Reset(quote);
        quote->m_Table = false;
        quote->SetLabel(Text("npc_barmaid_cauldron_desc"));
    }
    if (auto* buttons = KryGuiChild<Vek::GUIWidget>(this, "Buttons"))
        if (auto* back = KryGuiChild<Vek::GUIButton>(buttons, "back")) {
            m_Back.Reset(back);
            back->SetEventID(kEventBack);
            // With m_Table on, the label is given as a string key; the quote above has it off and
            // receives text that is already looked up.
            back->m_Table = true;
            back->SetLabel(VekString("npc_btn_back"));
        }
    Vek::GUIWidget* section = KryGuiChild<Vek::GUIWidget>(this, "prize_counters");
    m_Section.Reset(section);
    if (section) {
        if (auto* t = KryGuiChild<Vek::GUITextWidget>(section, "life")) {
            m_Life.Reset(t);
            t->SetLabel(Count("npc_barmaid_cauldron_count_life", life));
            SetIcon(t, m_Gui.Get(), 207, 5.0f);
        }
        if (auto* t = KryGuiChild<Vek::GUITextWidget>(section, "mana")) {
            m_Mana.Reset(t);
            t->SetLabel(Count("npc_barmaid_cauldron_count_mana", mana));
            SetIcon(t, m_Gui.Get(), 518, 5.0f);
        }
        if (auto* t = KryGuiChild<Vek::GUITextWidget>(section, "prizes")) {
            m_Prizes.Reset(t);
            // Integer division adds one prize per full nine drops and one per full three: 10 drops
            // show 10 + 1 + 3 = 14, while 2 drops show 2.
            t->SetLabel(Count("npc_barmaid_cauldron_count_prizes", n + n / 9 + n / 3));
            SetIcon(t, m_Gui.Get(), 517, 5.0f);
        }
        if (auto* rect = KryGuiChild<Vek::GUIRectWidget>(section, "rect")) {
            m_Rect.Reset(rect);
            rect->m_Color = Vek::Color(kBackColour);
        }
        if (auto* collect = KryGuiChild<Vek::GUIButton>(section, "collect")) {
            m_Collect.Reset(collect);
            collect->SetEventID(kEventCollect);
            collect->m_Table = false;
            collect->SetLabel(total == 0 ? Text("npc_barmaid_cauldron_collect_empty") : VekString());
            // The button's own label carries the label and the price: its
            // text children, drawn as well and outside the section's clip
            // once the button sinks, stay empty so that both read once.
            for (const char* child : {"label", "cost"})
                if (auto* text = KryGuiChild<Vek::GUITextWidget>(collect, child)) {
                    text->m_Table = false;
                    text->SetLabel(VekString());
                }
            if (total > 0) {
                char cost[32];
                std::snprintf(cost, sizeof(cost), "  %u\\s0", price);
                collect->SetLabel(
                    VekString((std::string(Text("npc_barmaid_cauldron_btn_collect_lbl").c_str()) + cost).c_str()));
                SetIcon(collect, m_Gui.Get(), 330, 5.0f);
            }
            // The button needs both something to collect and enough gold. The tooltip about gold
            // appears only when there is something to collect, so an empty cauldron shows just its
            // empty label.
            collect->m_Enabled = total > 0 && affordable;
            collect->SetTooltipText(total > 0 && !affordable ? Text("npc_barmaid_cauldron_ttip_not_enough_gold")
                                                             : VekString());
        }
        if (auto* help = KryGuiChild<Vek::GUIButton>(section, "help")) {
            m_Help.Reset(help);
            help->SetEventID(kEventHelp);
            help->SetTooltipText(Text(KryIconHelper::IsPadActive() ? "npc_barmaid_cauldron_ttip_help_pad"
                                                                   : "npc_barmaid_cauldron_ttip_help"));
        }
        if (auto* t = KryGuiChild<Vek::GUITextWidget>(section, "next_cost")) {
            m_NextCost.Reset(t);
            t->m_Table = false;
            t->SetLabel(VekString());
            SetIcon(t, m_Gui.Get(), 330, 5.0f);
        }
    }
    // The cauldron stands where the layout's "cauldron_place" is, else in the section's middle.
    Vek::Point3D_f32 at{200, 300, 0};
    if (auto* place = KryGuiChild<Vek::GUIWidget>(this, "cauldron_place")) at = place->m_Position;
    // The cauldron is not inserted among the page's widgets; UpdateAt and RenderCauldronClipped
    // pass its calls on by hand. Its position is relative to this page.
    m_Cauldron = new KryCauldron(VekString("cauldron"), at.m_X, at.m_Y);
}

Vek::GUIWidget* KryGUICauldronControls::Sinking(size_t i) const {
    Vek::GUIWidget* section = m_Section.Get();
    if (!section) return nullptr;
    // The order here fixes the index into m_SavedSinking, so a name added or removed has to go
    // together with kSinking.
    static constexpr const char* kNames[kSinking] = {"separator", "life", "mana", "prizes", "collect", "help"};
    return KryGuiChild<Vek::GUIWidget>(section, kNames[i]);
}

void KryGUICauldronControls::ShowNextCost(u32 index) {
    // The list holds one price more than there are drops. Past its end the label keeps the last
    // price shown.
    if (index >= m_Prices.size()) return;
    if (auto* t = m_NextCost.Get()) t->SetLabel(Count("npc_barmaid_cauldron_collect_next_cost", m_Prices[index]));
}

bool KryGUICauldronControls::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return KryGUIPadSupportingControls::OnEvent(event);
    switch (event.m_Param) {
        case kEventBack: Back(); return false;
        case kEventCollect: {
            if (const KryGUICauldronMgr* mgr = KryGUICauldronMgr::Get(); mgr && mgr->IsBusy()) return true;
            if (m_State != kIdle) break;
            KryCharacter* ch = Character();
            // The character has ticked the do-not-show-again box on an earlier yes, so the
            // purchase starts without the question.
            if (ch && ch->m_CauldronConfirm) {
                Purchase();
                return true;
            }
            const KryGameHooks& hooks = KryGetGameHooks();
            Vek::AppObject* hud = hooks.m_HudLayer ? hooks.m_HudLayer() : nullptr;
            if (!hud) {
                Vek::Root::Get()->Log(Vek::kLogError,
                                      "KryGUICauldronControls -> no HUD layer for the buy confirmation");
                return true;
            }
            // The purchase does not happen here: the dialog calls Purchase itself when the answer
            // is yes, and a no leaves this page idle.
            Vek::RefPtr<KryGUICauldronConfirmBuyFrame> frame(
                new KryGUICauldronConfirmBuyFrame(VekString("buy_cauldron_confirm")));
            hud->InsertObject(frame.Get(), VEK_GROUP_DEFAULT, 0);
            Vek::Root::Get()->Log(Vek::kLogInfo, "KryGUICauldronControls -> the purchase is asked for");
            return true;
        }
        case kEventHelp:
            Vek::Root::Get()->Log(Vek::kLogInfo, "KryGUICauldronControls -> the cauldron's help");
            return false;
        case kEventBuy:
            // Buys without the question, whatever the character's confirmation flag says.
            if (m_State != kIdle) return true;
            Purchase();
            return true;
        default: break;
    }
    return KryGUIPadSupportingControls::OnEvent(event);
}

void KryGUICauldronControls::Purchase() {
    KryCharacter* ch = Character();
    if (!ch || !m_Cauldron) return;
    if (KryvaneGame* game = KryvaneGame::Get()) game->UpdateMaxGoldPile();
    const u32 n = ch->m_CauldronDrops;
    const s32 life = ch->m_CauldronLifePoints, mana = ch->m_CauldronManaPoints;
    std::vector<u32> prices;
    // Read before BuyCauldron, so the prices belong to the cauldron as it stood before the
    // purchase. Entry k is the price after k units: with 3 drops there are four entries, 0 to 3.
    for (u32 k = 0; k <= n; ++k) prices.push_back(ch->GetCauldronPriceAfter(k));
    m_Cauldron->m_AutoSync = false;
    // The cauldron's syncing is off before the character's values change. A negative result means
    // nothing was bought: syncing comes back on and the page stays in its current state, with no
    // pending points set.
    if (ch->BuyCauldron() < 0) {
        m_Cauldron->m_AutoSync = true;
        return;
    }
    m_PendingLife = life;
    m_PendingMana = mana;
    m_Prices = std::move(prices);
    // From here on the destructor hands out any pending points, so they are not lost if the page
    // goes away in the middle of the run.
    m_Purchased = true;
    Vek::Root::Get()->Log(Vek::kLogInfo, "KryGUICauldronControls -> bought: %u prizes, %d life, %d mana", n, life,
                          mana);
    m_Cauldron->RollPrizes();
    ShowNextCost(0);
    SetState(kPointsFlying);
}

// Leaves at once when idle. While collecting, the first press lets the cauldron open the remaining
// gems by itself, and a press after all are open leaves. In the other states the press does
// nothing.
void KryGUICauldronControls::Back() {
    if (m_State == kIdle) {
        Leave();
    } else if (m_State == kCollecting) {
        // Stops a second press while the gems open; UpdateAt enables the button again once all of
        // them are open.
        if (auto* back = m_Back.Get()) back->m_Enabled = false;
        if (m_Cauldron) {
            if (m_Cauldron->AreAllGemsOpen()) {
                Leave();
                return;
            }
            m_Cauldron->m_AutoOpen = true;
        }
    }
}

void KryGUICauldronControls::Leave() { NotifyParents(kEventBack); }

void KryGUICauldronControls::SetState(s32 state) {
    m_State = state;
    switch (state) {
        case kIdle:
            if (m_Cauldron) m_Cauldron->m_AutoSync = false;
            break;
        case kPointsFlying:
            if (auto* collect = m_Collect.Get()) collect->m_Enabled = false;
            // Half a second passes before the first point; EmitNextPoint sets the later delays.
            m_Timer = 0.5f;
            break;
        case kOpening:
            m_Timer = 0;
            // The resting positions are taken once, before anything moves. The opening animation
            // places everything at saved position plus offset, so the offsets do not add up from
            // frame to frame.
            if (m_Cauldron) m_SavedCauldron = m_Cauldron->m_Position;
            for (size_t i = 0; i < kSinking; ++i)
                if (Vek::GUIWidget* w = Sinking(i)) m_SavedSinking[i] = w->m_Position;
            PlaySound("sound_kry\\cauldron_open.ogg");
            if (LumApp* app = LumApp::Get()) {
                m_SavedMusic = app->m_MusicFile;
                app->PlayMusic("music\\cauldron_loop.ogg", 0, nullptr, false, 0.0f, 0.5f);
            }
            break;
        case kCollecting:
            if (auto* collect = m_Collect.Get()) collect->m_Enabled = false;
            m_Timer = 0;
            break;
        case kClosing: m_Timer = 0; break;
        default: break;
    }
}

void KryGUICauldronControls::EmitNextPoint() {
    const KryGameHooks& hooks = KryGetGameHooks();
    if (m_PendingLife <= 0 && m_PendingMana <= 0) {
        // All points are sent, but some may still be in flight. The timer stays at or below zero,
        // so this is asked again on each update until the count is 0; without the hook the opening
        // starts right away.
        if (!hooks.m_CountPointFireBalls || hooks.m_CountPointFireBalls() == 0) SetState(kOpening);
        return;
    }
    // Draws among all points left, so the larger group is the likelier one. With 2 life and 3
    // mana, r runs from 0 to 4: 0 and 1 give life, 2 to 4 give mana. An empty group is never
    // picked, which keeps both counts from going below zero.
    const u32 r = Vek::GetRandomEngine().Next() % u32(m_PendingLife + m_PendingMana);
    const bool mana = s32(r) >= m_PendingLife;
    if (mana) {
        --m_PendingMana;
        if (auto* t = m_Mana.Get()) t->SetLabel(Count("npc_barmaid_cauldron_count_mana", u32(m_PendingMana)));
    } else {
        --m_PendingLife;
        if (auto* t = m_Life.Get()) t->SetLabel(Count("npc_barmaid_cauldron_count_life", u32(m_PendingLife)));
    }
    f32 x = 0, y = 0;
    if (m_Cauldron) {
        const Vek::Point3D_f32 at = GetAbsolutePosition();
        x = at.m_X + m_Cauldron->m_Position.m_X + m_Cauldron->m_Size.m_X / 2;
        // The point starts at the middle of the cauldron's width, 80 units above its top position,
        // in absolute coordinates.
        y = at.m_Y + m_Cauldron->m_Position.m_Y - 80;
    }
    // The last argument grows with each point sent and stops at 7.
    const bool sent = hooks.m_SendPointFireBall && hooks.m_SendPointFireBall(mana, x, y, u32(std::min(m_FireBalls, 7)));
    if (!sent) {
        // No HUD to fly to: the point is given at once.
        if (KryCharacter* ch = Character()) {
            if (mana) {
                ++ch->m_MaxMana;
                ++ch->m_Mana;
            } else {
                ++ch->m_MaxHitPoints;
                ++ch->m_HitPoints;
            }
        }
    }
    const bool more = m_PendingLife + m_PendingMana > 0;
    // The next point follows after 0.25 to 0.875 seconds. After the last one there is no delay, so
    // the next update already checks whether the opening can begin.
    m_Timer = more ? 0.25f + Vek::GetRandomEngine().NextFloat01() * 0.625f : 0.0f;
    ++m_FireBalls;
    PlaySound(mana ? "sound_kry\\point_added_mana.ogg" : "sound_kry\\point_added.ogg");
}

bool KryGUICauldronControls::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    if (!m_Built) Build();
    switch (m_State) {
        case kPointsFlying:
            m_Timer -= dt;
            if (m_Timer <= 0) EmitNextPoint();
            break;
        case kOpening: {
            const f32 before = m_Timer;
            m_Timer += dt;
            m_Elapsed += dt;
            // Testing the time before this step lets the update that crosses 1 still run this
            // half. From 0.98 with a step of 0.05 the timer reaches 1.03, is capped to 1, and the
            // sinking ends at exactly 100 with alpha 0.
            if (before <= 1) {
                const f32 c = EaseInOut(std::min(m_Timer, 1.0f));
                // The sinking is eased twice and so starts more slowly than the fading. At 0.25
                // seconds c is 0.125, which gives an offset of 3.125 and an alpha of about 223.
                const f32 g = 100 * EaseInOut(c), a = (1 - c) * 255;
                if (auto* rect = m_Rect.Get()) rect->m_Color = Vek::Color(Blend(kBackColour, kOpenColour, c));
                for (auto* t : {m_Life.Get(), m_Mana.Get(), m_Prizes.Get(), m_Quote.Get()}) SetAlpha(t, a);
                // The counters and the buttons below them sink and fade.
                for (size_t i = 0; i < kSinking; ++i)
                    if (Vek::GUIWidget* w = Sinking(i)) {
                        w->m_Position = {m_SavedSinking[i].m_X, m_SavedSinking[i].m_Y + g, m_SavedSinking[i].m_Z};
                        if (auto* b = Vek::VekCast<Vek::GUIButton>(w)) {
                            b->m_FilterColor = Vek::Color((u32(a) << 24) | (b->m_FilterColor.m_Value & 0xFFFFFFu));
                            // A button's label is drawn unfaded: it goes halfway.
                            if (c > 0.5f) b->SetLabel(VekString());
                        }
                    }
                if (m_Cauldron)
                    m_Cauldron->SetPosition({m_SavedCauldron.m_X, m_SavedCauldron.m_Y + g, m_SavedCauldron.m_Z});
                // The quote is fully faded out at this moment, so its text changes unseen before
                // the second half fades it in again.
                if (m_Timer >= 1) {
                    if (auto* quote = m_Quote.Get())
                        quote->SetLabel(Text(KryIconHelper::IsPadActive() ? "npc_barmaid_cauldron_collect_desc_pad"
                                                                          : "npc_barmaid_cauldron_collect_desc"));
                    if (auto* back = m_Back.Get()) back->SetLabel(VekString("npc_btn_collect_all"));
                }
            } else {
                const f32 e = EaseInOut(std::min(m_Timer - 1, 1.0f)) * 255;
                SetAlpha(m_Quote.Get(), e);
                SetAlpha(m_NextCost.Get(), e);
            }
            if (m_Timer > 2) SetState(kCollecting);
            break;
        }
        case kCollecting: {
            m_Elapsed += dt;
            if (!m_Cauldron) break;
            const s32 k = m_Cauldron->GetOpenedUnits();
            // Labels are rebuilt only when the number of opened units changes. With 10 drops
            // m_Prices has 11 entries, so after 4 opened units the prize label shows 11 - 4 - 1 =
            // 6.
            if (k != m_ShownPrice) {
                m_ShownPrice = k;
                ShowNextCost(u32(k));
                if (auto* t = m_Prizes.Get())
                    t->SetLabel(Count("npc_barmaid_cauldron_count_prizes",
                                      u32(std::max<s32>(0, s32(m_Prices.size()) - k - 1))));
            }
            if (m_Cauldron->AreAllGemsOpen()) {
                // The timer is still 0 on the first update with all gems open, so the button is
                // restored then. For the next half second a press leaves directly; after that the
                // page closes by itself.
                if (m_Timer <= 0)
                    if (auto* back = m_Back.Get()) {
                        back->m_Enabled = true;
                        back->SetLabel(VekString("npc_btn_back"));
                    }
                m_Timer += dt;
                if (m_Timer >= 0.5f) SetState(kClosing);
            }
            break;
        }
        case kClosing:
            m_Timer += dt;
            if (m_Timer >= 1) {
                // The state goes back to idle before the parents are told, so whatever they do in
                // answer finds the run finished.
                SetState(kIdle);
                Leave();
            }
            break;
        default: break;
    }
    // When the base class returns false the update ends here and the cauldron is not touched.
    if (!KryGUIPadSupportingControls::UpdateAt(dt, x, y, z)) return false;
    if (m_Cauldron) m_Cauldron->UpdateAt(dt, x + m_Position.m_X, y + m_Position.m_Y, z);
    return true;
}

bool KryGUICauldronControls::HostedByNpcWindow() {
    std::list<Vek::Object*> parents;
    EnumParents(parents);
    for (Vek::Object* p : parents)
        if (p->GetClassName() == VekString("KryGUINPCFrame")) return true;
    return false;
}

Vek::GUIWidget* KryGUICauldronControls::SectionFrame() const {
    Vek::GUIWidget* section = m_Section.Get();
    if (!section) return nullptr;
    for (Vek::GUIWidget* w : section->m_Widgets.Members())
        if (Vek::VekCast<Vek::GUIInnerFrame>(w) && w->GetName() == VekString("frame")) return w;
    return nullptr;
}

void KryGUICauldronControls::RenderCauldronClipped(f32 x, f32 y) {
    if (!m_Cauldron) return;
    // Puts the previous clip back when the method returns, since ClipTo changes the global one.
    Vek::Graphics::SavedClip saved;
    Vek::GUIWidget* section = m_Section.Get();
    if (Vek::GUIWidget* frame = SectionFrame()) {
        const f32 l = x + m_Position.m_X + section->m_Position.m_X + frame->m_Position.m_X;
        const f32 t = y + m_Position.m_Y + section->m_Position.m_Y + frame->m_Position.m_Y;
        // Keeps the cauldron 5 units inside the frame on each side: a frame 300 wide at 100 leaves
        // 105 to 395. Without a frame the cauldron is drawn under the current clip.
        ClipTo({l + 5, t + 5, l + frame->m_Size.m_X - 5, t + frame->m_Size.m_Y - 5});
    }
    m_Cauldron->RenderAt(0, x + m_Position.m_X, y + m_Position.m_Y, 0, nullptr);
}

Vek::ClipRect KryGUICauldronControls::ClipTo(const Vek::ClipRect& rect) {
    Vek::ClipRect current;
    const bool had = Vek::Graphics::GetClipRect(&current);
    // Intersecting with the active clip means this can narrow the drawing area but not widen it.
    // Callers hold a SavedClip, because nothing is restored here.
    const Vek::ClipRect clip = Vek::Graphics::IntersectClip(rect, had ? &current : nullptr);
    Vek::Graphics::SetClipRect(&clip);
    return clip;
}

// How far the page is open, from 0 to 1. Closing runs the opening curve backwards: a quarter
// second into it the share is EaseInOut(0.75) = 0.875.
f32 KryGUICauldronControls::OpenedShare() const {
    switch (m_State) {
        case kOpening: return EaseInOut(std::clamp(m_Timer, 0.0f, 1.0f));
        case kCollecting: return 1;
        case kClosing: return EaseInOut(std::clamp(1 - m_Timer, 0.0f, 1.0f));
        default: return 0;
    }
}

void KryGUICauldronControls::DrawGlow(const Vek::ClipRect& section) {
    Vek::Texture* effects = m_Effects.Get();
    if (!effects) return;
    const f32 e = m_Elapsed;
    f32 s = 5.5f;
    if (m_State == kOpening) {
        const f32 u = std::clamp(m_Timer, 0.0f, 1.0f) - 1;
        // Grows from nothing, overshoots and settles: the factor is 0 at the start, about 1.09 at
        // half a second and 1 from one second on, which leaves s at 5.5.
        s *= 1 + u * u * (2.70158f * u + 1.70158f);
    } else if (m_State == kClosing) {
        s *= OpenedShare();
    }
    auto corner = [](f32 x, f32 y, f32 z) {
        // The noise moves each corner's alpha around 128 as time passes, while the colour stays
        // the same.
        const f32 a = std::clamp(128.0f + 127.0f * Vek::PerlinNoise3D(x, y, z), 0.0f, 255.0f);
        return Vek::Color((u32(a) << 24) | 0xFC945Cu);
    };
    const Vek::Color c[4] = {corner(0.19f, 0.119f * e, -0.97f), corner(0.13f, -0.513f * e, 0.12f),
                             corner(0.19f, 0.119f * e, 0.93f), corner(0.13f, 0.713f * e, -0.55f)};
    const f32 cx = (section.m_Left + section.m_Right) / 2, cy = (section.m_Top + section.m_Bottom) / 2;
    constexpr f32 kFar = 100000, kTwoPi = 6.28318531f;
    // Around the section, never over it: above and below across the screen, left and right of it.
    const Vek::ClipRect strips[4] = {{-kFar, -kFar, kFar, section.m_Top},
                                     {-kFar, section.m_Top, section.m_Left, section.m_Bottom},
                                     {section.m_Right, section.m_Top, kFar, section.m_Bottom},
                                     {-kFar, section.m_Bottom, kFar, kFar}};
    Vek::Graphics::SavedClip saved;
    Vek::ClipRect current;
    // Read once before the loop, so each strip is cut against the caller's clip. Cut against the
    // previous strip instead, they would have no common area.
    const bool had = Vek::Graphics::GetClipRect(&current);
    const u32 blend = Vek::Graphics::GetBlendMode();
    Vek::Graphics::SetBlendMode(2);
    for (const Vek::ClipRect& strip : strips) {
        const Vek::ClipRect clip = Vek::Graphics::IntersectClip(strip, had ? &current : nullptr);
        if (clip.m_Right <= clip.m_Left || clip.m_Bottom <= clip.m_Top) continue;
        Vek::Graphics::SetClipRect(&clip);
        effects->DrawSpritePartGradient(cx, cy, kGlowSprite, e * 0.021f * kTwoPi, s, s, 0, c[0], c[1], c[2], c[3]);
        // The second layer turns at a different speed and swaps the colours of opposite corners,
        // so the two do not move as one picture.
        effects->DrawSpritePartGradient(cx, cy, kGlowSprite, e * 0.045f * kTwoPi, s, s, 0, c[2], c[3], c[0], c[1]);
    }
    // SavedClip covers the clip alone, so the blend mode is put back by hand.
    Vek::Graphics::SetBlendMode(blend);
}

bool KryGUICauldronControls::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    if (!m_Built) return true;
    Vek::GUIWidget* section = m_Section.Get();
    if (!section) {
        KryGUIPadSupportingControls::RenderAt(dt, x, y, z, clip);
    } else {
        Vek::RefPtr<KryGUICauldronControls> self(this);
        const f32 px = x + m_Position.m_X, py = y + m_Position.m_Y, pz = z + m_Position.m_Z;
        const f32 sx = px + section->m_Position.m_X, sy = py + section->m_Position.m_Y;
        const f32 sz = pz + section->m_Position.m_Z;
        const Vek::ClipRect rect{sx, sy, sx + section->m_Size.m_X, sy + section->m_Size.m_Y};
        const f32 opened = OpenedShare();
        // The range test relies on kOpening, kCollecting and kClosing following each other in the
        // enum. The glow comes first, so everything else is drawn over it.
        if (m_State >= kOpening && m_State <= kClosing) DrawGlow(rect);
        // A copy with references, so a widget that changes the list while drawing neither breaks
        // the loop nor vanishes during it.
        std::vector<Vek::RefPtr<Vek::GUIWidget>> children(m_Widgets.Members().begin(), m_Widgets.Members().end());
        for (const auto& w : children)
            if (w.Get() != section) w->RenderAt(dt, px, py, pz, clip);
        Vek::GUIWidget* frame = SectionFrame();
        {
            // What the section holds stays inside it.
            Vek::Graphics::SavedClip saved;
            const Vek::ClipRect own = ClipTo(rect);
            std::vector<Vek::RefPtr<Vek::GUIWidget>> inside(section->m_Widgets.Members().begin(),
                                                            section->m_Widgets.Members().end());
            // The frame is held back until the section's contents are drawn, so that its border
            // lies on top of them and is not cut by their clip.
            for (const auto& w : inside)
                if (w.Get() != frame) w->RenderAt(dt, sx, sy, sz, &own);
        }
        if (frame) {
            frame->RenderAt(dt, sx, sy, sz, clip);
            if (m_State >= kOpening && m_State <= kClosing && opened > 0) {
                // The frame lit by the opened cauldron, with a glowing border.
                const u32 blend = Vek::Graphics::GetBlendMode(), mode = Vek::Graphics::GetTextureCombineMode();
                const u32 constant = Vek::Graphics::GetTextureConstantColor();
                Vek::Graphics::SetBlendMode(2);
                Vek::Graphics::SetTextureCombineMode(3);
                // The second pass over the frame takes its strength from the opened share: at 0.5
                // the alpha is 127. The three modes changed here are global, so each is saved
                // above and put back below.
                Vek::Graphics::SetTextureConstantColor((u32(255.0f * opened) << 24) | 0xFFFFFFu);
                frame->RenderAt(dt, sx, sy, sz, clip);
                // The border needs this drawer type; with another drawer, or none set, the frame
                // is lit without it.
                if (auto* drawer = dynamic_cast<KryGUIDrawerBase*>(Vek::IGUIDrawer::GetCurrentIfSet())) {
                    const f32 l = sx + frame->m_Position.m_X, t = sy + frame->m_Position.m_Y;
                    const Vek::Color border(0xFFFC945Cu);
                    drawer->DrawFrameBorder(l + 3, t + 3, l + frame->m_Size.m_X - 3, t + frame->m_Size.m_Y - 3, sz,
                                            10.0f, border, border, border, border);
                }
                Vek::Graphics::SetTextureConstantColor(constant);
                Vek::Graphics::SetTextureCombineMode(mode);
                Vek::Graphics::SetBlendMode(blend);
            }
        }
    }
    // The NPC window draws the cauldron over itself; elsewhere the page does.
    if (!HostedByNpcWindow()) RenderCauldronClipped(x, y);
    return true;
}
