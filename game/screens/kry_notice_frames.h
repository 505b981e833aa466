#pragma once
// Two small notices of the select screen: the word that quest mastering is
// now open (after the golden-key check gave the hero keys), and the notice
// frame with one confirm button whose text decides its height (the
// streamers' disclaimer of the chat game bot).

#include "engine/core/root/singleton.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_text_widget.h"
#include "engine/particles/effect_inst_obj.h"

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

// A frame over the back effect "effects\aboutflexi_back.vek" that plays its
// jingle as it opens; "btn_close" (event 100) closes it.
class KryJingleFrame : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(KryJingleFrame)
    explicit KryJingleFrame(const VekString& name = VekString("unnamed"), const char* file = nullptr);

    enum : s32 { kClose = 100 };

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderBackground(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;

    Vek::RefPtr<Vek::EffectInstObj> m_BackEffect;
};

// The word that a freeplay difficulty is now open, with its title and
// description; marks the hero's notice seen as it goes.
class KryDifficultyUnlockedFrame : public KryJingleFrame {
    VEK_DECLARE_CLASS(KryDifficultyUnlockedFrame)
    explicit KryDifficultyUnlockedFrame(const VekString& title = VekString(),
                                        const VekString& description = VekString());
    ~KryDifficultyUnlockedFrame() override;
};

// What the game-length frame is about, opened once at its first opening;
// tells the frame as it goes.
class KryAboutFlexiFrame : public KryJingleFrame {
    VEK_DECLARE_CLASS(KryAboutFlexiFrame)
    explicit KryAboutFlexiFrame(const VekString& name = VekString("about_flexi"));
    ~KryAboutFlexiFrame() override;
};
