/*
 * Decides when a tutorial opens and keeps the open ones in place. Request drops those already seen
 * and calls ShowTutorial, which either opens a frame in m_Frames or puts a request into
 * m_Requests. Update counts the waiting requests down, sends the due ones through ShowTutorial
 * again, and then lays out and updates the frames.
 */
#include "game/hud/kry_tutorial.h"

#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "game/app/kryvane_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/gui/cards/kry_gui_card_pane.h"
#include "game/hud/kry_frameless_tutorial_frame.h"
#include "game/hud/kry_gui_notifications.h"
#include "game/hud/kry_hud_common.h"
#include "game/hud/kry_tutorial_frame.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

VEK_IMPLEMENT_CLASS(KryTutorial, "KryTutorial", Vek::ClassSpec<KryTutorial>().ByName().Base<Vek::AppObject>())

namespace {

constexpr f32 kGap = 30.0f;

// The developer's setting "KRY_DEV_TUTORIALS=0": the game shows no
// tutorial of its own (the menu's browsing still works), so that drives
// from outside are not stopped by one.
bool DevTutorialsOff() {
    // The variable is read once, at the first call, and a later change has no effect. When it is
    // unset the tutorials stay on.
    static const bool off = [] {
        const char* v = std::getenv("KRY_DEV_TUTORIALS");
        return v && std::strcmp(v, "0") == 0;
    }();
    return off;
}

bool IsNote(Vek::GUIFrame* frame, s32 below) {
    auto* note = Vek::VekCast<KryTutorialFrame>(frame);
    return note && s32(note->m_Id) < below;
}

}  // namespace

KryTutorial::KryTutorial(const VekString& name) : Vek::AppObject(name) {
    SetGroupCount(1);
    SetGroup(0, &m_Frames);
    // The manager updates its frames itself.
    m_Frames.m_Flags = Vek::kGroupHoldsRefs | Vek::kGroupSerialized;
}

KryTutorial::~KryTutorial() {
    ReleaseGroups(true);
    m_Requests.clear();
}

bool KryTutorial::Cinematic() {
    KryDungeon* dungeon = KryDungeon::Get();
    return dungeon && dungeon->m_CinematicMode;
}

void KryTutorial::MarkSeen(s32 id, bool seen) {
    KryvaneGame* game = KryvaneGame::Get();
    if (game && id >= 0 && u32(id) < kKryTutorialCount) game->m_SeenTutorials.set(size_t(id), seen);
}

bool KryTutorial::GameTutorialsOn() { return !DevTutorialsOff(); }

bool KryTutorial::NotificationsBusy() {
    KryGUINotifications* n = KryGUINotifications::Get();
    return n &&
           !(n->m_Achievements.Members().empty() && n->m_Game.Members().empty() && n->m_LevelUps.Members().empty() &&
             n->m_PendingAchievements.empty() && n->m_PendingGame.empty() && n->m_PendingLevelUps.empty());
}

// Only a page is returned. Null also comes back for a note that did open and for a queued request,
// so it does not mean failure.
KryFramelessTutorialFrame* KryTutorial::ShowTutorial(s32 id, bool browse, f32 x, f32 y, f32 delay) {
    if (id < 0 || u32(id) >= kKryTutorialCount) {
        Vek::Log(Vek::kLogWarning, "KryTutorial::ShowTutorial -> no tutorial %d", id);
        return nullptr;
    }
    if (!browse && DevTutorialsOff()) return nullptr;
    // During a cinematic even a delay of 0 is queued. Update leaves the queue alone until the
    // cinematic is over.
    if (delay > 0 || Cinematic()) {
        auto request = std::make_unique<KryTutorialRequest>();
        *request = KryTutorialRequest{id, delay, x, y};
        m_Requests.push_back(std::move(request));
        return nullptr;
    }
    if (id >= kFirstPaged && id <= kLastPaged) {
        Vek::Log(Vek::kLogInfo, "KryTutorial -> tutorial %d opens, a page", id);
        Vek::RefPtr<KryFramelessTutorialFrame> paged(
            new KryFramelessTutorialFrame(VekString("tutorial"), {0, 0, 0}, id, browse));
        paged->SetPosition({0, 0, 0});
        const auto& members = m_Frames.Members();
        const bool front = !members.empty() && Vek::VekCast<KryTutorialFrame>(members.front());
        InsertObject(paged.Get(), 0, front ? 0 : 1);
        return paged.Get();
    }
    Vek::RefPtr<KryTutorialFrame> note(new KryTutorialFrame(VekString("tutorial"), {0, 0, 0}, u32(id)));
    const Vek::Point2D_f32 size = note->GetSize();
    if (id < kFirstPaged) {
        const u32 count = m_Frames.Size();
        // With two frames open and a note 300 by 100 on a screen 1920 wide, the note starts at x =
        // 1920 - 330 = 1590 and y = 130 * 2 + 30 = 290. LayOutSideNotes then moves it to its slot.
        note->SetPosition({KryHud::ScreenW() - (size.m_X + kGap), (size.m_Y + kGap) * f32(count) + kGap, 0});
    } else {
        note->SetPosition({x - size.m_X / 2, y - size.m_Y / 2, 0});
        note->m_Point = true;
    }
    const Vek::Point3D_f32 at = note->GetPosition();
    Vek::Log(Vek::kLogInfo, "KryTutorial -> tutorial %d opens, a note at %d %d %d %d", id, s32(at.m_X), s32(at.m_Y),
             s32(at.m_X + size.m_X), s32(at.m_Y + size.m_Y));
    InsertObject(note.Get(), 0, 1);
    return nullptr;
}

void KryTutorial::Request(u32 id, f32 delay) {
    // The range is tested first, on the unsigned id, so the casts to s32 below get a small number.
    if (id >= kKryTutorialCount || IsTutorialSeen(s32(id))) return;
    ShowTutorial(s32(id), false, KryHud::ScreenW() / 2, KryHud::ScreenH() / 2, delay);
}

// An open note, an open page and a waiting request count as seen too, which keeps Request from
// queueing the same tutorial twice. A page opened for browsing does not count.
bool KryTutorial::IsTutorialSeen(s32 id) const {
    KryvaneGame* game = KryvaneGame::Get();
    if (game && id >= 0 && u32(id) < kKryTutorialCount && game->m_SeenTutorials.test(size_t(id))) return true;
    for (Vek::GUIFrame* frame : m_Frames.Members())
        if (auto* note = Vek::VekCast<KryTutorialFrame>(frame); note && s32(note->m_Id) == id) return true;
    if (KryFramelessTutorialFrame* paged = KryFramelessTutorialFrame::Get();
        paged && paged->m_Id == id && !paged->m_Browse)
        return true;
    return std::any_of(m_Requests.begin(), m_Requests.end(), [id](const auto& r) { return r->m_Id == id; });
}

void KryTutorial::LayOutSideNotes(VekTime dt, f32 eased) {
    const f32 w = KryHud::ScreenW();
    // The distance the notes move aside while the card pane is open: 960 on a screen 1920 wide, or
    // 1110 if it counts as wide.
    const f32 aside = f32(s32(w) / 2) + (KryHud::IsWideScreen() ? 150.0f : 0.0f);
    f32 slot = kGap;
    for (Vek::GUIFrame* frame : m_Frames.Members()) {
        if (!IsNote(frame, kFirstPaged)) continue;
        const Vek::Point2D_f32 size = frame->GetSize();
        const Vek::Point3D_f32 at = frame->GetPosition();
        // A note rises at 500 pixels per second and stops at its slot: from y = 400 a frame of
        // 0.02 s takes it to 390. One that is above its slot is put on it at once.
        frame->SetPosition({w - (size.m_X + kGap) - eased * aside, std::max(slot, at.m_Y - 500.0f * dt), 0});
        slot += size.m_Y + kGap;
    }
}

bool KryTutorial::Update(VekTime dt) {
    // While a page is open or a cinematic runs, the delays stand still as well.
    if (!KryFramelessTutorialFrame::Get() && !Cinematic()) {
        const bool busy = NotificationsBusy();
        for (size_t i = m_Requests.size(); i-- > 0;) {
            // Showing may queue again (cinematic) or change the list: index checks hold.
            if (i >= m_Requests.size()) continue;
            KryTutorialRequest& r = *m_Requests[i];
            // These ids wait until the notifications are done, and their delay does not run
            // meanwhile.
            if (busy && r.m_Id >= kFirstPaged && r.m_Id <= kFirstPointNote) continue;
            r.m_Delay -= dt;
            if (r.m_Delay > 0) continue;
            // The erase destroys the request behind r, so its values are copied first. It leaves
            // the queue before the call because ShowTutorial may add to that queue.
            const KryTutorialRequest due = r;
            m_Requests.erase(m_Requests.begin() + std::ptrdiff_t(i));
            ShowTutorial(due.m_Id, false, due.m_X, due.m_Y, 0);
        }
    }
    const bool pane = KryGUICardPane::Get() != nullptr;
    // The slide takes a quarter of a second each way. The two curves below differ in between but
    // meet at 0 and 1, so the notes rest in the same places.
    m_Slide = pane ? std::min(1.0f, m_Slide + 4.0f * dt) : std::max(0.0f, m_Slide - 4.0f * dt);
    LayOutSideNotes(dt, pane ? KryHud::InOutQuad(m_Slide) : m_Slide * m_Slide * m_Slide);
    return m_Frames.Update(dt);
}

bool KryTutorial::Render(VekTime dt) {
    // RenderMembers gets a temporary list of base class pointers, built anew in each frame.
    Vek::RenderMembers(std::list<Vek::AppObject*>(m_Frames.Members().begin(), m_Frames.Members().end()), dt, true);
    return true;
}
