/*
 * Runs the HUD as one layer object: windows and bars live in one group, cards in flight in
 * another, and Update steps them while Render draws them. The Open and Close methods make windows
 * from class names, fix their stacking and mostly end in UpdateLayout, which recomputes the
 * outline of the view left free by the cards and stats windows. Insert position 0 is the front of
 * the group, and drawing goes back to front, so the object brought to the front last covers the
 * others. The dragged card, the subtitles, the gold spill and the fades are set by short calls and
 * then carried on frame by frame.
 */
#include "game/hud/kry_gui_layer.h"

#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_frame.h"
#include "engine/platform/input/pad_emulator.h"
#include "engine/platform/media/subtitles.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_empty_game_scene.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/widget/kry_card_screens.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/gui/cards/kry_card_downgrade_select_frame.h"
#include "game/gui/look/kry_gui_drawer_base.h"
#include "game/gui/widgets/kry_gui_game_progress_bar.h"
#include "game/hud/kry_boss_bar.h"
#include "game/hud/kry_death_screen.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "game/hud/kry_gui_notifications.h"
#include "game/hud/kry_gui_special_arrows.h"
#include "game/hud/kry_health_ball.h"
#include "game/hud/kry_hud_windows.h"
#include "game/hud/kry_in_game_menu.h"
#include "game/hud/kry_level_up_frame.h"
#include "game/hud/kry_mana_ball.h"
#include "game/spells/kry_golden_shower.h"
#include "launcher/core/lum_app.h"

#include <cstdlib>
#include "launcher/core/lum_front_end.h"
#include "launcher/core/lum_profile.h"

#include <algorithm>
#include <cmath>

using namespace KryHud;

namespace {

void RegisterLayerProps(Vek::CppClass* c) {
    using L = KryGUILayer;
    // These group numbers are the ones the constructor binds with SetGroup, so both places have to
    // change together.
    c->AddGroupProperty(new Vek::GroupProperty("Objects", 0, L::kGroupObjects, Vek::AppObject::StaticGetClass()));
    c->AddGroupProperty(new Vek::GroupProperty("Notifications", 0, L::kGroupNotifications,
                                               KryCardWidget::StaticGetClass()));
    c->AddGroupProperty(new Vek::GroupProperty("FlyObjects", 0, L::kGroupFly, KryCardWidget::StaticGetClass()));
    c->AddValueProperty(new Vek::MemberProp<f32>("streak width", Vek::MemberOffset(&L::m_StreakWidth)));
    c->AddValueProperty(new Vek::MemberProp<f32>("spring stiffness", Vek::MemberOffset(&L::m_SpringStiffness)));
    c->AddValueProperty(new Vek::MemberProp<f32>("spring damping", Vek::MemberOffset(&L::m_SpringDamping)));
    c->AddFunctionProperty(new Vek::FunctionProperty<L>("Toggle Top Bar", &L::ToggleTopBarProp));
    c->AddValueProperty(
        Vek::MakeGetSetProp<&L::GetCountersRightLimit, &L::SetCountersRightLimit>("Counters\\Level Awards Bar offset"));
}

constexpr u32 kActionPrimary = 0, kActionMenu = 26;

// Without a game object this answers false, so callers may test keys at any time and simply see
// nothing pressed.
bool ActionPressed(u32 action) {
    KryvaneGame* game = Game();
    return game && game->IsActionPressed(action);
}

bool AnyExists(std::initializer_list<const char*> classes) {
    for (const char* c : classes)
        if (KryHudWindows::Find(c)) return true;
    return false;
}

// A frame that is disappearing counts as closed, so UpdateLayout gives its room back while it is
// still a member of the group.
bool FrameIsOpen(Vek::GUIFrame* f) { return f && f->m_State != Vek::kFrameDisappearing; }

// The character select screen has its own way back: no menu button over it.
bool SelectScreenUp() { return KryHudWindows::Find(KryHudWindows::kSelectScreenCharFrame) != nullptr; }

// Creates a frame of a registered class with the name; null when the class
// is not there.
Vek::RefPtr<Vek::Object> CreateByClass(const char* className, const char* name) {
    Vek::RefPtr<Vek::Object> made;
    if (Vek::Class* cls = LumFindClass(className)) made = Vek::VekCast<Vek::Object>(cls->CreateObject(VekString(name)));
    return made;
}

}  // namespace

VEK_IMPLEMENT_CLASS(KryGUILayer, "KryGUILayer",
                    Vek::ClassSpec<KryGUILayer>().ByName().Props(&RegisterLayerProps).Base<Vek::AppObject>())

KryGUILayer::KryGUILayer(const VekString& name) : Vek::AppObject(name) {
    // The developer's sprite-effect load test.
    if (const char* stress = std::getenv("KRY_DEV_STRESS"); stress && stress[0] == '1' && !stress[1])
        if (LumApp* app = LumApp::Get())
            if (Vek::RefPtr<Vek::Object> generator = CreateByClass("TestGenerator", "TestGenerator")) {
                app->InsertObject(generator.Get(), VEK_GROUP_DEFAULT, 1);
                Vek::Log(Vek::kLogInfo, "KryGUILayer -> the sprite-effect load test runs");
            }
    // The groups are sized and bound first, because the InsertObject calls below need them in
    // place.
    SetGroupCount(3);
    SetGroup(kGroupObjects, &m_Objects);
    SetGroup(kGroupNotifications, &m_NewCards);
    SetGroup(kGroupFly, &m_FlyObjects);
    // The fly group holds references, since a flying copy may have no owner besides this layer.
    m_FlyObjects.m_Flags = Vek::kGroupHoldsRefs;
    m_Counters.Init(this);
    // Each at the front: the progress bar ends up behind the others.
    InsertObject(Vek::RefPtr<Vek::Object>(new KryGUIGameProgressBar("Progress Bar", 0, false)).Get(), kGroupObjects, 0);
    InsertObject(Vek::RefPtr<Vek::Object>(new KryGUINotifications("Game Notifications")).Get(), kGroupObjects, 0);
    InsertObject(Vek::RefPtr<Vek::Object>(new KryGUILowerBar("Lower Bar", false)).Get(), kGroupObjects, 0);
    InsertObject(Vek::RefPtr<Vek::Object>(new KryGuiSpecialArrows("Equipped Missiles")).Get(), kGroupObjects, 0);
    // The prize cauldron on the right edge, behind the windows that open later.
    if (Vek::RefPtr<Vek::Object> cauldron = CreateByClass(KryHudWindows::kCauldronMgr, "cauldron_mgr"))
        InsertObject(cauldron.Get(), kGroupObjects, 0);
    m_Texture = LoadTexture("textures\\gui_kry.tex");
    m_Font = LoadFont("fonts\\fontinsc28pt.vek_fnt");
    // Fully extended matches the town mode set below, so the first frames show no fade from the
    // level look.
    m_ExtendedFade = 1.0f;
    m_MenuGlow = 0;
    m_TownMode = true;
    m_Aspect = ScreenH() > 0 ? ScreenW() / ScreenH() : 0;
    // Starts below zero to delay the counters: Update adds the frame time outside town mode, so
    // they begin to show after one second and are at full strength after two.
    m_CounterFade = -1.0f;
    m_TopBarVisible = true;
    m_TopBarFade = 1.0f;
    // The longest outline, with neither window open, has 10 points, so UpdateLayout does not have
    // to grow the vector.
    m_Outline.reserve(12);
    // Comes after the lower bar is made, because the outline is measured from the bar's cover
    // edge.
    UpdateLayout();
    m_StairsGlow.Load("effects\\stairs_marker_glow_fx.vek", false);
    // Starts from the device in use now, so that Update announces later changes and not the
    // initial state.
    s_PadNotice = PadDrives();
}

KryGUILayer::~KryGUILayer() {
    // Subtitles and card pointers are let go before the groups, so the layer no longer refers to a
    // card while its members are released.
    m_Subtitles.reset();
    m_DraggedCard = nullptr;
    m_HeldCard.Reset(nullptr);
    ReleaseGroups(true);
}

// The first match in group order wins, and an object of a derived class counts as a match. An
// unregistered class name gives null, just like a missing child.
Vek::Object* KryGUILayer::FindChild(const char* className) const {
    Vek::Class* cls = KryHud::ClassOf(className);
    if (!cls) return nullptr;
    for (Vek::AppObject* o : m_Objects.Members())
        if (o->GetClass()->IsKindOf(cls)) return o;
    return nullptr;
}

void KryGUILayer::ToFront(Vek::Object* obj) {
    if (!obj) return;
    // The group may hold the last reference, so this one keeps the object alive between the
    // removal and the insertion.
    Vek::RefPtr<Vek::Object> hold(obj);
    RemoveObject(obj, VEK_GROUP_MULTIPLE);
    InsertObject(obj, kGroupObjects, 0);
}

// Works like ToFront but inserts at the other end. Of several calls in a row, the last one leaves
// its object furthest back.
void KryGUILayer::ToBack(Vek::Object* obj) {
    if (!obj) return;
    Vek::RefPtr<Vek::Object> hold(obj);
    RemoveObject(obj, VEK_GROUP_MULTIPLE);
    InsertObject(obj, kGroupObjects, 1);
}

bool KryGUILayer::IsViewerInfluenceOn() { return ChatBotExists(); }

bool KryGUILayer::ToggleTopBar() {
    m_TopBarVisible = !m_TopBarVisible;
    return m_TopBarVisible;
}

// The caller must pass eight readable floats, as the array size in the parameter is not enforced.
// They are copied, so the array need not outlive the call. Starting again during a spill sets the
// count back to 60 instead of adding to what was left.
void KryGUILayer::StartGoldSpill(f32 x, f32 y, const f32 pairs[8]) {
    m_SpillOrigin = Vek::Point2D_f32(x, y);
    std::copy(pairs, pairs + 8, m_SpillPairs);
    m_SpillCoins = 60;
    m_SpillActive = true;
    m_SpillTimer = 0;
}

void KryGUILayer::GetKeyCounterPos(f32& x, f32& y) {
    // Update leaves the counters alone in town mode and during their delay, so they are synced
    // here before a position is read.
    m_Counters.SyncTargets(true);
    x = KryGUICounters::GetX0() + 20 + m_Counters.m_Position[1].m_X;
    y = m_Counters.m_Position[1].m_Y + 27;
}

// ---- windows --------------------------------------------------------------------------------

void KryGUILayer::OpenInGameMenu() {
    // There is at most one in-game menu, and none opens over the death screen.
    if (KryGuiDeathScreen::Get() || KryInGameMenu::Get()) return;
    LumApp* app = LumApp::Get();
    if (!app) return;
    Vek::RefPtr<KryInGameMenu> menu(new KryInGameMenu("In-Game Menu"));
    // The menu goes into the application's group and not into this layer's, so CloseFrames does
    // not reach it.
    app->InsertObject(menu.Get(), VEK_GROUP_DEFAULT, 0);
    if (!app->m_FeedbackButton.Get()) app->CreateFeedbackButton();
    if (auto nudge = LumGetFrontEndHooks().m_NudgeFeedback) nudge(2.0f);
    if (KryDungeon* level = KryDungeon::Get()) level->ClearPadSelection();
    Vek::Root::Get()->Log(Vek::kLogInfo, "KryGUILayer -> the in-game menu opens");
}

// Cards and stats may be open side by side, but not next to an NPC window, so the stats window is
// closed first in that case. With the cards window already open, the call just restores the
// stacking and the outline.
void KryGUILayer::OpenCardsFrame() {
    if (Vek::GUIFrame* levelUp = KryHudWindows::LevelUpWindow()) levelUp->Close(false);
    if (!KryHudWindows::CardsWindow()) {
        if (KryHudWindows::NpcWindow())
            if (Vek::GUIFrame* stats = KryHudWindows::StatsWindow()) {
                stats->Close(false);
                UpdateLayout();
            }
        if (Vek::RefPtr<Vek::Object> cards = CreateByClass(KryHudWindows::kCardsFrame, "Cards")) {
            InsertObject(cards.Get(), kGroupObjects, 0);
            // The new window went in at the front, so the lower bar is raised over it again.
            ToFront(KryGUILowerBar::Get());
        }
    }
    if (auto side = KryGetCardScreenHooks().m_NpcWindowRightSide) side(false);
    // Raised after the lower bar, so notifications end up above both the bar and the window.
    ToFront(KryGUINotifications::Get());
    ToBack(KryGUIBossBarMgr::Get());
    UpdateLayout();
}

void KryGUILayer::CloseCardsFrame(bool instant) {
    if (Vek::GUIFrame* cards = KryHudWindows::CardsWindow()) {
        // An instant close releases the window at once and calls the closed hook from here. The
        // other path merely asks the frame to close, and this method does not call the hook for
        // it.
        if (instant) {
            KryHudWindows::Release(cards);
            if (auto closed = KryGetCardScreenHooks().m_CardsWindowClosed) closed();
        } else {
            cards->Close(false);
        }
    }
    UpdateLayout();
}

// Mirrors OpenCardsFrame: next to an NPC window, the cards window has to make way for the stats.
void KryGUILayer::OpenStatsFrame() {
    if (Vek::GUIFrame* levelUp = KryHudWindows::LevelUpWindow()) levelUp->Close(false);
    if (KryHudWindows::NpcWindow())
        if (Vek::GUIFrame* cards = KryHudWindows::CardsWindow()) {
            cards->Close(false);
            UpdateLayout();
        }
    if (!KryHudWindows::StatsWindow())
        if (Vek::RefPtr<Vek::Object> stats = CreateByClass(KryHudWindows::kStatsFrame, "Stats")) {
            InsertObject(stats.Get(), kGroupObjects, 1);
            ToFront(KryGUILowerBar::Get());
            // The stats went in at the back, so the NPC window is sent behind them now, and the
            // boss bar behind both further down. From the back the order becomes boss bar, NPC
            // window, stats.
            if (Vek::GUIFrame* npc = KryHudWindows::NpcWindow()) ToBack(npc);
        }
    ToFront(KryGUINotifications::Get());
    ToBack(KryGUIBossBarMgr::Get());
    UpdateLayout();
}

void KryGUILayer::OpenLevelUpFrame() {
    // All refusals come before the first Close, so a refused call leaves the open windows as they
    // were. An NPC window alone does not refuse; it does so together with the cauldron controls.
    if (KryHudWindows::Find(KryHudWindows::kCauldronControls) && KryHudWindows::NpcWindow()) return;
    if (KryHudWindows::LevelUpWindow()) return;
    // Any openness above zero refuses, so a map still sliding open or shut counts as open.
    if (KryDungeon* level = KryDungeon::Get(); level && level->m_Automap.m_Open > 0) return;
    CloseCardsFrame(false);
    if (Vek::GUIFrame* stats = KryHudWindows::StatsWindow()) {
        stats->Close(false);
        UpdateLayout();
    }
    // No new UpdateLayout is needed after this, because the outline does not depend on the NPC
    // window.
    if (Vek::GUIFrame* npc = KryHudWindows::NpcWindow()) npc->Close(false);
    Vek::RefPtr<KryGUILevelUpFrame> frame(new KryGUILevelUpFrame("Level Up"));
    InsertObject(frame.Get(), kGroupObjects, 0);
    ToFront(KryGUILowerBar::Get());
    Vek::Root::Get()->Log(Vek::kLogInfo, "KryGUILayer -> the level-up window opens");
}

void KryGUILayer::OpenHallOfFame(s32 tab) {
    KryGUILayer* layer = Get();
    if (!layer) return;
    Vek::RefPtr<Vek::Object> hof = CreateByClass("KrySelScreenHallOfFame", "Hall of Fame");
    Vek::RefPtr<Vek::Object> filter = CreateByClass("KrySelScreenHallOfFameFilterFrame", "HoF Filter");
    if (hof) layer->InsertObject(hof.Get(), kGroupObjects, 0);
    if (filter) layer->InsertObject(filter.Get(), kGroupObjects, 0);
    if (filter) {
        // The tab travels as a notification number, so tab 2 is sent as 202. It is sent last, when
        // both windows have been put into the layer.
        Vek::GUINotifyEvent event(200 + tab, nullptr);
        filter->OnEvent(event);
    }
}

void KryGUILayer::CloseFrames(bool keepNpcWindow) {
    // Frames are collected with references before any is closed, since closing may change the
    // group being walked or drop a frame. Frames without a positive width and height are not
    // collected and stay as they are.
    std::vector<Vek::RefPtr<Vek::GUIFrame>> frames;
    for (Vek::AppObject* o : m_Objects.Members())
        if (auto* f = Vek::VekCast<Vek::GUIFrame>(o); f && f->m_Size.m_X > 0 && f->m_Size.m_Y > 0) frames.emplace_back(f);
    Vek::GUIFrame* npc = KryHudWindows::NpcWindow();
    for (const auto& f : frames) {
        if (keepNpcWindow && f.Get() == npc) continue;
        f->Close(false);
    }
    UpdateLayout();
}

// Null lets go of the card. The downgrade selection is told in that case too, so it does not go on
// with a card no longer held, while the drawer hears of real cards only.
void KryGUILayer::SetHeldCard(KryCardWidget* widget) {
    m_HeldCard.Reset(widget);
    // The downgrade selection shows the price of the card held.
    if (KryCardDowngradeSelectFrame* select = KryCardDowngradeSelectFrame::Get()) select->SetSelectedCard(widget);
    if (widget)
        if (Vek::IGUIDrawer* d = Drawer()) d->OnGuiEvent(widget, nullptr, 0, 0, 0, 27);
}

// Null ends the drag. From here on Update moves the card, Render draws it over the windows, and
// the mouse wheel is held at zero until the drag ends.
void KryGUILayer::SetDraggedCard(KryCardWidget* widget) {
    m_DraggedCard = widget;
    if (widget)
        if (Vek::IGUIDrawer* d = Drawer()) d->OnGuiEvent(widget, nullptr, 0, 0, 0, 26);
}

KryCardWidget* KryGUILayer::GetHeldCard() const { return m_HeldCard.Get(); }

void KryGUILayer::PlaySubtitles(const char* name) {
    const KryDungeon* level = KryDungeon::Get();
    // Returns before the reset below, so subtitles that are already running go on.
    if (level && level->m_SkipTimer >= 5.0f) return;
    m_Subtitles.reset();
    // A null or empty name therefore just stops the current subtitles.
    if (!name || !*name) return;
    auto subtitles = std::make_unique<Vek::VekSubtitles>();
    subtitles->m_BottomMargin = 100;
    subtitles->m_AutomaticLayout = 0;
    subtitles->UpdateLayout();
    // A file that loads but has no lines counts as a failure. The earlier subtitles are gone by
    // then, so nothing is shown.
    if (!subtitles->Load(VekString(name)) || subtitles->m_Lines.empty()) {
        Vek::Log(Vek::kLogError, "Subtitles init failed with core: %s", name);
        return;
    }
    // Started before being handed over, because Update drops subtitles that are not running.
    subtitles->Start();
    m_Subtitles = std::move(subtitles);
}

void KryGUILayer::StopSubtitles() { m_Subtitles.reset(); }

void KryGUILayer::ShowSkipHint() {
    // The time counts down from 3: fade-in above 2, full from 2 to 1, fade-out below 1. A new
    // request must not make the text jump, so a fade-out at 0.4 turns into a fade-in at 2.6, where
    // Render computes the same strength (3 - 2.6 = 0.4). During the full stretch it restarts at 2,
    // and during a fade-in it changes nothing.
    const f32 t = m_SkipHintTime;
    if (t <= 0)
        m_SkipHintTime = 3.0f;
    else if (t < 1)
        m_SkipHintTime = 3.0f - t;
    else if (t <= 2)
        m_SkipHintTime = 2.0f;
}

bool KryGUILayer::OnEvent(Vek::Event& event) {
    // Only screen changes are passed down. Every other event is answered with true and goes no
    // further.
    if (event.Is(Vek::ScreenChangedEvent::Kind)) {
        // Works on a copy that holds references, as a handler may add or remove members while the
        // loop runs.
        std::vector<Vek::RefPtr<Vek::AppObject>> held(m_Objects.Members().begin(), m_Objects.Members().end());
        for (const auto& o : held) o->OnEvent(event);
    }
    return true;
}

// ---- the view outline -----------------------------------------------------------------------

void KryGUILayer::UpdateLayout() {
    // The points run clockwise on the screen from the top left. With both windows open no branch
    // below applies, and the outline stays empty.
    m_Outline.clear();
    const bool cards = FrameIsOpen(KryHudWindows::CardsWindow());
    const bool stats = FrameIsOpen(KryHudWindows::StatsWindow());
    const f32 W = ScreenW(), H = ScreenH();
    KryGUILowerBar* bar = KryGUILowerBar::Get();
    const f32 L = std::trunc(bar ? bar->m_CoverEdge : W);
    const f32 m = KryGUIManaBall::Get() ? KryGUIManaBall::Get()->GetAnchor().m_X : W - 225;
    const f32 h = KryGUIHealthBall::Get() ? KryGUIHealthBall::Get()->GetOrbCentre().m_X : 226;
    auto add = [&](f32 x, f32 y) { m_Outline.push_back({x, y}); };
    if (!cards && !stats) {
        add(50, 80), add(W - 50, 80), add(W - 50, H - 250), add(m - 50, H - 250), add(m - 100, H - 200);
        add(L + 60, H - 200), add(L - 40, H - 230), add(h + 100, H - 230), add(h + 50, H - 250), add(50, H - 250);
    } else if (stats && !cards) {
        Vek::GUIFrame* s = KryHudWindows::StatsWindow();
        // The left edge moves past the stats window: a width of 600 gives 700. If the bar's edge
        // lies at 900, the lower side still steps at 960 and 860. If it lies at 500, that step
        // would fall behind the window, so the side runs straight to 700.
        const f32 X = s->m_Size.m_X + 100;
        add(X, 80), add(W - 50, 80), add(W - 50, H - 250), add(m - 50, H - 250), add(m - 100, H - 200);
        if (L > X)
            add(L + 60, H - 200), add(L - 40, H - 230), add(X, H - 230);
        else
            add(X, H - 200);
    } else if (cards && !stats) {
        Vek::GUIFrame* c = KryHudWindows::CardsWindow();
        // The right edge keeps 50 on both sides of the cards window: a screen of 1920 and a window
        // of 600 give 1220. The mana ball's step is then left out.
        const f32 X = W - 50 - (c->m_Size.m_X + 50);
        add(50, 80), add(X, 80), add(X, H - 230), add(h + 100, H - 230), add(h + 50, H - 250), add(50, H - 250);
    }
}

// ---- the frame -----------------------------------------------------------------------------

bool KryGUILayer::Update(VekTime dt) {
    // Holds the layer for the whole call, in case something updated below removes it from its
    // owner.
    Vek::RefPtr<KryGUILayer> self(this);
    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& in = root->GetInput();
    // 2. Timed messages.
    for (TimedMessage& m : m_TimedMessages) m.m_Remaining -= dt;
    m_TimedMessages.erase(std::remove_if(m_TimedMessages.begin(), m_TimedMessages.end(),
                                         [](const TimedMessage& m) { return m.m_Remaining < 0; }),
                          m_TimedMessages.end());
    if (m_Subtitles) {
        m_Subtitles->Update(dt);
        if (!m_Subtitles->m_Running) m_Subtitles.reset();
    }
    // 4. The automap.
    KryDungeon* level = KryDungeon::Get();
    if (level) {
        const f32 before = level->m_Automap.m_Open;
        level->m_Automap.Update(dt, level);
        // Looks at the map before and after its update, so input is also blocked in the frame
        // where it starts to open and the one where it finishes closing.
        if (before > 0 || level->m_Automap.m_Open > 0) in.BlockForFrame();
    }
    // 5. The in-game menu key.
    const Vek::VekController* pad = in.m_ActiveController;
    const bool menuKey = ActionPressed(kActionMenu) || (pad && !in.m_InputBlocked && pad->IsButtonPressed(Vek::kPadStart));
    // The fallback scene without a level leaves on Escape, and a save question waits for its answer.
    KryvaneGame* game = Game();
    const bool escapeIsTaken = KryEmptyGameScene::IsShown() || (game && game->IsSavePromptOpen());
    // Comes after the automap step, whose input block keeps the menu key from opening the menu
    // over the map.
    if (menuKey && !escapeIsTaken && !in.m_InputBlocked && !KryInGameMenu::Get() && !KryHudWindows::LevelUpWindow() &&
        !AnyExists({KryHudWindows::kSelectScreenCharFrame, KryHudWindows::kStatsFrame, KryHudWindows::kCardsFrame,
                    KryHudWindows::kNpcFrame, KryHudWindows::kClassUnlockMessage, KryHudWindows::kQuestMasterFrame,
                    KryHudWindows::kGameCloseConfirm, KryHudWindows::kIdentifySequence,
                    KryHudWindows::kCardDiscoFrame, KryHudWindows::kControlsFrame, KryHudWindows::kSummaryFrame,
                    KryHudWindows::kGameBotOptions}))
        OpenInGameMenu();
    // 6. The test profile's gold (the profile asked only on the keys: asking
    // makes the save area when there is none).
    LumProfile* profile = in.IsKeyDown(0x12) && in.IsKeyPressed(0x47) ? LumProfile::GetCurrent() : nullptr;
    if (profile && LumIsTestProfileName(profile->m_Name))
        if (KryCharacter* ch = Character()) {
            ch->AddGold(1000);
            ch->m_CollectedAdjGold += 1000;
            ch->m_CollectedTotalGold += 1000;
        }
    // 7. The top bar's fade.
    m_TopBarFade = m_TopBarVisible ? Rise(m_TopBarFade, 4, dt) : Fall(m_TopBarFade, 4, dt);
    // 9. The golden-shower coins and the gold spill's.
    if (m_SpillActive) {
        KryEmitFlyingCoins(dt, m_SpillTimer, m_SpillCoins, level ? level->m_DungeonTexture.Get() : nullptr,
                           m_SpillOrigin.m_X, m_SpillOrigin.m_Y, m_SpillPairs, &KryHudTakeFlyingCoin);
        // The spill ends once its coin count is used up.
        m_SpillActive = m_SpillCoins > 0;
    }
    m_Coins.Update(dt);
    // 10. The screen's proportions.
    const f32 aspect = ScreenH() > 0 ? ScreenW() / ScreenH() : 0;
    // Compares proportions, not sizes: going from 1920 x 1080 to 1280 x 720 gives the same ratio
    // and skips this relayout.
    if (aspect != m_Aspect) {
        if (KryGUIGameProgressBar* bar = KryGUIGameProgressBar::Get()) bar->Relayout();
        if (KryGUINotifications* n = KryGUINotifications::Get()) n->UpdateLayout();
        m_Aspect = aspect;
        UpdateLayout();
    }
    // 11. The menu button and group 0.
    const bool modal = KryHudWindows::NpcWindow() || KryHudWindows::LevelUpWindow() ||
                       AnyExists({KryHudWindows::kStunLayer, KryHudWindows::kQuestMasterFrame,
                                  KryHudWindows::kGameCloseConfirm});
    auto menuStep = [&] {
        // An open map has blocked input for this frame. The block is lifted for the menu button
        // alone, so it still works over the map, and is put back for everything that follows.
        const u8 saved = in.m_InputBlocked;
        if (level && level->m_Automap.m_Open > 0) in.m_InputBlocked = 0;
        UpdateMenuButton(dt);
        in.m_InputBlocked = saved;
    };
    // With a modal window up the button is stepped before the objects, otherwise after them. It
    // must be stepped once a frame either way, or its fade and glow would run at the wrong speed.
    if (modal) menuStep();
    const bool result = m_Objects.Update(dt);
    if (!modal) menuStep();
    // 12. Fly objects: each flies on and leaves the group once landed; the
    // dragged card follows the cursor.
    {
        // A separate list, because RemoveObject below changes the group.
        std::vector<Vek::RefPtr<KryCardWidget>> flying;
        for (Vek::AppObject* o : m_FlyObjects.Members())
            if (auto* w = Vek::VekCast<KryCardWidget>(o)) flying.emplace_back(w);
        for (const auto& w : flying) {
            // A copy only the layer holds; the widgets of frames and the bar fly in their owners' update.
            if (w->m_FlyingCopy) w->UpdateAt(dt, 0, 0, 0);
            // A card whose flight was called off leaves too, not just one that landed.
            if (w->m_FlightProgress >= 1.0f || !w->m_Flying) RemoveObject(w.Get(), VEK_GROUP_MULTIPLE);
        }
    }
    // The local reference keeps the card alive if its update ends the drag and clears
    // m_DraggedCard.
    if (Vek::RefPtr<KryCardWidget> dragged = m_DraggedCard) dragged->UpdateHeld(dt);
    // 14. Counters.
    if (!m_TownMode) {
        m_CounterFade = std::min(1.0f, m_CounterFade + dt);
        if (m_CounterFade > 0) m_Counters.Update(dt);
    }
    // 15. The stairs marker.
    const bool overStairs = UpdateStairsMarker(dt, level);
    // 16. The scroll guard.
    if (m_DraggedCard) in.m_WheelDelta = 0;
    // 17. The cursor.
    if (LumApp* app = LumApp::Get()) {
        KryGUIHealthBall* health = KryGUIHealthBall::Get();
        // The first match wins: stairs, then a dragged card, then the progress bar being dragged.
        // The last case leaves the cursor alone over the health ball or outside a level, so a
        // cursor set elsewhere is kept.
        if (overStairs)
            app->SetCursor(105);
        else if (m_DraggedCard)
            app->SetCursor(104);
        else if (KryGUIGameProgressBar* bar = KryGUIGameProgressBar::Get(); bar && bar->m_Dragging)
            app->SetCursor(249);
        else if (!(health && health->m_Hover) && KryDungeon::Get())
            app->SetCursor(102);
    }
    // 18. The input-device notice, at most once a second.
    if (s_PadNoticeCountdown > -1) s_PadNoticeCountdown -= dt;
    // A change starts a one-second wait. If the player switches to the pad and back within it, the
    // state equals the one last announced and no second notice appears.
    if (s_PadNoticeCountdown < 0) {
        const bool pad = in.m_PadInput && in.m_PadCursorCounter >= 0;
        if (pad != s_PadNotice) {
            s_PadNotice = pad;
            s_PadNoticeCountdown = 1.0f;
            if (KryGUINotifications* n = KryGUINotifications::Get()) n->AddControllerChangedNotification(pad ? 1 : 0);
        }
    }
    return result;
}

bool KryGUILayer::Render(VekTime dt) {
    const f32 W = ScreenW();
    KryGUILowerBar* bar = KryGUILowerBar::Get();
    KryDungeon* level = KryDungeon::Get();
    BlendAlpha();
    // 1. The screen overlays.
    if (bar) {
        if (bar->m_FrozenLevel > 0) bar->DrawFreezeOverlay();
        bar->DrawScreenVignette();
    }
    // 2. The top band.
    const f32 f = (1 - m_ExtendedFade) * m_TopBarFade;
    if (f > 0) {
        // The chill level tints the band: at 0 it is black with alpha 128, at 1 it is a dark blue
        // (0, 32, 64) with alpha 228, both at full fade. The lower corners use the same colour
        // with alpha 0.
        const f32 k = bar ? bar->m_ChillLevel : 0.0f;
        // Clamped so that the alpha fits the top byte of the colour.
        const u32 a = u32(std::clamp((128 + 100 * k) * f, 0.0f, 255.0f));
        const u32 top = (a << 24) | (u32(32 * k) << 8) | u32(64 * k);
        Vek::Graphics::SetTexture(nullptr);
        Vek::Graphics::DrawRectGradient(0, 0, W, 70, 0, top, top, top & 0xFFFFFF, top & 0xFFFFFF);
    }
    KryGUIDrawerBase::ReleaseIdleTransitionTarget();
    // 3. The level's own HUD parts: dialogue subtitles, the clear icon and prizes.
    if (level) {
        level->RenderHudOverlay();
        KryDungeonBase::RenderDialogSubtitles();
    }
    if (auto town = KryGetGameHooks().m_DrawTownOverlay) town();
    if (m_Subtitles && m_Subtitles->m_Running) m_Subtitles->Render();
    // 4. The stairs marker.
    DrawStairsMarker();
    // 5. Group 0 back to front.
    Vek::RenderMembers(m_Objects.Members(), dt, true);
    // 6. Fly objects, 7. the dragged card.
    for (size_t i = m_FlyObjects.Members().size(); i-- > 0;)
        if (auto* w = Vek::VekCast<KryCardWidget>(m_FlyObjects.Members()[i])) w->DrawFlyingCard(1.0f);
    if (m_DraggedCard) m_DraggedCard->DrawHeldCard(1.0f);
    // 9. The golden-shower coins.
    m_Coins.Render();
    // 10. The automap.
    if (level && level->m_Automap.m_Open > 0) level->m_Automap.Render(dt, level);
    // 11. Counters.
    if (!m_TownMode && m_CounterFade > 0) m_Counters.Draw(m_TopBarFade * m_CounterFade);
    // 12. The menu button and the clock.
    DrawMenuButtonAndClock();
    // 13. The skip hint.
    if (m_SkipHintTime > 0) {
        const f32 T = m_SkipHintTime;
        const f32 q = T < 1 ? InOutQuad(T) : T <= 2 ? 1.0f : InOutQuad(3 - T);
        // The part above 2 runs at double speed, so the hint fades in for half a second, stays for
        // one and fades out for one. The time runs here and not in Update, so it stands still
        // while nothing is drawn.
        m_SkipHintTime -= T > 2 ? 2 * dt : dt;
        if (Vek::Font* font = DrawerFont(7)) {
            const f32 H = ScreenH();
            font->RenderTextInRectScale({W / 4, H - 120, 3 * W / 4, H - 20}, 0, 22,
                                        Text(PadDrives() ? "press_any_to_skip_anim_joy" : "press_any_to_skip_anim_kbd")
                                            .c_str(),
                                        1.2f, White(InOutQuad(q)));
        }
    }
    // 14. Timed messages.
    const f32 U = f32(UsableHeight());
    for (size_t i = 0; i < m_TimedMessages.size(); ++i) {
        // Full strength until the last quarter of a second, then a linear fade: 0.1 seconds left
        // give 0.4. Update has already removed messages below zero, so this does not turn
        // negative.
        const f32 a = std::min(1.0f, 4 * m_TimedMessages[i].m_Remaining);
        // Rows are 30 apart and 24 high. When a message expires, the ones after it move up a row.
        const f32 x = (W - 400) / 2, y = U / 2 - 100 + 30 * f32(i);
        Vek::Graphics::SetTexture(nullptr);
        Vek::Graphics::DrawRect(x, y, x + 400, y + 24, 0, (u32(128 * a) << 24) | 0x141414);
        Vek::Graphics::DrawRectFrame(x, y, x + 400, y + 24, 0, (u32(255 * a) << 24) | 0x282828);
        if (Vek::Font* font = DrawerFont(7))
            font->RenderTextInRectScale({x, y, x + 400, y + 24}, 0, 6, m_TimedMessages[i].m_Text.c_str(), 1.2f,
                                        White(a));
    }
    BlendAlpha();
    return true;
}

// ---- the menu button and the clock ------------------------------------------------------------

void KryGUILayer::UpdateMenuButton(VekTime dt) {
    // Stepped before the return below, so the fade keeps up with the mode even while the button is
    // hidden.
    m_ExtendedFade = m_TownMode ? Rise(m_ExtendedFade, 1, dt) : Fall(m_ExtendedFade, 1, dt);
    if (!m_TopBarVisible || SelectScreenUp()) return;
    Vek::Root* root = Vek::Root::Get();
    const f32 W = ScreenW();
    // Distance of the button's centre from the top and right edges: 28 in a level, 40 in town.
    // DrawMenuButtonAndClock uses the same formula, and the two must agree or the clickable square
    // would leave the picture.
    const f32 c = std::trunc(InOutQuad(m_ExtendedFade) * 12 + 28);
    KryvaneGame* game = Game();
    if (root->IsCursorInRect(W - c - 27, c - 27, W - c + 27, c + 27)) {
        m_MenuGlow = Rise(m_MenuGlow, 8, dt);
        const bool pressed = ActionPressed(kActionPrimary);
        const bool released = game && game->IsActionReleased(kActionPrimary);
        if (!m_MenuPressed && pressed) m_MenuPressed = true;
        // The menu opens on release, after a press that began over the button. The second case
        // catches a click so short that the key is already up in the frame of its press. A press
        // is reported only with a game, so the pointer is valid there.
        if (m_MenuPressed && (released || (pressed && !game->IsActionHeld(kActionPrimary)))) {
            m_MenuPressed = false;
            if (!KryInGameMenu::Get()) OpenInGameMenu();
        }
        if (pressed) root->GetInput().BlockForFrame();
    } else {
        m_MenuGlow = Fall(m_MenuGlow, 4, dt);
    }
    // Letting go outside the button cancels the click. While the key stays held the press is kept,
    // so moving off and back before the release still opens the menu.
    if (m_MenuPressed && !(game && game->IsActionHeld(kActionPrimary))) m_MenuPressed = false;
}

void KryGUILayer::DrawMenuButtonAndClock() {
    Vek::Texture* t = m_Texture.Get();
    if (!t || m_TopBarFade <= 0 || SelectScreenUp()) return;
    const f32 W = ScreenW(), T = m_TopBarFade;
    const f32 c = std::trunc(InOutQuad(m_ExtendedFade) * 12 + 28);
    // The size goes from 0.75 in a level to 1 in town. The sine is zero at a glow of 0 and of 1
    // and peaks at 0.25, so the button wobbles just while the glow is changing.
    f32 s = 0.75f + 0.25f * InOutQuad(m_ExtendedFade) + 0.05f * std::sin(2 * kPi * m_MenuGlow);
    if (m_MenuPressed) s *= 0.95f;
    // Saved after the early return and restored at the end, so both ways out leave the caller's
    // transform unchanged.
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    Vek::Graphics::ResetTransform();
    t->DrawSprite(W - c, c, 245, 0, s, s, 0, White(T));
    // The statistics figures (F11) keep below the button.
    if (LumApp* app = LumApp::Get()) app->KeepStatsOverlayBelow(c + (SpriteH(t, 245) - SpriteHotY(t, 245)) * s + 6);
    if (m_MenuGlow > 0) {
        // The sprite is drawn a second time, added on top in proportion to the glow, and normal
        // blending is restored for the clock.
        BlendAdditive();
        t->DrawSprite(W - c, c, 245, 0, s, s, 0, WithAlpha(0xCDBA92, 100.0f / 255.0f * m_MenuGlow * T));
        BlendAlpha();
    }
    KryvaneGame* game = Game();
    if (game && game->m_ShowClock && !m_TownMode && m_Font) {
        const std::time_t now = std::time(nullptr);
        char text[32];
        std::strftime(text, sizeof(text), "%X", std::localtime(&now));
        // The locale's time without the seconds.
        std::string clock(text);
        const size_t last = clock.rfind(':');
        // Cuts only when there are two colons: "14:05:37" becomes "14:05" and "02:05:37 PM"
        // becomes "02:05 PM", while "14:05" stays whole instead of losing its minutes.
        if (last != std::string::npos && last > clock.find(':')) clock.erase(last, 3);
        m_Font->RenderTextInRectScale({W - c - 200, 0, W - c - 40, 54}, 0, 5, clock.c_str(), 1.2f,
                                      WithAlpha(0xCDBA92, (1 - m_ExtendedFade) * 0.5f * T));
    }
    Vek::Graphics::SetTransform(saved);
}
