/*
 * Moves, hit-tests and draws the feedback tab and the survey frame. For the tab, Update advances
 * the slide, the show timer and the fade, gives the button its turned rectangle just for the
 * button's own update, then puts the unturned one back; Render relies on that and rotates the
 * drawing about the same centre. A click comes back through OnEvent, which opens the feedback
 * window. The survey frame is placed afresh in UpdateAt, with its slide added as an offset, and
 * RenderAt clips the contents to the frame.
 */
#include "launcher/menu/lum_feedback_button.h"

#include "engine/core/object/property.h"
#include "engine/core/root/easing.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/gui_events.h"
#include "engine/platform/input/pad_emulator.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_gui_drawer.h"
#include "launcher/core/lum_gui_param_object.h"
#include "launcher/core/lum_profile.h"
#include "launcher/menu/lum_avatar_widget.h"
#include "launcher/menu/lum_feedback_window.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr f32 kWidth = 240;
constexpr f32 kHeight = 32;
constexpr u32 kPadHintSprite = 272;
constexpr f32 kHalfPi = 1.57079633f;

f32 EaseInOut(f32 v) {
    const f32 t = 2 * v;
    return t < 1 ? 0.5f * t * t : -0.5f * ((t - 1) * (t - 3) - 1);
}

void RegisterButtonProps(Vek::CppClass* c) {
    c->AddGroupProperty(
        new Vek::GroupProperty("Objects", 0, LumFeedbackButton::kObjects, Vek::GUIWidget::StaticGetClass()));
}

Vek::Font* DrawerFont(s32 index) { return LumGUIDrawer::Get() ? LumGUIDrawer::Get()->GetFont(index) : nullptr; }

Vek::GUIButton* StyledButton(const char* name, f32 x, f32 y, f32 w, f32 h, s32 eventId, s32 type) {
    auto* button = new Vek::GUIButton(name, x, y, 0, eventId, 1, true, true, w, h);
    button->SetFont(DrawerFont(0));
    // Type 0 leaves the button without a style object.
    if (type) {
        auto* style = new LumGUIParamObject("style");
        style->m_ButtonType = type;
        button->InsertObject(style, Vek::kGuiWidgets, 1);
    }
    return button;
}

}  // namespace

// --- The tab ------------------------------------------------------------------------------

VEK_IMPLEMENT_CLASS(LumFeedbackButton, "LumFeedbackButton",
                    Vek::ClassSpec<LumFeedbackButton>().ByName().Props(&RegisterButtonProps).Base<Vek::AppObject>())

LumFeedbackButton::LumFeedbackButton(const VekString& name) : Vek::AppObject(name) {
    SetGroupCount(1);
    // The group has to be registered before CreateButton, which inserts into it.
    SetGroup(kObjects, &m_Objects);
    m_Objects.m_Flags = Vek::kGroupHoldsRefs;
    CreateButton();
}

LumFeedbackButton::~LumFeedbackButton() {
    // The groups are released here because m_Objects, a member, is destroyed before the base class
    // destructor runs.
    m_Button = nullptr;
    ReleaseGroups(true);
}

void LumFeedbackButton::CreateButton() {
    // Event id 1 is the one OnEvent waits for. The button is then held twice, by m_Button for
    // direct access and by the group.
    Vek::GUIButton* button = StyledButton("feedback_btn", 0, 0, kWidth, kHeight, 1, 4);
    button->SetLabel("feedback");
    m_Button = button;
    InsertObject(button, kObjects, 1);
}

void LumFeedbackButton::RequestHide(bool immediate) {
    // Requests are counted, so a tab hidden by two callers stays away until both have released it.
    ++m_HideCount;
    if (immediate) m_Fade = 0;
}

// A surplus release stops at 0 and so cannot cancel out a later request.
void LumFeedbackButton::ReleaseHide() { m_HideCount = std::max(m_HideCount - 1, 0); }

void LumFeedbackButton::Nudge(f32 seconds) { m_ShowTimer = seconds; }

Vek::Point3D_f32 LumFeedbackButton::GetButtonPosition() const {
    // Fully out, e is 0 and x is -104, which puts the turned box at 0 to 32. Retracted, e is 1 and
    // x is -128, so the box spans -24 to 8 and 8 units stay in view.
    const f32 e = EaseInOut(1 - m_Slide);
    return Vek::Point3D_f32((kHeight - kWidth) / 2 - 0.75f * e * kHeight,
                            (f32(Vek::Root::Get()->GetScreenHeight()) - kHeight) / 2, 0);
}

bool LumFeedbackButton::Update(VekTime dt) {
    // An open window cancels a hover or nudge left from before, so the tab retracts behind it.
    if (LumFeedbackWindow::Get()) m_ShowTimer = -1;
    Vek::GUIButton* button = m_Button.Get();
    if (m_ShowTimer > 0) {
        m_Slide += 4 * dt;
        // The countdown waits until the tab is fully out, so the quarter second of sliding does
        // not use up the requested time.
        if (m_Slide >= 1) {
            m_Slide = 1;
            m_ShowTimer -= dt;
        }
        if (button) button->m_FilterColor = Vek::Color(0xFFFFFFFFu);
    } else {
        m_Slide -= 2 * dt;
        if (m_Slide <= 0) {
            m_Slide = 0;
            m_ShowTimer = -1;
            if (button) button->m_FilterColor = Vek::Color(0x00FFFFFFu);
        }
    }
    m_Fade = std::clamp(m_Fade + (m_HideCount > 0 ? -3.0f : 3.0f) * dt, 0.0f, 1.0f);
    if (!button) return true;
    const Vek::Point3D_f32 place = GetButtonPosition();
    // The hit box is the turned rectangle: same centre, sides swapped.
    const f32 cx = place.m_X + kWidth / 2, cy = place.m_Y + kHeight / 2;
    // On a screen 1080 high the box runs from 420 to 660, 240 tall around the centre at 540.
    const f32 left = cx - kHeight / 2, top = cy - kWidth / 2, right = cx + kHeight / 2, bottom = cy + kWidth / 2;
    button->SetPosition(Vek::Point3D_f32(left, top, 0));
    button->SetSize(kHeight, kWidth);
    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& input = root->GetInput();
    const u8 blocked = input.m_InputBlocked;
    // A hidden or retracted tab cannot be clicked.
    const bool locked = m_HideCount > 0 || m_ShowTimer < 0;
    // The block covers just the button's own update. The earlier value is put back afterwards, so
    // the hover test below can still bring a retracted tab out.
    if (locked) input.m_InputBlocked = 1;
    {
        // Keeps the button alive if its update makes the other holders let go of it.
        Vek::RefPtr<Vek::GUIButton> hold(button);
        button->UpdateAt(dt, 0, 0, 0);
    }
    if (locked) input.m_InputBlocked = blocked;
    // A retracted tab answers in the 8 units still showing. Each update with the cursor on it
    // restarts the 2 seconds, so they effectively run from the moment the cursor leaves.
    if (!input.m_InputBlocked && root->m_CursorInWindow && input.m_CursorX >= 0 && input.m_CursorX <= right &&
        input.m_CursorY >= top && input.m_CursorY <= bottom) {
        m_ShowTimer = 2;
        if (input.IsKeyDown(Vek::VK_LBUTTON)) input.BlockForFrame();
    }
    // Render derives the centre of rotation from this unturned place, so it must be back before
    // drawing.
    button->SetPosition(place);
    button->SetSize(kWidth, kHeight);
    return true;
}

bool LumFeedbackButton::OnEvent(Vek::Event& event) {
    // The check for an existing window keeps repeated clicks from stacking more of them.
    if (event.Is(Vek::GUINotifyEvent::Kind) && event.m_Param == 1 && !LumFeedbackWindow::Get())
        if (LumApp* app = LumApp::Get()) app->InsertObject(new LumFeedbackWindow("feedback"), VEK_GROUP_DEFAULT);
    return false;
}

bool LumFeedbackButton::Render(VekTime dt) {
    // m_Fade starts at 0 and rises in Update, so nothing is drawn before the button has been
    // placed.
    if (m_Fade <= 0 || !m_Button) return true;
    const u32 mode = Vek::Graphics::GetTextureCombineMode(), constant = Vek::Graphics::GetTextureConstantColor();
    if (m_Fade < 1) {
        Vek::Color faded(constant);
        // Scales the alpha already in force: 255 at a fade of 0.25 becomes 31.
        faded.SetA(u8(f32(faded.A()) * EaseInOut(m_Fade)));
        Vek::Graphics::SetTextureCombineMode(3);
        Vek::Graphics::SetTextureConstantColor(faded.m_Value);
    }
    const Vek::Point3D_f32 place = m_Button->m_Position;
    const f32 cx = place.m_X + kWidth / 2, cy = place.m_Y + kHeight / 2;
    LumGUIDrawer* drawer = LumGUIDrawer::Get();
    // The pad hint is drawn before the rotation is applied, so it stays upright above the turned
    // tab. It is invisible for the first half of the slide; at 0.75 its alpha is 127.
    if (drawer && LumPadDrivesInput() && drawer->GetSkin()) {
        Vek::Color hint(0xFFFFFFFFu);
        hint.SetA(u8(std::clamp(s32(std::max(0.0f, m_Slide - 0.5f) * 2 * 255), 0, 255)));
        drawer->GetSkin()->DrawSprite(cx + 2, cy - kWidth / 2 - 10, kPadHintSprite, 0, 1, 1, 0, hint);
    }
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    Vek::Graphics::RotateTransform(cx, cy, kHalfPi);
    {
        Vek::ScopedGUIDrawer look(drawer);
        m_Button->RenderAt(dt, 0, 0, 0, nullptr);
    }
    Vek::Graphics::SetTransform(saved);
    if (m_Fade < 1) {
        Vek::Graphics::SetTextureCombineMode(mode);
        Vek::Graphics::SetTextureConstantColor(constant);
    }
    return true;
}

// --- The survey widget ----------------------------------------------------------------------

VEK_IMPLEMENT_CLASS(LumSurveyWidget, "LumSurveyWidget", Vek::ClassSpec<LumSurveyWidget>().ByName().Base<Vek::GUIFrame>())

LumSurveyWidget::LumSurveyWidget(const VekString& name) : Vek::GUIFrame(name) {
    SetSize(300, 160);
    SetFadeBackground(false);
    m_BlockInput = false;
    m_CloseOnEscape = false;
    SetCustomDrawer("LumGUIDrawer");
    if (LumGUIDrawer* drawer = LumGUIDrawer::Get()) m_FilterColor = drawer->GetColor(1);
    // Needs the size set above, because the height goes into the position.
    PlaceAtBottomLeft();
    Vek::GUIButton* show = StyledButton("btn_survey_show", 20, 30, 260, 50, kShowEvent, 0);
    InsertObject(show, Vek::kGuiWidgets, 1);
    InsertObject(StyledButton("btn_survey_hide", 50, 105, 200, 30, kHideEvent, 4), Vek::kGuiWidgets, 1);
    if (m_PadLayer) Vek::VekPadEmulator::Get()->PopLayer(m_PadLayer);
    if (LumApp* app = LumApp::Get()) app->SetCursorHidden(false);
}

LumSurveyWidget::~LumSurveyWidget() = default;

void LumSurveyWidget::PlaceAtBottomLeft() {
    SetPosition(Vek::Point3D_f32(40, f32(Vek::Root::Get()->GetScreenHeight()) - m_Size.m_Y - 30, 0));
}

bool LumSurveyWidget::OnEvent(Vek::Event& event) {
    if (!m_Shown || !event.Is(Vek::GUINotifyEvent::Kind)) return true;
    if (event.m_Param == kShowEvent) return false;
    if (event.m_Param == kHideEvent) {
        if (LumProfile* profile = LumProfile::GetCurrent()) profile->m_ShowSurvey = false;
        // The walk that delivered the click holds the widget across it.
        RemoveFromParents();
        return false;
    }
    return true;
}

bool LumSurveyWidget::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Placing the frame first follows a changed screen height and discards the offset of the
    // previous update.
    PlaceAtBottomLeft();
    m_Slide = m_Shown ? std::min(m_Slide + 2 * dt, 1.0f) : std::max(m_Slide - 2 * dt, 0.0f);
    // At slide 0 x is -310, so the 300 wide frame ends 10 units beyond the screen's left edge; at
    // 1 it rests at 40.
    SetPosition(Vek::Point3D_f32(40 - (1 - EaseInOut(m_Slide)) * 350, m_Position.m_Y, m_Position.m_Z));
    // The buttons stop updating as soon as m_Shown is 0, even while the frame is still sliding
    // out.
    if (m_Shown) UpdateContents(dt, x, y, z);
    return true;
}

bool LumSurveyWidget::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    if (!m_Shown && m_Slide <= 0) return true;
    const f32 left = m_Position.m_X + x, top = m_Position.m_Y + y;
    Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAlpha);
    Vek::Graphics::SetTexture(nullptr);
    Vek::Graphics::DrawRect(left, top, left + m_Size.m_X, top + m_Size.m_Y, 0, m_FilterColor.m_Value);
    const Vek::ClipRect area = Vek::Graphics::IntersectClip(Vek::ClipRect{left, top, left + m_Size.m_X, top + m_Size.m_Y}, clip);
    {
        // The scope ends before the window frame is drawn, so the clip of the contents does not
        // cut the border.
        Vek::Graphics::SavedClip saved;
        Vek::Graphics::SetClipRect(&area);
        RenderContents(dt, x, y, z, &area);
    }
    if (LumGUIDrawer* drawer = LumGUIDrawer::Get()) drawer->DrawWindowFrame(left, top, m_Size.m_X, m_Size.m_Y, 0, 1);
    return true;
}
