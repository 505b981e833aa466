/*
 * Runs the window in which the hero deals with the town's four persons: it opens their pages,
 * carries out their services and draws the bookmarks and the page turn. Input arrives as numbered
 * events in OnEvent, and page changes go through SelectNPC, which records the wanted person and
 * mode. UpdateAt then raises the page turn until the paper covers the page, where ApplyPage swaps
 * the content and hands over the gossip or monster id. ApplyPage either loads a panel from its
 * table or lets BuildMainPage fill the service buttons, whose prices and states RefreshPage renews
 * after each purchase. Pages are always found by the child name "npc_layout", so it must stay the
 * same throughout.
 */
#include "game/npc/kry_gui_npc_frame.h"
#include "game/npc/kry_gui_cauldron_confirm.h"
#include "game/npc/kry_gui_cauldron_controls.h"
#include "launcher/core/lum_app.h"

#include "engine/core/files/text_utils.h"
#include "engine/core/object/property.h"
#include "engine/core/resources/string_table.h"
#include "engine/core/root/log.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/graphics/textures/sprite_info.h"
#include "engine/gui/base/tooltip.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/platform/media/sound_manager.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/gui/dialogs/kry_select_screen_gui_base.h"
#include "game/gui/kry_gui_child.h"
#include "game/gui/look/kry_gui_params.h"
#include "game/gui/npc/kry_gui_pad_supporting_controls.h"
#include "game/npc/kry_gossip_queries.h"
#include "game/npc/kry_gui_cauldron_controls.h"
#include "game/npc/kry_gui_confirm_frames.h"
#include "game/npc/kry_gui_gossip_controls.h"
#include "game/npc/kry_gui_monster_view_controls.h"
#include "game/npc/kry_npc_frame_kit.h"
#include "game/npc/kry_npc_services.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using KryNpcKit::Hero;

constexpr const char* kMainLayout = "frames\\npc_layout.vek";
constexpr const char* kBookmarkLayout = "frames\\npc_char_buttons.vek";
constexpr const char* kGuiSheet = "textures\\gui_kry.tex";
// Names of the button children in the main layout, in slot order. They serve as lookup names for
// all four persons and do not tell what a slot does; BuildMainPage decides that for each person.
constexpr const char* kSlotNames[KryGUINPCFrame::kSlots] = {"Gossip", "Heal", "Death Rage", "button4", "button5"};
// Indexed by the bookmark state: 0 normal, 1 selected, 2 disabled.
constexpr const char* kTemplateNames[3] = {"button_normal", "button_selected", "button_disabled"};
// While m_GossipId equals kFortuneSpecial, the bookmarks do not switch persons, a back event
// closes the window, and closing plays the town song in place of the camera move.
constexpr s32 kEventClose = 99, kFortuneSpecial = 32;
constexpr u32 kMaxSlots = 10;
// The camera frames of the four persons (KryTownCameraMove).
constexpr s32 kCameraOf[4] = {1, 2, 3, 5};
constexpr s32 kCameraTownMid = 6;

VekString Key(const char* format, s32 n) {
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return VekString(text);
}

const VekString& Text(const VekString& key) { return Vek::Root::Get()->GetString(key); }

// Changes the look alone; m_Enabled is separate. The pages use the two independently, for instance
// a locked button is disabled yet active.
void SetActive(Vek::GUIWidget* button, bool on) {
    if (auto* style = KryGuiChild<KryGUIButtonParam>(button, "style")) style->m_Active = on;
}

void SetIcon(Vek::GUIWidget* button, u32 sprite) {
    if (auto* icon = KryGuiChild<Vek::GUISpriteWidget>(button, "icon")) icon->m_SpriteID = sprite;
}

void SetGoldText(Vek::GUIWidget* button, const VekString& text) {
    if (auto* gold = KryGuiChild<Vek::GUITextWidget>(button, "goldLabel")) {
        gold->m_Table = false;
        gold->SetLabel(text);
    }
}

VekString GoldAmount(const std::string& amount) {
    return Vek::FormatText(Text(VekString("npc_button_gold_amount")).c_str(), 1, amount.c_str());
}

// m_Table tells the button to treat its label as a string-table key. It has to change together
// with the label, because the same button may get a key on one refresh and finished text on
// another.
void SetLabelKey(Vek::GUIButton* button, const VekString& key) {
    button->m_Table = true;
    button->SetLabel(key);
}

void SetLabelText(Vek::GUIButton* button, const VekString& text) {
    button->m_Table = false;
    button->SetLabel(text);
}

Vek::Object* Town() { return KryFindInApp(KryClassNames::kTown); }

// Without the town's hook each person counts as shown, so no bookmark is disabled for that reason.
bool IsPersonShown(s32 npc) {
    auto shown = KryGetGameHooks().m_TownIsCharacterShown;
    return shown ? shown(npc) : true;
}

void RegisterNpcFrameProps(Vek::CppClass* c) {
    using F = KryGUINPCFrame;
    c->AddValueProperty(Vek::MakeGetSetProp<&F::GetBookmarksOut, &F::SetBookmarksOut>("Show bookmarks"));
    c->AddValueProperty(Vek::MakeGetSetProp<&F::GetRightSide, &F::SetRightSide>("RightSide"));
}

}  // namespace

VEK_IMPLEMENT_CLASS(KryGUINPCFrame, "KryGUINPCFrame",
                    Vek::ClassSpec<KryGUINPCFrame>().ByName().Props(&RegisterNpcFrameProps).Base<Vek::GUIFrame>())

KryGUINPCFrame::KryGUINPCFrame(const VekString& name, bool startLeft) : Vek::GUIFrame(name, 300, 200, 0) {
    Vek::Root* root = Vek::Root::Get();
    SetSize(600, 754);
    // The lower bound of 1 keeps the division valid when the screen has no size yet.
    const f32 w = f32(std::max(root->GetScreenWidth(), 1)), h = f32(std::max(root->GetScreenHeight(), 1));
    m_Aspect = w / h;
    // A screen of 1920 by 1080 (1.78) puts the window at 994, 72; 1280 by 800 (1.6) at 994, 152;
    // and 1024 by 768 (1.33) at 854, 152. The left place shares the y of the right one.
    m_RightPosition =
        m_Aspect > 1.7f ? Vek::Point3D_f32(994, 72, 0) : Vek::Point3D_f32(m_Aspect < 1.5f ? 854.0f : 994.0f, 152, 0);
    m_LeftPosition = {64, m_RightPosition.m_Y, 0};
    m_RightSide = !startLeft;
    m_Position = startLeft ? m_LeftPosition : m_RightPosition;
    SetFadeBackground(false);
    // The window takes the frame's input itself once its bookmarks had theirs.
    m_BlockInput = false;
    m_CloseOnEscape = false;
    if (Vek::Font* f = Vek::FontManager::Get()->GetFont(VekString("fonts\\fontinsc28pt.vek_fnt"), true)) {
        SetFont(f);
        f->Release();
    }
    m_PaperTexture = KrySelectScreen::LoadGuiTexture("textures\\paper_treat.tex");
    // Keeps just the fraction of the scaled name hash, a value from 0 up to 1. RenderAt shifts the
    // paper by it, so the pattern depends on the window's name and stays still between frames.
    const f32 phase = f32(Vek::HashString(GetName())) / 978645.3125f;
    m_PaperPhase = phase - std::floor(phase);
    // The bookmarks' parent, which hands their events to this window.
    if (Vek::Class* cls = Vek::Class::FindClass("KryGUIEventPropagator"))
        m_Propagator = Vek::VekCast<Vek::Object>(cls->CreateObject(VekString("Event Propagator")));

    Vek::RefPtr<KryGUIFrameParam> style(new KryGUIFrameParam(VekString("style")));
    style->SetDecorationCorner<2>(false);
    InsertObject(style.Get(), Vek::kGuiWidgets, 1);

    Vek::RefPtr<Vek::GUIButton> close(new Vek::GUIButton(VekString("close"), 547, 14, 0, kEventClose));
    close->SetSize(40, 40);
    Vek::RefPtr<KryGUIButtonParam> closeStyle(new KryGUIButtonParam(VekString("style")));
    closeStyle->m_ButtonType = 4;
    Vek::RefPtr<Vek::Texture> sheet = KrySelectScreen::LoadGuiTexture(kGuiSheet);
    // Sprite 101 exists when the sheet holds at least 102 sprites. With a smaller or missing sheet
    // the close button keeps its style without a picture.
    if (sheet && sheet->GetSpriteCount() > 101) {
        closeStyle->SetTexture(sheet.Get());
        closeStyle->SetSpriteId(101);
    }
    closeStyle->m_FilterColor = Vek::Color(0xFFFF8080u);
    close->InsertObject(closeStyle.Get(), Vek::kGuiWidgets, 1);
    InsertObject(close.Get(), Vek::kGuiWidgets, 1);

    if (Vek::File* file = root->OpenFile(VekString(kBookmarkLayout), true)) {
        if (Vek::GUIWidget* loaded = Vek::LoadGUIWidget(file)) {
            // The templates are picked out before the loaded root is released. One that is missing
            // stays null, and CreateBookmark then leaves that person without a bookmark.
            for (s32 i = 0; i < 3; ++i) m_ButtonTemplates[i] = KryGuiChild<Vek::GUIWidget>(loaded, kTemplateNames[i]);
            loaded->Release();
        }
        file->Release();
    } else {
        Vek::Log(Vek::kLogError, "KryGUINPCFrame -> %s is missing: the window has no bookmarks", kBookmarkLayout);
    }
    for (s32 npc = 0; npc < 4; ++npc) CreateBookmark(npc, IsPersonShown(npc) ? 0 : 2);
}

KryGUINPCFrame::~KryGUINPCFrame() {
    // The bookmarks, the current and the retired ones, are dropped before the propagator that
    // serves as their parent.
    for (auto& b : m_Bookmarks) b = nullptr;
    for (auto& b : m_ReleaseLater) b = nullptr;
    m_Propagator = nullptr;
}

// ---- bookmarks ----------------------------------------------------------------------------------

void KryGUINPCFrame::CreateBookmark(s32 npc, s32 state) {
    // Emptied first, so that a missing template or a failed copy leaves no bookmark instead of one
    // in the wrong state.
    m_Bookmarks[npc] = nullptr;
    if (!m_ButtonTemplates[state]) return;
    Vek::RefPtr<Vek::Object> copy(m_ButtonTemplates[state]->Duplicate(Key("button_%d", npc)));
    auto* button = Vek::VekCast<Vek::GUIButton>(copy.Get());
    if (!button) return;
    // Bookmarks stand 100 apart: person 2 is at y = 33 + 200 = 233. Their event ids run from 100
    // to 103, which OnEvent turns back into a person.
    button->m_Position = {567, 33.0f + 100.0f * f32(npc), 0};
    button->SetEventID(100 + npc);
    SetIcon(button, u32(254 + npc));
    if (state == 1) button->m_Position.m_X += 30;
    // Just the normal template is searched for a gossip mark. Its colour is kept and its alpha
    // becomes 128 with a gossip waiting or 0 without.
    if (state == 0)
        if (auto* gossip = KryGuiChild<Vek::GUISpriteWidget>(button, "gossip"))
            gossip->m_Color =
                Vek::Color((gossip->m_Color.m_Value & 0x00FFFFFFu) | (KryHasGossipOfNPC(npc, false) ? 128u << 24 : 0u));
    if (state == 2) button->m_Enabled = false;
    if (m_Propagator) m_Propagator->InsertObject(button, VEK_GROUP_DEFAULT, 0);
    m_Bookmarks[npc] = button;
}

void KryGUINPCFrame::ReplaceBookmark(s32 npc, s32 state) {
    if (npc < 0 || npc > 3) return;
    // A click on a bookmark leads here through OnEvent and SelectNPC, so the button being replaced
    // may still be handling that click. Parking it in a free slot keeps it alive until UpdateAt
    // empties the slots.
    for (auto& slot : m_ReleaseLater)
        if (!slot) {
            slot = m_Bookmarks[npc];
            break;
        }
    // A person who is not shown gets the disabled bookmark whatever state was asked for.
    CreateBookmark(npc, IsPersonShown(npc) ? state : 2);
}

// The limit caps the clock that UpdateAt runs and RenderAt turns into the bookmarks' offset.
// Enabling does not override a hidden person, whose bookmark stays disabled.
void KryGUINPCFrame::SetBookmarksEnabled(f32 limit, bool enabled) {
    m_BookmarkClockLimit = limit;
    m_BookmarksOut = enabled;
    for (s32 npc = 0; npc < 4; ++npc)
        if (m_Bookmarks[npc]) m_Bookmarks[npc]->m_Enabled = enabled && IsPersonShown(npc);
}

// ---- pages --------------------------------------------------------------------------------------

void KryGUINPCFrame::MoveCamera(s32 npc) {
    // The range check guards the four-entry camera table, in which person 3 maps to frame 5 and
    // not 4.
    if (npc < 0 || npc > 3) return;
    if (Vek::Object* town = Town(); town && KryGetGameHooks().m_TownMoveToCameraFrame)
        KryGetGameHooks().m_TownMoveToCameraFrame(town, kCameraOf[npc]);
}

void KryGUINPCFrame::SelectNPC(s32 npc, s32 newMode, bool moveCamera, bool animated) {
    if (npc < 0 || npc > 3) {
        Vek::Log(Vek::kLogError, "KryGUINPCFrame::SelectNPC -> no person %d", npc);
        return;
    }
    // Asking again for the person and mode already shown or already on the way does nothing, so
    // repeated clicks do not restart the page turn.
    if ((npc == m_CurrentPage || npc == m_PendingPage) && newMode == m_Mode) return;
    // The old bookmark is reset before the new one is selected. When just the mode changes, both
    // calls hit the same person, and this order leaves the bookmark selected.
    if (m_CurrentPage >= 0) ReplaceBookmark(m_CurrentPage, 0);
    m_PendingPage = npc;
    ReplaceBookmark(npc, 1);
    if (moveCamera) MoveCamera(npc);
    // Decides whether the turning paper also covers the title strip. That happens when the title
    // may change: another person, into or out of a gossip, or for person 2 into or out of mode 4.
    // Between modes 4 and 5 the strip stays uncovered.
    const bool band =
        npc != m_CurrentPage || newMode == kGossip || m_Mode == kGossip ||
        (npc == 2 && ((newMode == kMode4 && m_Mode != kMode5) || (m_Mode == kMode4 && newMode != kMode5)));
    m_PreviousMode = m_Mode;
    m_Mode = newMode;
    // The page being left still exists here, since ApplyPage removes it later. A gossip page gets
    // its back event so that it can end before it is removed.
    if (m_PreviousMode == kGossip)
        if (Vek::GUIWidget* page = KryGuiChild<Vek::GUIWidget>(this, "npc_layout")) {
            Vek::GUINotifyEvent leave(KryGUIPadSupportingControls::kEventBack, this);
            page->OnEvent(leave);
        }
    // Without animation the page is in place when this returns. KryOpenNpcWindow and the redirects
    // to an unread gossip rely on that.
    if (!animated) {
        ApplyPage();
        return;
    }
    // Starts a turn at 0 when none runs, as the idle value is negative. A turn in progress goes on
    // from its height: at 0.4 it continues from 0.4 and does not jump back.
    m_PageTurn = std::max(m_PageTurn, 0.0f);
    m_PageTurnBand = band;
}

bool KryGUINPCFrame::TrySelectNPC(s32 npc) {
    if (m_GossipId == kFortuneSpecial || npc == m_CurrentPage) return false;
    if (auto* style = KryGuiChild<KryGUIFrameParam>(this, "style")) style->SetCustomBackground(nullptr, true);
    // Someone reading the gossip list, or a gossip opened from it, stays in the list when changing
    // to another person. From other modes the new person opens on the main page.
    const bool back = m_Mode == kGossipsOverview || (m_Mode == kGossip && m_PreviousMode == kGossipsOverview);
    SelectNPC(npc, back ? kGossipsOverview : kMain, true, true);
    return true;
}

void KryGUINPCFrame::SetTitle(s32 npc, s32 mode, s32 gossip) {
    // A gossip's title is used for an open gossip and for person 2's modes 4 and 5. Callers that
    // want the person's name pass -1.
    if (gossip >= 0 && (mode == kGossip || (npc == 2 && (mode == kMode4 || mode == kMode5))))
        SetLabel(KryGossip::Title(gossip));
    else
        SetLabel(Text(Key("npc_name_%d", npc)));
}

void KryGUINPCFrame::RemovePage() {
    // Loops because more than one child could carry the name. The extra reference keeps the page
    // valid for the comparison after its removal, and the break prevents an endless loop if the
    // page is still there.
    while (Vek::GUIWidget* page = KryGuiChild<Vek::GUIWidget>(this, "npc_layout")) {
        Vek::RefPtr<Vek::GUIWidget> hold(page);
        RemoveObject(page);
        if (KryGuiChild<Vek::GUIWidget>(this, "npc_layout") == page) break;
    }
    // These point into the page just removed. Clearing them lets RefreshPage and the tooltip code
    // skip slots until BuildMainPage fills them again.
    for (auto& b : m_ServiceButtons) b.Reset(nullptr);
    for (auto& l : m_LockSprites) l.Reset(nullptr);
    m_QuoteText.Reset(nullptr);
}

bool KryGUINPCFrame::OpenPanel(const char* file, const char* className) {
    // The class is looked up before the file is opened, so a panel without its class is reported
    // by name and not as a damaged file.
    Vek::Class* cls = Vek::Class::FindClassQuietly(className);
    if (!cls) {
        Vek::Log(Vek::kLogError, "KryGUINPCFrame -> the page %s needs the class %s, which is not there", file,
                 className);
        return false;
    }
    Vek::File* f = Vek::Root::Get()->OpenFile(VekString(file), true);
    if (!f) {
        Vek::Log(Vek::kLogError, "KryGUINPCFrame -> the page %s is missing", file);
        return false;
    }
    Vek::GUIWidget* panel = Vek::LoadGUIWidget(f);
    f->Release();
    if (!panel || !panel->CastTo(cls)) {
        Vek::Log(Vek::kLogError, "KryGUINPCFrame -> %s does not hold a %s", file, className);
        if (panel) panel->Release();
        return false;
    }
    // The file's own name for the panel is replaced, because RemovePage, HandOver and the closing
    // code find the page by this one.
    panel->SetName(VekString("npc_layout"));
    InsertObject(panel, Vek::kGuiWidgets, 1);
    // Gives back the reference from loading; after InsertObject the window keeps the panel.
    panel->Release();
    if (auto* style = KryGuiChild<KryGUIFrameParam>(this, "style")) style->SetCustomBackground(nullptr, false);
    return true;
}

void KryGUINPCFrame::ApplyPage() {
    RemovePage();
    // Second half of closing by way of the main page: the old content is gone, the paper covers
    // the page, and the window closes without building a new page. The flag is cleared first so
    // that it cannot act twice.
    if (m_CloseAfterBack && m_Mode == kMain) {
        m_CloseAfterBack = false;
        m_PendingPage = -1;
        Close(false);
        return;
    }
    struct Panel {
        s32 m_Mode, m_Page;
        const char* m_File;
        const char* m_Class;
    };
    // Each row ties a mode and a person to a layout file and the class it must contain. A page of
    // -1 fits every person; the first matching row of a mode is used.
    static const Panel kPanels[] = {
        {kGossipsOverview, -1, "frames\\npc_layout_gossips_overview.vek", "KryGUIGossipsOverviewControls"},
        {kGossip, -1, "frames\\npc_layout_gossip.vek", "KryGUIGossipControls"},
        {kMode3, 1, "frames\\npc_layout_barmaid_couldron.vek", "KryGUICauldronControls"},
        {kMode3, 3, "frames\\npc_layout_charge_cards.vek", "KryGUIChargeWidget"},
        {kMode3, 2, "frames\\npc_layout_identify_cards.vek", "KryGUIIdentifyControls"},
        {kMode4, 3, "frames\\npc_layout_upgrade_cards.vek", "KryGUIUpgradeControls"},
        {kMode4, 2, "frames\\npc_layout_monster_gossip.vek", "KryGUIMonsterGossipControls"},
        {kMode5, 3, "frames\\npc_layout_fuse_runes.vek", "KryGUIFuseControls"},
        {kMode5, 2, "frames\\npc_layout_monster_preview.vek", "KryGUIMonsterViewControls"},
        {kMode6, 3, "frames\\npc_layout_sell_runes.vek", "KrySellRunesControls"},
    };
    // During a turn m_CurrentPage still names the person being left, so the pending one takes
    // precedence.
    const s32 page = m_PendingPage >= 0 ? m_PendingPage : m_CurrentPage;
    // A person without this mode tries the next ones (3 -> 4 -> 5 -> 6).
    bool opened = false;
    // Person 1 in mode 4 matches no row for 4, 5 or 6, so nothing opens and the main page is
    // built. A panel that fails to open also leads on to the next mode.
    for (s32 mode = m_Mode; mode >= kGossipsOverview && mode <= kMode6 && !opened; ++mode) {
        for (const Panel& p : kPanels)
            if (p.m_Mode == mode && (p.m_Page < 0 || p.m_Page == page)) {
                if (mode == kGossipsOverview && m_PendingPage >= 0) {
                    // An unread gossip is shown before the list. One with a monster family goes to
                    // person 2's codex, others to the person's gossip page.
                    const s32 g = KryFindUnreadGossipOf(m_PendingPage);
                    if (g >= 0) {
                        // SelectNPC stores m_Mode as the previous mode, so this makes a later step
                        // back lead to the main page and not to the list. The call runs ApplyPage
                        // again from within, so this run has to return right after it.
                        m_Mode = kMain;
                        m_GossipId = g;
                        const s32 pending = m_PendingPage;
                        if (KryGossip::MonsterFamily(g) != 0)
                            SelectNPC(2, kMode4, false, false);
                        else
                            SelectNPC(pending, kGossip, false, false);
                        return;
                    }
                }
                m_Mode = mode;
                SetTitle(page, mode, m_GossipId);
                opened = OpenPanel(p.m_File, p.m_Class);
                // HandOver finds the panel by its child name and therefore has to follow
                // OpenPanel. The panel gets its ids here, ahead of its next update.
                if (opened) HandOver(page);
                break;
            }
        // The gossip list and a single gossip have no later mode to try; a failure there goes
        // straight to the main page.
        if (m_Mode < kMode3) break;
    }
    if (!opened) {
        if (m_Mode != kMain) Vek::Log(Vek::kLogError, "KryGUINPCFrame -> mode %d falls back to the main page", m_Mode);
        m_PreviousMode = m_Mode;
        m_Mode = kMain;
        BuildMainPage();
    }
    Vek::Log(Vek::kLogInfo, "KryGUINPCFrame -> the page of person %d in mode %d", page, m_Mode);
    if (m_PendingPage >= 0) {
        m_CurrentPage = m_PendingPage;
        // Person 0 restores mana and hit points on arrival, except when IsInsane is true. In that
        // difficulty the main page keeps the two buttons that sell them instead.
        if (m_CurrentPage == 0 && !IsInsane())
            if (KryCharacter* ch = Hero()) {
                if (ch->m_Mana < ch->GetEffectiveMaxMana()) ch->RefreshVials(true);
                if (ch->m_HitPoints < ch->GetEffectiveMaxHitPoints()) ch->RefreshVials(false);
            }
    }
    // With no pending person left, UpdateAt runs the page turn backwards and uncovers the new
    // page.
    m_PendingPage = -1;
}

void KryGUINPCFrame::HandOver(s32 page) {
    Vek::GUIWidget* panel = KryGuiChild<Vek::GUIWidget>(this, "npc_layout");
    // The casts yield null for other classes, so the block that fits the opened panel does the
    // work.
    if (auto* overview = Vek::VekCast<KryGUIGossipsOverviewControls>(panel)) overview->m_Npc = page;
    if (auto* codex = Vek::VekCast<KryGUIMonsterGossipControls>(panel)) {
        codex->m_GossipId = m_GossipId;
        // Coming back from a monster's page does not ask for the voice again.
        codex->m_Voice = m_PreviousMode != kMode5;
        KrySetGossipBackground(codex, m_GossipId);
    }
    if (auto* preview = Vek::VekCast<KryGUIMonsterViewControls>(panel)) {
        preview->SetMonster(m_MonsterId);
        // SetMonster picks the gossip from the monster's family, so the window takes the id back.
        // Going back to the codex then opens the same family.
        m_GossipId = preview->m_GossipId;
        preview->SetGossipBackground(m_GossipId);
    }
    if (auto* gossip = Vek::VekCast<KryGUIGossipControls>(panel)) {
        gossip->m_GossipId = m_GossipId;
        KrySetGossipBackground(gossip, m_GossipId);
    }
}

void KryGUINPCFrame::OpenGossipOf() {
    KryvaneGame* game = KryvaneGame::Get();
    const s32 npc = game ? game->GetGossipCharId(4) : -1;
    if (npc < 0 || npc > 3) {
        Vek::Log(Vek::kLogError, "Open gossip: character id not found: %d", npc);
        return;
    }
    // Set before SelectNPC, because ApplyPage reads it for the title and HandOver passes it to the
    // page.
    m_GossipId = 4;
    SelectNPC(npc, kGossip, false, true);
}

void KryGUINPCFrame::SetRightSide(const bool& right) {
    if (right == m_RightSide) return;
    m_RightSide = right;
    // Turning round in mid-slide mirrors the timer so that the window does not jump. Moving right
    // at 0.7 gives u = 2 * 0.3 = 0.6; moving left with 0.3 gives the same 0.6.
    m_SlideTimer = m_SlideTimer > 0.001f ? 1 - m_SlideTimer : 1;
}

void KryGUINPCFrame::OnCardsFrameClosed() {
    const bool panel = KryGUIPadSupportingControls::IsOpen("KryGUIFuseControls") ||
                       KryGUIPadSupportingControls::IsOpen("KryGUIUpgradeControls");
    const KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
    // Applies to person 3's upgrade and fuse panels alone, and further down just while the pad
    // control mode is 0. In other cases the window stays open without the cards.
    if (!panel || m_CurrentPage != 3 || (m_Mode != kMode4 && m_Mode != kMode5)) return;
    if (!game || game->GetPadControlMode() != 0) return;
    Vek::Log(Vek::kLogInfo, "KryGUINPCFrame -> the cards window closed under the fortune teller's panel");
    Close(false);
}

void KryGUINPCFrame::Shake(f32 duration, f32 amplitude) {
    // The timer runs from 1 to 0 over the duration, whatever its length. UpdateAt turns it into an
    // offset that fades out.
    m_ShakeTimer = 1;
    m_ShakeDuration = duration;
    m_ShakeAmplitude = amplitude;
}

bool KryGUINPCFrame::IsInsane() const {
    const KryCharacter* ch = Hero();
    return ch && ch->m_Difficulty == 2;
}

void KryGUINPCFrame::PlayVoice(s32 person, const std::string& key) {
    if (key.empty()) return;
    const std::string path = "voices\\" + key + ".ogg";
    // The town's person speaks it, the town music ducking meanwhile.
    if (auto talk = KryGetGameHooks().m_TownNPCTalk; talk && talk(person, path.c_str())) return;
    if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists()) sounds->PlayStream(1.0f, VekString(path), 0);
}

// ---- events -------------------------------------------------------------------------------------

bool KryGUINPCFrame::OnEvent(Vek::Event& event) {
    // Only a service button with a text gets a tooltip here; other requests are passed on with
    // true.
    if (event.Is(Vek::TooltipRequestEvent::Kind)) {
        for (s32 i = 0; i < kSlots; ++i)
            if (m_ServiceButtons[i].Get() && event.m_Sender == m_ServiceButtons[i].Get() &&
                !m_TooltipTexts[i].empty()) {
                ShowWidgetTooltip(m_ServiceButtons[i].Get(), m_TooltipTexts[i]);
                return false;
            }
        return true;
    }
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return true;
    const s32 id = event.m_Param;
    // Ids 1 to 12 come from BuildMainPage as person * 3 + 1 + slot for slots 0 to 2. Thus 1, 4, 7
    // and 10 are the gossip buttons of persons 0 to 3, and 8 is slot 1 of person 2. Ids 13 to 16
    // are the extra buttons in slots 3 and 4.
    switch (id) {
        case 98:
        case 99: Close(false); return false;
        case 1:
        case 4:
        case 7:
        case 10:
            if (id != 1 || m_Mode != kGossipsOverview) SelectNPC(m_CurrentPage, kGossipsOverview, false, true);
            return false;
        case 3:
            ChargeDeathRage();
            // The sender loses its highlight even if the charge was not bought.
            if (auto* w = Vek::VekCast<Vek::GUIWidget>(event.m_Sender)) SetButtonHighlight(w, false);
            return true;
        case 5: SelectNPC(1, kMode3, false, true); return false;
        case 6: BuyGoldenKey(); return true;
        case 8: SelectNPC(2, kMode3, false, true); return false;
        case 9: KryGUIConfirmUnlockFrame::Open(); return true;
        case 11: SelectNPC(m_CurrentPage, kMode4, false, true); return false;
        case 12: SelectNPC(m_CurrentPage, kMode3, false, true); return false;
        case 13: SelectNPC(m_CurrentPage, kMode5, false, true); return false;
        case 14: SelectNPC(m_CurrentPage, kMode6, false, true); return false;
        case 15: BuyHeal(); return true;
        case 16: BuyMana(); return true;
        // Switches between the two neighbouring modes 4 and 5 and does nothing in other modes.
        case 1011:
            if (m_Mode == kMode5)
                SelectNPC(m_CurrentPage, kMode4, false, true);
            else if (m_Mode == kMode4)
                SelectNPC(m_CurrentPage, kMode5, false, true);
            return false;
        default: break;
    }
    if (id >= 100 && id <= 103) {
        TrySelectNPC(id - 100);
        return true;
    }
    if (id >= 1000 && id <= 1010) {
        if (m_GossipId == kFortuneSpecial) {
            Close(false);
            return false;
        }
        s32 m = m_Mode, p = m_PreviousMode;
        // Goes back id - 999 steps on a copy of the mode, so the page turns just once. For person
        // 2 in mode 5, event 1001 makes two steps: to mode 4, then to the gossip list. A step back
        // from the main page means closing and ends the loop.
        for (s32 step = 0; step <= id - 1000; ++step) {
            const s32 old = m;
            if (m == kGossip && p == kGossipsOverview)
                m = kGossipsOverview;
            else if (m_CurrentPage == 2 && m == kMode4)
                m = kGossipsOverview;
            else if (m_CurrentPage == 2 && m == kMode5)
                m = kMode4;
            else if (m == kMain) {
                m_CloseAfterBack = true;
                break;
            } else
                m = kMain;
            p = old;
        }
        // From the main page the page turns once more, then the window closes.
        if (m_CloseAfterBack && m_Mode == kMain) m_Mode = -1;
        SelectNPC(m_CurrentPage, m, false, true);
        return false;
    }
    if (id >= 2000 && id <= 2999) {
        // The ranges from 2000, 3000 and 4000 carry a gossip, a codex gossip and a monster: 2007
        // opens gossip 7. The id is stored before SelectNPC because HandOver reads it from the
        // window.
        m_GossipId = id - 2000;
        SelectNPC(m_CurrentPage, kGossip, false, true);
        return false;
    }
    if (id >= 3000 && id <= 3999) {
        m_GossipId = id - 3000;
        SelectNPC(2, kMode4, false, true);
        return false;
    }
    if (id >= 4000 && id <= 4999) {
        if (auto* style = KryGuiChild<KryGUIFrameParam>(this, "style")) style->SetCustomBackground(nullptr, true);
        m_MonsterId = id - 4000;
        SelectNPC(2, kMode5, false, true);
        return false;
    }
    return true;
}

void KryGUINPCFrame::ShowWidgetTooltip(Vek::GUIWidget* widget, const VekString& text) {
    Vek::TooltipSystem* tips = Vek::TooltipSystem::Get();
    if (!tips || !widget) return;
    // Anchors the tooltip at the middle of the widget's width, 20 above its top edge.
    const Vek::Point3D_f32 at = widget->GetAbsolutePosition();
    Vek::ToolTip* tip = tips->StartTooltip(s32(at.m_X + widget->m_Size.m_X / 2), s32(at.m_Y - 20), 350, 100,
                                           Vek::IGUIDrawer::GetCurrent(), 9);
    if (tip) tip->AddText(text.c_str(), 8, 22, Vek::Color(0xFFFFFFFFu), nullptr, 10, 5, 5, 5, 1.2f);
}

// ---- update and draw ----------------------------------------------------------------------------

bool KryGUINPCFrame::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& input = root->GetInput();
    const f32 step = f32(dt);
    RebuildPadNavigation(step);
    if (m_SlideTimer >= 0.001f) {
        m_SlideTimer -= 3 * step;
        // The last step sets the exact target, so rounding from the easing does not remain in the
        // position.
        if (m_SlideTimer < 0.001f) {
            m_Position = m_RightSide ? m_RightPosition : m_LeftPosition;
            m_SlideTimer = -1;
        } else {
            // The easing runs from 0 at the left place to 1 at the right place in both directions,
            // just traversed the other way for left. At a timer of 0.5, u is 1 and e is 0.5,
            // halfway between the two.
            const f32 u = m_RightSide ? 2 * (1 - m_SlideTimer) : 2 * m_SlideTimer;
            const f32 e = u < 1 ? 0.5f * u * u : -0.5f * ((u - 1) * (u - 3) - 1);
            m_Position.m_X = m_LeftPosition.m_X + (m_RightPosition.m_X - m_LeftPosition.m_X) * e;
            m_Position.m_Y = m_LeftPosition.m_Y + (m_RightPosition.m_Y - m_LeftPosition.m_Y) * e;
        }
    }
    if (m_ShakeTimer > 0) {
        // Last frame's offset is taken out before a new one is added. Without this the window
        // would drift, and it would not return to its place when the shake ends.
        m_Position.m_X -= m_ShakeOffset.m_X;
        m_Position.m_Y -= m_ShakeOffset.m_Y;
        m_ShakeOffset = {0, 0};
        m_ShakeTimer -= step / std::max(m_ShakeDuration, 0.001f);
        if (m_ShakeTimer < 0) {
            m_ShakeTimer = -1;
        } else {
            // Keeps the shake strong at first and lets it die out smoothly: e is 1 at t = 1, 0.5
            // at t = 0.5 and 0 at the end. The offsets are cut to whole units.
            const f32 t = m_ShakeTimer, e = t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
            const f32 s = m_ShakeTimer * m_ShakeDuration;
            m_ShakeOffset = {std::trunc(Vek::PerlinNoise3D(17 * s, 4 * s, t / 10) * m_ShakeAmplitude * e),
                             std::trunc(Vek::PerlinNoise3D(20 * s, -8 * s, t) * m_ShakeAmplitude * e)};
            m_Position.m_X += m_ShakeOffset.m_X;
            m_Position.m_Y += m_ShakeOffset.m_Y;
        }
    }
    if (m_PageTurn >= 0) {
        // Rises while a person is pending and falls after ApplyPage has cleared that, a quarter of
        // a time unit each way. The content is swapped at the top, where the paper is opaque.
        // Below 0 the turn is idle.
        m_PageTurn += (m_PendingPage >= 0 ? 4 : -4) * step;
        if (m_PageTurn > 1) {
            m_PageTurn = 1;
            ApplyPage();
        }
    }
    KryvaneGame* game = KryvaneGame::Get();
    if (game && game->IsActionPressed(26)) Close(false);
    const f32 wx = x + m_Position.m_X, wy = y + m_Position.m_Y;
    const bool inWindow = root->IsCursorInRect(wx, wy, wx + m_Size.m_X, wy + m_Size.m_Y);
    // The strip right of the window belongs to the bookmarks, 105 wide and 415 high. A press there
    // must not count as a press outside, which closes the window.
    const bool inStrip = root->IsCursorInRect(wx + m_Size.m_X, wy, wx + m_Size.m_X + 105, wy + 415);
    if (!inWindow && !inStrip && game && game->IsActionPressed(0) && m_State == Vek::kFrameShown) Close(false);
    // Closing may release the window during its own update. This reference keeps it valid for the
    // lines after the base call.
    Vek::RefPtr<KryGUINPCFrame> hold(this);
    Vek::GUIFrame::UpdateAt(dt, x, y, z);
    for (auto& b : m_Bookmarks)
        if (Vek::RefPtr<Vek::GUIButton> bookmark = b) bookmark->UpdateAt(dt, wx, wy, z + m_Position.m_Z);
    UpdatePadButtons();
    // Comes after the window and the bookmarks have read the input; earlier, it would take the
    // frame's input from them as well.
    input.BlockForFrame();
    // The bookmarks replaced during this update have finished handling their clicks by now and can
    // go.
    for (auto& b : m_ReleaseLater) b = nullptr;
    if (m_State != Vek::kFrameAppearing && m_State != Vek::kFrameShown && m_State != 3) m_BookmarksOut = false;
    // The clock is 0 with the bookmarks fully out and at the limit with them fully in. It runs
    // back in four times as fast while the window disappears.
    if (m_BookmarksOut)
        m_BookmarkClock = std::max(0.0f, m_BookmarkClock - step);
    else
        m_BookmarkClock =
            std::min(m_BookmarkClockLimit,
                     m_BookmarkClock + (m_State == Vek::kFrameDisappearing || m_State == 4 ? 4 : 1) * step);
    return true;
}

bool KryGUINPCFrame::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    const f32 wx = x + m_Position.m_X, wy = y + m_Position.m_Y;
    if (m_State == Vek::kFrameShown || m_BookmarkClock < 0.74f) {
        const f32 limit = std::max(m_BookmarkClockLimit - 0.375f, 0.001f);
        // The bookmarks are drawn before the window, so the part pushed to the left disappears
        // under it.
        for (s32 i = 0; i < 4; ++i) {
            Vek::GUIButton* b = m_Bookmarks[i].Get();
            if (!b) continue;
            const f32 d = m_State == Vek::kFrameDisappearing || m_State == 4 ? 130.0f : 100.0f;
            // Each bookmark lags 0.125 behind the next one, 0.375 in all, which is why the limit
            // is reduced by that much. With a clock limit of 0.75 and the clock at 0.5, bookmark 3
            // is at 1 and bookmark 0 at 0.125 / 0.375, a third.
            const f32 t = std::clamp(m_BookmarkClock - 0.125f * f32(3 - i), 0.0f, limit) / limit;
            const f32 u = (1 - t) - 1, back = u * u * (2.70158f * u + 1.70158f) + 1;
            // At t = 0 the shift is 0 and at t = 1 it is the full distance d. In between, the
            // product of the two curves gives the movement its spring.
            const f32 shift = d * (2.70158f * t * t * t - 1.70158f * t * t) * (1 - back);
            b->RenderAt(dt, wx - shift, wy, z + m_Position.m_Z, clip);
        }
    }
    Vek::GUIFrame::RenderAt(dt, x, y, z, clip);
    // The barmaid's cauldron lies over the window.
    if (auto* cauldron = Vek::VekCast<KryGUICauldronControls>(KryGuiChild<Vek::GUIWidget>(this, "npc_layout")))
        cauldron->RenderCauldronClipped(wx, wy);
    if (m_PageTurn > 0 && m_PaperTexture) {
        const f32 tw = f32(std::max<s32>(1, m_PaperTexture->GetWidth()));
        const f32 th = f32(std::max<s32>(1, m_PaperTexture->GetHeight()));
        const f32 ox = wx - 10 + tw * m_PaperPhase;
        const f32 oy = wy - 10 + th * (1 + Vek::PerlinNoise3D(0.13f, 0.7f, m_PaperPhase));
        // The alpha follows the page turn, so 0.5 gives 127, and the low bytes hold the paper's
        // tint.
        const u32 color = (u32(std::clamp(m_PageTurn, 0.0f, 1.0f) * 255.0f) << 24) | 0x353631u;
        // Draws already queued must go out before the texture changes, and the paper's own before
        // the texture is cleared below.
        Vek::Graphics::FlushBatch();
        Vek::Graphics::SetTexture(m_PaperTexture->GetDeviceTexture());
        if (m_PageTurnBand) Vek::Graphics::DrawRectTiled(wx + 80, wy + 26, wx + 520, wy + 76, 0, color, tw, th, ox, oy);
        Vek::Graphics::DrawRectTiled(wx + 12, wy + 90, wx + 586, wy + 665, 0, color, tw, th, ox, oy);
        Vek::Graphics::DrawRectTiled(wx + 78, wy + 665, wx + 520, wy + 737, 0, color, tw, th, ox, oy);
        Vek::Graphics::FlushBatch();
        Vek::Graphics::SetTexture(nullptr);
    }
    return true;
}

void KryGUINPCFrame::SetState(s32 state) {
    Vek::GUIFrame::SetState(state);
    // The bookmarks slide out once the window has arrived. UpdateAt pulls them back in when the
    // state moves on to disappearing.
    if (state == Vek::kFrameShown) m_BookmarksOut = true;
}

void KryGUINPCFrame::Close(bool force) {
    // A close that is already under way ignores further requests, which arrive easily from a key,
    // a click outside and the button.
    if (m_CloseRequested && m_State == Vek::kFrameDisappearing) return;
    m_CloseRequested = true;
    // While the cauldron works, the first close tells that closing skips its
    // collecting (unless the player turned the notice off); the window stays
    // until the cauldron rests.
    const KryGUICauldronControls* cauldron = KryGUICauldronControls::Get();
    const KryCharacter* ch = Hero();
    if (cauldron && cauldron->GetState() != KryGUICauldronControls::kIdle && ch && ch->m_OptionFlags[6]) {
        if (m_SkipNoticeShown) return;
        m_SkipNoticeShown = true;
        if (LumApp* app = LumApp::Get()) {
            Vek::RefPtr<KryGUICauldronConfirmSkipCollecting> notice(
                new KryGUICauldronConfirmSkipCollecting(VekString("skip_collecting")));
            app->InsertObject(notice.Get(), VEK_GROUP_DEFAULT, 0);
            Vek::Log(Vek::kLogInfo, "KryGUINPCFrame -> closing now skips the cauldron's collecting");
        }
        return;
    }
    CloseNow(force);
}

void KryGUINPCFrame::CloseNow(bool force) {
    // An open gossip page gets its back event first, as in SelectNPC, so it can end properly
    // before the window goes.
    if (Vek::GUIWidget* page = KryGuiChild<Vek::GUIWidget>(this, "npc_layout");
        page && page->CastTo(Vek::Class::FindClassQuietly("KryGUIGossipControls"))) {
        Vek::GUINotifyEvent leave(KryGUIPadSupportingControls::kEventBack, this);
        page->OnEvent(leave);
    }
    if (m_CurrentPage == 1 && KryGUIPadSupportingControls::IsOpen("KryGUICauldronControls")) {
        // Over the open cauldron the window first turns to the main page. ApplyPage removes the
        // cauldron there, sees m_CloseAfterBack and calls Close again, which then gets past this
        // block. The flag may be set after SelectNPC because an animated turn is applied in a
        // later update.
        if (m_Mode != kMain) {
            SelectNPC(1, kMain, false, true);
            m_CloseAfterBack = true;
        }
        // If the mode is already the main page, the turn is still running and will close the
        // window itself.
        return;
    }
    // The last gossip's tale ends in the town's song.
    const KryGameHooks& hooks = KryGetGameHooks();
    if (m_GossipId == kFortuneSpecial) {
        if (hooks.m_PlayTownSong) hooks.m_PlayTownSong();
    } else if (Vek::Object* town = Town(); town && hooks.m_TownMoveToCameraFrame) {
        hooks.m_TownMoveToCameraFrame(town, kCameraTownMid);
    }
    Vek::Log(Vek::kLogInfo, "KryGUINPCFrame -> the window closes");
    Vek::GUIFrame::Close(force);
}

// ---- the main page ------------------------------------------------------------------------------

Vek::GUIWidget* KryGUINPCFrame::SetButtonHighlight(Vek::GUIWidget* button, bool on) {
    // Colours the button's active background and sets the glow to alpha 64 or 0. Returns the glow
    // widget, or null without a button or a glow. Whether the button can be pressed is not
    // touched.
    if (!button) return nullptr;
    if (auto* style = KryGuiChild<KryGUIButtonParam>(button, "style")) {
        Vek::Color color(0xFF144813u);
        if (!on) {
            Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrent();
            // The normal background comes from the running interface's colours; the constant
            // stands in while no drawer is set.
            color = drawer ? drawer->GetColor(12) : Vek::Color(0xFF32353Eu);
        }
        style->m_ActiveBackground = color;
    }
    auto* glow = KryGuiChild<Vek::GUISpriteWidget>(button, "glow");
    if (glow) glow->m_Color = Vek::Color((glow->m_Color.m_Value & 0x00FFFFFFu) | ((on ? 64u : 0u) << 24));
    return glow;
}

Vek::SpriteInfoArray* KryGUINPCFrame::CreateSpriteList() {
    Vek::RefPtr<Vek::Texture> sheet = KrySelectScreen::LoadGuiTexture(kGuiSheet);
    // Both callers put the result straight into a RefPtr, which releases it when they are done.
    return Vek::SpriteInfoArray::CreateSingle(sheet.Get(), 330, 0, 5.0f, 0, 1.0f);
}

void KryGUINPCFrame::SetGoldLabelCost(Vek::GUIWidget* button, u32 price) {
    char text[32] = "";
    // A price of 0 leaves the label empty. A price of 250 gives "250 \s0", the coin coming from
    // the sprite list that BuildMainPage attached to the label.
    if (price) std::snprintf(text, sizeof text, "%u \\s0", price);
    SetGoldText(button, VekString(text));
}

void KryGUINPCFrame::BuildMainPage() {
    const s32 p = m_PendingPage >= 0 ? m_PendingPage : m_CurrentPage;
    if (p < 0) return;
    // An unread gossip goes before the main page. The check comes before the voice, the title and
    // the layout, so none of these starts for a page that is not going to be shown.
    const s32 unread = KryFindUnreadGossipOf(p);
    if (unread >= 0) {
        m_Mode = kMain;
        m_GossipId = unread;
        if (KryGossip::MonsterFamily(unread) != 0)
            SelectNPC(2, kMode4, false, false);
        else
            SelectNPC(p, kGossip, false, false);
        return;
    }
    const std::string key = KryGetGreetingKey(p);
    // The greeting is spoken on arrival at another person, not on the way back from one of the
    // same person's subpages. The quote below shows its text in both cases.
    if (p != m_CurrentPage) PlayVoice(p, key);
    SetLabel(Text(Key("npc_name_%d", p)));
    if (auto* style = KryGuiChild<KryGUIFrameParam>(this, "style")) style->SetCustomBackground(nullptr, true);
    Vek::File* file = Vek::Root::Get()->OpenFile(VekString(kMainLayout), true);
    if (!file) {
        Vek::Log(Vek::kLogError, "KryGUINPCFrame -> %s is missing: the page stays empty", kMainLayout);
        return;
    }
    Vek::GUIWidget* page = Vek::LoadGUIWidget(file);
    file->Release();
    if (!page) {
        Vek::Log(Vek::kLogError, "KryGUINPCFrame -> %s holds no page", kMainLayout);
        return;
    }
    page->SetName(VekString("npc_layout"));
    InsertObject(page, Vek::kGuiWidgets, 1);
    page->Release();
    Vek::GUIWidget* buttons = KryGuiChild<Vek::GUIWidget>(page, "Buttons");
    for (s32 i = 0; i < kSlots; ++i) {
        // A button missing from the layout leaves a null entry, which the code below and
        // RefreshPage skip. Old locks are forgotten here, since their presence is what marks a
        // slot as locked.
        m_ServiceButtons[i].Reset(KryGuiChild<Vek::GUIButton>(buttons, kSlotNames[i]));
        m_LockSprites[i].Reset(nullptr);
    }
    m_QuoteText.Reset(KryGuiChild<Vek::GUITextWidget>(page, "quote"));
    if (Vek::GUITextWidget* quote = m_QuoteText.Get()) {
        quote->m_Table = false;
        quote->SetLabel(Text(VekString(key)));
    }
    Vek::RefPtr<Vek::SpriteInfoArray> coin(CreateSpriteList());
    for (s32 i = 0; i < kSlots; ++i)
        if (Vek::GUIButton* b = m_ServiceButtons[i].Get())
            if (auto* gold = KryGuiChild<Vek::GUITextWidget>(b, "goldLabel")) {
                gold->SetSpriteInfoArray(coin.Get());
                gold->m_Table = false;
                // Cleared now because RefreshPage writes amounts just for the services that have a
                // price.
                gold->SetLabel(VekString());
            }
    Vek::GUIButton* slot[kSlots];
    for (s32 i = 0; i < kSlots; ++i) slot[i] = m_ServiceButtons[i].Get();
    if (slot[0]) {
        // Three ids per person: person 2 gets 7 here, and 8 and 9 for slots 1 and 2 below. The
        // cases in OnEvent depend on this formula.
        slot[0]->SetEventID(p * 3 + 1);
        SetLabelKey(slot[0], Key("npc_button1_%d", p));
        slot[0]->m_Enabled = true;
        SetIcon(slot[0], 251);
        // Set here and not in RefreshPage, which clears and rewrites the tooltips from slot 1 on.
        m_TooltipTexts[0] =
            Vek::FormatText(Text(VekString("npc_button_gossip_tip")).c_str(), 1, Text(Key("npc_name_%d", p)).c_str());
    }
    if (slot[2]) SetActive(slot[2], true);
    for (s32 i = 1; i <= 2; ++i)
        if (slot[i]) {
            slot[i]->SetEventID(p * 3 + 1 + i);
            SetLabelKey(slot[i], Key(i == 1 ? "npc_button2_%d" : "npc_button3_%d", p));
            slot[i]->m_Enabled = true;
            slot[i]->SetSpriteInfoArray(nullptr);
        }
    // Takes the button out of the page and clears both the local and the member pointer, so that
    // no later step or refresh works on a removed slot.
    auto remove = [&](s32 i) {
        if (!slot[i]) return;
        if (buttons) buttons->RemoveObject(slot[i]);
        slot[i] = nullptr;
        m_ServiceButtons[i].Reset(nullptr);
    };
    KryCharacter* ch = Hero();
    switch (p) {
        case 0: {
            if (slot[1]) SetIcon(slot[1], 252);
            if (slot[2]) SetIcon(slot[2], 253);
            if (!ch || ch->m_Level < 50) LockButton(2);
            // All three places are read before any button moves, as the buttons trade places below
            // and would otherwise pick up new positions.
            const Vek::Point3D_f32 at1 = slot[1] ? slot[1]->m_Position : Vek::Point3D_f32();
            const Vek::Point3D_f32 at2 = slot[2] ? slot[2]->m_Position : Vek::Point3D_f32();
            const Vek::Point3D_f32 at3 = slot[3] ? slot[3]->m_Position : Vek::Point3D_f32();
            // With IsInsane true the heal and mana buttons take the places of slots 1 and 2, and
            // Death Rage moves down to the place of slot 3. Otherwise Death Rage moves up to the
            // place of slot 1 and the other two are removed. Slot 1 itself is dropped in both
            // cases.
            if (IsInsane()) {
                if (slot[2]) slot[2]->m_Position = at3;
                if (slot[3]) {
                    slot[3]->SetEventID(15);
                    SetIcon(slot[3], 946);
                    slot[3]->m_Position = at1;
                }
                if (slot[4]) {
                    slot[4]->SetEventID(16);
                    SetLabelKey(slot[4], Key("npc_button5_%d", 0));
                    SetIcon(slot[4], 947);
                    slot[4]->m_Position = at2;
                }
            } else {
                if (slot[2]) slot[2]->m_Position = at1;
                remove(3);
                remove(4);
            }
            remove(1);
            break;
        }
        case 1:
            if (slot[1]) SetIcon(slot[1], 271);
            if (slot[2]) SetIcon(slot[2], 272);
            if (!ch || ch->m_FreeplayLevel == 0) LockButton(2);
            remove(3);
            remove(4);
            break;
        case 2:
            if (slot[1]) SetIcon(slot[1], 273);
            if (slot[2]) SetIcon(slot[2], 274);
            // Counted once when the page is built; RefreshPage reuses the numbers for label and
            // tooltip.
            m_IdentifyTotal = KryCountUnidentified(ch);
            m_IdentifyAffordable = KryCountIdentifiableCards(ch);
            remove(3);
            remove(4);
            break;
        case 3: {
            if (slot[1]) SetIcon(slot[1], 275);
            if (slot[2]) SetIcon(slot[2], 276);
            if (slot[3]) {
                SetIcon(slot[3], 883);
                slot[3]->SetEventID(13);
                SetLabelKey(slot[3], Key("npc_button4_%d", 3));
                slot[3]->SetSpriteInfoArray(nullptr);
            }
            if (slot[4]) {
                SetIcon(slot[4], 330);
                slot[4]->SetEventID(14);
                SetLabelKey(slot[4], Key("npc_button5_%d", 3));
                slot[4]->SetSpriteInfoArray(nullptr);
            }
            if (slot[0] && slot[1]) {
                // Person 3 uses all five slots, so the rows move closer together. A spacing of 82
                // becomes ceil(69.7) = 70, and slot 4 then stands 280 below slot 0 instead of 328.
                const f32 s = std::ceil((slot[1]->m_Position.m_Y - slot[0]->m_Position.m_Y) * 0.85f);
                for (s32 k = 1; k < kSlots; ++k)
                    if (slot[k])
                        slot[k]->m_Position = {slot[0]->m_Position.m_X, slot[0]->m_Position.m_Y + f32(k) * s,
                                               slot[k]->m_Position.m_Z};
            }
            // Until gossip 10 reaches state 2, slots 1, 3 and 4 are locked, while gossip and slot
            // 2 stay usable.
            if (KryGossip::State(10) < 2) {
                LockButton(1);
                LockButton(3);
                LockButton(4);
            }
            break;
        }
        default: break;
    }
    // Comes last: it needs the final slots and positions, and it tells locked slots by their lock
    // sprites.
    RefreshPage(p);
}

void KryGUINPCFrame::LockButton(s32 slot) {
    Vek::GUIButton* button = m_ServiceButtons[slot].Get();
    if (!button) return;
    Vek::GUIWidget* buttons = KryGuiChild<Vek::GUIWidget>(KryGuiChild<Vek::GUIWidget>(this, "npc_layout"), "Buttons");
    if (!buttons) return;
    // Locking a slot twice replaces the sprite and does not stack a second one.
    if (Vek::GUIWidget* old = m_LockSprites[slot].Get()) buttons->RemoveObject(old);
    button->m_Enabled = false;
    Vek::RefPtr<Vek::GUISpriteWidget> lock(new Vek::GUISpriteWidget(
        VekString("lock"), kGuiSheet, 259, button->m_Position.m_X + 48, button->m_Position.m_Y + 26, 0));
    Vek::RefPtr<KryGUISpriteParam> style(new KryGUISpriteParam(VekString("style")));
    style->m_Above = true;
    lock->InsertObject(style.Get(), Vek::kGuiWidgets, 1);
    buttons->InsertObject(lock.Get(), Vek::kGuiWidgets, 0);
    // This pointer doubles as the slot's locked flag, which RefreshPage tests.
    m_LockSprites[slot].Reset(lock.Get());
    // The button is disabled but keeps its active look; the lock shows why it cannot be used.
    SetActive(button, true);
}

void KryGUINPCFrame::RefreshPage(s32 npc) {
    // Emptied first, so a slot that gets no text below shows no tooltip, as OnEvent skips empty
    // ones.
    for (s32 i = 1; i < kSlots; ++i) m_TooltipTexts[i] = VekString();
    KryCharacter* ch = Hero();
    Vek::GUIButton* slot[kSlots];
    for (s32 i = 0; i < kSlots; ++i) slot[i] = m_ServiceButtons[i].Get();
    const u32 gold = ch ? ch->m_Gold : 0;
    auto locked = [&](s32 i) { return m_LockSprites[i].Get() != nullptr; };
    // Without a hero the buttons keep what BuildMainPage gave them; just the tooltips are cleared
    // and the locks realigned.
    if (ch) switch (npc) {
            case 0: {
                for (s32 k = 3; k <= 4; ++k) {
                    Vek::GUIButton* b = slot[k];
                    if (!b) continue;
                    const bool mana = k == 4;
                    const bool missing = mana ? ch->m_Mana < ch->GetEffectiveMaxMana()
                                              : ch->m_HitPoints < ch->GetEffectiveMaxHitPoints();
                    // The free label needs all three: something is missing, the difficulty is
                    // insane, and GetCorpseLevel is not zero.
                    const bool free = missing && IsInsane() && ch->GetCorpseLevel();
                    SetLabelKey(b, Key(mana ? (free ? "npc_button5_%d_free" : "npc_button5_%d")
                                            : (free ? "npc_button4_%d_free" : "npc_button4_%d"),
                                       0));
                    const u32 price = mana ? KryGetManaPrice(ch) : KryGetHealPrice(ch);
                    SetGoldLabelCost(b, price);
                    const bool affordable = price <= gold;
                    // Can be pressed when something is missing and the gold suffices; a price
                    // equal to the gold is enough. The inactive look is kept for a need the hero
                    // cannot pay, so at full health the button is disabled but not marked as too
                    // dear.
                    b->m_Enabled = missing && affordable;
                    SetActive(b, !missing || affordable);
                    SetButtonHighlight(b, b->m_Enabled);
                }
                if (Vek::GUIButton* b = slot[2]) {
                    const u32 price = ch->GetDeathRageChargeCost();
                    SetGoldText(b, GoldAmount(KryThousandsText(price)));
                    const char* tip;
                    // The order of the tests decides which reason the tooltip gives: a lock goes
                    // before an existing charge, and that before a lack of gold.
                    if (locked(2)) {
                        b->m_Enabled = false;
                        SetActive(b, true);
                        tip = "npc_healer_death_rage_ttip_locked";
                    } else if (ch->m_StateFlags[0]) {
                        b->m_Enabled = false;
                        SetActive(b, true);
                        tip = "npc_healer_death_rage_ttip_charged";
                    } else if (gold < price) {
                        b->m_Enabled = false;
                        SetActive(b, false);
                        tip = "npc_healer_death_rage_ttip_not_enough_gold";
                    } else {
                        b->m_Enabled = true;
                        SetActive(b, true);
                        tip = IsInsane() ? "npc_healer_death_rage_ttip_buy_insane" : "npc_healer_death_rage_ttip_buy";
                        SetButtonHighlight(b, ch->CanChargeDeathRage());
                    }
                    m_TooltipTexts[2] = Text(VekString(tip));
                }
                break;
            }
            case 1: {
                if (Vek::GUIButton* b = slot[1]) {
                    char price[16];
                    std::snprintf(price, sizeof price, "%u", ch->GetCauldronPrice());
                    if (!ch->m_CauldronFlag) {
                        SetLabelKey(b, VekString("npc_button2_1"));
                        b->m_Enabled = false;
                        m_TooltipTexts[1] = Text(VekString("npc_barmaid_cauldron_ttip_locked"));
                    } else if (ch->m_CauldronDrops + ch->m_CauldronLifePoints + ch->m_CauldronManaPoints == 0) {
                        SetLabelKey(b, VekString("npc_button2_1_empty"));
                        Vek::RefPtr<Vek::SpriteInfoArray> coin(CreateSpriteList());
                        b->SetSpriteInfoArray(coin.Get());
                        b->m_Enabled = true;
                        m_TooltipTexts[1] =
                            Vek::FormatText(Text(VekString("npc_button2_1_empty_ttip")).c_str(), 1, price);
                    } else {
                        SetLabelKey(b, VekString("npc_button2_1"));
                        b->m_Enabled = true;
                        SetButtonHighlight(b, ch->GetCauldronPrice() <= gold);
                        m_TooltipTexts[1] =
                            Vek::FormatText(Text(VekString("npc_barmaid_cauldron_ttip_buy")).c_str(), 1, price);
                    }
                }
                if (Vek::GUIButton* b = slot[2]) {
                    const s32 cost = KryGameData::CostInt("golden_key_cost");
                    // A missing or negative cost becomes 0 before the cast; a negative value would
                    // turn into a huge unsigned price.
                    const u32 price = cost > 0 ? u32(cost) : 0;
                    SetGoldText(b, GoldAmount(KryThousandsText(price)));
                    if (locked(2)) {
                        b->m_Enabled = false;
                        SetActive(b, true);
                        m_TooltipTexts[2] = Text(VekString("npc_barmaid_key_ttip_locked"));
                    } else if (gold >= price) {
                        b->m_Enabled = true;
                        SetActive(b, true);
                        m_TooltipTexts[2] = Vek::FormatText(Text(VekString("npc_barmaid_key_ttip_buy")).c_str(), 1,
                                                            std::to_string(ch->m_GoldenKeys).c_str());
                    } else {
                        b->m_Enabled = false;
                        SetActive(b, false);
                        m_TooltipTexts[2] = Text(VekString("npc_barmaid_key_ttip_not_enough_gold"));
                    }
                }
                break;
            }
            case 2: {
                if (Vek::GUIButton* b = slot[1]) {
                    // The label shows the affordable number first, then the total: 3 of 8 cards.
                    // With no card left, the button stays usable if the hero has unseen magic or
                    // legend.
                    if (m_IdentifyTotal > 0) {
                        SetLabelText(b, Vek::FormatText(Text(VekString("npc_button2_2_with_num")).c_str(), 2,
                                                        std::to_string(m_IdentifyAffordable).c_str(),
                                                        std::to_string(m_IdentifyTotal).c_str()));
                        b->m_Enabled = true;
                        const s32 cost = ch->GetIdentifyCost();
                        SetButtonHighlight(b, cost != 0 && u32(cost) <= gold);
                        m_TooltipTexts[1] = Vek::FormatText(Text(VekString("npc_sage_identify_tip")).c_str(), 1,
                                                            std::to_string(m_IdentifyAffordable).c_str());
                    } else {
                        b->m_Enabled = ch->HasUnseenMagic() || ch->HasUnseenLegend();
                        m_TooltipTexts[1] = Text(VekString("npc_sage_identify_none_tip"));
                    }
                }
                if (Vek::GUIButton* b = slot[2]) {
                    // With all ten slots open the price goes and the button is disabled. Until
                    // then the look, the enabled state and the tooltip all follow whether the next
                    // slot is affordable.
                    if (ch->m_OpenCardSlots >= kMaxSlots) {
                        SetGoldText(b, VekString());
                        SetLabelKey(b, VekString("npc_sage_all_unlocked"));
                        b->m_Enabled = false;
                        m_TooltipTexts[2] = Text(VekString("npc_sage_unlock_ttip_2"));
                    } else {
                        const u32 price = KryNextCardSlotPrice(ch);
                        SetGoldText(b, GoldAmount(KryCardSlotPriceText(price)));
                        const bool affordable = price <= gold;
                        b->m_Enabled = affordable;
                        SetActive(b, affordable);
                        m_TooltipTexts[2] =
                            Text(VekString(affordable ? "npc_sage_unlock_ttip_0" : "npc_sage_unlock_ttip_1"));
                    }
                    SetButtonHighlight(b, ch->CanBuyNextCardSlot());
                }
                break;
            }
            case 3: {
                if (Vek::GUIButton* b = slot[1]) {
                    const u32 a = ch->CountAffordableVariantUpgrades();
                    SetLabelText(b, Vek::FormatText(Text(VekString("npc_button2_3_with_num")).c_str(), 1,
                                                    std::to_string(a).c_str()));
                    // The number in the label is written for a locked button too; the lock changes
                    // just the state and the tooltip.
                    if (locked(1)) {
                        b->m_Enabled = false;
                        SetActive(b, true);
                        m_TooltipTexts[1] = Text(VekString("npc_gypsy_upgrade_locked_tip"));
                    } else {
                        b->m_Enabled = true;
                        SetButtonHighlight(b, a > 0);
                        m_TooltipTexts[1] = Text(VekString("npc_gypsy_upgrade_tip"));
                    }
                }
                if (Vek::GUIButton* b = slot[2]) {
                    u32 upgradable = 0;
                    // One call gives both numbers: the affordable upgrades as its result and all
                    // possible ones through upgradable, which is why the label is built after it.
                    const u32 a = ch->CountAffordableLevelUpgrades(upgradable);
                    SetLabelText(b, Vek::FormatText(Text(VekString("npc_button3_3_with_num")).c_str(), 2,
                                                    std::to_string(a).c_str(), std::to_string(upgradable).c_str()));
                    b->m_Enabled = true;
                    SetButtonHighlight(b, a != 0);
                    m_TooltipTexts[2] = Text(VekString("npc_gypsy_charge_tip"));
                }
                if (Vek::GUIButton* b = slot[3]) {
                    b->m_Enabled = !locked(3);
                    if (locked(3)) SetActive(b, true);
                    m_TooltipTexts[3] = Text(VekString(locked(3) ? "npc_gypsy_fuse_locked_tip" : "npc_gypsy_fuse_tip"));
                }
                if (Vek::GUIButton* b = slot[4]) {
                    b->m_Enabled = !locked(4);
                    if (locked(4))
                        SetActive(b, true);
                    else
                        SetButtonHighlight(b, ch->CheckUpgradeCounters());
                    m_TooltipTexts[4] = Text(VekString(locked(4) ? "npc_gypsy_sell_locked_tip" : "npc_gypsy_sell_tip"));
                }
                break;
            }
            default: break;
        }
    for (s32 i = 0; i < kSlots; ++i) {
        if (Vek::GUIWidget* lock = m_LockSprites[i].Get(); lock && slot[i])
            lock->m_Position = {slot[i]->m_Position.m_X + 48, slot[i]->m_Position.m_Y + 26, lock->m_Position.m_Z};
    }
}

// ---- purchases ----------------------------------------------------------------------------------

void KryGUINPCFrame::BuyHeal() {
    // Refreshes page 0 directly, because the heal and mana buttons exist on person 0's page alone.
    // A refused purchase leaves the page as it is.
    if (KryBuyHeal(Hero())) RefreshPage(0);
}

void KryGUINPCFrame::BuyMana() {
    if (KryBuyMana(Hero())) RefreshPage(0);
}

void KryGUINPCFrame::ChargeDeathRage() {
    if (!KryChargeDeathRage(Hero())) return;
    // The lower bar shows the charge as well and is told through its hook, after the purchase has
    // succeeded.
    if (auto play = KryGetGameHooks().m_LowerBarDeathRageCharge) play();
    RefreshPage(m_CurrentPage);
}

void KryGUINPCFrame::BuyGoldenKey() {
    if (!KryBuyGoldenKey(Hero())) return;
    RefreshPage(m_CurrentPage);
    // The crosscut's quests are paid in keys.
    if (auto rebuild = KryGetGameHooks().m_CrosscutRebuild) rebuild();
}

void KryGUINPCFrame::UnlockNextCardSlot() {
    // The purchase itself is made by the confirm frame's function; the page then shows the next
    // slot's price and state.
    if (!KryGUIConfirmUnlockFrame::UnlockNextCardSlot()) return;
    RefreshPage(m_CurrentPage);
}

// ---- opening ------------------------------------------------------------------------------------

void KryOpenNpcWindow(s32 npc, s32 mode, bool moveCamera) {
    // At most one window is used: if one exists, it turns to the person with the animation and no
    // second one is created.
    if (KryGUINPCFrame* open = KryGUINPCFrame::Get()) {
        open->SelectNPC(npc, mode, moveCamera, true);
        return;
    }
    auto layerOf = KryGetGameHooks().m_HudLayer;
    Vek::AppObject* layer = layerOf ? layerOf() : nullptr;
    if (!layer) {
        Vek::Log(Vek::kLogError, "KryOpenNPCWindow -> no GUI layer: the window of person %d does not open", npc);
        return;
    }
    const bool cardsOpen =
        Vek::Class::FindClassQuietly("KryGUICardsFrame") && KryFindInApp("KryGUICardsFrame") != nullptr;
    // With the cards window open, the NPC window starts on the left side, otherwise on the right.
    Vek::RefPtr<KryGUINPCFrame> window(new KryGUINPCFrame(VekString("NPC"), cardsOpen));
    // Applied without animation and before the window joins the layer, so its first frame already
    // has a page. The local reference keeps the window alive until the layer holds it.
    window->SelectNPC(npc, mode, moveCamera, false);
    window->SetTitle(window->GetCurrentPage(), window->GetMode(), -1);
    layer->InsertObject(window.Get(), 0, 1);
    Vek::Log(Vek::kLogInfo, "KryOpenNPCWindow -> the window of person %d opens", npc);
}
