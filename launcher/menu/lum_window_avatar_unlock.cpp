/*
 * Presents an unlocked avatar beside a summary frame and flies its card back to that frame.
 * LinkToSummary sets the flight target and the summary's sideways shift, StartReveal begins the
 * texts and the burn effect, and Close does the unlocking and may launch a flyer. A flyer holds a
 * reference to itself until its time is up, so someone has to keep stepping it: first the window,
 * then, after the destructor's handover, the registered summary interface. SummaryRelay provides
 * that interface for a plain frame. The fade control blurs or darkens the screen meanwhile.
 */
#include "launcher/menu/lum_window_avatar_unlock.h"

#include "engine/core/object/property.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/gui_events.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/effect_manager.h"
#include "engine/platform/input/pad_emulator.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_avatar_manager.h"
#include "launcher/core/lum_front_end.h"
#include "launcher/core/lum_gui_drawer.h"
#include "launcher/core/lum_settings.h"
#include "launcher/menu/lum_avatar_widget.h"
#include "launcher/menu/lum_window_avatars.h"
#include "launcher/menu/lum_window_helpers.h"
#include "launcher/menu/lum_window_util.h"

#include <algorithm>

namespace {

constexpr const char* kFrameFile = "frames\\avatar_unlocked.proto_frm";
constexpr const char* kBurnEffect = "effects\\avatar_blam_fx.vek";
// The second constant must stay the first plus 1: only then do the two back curves start at
// exactly 0 and end at exactly 1.
constexpr f32 kBackC1 = 1.70158f;
constexpr f32 kBackC3 = 2.70158f;
constexpr u32 kPadCloseButton = 17;
constexpr u32 kPadSetButton = 16;

// Both back curves leave the range 0 to 1 on the way. At 0.5 this one is already at about 1.088,
// past its goal, while EaseInBack is at about -0.088, behind its start.
f32 EaseOutBack(f32 p) { return 1 + kBackC3 * (p - 1) * (p - 1) * (p - 1) + kBackC1 * (p - 1) * (p - 1); }
f32 EaseInBack(f32 u) { return kBackC3 * u * u * u - kBackC1 * u * u; }
f32 EaseInOutQuad(f32 u) { return u < 0.5f ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u); }

// A set s_PlaySound replaces the normal player for all sounds of the flight and the reveal.
void FlyerSound(const VekString& name) {
    if (AvatarFlyer::s_PlaySound)
        AvatarFlyer::s_PlaySound(name);
    else
        LumPlaySound(name);
}

void RegisterUnlockProps(Vek::CppClass* c) {
    c->AddGroupProperty(new Vek::GroupProperty("Controls", 0, Vek::kGuiWidgets, Vek::GUIWidget::StaticGetClass()));
    c->AddValueProperty(
        Vek::MakeGetSetProp<&LumWindowAvatarUnlock::GetAvatarID, &LumWindowAvatarUnlock::SetAvatarID>("AvatarID"));
}

// Tells a summary frame that knows nothing of this window's interface when
// the avatar is back on it. A flyer handed over flies on while the summary
// steps it (without a summary it lands at once).
class SummaryRelay final : public LumGenericSummaryFrame {
public:
    // Keeps one flyer at a time. An older one is landed first, so that its landing is still
    // reported. Without a summary nobody would step the new one, and it would never let go of its
    // own reference, so it is landed at once.
    void TakeFlyer(AvatarFlyer* flyer) override {
        if (!flyer) return;
        if (AvatarFlyer* old = m_Flyer.Get()) {
            Vek::Log(Vek::kLogWarning, "m_wpFlyer exists, logic error.");
            Land(old);
        }
        if (!m_Summary.Get()) {
            Land(flyer);
            return;
        }
        m_Flyer = flyer;
    }
    // The summary gets the same notification whether the avatar was set or not; it only learns
    // that the unlocking is over.
    void OnFlyerLanded() override { Tell(); }
    void OnUnlockClosedWithoutSet() override { Tell(); }

    // Returns true while the flyer still has time to run. The local reference is needed because
    // Update drops the flyer's own one at the end, and m_Ended is read after that.
    bool Step(f32 dt) {
        Vek::RefPtr<AvatarFlyer> flyer(m_Flyer.Get());
        if (!flyer) return false;
        flyer->Update(dt);
        return m_Flyer.Get() && !flyer->m_Ended;
    }
    void Draw() {
        if (AvatarFlyer* flyer = m_Flyer.Get(); flyer && !flyer->m_Ended) flyer->Render();
    }

    Vek::WeakPtr<Vek::GUIFrame> m_Summary;
    Vek::WeakPtr<AvatarFlyer> m_Flyer;

private:
    // At its end at once: the landing is told, and it lets itself go.
    static void Land(AvatarFlyer* flyer) {
        Vek::RefPtr<AvatarFlyer> hold(flyer);
        // One step from 1.79 by 0.72 passes both the landing at 1.8 and the end at 2.5. A flyer
        // already at 2.0 keeps its time, so it ends without reporting its landing twice.
        flyer->m_fTime = std::max(flyer->m_fTime, 1.79f);
        flyer->Update(0.72f);
    }
    void Tell() {
        // Holds the summary for the length of the call, as its handler may drop the last other
        // reference.
        Vek::RefPtr<Vek::GUIFrame> summary(m_Summary.Get());
        if (!summary) return;
        Vek::GUINotifyEvent done(LumFrontEndHooks::kAvatarUnlockDone, nullptr);
        summary->OnEvent(done);
    }
};

SummaryRelay& Relay() {
    static SummaryRelay relay;
    return relay;
}

}  // namespace

// Builds the window, places it beside the summary, works out where the avatar flies to and
// registers the relay. The position must be set before LinkToSummary, which derives the summary's
// shift from it. Without a summary the window keeps the frame file's position and the target stays
// at its default.
Vek::GUIFrame* LumCreateAvatarUnlockForSummary(Vek::GUIFrame* summary, s32 avatar) {
    auto* window = new LumWindowAvatarUnlock("Unlocked");
    window->SetAvatarID(avatar);
    if (summary) {
        const f32 width = window->m_Size.m_X;
        // Centres the summary, a gap of 200 and the window as one block. On a 1920 screen with
        // widths 600 and 500 the block is 1300 wide and starts at 310, so the window stands at 960
        // + 650 - 500 = 1110.
        const f32 x = f32(Vek::Root::Get()->GetScreenWidth()) / 2 + (summary->m_Size.m_X + width + 200) / 2 - width;
        window->SetPosition(Vek::Point3D_f32(x, window->m_Position.m_Y, window->m_Position.m_Z));
    }
    // The avatar flies back onto the summary's avatar place, else onto its score.
    Vek::Point3D_f32 target;
    if (summary) {
        // Used when neither widget below is found: the summary's middle, 250 under its top edge.
        target = Vek::Point3D_f32(summary->m_Position.m_X + summary->m_Size.m_X / 2, summary->m_Position.m_Y + 250, 0);
        auto find = [](Vek::Object* in, const char* name) {
            return in ? Vek::VekCast<Vek::GUIWidget>(
                            in->FindObject(VekString(name), Vek::GUIWidget::StaticGetClass(), Vek::kGuiWidgets))
                      : nullptr;
        };
        // The holder sits in the avatar group; the score label straight in the frame.
        Vek::GUIWidget* group = find(summary, "gr_avt");
        Vek::GUIWidget* place = find(group, "avt_holder");
        f32 ox = summary->m_Position.m_X, oy = summary->m_Position.m_Y;
        if (place) {
            // The holder's position is relative to its group, so the group's offset is added to
            // the frame's. The score label needs only the frame's.
            ox += group->m_Position.m_X;
            oy += group->m_Position.m_Y;
        } else {
            place = find(summary, "lbl_score_val");
        }
        if (place) {
            const Vek::TextRect r = place->GetRect(ox, oy, 0);
            target = Vek::Point3D_f32((r.m_Left + r.m_Right) / 2, (r.m_Top + r.m_Bottom) / 2, 0);
        }
    }
    window->LinkToSummary(summary, nullptr, target.m_X, target.m_Y, target.m_Z);
    // No flyer comes in on this path whose landing could start the reveal, so it is started
    // directly.
    window->StartReveal();
    Relay().m_Summary = summary;
    LumGenericSummaryFrame::Register(&Relay());
    return window;
}

bool LumStepSummaryAvatarFlyer(f32 dt) { return Relay().Step(dt); }

void LumDrawSummaryAvatarFlyer() { Relay().Draw(); }

// Reuses the avatar widget already in the holder and creates one only if there is none, so
// repeated calls do not stack widgets. Returns false only without a holder.
bool LumShowAvatarIn(Vek::GUIWidget* holder, s32 avatar) {
    if (!holder) return false;
    auto* widget = LumFind<LumAvatarWidget>(holder, "");
    if (!widget) {
        // The holder keeps the inserted widget alive once this local reference is gone.
        Vek::RefPtr<LumAvatarWidget> made(new LumAvatarWidget("avatar"));
        made->SetEventID(holder->GetEventID());
        holder->InsertObject(made.Get(), Vek::kGuiWidgets, 1);
        widget = made.Get();
    }
    widget->m_State = LumAvatarWidget::kUnlocked;
    widget->m_bPressable = 0;
    widget->SetAvatar(avatar);
    return true;
}

LumGenericSummaryFrame::~LumGenericSummaryFrame() {
    // Clears the registration only if it is this object's own; one registered later stays.
    if (s_Instance == this) s_Instance = nullptr;
}

// --- The flyer ---------------------------------------------------------------------------

VEK_IMPLEMENT_CLASS(AvatarFlyer, "AvatarFlyer", Vek::ClassSpec<AvatarFlyer>().UnnamedOnly().Base<Vek::RefObj>())

AvatarFlyer::AvatarFlyer() {
    Vek::Texture* gui = Vek::TextureManager::Get()->GetResource("textures\\launcher_gui.tex", true);
    m_pGuiTexture = gui;
    if (gui) gui->Release();
    // The flyer's reference to itself, given back in Update when its time is up. It therefore has
    // to be made with new and stepped to its end, and others may point to it weakly.
    AddRef();
}

AvatarFlyer::~AvatarFlyer() = default;

// Both points are in screen coordinates, since Render resets the transform before it moves to
// them.
void AvatarFlyer::Start(Vek::Texture* picture, f32 fromX, f32 fromY, f32 fromZ, f32 toX, f32 toY, f32 toZ,
                        f32 startScale) {
    m_pPicture = picture;
    m_From = Vek::Point3D_f32(fromX, fromY, fromZ);
    m_To = Vek::Point3D_f32(toX, toY, toZ);
    m_fStartScale = startScale;
}

// Advances the flight: a swoosh at 0.5 s, the landing at 1.8 s, the end at 2.5 s. Returns false
// once it has ended.
bool AvatarFlyer::Update(VekTime dt) {
    if (m_Ended) return false;
    // Comparing the time before and after the step makes each moment fire exactly once, however
    // long the step. A single step of 3 s from the start still plays the swoosh, reports the
    // landing and ends the flight.
    const f32 before = m_fTime;
    m_fTime += dt;
    if (before <= 0.5f && m_fTime > 0.5f) FlyerSound("sound_kry\\card_fuse_upgrade\\card_join_swoosh.ogg");
    if (before <= 1.8f && m_fTime > 1.8f) {
        // The landing goes to the unlock window the flyer was aimed at. If there is none, or it is
        // gone, the registered summary is told instead.
        if (auto* window = Vek::VekCast<LumWindowAvatarUnlock>(m_wpTargetWindow.Get()))
            window->StartReveal();
        else if (LumGenericSummaryFrame* summary = LumGenericSummaryFrame::Get())
            summary->OnFlyerLanded();
        FlyerSound("sound_kry\\card_fuse_upgrade\\card_join_impact.ogg");
        FlyerSound("sound_kry\\lock_break.ogg");
    }
    if (m_fTime > 2.5f) {
        m_Ended = true;
        // May destroy the flyer, so no member may be touched after this line. Callers that go on
        // using it hold a reference.
        Release();
        return false;
    }
    return true;
}

// Waits half a second at the start, then travels for one second. The curve first pulls back: at t
// = 1 the card is about 9 percent of the way behind its start.
Vek::Point2D_f32 AvatarFlyer::PositionAt(f32 t) const {
    if (t < 0.5f) return Vek::Point2D_f32(m_From.m_X, m_From.m_Y);
    if (t >= 1.5f) return Vek::Point2D_f32(m_To.m_X, m_To.m_Y);
    const f32 e = EaseInBack(t - 0.5f);
    return Vek::Point2D_f32(m_From.m_X + (m_To.m_X - m_From.m_X) * e, m_From.m_Y + (m_To.m_Y - m_From.m_Y) * e);
}

// Grows to 1.3 in the first second, slightly past it on the way, holds that until 1.5 and shrinks
// to 1 by 2. At 1.75, d is 0.5 and the scale 1.075.
f32 AvatarFlyer::ScaleAt(f32 t) const {
    if (t < 1) return m_fStartScale + (1.3f - m_fStartScale) * EaseOutBack(t);
    if (t < 1.5f) return 1.3f;
    if (t < 2) {
        const f32 d = 2 * (t - 1.5f);
        return 1.3f - 0.3f * d * (2 - d);
    }
    return 1;
}

// How flat the card faces the viewer: 1 at rest, down to 0 at one second, back to 1 at two. Render
// narrows and tapers the card by it.
f32 AvatarFlyer::FactorAt(f32 t) {
    if (t < 1) return 1 - EaseInBack(t);
    if (t < 2) return EaseInOutQuad(t - 1);
    return 1;
}

void AvatarFlyer::Render() {
    const Vek::Point2D_f32 p = PositionAt(m_fTime);
    const f32 s = ScaleAt(m_fTime), f = FactorAt(m_fTime);
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    Vek::Graphics::ResetTransform();
    Vek::Graphics::TranslateTransform(p.m_X, p.m_Y);
    // Only the width loses the extra 0.2. At one second, with the factor 0 and the scale 1.3, the
    // card is 1.1 wide and 1.3 high. The side of the taper depends on the direction of flight.
    Vek::Graphics::ScaleTransform(s - 0.2f * (1 - f), s);
    const Vek::SpriteEntry* sprite = m_pPicture ? m_pPicture->GetSprite(0) : nullptr;
    const f32 w = sprite ? f32(sprite->Width()) : 128, h = sprite ? f32(sprite->Height()) : 128;
    Vek::Graphics::TaperTransform(0.9f + 0.1f * f, w / 2, h / 2, m_To.m_X > m_From.m_X);
    const Vek::Color white(0xFFFFFFFFu);
    if (m_pPicture) m_pPicture->DrawSprite(0, 0, 0, 0, 1, 1, 0, white);
    if (m_pGuiTexture) m_pGuiTexture->DrawSprite(0, 0, 110, 0, 1, 1, 0, white);
    Vek::Graphics::SetTransform(saved);
}

// --- The window ----------------------------------------------------------------------------

VEK_IMPLEMENT_CLASS(LumWindowAvatarUnlock, "LumWindowAvatarUnlock",
                    Vek::ClassSpec<LumWindowAvatarUnlock>().ByName().Props(&RegisterUnlockProps).Base<Vek::GUIFrame>())

LumWindowAvatarUnlock::LumWindowAvatarUnlock(const VekString& name) : Vek::GUIFrame(name) {
    LumImportFrameFile(this, kFrameFile);
    m_wpAvatarWidget = LumFind<LumAvatarWidget>(this, "");
    m_wpQuoteLabel = LumFind<Vek::GUITextWidget>(this, "lblAvatarQuote");
    m_wpNameLabel = LumFind<Vek::GUITextWidget>(this, "lblAvatarName");
    m_wpOriginLabel = LumFind<Vek::GUITextWidget>(this, "lblAvatarOrigin");
    m_wpCloseButton = LumFind<Vek::GUIButton>(this, "btnClose");
    m_wpSetCheckbox = LumFind<Vek::GUICheckbox>(this, "");
    Vek::SpriteInfoArray* icons = LumGUIDrawer::Get() ? LumGUIDrawer::Get()->GetInlineIcons() : nullptr;
    if (Vek::GUIButton* close = m_wpCloseButton.Get()) close->SetSpriteInfoArray(icons);
    if (Vek::GUICheckbox* check = m_wpSetCheckbox.Get()) check->SetSpriteInfoArray(icons);
    // With progress 0 the texts start hidden; UpdateAt raises it after StartReveal.
    for (Vek::GUITextWidget* label : {m_wpNameLabel.Get(), m_wpQuoteLabel.Get(), m_wpOriginLabel.Get()})
        if (label) label->SetProgress(0);
    if (LumAvatarWidget* avatar = m_wpAvatarWidget.Get()) {
        // The avatar waits far off the screen until RenderAt puts it back. The saved position also
        // places the burn effect and can serve as the flyer's start.
        avatar->m_bPressable = 0;
        m_SavedAvatarPos = avatar->m_Position;
        avatar->SetPosition(Vek::Point3D_f32(-10000, -10000, 0));
    }
    if (Vek::EffectManager* effects = Vek::EffectManager::Get()) {
        Vek::EffectInstObj* burn = effects->CreateObjInstance(kBurnEffect, "burn_fx", 300, 300, 0, false, false);
        m_pBurnFx = burn;
        // Marked as finished from the start, so the effect does not play until StartReveal resets
        // it and clears the flag.
        if (burn) burn->m_Flags |= Vek::EffectInstanceBase::kFinished;
    }
}

// A flyer still under way is handed to the registered summary, which steps it from then on. The
// summary frame also gets back the horizontal position it had when it was linked.
LumWindowAvatarUnlock::~LumWindowAvatarUnlock() {
    AvatarFlyer* outgoing = m_wpOutgoingFlyer.Get();
    if (outgoing && LumGenericSummaryFrame::Get()) LumGenericSummaryFrame::Get()->TakeFlyer(outgoing);
    if (m_pSummaryFrame)
        m_pSummaryFrame->SetPosition(Vek::Point3D_f32(m_fSummaryStartX, m_pSummaryFrame->m_Position.m_Y, 0));
    m_pBurnFx = nullptr;
}

void LumWindowAvatarUnlock::SetAvatarID(const s32& id) {
    m_AvatarId = id;
    if (Vek::GUITextWidget* name = m_wpNameLabel.Get()) {
        name->m_Table = true;
        name->SetLabel(LumKey("avatar_%d", id));
    }
    // The quote is resolved here and kept, because UpdateAt writes it to the label every frame.
    m_QuoteText = "\"" + LumText(LumKey("avatar_quote_%d", id)) + "\"";
    if (Vek::GUITextWidget* quote = m_wpQuoteLabel.Get()) quote->SetLabel(m_QuoteText);
    LumAvatarManager* manager = LumAvatarManager::Get();
    VekString code;
    if (id >= 1 && manager) code = manager->GetAvatarGameCode(id);
    if (Vek::GUITextWidget* origin = m_wpOriginLabel.Get()) {
        origin->SetLabel(Vek::FormatText(LumText("avatar_origin"), 1, LumText("product_" + code)));
        // The origin line goes 30 below the quote's bottom edge: a quote at 200 with height 60
        // puts it at 290.
        if (Vek::GUITextWidget* quote = m_wpQuoteLabel.Get())
            origin->SetPosition(Vek::Point3D_f32(quote->m_Position.m_X, quote->m_Position.m_Y + quote->m_Size.m_Y + 30,
                                                 quote->m_Position.m_Z));
    }
    if (auto* avatar = LumFind<LumAvatarWidget>(this, "avWidget")) {
        avatar->SetupAvatar(id, LumAvatarsTree::IsOwnGame(id), false, true);
        avatar->m_State = LumAvatarWidget::kUnlocked;
    }
}

// The window must already stand at its final place. With the window at 1110 and a 600 wide summary
// at 660, the shift is 1110 - 1460 = -350; the summary slides to 310 and leaves a gap of 200.
void LumWindowAvatarUnlock::LinkToSummary(Vek::GUIFrame* summary, AvatarFlyer* incoming, f32 targetX, f32 targetY,
                                          f32 targetZ) {
    m_FlyTarget = Vek::Point3D_f32(targetX, targetY, targetZ);
    m_pSummaryFrame = summary;
    if (summary) {
        m_fSummaryStartX = summary->m_Position.m_X;
        m_fSummaryShift = m_Position.m_X - (summary->m_Size.m_X + summary->m_Position.m_X + 200);
    }
    m_wpIncomingFlyer = incoming;
}

// Called by an incoming flyer when it lands, or directly where there is none. It restarts the burn
// effect but leaves the progress of the texts as it is.
void LumWindowAvatarUnlock::StartReveal() {
    m_bRevealing = 1;
    if (Vek::EffectInstObj* burn = m_pBurnFx.Get()) {
        burn->Reset(true);
        burn->m_Flags &= u8(~Vek::EffectInstanceBase::kFinished);
    }
    FlyerSound("sound\\avt_unlock.ogg");
}

bool LumWindowAvatarUnlock::OnEvent(Vek::Event& event) {
    // A window on its way out acts on nothing more.
    if (m_State == Vek::kFrameDisappearing) return true;
    if (event.Is(Vek::TooltipRequestEvent::Kind) || event.m_Sender == this) return false;
    if (event.Is(Vek::ScreenChangedEvent::Kind)) {
        CenterFrame();
        return false;
    }
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    // Handled before the window's own codes: the 1 or 2 in an answer's m_Param picks a network and
    // must not be read as a button of this window.
    if (LumIsShareAnswer(event)) {
        const s32 id = m_wpAvatarWidget.Get() ? m_wpAvatarWidget->m_AvatarId : m_AvatarId;
        if (event.m_Param == 1) LumShareAvatarOnFacebook(id);
        if (event.m_Param == 2) LumShareAvatarOnTwitter(id);
        input.BlockForFrame();
        return false;
    }
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return true;
    if (event.m_Param == kCloseEvent) {
        Close(false);
        return true;
    }
    if (event.m_Param == kShareEvent && m_wpAvatarWidget.Get()) {
        LumOpenShareDialog("wnd_share_avatar", this);
        input.BlockForFrame();
        return false;
    }
    return true;
}

// Unlocks the avatar whether or not the box is ticked; the box only decides if it also becomes the
// current one. The window then disappears and goes on stepping the flyer meanwhile.
void LumWindowAvatarUnlock::Close(bool) {
    // Once closing, a second request would only start a second flyer that nobody updates.
    if (m_State == Vek::kFrameDisappearing) return;
    LumAvatarManager* manager = LumAvatarManager::Get();
    LumAvatarWidget* avatar = m_wpAvatarWidget.Get();
    const s32 id = avatar ? avatar->m_AvatarId : m_AvatarId;
    if (manager) manager->UnlockAvatar(id);
    Vek::GUICheckbox* check = m_wpSetCheckbox.Get();
    if (check && check->m_Checked && manager) {
        // Has to come before the flyer is started, which takes its picture from the manager's
        // current texture.
        manager->SetCurrentAvatar(id);
        auto* flyer = new AvatarFlyer;
        // The avatar's position is relative to the window, so the window's own is added to get
        // screen coordinates.
        const Vek::Point3D_f32 from = avatar ? avatar->m_Position : m_SavedAvatarPos;
        flyer->Start(manager->m_CurrentTexture, from.m_X + m_Position.m_X, from.m_Y + m_Position.m_Y, 0,
                     m_FlyTarget.m_X, m_FlyTarget.m_Y, m_FlyTarget.m_Z, 1);
        m_wpOutgoingFlyer = flyer;
    } else if (LumGenericSummaryFrame* summary = LumGenericSummaryFrame::Get()) {
        // No flyer will land in this case, so the summary is told right away.
        summary->OnUnlockClosedWithoutSet();
    }
    // From here the fade runs back to zero and then removes itself.
    if (LumAvatarUnlockFadeCtrl* fade = LumAvatarUnlockFadeCtrl::Get()) fade->m_bFadingIn = 0;
    if (LumAvatarsTree* tree = LumAvatarsTree::Get()) {
        tree->RefreshAvatars();
        if (LumWindowAvatars* window = LumWindowAvatars::Get()) window->RefreshCurrent();
    }
    LumStartDisappearing(this);
}

bool LumWindowAvatarUnlock::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    if (Vek::VekController* pad = input.m_ActiveController) {
        // A pad press counts only while input is not blocked. One button closes through OnEvent,
        // the other just flips the box, which Close reads later.
        if (pad->IsButtonPressed(kPadCloseButton) && !input.m_InputBlocked) {
            input.BlockForFrame();
            Vek::GUINotifyEvent close(kCloseEvent, nullptr);
            OnEvent(close);
        } else if (pad->IsButtonPressed(kPadSetButton) && !input.m_InputBlocked) {
            if (Vek::GUICheckbox* check = m_wpSetCheckbox.Get()) check->m_Checked = !check->m_Checked;
        }
    }
    // Runs only while the layer has no targets, so they are added once. The first flag goes to the
    // first button found, even if "btnClose" is missing.
    if (m_PadLayer && m_PadLayer->m_Targets.empty()) {
        bool first = true;
        for (const char* name : {"btnClose", "btnSet"})
            if (auto* button = LumFind<Vek::GUIWidget>(this, name)) {
                const Vek::Point3D_f32 at = button->GetAbsolutePosition();
                m_PadLayer->AddTarget(first, std::uintptr_t(button), true, -1, at.m_X + 50, at.m_Y + 30,
                                      at.m_X - 100, at.m_Y - 30, at.m_X + 100, at.m_Y + 30, 0, 0);
                first = false;
            }
    }
    if (Vek::EffectInstObj* burn = m_pBurnFx.Get()) {
        burn->SetPosition(Vek::Point3D_f32(m_SavedAvatarPos.m_X + m_Position.m_X,
                                           m_SavedAvatarPos.m_Y + m_Position.m_Y, 0));
        burn->Update(dt);
    }
    if (m_bRevealing) {
        // Taken before the step, so the avatar's shine starts only in the frame in which the name
        // becomes complete.
        const bool nameDone = m_fNameReveal >= 1;
        f32* reveals[3] = {&m_fNameReveal, &m_fQuoteReveal, &m_fOriginReveal};
        Vek::GUITextWidget* labels[3] = {m_wpNameLabel.Get(), m_wpQuoteLabel.Get(), m_wpOriginLabel.Get()};
        // Each text takes one second from 0 to 1. A counter below zero acts as a delay: from -0.5
        // its label would start after half a second and be complete after 1.5.
        for (s32 i = 0; i < 3; ++i) {
            *reveals[i] = std::min(1.0f, *reveals[i] + dt);
            if (*reveals[i] > 0 && labels[i]) labels[i]->SetProgress(*reveals[i]);
        }
        if (!nameDone && m_fNameReveal >= 1)
            if (LumAvatarWidget* avatar = m_wpAvatarWidget.Get()) {
                avatar->m_bShining = 1;
                avatar->m_fShine = 0;
            }
    }
    for (Vek::WeakPtr<AvatarFlyer>* slot : {&m_wpIncomingFlyer, &m_wpOutgoingFlyer}) {
        // Update may drop the flyer's last other reference, so it is held here until the call is
        // over.
        Vek::RefPtr<AvatarFlyer> flyer(slot->Get());
        if (flyer) flyer->Update(dt);
    }
    if (m_pSummaryFrame) {
        // The summary follows the window's own progress: at 0 it stands where it was linked, at 1
        // it is shifted fully, swinging a little too far in between.
        m_pSummaryFrame->SetPosition(Vek::Point3D_f32(m_fSummaryStartX + m_fSummaryShift * EaseOutBack(m_Progress),
                                                      m_pSummaryFrame->m_Position.m_Y, 0));
    }
    if (Vek::GUITextWidget* quote = m_wpQuoteLabel.Get()) quote->SetLabel(m_QuoteText);
    // Both codes are the close code, so either answer also unlocks the avatar.
    LumAnswerDialogKeys(this, kCloseEvent, kCloseEvent);
    Vek::GUIFrame::UpdateAt(dt, x, y, z);
    if (m_BlockInput) input.BlockForFrame();
    return true;
}

bool LumWindowAvatarUnlock::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    // The weak pointer empties once an incoming flyer has ended. Until then the flyer draws the
    // picture at its target, so the avatar takes over its place without a gap.
    if (!m_wpIncomingFlyer.Get())
        if (LumAvatarWidget* avatar = m_wpAvatarWidget.Get()) avatar->SetPosition(m_SavedAvatarPos);
    const bool result = Vek::GUIFrame::RenderAt(dt, x, y, z, clip);
    // Flyers and the burn effect are drawn after the frame, so they lie over it.
    for (Vek::WeakPtr<AvatarFlyer>* slot : {&m_wpIncomingFlyer, &m_wpOutgoingFlyer})
        if (AvatarFlyer* flyer = slot->Get()) flyer->Render();
    if (Vek::EffectInstObj* burn = m_pBurnFx.Get()) {
        const GfxMatrix saved = Vek::Graphics::GetTransform();
        // The effect is placed in screen coordinates, so the current transform must not move it
        // again.
        Vek::Graphics::ResetTransform();
        burn->Render(dt);
        Vek::Graphics::SetTransform(saved);
    }
    return result;
}

// --- The fade ------------------------------------------------------------------------------

VEK_IMPLEMENT_CLASS(LumAvatarUnlockFadeCtrl, "LumAvatarUnlockFadeCtrl",
                    Vek::ClassSpec<LumAvatarUnlockFadeCtrl>().ByName().Base<Vek::AppObject>())

LumAvatarUnlockFadeCtrl::LumAvatarUnlockFadeCtrl(const VekString& name) : Vek::AppObject(name) {
    if (Vek::Graphics::AreShadersSupported()) {
        // The count is shared, so each raise needs its own release. The flag lets the destructor
        // lower it only if this object raised it.
        ++Vek::Graphics::PostProcessRequests;
        m_PostProcessRaised = true;
    }
}

LumAvatarUnlockFadeCtrl::~LumAvatarUnlockFadeCtrl() {
    if (m_PostProcessRaised) --Vek::Graphics::PostProcessRequests;
}

// Fades in over one second and out over half a second. Only the step that brings the fade down to
// zero removes the object; one that was at zero already stays in place.
bool LumAvatarUnlockFadeCtrl::Update(VekTime dt) {
    if (m_bFadingIn) {
        m_fFade = std::min(1.0f, m_fFade + dt);
        return true;
    }
    const f32 before = m_fFade;
    m_fFade = std::max(0.0f, m_fFade - 2 * dt);
    if (before > 0 && m_fFade <= 0) {
        // The walk that updates this holds it across the step.
        Vek::RefPtr<LumAvatarUnlockFadeCtrl> hold(this);
        RemoveFromParents();
    }
    return true;
}

bool LumAvatarUnlockFadeCtrl::Render(VekTime) {
    if (!Vek::Graphics::AreShadersSupported()) {
        Vek::Graphics::SetTexture(nullptr);
        const s32 w = Vek::Root::Get()->GetScreenWidth(), h = Vek::Root::Get()->GetScreenHeight();
        // Without shaders a black layer stands in for the effects. The fade becomes the alpha in
        // the top byte, at most 168 of 255, and 84 at half fade.
        Vek::Graphics::DrawRect(0, 0, f32(w), f32(h), 0, u32(s32(m_fFade * 168)) << 24);
        return true;
    }
    Vek::Graphics::RequestPostProcess(Vek::Graphics::kPostProcessBlur, m_fFade);
    Vek::Graphics::RequestPostProcess(Vek::Graphics::kPostProcessSaturation, m_fFade);
    // The colour moves from m_Color towards a mid grey in step with the blur and saturation, so
    // all three vanish together when the fade runs out.
    Vek::Graphics::SetPostProcessColor(m_Color.Lerp(Vek::Color(0xFF646464u), m_fFade).m_Value);
    Vek::Graphics::EndPostProcess();
    return true;
}
