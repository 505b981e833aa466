#pragma once
// The controller interface of the store layer. Pads are what the layer has been
// told about (AddPad); none exist by default.

#include "compat/store/store_types.h"

#include <map>
#include <string>
#include <vector>

namespace store {

constexpr int kMaxPads = 16;
// The most physical inputs the layer reports for one action.
constexpr int kMaxActionOrigins = 8;

struct DigitalActionData {
    bool m_State = false;
    bool m_Active = false;
};
struct AnalogActionData {
    float m_X = 0, m_Y = 0;
    bool m_Active = false;
};

class Controller {
public:
    bool Init();
    void Shutdown();
    bool IsInitialised() const { return m_Initialised; }

    // Up to kMaxPads handles of connected pads; returns their number.
    int GetConnectedControllers(Handle* out);
    // Handles by name, made on first use; 0 for an empty name.
    Handle GetActionSetHandle(const char* name);
    Handle GetDigitalActionHandle(const char* name);
    Handle GetAnalogActionHandle(const char* name);
    void ActivateActionSet(Handle pad, Handle set);
    Handle GetCurrentActionSet(Handle pad) const;
    DigitalActionData GetDigitalActionData(Handle pad, Handle action) const;
    AnalogActionData GetAnalogActionData(Handle pad, Handle action) const;
    // Physical inputs bound to an analog action; the layer knows no bindings, so 0.
    int GetAnalogActionOrigins(Handle pad, Handle set, Handle action, int* origins) const;
    // Physical inputs bound to a digital action of the set on the pad, at most
    // kMaxActionOrigins, in binding order; returns their number.
    int GetDigitalActionOrigins(Handle pad, Handle set, Handle action, int* origins) const;
    void TriggerVibration(Handle pad, std::uint16_t left, std::uint16_t right);

    // Describing the pads a real client would report.
    Handle AddPad();
    bool RemovePad(Handle pad);
    bool SetDigitalAction(Handle pad, const char* action, bool down);
    bool SetAnalogAction(Handle pad, const char* action, float x, float y, bool active = true);
    // Binds physical inputs (origin numbers) to a digital action of a set.
    bool BindDigitalActionOrigins(Handle pad, const char* set, const char* action, const std::vector<int>& origins);
    // The last vibration sent to a pad: left and right speeds.
    bool GetVibration(Handle pad, std::uint16_t& left, std::uint16_t& right) const;

private:
    struct Pad {
        Handle m_Handle = 0;
        Handle m_ActionSet = 0;
        std::map<Handle, bool> m_Digital;
        std::map<Handle, AnalogActionData> m_Analog;
        // (set, digital action) -> origins.
        std::map<std::pair<Handle, Handle>, std::vector<int>> m_DigitalOrigins;
        std::uint16_t m_VibrationLeft = 0, m_VibrationRight = 0;
    };
    static Handle HandleOf(std::vector<std::string>& names, const char* name);
    Pad* FindPad(Handle pad);
    const Pad* FindPad(Handle pad) const;

    bool m_Initialised = false;
    std::vector<Pad> m_Pads;
    Handle m_NextPad = 1;
    std::vector<std::string> m_ActionSets, m_DigitalActions, m_AnalogActions;
};

}  // namespace store
