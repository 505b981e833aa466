#pragma once
// Two small notices of the select screen: the word that quest mastering is
// now open (after the golden-key check gave the hero keys), and the notice
// frame with one confirm button whose text decides its height (the
// streamers' disclaimer of the chat game bot).

#include "engine/core/root/singleton.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_text_widget.h"

class KryEnableQuestMasteringFrame : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(KryEnableQuestMasteringFrame)
    explicit KryEnableQuestMasteringFrame(const VekString& name = VekString("unnamed"));

    enum : s32 { kClose = 1 };

    bool OnEvent(Vek::Event& event) override;
};

class KryE3Frame : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(KryE3Frame)
    // Mode 0: the early-access word; 1: the streamers' disclaimer; others
    // leave title and text empty.
    explicit KryE3Frame(const VekString& name = VekString("unnamed"), u8 mode = 0);

    enum : s32 { kConfirm = 100, kGuideLink = 66 };

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;

    u8 m_Mode = 0;
    Vek::WeakPtr<Vek::GUITextWidget> m_Text;

private:
    // The text widget takes the height its text needs; the frame and
    // "confirm" follow by the difference.
    void FitText();
};

// The word that the rogue may now set out, shown once: it sets the game's
// "message seen" flag as it opens. From the select screen it points below,
// elsewhere to the town's hero select.
class KryGUICharUnlockFrame : public Vek::GUIFrame, public Vek::SingletonEx<KryGUICharUnlockFrame> {
    VEK_DECLARE_CLASS(KryGUICharUnlockFrame)
    explicit KryGUICharUnlockFrame(const VekString& name = VekString("unnamed"));
    static KryGUICharUnlockFrame* Get() { return Vek::SingletonEx<KryGUICharUnlockFrame>::Get(); }

    enum : s32 { kOk = 1 };

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
};

// The word that the daredevil hero is lost: OK closes, the second button
// (only while online) closes and opens the hall of fame.
class KryGUILostDaredevilDialog : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(KryGUILostDaredevilDialog)
    explicit KryGUILostDaredevilDialog(const VekString& name = VekString("unnamed"));

    enum : s32 { kOk = 11, kShowHallOfFame = 12 };

    bool OnEvent(Vek::Event& event) override;
};
