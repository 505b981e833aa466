#pragma once
// Small services of the launcher: a compact date-time text, words of a text,
// the system locale, the web browser, the system message box, share addresses
// and the crash-handler test entry.

#include "engine/core/types.h"

#include <list>
#include <vector>

// Year, month, day, hour, minute, second; as text 14 digits "YYYYMMDDhhmmss".
struct LumDateTime {
    s32 m_Year = 0;
    s32 m_Month = 0;
    s32 m_Day = 0;
    s32 m_Hour = 0;
    s32 m_Minute = 0;
    s32 m_Second = 0;

    // Fields the text does not supply stay 0.
    static LumDateTime FromString(const VekString& text);
    VekString ToString() const;
};

// Appends every white-space separated word of the text.
void LumSplitWords(const VekString& text, std::list<VekString>& words);
// The user's locale as a lower-case language tag ("de_DE.UTF-8" gives
// "de-de"); empty for the C locale.
VekString LumGetOSLocaleName();

// Opens an "https://" address in the store overlay when it is enabled, else
// in the system browser from a worker thread; input is blocked for the rest
// of the frame. Any other address is refused with a logged error. An
// address that is refused or that no browser opened is kept for the player
// to be told (LumTellUnopenedUrls).
void LumOpenUrl(const VekString& address);
// The addresses that could not be opened since the last call, oldest first.
std::vector<VekString> LumTakeUnopenedUrls();
// Tells the player, in the launcher's message box, of each address that
// could not be opened (called once a frame by the application).
void LumTellUnopenedUrls();
// Whether the address is one LumOpenUrl opens.
bool LumIsOpenableUrl(const VekString& address);
// The text with every byte but letters, digits and "-._~" as %XX.
VekString LumPercentEncode(const VekString& text);

// Buttons 0 OK, 1 OK and Cancel, 2 Yes and No, 3 Yes, No and Cancel (others
// OK); icon 0 information, 1 warning, 2 error, 3 question (others none).
// Answers 0 OK, 1 Yes, 2 No, 3 anything else (Cancel, closed).
s32 LumShowMessageBox(const VekString& caption, const VekString& text, s32 buttons, s32 icon);

// The host names of the share pages.
struct LumShareHosts {
    VekString m_Facebook = "www.facebook.com";
    VekString m_Twitter = "twitter.com";
    VekString m_ProductSite = "www.lumhaven.example";
};
LumShareHosts& LumGetShareHosts();
// Network 1 Facebook, 2 Twitter, others empty: the share page of the
// product site's page for a death, "A-B-C-D-E-F/<launcher language>" with the
// spaces of A, C and D turned into underscores and every text percent-encoded.
VekString LumBuildDeathShareUrl(s32 network, const VekString& a, const VekString& b, const VekString& c,
                                const VekString& d, const VekString& e, const VekString& f);
VekString LumSpacesToUnderscores(const VekString& text);
// Network 1 Facebook, 2 Twitter, others empty: the share page of the
// product site's page of an avatar.
VekString LumBuildAvatarShareUrl(s32 network, s32 avatar);

// Debug builds only: the crash-test entry and the test-profile prefix.
#ifdef NDEBUG
constexpr bool kLumTestEntries = false;
#else
constexpr bool kLumTestEntries = true;
#endif

// Raises a fault of the kind to exercise the crash handlers: 0 a write
// through null, 1 terminate, 2 the unexpected-exception handler (terminate),
// 3 a pure virtual call, 4 an invalid print parameter (abort), 5 unbounded
// recursion, 6 abort, 7 floating-point exceptions unmasked only, 8 to 11
// SIGILL, SIGINT, SIGSEGV, SIGTERM, 12 a non-continuable fault (abort), 13 a
// thrown integer. Any other kind is logged and ignored. Only in debug builds:
// elsewhere every kind is logged and ignored.
void LumRaiseTestException(s32 kind);
// Clears the floating-point status and unmasks the invalid, denormal,
// divide-by-zero, overflow and underflow exceptions (inexact stays masked).
void LumEnableFloatExceptions();
