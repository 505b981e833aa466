#pragma once
// The player's activity in the chat client's profile, keyed by a place number.

#include "engine/core/root/singleton.h"
#include "engine/core/types.h"

#include <map>

namespace Vek {

class VekDiscord_API : public Singleton<VekDiscord_API> {
public:
    VekDiscord_API();
    ~VekDiscord_API() override;

    // Connects with the application id; an empty store application id means none.
    void Init(const VekString& applicationId, const VekString& storeApplicationId = VekString());
    // The details text shown for a place; a later text replaces an earlier one.
    void SetPlaceText(u16 place, const VekString& text);
    // Sends the presence of the current place.
    void UpdatePresence();

    // Written by the owner before UpdatePresence.
    u16 m_CurrentPlace = 0;
    std::map<u16, VekString> m_PlaceTexts;
    VekString m_SmallImageText = "Adventuring";
};

}  // namespace Vek
