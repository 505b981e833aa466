/*
 * Gives the launcher its small text, web, message box, share address and crash-test helpers. An
 * address that fails to open goes through a list guarded by a mutex: LumOpenUrl or its worker
 * thread adds to it, and LumTellUnopenedUrls empties it and shows a message box for each entry.
 * LumShowMessageBox tries the launcher's own box first and falls back on a system routine. The two
 * share address builders start from the same base, which is empty for an unknown network, and pass
 * that emptiness on.
 */
#include "launcher/core/lum_utils.h"

#include "compat/window/message_box.h"
#include "engine/core/resources/string_table.h"
#include "engine/core/root/root.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_message_box.h"
#include "launcher/core/lum_settings.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <sstream>
#include <thread>
#include <utility>

#include <cfenv>
#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

LumDateTime LumDateTime::FromString(const VekString& text) {
    LumDateTime t;
    // Scanning stops at the first field that finds no digits, so "20240315" gives 2024, 3 and 15
    // and leaves the time at 0.
    std::sscanf(text.c_str(), "%04d%02d%02d%02d%02d%02d", &t.m_Year, &t.m_Month, &t.m_Day, &t.m_Hour, &t.m_Minute,
                &t.m_Second);
    return t;
}

VekString LumDateTime::ToString() const {
    // A field prints at most 11 characters (a large negative number), so six fields and the
    // terminator need 67 bytes at worst and nothing is cut.
    char text[96];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", m_Year, m_Month, m_Day, m_Hour, m_Minute, m_Second);
    return text;
}

void LumSplitWords(const VekString& text, std::list<VekString>& words) {
    std::istringstream in(text);
    for (VekString word; in >> word;) words.push_back(word);
}

VekString LumGetOSLocaleName() {
    const char* locale = nullptr;
    // The first variable that is set and not empty wins, in the order POSIX gives them; an empty
    // one counts as unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) {
            locale = value;
            break;
        }
    if (!locale) return VekString();
    VekString tag(locale);
    // Cuts the encoding and the modifier: "de_DE.UTF-8" becomes "de_DE". Without either, the
    // search gives npos, which the minimum turns into the size; erasing at npos itself would
    // throw.
    tag.erase(std::min(tag.find_first_of(".@"), tag.size()));
    // Tested after the cut, so "C.UTF-8" counts as the C locale too, and before the lower-casing,
    // which would hide the capitals.
    if (tag == "C" || tag == "POSIX") return VekString();
    for (char& c : tag) {
        if (c == '_') c = '-';
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return tag;
}

bool LumIsOpenableUrl(const VekString& address) {
    const VekString scheme = "https://";
    return address.size() > scheme.size() && address.compare(0, scheme.size(), scheme) == 0;
}

VekString LumPercentEncode(const VekString& text) {
    static const char kHex[] = "0123456789ABCDEF";
    VekString out;
    for (char c : text) {
        // The byte must be unsigned: bytes above 127 could be negative as char, and the shifted
        // value would then index outside kHex. The byte 0xC3 gives "%C3".
        const u8 b = u8(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
            b == '_' || b == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out;
}

namespace {

// Guards g_Unopened, which the browser worker threads and the callers of this file's functions
// both change.
std::mutex g_UnopenedMutex;
std::vector<VekString> g_Unopened;

void KeepUnopened(const VekString& address) {
    std::lock_guard<std::mutex> lock(g_UnopenedMutex);
    g_Unopened.push_back(address);
}

}  // namespace

void LumOpenUrl(const VekString& address) {
    if (!LumIsOpenableUrl(address)) {
        Vek::Root::Get()->Log(Vek::kLogError, "LumOpenUrl -> refused the address \"%s\"", address.c_str());
        KeepUnopened(address);
        return;
    }
    // The store layer has no overlay browser, so the address always goes to
    // the system's browser.
    Vek::Root::Get()->GetInput().m_InputBlocked = 1;
    // The address is captured by value because the detached thread can outlive the caller's
    // string.
    std::thread([address] {
        Vek::CallThreadCrashHook();
        if (OpenWebPage(address.c_str())) return;
        Vek::Root::Get()->Log(Vek::kLogError, "LumOpenUrl -> no browser opened \"%s\"", address.c_str());
        KeepUnopened(address);
    }).detach();
}

std::vector<VekString> LumTakeUnopenedUrls() {
    std::lock_guard<std::mutex> lock(g_UnopenedMutex);
    // Empties the list under the lock and hands over its old content, so an address is reported
    // once and the lock is free again before any box is built.
    return std::exchange(g_Unopened, {});
}

void LumTellUnopenedUrls() {
    LumApp* app = LumApp::Get();
    // Leaves before taking the list, so without an application the addresses wait for a later
    // call.
    if (!app) return;
    Vek::Root* root = Vek::Root::Get();
    for (const VekString& address : LumTakeUnopenedUrls()) {
        Vek::RefPtr<LumMessageBox2> box(new LumMessageBox2("msg_tit_info"));
        box->Setup(nullptr, Vek::FormatText(root->GetString("msg_url_not_opened"), 1, std::string_view(address)),
                   kLumMessageBoxOkButton, 0, false, false);
        app->InsertObject(box.Get(), VEK_GROUP_DEFAULT, 0);
    }
}

s32 LumShowMessageBox(const VekString& caption, const VekString& text, s32 buttons, s32 icon) {
    if (buttons < Vek::kSystemBoxOk || buttons > Vek::kSystemBoxYesNoCancel) buttons = Vek::kSystemBoxOk;
    if (icon < Vek::kSystemBoxIconInformation || icon > Vek::kSystemBoxIconQuestion) icon = -1;
    // While the launcher runs its own box answers; else the routine the slot
    // held before the launcher's.
    s32 answer = LumRunModalMessageBox(caption, text, buttons);
    // A negative answer means that the launcher's own box did not run.
    if (answer < 0) {
        const LumSystemMessageBoxFn slot = Vek::GetRootHooks().m_ShowSystemMessageBox;
        // The hook slot may hold this very function, and calling it from here would recurse
        // without end. The routine kept aside is used then, and the next line drops it too if it
        // is this function again.
        LumSystemMessageBoxFn show = slot == &LumShowMessageBox ? LumGetSystemMessageBox() : slot;
        if (show == &LumShowMessageBox) show = nullptr;
        answer = show ? show(caption, text, buttons, icon) : s32(Vek::kSystemBoxAnswerOther);
    }
    return answer >= Vek::kSystemBoxAnswerOk && answer <= Vek::kSystemBoxAnswerNo ? answer
                                                                                  : s32(Vek::kSystemBoxAnswerOther);
}

LumShareHosts& LumGetShareHosts() {
    // Built on first use and shared: a host changed through the returned reference applies to
    // every address built afterwards.
    static LumShareHosts hosts;
    return hosts;
}

VekString LumSpacesToUnderscores(const VekString& text) {
    VekString out = text;
    for (char& c : out)
        if (c == ' ') c = '_';
    return out;
}

namespace {

// The network's share page, asking to share a page of the product site.
VekString ShareBase(s32 network) {
    const LumShareHosts& hosts = LumGetShareHosts();
    VekString base;
    if (network == 1)
        base = "https://" + hosts.m_Facebook + "/sharer/sharer.php?u=";
    else if (network == 2)
        base = "https://" + hosts.m_Twitter + "/intent/tweet?url=";
    else
        return VekString();
    return base + "https://" + hosts.m_ProductSite + "/share/";
}

}  // namespace

VekString LumBuildDeathShareUrl(s32 network, const VekString& a, const VekString& b, const VekString& c,
                                const VekString& d, const VekString& e, const VekString& f) {
    const VekString base = ShareBase(network);
    if (base.empty()) return base;
    // Underscores go in before the encoding, which lets them through: "Iron Golem" gives
    // "Iron_Golem", while encoding first would give "Iron%20Golem".
    auto text = [](const VekString& t) { return LumPercentEncode(LumSpacesToUnderscores(t)); };
    return base + "death/" + text(a) + "-" + LumPercentEncode(b) + "-" + text(c) + "-" + text(d) + "-" +
           LumPercentEncode(e) + "-" + LumPercentEncode(f) + "/" +
           LumPercentEncode(LumSettings::Get()->m_LauncherLanguage);
}

VekString LumBuildAvatarShareUrl(s32 network, s32 avatar) {
    const VekString base = ShareBase(network);
    return base.empty() ? base : base + "avatar/" + std::to_string(avatar);
}

void LumEnableFloatExceptions() {
    // An exception already flagged could otherwise fire at the next x87 instruction once it is
    // unmasked.
    std::feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW);
#if defined(__x86_64__) || defined(__i386__)
    // feenableexcept has no flag for denormals, so their mask bits are cleared by hand, once for
    // SSE and once for the x87 unit. A cleared mask bit lets the exception through.
    _mm_setcsr(_mm_getcsr() & ~_MM_MASK_DENORM);
    unsigned short control = 0;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    control &= ~0x0002;  // the x87 denormal mask
    __asm__ volatile("fldcw %0" : : "m"(control));
#endif
}

namespace {

struct PureVirtualBase {
    // While the base constructor runs, the object is not yet a PureVirtualDerived, so Act still
    // resolves to the pure version. Going through CallThrough keeps the call a virtual one.
    PureVirtualBase() { CallThrough(); }
    virtual ~PureVirtualBase() = default;
    void CallThrough() { Act(); }
    virtual void Act() = 0;
};
struct PureVirtualDerived : PureVirtualBase {
    void Act() override {}
};

// Each level asks for a large array, so the stack runs out long before the
// limit is reached.
volatile s32 g_RecursionLimit = 1 << 30;
s32 Recurse(s32 depth) {
    if (depth >= g_RecursionLimit) return 0;
    volatile char block[64 * 1024];
    block[depth % sizeof block] = char(depth);
    // Reading the block after the call keeps this from being a tail call, so each level holds its
    // 64 KiB. An 8 MiB stack lasts fewer than 128 levels.
    return Recurse(depth + 1) + block[0];
}

}  // namespace

void LumRaiseTestException(s32 kind) {
    Vek::Root* root = Vek::Root::Get();
    if (!kLumTestEntries || kind < 0 || kind > 13) {
        root->Log(Vek::kLogInfo, "Unknown exception type specified.");
        return;
    }
    // Logged before the fault, since most kinds do not come back from the switch.
    root->Log(Vek::kLogInfo, "Testing Exception: %d", kind);
    switch (kind) {
    case 0: {
        // The target is volatile so that the compiler keeps the write.
        volatile s32* nowhere = nullptr;
        *nowhere = 0;
        break;
    }
    case 1:
    case 2: std::terminate();
    case 3: {
        // The fault comes from the constructor, so declaring the object is enough.
        PureVirtualDerived fault;
        break;
    }
    case 5: Recurse(0); break;
    case 7: LumEnableFloatExceptions(); break;
    case 8: std::raise(SIGILL); break;
    case 9: std::raise(SIGINT); break;
    case 10: std::raise(SIGSEGV); break;
    case 11: std::raise(SIGTERM); break;
    case 13: throw 13;
    default:  // 4, 6 and 12
        std::abort();
    }
}
