#pragma once
// The tutorial manager ("KryTutorial"): whatever teaches the player asks it
// for a tutorial by id. Ids below 99 are notes stacked at the right screen
// edge, 99 to 134 the full-screen paged frame, 135 and above notes centred
// on a point. It keeps the delayed requests, holds the open tutorial frames
// as its children (the first drawn on top), lays the side notes out each
// frame and slides them aside while the card pane is open. Seen tutorials
// are bits of the game root's seen set.

#include "engine/core/object/app_object.h"
#include "engine/core/root/singleton.h"
#include "engine/gui/gui_frame.h"

#include <memory>
#include <vector>

class KryFramelessTutorialFrame;

struct KryTutorialRequest {
    s32 m_Id = 0;
    f32 m_Delay = 0;
    f32 m_X = 0, m_Y = 0;
};

class KryTutorial : public Vek::AppObject, public Vek::SingletonEx<KryTutorial> {
    VEK_DECLARE_CLASS(KryTutorial)
    explicit KryTutorial(const VekString& name = VekString("unnamed"));
    ~KryTutorial() override;
    static KryTutorial* Get() { return Vek::SingletonEx<KryTutorial>::Get(); }

    enum : s32 { kFirstPaged = 99, kLastPaged = 134, kFirstPointNote = 135 };

    // Shows the tutorial at once, or queues it while the delay is positive
    // or the dungeon is cinematic (a queued request runs without browse).
    // Answers the paged frame when one was made now. The seen set is not
    // consulted: requesters ask IsTutorialSeen first.
    KryFramelessTutorialFrame* ShowTutorial(s32 id, bool browse, f32 x, f32 y, f32 delay);
    // The game's request through its hooks: only when not seen; a point
    // note stands at the screen's centre.
    void Request(u32 id, f32 delay);
    // The seen bit, a note of the id open, the paged frame showing it (not
    // browsing), or a request of it queued.
    bool IsTutorialSeen(s32 id) const;
    // False under the developer's setting KRY_DEV_TUTORIALS=0: the game
    // shows none of its own then.
    static bool GameTutorialsOn();
    // A HUD notification is shown or waits.
    static bool NotificationsBusy();
    // Sets or clears the id's bit of the game root's seen set.
    static void MarkSeen(s32 id, bool seen = true);

    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;

    std::vector<std::unique_ptr<KryTutorialRequest>> m_Requests;
    Vek::StdVectorDynGroup<Vek::GUIFrame> m_Frames;
    f32 m_Slide = 0;

private:
    static bool Cinematic();
    void LayOutSideNotes(VekTime dt, f32 eased);
};
