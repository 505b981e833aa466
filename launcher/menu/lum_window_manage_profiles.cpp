/*
 * Lists the save manager's profiles and lets the user choose, create, rename or delete one. Create
 * constructs the window and calls Setup, which finds the widgets, gives them event ids and fills
 * the list. Each row carries its profile's address, and the actions on a profile go through
 * GetSelectedProfile, which checks that address against the save manager first. Keys, pad and
 * buttons end up as events in OnEvent. Deleting takes two steps: AskDelete notes the box and the
 * profile, and DeleteSelected runs when that box answers OK.
 */
#include "launcher/menu/lum_window_manage_profiles.h"

#include "engine/core/files/save_manager.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_scrollbar.h"
#include "engine/platform/input/pad_emulator.h"
#include "launcher/core/lum_avatar_manager.h"
#include "launcher/core/lum_gui_layer.h"
#include "launcher/core/lum_message_box.h"
#include "launcher/core/lum_profile.h"
#include "launcher/core/lum_settings.h"
#include "launcher/menu/lum_window_profile.h"
#include "launcher/menu/lum_window_util.h"

#include <algorithm>

namespace {

constexpr const char* kFrameFile = "frames\\manage_profiles.proto_frm";
constexpr s32 kCloseEvent = 1;
constexpr s32 kApplyEvent = 2;
constexpr s32 kNewEvent = 3;
constexpr s32 kRenameEvent = 4;
constexpr s32 kDeleteEvent = 5;
constexpr s32 kListEvent = 6;

VekString RowText(const LumProfile* profile) {
    return "\\^FFAA00" + profile->GetName() + (profile->m_Beta ? " beta\\^^" : "");
}

// A narrow target at the row's left edge, with its point 50 to the right. A row at x 100, y 40
// with height 20 gives {100, 40, 151, 56, 150, 40}.
LumRowTarget ProfileRow(f32 x, f32 y, f32 h) {
    x += 50;
    return {x - 50, y, x + 1, y + 0.8f * h, x, y};
}

}  // namespace

VEK_IMPLEMENT_CLASS(LumWindowManageProfiles, "LumWindowManageProfiles",
                    Vek::ClassSpec<LumWindowManageProfiles>().ByName().Base<Vek::GUIFrame>())

LumWindowManageProfiles::LumWindowManageProfiles(const VekString& name) : Vek::GUIFrame(name, 300, 200) {
    ResetMembers();
    // The constructor loads the frame but looks up no widgets. The pointers stay null until Setup
    // runs, so use Create for a working window.
    LumReplaceFrameContents(this, 0, kFrameFile);
    ResetMembers();
}

LumWindowManageProfiles::~LumWindowManageProfiles() = default;

LumWindowManageProfiles* LumWindowManageProfiles::Create() {
    auto* window = new LumWindowManageProfiles("Manage Profiles");
    window->Setup();
    return window;
}

void LumWindowManageProfiles::ResetMembers() {
    // The widget pointers do not own anything and would dangle once the contents are replaced.
    // Clearing the box and the candidate also drops a delete question still open.
    m_ApplyButton = m_NewButton = m_RenameButton = m_DeleteButton = nullptr;
    m_List = nullptr;
    m_DeleteConfirmBox = nullptr;
    m_DeleteCandidate.Reset();
}

bool LumWindowManageProfiles::Import(u32 format, const VekString& path) {
    // Must come before the replacement. After an import the window needs Setup again to find its
    // widgets.
    ResetMembers();
    return LumReplaceFrameContents(this, format, path);
}

void LumWindowManageProfiles::Setup() {
    m_ApplyButton = LumFindWidget<Vek::GUIButton>(this, "btnApply");
    m_NewButton = LumFindWidget<Vek::GUIButton>(this, "btnNew");
    m_RenameButton = LumFindWidget<Vek::GUIButton>(this, "btnRename");
    m_DeleteButton = LumFindWidget<Vek::GUIButton>(this, "btnDelete");
    m_List = LumFindWidget<Vek::GUIListbox>(this, "lstProfiles");
    const std::pair<Vek::GUIWidget*, s32> ids[] = {{m_ApplyButton, kApplyEvent},
                                                   {m_NewButton, kNewEvent},
                                                   {m_RenameButton, kRenameEvent},
                                                   {m_DeleteButton, kDeleteEvent},
                                                   {m_List, kListEvent}};
    // A widget missing from the frame is skipped; the window then works without it.
    for (auto [widget, id] : ids)
        if (widget) widget->SetEventID(id);
    FillList(false);
    CenterFrame();
}

void LumWindowManageProfiles::FillList(bool keepPosition) {
    if (!m_List) return;
    Vek::SaveManager* saves = Vek::SaveManager::Get();
    // Selection and scroll position are read before the list is emptied, since they are needed
    // again at the end.
    const s32 selected = m_List->m_Selected;
    Vek::GUIScrollbar* bar = m_List->GetScrollbar();
    const u32 scroll = bar ? bar->GetScrollPosition() : 0;
    // Held by reference because the loop below makes other profiles current in turn.
    Vek::RefPtr<Vek::Object> current(saves->GetCurrentProfile());
    m_List->m_Items.clear();
    m_List->m_Selected = -1;
    std::vector<Vek::Object*> children;
    saves->EnumObjects(Vek::kSaveProfiles, children);
    // Stays 0 if no listed profile is the current one, which then selects the first row.
    s32 currentRow = 0;
    for (Vek::Object* child : children) {
        auto* profile = Vek::VekCast<LumProfile>(child);
        if (!profile) continue;
        // The avatar manager is asked for its score with this profile made current, so that the
        // row shows this profile's total and not that of the one in use.
        saves->SetCurrentProfile(profile);
        LumAvatarManager* avatars = LumAvatarManager::Get();
        const s32 score = avatars ? avatars->GetTotalScore() : 0;
        // The row stores the bare address and does not keep the profile alive; GetSelectedProfile
        // relies on that value.
        const s32 row = m_List->AddItem(RowText(profile).c_str(), LumIntToString(score).c_str(),
                                        reinterpret_cast<uintptr_t>(profile));
        if (profile == current.Get()) currentRow = row;
    }
    // Undoes the switching above. A new early exit from the loop must not skip this, or the user
    // would end up in another profile.
    saves->SetCurrentProfile(current.Get());
    const s32 rows = s32(m_List->m_Items.size());
    Vek::Root::Get()->Log(Vek::kLogInfo, "LumWindowManageProfiles: %d profiles listed", rows);
    if (keepPosition) {
        // Keeps the selection inside the new list: row 4 of a list that now has 4 rows becomes 3,
        // and an empty list gives -1. The scroll position is likewise held between 0 and the bar's
        // range.
        m_List->m_Selected = std::min(selected, rows - 1);
        if (bar) bar->SetScrollPosition(u32(std::max(0, std::min(s32(scroll), bar->GetRange()))));
    } else {
        m_List->m_Selected = rows > 0 ? currentRow : -1;
    }
}

LumProfile* LumWindowManageProfiles::GetSelectedProfile() const {
    if (!m_List || m_List->m_Selected < 0 || size_t(m_List->m_Selected) >= m_List->m_Items.size()) return nullptr;
    // The row's profile, while the save manager still holds it.
    auto* profile = reinterpret_cast<LumProfile*>(m_List->m_Items[size_t(m_List->m_Selected)].m_UserData);
    std::vector<Vek::Object*> children;
    Vek::SaveManager::Get()->EnumObjects(Vek::kSaveProfiles, children);
    // The address is only compared here, not followed, so a row whose profile is gone yields null
    // instead of a read from freed memory.
    return std::find(children.begin(), children.end(), profile) != children.end() ? profile : nullptr;
}

void LumWindowManageProfiles::ChooseSelected() {
    Vek::SaveManager* saves = Vek::SaveManager::Get();
    // Without a valid selection the current profile stays, but the window still saves and closes.
    if (LumProfile* profile = GetSelectedProfile()) saves->SetCurrentProfile(profile);
    saves->Save();
    Close(false);
}

void LumWindowManageProfiles::AskDelete() {
    LumProfile* profile = GetSelectedProfile();
    if (!profile) return;
    Vek::RefPtr<LumMessageBox> box(new LumMessageBox("wnd_prof_msgbox_confirm_delete_title"));
    box->Setup(this, "wnd_prof_msgbox_confirm_delete_msg", kLumMessageBoxOkButton | kLumMessageBoxCancelButton, 0, true);
    box->SetCancelText("wnd_btn_no");
    box->SetOkText("wnd_btn_yes");
    // If the swap fails, nothing is noted and the box goes with its local reference, so no later
    // event can match it.
    if (!LumSwapTo(this, box.Get())) return;
    m_DeleteConfirmBox = box.Get();
    m_DeleteCandidate.Reset(profile);
}

void LumWindowManageProfiles::DeleteSelected() {
    // Only the profile the question was asked for, while it is still selected.
    LumProfile* profile = GetSelectedProfile();
    LumProfile* asked = m_DeleteCandidate.Get();
    // Cleared before the checks, so a question that leads to no deletion does not affect the next
    // one.
    m_DeleteCandidate.Reset();
    if (!profile || (asked && asked != profile)) return;
    Vek::SaveManager* saves = Vek::SaveManager::Get();
    // This may release the last reference, so the profile must not be used below.
    saves->RemoveObject(profile, VEK_GROUP_DEFAULT);
    // Removing the profile can leave no current one. A new profile with the store user's name then
    // takes its place and is saved at once, so there is a current profile to go on with.
    if (!saves->GetCurrentProfile()) {
        Vek::RefPtr<LumProfile> fresh(new LumProfile(LumGetStoreUserName(), false));
        saves->InsertObject(fresh.Get(), VEK_GROUP_DEFAULT, 1);
        saves->SetCurrentProfile(fresh.Get());
        saves->Save();
    }
    if (Vek::Object* current = saves->GetCurrentProfile()) saves->SetCurrentProfile(current);
    // Rebuilds the rows, since one still holds the removed profile's address, and selects the
    // current profile.
    FillList(false);
}

bool LumWindowManageProfiles::OnEvent(Vek::Event& event) {
    // The box is recognised by its address, and the test for a sender keeps null from matching
    // when no question is open. The pointer is cleared before the deletion, so a repeated OK from
    // the same box does not delete again.
    if (event.m_Param == kLumMessageBoxOk && event.m_Sender && event.m_Sender == m_DeleteConfirmBox) {
        m_DeleteConfirmBox = nullptr;
        DeleteSelected();
        return true;
    }
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return true;
    const bool layer = LumGUILayer::Get() != nullptr;
    switch (event.m_Param) {
        case kCloseEvent:
            // Closing this way saves but leaves the current profile as it was, whatever row is
            // selected.
            Vek::SaveManager::Get()->Save();
            Close(false);
            break;
        case kApplyEvent:
        // An event from the list does the same as the apply button.
        case kListEvent: ChooseSelected(); break;
        case kNewEvent:
            // New, rename and delete open another window, so they do nothing without the GUI
            // layer. Renaming also needs a selected profile.
            if (layer) {
                Vek::RefPtr<LumWindowProfile> window(new LumWindowProfile("new_profile"));
                window->Setup(LumWindowProfile::kModeNew, nullptr, nullptr);
                LumSwapTo(this, window.Get());
            }
            break;
        case kRenameEvent:
            if (layer)
                if (LumProfile* profile = GetSelectedProfile()) {
                    Vek::RefPtr<LumWindowProfile> window(new LumWindowProfile("rename_profile"));
                    window->Setup(LumWindowProfile::kModeRename, profile, nullptr);
                    LumSwapTo(this, window.Get());
                }
            break;
        case kDeleteEvent:
            if (layer) AskDelete();
            break;
        default: break;
    }
    return true;
}

bool LumWindowManageProfiles::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Keeps the window alive until the return, even if closing it releases the last outside
    // reference.
    Vek::RefPtr<LumWindowManageProfiles> self(this);
    if (LumEscapePressed()) LumNotifySelf(this, kCloseEvent);
    if (LumPadButtonPressed(Vek::kPadB)) {
        LumNotifySelf(this, kCloseEvent);
        LumBlockInput();
    }
    if (LumKeyPressed(13)) LumNotifySelf(this, kApplyEvent);
    if (LumClickedOutsideInLauncher(this, x, y, z)) {
        // Unlike Escape, a click outside closes without saving. The early return keeps the pad
        // targets and the frame's update from running on a closed window.
        Close(true);
        return false;
    }
    UpdatePadTargets();
    Vek::GUIFrame::UpdateAt(dt, x, y, z);
    return true;
}

void LumWindowManageProfiles::UpdatePadTargets() {
    if (!m_PadLayer) return;
    // Taken before Clear, so that the selection can be carried over to the new targets by their
    // widget address.
    const std::uintptr_t remembered = LumSelectedPadTarget(this);
    m_PadLayer->Clear();
    for (const char* name : {"btnRename", "btnDelete", "btnNew", "btnApply"}) {
        auto* widget = LumFindWidget<Vek::GUIWidget>(this, name);
        if (!widget) continue;
        // The widgets are placed relative to the frame, so its position is added; the target's
        // point is the middle of the widget.
        const f32 x = m_Position.m_X + widget->m_Position.m_X, y = m_Position.m_Y + widget->m_Position.m_Y;
        LumAddPadTarget(this, reinterpret_cast<std::uintptr_t>(widget), remembered, x, y, x + widget->m_Size.m_X,
                        y + widget->m_Size.m_Y, x + widget->m_Size.m_X / 2, y + widget->m_Size.m_Y / 2);
    }
    LumAddListRowTargets(this, m_List, remembered, &ProfileRow);
    // The list scrolls at its edges just while input is not blocked.
    if (m_List && !Vek::Root::Get()->GetInput().m_InputBlocked) LumEdgeScrollList(this, m_List);
}
