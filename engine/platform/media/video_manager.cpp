#include "engine/platform/media/video_manager.h"

#include "compat/video/video_log.h"
#include "engine/core/root/root.h"
#include "engine/platform/online/store_compat_log.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace Vek {

VEK_IMPLEMENT_CLASS(VideoManager, "VideoManager", ClassSpec<VideoManager>().ByName().Base<AppObject>())

namespace {

std::atomic<u64> g_NextSerial{1};

}  // namespace

VideoManager::VideoManager(const VekString& name) : AppObject(name), m_Serial(g_NextSerial++) {
    RouteCompatLog(video::Log());
    Root::Get()->InsertObject(this, kRootUpdate);
    AddRef();
    m_Kit = std::make_unique<video::Manager>(WorkerCount(std::thread::hardware_concurrency()), &CallThreadCrashHook);
}

VideoManager::~VideoManager() {
    // Deleted directly (at exit) rather than released: no release on the way
    // out may delete the manager a second time.
    m_RefCount = kRefCountDeleting;
    RemoveFromParents();
    m_Kit.reset();
}

bool VideoManager::Update(VekTime dt) {
    m_Kit->Update(dt);
    return true;
}

s64 VideoManager::FilmTicks(f64 rate) {
    VideoManager* manager = GetIfExists();
    if (!manager || !(rate > 0)) return 0;
    // With the slack the clips compare frame times with.
    return s64(std::floor((manager->m_Kit->Time() + 1e-6) * rate));
}

s32 VideoManager::WorkerCount(u32 hardwareThreads) { return hardwareThreads <= 2 ? 1 : s32(hardwareThreads) - 1; }

}  // namespace Vek
