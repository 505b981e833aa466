/*
 * Keeps a list of event sources and lets an object in the root's update group ask them for their
 * events. Add creates that object when there is none, so a pump that was destroyed is replaced by
 * the next Add, even one for a source already in the list.
 */
#include "engine/platform/online/online_event_pump.h"

#include "engine/core/root/root.h"

#include <algorithm>
#include <vector>

namespace Vek {

namespace {

// Outlives every static source that removes itself at exit.
std::vector<IMainThreadEventSource*>& Sources() {
    static auto* sources = new std::vector<IMainThreadEventSource*>;
    return *sources;
}

bool IsAdded(IMainThreadEventSource* source) {
    const auto& s = Sources();
    return std::find(s.begin(), s.end(), source) != s.end();
}

class PumpObject : public Object {
public:
    PumpObject() : Object("OnlineEventPump") { s_Pump = this; }
    ~PumpObject() override {
        if (s_Pump == this) s_Pump = nullptr;
    }
    bool Update(VekTime) override {
        OnlineEventPump::DispatchAll();
        return true;
    }
    static inline PumpObject* s_Pump = nullptr;
};

}  // namespace

namespace OnlineEventPump {

void Add(IMainThreadEventSource* source) {
    if (!source) return;
    if (!IsAdded(source)) Sources().push_back(source);
    if (!PumpObject::s_Pump) Root::Get()->InsertObject(new PumpObject, kRootUpdate);
}

void Remove(IMainThreadEventSource* source) {
    auto& s = Sources();
    s.erase(std::remove(s.begin(), s.end(), source), s.end());
}

void DispatchAll() {
    // A source may add or remove sources (its own included) while it dispatches.
    const std::vector<IMainThreadEventSource*> snapshot = Sources();
    // Looked up again in the live list, as a source asked earlier may have removed or even deleted
    // this one. Sources added meanwhile wait for the next round.
    for (IMainThreadEventSource* source : snapshot)
        if (IsAdded(source)) source->DispatchEvents();
}

}  // namespace OnlineEventPump

}  // namespace Vek
