/*
 * Lays the avatars out as a pyramid that grows upwards from the bottom of a scrolled tree, and
 * runs the window around it, which shows the current and the researched avatar. A click on an
 * avatar reaches the tree, which hands it to the window; the window changes the manager and
 * refreshes its displays. When the manager reports a change, a hook refreshes whichever of the
 * tree and the window is open. The scroll bar counts from the top while the tree's offset counts
 * from the bottom, so one is converted to the other. A worker thread requests the pictures in a
 * fixed order, and the window's update follows its counter to reload the matching widgets.
 */
#include "launcher/menu/lum_window_avatars.h"

#include "engine/core/files/file.h"
#include "engine/core/files/object_serializator.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/log.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_progressbar.h"
#include "engine/gui/gui_text_widget.h"
#include "engine/platform/app/crash_handlers.h"
#include "engine/platform/input/pad_emulator.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_avatar_manager.h"
#include "launcher/core/lum_game_base.h"
#include "launcher/core/lum_gui_drawer.h"
#include "launcher/menu/lum_avatar_button.h"
#include "launcher/menu/lum_avatar_widget.h"
#include "launcher/menu/lum_menu_common.h"
#include "launcher/menu/lum_window_helpers.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr const char* kFrameFile = "frames\\avatars.proto_frm";
constexpr const char* kCapBarFile = "data\\avatar_cap.vek";
constexpr u32 kPadShareButton = 17;

LumAvatarManager* Manager() { return LumAvatarManager::Get(); }

void RefreshOpenWindows() {
    if (LumAvatarsTree* tree = LumAvatarsTree::Get()) tree->RefreshAvatars();
    if (LumWindowAvatars* window = LumWindowAvatars::Get()) window->RefreshCurrent();
}

// The flag exists so that the lambda runs during static initialisation; a hook that is already set
// stays in place.
const bool g_HookInstalled = [] {
    if (!LumAvatarManager::s_OnAvatarsChanged) LumAvatarManager::s_OnAvatarsChanged = &RefreshOpenWindows;
    return true;
}();

// The avatar widget "avWidget" and the name label of a display group.
void ShowAvatar(Vek::GUIWidget* group, s32 id, bool current) {
    // Callers pass the result of a lookup straight in, so a missing group is normal: it is null
    // once the research display has been removed.
    if (!group) return;
    if (auto* widget = LumFind<LumAvatarWidget>(group, "avWidget")) {
        widget->SetupAvatar(id, LumAvatarsTree::IsOwnGame(id), false, true);
        (current ? widget->m_bCurrentMark : widget->m_bResearchedMark) = 1;
        // The label gets a key built from the id the widget holds after its setup, not from the
        // parameter.
        if (auto* name = LumFind<Vek::GUITextWidget>(group, "Avatar Name2")) {
            name->m_Table = true;
            name->SetLabel(LumKey("avatar_%d", widget->m_AvatarId));
        }
    }
}

}  // namespace

// --- The tree ---------------------------------------------------------------------------

VEK_IMPLEMENT_CLASS(LumAvatarsTree, "LumAvatarsTree",
                    Vek::ClassSpec<LumAvatarsTree>().ByName().Stored().Base<Vek::GUIWidget>())

LumAvatarsTree::LumAvatarsTree(const VekString& name) : Vek::GUIWidget(name) {
    // The generated avatars are never written to a file.
    m_Widgets.m_Flags = Vek::kGroupHoldsRefs;
}

LumAvatarsTree::~LumAvatarsTree() { m_pCapBar = nullptr; }

// Avatars 1 and 2 each have a row of their own, so the id is the row; 0 and below count as row 1.
// Later ids are looked up in the manager.
s32 LumAvatarsTree::RowOf(s32 avatar) { return avatar <= 2 ? std::max(avatar, 1) : LumAvatarManager::GetAvatarRow(avatar); }

// Rows 1 and 2 hold one avatar, rows 3 to 6 hold 2, 3, 4 and 5, and from row 7 on odd rows hold 6
// and even rows 5. BuildTree and FirstOfRow both rely on this, so the layout and the preload order
// change together.
s32 LumAvatarsTree::RowSize(s32 row) {
    if (row <= 2) return 1;
    if (row <= 6) return row - 1;
    return row % 2 ? 6 : 5;
}

// Adds up the sizes of the rows before it: for row 5 that is 1 + 1 + 1 + 2 + 3 = 8. Row 0 and row
// 1 both give avatar 1.
s32 LumAvatarsTree::FirstOfRow(s32 row) {
    s32 first = 1;
    for (s32 r = 1; r < row; ++r) first += RowSize(r);
    return first;
}

// The avatar's id is also its row in the table, and column 2 must hold 0 or 1. Without a manager
// or table, or with an id outside the table, the answer is false.
bool LumAvatarsTree::IsOwnGame(s32 avatar) {
    LumAvatarManager* manager = Manager();
    Vek::DataMatrix* table = manager ? manager->m_AvatarsTable : nullptr;
    if (!table || avatar < 0 || avatar >= table->GetRowCount()) return false;
    const s32 game = table->GetInt(avatar, 2);
    return game == 0 || game == 1;
}

// Finds the widget by name, not by its place in the list, which also holds the cap bar. The result
// can be null, and callers test for it.
LumAvatarWidget* LumAvatarsTree::GetAvatar(s32 id) {
    return Vek::VekCast<LumAvatarWidget>(FindObject(LumKey("av_%d", id), nullptr, Vek::kGuiWidgets));
}

// Places the avatars from the bottom up: y starts below the visible area and shrinks by a row's
// pitch with each new row. It needs the tree's final height, so the window fits itself to the
// screen first. cx is the middle of the rows, in the tree's own coordinates.
void LumAvatarsTree::BuildTree(f32 cx) {
    LumAvatarManager* manager = Manager();
    const s32 capacity = manager ? manager->m_AvailableAvatars : 0;
    f32 y = f32(m_TopMargin) + m_Size.m_Y, x = 0;
    s32 left = 0, row = 0;
    for (s32 id = 1; id <= LumAvatarManager::kAvatarCount; ++id) {
        auto* widget = new LumAvatarWidget("widget");
        widget->SetEventID(kAvatarEvent);
        const f32 w = widget->m_Size.m_X, h = widget->m_Size.m_Y;
        if (left < 1) {
            const s32 size = RowSize(++row);
            // Positions are the widgets' centres. With 3 avatars of width 100 the row starts at cx
            // - 2 * 130 / 2 = cx - 130 and goes on at cx and cx + 130.
            x = cx - f32(s32(f32(size - 1) * (w + 30) / 2));
            y -= h + 30;
            // The window scrolls and measures in this pitch, so it stays 0 until the tree is
            // built.
            m_RowPitch = s32(h + 30);
            left = size;
        }
        widget->SetupAvatar(id, IsOwnGame(id), id > capacity, false);
        widget->m_bTracksManager = 1;
        widget->SetPosition(Vek::Point3D_f32(x, y, 0));
        x += w + 30;
        InsertObject(widget, Vek::kGuiWidgets, 1);
        --left;
        // The bar goes in right after the last available avatar. With a capacity of 0 or above
        // kAvatarCount this never matches, and m_pCapBar stays null.
        if (id == capacity) {
            Vek::File* file = Vek::Root::Get()->OpenFile(kCapBarFile, true);
            Vek::GUIWidget* bar = file ? Vek::LoadGUIWidget(file) : nullptr;
            if (file) file->Release();
            if (bar) {
                // The member takes its reference before the loader's is released, so the bar stays
                // alive in between.
                m_pCapBar = bar;
                bar->Release();
                // Makes room for the bar: whatever is placed after this avatar sits 80 higher.
                y -= 80;
                bar->SetPosition(Vek::Point3D_f32(bar->m_Position.m_X, y - 125, 0));
                InsertObject(bar, Vek::kGuiWidgets, 1);
            }
        }
    }
}

// The offset is absolute, but the children move by the difference from the last one, so setting
// the same offset again changes nothing. Going from 200 to 350 moves them, the cap bar included,
// 150 down and brings higher rows into view.
void LumAvatarsTree::SetScrollOffset(s32 offset) {
    const f32 delta = f32(offset - m_ScrollOffset);
    for (Vek::GUIWidget* child : m_Widgets.Members())
        child->SetPosition(Vek::Point3D_f32(child->m_Position.m_X, child->m_Position.m_Y + delta, child->m_Position.m_Z));
    m_ScrollOffset = offset;
}

// Reads the capacity anew, so avatars that have come within it since the last setup change their
// look without the tree being rebuilt.
void LumAvatarsTree::RefreshAvatars() {
    LumAvatarManager* manager = Manager();
    const s32 capacity = manager ? manager->m_AvailableAvatars : 0;
    for (s32 id = 1; id <= LumAvatarManager::kAvatarCount; ++id)
        if (LumAvatarWidget* widget = GetAvatar(id)) widget->SetupAvatar(id, IsOwnGame(id), id > capacity, false);
}

// One version byte follows the base widget's data. When loading, any version but kVersion makes
// the whole load fail.
bool LumAvatarsTree::Serialize(Vek::ObjectSerializator* ser) {
    if (!Vek::GUIWidget::Serialize(ser)) return false;
    u8 version = ser->IsLoading() ? 0 : kVersion;
    ser->SerializeBytes(&version, 1);
    return version == kVersion;
}

bool LumAvatarsTree::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    if (Vek::GUIWidget* bar = m_pCapBar.Get()) {
        const f32 left = m_Position.m_X + x + bar->m_Position.m_X, right = left + bar->m_Size.m_X;
        // Only the lower half of the bar reacts to the cursor.
        const f32 top = m_Position.m_Y + y + bar->m_Position.m_Y + bar->m_Size.m_Y / 2;
        const f32 bottom = m_Position.m_Y + y + bar->m_Position.m_Y + bar->m_Size.m_Y;
        if (Vek::Root::Get()->IsCursorInRect(left, top, right, bottom)) {
            // The tooltip needs 0.5 s of unbroken hovering, since leaving the area sets the time
            // back to 0. The cap of 2 keeps the time from growing without end.
            m_fCapHoverTime = std::min(2.0f, m_fCapHoverTime + dt);
            if (m_fCapHoverTime >= 0.5f && Vek::TooltipSystem::Get()) {
                if (Vek::ToolTip* tip = Vek::TooltipSystem::Get()->StartTooltip(
                        s32((left + right) / 2), s32(top), 360, 100, LumGUIDrawer::Get(), Vek::kTooltipLeft)) {
                    LumAvatarManager* manager = Manager();
                    const char* key = manager && manager->m_AvailableAvatars > 55 ? "avt_screen_cap_bar_ttip"
                                                                                   : "avt_screen_cap_bar_no_game_ttip";
                    tip->AddText(LumText(key).c_str(), 0, Vek::kTextCenter | Vek::kTextWrap, Vek::Color(0xFFFFFFFFu),
                                 nullptr, 0, 0, 0, 0, 1.2f);
                }
            }
        } else {
            m_fCapHoverTime = 0;
        }
    }
    bool gone = false;
    UpdateChildren(dt, x + m_Position.m_X, y + m_Position.m_Y, z + m_Position.m_Z, gone);
    return true;
}

bool LumAvatarsTree::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    const f32 left = m_Position.m_X + x, top = m_Position.m_Y + y;
    const Vek::ClipRect area =
        Vek::Graphics::IntersectClip(Vek::ClipRect{left, top, left + m_Size.m_X, top + m_Size.m_Y}, clip);
    // Sprites batched so far belong to the old clip rectangle and must be drawn before it changes.
    // The flush after the children does the same for theirs, while the tree's rectangle still
    // applies.
    Vek::Graphics::FlushBatch();
    Vek::Graphics::SavedClip saved;
    Vek::Graphics::SetClipRect(&area);
    for (Vek::GUIWidget* child : m_Widgets.Members()) child->RenderAt(dt, left, top, z + m_Position.m_Z, &area);
    Vek::Graphics::FlushBatch();
    return true;
}

bool LumAvatarsTree::OnEvent(Vek::Event& event) {
    // Avatars scrolled out of view still exist as children, so a tooltip request is refused unless
    // the cursor is over the tree or the 30 pixels below it.
    if (event.Is(Vek::TooltipRequestEvent::Kind)) {
        const Vek::Point3D_f32 at = GetAbsolutePosition();
        if (!Vek::Root::Get()->IsCursorInRect(at.m_X, at.m_Y, at.m_X + m_Size.m_X, at.m_Y + m_Size.m_Y + 30))
            return false;
    }
    // The window checks the kind of event and the sender itself; its answer is not passed on.
    if (event.m_Param == kAvatarEvent)
        if (LumWindowAvatars* window = LumWindowAvatars::Get()) window->OnEvent(event);
    return true;
}

// --- The window -------------------------------------------------------------------------------

VEK_IMPLEMENT_CLASS(LumWindowAvatars, "LumWindowAvatars",
                    Vek::ClassSpec<LumWindowAvatars>().ByName().Base<Vek::GUIFrame>())

LumWindowAvatars::LumWindowAvatars(const VekString& name) : Vek::GUIFrame(name) {
    LumImportFrameFile(this, kFrameFile);
    SetLabel(name);
    LumAvatarManager* manager = Manager();
    m_pTree = LumFind<LumAvatarsTree>(this, "");
    m_pScrollbar = LumFind<Vek::GUIScrollbar>(this, "");
    // Must come before BuildTree, which starts at the tree's lower edge, and before VisibleHeight
    // is read.
    FitToScreen();
    if (m_pTree) m_pTree->BuildTree(m_Size.m_X / 2);
    if (m_pScrollbar && m_pTree && manager) {
        const s32 total = TotalHeight(), visible = VisibleHeight();
        m_pScrollbar->SetResolution(u32(total));
        // TotalHeight is at least 1, which keeps the bounds of this clamp in order.
        m_pScrollbar->m_Displayed = u32(std::clamp(visible, 1, total));
        m_pScrollbar->m_ScrollPos = u32(std::max(0, std::min(total - 1, total - visible)));
        const s32 tc = LumAvatarsTree::RowOf(manager->m_CurrentAvatar);
        const s32 tr = LumAvatarsTree::RowOf(manager->m_ResearchedAvatar);
        // k is the number of rows hidden below the view. If the two avatars are at most 3 rows
        // apart, the lower one's row is at the bottom: rows 5 and 7 give 4. Otherwise the
        // researched avatar decides, with one row below it: rows 2 and 9 give 7, so row 8 is the
        // lowest in view.
        const s32 k = std::abs(tc - tr) <= 3 ? std::min(tc, tr) - 1 : std::max(0, tr - 2);
        // total - visible is the bottom of the tree. With a total of 2000, 600 visible, a pitch of
        // 150 and k = 4 the position is 1400 - 600 = 800, and the tree's offset becomes 1400 - 800
        // = 600, four rows.
        const s32 position = std::clamp(total - visible - k * m_pTree->m_RowPitch, 0, std::max(0, total - visible));
        m_pScrollbar->SetScrollPosition(u32(position));
        if (LumPadDrivesInput()) m_pScrollbar->m_SmoothPosition = f32(position);
        // Reads the position back from the bar, so the tree follows what the bar really holds.
        m_pTree->SetScrollOffset(total - visible - s32(m_pScrollbar->GetScrollPosition()));
    }
    RefreshCurrent();
    if (manager) {
        const s32 nearest = std::min(manager->m_CurrentAvatar, manager->m_ResearchedAvatar);
        // Loading starts two rows below the lower of the two avatars, near what the window shows
        // first. If that avatar is in row 5, the order is the researched one, then 3, 4 and on up
        // to the last available, then 2 and 1. The researched avatar may appear twice.
        const s32 start = LumAvatarsTree::FirstOfRow(std::max(0, LumAvatarsTree::RowOf(nearest) - 2));
        const s32 last = std::min(manager->m_AvailableAvatars, LumAvatarManager::kAvatarCount);
        // The researched avatar's picture first: its display shows as soon as it is there.
        m_PreloadList.push_back(manager->m_ResearchedAvatar);
        for (s32 id = start; id <= last; ++id) m_PreloadList.push_back(id);
        for (s32 id = start - 1; id >= 1; --id) m_PreloadList.push_back(id);
    }
    if (auto* share = LumFind<Vek::GUIButton>(this, "Send to website"))
        if (LumGUIDrawer* drawer = LumGUIDrawer::Get()) share->SetSpriteInfoArray(drawer->GetInlineIcons());
    // With nothing left to unlock, the research display goes and the rest moves into its place.
    // Later lookups of the group give null, so RefreshResearched returns early and a click can no
    // longer choose an avatar to research.
    if (manager && manager->CountUnlockable() == 0) {
        if (Vek::GUIWidget* researched = LumFind<Vek::GUIWidget>(this, "researchedAvatar")) {
            Vek::ParentLink* link = researched->GetParentLinks();
            if (link && link->m_Parent) link->m_Parent->RemoveObject(researched, Vek::kGuiWidgets);
        }
        // The fixed positions are for the frame's full height, so what FitToScreen cut off is
        // subtracted.
        if (auto* current = LumFind<Vek::GUIWidget>(this, "currentAvatar"))
            current->SetPosition(Vek::Point3D_f32(552, 848 - m_FitCut, 0));
        if (auto* share = LumFind<Vek::GUIWidget>(this, "Send to website"))
            share->SetPosition(Vek::Point3D_f32(697, 927 - m_FitCut, 0));
    }
    // Comes last because the worker walks m_PreloadList without a lock; the list must be complete
    // by now and must not change afterwards.
    Start();
}

LumWindowAvatars::~LumWindowAvatars() {
    // The worker looks at this flag between two pictures, so Join waits for at most the one in
    // progress. Joining comes first because the worker uses the list and the counter of this
    // object.
    m_bStopLoading = true;
    Join();
    m_pTree = nullptr;
    m_pScrollbar = nullptr;
    m_Widgets.Clear(this, Vek::kGuiWidgets);
    // The pictures the worker asked for stay cached with the manager's reference.
    for (s32 i = 0; i < m_LoadedCount.load(); ++i)
        if (Vek::Texture* picture = Vek::TextureManager::Get()->GetResource(
                LumAvatarManager::GetAvatarTextureName(m_PreloadList[size_t(i)]), false))
            picture->Release();
}

// Runs on the worker thread and touches no widgets; UpdateAt does that on its side, guided by
// m_LoadedCount.
void LumWindowAvatars::Run() {
    Vek::InstallCrashHandlers(false, true);
    for (s32 id : m_PreloadList) {
        if (m_bStopLoading.load()) return;
        Vek::TextureManager::Get()->GetResource(LumAvatarManager::GetAvatarTextureName(id), true);
        // Counted only after the request has returned, so a count of n means that the first n
        // entries of the list are done. UpdateAt and the destructor index the list by this.
        m_LoadedCount.fetch_add(1);
    }
}

// Shortens the tree, the scroll bar and the frame by the same amount on low screens. Say the frame
// is 140 too high and the tree is 500 with a least height of 400: the cut is 100, and the frame
// still stands 40 over. A frame that fits is left alone.
void LumWindowAvatars::FitToScreen() {
    if (!m_pTree) return;
    // Kept from before the resize, because the loop below compares the children with the tree's
    // old lower edge.
    const f32 treeTop = m_pTree->m_Position.m_Y, treeHeight = m_pTree->m_Size.m_Y;
    const f32 missing = m_Size.m_Y - (f32(LumScreenH()) - 2 * kScreenMargin);
    m_FitCut = std::clamp(missing, 0.0f, std::max(0.0f, treeHeight - kLeastTreeHeight));
    if (m_FitCut <= 0) return;
    m_pTree->SetSize(m_pTree->m_Size.m_X, treeHeight - m_FitCut);
    // A scroll bar's size is its length and thickness.
    if (m_pScrollbar) m_pScrollbar->SetSize(m_pScrollbar->m_Size.m_X - m_FitCut, m_pScrollbar->m_Size.m_Y);
    // Moves up what lies below the tree; children above or beside it keep their place.
    for (Vek::GUIWidget* child : m_Widgets)
        if (child != m_pTree && child != m_pScrollbar && child->m_Position.m_Y >= treeTop + treeHeight)
            child->SetPosition(
                Vek::Point3D_f32(child->m_Position.m_X, child->m_Position.m_Y - m_FitCut, child->m_Position.m_Z));
    SetSize(m_Size.m_X, m_Size.m_Y - m_FitCut);
}

s32 LumWindowAvatars::TotalHeight() const {
    return std::max(1, LumAvatarsTree::kRowCount * (m_pTree ? m_pTree->m_RowPitch : 0) + 150);
}

s32 LumWindowAvatars::VisibleHeight() const { return m_pTree ? s32(m_pTree->m_Size.m_Y) : 0; }

void LumWindowAvatars::RefreshCurrent() {
    if (LumAvatarManager* manager = Manager()) ShowAvatar(LumFind<Vek::GUIWidget>(this, "currentAvatar"), manager->m_CurrentAvatar, true);
    RefreshResearched();
}

void LumWindowAvatars::RefreshResearched() {
    LumAvatarManager* manager = Manager();
    Vek::GUIWidget* group = LumFind<Vek::GUIWidget>(this, "researchedAvatar");
    if (!manager || !group) return;
    ShowAvatar(group, manager->m_ResearchedAvatar, false);
    const s32 id = manager->m_ResearchedAvatar;
    // Points beyond the total score. The subtraction is done in 64 bits, so the result may be
    // negative without wrapping.
    const f32 points = f32(s64(manager->m_ExperiencePoints) - manager->GetTotalScore());
    // Follows RowOf: avatars 1 and 2 stand for their own rows, so the id is passed as it is.
    const s32 cost = manager->GetRowScore(LumAvatarsTree::RowOf(id) >= 3 ? LumAvatarManager::GetAvatarRow(id) : id);
    const f32 fraction = LumResearchFraction(true);
    // Cut off, not rounded: 0.999 shows as 99, and 100 appears only once the fraction reaches 1.
    const s32 percent = s32(fraction * 100);
    if (auto* bar = LumFind<Vek::GUIProgressbar>(group, "Progressbar")) {
        // A negative value would turn into a huge unsigned one, so the percentage is clamped to
        // the bar's range first. The text below shows it unclamped.
        bar->SetProgress(u32(std::clamp<s64>(percent, 0, bar->GetMaxProgress())));
        char missing[16];
        // What is still to be earned: a cost of 500 with 320 points gives 180. The longest 32-bit
        // number takes 11 characters, so it fits the buffer.
        std::snprintf(missing, sizeof missing, "%d", s32(f32(cost) - points));
        bar->SetTooltipText(Vek::FormatText(LumText("avt_screen_research_prg_ttip"), 1, missing));
        bar->m_TooltipOffset = Vek::Point2D_f32(0, -90);
        bar->m_TooltipPlacement = 9;
    }
    if (auto* text = LumFind<Vek::GUITextWidget>(group, "ProgressTxt"))
        text->SetLabel(Vek::FormatText(LumText("avt_screen_research_prg_bar"), 1, std::to_string(percent)));
}

void LumWindowAvatars::CloseWindow() { LumStartDisappearing(this); }

bool LumWindowAvatars::OnEvent(Vek::Event& event) {
    LumAvatarManager* manager = Manager();
    // Handled before the switch, because the answers 1 and 2 pick a network and are not event ids
    // of this window. Any other answer shares nothing.
    if (LumIsShareAnswer(event)) {
        if (manager && event.m_Param == 1) LumShareAvatarOnFacebook(manager->m_CurrentAvatar);
        if (manager && event.m_Param == 2) LumShareAvatarOnTwitter(manager->m_CurrentAvatar);
        return false;
    }
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return true;
    switch (event.m_Param) {
    case kCloseEvent: CloseWindow(); return false;
    case kShareEvent: LumOpenShareDialog("wnd_share_avatar", this); return false;
    case LumAvatarsTree::kAvatarEvent: {
        auto* widget = Vek::VekCast<LumAvatarWidget>(event.m_Sender);
        if (!widget || !manager) return true;
        const s32 id = widget->m_AvatarId;
        Vek::GUIWidget* researched = LumFind<Vek::GUIWidget>(this, "researchedAvatar");
        // Research goes before selection. A click that does not start research makes the avatar
        // current if it is selectable and the left button reads as pressed; failing that, it just
        // plays the disabled sound.
        if (manager->IsAvatarResearchable(id) && researched) {
            manager->SetResearchedAvatar(id);
            RefreshResearched();
            RaiseGuiEvent(Vek::kGuiEventButtonPressed);
        } else if (manager->IsAvatarSelectable(id) && Vek::Root::Get()->GetInput().IsKeyPressed(Vek::VK_LBUTTON)) {
            manager->SetCurrentAvatar(id);
            RaiseGuiEvent(Vek::kGuiEventButtonPressed);
            ShowAvatar(LumFind<Vek::GUIWidget>(this, "currentAvatar"), id, true);
        } else {
            LumPlaySound("sound\\avt_disabled.ogg");
        }
        return true;
    }
    default: return true;
    }
}

bool LumWindowAvatars::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& input = root->GetInput();
    // Key 27 is Escape; it takes the same path as the close button.
    if (input.IsKeyPressed(27)) {
        Vek::GUINotifyEvent close(kCloseEvent, this);
        OnEvent(close);
    }
    const f32 left = m_Position.m_X + x, top = m_Position.m_Y + y;
    if (input.IsKeyPressed(Vek::VK_LBUTTON) &&
        !root->IsCursorInRect(left, top, left + m_Size.m_X, top + m_Size.m_Y))
        CloseWindow();
    const s32 total = TotalHeight(), visible = VisibleHeight();
    if (m_pScrollbar && m_pTree) {
        const f32 wheel = input.GetWheelDelta();
        if (!m_pScrollbar->m_Dragging && wheel != 0) {
            // One wheel step is one row, and a fraction of a step is dropped. At position 800 with
            // a pitch of 150, a step of 1 leads to 650, towards the higher rows. The sum is signed
            // and clamped before the cast, since it can fall below 0.
            const s32 to = s32(m_pScrollbar->GetScrollPosition()) - s32(wheel) * m_pTree->m_RowPitch;
            m_pScrollbar->SetScrollPosition(u32(std::clamp(to, 0, std::max(0, total - visible))));
        }
        // Done in each update, so the tree also follows when the bar is dragged.
        m_pTree->SetScrollOffset(total - visible - s32(m_pScrollbar->GetScrollPosition()));
    }
    if (LumPadDrivesInput() && !input.m_InputBlocked && m_PadLayer && m_pTree) {
        const s32 selected = m_PadLayer->m_Selected;
        // The targets are rebuilt below, so the selection is kept as the widget's address, which
        // is also the target's id. The pointer is only compared here, never followed, so it may
        // outlive its widget.
        if (selected >= 0 && size_t(selected) < m_PadLayer->m_Targets.size())
            m_pPadSelection = reinterpret_cast<Vek::GUIWidget*>(m_PadLayer->m_Targets[size_t(selected)].m_Id);
        m_PadLayer->Clear();
        if (m_pScrollbar && !input.m_PadEmulationSuspended) {
            const s32 at = s32(m_pScrollbar->GetScrollPosition());
            const s32 height = root->GetScreenHeight();
            // The pad's cursor scrolls the tree by 80 per update when it nears the lower or upper
            // edge of the screen. The upper zone leaves out the window's rightmost 100 pixels. The
            // tree moves in the next update, as its offset has already been set in this one.
            if (input.m_CursorY > height - 380)
                m_pScrollbar->SetScrollPosition(u32(std::min(at + 80, std::max(0, total - visible))));
            else if (input.m_CursorY < 300 && input.m_CursorX < left + m_Size.m_X - 100)
                m_pScrollbar->SetScrollPosition(u32(std::max(at - 80, 0)));
        }
        // wx and wy are the widget's centre. Avatars are positioned by their centre, but buttons
        // by their corner, so half the size is added for those.
        auto target = [&](Vek::GUIWidget* widget, f32 wx, f32 wy) {
            m_PadLayer->AddTarget(widget == m_pPadSelection, std::uintptr_t(widget), true, -1, wx + 20, wy + 20, wx - widget->m_Size.m_X / 2,
                                  wy - widget->m_Size.m_Y / 2, wx + widget->m_Size.m_X / 2, wy + widget->m_Size.m_Y / 2, 0, 0);
        };
        const Vek::Point3D_f32 tree = m_pTree->GetAbsolutePosition();
        for (Vek::GUIWidget* child : m_pTree->m_Widgets.Members()) {
            auto* avatar = Vek::VekCast<LumAvatarWidget>(child);
            // Leaves out avatars scrolled out of reach; the cap bar is dropped by the cast above.
            if (avatar && avatar->m_bActive && avatar->m_Position.m_Y > 50 &&
                avatar->m_Position.m_Y < f32(root->GetScreenHeight() - 280))
                target(avatar, tree.m_X + avatar->m_Position.m_X, tree.m_Y + avatar->m_Position.m_Y);
        }
        for (const char* name : {"Send to website", "exit button"})
            if (auto* button = LumFind<Vek::GUIButton>(this, name)) {
                const Vek::Point3D_f32 at = button->GetAbsolutePosition();
                target(button, at.m_X + button->m_Size.m_X / 2, at.m_Y + button->m_Size.m_Y / 2);
            }
    }
    Vek::GUIFrame::UpdateAt(dt, x, y, z);
    // Blocks only after the window's own children have been updated, so they still see this
    // frame's input.
    if (m_BlockInput) input.BlockForFrame();
    const s32 loaded = m_LoadedCount.load();
    // Several pictures may have come in since the last update; the loop catches up in list order.
    // The first entry is the researched avatar, whose large display has to be refreshed as well.
    while (m_RevealedCount < loaded) {
        LumAvatarManager* manager = Manager();
        if (loaded == 1 && m_RevealedCount == 0 && manager)
            ShowAvatar(LumFind<Vek::GUIWidget>(this, "researchedAvatar"), manager->m_ResearchedAvatar, false);
        if (m_pTree)
            if (LumAvatarWidget* widget = m_pTree->GetAvatar(m_PreloadList[size_t(m_RevealedCount)])) widget->ReloadPicture();
        ++m_RevealedCount;
    }
    if (input.m_ActiveController) {
        // The block is lifted just for this query, since the window may have set it itself a
        // moment ago. If the button is not pressed, the old value returns; if it is, the frame is
        // blocked anew.
        const u8 blocked = input.m_InputBlocked;
        input.m_InputBlocked = 0;
        if (input.m_ActiveController->IsButtonPressed(kPadShareButton)) {
            // The sender may be null because the share case does not read it.
            Vek::GUINotifyEvent share(kShareEvent, nullptr);
            OnEvent(share);
            input.BlockForFrame();
        } else {
            input.m_InputBlocked = blocked;
        }
    }
    // False as soon as a game exists, whatever happened above.
    return LumGameBase::Get() == nullptr;
}
