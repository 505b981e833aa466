#pragma once
// The tutorial manager ("KryTutorial") as far as the game uses it for now:
// it keeps the tutorials asked for; their frames come with the tutorials.

#include "engine/core/object/app_object.h"
#include "engine/core/root/singleton.h"

#include <vector>

class KryTutorial : public Vek::AppObject, public Vek::SingletonEx<KryTutorial> {
    VEK_DECLARE_CLASS(KryTutorial)
    explicit KryTutorial(const VekString& name = VekString("unnamed"));
    static KryTutorial* Get() { return Vek::SingletonEx<KryTutorial>::Get(); }

    // Seen when the game root's bit is set or the tutorial waits in the queue.
    bool IsTutorialSeen(u32 id) const;
    // Queued (its frame comes with the tutorials themselves).
    void ShowTutorial(u32 id, f32 delay);

    std::vector<u32> m_Queue;
};
