#pragma once
// Brings what worker threads finished to the main thread: registered sources
// are asked once per frame by a pump object in the root's update group.

namespace Vek {

// Keeps what its worker threads produced until the main thread asks for it.
class IMainThreadEventSource {
public:
    virtual ~IMainThreadEventSource() = default;
    // Called on the main thread; delivers everything queued so far.
    virtual void DispatchEvents() = 0;
};

namespace OnlineEventPump {

// Main thread only. Adding an already added source does nothing; the first
// addition puts the pump object into the root's update group.
void Add(IMainThreadEventSource* source);
void Remove(IMainThreadEventSource* source);
// Asks every source once, in the order they were added; what the pump object
// does on each update. Sources removed meanwhile are skipped.
void DispatchAll();

}  // namespace OnlineEventPump

}  // namespace Vek
