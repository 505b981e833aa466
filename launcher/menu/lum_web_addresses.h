#pragma once
// The outside web addresses the launcher windows use: the feedback and
// supporter forms, the three share pages of the game, the privacy policy and
// the family's website. Each is a setting: the key of the same name in the
// section "web" of the settings file, else the default below.

#include "launcher/core/lum_globals.h"

struct LumWebAddresses {
    VekString m_FeedbackForm = "https://feedback.lumhaven.example/kry/";
    VekString m_SupporterForm = "https://supporters.lumhaven.example/kry/";
    VekString m_ShareFacebook = "https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fwww.lumhaven.example%2Fkry";
    VekString m_ShareTwitter = "https://twitter.com/intent/tweet?url=https%3A%2F%2Fwww.lumhaven.example%2Fkry";
    VekString m_ShareReddit = "https://www.reddit.com/submit?url=https%3A%2F%2Fwww.lumhaven.example%2Fkry";
    VekString m_PrivacyPolicy = "https://www.lumhaven.example/privacy/";
    // The side menu's website button, and its online check.
    VekString m_Website = LumGetServices().m_MakerWebPage;
};

// The keys: "feedback_form", "supporter_form", "share_facebook",
// "share_twitter", "share_reddit", "privacy_policy", "website".
extern const char* const kLumSectionWeb;
// The addresses with the settings' values over the defaults.
LumWebAddresses LumGetWebAddresses();
