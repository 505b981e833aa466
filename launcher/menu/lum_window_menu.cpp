/*
 * Runs the side menu and the reachability check behind its website button. The constructor loads
 * the layout, starts the check and fills the labels, so the widgets exist before they are looked
 * up by name. UpdateAt then polls: it moves the frame, advances the opening, rereads the profile
 * and compares the website state with what the button shows. Button presses reach OnEvent as ids,
 * which either act directly or pick a window from a table. The check and the menu share nothing
 * but two atomics, so the answer may arrive on another thread.
 */
#include "launcher/menu/lum_window_menu.h"

#include "engine/core/resources/string_table.h"
#include "engine/core/root/easing.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_text_widget.h"
#include "engine/platform/input/pad_emulator.h"
#include "engine/platform/online/http_internet.h"
#include "launcher/core/lum_avatar_manager.h"
#include "launcher/core/lum_front_end.h"
#include "launcher/core/lum_globals.h"
#include "launcher/core/lum_gui_drawer.h"
#include "launcher/core/lum_gui_layer.h"
#include "launcher/core/lum_profile.h"
#include "launcher/core/lum_utils.h"
#include "launcher/menu/lum_main_menu.h"
#include "launcher/menu/lum_menu_common.h"
#include "launcher/menu/lum_pedestal.h"
#include "launcher/menu/lum_web_addresses.h"
#include "launcher/menu/lum_window_util.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

VEK_IMPLEMENT_CLASS(LumWindowMenu, "LumWindowMenu", Vek::ClassSpec<LumWindowMenu>().ByName().Base<Vek::GUIFrame>())

namespace {

constexpr u32 kPadB = 3;

// An unanswered check (kUnknown) reads as false here, just like kOffline.
bool AnsweredCheck() { return LumWebsiteCheck::GetState() == LumWebsiteCheck::kOnline; }

std::atomic<s32> g_WebsiteState{LumWebsiteCheck::kUnknown};
// True from the moment a request is sent until its answer arrives; Start uses it to keep requests
// from overlapping.
std::atomic<bool> g_WebsiteAsking{false};

// Which button opens which window (ids of "frames\menu.proto_frm").
const LumWindowMenu::WindowAction kWindowActions[] = {
    {0, "LumWindowAvatars", "Avatars", false},
    {1, "LumWindowManageProfiles", "Manage Profiles", false},
    {2, "LumWindowOptions", "Options", false},
    {8, "LumWindowAchievements", "Achievements", false},
    {10, "LumWindowShare", "Share", true},
};

Vek::GUIWidget* FindWidget(Vek::Object* frame, const char* name, const Vek::Class* cls) {
    return Vek::VekCast<Vek::GUIWidget>(frame->FindObject(name, cls, VEK_GROUP_MULTIPLE));
}

}  // namespace

// The button state and the pad targets both read this pointer, so replacing it changes the two
// together.
bool (*LumInternetConnected)() = &AnsweredCheck;

// The previous answer stays in place while a new request runs, so a reopened menu shows the last
// known state rather than falling back to unknown.
void LumWebsiteCheck::Start(s32 timeoutMs) {
    const VekString address = LumGetWebAddresses().m_Website;
    if (address.empty()) {
        g_WebsiteState = kOffline;
        return;
    }
    // The exchange tests and sets the flag in one step: of two simultaneous calls, one sees false
    // and goes on, the other sees true and leaves.
    if (g_WebsiteAsking.exchange(true)) return;
    Vek::RefPtr<LumWebsiteCheck> check(new LumWebsiteCheck);
    // The observer is held weakly: the check keeps itself until the answer.
    check->AddRef();
    // The extra reference is taken before sending, so the Release in OnEvent has one to drop even
    // if the answer comes before this function returns.
    Vek::Internet::Get()->SendRequest(address, Vek::HttpFieldMap(), timeoutMs, check.Get());
}

LumWebsiteCheck::State LumWebsiteCheck::GetState() { return State(g_WebsiteState.load()); }

// A request under way is not cancelled; its answer still sets the state afterwards.
void LumWebsiteCheck::Reset() { g_WebsiteState = kUnknown; }

bool LumWebsiteCheck::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::kRequestFinishedEvent)) return true;
    // Any answer at all: the site is reachable.
    g_WebsiteState = event.m_Param > 0 ? kOnline : kOffline;
    // Cleared after the state is stored; the other way round, a newer request could finish first
    // and have its answer overwritten by this older one.
    g_WebsiteAsking = false;
    Vek::Log(Vek::kLogInfo, "LumWebsiteCheck -> the website is %s", event.m_Param > 0 ? "on line" : "off line");
    // Drops the reference taken in Start. It may be the last one, so no member may be used after
    // it.
    Release();
    return true;
}

// Gives a pointer into a static table, so it stays valid. Id 10 yields the share window; id 3
// yields null because OnEvent handles the credits itself.
const LumWindowMenu::WindowAction* LumWindowMenu::FindWindowAction(s32 eventId) {
    for (const WindowAction& a : kWindowActions)
        if (a.m_EventId == eventId) return &a;
    return nullptr;
}

bool LumWindowMenu::OpenWindow(const WindowAction& action) {
    Vek::RefPtr<Vek::Object> window(LumCreateLauncherWindow(action.m_Class, action.m_Name));
    if (!window) {
        Vek::Log(Vek::kLogWarning, "LumWindowMenu -> the window %s is missing", action.m_Class);
        return false;
    }
    if (auto* frame = Vek::VekCast<Vek::GUIFrame>(window.Get())) frame->CenterFrame();
    // The result is that of the insertion, so false can also mean that the window was created but
    // not inserted.
    return action.m_IntoApp ? LumInsertIntoApp(window.Get()) : LumInsertIntoGuiLayer(window.Get());
}

LumWindowMenu::LumWindowMenu(const VekString& name) : Vek::GUIFrame(name, 300, 200, 0) {
    SetSize(424, 368);
    m_GuiTexture = LumLoadTexture("textures\\launcher_gui.tex");
    m_RanksTexture = LumLoadTexture("textures\\ranks.tex");
    m_HintFont = LumLoadFont("fonts\\tiresias12pt.vek_fnt");
    m_TitleFont = LumLoadFont("fonts\\tiresias18pt.vek_fnt");
    if (Vek::File* file = Vek::Root::Get()->OpenFile("frames\\menu.proto_frm", true)) {
        ImportFromFile(0, file);
        file->Release();
    }
    m_FilterColor = LumGUIDrawer::OpaquePanelColor();
    m_fAlpha = 0;
    m_fOpen = 0;
    m_State = 0;
    RefreshProfileInfo();
    // Started before the button is first set up: with an empty address the state is already off
    // line, otherwise the button shows the last known answer until a new one arrives.
    LumWebsiteCheck::Start();
    ShowWebsiteState();
    if (LumPedestalsManager* pedestals = LumPedestalsManager::Get()) pedestals->DeselectAll();
    RaiseGuiEvent(19);
    SetupPadNavigation();
    Vek::Log(Vek::kLogInfo, "LumWindowMenu -> opened");
}

LumWindowMenu::~LumWindowMenu() { Vek::Log(Vek::kLogInfo, "LumWindowMenu -> closed"); }

// Called once per update. Tooltip and enabled flag are simply set again, but the pad targets are
// rebuilt only when the state flips. The first call, with m_WebsiteShown at -1, skips the rebuild
// because the constructor does it at its end.
void LumWindowMenu::ShowWebsiteState() {
    const bool online = LumInternetConnected();
    if (auto* website = Vek::VekCast<Vek::GUIButton>(FindWidget(this, "website", Vek::GUIButton::StaticGetClass()))) {
        website->SetTooltipText(online ? "mmenu_website_ttip" : "mmenu_website_offline_ttip");
        website->m_Enabled = online;
    }
    if (m_WebsiteShown == s32(online)) return;
    const bool first = m_WebsiteShown < 0;
    m_WebsiteShown = online;
    if (!first) SetupPadNavigation();
}

void LumWindowMenu::PositionFrame() {
    const s32 w = LumScreenW(), h = LumScreenH();
    // Height of the bar below a centred 16:9 picture. At 1920x1200 the picture is 1080 high and
    // the band 60, so a 424x368 frame lands at x = 1920 - 140 - 424 = 1356 and y = 1200 - 60 - 44
    // - 368 = 728.
    const s32 band = (h - w * 9 / 16) / 2;
    const f32 x = f32(w) - 140 - m_Size.m_X;
    const f32 y = LumConfiguredAspect() > 1.34f ? f32(h - band - 44) - m_Size.m_Y : f32(h - band + 90) - m_Size.m_Y;
    SetPosition(Vek::Point3D_f32(x, y, 0));
}

void LumWindowMenu::SetupPadNavigation() {
    // The frame is placed first because the avatar target below is computed from absolute
    // positions.
    PositionFrame();
    if (!m_PadLayer) return;
    m_PadLayer->Clear();
    const bool online = LumInternetConnected();
    // "share" is offered once.
    for (const char* name : {"share", "exit", "changelog", "website", "credits", "options", "profile", "awards"}) {
        // Off line the button is disabled, so the pad must not be able to land on it;
        // ShowWebsiteState calls this again when that changes.
        if (!std::strcmp(name, "website") && !online) continue;
        Vek::GUIWidget* w = FindWidget(this, name, Vek::GUIButton::StaticGetClass());
        if (!w) continue;
        AddPadNavigationTarget(name, false, 90, 0, -80, 0, -90, 0);
    }
    if (Vek::GUIWidget* avatar = FindWidget(this, "LumAvatarButton", nullptr)) {
        const Vek::Point3D_f32 p = avatar->GetAbsolutePosition();
        const Vek::Point2D_f32 s = avatar->GetSize();
        // The widget's address serves as the target's id; the aim point is the centre of its
        // rectangle.
        m_PadLayer->AddTarget(false, std::uintptr_t(avatar), true, -2, p.m_X + s.m_X / 2, p.m_Y + s.m_Y / 2, p.m_X,
                              p.m_Y, p.m_X + s.m_X, p.m_Y + s.m_Y, 0, 0);
    }
}

// Runs on each update while the menu stays open, so a switched profile or a new rank shows up
// without any event. Without an avatar manager the level is 0, the icon 1 and the key "rank_0".
void LumWindowMenu::RefreshProfileInfo() {
    Vek::Root* root = Vek::Root::Get();
    if (auto* name = FindWidget(this, "prof_name", Vek::GUITextWidget::StaticGetClass())) {
        LumProfile* profile = LumProfile::GetCurrent();
        name->SetLabel(profile ? profile->GetName() : VekString());
    }
    auto* rank = FindWidget(this, "prof_rank", Vek::GUITextWidget::StaticGetClass());
    if (!rank) return;
    s32 level = 0, icon = 1;
    VekString rankKey = "rank_0";
    if (LumAvatarManager* avatars = LumAvatarManager::Get()) {
        level = avatars->GetLevelFromScore();
        icon = avatars->GetRank();
        rankKey = avatars->GetRankName();
    }
    char levelText[32];
    std::snprintf(levelText, sizeof levelText, " %d\n", level);
    rank->SetLabel(Vek::FormatText(root->GetString("rank_menu_text"), 1, levelText));
    Vek::RefPtr<Vek::SpriteInfoArray> icons(
        m_RanksTexture ? Vek::SpriteInfoArray::CreateSingle(m_RanksTexture.Get(), u32(icon), 0, 0, 0, 1) : nullptr);
    if (auto* flar = FindWidget(this, "prof_flar", Vek::GUITextWidget::StaticGetClass())) {
        flar->SetLabel(Vek::FormatText(root->GetString("rank_holder"), 1, root->GetString(rankKey)));
        flar->SetSpriteInfoArray(icons.Get());
    }
}

bool LumWindowMenu::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    PositionFrame();
    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& input = root->GetInput();
    const Vek::Point3D_f32 p = GetPosition();
    const f32 left = p.m_X + x, top = p.m_Y + y;
    // Clicks are ignored until m_fOpen passes 0.3, which at 3 per unit of time takes a tenth of a
    // unit, so the click that opened the menu does not close it at once.
    if (m_fOpen > 0.3f && !root->IsCursorInRect(left, top, left + m_Size.m_X, top + m_Size.m_Y) &&
        input.IsKeyPressed(Vek::VK_LBUTTON)) {
        m_State = 2;
        LumBlockInput();
    }
    if (m_State == 0) {
        // Both values advance only in state 0. With small steps, m_fOpen reaches 1 after a third
        // of a time unit, and the alpha stops there at about 2.5 / 3 = 0.83.
        m_fAlpha = std::min(1.0f, m_fAlpha + 2.5f * dt);
        m_fOpen += 3 * dt;
        if (m_fOpen > 1) {
            m_fOpen = 1;
            m_State = 1;
        }
    } else if (m_State == 2) {
        // Removal from the parents may drop the last outside reference; this one keeps the object
        // alive until the return.
        Vek::RefPtr<LumWindowMenu> held(this);
        RemoveFromParents();
        return false;
    }
    RefreshProfileInfo();
    ShowWebsiteState();
    UpdateContents(dt, x, y, z);
    if (input.m_ActiveController && !input.m_InputBlocked && input.m_ActiveController->IsButtonDown(kPadB)) Close(false);
    return true;
}

bool LumWindowMenu::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    const Vek::Point3D_f32 p = GetPosition();
    f32 left = p.m_X + x;
    const f32 top = p.m_Y + y;
    f32 width = m_Size.m_X;
    if (m_State == 0) {
        // Grows from the middle: at an eased factor of 0.5 a 424 wide frame is drawn 212 wide and
        // shifted right by 106.
        width = m_Size.m_X * Vek::EaseOutBounce(std::clamp(m_fOpen, 0.0f, 1.0f));
        left += (m_Size.m_X - width) / 2;
    }
    Vek::Graphics::SetBlendMode(1);
    Vek::Graphics::SetTexture(nullptr);
    // A copy, since scaling the alpha of m_FilterColor itself would fade it further with each
    // frame.
    Vek::Color filter = m_FilterColor;
    filter.SetA(u8(f32(filter.A()) * std::clamp(m_fAlpha, 0.0f, 1.0f)));
    Vek::Graphics::DrawRect(left, top, left + width, top + m_Size.m_Y, 0, filter.m_Value);
    {
        Vek::Graphics::SavedClip saved;
        const Vek::ClipRect rect{left, top, left + width, top + m_Size.m_Y};
        Vek::Graphics::SetClipRect(&rect);
        // The contents keep their final positions; while the frame opens, the clip rectangle
        // uncovers them from the middle outwards.
        RenderContents(dt, x, y, z, &rect);
    }
    Vek::Graphics::SetClipRect(nullptr);
    if (LumGUIDrawer* drawer = LumGUIDrawer::Get()) drawer->DrawWindowFrame(left, top, width, m_Size.m_Y, 0, m_fAlpha);
    return true;
}

// Cases that break fall through to the Close at the end. The website case closes before it opens
// the address, and an id without an action leaves the menu open.
bool LumWindowMenu::OnEvent(Vek::Event& event) {
    const s32 id = LumGuiNotificationId(event);
    if (id < 0) return Vek::GUIFrame::OnEvent(event);
    // Close may release the menu while this method is still running.
    Vek::RefPtr<LumWindowMenu> held(this);
    switch (id) {
        case 3:
            if (LumMainMenu* menu = LumMainMenu::Get()) {
                menu->m_CreditsActive = true;
                menu->StartCredits();
            }
            break;
        case 5:
            Close(false);
            LumOpenUrl(LumGetWebAddresses().m_Website);
            return true;
        case 6: Vek::Log(Vek::kLogError, "function removed."); break;
        case 9: Vek::Root::Get()->Close(); return true;
        case 11:
            if (LumGUILayer* layer = LumGUILayer::Get()) layer->OpenChangelog();
            break;
        default:
            if (const WindowAction* action = FindWindowAction(id)) {
                OpenWindow(*action);
                break;
            }
            return true;
    }
    Close(false);
    return true;
}
