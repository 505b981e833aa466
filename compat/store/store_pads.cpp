#include "compat/store/store_pads.h"

#include "compat/store/store_log.h"

namespace store {

bool Controller::Init() {
    if (!m_Initialised) Log().Write(2, "store: controller interface ready (%zu pads)", m_Pads.size());
    m_Initialised = true;
    return true;
}

void Controller::Shutdown() {
    if (m_Initialised) Log().Write(2, "store: controller interface shut down");
    m_Initialised = false;
    m_Pads.clear();
}

int Controller::GetConnectedControllers(Handle* out) {
    int n = 0;
    if (!m_Initialised) return 0;
    for (const Pad& p : m_Pads) {
        if (n == kMaxPads) break;
        out[n++] = p.m_Handle;
    }
    return n;
}

Handle Controller::HandleOf(std::vector<std::string>& names, const char* name) {
    if (!name || !*name) return 0;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return Handle(i + 1);
    names.emplace_back(name);
    return Handle(names.size());
}

Handle Controller::GetActionSetHandle(const char* name) { return HandleOf(m_ActionSets, name); }
Handle Controller::GetDigitalActionHandle(const char* name) { return HandleOf(m_DigitalActions, name); }
Handle Controller::GetAnalogActionHandle(const char* name) { return HandleOf(m_AnalogActions, name); }

Controller::Pad* Controller::FindPad(Handle pad) {
    for (Pad& p : m_Pads)
        if (p.m_Handle == pad) return &p;
    return nullptr;
}

const Controller::Pad* Controller::FindPad(Handle pad) const {
    return const_cast<Controller*>(this)->FindPad(pad);
}

void Controller::ActivateActionSet(Handle pad, Handle set) {
    Pad* p = FindPad(pad);
    if (!p || p->m_ActionSet == set) return;
    p->m_ActionSet = set;
    const char* name = set && set <= m_ActionSets.size() ? m_ActionSets[set - 1].c_str() : "";
    Log().Write(2, "store: pad %llu uses action set \"%s\"", (unsigned long long)pad, name);
}

Handle Controller::GetCurrentActionSet(Handle pad) const {
    const Pad* p = FindPad(pad);
    return p ? p->m_ActionSet : 0;
}

DigitalActionData Controller::GetDigitalActionData(Handle pad, Handle action) const {
    const Pad* p = FindPad(pad);
    if (!p || !action || action > m_DigitalActions.size()) return {};
    auto it = p->m_Digital.find(action);
    return {it != p->m_Digital.end() && it->second, true};
}

AnalogActionData Controller::GetAnalogActionData(Handle pad, Handle action) const {
    const Pad* p = FindPad(pad);
    if (!p) return {};
    auto it = p->m_Analog.find(action);
    return it == p->m_Analog.end() ? AnalogActionData() : it->second;
}

int Controller::GetAnalogActionOrigins(Handle pad, Handle set, Handle action, int* origins) const { return 0; }

int Controller::GetDigitalActionOrigins(Handle pad, Handle set, Handle action, int* origins) const {
    const Pad* p = FindPad(pad);
    if (!p || !origins) return 0;
    auto it = p->m_DigitalOrigins.find({set, action});
    if (it == p->m_DigitalOrigins.end()) return 0;
    int n = 0;
    for (int origin : it->second) {
        if (n == kMaxActionOrigins) break;
        origins[n++] = origin;
    }
    return n;
}

void Controller::TriggerVibration(Handle pad, std::uint16_t left, std::uint16_t right) {
    Pad* p = FindPad(pad);
    if (!p) return;
    p->m_VibrationLeft = left;
    p->m_VibrationRight = right;
    Log().Write(3, "store: pad %llu vibrates %u, %u", (unsigned long long)pad, unsigned(left), unsigned(right));
}

Handle Controller::AddPad() {
    Pad p;
    p.m_Handle = m_NextPad++;
    m_Pads.push_back(p);
    return p.m_Handle;
}

bool Controller::RemovePad(Handle pad) {
    for (auto it = m_Pads.begin(); it != m_Pads.end(); ++it) {
        if (it->m_Handle != pad) continue;
        m_Pads.erase(it);
        return true;
    }
    return false;
}

bool Controller::SetDigitalAction(Handle pad, const char* action, bool down) {
    Pad* p = FindPad(pad);
    const Handle a = GetDigitalActionHandle(action);
    if (!p || !a) return false;
    p->m_Digital[a] = down;
    return true;
}

bool Controller::SetAnalogAction(Handle pad, const char* action, float x, float y, bool active) {
    Pad* p = FindPad(pad);
    const Handle a = GetAnalogActionHandle(action);
    if (!p || !a) return false;
    p->m_Analog[a] = {x, y, active};
    return true;
}

bool Controller::BindDigitalActionOrigins(Handle pad, const char* set, const char* action,
                                          const std::vector<int>& origins) {
    Pad* p = FindPad(pad);
    const Handle s = GetActionSetHandle(set), a = GetDigitalActionHandle(action);
    if (!p || !s || !a) return false;
    p->m_DigitalOrigins[{s, a}] = origins;
    return true;
}

bool Controller::GetVibration(Handle pad, std::uint16_t& left, std::uint16_t& right) const {
    const Pad* p = FindPad(pad);
    if (!p) return false;
    left = p->m_VibrationLeft;
    right = p->m_VibrationRight;
    return true;
}

}  // namespace store
