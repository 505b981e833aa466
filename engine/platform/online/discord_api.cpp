/*
 * Turns the current place number and its text into a presence record for the presence library,
 * which is shut down together with this object.
 */
#include "engine/platform/online/discord_api.h"

#include "compat/presence/presence.h"
#include "engine/core/root/string_utils.h"
#include "engine/platform/online/store_compat_log.h"

namespace Vek {

VekDiscord_API::VekDiscord_API() { RouteCompatLog(presence::Log()); }

VekDiscord_API::~VekDiscord_API() { presence::Shutdown(); }

void VekDiscord_API::Init(const VekString& applicationId, const VekString& storeApplicationId) {
    const presence::EventHandlers handlers;
    // The library gets null, not an empty string, when there is no store id.
    presence::Initialize(applicationId.c_str(), &handlers, true,
                         storeApplicationId.empty() ? nullptr : storeApplicationId.c_str());
}

void VekDiscord_API::SetPlaceText(u16 place, const VekString& text) { m_PlaceTexts[place] = text; }

void VekDiscord_API::UpdatePresence() {
    presence::Presence p;
    p.m_State = "Playing Awesome Game";
    // A place without a text gets an empty entry here, so its details are blank; place 7 uses the
    // image key "rp_7".
    p.m_Details = m_PlaceTexts[m_CurrentPlace];
    p.m_LargeImageKey = "rp_" + IntToString(m_CurrentPlace);
    p.m_LargeImageText = "That's what adventure looks like";
    p.m_SmallImageKey = "rp_small";
    p.m_SmallImageText = m_SmallImageText;
    presence::UpdatePresence(p);
}

}  // namespace Vek
