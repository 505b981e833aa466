// The unlocked rogue's word and the lost daredevil's dialog from the game's
// packages: their frame files hold every widget the frames look up, their
// texts are in the English strings, and they are drawn in the game's look.

#include "engine/core/root/root.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_text_widget.h"
#include "game/gui/kry_gui_install.h"
#include "game/gui/look/kry_gui_drawer.h"
#include "game/gui/widgets/kry_daredevil.h"
#include "game/screens/kry_notice_frames.h"
#include "tests/game/hud/hud_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;

// Builds two frames from the game's packages and checks first what they hold and then what they
// draw. The test makes one drawer current for both frames, looks up widgets by name and type,
// resolves their labels through the root's strings, and renders each frame to count its bright
// pixels. Each frame lives in a block of its own, so its reference is gone before the drawer is
// unregistered at the end.
class NoticeFramesOnGl : public HudGlTest {};

template <class T>
T* Find(Vek::Object* parent, const char* name) {
    // T can't be deduced from the arguments, so each call names it; callers treat a null result as
    // a missing widget.
    return Vek::VekCast<T>(parent->FindObject(VekString(name), T::StaticGetClass(), VEK_GROUP_MULTIPLE));
}

TEST_F(NoticeFramesOnGl, TheirFilesAndTextsAreThereAndTheyAreDrawn) {
    KryInstallGui();
    Vek::RefPtr<KryGUIDrawer> drawer(new KryGUIDrawer());
    Vek::IGUIDrawer::Register(drawer.Get());
    Vek::IGUIDrawer::SetCurrent(drawer.Get());
    // A label that comes back unchanged counts as missing, just like an empty label or an empty
    // string. Taking the base widget lets it serve texts and buttons alike.
    auto shown = [](Vek::GUIWidget* text) {
        if (!text) return false;
        const VekString label = text->GetLabel();
        const VekString string = Vek::Root::Get()->GetString(label);
        return !label.empty() && !string.empty() && string != label;
    };
    auto draw = [&](Vek::GUIFrame* frame, const char* picture) {
        // State and progress are set by hand, so the frame is drawn fully shown without running
        // updates first.
        frame->SetState(Vek::kFrameShown);
        frame->m_Progress = 1;
        const std::vector<u32> px = Draw([&] { frame->RenderAt(0, 0, 0, 0, nullptr); });
        Keep(px, picture);
        // Rendering at offset 0, 0 lets the frame's own position and size serve as the rectangle
        // to count in.
        const Vek::Point3D_f32 at = frame->m_Position;
        return Count(px, at.m_X, at.m_Y, at.m_X + frame->m_Size.m_X, at.m_Y + frame->m_Size.m_Y,
                     [](u32 c) { return !Dark(c); });
    };
    {
        Vek::RefPtr<KryGUICharUnlockFrame> word(new KryGUICharUnlockFrame("unlock character"));
        Vek::GUIWidget* faces = Find<Vek::GUIWidget>(word.Get(), "Faces");
        ASSERT_TRUE(faces);
        for (const char* face : {"Rogue", "Rogue_color", "Mage"}) {
            Vek::GUIWidget* portrait = Find<Vek::GUIWidget>(faces, face);
            ASSERT_TRUE(portrait) << face;
            // Searched from the portrait, not the frame, since every portrait has a widget of this
            // name.
            EXPECT_TRUE(shown(Find<Vek::GUITextWidget>(portrait, "txt_name"))) << face;
        }
        EXPECT_TRUE(shown(Find<Vek::GUITextWidget>(word.Get(), "txt_msg")));
        EXPECT_TRUE(shown(Find<Vek::GUITextWidget>(word.Get(), "txt_congrat")));
        Vek::GUIButton* ok = Find<Vek::GUIButton>(word.Get(), "btn_ok");
        ASSERT_TRUE(ok);
        EXPECT_EQ(ok->m_EventID, KryGUICharUnlockFrame::kOk);
        EXPECT_GT(draw(word.Get(), "char_unlock_word"), 3000);
    }
    {
        Vek::RefPtr<KryGUILostDaredevilDialog> lost(new KryGUILostDaredevilDialog("lost_daredevil_dialog"));
        EXPECT_TRUE(shown(Find<Vek::GUITextWidget>(lost.Get(), "txt_msg")));
        for (const char* name : {"btn_ok", "btn_show"}) {
            Vek::GUIButton* button = Find<Vek::GUIButton>(lost.Get(), name);
            ASSERT_TRUE(button) << name;
            EXPECT_TRUE(shown(button)) << name;
        }
        // The fallen hero's film plays in its widget.
        KryVideoWidget* video = Find<KryVideoWidget>(lost.Get(), "video");
        ASSERT_TRUE(video);
        // Checked before the first update: building the dialog alone must open and start the film.
        EXPECT_TRUE(video->m_Player->m_Opened);
        EXPECT_TRUE(video->m_Player->m_Playing);
        // Ten steps of 0.1 give the film one second before the picture is taken.
        for (int i = 0; i < 10; ++i) lost->UpdateAt(0.1f, 0, 0, 0);
        EXPECT_GT(draw(lost.Get(), "lost_daredevil_dialog"), 3000);
    }
    Vek::IGUIDrawer::SetCurrent(nullptr);
    Vek::IGUIDrawer::UnregisterAll();
}

}  // namespace
