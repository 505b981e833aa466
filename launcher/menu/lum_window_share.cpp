/*
 * Keeps a small frame going whose buttons each carry an event id. The constructor loads the layout
 * and hands out the ids, OnEvent turns a notification with one of them into an opened page and a
 * close, and UpdateAt closes the frame on a click outside it.
 */
#include "launcher/menu/lum_window_share.h"

#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "engine/platform/input/pad_emulator.h"
#include "launcher/core/lum_utils.h"
#include "launcher/menu/lum_web_addresses.h"
#include "launcher/menu/lum_window_helpers.h"

namespace {
constexpr const char* kFrameFile = "frames\\window_share.proto_frm";
}  // namespace

VEK_IMPLEMENT_CLASS(LumWindowShare, "LumWindowShare",
                    Vek::ClassSpec<LumWindowShare>().ByName().Stored().Base<Vek::GUIFrame>())

LumWindowShare::LumWindowShare(const VekString& name) : Vek::GUIFrame(name) {
    LumImportFrameFile(this, kFrameFile, true);
    CenterFrame();
    const std::pair<const char*, s32> buttons[] = {
        {"btn_exit", kExitEvent}, {"btn_facebook", kFacebookEvent}, {"btn_twitter", kTwitterEvent}, {"btn_reddit", kRedditEvent}};
    // A button the layout lacks is skipped, and the others still get their ids.
    for (const auto& [button, id] : buttons)
        if (auto* found = LumFind<Vek::GUIButton>(this, button)) found->SetEventID(id);
    if (m_PadLayer) m_PadLayer->Clear();
    RebuildPadNavigation(true);
}

bool LumWindowShare::Import(u32 format, const VekString& path) {
    m_Widgets.Clear(this, Vek::kGuiWidgets);
    return Vek::GUIFrame::Import(format, path);
}

bool LumWindowShare::OnEvent(Vek::Event& event) {
    // The ids run from 101 to 104 without a gap, so a range test picks them out: 100 and 105 are
    // left alone.
    if (!event.Is(Vek::GUINotifyEvent::Kind) || event.m_Param < kExitEvent || event.m_Param > kRedditEvent) return true;
    if (event.m_Param != kExitEvent) {
        const LumWebAddresses addresses = LumGetWebAddresses();
        // Refers to a member of the local addresses, so these must outlive the call below.
        const VekString& page = event.m_Param == kFacebookEvent  ? addresses.m_ShareFacebook
                                : event.m_Param == kTwitterEvent ? addresses.m_ShareTwitter
                                                                 : addresses.m_ShareReddit;
        (s_OpenUrl ? s_OpenUrl : &LumOpenUrl)(page);
    }
    Close(false);
    return true;
}

bool LumWindowShare::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Returns before the base update, so the frame is not updated further once it is closed.
    if (IsClickedOutside(x, y, z)) {
        Close(false);
        return false;
    }
    return Vek::GUIFrame::UpdateAt(dt, x, y, z);
}
