// The tutorial manager with the game's packages: requests wait out their
// delay in the queue and count as seen meanwhile, a full-screen tutorial
// stops the queue and everything behind it, notes stack at the right edge
// and mark their tutorial seen when they go; a note drawn through the
// game's look shows its title and body. The tutorial pickups' and dialogue
// triggers' records read in the order they were written in.

#include "engine/core/root/root.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_events.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/gui/kry_gui_install.h"
#include "game/gui/look/kry_gui_drawer.h"
#include "game/hud/kry_frameless_tutorial_frame.h"
#include "game/hud/kry_level_triggers.h"
#include "game/hud/kry_level_up_frame.h"
#include "game/hud/kry_tutorial.h"
#include "game/hud/kry_tutorial_frame.h"
#include "game/hud/kry_tutorial_options_frame.h"
#include "tests/game/hud/hud_fixture.h"
#include "tests/support/record_serializator.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;

class TutorialManager : public HudGlTest {
protected:
    void SetUp() override {
        HudGlTest::SetUp();
        m_Tutorial = new KryTutorial("KryTutorial");
    }
    void TearDown() override {
        m_Tutorial = nullptr;
        HudGlTest::TearDown();
    }
    bool Seen(s32 id) const { return m_Game->m_SeenTutorials.test(size_t(id)); }
    std::vector<s32> Open() const {
        std::vector<s32> ids;
        for (Vek::GUIFrame* f : m_Tutorial->m_Frames.Members()) {
            if (auto* note = Vek::VekCast<KryTutorialFrame>(f)) ids.push_back(s32(note->m_Id));
            if (auto* paged = Vek::VekCast<KryFramelessTutorialFrame>(f)) ids.push_back(paged->m_Id);
        }
        return ids;
    }
    // Frames that close leave at the end of their disappearing.
    void CloseAll() {
        while (!m_Tutorial->m_Frames.Members().empty()) {
            for (Vek::GUIFrame* f : std::vector<Vek::GUIFrame*>(m_Tutorial->m_Frames.Members())) f->Close(true);
            for (int i = 0; i < 200 && !m_Tutorial->m_Frames.Members().empty(); ++i) m_Tutorial->Update(0.05f);
        }
    }

    Vek::RefPtr<KryTutorial> m_Tutorial;
};

// A delayed request waits in the queue, counts as seen there (so a second
// ask queues nothing), and opens when its delay has run down; the game's
// own request through its hooks skips a tutorial already seen.
TEST_F(TutorialManager, DelayedRequestsWaitAndAreAskedForOnce) {
    Vek::RefPtr<KryGUILevelUpFrame> companion(new KryGUILevelUpFrame("lu"));
    // What the frame asked for through the game's hooks, when they are in.
    m_Tutorial->m_Requests.clear();
    m_Tutorial->Request(8, 1.0f);
    m_Tutorial->Request(8, 1.0f);
    m_Tutorial->Request(8, 0);
    EXPECT_EQ(m_Tutorial->m_Requests.size(), 1u);
    EXPECT_TRUE(m_Tutorial->IsTutorialSeen(8));
    EXPECT_FALSE(Seen(8));
    m_Tutorial->Update(0.6f);
    EXPECT_TRUE(Open().empty());
    m_Tutorial->Update(0.6f);
    EXPECT_EQ(Open(), std::vector<s32>{8});
    EXPECT_TRUE(m_Tutorial->m_Requests.empty());
    EXPECT_TRUE(m_Tutorial->IsTutorialSeen(8));
    m_Tutorial->Request(8, 0);
    EXPECT_EQ(Open(), std::vector<s32>{8});
    CloseAll();
    // A note marks its tutorial seen when it goes, whatever closed it.
    EXPECT_TRUE(Seen(8));
    m_Tutorial->Request(8, 0);
    EXPECT_TRUE(Open().empty());
}

// Side notes stack down the right edge with 30 units between them; when
// the upper one goes the lower one rises at 500 units a second into its
// place; without their companion frame they close by themselves.
TEST_F(TutorialManager, SideNotesStackAndRiseIntoTheirPlace) {
    Vek::RefPtr<KryGUILevelUpFrame> companion(new KryGUILevelUpFrame("lu"));
    m_Tutorial->m_Requests.clear();
    m_Tutorial->ShowTutorial(7, false, 0, 0, 0);
    m_Tutorial->ShowTutorial(9, false, 0, 0, 0);
    ASSERT_EQ(Open(), (std::vector<s32>{7, 9}));
    Vek::GUIFrame* upper = m_Tutorial->m_Frames.Members()[0];
    Vek::GUIFrame* lower = m_Tutorial->m_Frames.Members()[1];
    const f32 h = upper->GetSize().m_Y;
    EXPECT_FLOAT_EQ(upper->GetPosition().m_X, 1920 - (upper->GetSize().m_X + 30));
    EXPECT_FLOAT_EQ(upper->GetPosition().m_Y, 30);
    EXPECT_FLOAT_EQ(lower->GetPosition().m_Y, 30 + h + 30);
    Vek::RefPtr<Vek::GUIFrame> keep(lower);
    upper->Close(true);
    for (int i = 0; i < 200 && m_Tutorial->m_Frames.Members().size() > 1; ++i) m_Tutorial->Update(0.01f);
    ASSERT_EQ(Open(), std::vector<s32>{9});
    const f32 before = lower->GetPosition().m_Y;
    m_Tutorial->Update(0.1f);
    EXPECT_NEAR(lower->GetPosition().m_Y, std::max(30.0f, before - 50.0f), 0.01f);
    keep = nullptr;
    companion = nullptr;
    for (int i = 0; i < 200 && !m_Tutorial->m_Frames.Members().empty(); ++i) m_Tutorial->Update(0.05f);
    EXPECT_TRUE(Open().empty());
    EXPECT_TRUE(Seen(7) && Seen(9));
}

// While a full-screen tutorial is open the queue stands still, side notes
// too, and the manager's update answers false (the game behind it stops);
// requests that fall due together open newest first, the first one in
// front. The game's tutorial is seen when its frame goes, the menu's
// browsing one is not.
TEST_F(TutorialManager, APagedTutorialStopsTheQueueAndTheGame) {
    m_Tutorial->ShowTutorial(125, false, 0, 0, 0.5f);
    m_Tutorial->ShowTutorial(117, false, 0, 0, 0.5f);
    EXPECT_TRUE(m_Tutorial->Update(0.6f) == false);
    EXPECT_EQ(Open(), (std::vector<s32>{117, 125}));
    EXPECT_EQ(KryFramelessTutorialFrame::Get()->m_Id, 125);
    m_Tutorial->ShowTutorial(7, false, 0, 0, 0.1f);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(m_Tutorial->Update(0.1f));
    EXPECT_EQ(m_Tutorial->m_Requests.size(), 1u);
    EXPECT_FLOAT_EQ(m_Tutorial->m_Requests[0]->m_Delay, 0.1f);
    CloseAll();
    EXPECT_TRUE(Seen(117) && Seen(125));
    EXPECT_TRUE(m_Tutorial->Update(0.01f));

    KryFramelessTutorialFrame* browse = m_Tutorial->ShowTutorial(100, true, 0, 0, 0);
    ASSERT_TRUE(browse);
    EXPECT_FALSE(m_Tutorial->IsTutorialSeen(100));
    browse->ShowPrevious();
    EXPECT_EQ(browse->m_Id, 134);
    browse->ShowNext();
    EXPECT_EQ(browse->m_Id, 100);
    CloseAll();
    EXPECT_FALSE(Seen(100));
}

// A tutorial of two sections shows the first at once and reveals the
// second after 1.25 s; paging shows every section at once.
TEST_F(TutorialManager, PagedSectionsAppearOneAfterAnother) {
    KryFramelessTutorialFrame* frame = m_Tutorial->ShowTutorial(105, false, 0, 0, 0);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->m_SectionCount, 2);
    EXPECT_EQ(frame->m_Hidden.size(), 1u);
    EXPECT_EQ(frame->m_Texts.size(), 2u);
    m_Tutorial->Update(1.0f);
    EXPECT_EQ(frame->m_Hidden.size(), 1u);
    m_Tutorial->Update(0.3f);
    EXPECT_TRUE(frame->m_Hidden.empty());
    EXPECT_EQ(frame->m_RevealCount, 1);
    frame->ShowNext();
    EXPECT_EQ(frame->m_Id, 106);
    EXPECT_TRUE(frame->m_Hidden.empty());
    CloseAll();
    // Paged to, the one shown last counts as seen.
    EXPECT_TRUE(Seen(106));
    EXPECT_FALSE(Seen(105));
}

// The options list one box a tutorial title; closing it writes the boxes
// into the seen set, and the toggle checks all, then unchecks all.
TEST_F(TutorialManager, TheOptionsWriteTheSeenSetWhenTheyClose) {
    m_Game->m_SeenTutorials.set(105);
    Vek::RefPtr<KryTutorialOptionsFrame> options(new KryTutorialOptionsFrame("options"));
    ASSERT_EQ(options->m_Boxes.size(), 35u);
    EXPECT_TRUE(options->m_Boxes[5]->m_Checked);
    options->m_Boxes[5]->m_Checked = false;
    options->m_Boxes[7]->m_Checked = true;
    options->Close(false);
    EXPECT_FALSE(Seen(105));
    EXPECT_TRUE(Seen(107));
    Vek::RefPtr<Vek::GUIButton> toggle(new Vek::GUIButton("toggle"));
    options->ToggleAll(toggle.Get());
    for (const auto& box : options->m_Boxes) EXPECT_TRUE(box->m_Checked);
    EXPECT_EQ(toggle->GetLabel(), VekString("wnd_tutorials_deselect"));
    options->ToggleAll(toggle.Get());
    for (const auto& box : options->m_Boxes) EXPECT_FALSE(box->m_Checked);
    EXPECT_EQ(toggle->GetLabel(), VekString("wnd_tutorials_select"));
}

// A point note drawn through the game's look: its pale title and body
// letters stand on its dark ground, where it was centred.
TEST_F(TutorialManager, ANoteShowsItsTexts) {
    KryInstallGui();
    Vek::RefPtr<KryGUIDrawer> drawer(new KryGUIDrawer());
    Vek::IGUIDrawer::Register(drawer.Get());
    Vek::IGUIDrawer::SetCurrent(drawer.Get());
    {
        m_Tutorial->ShowTutorial(203, false, 960, 540, 0);
        ASSERT_EQ(Open(), std::vector<s32>{203});
        auto* note = Vek::VekCast<KryTutorialFrame>(m_Tutorial->m_Frames.Members()[0]);
        ASSERT_TRUE(note && note->m_Point && note->m_Body.Get() && note->m_Title.Get());
        EXPECT_EQ(note->m_Body->GetDisplayLabel(), Vek::Root::Get()->GetString("kry_tut_body_203"));
        EXPECT_EQ(note->m_Body->GetDisplayLabel().find("String not found"), VekString::npos);
        note->SetState(Vek::kFrameShown);
        note->m_Progress = 1;
        const f32 l = note->m_Position.m_X, t = note->m_Position.m_Y;
        const f32 r = l + note->m_Size.m_X, b = t + note->m_Size.m_Y;
        EXPECT_NEAR((l + r) / 2, 960, 1);
        const std::vector<u32> px = Draw([&] { m_Tutorial->Render(0.016f); });
        Keep(px, "tutorial_note");
        auto pale = [](u32 c) { return Red(c) > 150 && Green(c) > 130 && Blue(c) > 90; };
        EXPECT_EQ(note->GetDisplayLabel(), Vek::Root::Get()->GetString("kry_tut_titl_203"));
        // The title in the look's gold on the frame's band, the body under it.
        EXPECT_GT(Count(px, l + 24, t + 30, r - 24, t + 84,
                        [](u32 c) { return Red(c) > 140 && Green(c) > 110 && Red(c) > Blue(c) + 20; }),
                  30)
            << "title";
        EXPECT_GT(Count(px, l + 24, t + 96, r - 24, b - 10, pale), 60) << "body";
        // Every line of the body lies inside the note.
        EXPECT_LE(note->m_Body->m_Position.m_Y + note->m_Body->GetSize().m_Y, note->m_Size.m_Y);
        EXPECT_GT(Count(px, l + 10, t + 10, r - 10, b - 10, Dark), int((r - l) * (b - t) / 16));
        EXPECT_EQ(Count(px, l - 200, t, l - 60, b, pale), 0);
        m_Tutorial->ReleaseGroups(false);
    }
    Vek::IGUIDrawer::SetCurrent(nullptr);
    Vek::IGUIDrawer::UnregisterAll();
}

std::string Save(KryDungObj* obj, KryDungeonBase* level) {
    VekTest::RecordSerializator ser(false);
    if (!obj->Serialize(&ser, level)) return {};
    return std::string(ser.m_File->m_Data.begin(), ser.m_File->m_Data.end());
}

bool Load(KryDungObj* obj, KryDungeonBase* level, const std::string& bytes) {
    VekTest::RecordSerializator ser(true);
    ser.m_File->m_Data.assign(bytes.begin(), bytes.end());
    return obj->Serialize(&ser, level) && ser.m_File->Tell() == bytes.size();
}

// Both objects write their fields in the present order and read it back;
// a level of an older record version reads the order that was written then:
// the pickup its id and progress (no pickup was collected then, so it
// waits again), the trigger the lines class by class.
TEST(TutorialRecords, ReadTheOrderTheyWereWrittenIn) {
    Vek::RefPtr<KryDungeonBase> level(new KryDungeonBase());
    level->m_RecordVersion = KryDungeonBase::kRecordVersion;
    Vek::RefPtr<KryDialogueTriggerObj> trigger(new KryDialogueTriggerObj());
    trigger->SetLines("war", "rogue", "mage", "war.ogg", "rogue.ogg", "mage.ogg");
    const std::string base = Save(Vek::RefPtr<KryDungObj>(new KryDungObj()).Get(), level.Get());
    const std::string now = Save(trigger.Get(), level.Get());
    std::string lines;
    for (const char* s : {"war.ogg", "mage.ogg", "rogue.ogg", "war", "mage", "rogue"}) {
        VekTest::RecordSerializator ser(false);
        VekString text(s);
        ser.SerializeString(text);
        lines += std::string(ser.m_File->m_Data.begin(), ser.m_File->m_Data.end());
    }
    EXPECT_EQ(now.substr(base.size()), lines);
    Vek::RefPtr<KryDialogueTriggerObj> back(new KryDialogueTriggerObj());
    ASSERT_TRUE(Load(back.Get(), level.Get(), now));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back->m_Text[i], trigger->m_Text[i]) << i;
        EXPECT_EQ(back->m_Audio[i], trigger->m_Audio[i]) << i;
    }

    Vek::RefPtr<KryTutorialObj> pickup(new KryTutorialObj(105));
    pickup->m_Progress = 0.5f;
    const std::string pickupNow = Save(pickup.Get(), level.Get());
    // Two empty object references before the id and the progress.
    EXPECT_EQ(pickupNow.size(), base.size() + 4 + 4 + 4 + 4);
    Vek::RefPtr<KryTutorialObj> pickupBack(new KryTutorialObj());
    ASSERT_TRUE(Load(pickupBack.Get(), level.Get(), pickupNow));
    EXPECT_EQ(pickupBack->m_Id, 105);
    EXPECT_FLOAT_EQ(pickupBack->m_Progress, 0.5f);

    level->m_RecordVersion = KryDungeonBase::kTriggerOrderVersion - 1;
    const std::string old = Save(trigger.Get(), level.Get());
    std::string oldLines;
    for (const char* s : {"war", "war.ogg", "rogue", "rogue.ogg", "mage", "mage.ogg"}) {
        VekTest::RecordSerializator ser(false);
        VekString text(s);
        ser.SerializeString(text);
        oldLines += std::string(ser.m_File->m_Data.begin(), ser.m_File->m_Data.end());
    }
    EXPECT_EQ(old.substr(base.size()), oldLines);
    Vek::RefPtr<KryDialogueTriggerObj> oldBack(new KryDialogueTriggerObj());
    ASSERT_TRUE(Load(oldBack.Get(), level.Get(), old));
    EXPECT_EQ(oldBack->m_Text[1], VekString("rogue"));
    EXPECT_EQ(oldBack->m_Audio[2], VekString("mage.ogg"));

    const std::string oldPickup = Save(pickup.Get(), level.Get());
    EXPECT_EQ(oldPickup.size(), base.size() + 4 + 4);
    Vek::RefPtr<KryTutorialObj> oldPickupBack(new KryTutorialObj());
    ASSERT_TRUE(Load(oldPickupBack.Get(), level.Get(), oldPickup));
    EXPECT_EQ(oldPickupBack->m_Id, 105);
    EXPECT_FLOAT_EQ(oldPickupBack->m_Progress, -1.0f);
    // A cut record fails instead of reading past its end.
    EXPECT_FALSE(Load(oldPickupBack.Get(), level.Get(), oldPickup.substr(0, oldPickup.size() - 2)));
}

}  // namespace
