/*
 * Queues notifications and shows them when there is room. The Add methods put a widget into one of
 * three waiting lists, and Update moves it into the matching group once that kind is not paused
 * and no discovery frame is open. Achievements stack in numbered places and live in LumApp,
 * followed here through observers; game and level-up notices show one at a time and are stepped
 * and drawn here. Their shared centre, m_CurrentX, glides to the area that the cards or stats
 * window leaves free.
 */
#include "game/hud/kry_gui_notifications.h"

#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/render_state.h"
#include "engine/particles/effect_inst_obj.h"
#include "game/app/kryvane_game.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_hud_common.h"
#include "game/hud/kry_hud_windows.h"
#include "launcher/core/lum_app.h"

#include <algorithm>

using namespace KryHud;

namespace {

void RegisterQueueProps(Vek::CppClass* c) {
    using N = KryGUINotifications;
    c->AddGroupProperty(new Vek::GroupProperty("Other Stuff", 0, N::kGroupEffects, Vek::AppObject::StaticGetClass()));
    // This group holds the observers, not the widgets, so code that walks it has to go through
    // m_Widget and test it for null.
    c->AddGroupProperty(new Vek::GroupProperty("Achievements", 0, N::kGroupAchievements,
                                               KryGUIAchievNotificationObserver::StaticGetClass()));
    c->AddGroupProperty(new Vek::GroupProperty("Game Notifications", 0, N::kGroupGame,
                                               KryGUIGameNotificationWidget::StaticGetClass()));
    c->AddGroupProperty(new Vek::GroupProperty("Level Up Notifications", 0, N::kGroupLevelUp,
                                               KryGUILvlUpNotificationWidget::StaticGetClass()));
    c->AddValueProperty(Vek::MakeGetSetProp<&N::GetPauseAchievements, &N::SetPauseAchievements>("Pause Achievements"));
    c->AddValueProperty(Vek::MakeGetSetProp<&N::GetPauseGame, &N::SetPauseGame>("Pause Game Notifications"));
    c->AddValueProperty(Vek::MakeGetSetProp<&N::GetPauseLevelUp, &N::SetPauseLevelUp>("Pause Level Up Notification"));
}

bool DiscoveryFrameOpen() { return KryHudWindows::Find(KryHudWindows::kCardDiscoFrame) != nullptr; }

}  // namespace

VEK_IMPLEMENT_CLASS(KryGUINotifications, "KryGUINotifications",
                    Vek::ClassSpec<KryGUINotifications>().ByName().Props(&RegisterQueueProps).Base<Vek::AppObject>())
VEK_IMPLEMENT_CLASS(KryGUIAchievNotificationObserver, "KryGUIAchievNotificationObserver",
                    Vek::ClassSpec<KryGUIAchievNotificationObserver>().Base<Vek::Object>())

f32 KryNotifyEIQ(f32 u) { return EIQ(u); }

f32 KryNotifyBack(f32 t) { return Back(t); }

KryGUIAchievNotificationObserver::KryGUIAchievNotificationObserver(KryGUIAchievNotificationWidget* widget)
    : Vek::Object(VekString("achiev")), m_Held(widget) {
    m_Widget.Reset(widget);
}

// Dropping an observer from its group is what takes an achievement off the screen: its end pulls
// the widget out of LumApp, where UpdateAchievements put it.
KryGUIAchievNotificationObserver::~KryGUIAchievNotificationObserver() {
    if (KryGUIAchievNotificationWidget* w = m_Widget.Get()) w->RemoveFromParents();
    m_Held = nullptr;
}

KryGUINotifications::KryGUINotifications(const VekString& name) : Vek::AppObject(name) {
    SetGroupCount(4);
    SetGroup(kGroupEffects, &m_Effects);
    SetGroup(kGroupAchievements, &m_Achievements);
    SetGroup(kGroupGame, &m_Game);
    SetGroup(kGroupLevelUp, &m_LevelUps);
    m_AchievementBaseY = ScreenH() - 323;
    // All three start equal, so the first Update has no move to play unless a window is open.
    m_TargetX = m_StartX = m_CurrentX = f32(Vek::Root::Get()->GetScreenWidth() / 2);
}

KryGUINotifications::~KryGUINotifications() {
    m_PendingAchievements.clear();
    m_PendingGame.clear();
    m_PendingLevelUps.clear();
    // The groups are members and die before the base destructor runs, so the base has to release
    // them while they still exist.
    ReleaseGroups(true);
}

// With both windows open neither side is free, so the stats window gives way. This happens when a
// notice is queued, not when it appears.
void KryGUINotifications::MakeRoom() {
    if (KryHudWindows::CardsWindow() && KryHudWindows::StatsWindow()) {
        KryHudWindows::StatsWindow()->Close(false);
        if (KryGUILayer* layer = KryGUILayer::Get()) layer->UpdateLayout();
    }
}

void KryGUINotifications::AddEffect(Vek::AppObject* effect) {
    if (effect) InsertObject(effect, kGroupEffects, 1);
}

// Levels 1 to 3 pick the name at level - 1; others are dropped before the array is read. There is
// no dungeon check, unlike for level clears, gossip, monsters and level-ups.
void KryGUINotifications::AddAchievementNotification(u32 achievement, s32 level) {
    static const char* kNames[3] = {"achiev_b", "achiev_s", "achiev_g"};
    if (level < 1 || level > 3) return;
    m_PendingAchievements.emplace_back(new KryGUIAchievNotificationWidget(kNames[level - 1], 0, 0, achievement, level));
}

void KryGUINotifications::AddLevelClearNotification() {
    if (!DungeonExists()) return;
    MakeRoom();
    m_PendingGame.emplace_back(new KryGUIGameNotificationWidget("lvl_clear", 0, 0, KryGUIGameNotificationWidget::kLevelClear));
}

void KryGUINotifications::AddGossipNotification(s32 gossip) {
    if (!DungeonExists()) return;
    MakeRoom();
    Vek::Log(Vek::kLogInfo, "KryGUINotifications -> gossip %d is new", gossip);
    Vek::RefPtr<KryGUIGameNotificationWidget> w(
        new KryGUIGameNotificationWidget("new_gossip", 0, 0, KryGUIGameNotificationWidget::kGossip));
    w->SetSubject(gossip);
    m_PendingGame.push_back(w);
}

void KryGUINotifications::AddNewMonsterNotification(s32 lid) {
    if (!DungeonExists()) return;
    MakeRoom();
    Vek::RefPtr<KryGUIGameNotificationWidget> w(
        new KryGUIGameNotificationWidget("new_monster", 0, 0, KryGUIGameNotificationWidget::kMonster));
    w->SetSubject(lid);
    m_PendingGame.push_back(w);
}

void KryGUINotifications::AddDeathRageNotification() {
    MakeRoom();
    m_PendingGame.emplace_back(new KryGUIGameNotificationWidget("deathrage", 0, 0, KryGUIGameNotificationWidget::kDeathRage));
}

// Drops the game notices still waiting, so the device message comes next. One already on screen
// runs to its end first.
void KryGUINotifications::AddControllerChangedNotification(s32 device) {
    m_PendingGame.clear();
    Vek::RefPtr<KryGUIGameNotificationWidget> w(
        new KryGUIGameNotificationWidget("controller_changed", 0, 0, KryGUIGameNotificationWidget::kController));
    w->SetSubject(device);
    m_PendingGame.push_back(w);
}

void KryGUINotifications::AddLevelUpNotification(u8 level) {
    if (!DungeonExists()) return;
    MakeRoom();
    m_PendingLevelUps.emplace_back(new KryGUILvlUpNotificationWidget("lvlup", 0, 0, level));
}

void KryGUINotifications::ClearGameNotifications() {
    m_PendingGame.clear();
    // Works on a copy, because RemoveObject changes the member list during the loop. The
    // references also keep each widget alive until its turn is over.
    std::vector<Vek::RefPtr<Vek::AppObject>> shown(m_Game.Members().begin(), m_Game.Members().end());
    for (const auto& o : shown) {
        if (auto* w = Vek::VekCast<KryGUIGameNotificationWidget>(o.Get())) w->StopEffect();
        RemoveObject(o.Get(), kGroupGame);
    }
}

// Shifts the shown achievements by the change of their anchor, which keeps their places in the
// stack. When the height goes from 1080 to 1200 the base moves from 757 to 877, and a widget in
// place 1 goes from 667 to 787.
void KryGUINotifications::UpdateLayout() {
    const f32 oldX = m_AchievementX, oldY = m_AchievementBaseY;
    m_AchievementX = 33;
    m_AchievementBaseY = ScreenH() - 323;
    for (Vek::Object* o : m_Achievements.Members())
        if (auto* obs = Vek::VekCast<KryGUIAchievNotificationObserver>(o))
            if (KryGUIAchievNotificationWidget* w = obs->m_Widget.Get()) {
                Vek::Point3D_f32 p = w->GetPosition();
                w->SetPosition({p.m_X + m_AchievementX - oldX, p.m_Y + m_AchievementBaseY - oldY, p.m_Z});
            }
    for (Vek::AppObject* o : m_Game.Members())
        if (auto* w = Vek::VekCast<Vek::GUIWidget>(o)) w->SetPosition({m_CurrentX, ScreenH() - 400, 0});
    for (Vek::AppObject* o : m_LevelUps.Members())
        if (auto* w = Vek::VekCast<Vek::GUIWidget>(o)) w->SetPosition({m_CurrentX, ScreenH() - 400, 0});
}

// Waiting notices count too, so this stays true while a paused queue holds something. Effects
// don't count.
bool KryGUINotifications::HasActiveNotifications() {
    KryGUINotifications* n = Get();
    if (!n) return false;
    return n->m_Achievements.Size() || n->m_Game.Size() || n->m_LevelUps.Size() ||
           n->m_PendingAchievements.size() + n->m_PendingGame.size() + n->m_PendingLevelUps.size() >= 1;
}

bool KryGUINotifications::Update(VekTime dt) {
    // Holds a reference to the queue itself, so it outlives this call even if something below
    // removes it.
    Vek::RefPtr<KryGUINotifications> self(this);
    // 1. The target centre: the free area beside the cards or stats window.
    Vek::GUIFrame* cards = KryHudWindows::CardsWindow();
    Vek::GUIFrame* stats = KryHudWindows::StatsWindow();
    // The middle of the screen serves when both windows or neither are open. A cards window with
    // its left edge at 1100 gives 550; a stats window ending at 600 on a 1920 wide screen gives
    // 1260.
    f32 target = f32(Vek::Root::Get()->GetScreenWidth() / 2);
    if (cards && !stats)
        target = cards->m_Position.m_X / 2;
    else if (stats && !cards)
        target = (stats->m_Position.m_X + stats->m_Size.m_X + ScreenW()) / 2;
    // 2. The move.
    if (std::fabs(target - m_TargetX) > 0.1f) {
        // Starts from the present position, so a target that changes during a move causes no jump.
        m_StartX = m_CurrentX;
        m_TargetX = target;
        m_MoveProgress = 1;
    } else if (target != m_TargetX && m_MoveProgress <= 0) {
        // A difference of 0.1 or less is taken over at once, without a move.
        m_TargetX = m_StartX = m_CurrentX = target;
    }
    if (m_MoveProgress > 0) {
        // The progress falls from 1 to 0 in a quarter of a second, and EIQ's argument with it from
        // 2 to 0. The max keeps an overshoot on the last step from reaching the curve, and the
        // branch below then lands exactly on the target.
        m_MoveProgress -= dt * 4;
        m_CurrentX = m_TargetX - (m_TargetX - m_StartX) * EIQ(2 * std::max(0.0f, m_MoveProgress));
        if (m_MoveProgress <= 0) {
            m_StartX = m_CurrentX = m_TargetX;
            m_MoveProgress = 0;
        }
    }
    // These run after the move, so the notices are placed with this frame's m_CurrentX.
    UpdateAchievements(dt);
    UpdateGameNotifications(dt);
    UpdateLevelUpNotifications(dt);
    m_Effects.Update(dt);
    return true;
}

void KryGUINotifications::UpdateAchievements(VekTime dt) {
    if (m_AchievementTimer > 0) m_AchievementTimer = std::max(0.0f, m_AchievementTimer - dt);
    // At most one achievement starts per call, and the timer then spaces it from the next.
    if (!m_PauseAchievements && !DiscoveryFrameOpen() && m_AchievementTimer <= 0 && !m_PendingAchievements.empty() &&
        m_Achievements.Size() < m_AchievementLimit) {
        Vek::RefPtr<KryGUIAchievNotificationWidget> w = m_PendingAchievements.front();
        m_PendingAchievements.pop_front();
        // Finds the lowest free place. With places 0 and 2 taken the mask is 5, so the new widget
        // gets place 1, the mask becomes 7 and y is 90 above the base.
        u32 slot = 0;
        while (slot < m_AchievementLimit && (m_SlotMask & (1u << slot))) ++slot;
        m_SlotMask |= 1u << slot;
        // The event id carries the place number, which is needed below to free the bit. It must
        // not change while the widget shows.
        w->SetEventID(s32(slot));
        w->SetPosition({m_AchievementX, m_AchievementBaseY - 90.0f * f32(slot), 0});
        w->m_HoldTimer = 5;
        w->m_FadeTimer = w->m_FadeDuration = 0.75f;
        if (LumApp* app = LumApp::Get()) app->InsertObject(w.Get(), VEK_GROUP_DEFAULT, 0);
        w->PlayShowSound();
        InsertObject(Vek::RefPtr<Vek::Object>(new KryGUIAchievNotificationObserver(w.Get())).Get(), kGroupAchievements,
                     1);
        m_AchievementTimer += m_AchievementInterval;
    }
    Vek::InputState& in = Vek::Root::Get()->GetInput();
    const u8 savedBlocked = in.m_InputBlocked;
    // Lifted for the cursor and click tests, so the notices react even when input was blocked
    // before this point.
    in.m_InputBlocked = 0;
    bool hovered = false, consumed = false;
    std::vector<Vek::RefPtr<Vek::Object>> observers(m_Achievements.Members().begin(), m_Achievements.Members().end());
    for (const auto& o : observers) {
        auto* obs = Vek::VekCast<KryGUIAchievNotificationObserver>(o.Get());
        KryGUIAchievNotificationWidget* w = obs ? obs->m_Widget.Get() : nullptr;
        if (!w || !w->m_Active) {
            if (w) m_SlotMask &= ~(1u << u32(w->GetEventID()));
            RemoveObject(o.Get(), kGroupAchievements);
            continue;
        }
        if (hovered || !w->IsHolding()) continue;
        const Vek::Point3D_f32 p = w->GetPosition();
        // The slide offsets are added so that the tested area follows the widget while it moves.
        const f32 l = p.m_X + w->m_SlideX, t = p.m_Y + w->m_SlideY;
        if (Vek::Root::Get()->IsCursorInRect(l, t, l + w->m_Size.m_X, t + w->m_Size.m_Y)) {
            KryvaneGame* game = Game();
            if (game && game->IsActionPressed(0)) {
                // A click ends the hold at once and leaves the 0.75 fade.
                w->m_HoldTimer = 0;
                w->m_FadeTimer = w->m_FadeDuration = 0.75f;
                consumed = true;
            } else {
                w->ShowTooltip();
                hovered = true;
            }
        }
    }
    // Hovering over one notice restarts the hold of all that are holding, so the stack doesn't
    // shift under the cursor.
    if (hovered)
        for (Vek::Object* o : m_Achievements.Members())
            if (auto* obs = Vek::VekCast<KryGUIAchievNotificationObserver>(o))
                if (KryGUIAchievNotificationWidget* w = obs->m_Widget.Get(); w && w->IsHolding()) {
                    w->m_HoldTimer = 5;
                    w->m_FadeTimer = w->m_FadeDuration = 0.75f;
                }
    in.m_InputBlocked = savedBlocked;
    // Comes after the old value is restored, as the restore could otherwise undo this block.
    if (consumed) in.BlockForFrame();
}

void KryGUINotifications::UpdateGameNotifications(VekTime dt) {
    const f32 y = ScreenH() - 400;
    // The group must be empty, and finished notices leave further down, so the next one starts a
    // call later at the earliest.
    if (!m_PauseGame && !DiscoveryFrameOpen() && !m_PendingGame.empty() && m_Game.Size() == 0) {
        Vek::RefPtr<KryGUIGameNotificationWidget> w = m_PendingGame.front();
        m_PendingGame.pop_front();
        w->SetPosition({m_CurrentX, y, 0});
        w->m_HoldTime = 2;
        w->PlayJingle();
        InsertObject(w.Get(), kGroupGame, 1);
        Vek::Log(Vek::kLogInfo, "KryGUINotifications -> the game notification %s shows", w->GetName().c_str());
    }
    std::vector<Vek::RefPtr<Vek::AppObject>> shown(m_Game.Members().begin(), m_Game.Members().end());
    for (const auto& o : shown) {
        auto* w = Vek::VekCast<KryGUIGameNotificationWidget>(o.Get());
        if (!w) continue;
        w->UpdateAt(dt, 0, 0, 0);
        // State 3 ends a game notice, while a level-up notice ends at 4. Until then it is placed
        // anew on each call to follow m_CurrentX.
        if (w->m_State == 3)
            RemoveObject(w, kGroupGame);
        else
            w->SetPosition({m_CurrentX, y, 0});
    }
}

// Has its own queue and sits 100 pixels below the game notices, at 780 against 680 on a height of
// 1080, so one of each can show together.
void KryGUINotifications::UpdateLevelUpNotifications(VekTime dt) {
    const f32 y = ScreenH() - 300;
    if (!m_PauseLevelUp && !DiscoveryFrameOpen() && !m_PendingLevelUps.empty() && m_LevelUps.Size() == 0) {
        Vek::RefPtr<KryGUILvlUpNotificationWidget> w = m_PendingLevelUps.front();
        m_PendingLevelUps.pop_front();
        w->SetPosition({m_CurrentX, y, 0});
        w->m_HoldTime = 2;
        InsertObject(w.Get(), kGroupLevelUp, 1);
        Vek::Log(Vek::kLogInfo, "KryGUINotifications -> the level-up notification shows level %u", unsigned(w->m_Level));
    }
    std::vector<Vek::RefPtr<Vek::AppObject>> shown(m_LevelUps.Members().begin(), m_LevelUps.Members().end());
    for (const auto& o : shown) {
        auto* w = Vek::VekCast<KryGUILvlUpNotificationWidget>(o.Get());
        if (!w) continue;
        w->UpdateAt(dt, 0, 0, 0);
        if (w->m_State == 4)
            RemoveObject(w, kGroupLevelUp);
        else
            w->SetPosition({m_CurrentX, y, 0});
    }
}

bool KryGUINotifications::Render(VekTime dt) {
    // Later groups cover earlier ones, so effects end up on top. Within a group the members are
    // drawn from last to first, which puts the first in front. Achievements are absent because
    // LumApp holds their widgets.
    for (auto* group : {&m_LevelUps, &m_Game, &m_Effects}) {
        std::vector<Vek::RefPtr<Vek::AppObject>> held(group->Members().rbegin(), group->Members().rend());
        for (const auto& o : held) {
            if (auto* w = Vek::VekCast<Vek::GUIWidget>(o.Get()))
                w->RenderAt(dt, 0, 0, 0, nullptr);
            else
                o->Render(dt);
        }
    }
    // What is still batched must be drawn before the blend mode changes, or it would come out with
    // the wrong one. Later drawing then starts from plain alpha blending.
    Vek::Graphics::FlushBatch();
    BlendAlpha();
    return true;
}
