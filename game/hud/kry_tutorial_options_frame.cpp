/*
 * Fills an imported frame with a grid of check boxes, each a duplicate of the frame's own "check"
 * widget, for the run of titled tutorials that starts at kFirst. The boxes start from
 * IsTutorialSeen, and clicks and ToggleAll change only the boxes. Close writes them all back
 * through their index, so m_Boxes must stay in id order without gaps. Update's result depends on a
 * paged tutorial frame being there, and the destructor leads back to the in-game menu when
 * m_FromMenu is set.
 */
#include "game/hud/kry_tutorial_options_frame.h"

#include "engine/core/root/root.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_text_widget.h"
#include "game/hud/kry_frameless_tutorial_frame.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_in_game_menu.h"
#include "game/hud/kry_tutorial.h"

#include <algorithm>
#include <cstdio>

VEK_IMPLEMENT_CLASS(KryTutorialOptionsFrame, "KryTutorialOptionsFrame",
                    Vek::ClassSpec<KryTutorialOptionsFrame>().ByName().Base<Vek::GUIFrame>())

namespace {

constexpr f32 kColumn = 520.0f;

VekString Key(const char* format, s32 id) {
    char key[64];
    std::snprintf(key, sizeof key, format, id);
    return VekString(key);
}

bool HasTitle(s32 id) { return Vek::Root::Get()->HasString(Key("kry_tutv2_%d_titl", id)); }

}  // namespace

KryTutorialOptionsFrame::KryTutorialOptionsFrame(const VekString& name) : Vek::GUIFrame(name, 300, 200, 0) {
    Import(0, VekString("frames\\tutorial_options.proto_frm"));
    SetName(name);
    // The reference keeps the pattern box alive once it is taken out of the frame; the loop below
    // still duplicates it.
    Vek::RefPtr<Vek::GUICheckbox> check(KryFindFrameWidget<Vek::GUICheckbox>(this, "check"));
    if (check) check->RemoveFromParents();
    const f32 bw = check ? check->GetSize().m_X : 200.0f, bh = check ? check->GetSize().m_Y : 20.0f;
    // Counting stops at the first id without a title, as the loop below does: with 100 to 112
    // titled and 113 not, there are 13 boxes, even if 114 has a title.
    s32 n = 0;
    while (n < kLastId - kFirst + 1 && HasTitle(kFirst + n)) ++n;
    // A box 20 high takes 27 with its gap, so 520 holds 19 rows, and 30 boxes need two columns.
    // The wrap test in the loop starts a new column after the same 19 rows.
    const s32 rows = std::max(1, s32(kColumn / (bh + 7)));
    const s32 columns = n / rows + (n % rows > 0 ? 1 : 0);
    const s32 grid = columns * s32(bw);
    const f32 fileHeight = GetSize().m_Y;
    SetSize(f32(grid + 80), f32(rows) * (bh + 7) + fileHeight);
    f32 x = f32(s32((grid + 80) * 0.5f - f32(grid / 2) + 40));
    f32 row = 0;
    for (s32 id = kFirst; check && id <= kLastId && HasTitle(id); ++id) {
        Vek::RefPtr<Vek::GUICheckbox> box(Vek::VekCast<Vek::GUICheckbox>(check->Duplicate(Key("chk_%d", id))));
        if (!box) break;
        KryTutorial* tutorial = KryTutorial::Get();
        // A queued tutorial also answers as seen, so its box starts checked and Close then sets
        // its bit.
        box->m_Checked = tutorial && tutorial->IsTutorialSeen(id);
        box->m_Table = true;
        box->SetLabel(Key("kry_tutv2_%d_titl", id));
        box->SetPosition({x, check->m_Position.m_Y + row, 0});
        m_Boxes.push_back(box);
        InsertObject(box.Get(), VEK_GROUP_DEFAULT, 1);
        const f32 old = row;
        row += bh + 7;
        if (old + 2 * (bh + 7) > kColumn) {
            x += bw;
            row = 0;
        }
    }
    if (auto* group = KryFindFrameWidget<Vek::GUIWidget>(this, "close_gr"))
        group->SetPosition(
            {GetSize().m_X * 0.5f - group->GetSize().m_X * 0.5f, GetSize().m_Y - 45 - group->GetSize().m_Y, 0});
    if (auto* desc = KryFindFrameWidget<Vek::GUITextWidget>(this, "desc")) {
        desc->SetSize(GetSize().m_X, desc->GetSize().m_Y);
        desc->m_Position.m_X = 0;
    }
    CenterFrame();
    // Done last, when the boxes and buttons are in their final places.
    RebuildPadNavigation(true);
}

KryTutorialOptionsFrame::~KryTutorialOptionsFrame() {
    if (m_FromMenu && !KryInGameMenu::Get()) KryGUILayer::OpenInGameMenu();
}

bool KryTutorialOptionsFrame::Update(VekTime dt) {
    Vek::RefPtr<KryTutorialOptionsFrame> keep(this);
    Vek::GUIFrame::UpdateAt(dt, 0, 0, 0);
    return KryFramelessTutorialFrame::Get() != nullptr;
}

bool KryTutorialOptionsFrame::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return true;
    if (event.m_Param == kClose) Close(false);
    if (event.m_Param == kToggleAll) ToggleAll(Vek::VekCast<Vek::GUIWidget>(event.m_Sender));
    return true;
}

void KryTutorialOptionsFrame::ToggleAll(Vek::GUIWidget* sender) {
    // One unchecked box among many is enough to check them all; only a fully checked list, or an
    // empty one, gives false and unchecks.
    const bool any = std::any_of(m_Boxes.begin(), m_Boxes.end(), [](const auto& b) { return !b->m_Checked; });
    for (const auto& b : m_Boxes) b->m_Checked = any;
    if (sender) sender->SetLabel(VekString(any ? "wnd_tutorials_deselect" : "wnd_tutorials_select"));
}

void KryTutorialOptionsFrame::Close(bool force) {
    // Box 5 writes tutorial 105. An unchecked box clears the bit, so the game may show that
    // tutorial again.
    for (size_t i = 0; i < m_Boxes.size(); ++i) KryTutorial::MarkSeen(kFirst + s32(i), m_Boxes[i]->m_Checked);
    Vek::GUIFrame::Close(force);
}
