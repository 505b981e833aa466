#pragma once
// The process's video kit: owns the kit's manager with its decoding threads
// and moves the clock of every clip on each frame.

#include "compat/video/video_manager.h"
#include "engine/core/object/app_object.h"
#include "engine/core/root/singleton.h"

#include <memory>

namespace Vek {

class VideoManager : public AppObject, public Singleton<VideoManager> {
    VEK_DECLARE_CLASS(VideoManager)

    // Inserts itself into the root's update group and keeps one more
    // reference to itself, so that only its destruction at exit ends it.
    explicit VideoManager(const VekString& name = "VideoManager");
    ~VideoManager() override;

    static VideoManager* Get() { return Singleton<VideoManager>::Get(); }
    static VideoManager* GetIfExists() { return Singleton<VideoManager>::GetIfExists(); }

    // Advances the kit by dt; always true.
    bool Update(VekTime dt) override;

    video::Manager& Kit() { return *m_Kit; }
    // Tells the managers of one process apart (a clip belongs to the one that made it).
    u64 GetSerial() const { return m_Serial; }
    // Whole periods of 1 / rate seconds that the films' clock has run (0
    // without a manager). What moves on by them changes the picture on the
    // same updates as the films of that rate.
    static s64 FilmTicks(f64 rate);
    // Decoding threads for a hardware thread count: one less, at least one.
    static s32 WorkerCount(u32 hardwareThreads);

private:
    std::unique_ptr<video::Manager> m_Kit;
    u64 m_Serial;
};

}  // namespace Vek
