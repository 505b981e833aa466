/*
 * Checks that a frame of the root asks the registered event sources in the order they were added,
 * and that a source destroyed in the middle of a pass is left out.
 */
#include "engine/platform/online/online_event_pump.h"

#include "engine/core/root/root.h"
#include "tests/engine/platform/online/loopback.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

using namespace Vek;

namespace {

struct Source : IMainThreadEventSource {
    // Unregisters itself, so that the pump keeps no pointer to a destroyed source.
    ~Source() override { OnlineEventPump::Remove(this); }
    void DispatchEvents() override {
        log->push_back(name);
        if (onDispatch) onDispatch();
    }
    int name = 0;
    std::vector<int>* log = nullptr;
    std::function<void()> onDispatch;
};

}  // namespace

TEST(OnlineEventPump, TheRootUpdateAsksEachSourceAndSkipsRemovedOnes) {
    std::vector<int> log;
    auto a = std::make_unique<Source>();
    auto b = std::make_unique<Source>();
    a->name = 1;
    a->log = &log;
    b->name = 2;
    b->log = &log;
    OnlineEventPump::Add(a.get());
    OnlineEventPump::Add(b.get());
    // Added a second time, `a` is still asked once per frame.
    OnlineEventPump::Add(a.get());
    VekTest::PumpMainThread();
    EXPECT_EQ(log, (std::vector<int>{1, 2}));

    // A source that destroys another while dispatching: the other is not asked.
    a->onDispatch = [&b] { b.reset(); };
    log.clear();
    // `b` was due after `a` in this same pass.
    VekTest::PumpMainThread();
    EXPECT_EQ(log, std::vector<int>{1});
    a.reset();
    log.clear();
    VekTest::PumpMainThread();
    EXPECT_TRUE(log.empty());
}
