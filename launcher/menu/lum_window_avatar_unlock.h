#pragma once
// The presentation of a newly unlocked avatar at the end of a run: a window
// with the avatar, its name, quote and origin revealed over a burn effect, a
// check box that makes it the current avatar, a share and a close button;
// the flyers that carry the avatar's picture from the summary frame into the
// window and back; the fade that blurs and darkens everything behind the
// window; and the interface through which they call back into the game's
// summary frame. Closing the window commits the unlock.

#include "engine/core/object/app_object.h"
#include "engine/core/root/singleton.h"
#include "engine/graphics/textures/texture.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_text_widget.h"

namespace Vek {
class EffectInstObj;
}
class AvatarFlyer;
class LumAvatarWidget;

// The game's summary frame, as the unlock presentation sees it: one instance.
class LumGenericSummaryFrame {
public:
    LumGenericSummaryFrame() = default;
    virtual ~LumGenericSummaryFrame();
    LumGenericSummaryFrame(const LumGenericSummaryFrame&) = delete;
    LumGenericSummaryFrame& operator=(const LumGenericSummaryFrame&) = delete;

    // The summary keeps updating and drawing the flyer from now on.
    virtual void TakeFlyer(AvatarFlyer* flyer) = 0;
    virtual void OnFlyerLanded() = 0;
    virtual void OnUnlockClosedWithoutSet() = 0;

    static LumGenericSummaryFrame* Get() { return s_Instance; }
    static void Register(LumGenericSummaryFrame* frame) { s_Instance = frame; }

private:
    static inline LumGenericSummaryFrame* s_Instance = nullptr;
};

// A picture in the avatar frame flying from one point to another: it waits
// 0.5 s, flies for 1 s, grows to 1.3 and back, lands at 1.8 s (the target
// window's reveal, or the summary's landing) and ends itself after 2.5 s.
// It holds a reference to itself until then; holders keep weak handles and
// call it through a reference of their own.
class AvatarFlyer : public Vek::RefObj {
    VEK_DECLARE_CLASS(AvatarFlyer)
    AvatarFlyer();
    ~AvatarFlyer() override;

    void Start(Vek::Texture* picture, f32 fromX, f32 fromY, f32 fromZ, f32 toX, f32 toY, f32 toZ, f32 startScale);
    // False once the flyer has ended (its own reference is gone).
    bool Update(VekTime dt);
    void Render();

    // The flight's position, scale and taper factor at the time.
    Vek::Point2D_f32 PositionAt(f32 t) const;
    f32 ScaleAt(f32 t) const;
    static f32 FactorAt(f32 t);

    // Where the flyer's sounds go (tests listen here).
    static inline void (*s_PlaySound)(const VekString& name) = nullptr;

    Vek::RefPtr<Vek::Texture> m_pPicture;
    Vek::RefPtr<Vek::Texture> m_pGuiTexture;
    Vek::WeakPtr<Vek::Object> m_wpTargetWindow;
    Vek::Point3D_f32 m_From;
    Vek::Point3D_f32 m_To;
    f32 m_fTime = 0;
    f32 m_fStartScale = 1;
    bool m_Ended = false;
};

class LumWindowAvatarUnlock : public Vek::GUIFrame, public Vek::SingletonEx<LumWindowAvatarUnlock> {
    VEK_DECLARE_CLASS(LumWindowAvatarUnlock)
    static constexpr s32 kCloseEvent = 1;
    static constexpr s32 kShareEvent = 2;

    explicit LumWindowAvatarUnlock(const VekString& name = VekString("unnamed"));
    ~LumWindowAvatarUnlock() override;

    s32 GetAvatarID() const { return m_AvatarId; }
    void SetAvatarID(const s32& id);
    void LinkToSummary(Vek::GUIFrame* summary, AvatarFlyer* incoming, f32 targetX, f32 targetY, f32 targetZ);
    void StartReveal();

    bool OnEvent(Vek::Event& event) override;
    void Close(bool force) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;

    Vek::WeakPtr<AvatarFlyer> m_wpIncomingFlyer;
    Vek::WeakPtr<AvatarFlyer> m_wpOutgoingFlyer;
    Vek::WeakPtr<LumAvatarWidget> m_wpAvatarWidget;
    Vek::Point3D_f32 m_SavedAvatarPos;
    Vek::GUIFrame* m_pSummaryFrame = nullptr;
    VekString m_QuoteText;
    Vek::WeakPtr<Vek::GUITextWidget> m_wpQuoteLabel;
    Vek::WeakPtr<Vek::GUITextWidget> m_wpNameLabel;
    Vek::WeakPtr<Vek::GUITextWidget> m_wpOriginLabel;
    Vek::WeakPtr<Vek::GUIButton> m_wpCloseButton;
    Vek::WeakPtr<Vek::GUICheckbox> m_wpSetCheckbox;
    s32 m_AvatarId = 0;
    Vek::RefPtr<Vek::EffectInstObj> m_pBurnFx;
    Vek::Point3D_f32 m_FlyTarget;
    u8 m_bRevealing = 0;
    f32 m_fNameReveal = 0;
    f32 m_fQuoteReveal = -0.5f;
    f32 m_fOriginReveal = -1;
    f32 m_fSummaryStartX = 0;
    f32 m_fSummaryShift = 0;
};

class LumAvatarUnlockFadeCtrl : public Vek::AppObject, public Vek::SingletonEx<LumAvatarUnlockFadeCtrl> {
    VEK_DECLARE_CLASS(LumAvatarUnlockFadeCtrl)
    explicit LumAvatarUnlockFadeCtrl(const VekString& name = VekString("unnamed"));
    ~LumAvatarUnlockFadeCtrl() override;

    // Fades in by 1 per second, out by 2; having faded out it leaves its parents.
    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;

    Vek::Color m_Color = Vek::Color(0xFFFFFFFFu);
    f32 m_fFade = 0;
    u8 m_bFadingIn = 0;
    bool m_PostProcessRaised = false;
};

// The unlock window for the avatar beside the summary frame, titled
// "Unlocked", placed beside it and revealing at once (no reference held
// yet, not inserted). Its callbacks reach the summary as the command
// LumFrontEndHooks::kAvatarUnlockDone once the avatar is back there.
Vek::GUIFrame* LumCreateAvatarUnlockForSummary(Vek::GUIFrame* summary, s32 avatar);
// The flyer handed back to that summary: one step (true while it flies), and its drawing.
bool LumStepSummaryAvatarFlyer(f32 dt);
void LumDrawSummaryAvatarFlyer();
// The summary's profile avatar: the avatar widget among the holder's
// children (made at its origin with the holder's event id when it has none)
// shows the avatar unlocked and ignores clicks; false without a holder.
bool LumShowAvatarIn(Vek::GUIWidget* holder, s32 avatar);
