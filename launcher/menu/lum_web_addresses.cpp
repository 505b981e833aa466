/*
 * Collects the launcher's web addresses, letting non-empty settings replace the values a new
 * LumWebAddresses starts with. Without settings or their registry, those values are returned
 * unchanged.
 */
#include "launcher/menu/lum_web_addresses.h"

#include "engine/core/files/file_registry.h"
#include "launcher/core/lum_settings.h"

const char* const kLumSectionWeb = "web";

LumWebAddresses LumGetWebAddresses() {
    LumWebAddresses addresses;
    LumSettings* settings = LumSettings::GetIfExists();
    if (!settings || !settings->m_Registry) return addresses;
    // Matched to the keys below by position, so both lists must keep the same order.
    VekString* slots[] = {&addresses.m_FeedbackForm, &addresses.m_SupporterForm, &addresses.m_ShareFacebook,
                          &addresses.m_ShareTwitter, &addresses.m_ShareReddit,   &addresses.m_PrivacyPolicy,
                          &addresses.m_Website};
    const std::vector<VekString> values =
        settings->m_Registry->GetValues({"feedback_form", "supporter_form", "share_facebook", "share_twitter",
                                         "share_reddit", "privacy_policy", "website"},
                                        kLumSectionWeb, "");
    // Stops at the shorter list; an empty value leaves its slot alone.
    for (size_t i = 0; i < values.size() && i < std::size(slots); ++i)
        if (!values[i].empty()) *slots[i] = values[i];
    return addresses;
}
