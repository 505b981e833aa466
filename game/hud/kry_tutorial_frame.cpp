/*
 * Builds a note from an imported frame and the string keys of its id, fits its height to the text
 * and runs it until it goes. Update first settles whether the note closes: a side note follows its
 * two companion frames, a point note the held B, a click or its reading time. It then runs the
 * base update, places the flares, refreshes the text and takes the input under the cursor. Render
 * draws from what Update stored. m_Point chooses between the two sets of rules and is not set
 * here, so whoever makes a point note must set it before the first Update.
 */
#include "game/hud/kry_tutorial_frame.h"

#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/transforms.h"
#include "engine/platform/input/pad_emulator.h"
#include "game/gui/dialogs/kry_card_disco_frame.h"
#include "game/hud/kry_hud_common.h"
#include "game/hud/kry_level_up_frame.h"
#include "game/hud/kry_tutorial.h"
#include "launcher/core/lum_app.h"

#include <algorithm>
#include <cstdio>

VEK_IMPLEMENT_CLASS(KryTutorialFrame, "KryTutorialFrame",
                    Vek::ClassSpec<KryTutorialFrame>().UnnamedOnly().Base<Vek::GUIFrame>())

namespace {

constexpr const char* kFlareFx = "effects\\tutorial_flare.vek";

// Puts the id into a string key: 140 in "kry_tut_body_%d_pad" gives "kry_tut_body_140_pad". A key
// longer than 63 characters would be cut.
VekString Key(const char* format, u32 id) {
    char key[64];
    std::snprintf(key, sizeof key, format, unsigned(id));
    return VekString(key);
}

Vek::InputState& Input() { return Vek::Root::Get()->GetInput(); }

template <class T>
T* FirstChild(Vek::Object* frame, const char* name) {
    return Vek::VekCast<T>(frame->FindObject(VekString(name), T::StaticGetClass(), VEK_GROUP_MULTIPLE));
}

}  // namespace

KryTutorialFrame::KryTutorialFrame(const VekString& name, const Vek::Point3D_f32& position, u32 id)
    : Vek::GUIFrame(name, position.m_X, position.m_Y, position.m_Z), m_Id(id) {
    m_Texture = KryHud::LoadTexture("textures\\launcher_gui.tex");
    for (KryHudEffect& flare : m_Flare)
        if (!flare.Load(kFlareFx, true))
            Vek::Log(Vek::kLogError, "EffectManager::CreateObjInstance -> Could not load effect: %s", kFlareFx);
    Import(0, VekString("frames\\tutorial_nopic.proto_frm"));
    SetName(name);
    m_BlockInput = false;
    m_CloseOnEscape = false;
    if (auto* title = FirstChild<Vek::GUITextWidget>(this, "title")) {
        m_Title.Reset(title);
        title->m_Table = true;
        title->SetLabel(Key("kry_tut_titl_%d", id));
    }
    // The look draws a frame's label as its title.
    m_Table = true;
    SetLabel(Key("kry_tut_titl_%d", id));
    if (auto* body = FirstChild<Vek::GUITextWidget>(this, "body")) {
        m_Body.Reset(body);
        body->m_Table = true;
        body->SetLabel(Key("kry_tut_body_%d", id));
        // Measured only after the label is set, since the height depends on the text. The stored
        // value also sets the reading time in Update.
        m_TextHeight = MeasureBody();
        SetSize(GetSize().m_X, NoteHeight(m_TextHeight));
    }
    if (m_PadLayer)
        if (Vek::VekPadEmulator* pad = Vek::VekPadEmulator::Get()) pad->PopLayer(m_PadLayer);
    // Notes take no part in pad cursor control.
    SetFakePadAsMouse(false);
}

KryTutorialFrame::~KryTutorialFrame() {
    // Covers the notes that go without Dismiss, such as a side note whose companion closed. After
    // Dismiss the bit is already set and setting it again changes nothing.
    if (KryHud::Game()) KryTutorial::MarkSeen(s32(m_Id));
}

f32 KryTutorialFrame::MeasureBody() {
    Vek::GUITextWidget* body = m_Body.Get();
    Vek::Font* font = body ? body->GetFont() : nullptr;
    if (!font) return 0;
    const VekString text = body->GetDisplayLabel();
    // The box is made 10000 high so that in practice only the body's width shapes the result.
    const Vek::TextRect box{0, 0, body->GetSize().m_X, 10000.0f};
    const f32 h = font->GetTextHeightInRect(box, 0, body->m_Flags, text.c_str(), 1.2f);
    // The body's box holds the whole text.
    body->SetSize(body->GetSize().m_X, h + 4.0f);
    return h;
}

f32 KryTutorialFrame::NoteHeight(f32 textHeight) const {
    // The look's title band takes the top of the note: the body stands
    // below it, and the note ends 24 under the body's last line.
    const f32 top = m_Body.Get() ? m_Body->m_Position.m_Y : 57.0f;
    // With the body at 57, a text 100 high gives 57 + 100 + 24 = 181; one 40 high gives 121 and is
    // raised to 157.
    return std::max(157.0f, top + textHeight + 24.0f);
}

Vek::Point3D_f32 KryTutorialFrame::BorderPoint(const Vek::TextRect& rect, f32 phase) {
    const f32 l = rect.m_Left, t = rect.m_Top, r = rect.m_Right, b = rect.m_Bottom;
    const f32 w = r - l, h = b - t;
    // d is the distance walked along the border. A 300 by 100 rect has a border of 800: phase 0.25
    // gives 200, on the top edge, 0.5 gives 400, the bottom-right corner, and 0.75 gives 600, on
    // the bottom edge 200 left of that corner.
    const f32 d = 2.0f * (w + h) * phase;
    if (d < w) return {l + d, t, 0};
    if (d < w + h) return {r, t + d - w, 0};
    if (d < 2 * w + h) return {r - (d - w - h), b, 0};
    return {l, b - (d - 2 * w - h), 0};
}

void KryTutorialFrame::Dismiss() {
    // Marked at once, as the destructor runs only when the frame is finally released.
    KryTutorial::MarkSeen(s32(m_Id));
    m_DismissProgress = 0;
    Close(false);
    if (!Input().IsPadWithoutCursor()) {
        Input().BlockForFrame();
        Input().m_PadEmulationSuspended = 1;
    }
}

void KryTutorialFrame::Close(bool force) {
    if (m_State != Vek::kFrameDisappearing) Vek::Log(Vek::kLogInfo, "KryTutorial -> tutorial %u closes", unsigned(m_Id));
    Vek::GUIFrame::Close(force);
}

bool KryTutorialFrame::Update(VekTime dt) {
    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& input = Input();
    const bool closing = m_State == Vek::kFrameDisappearing;
    if (!m_Point && !closing) {
        KryGUICardDiscoFrame* disco = KryGUICardDiscoFrame::Get();
        KryGUILevelUpFrame* levelUp = KryGUILevelUpFrame::Get();
        const bool companion = (disco && disco->m_State != Vek::kFrameDisappearing) ||
                               (levelUp && levelUp->m_State != Vek::kFrameDisappearing);
        // A companion that is itself disappearing no longer counts, so the note starts to close
        // along with it.
        if (!companion) Close(false);
    }
    if (m_Point && !closing) {
        Vek::VekController* pad = input.m_ActiveController;
        // The progress moves by 2 a second both ways: B held for 0.3 s gives 0.6, and letting go
        // takes 0.3 s to fall back to 0. Blocked input counts as letting go.
        if (KryHud::PadActive() && pad && pad->IsButtonDown(Vek::kPadB) && !input.m_InputBlocked)
            m_DismissProgress = std::min(1.0f, m_DismissProgress + 2.0f * dt);
        else
            m_DismissProgress = std::max(0.0f, m_DismissProgress - 2.0f * dt);
        if (m_DismissProgress >= 1.0f) {
            Dismiss();
            return false;
        }
        const Vek::TextRect r = GetRect(0, 0, 0);
        const bool over = root->IsCursorInRect(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom);
        if (over && input.IsKeyPressed(Vek::VK_LBUTTON)) {
            Dismiss();
            return false;
        }
        m_ShownTime += dt;
        // A text 120 high gets 120 / 30 + 5 = 9 seconds. The time also runs while the cursor rests
        // on the note, so a note held open past its time closes on the first frame after the
        // cursor leaves.
        if (m_ShownTime > m_TextHeight / 30.0f + 5.0f && !over) Close(false);
    }
    // Keeps the note alive to the end of this method, should the base update drop the last other
    // reference.
    Vek::RefPtr<KryTutorialFrame> keep(this);
    Vek::GUIFrame::UpdateAt(dt, 0, 0, 0);

    const Vek::TextRect rect{f32(s32(m_Position.m_X)), f32(s32(m_Position.m_Y)), f32(s32(m_Position.m_X + m_Size.m_X)),
                             f32(s32(m_Position.m_Y + m_Size.m_Y))};
    m_FlarePhase += dt / 5.0f;
    if (m_FlarePhase > 0.5f) {
        for (KryHudEffect& flare : m_Flare) flare.Stop();
        m_FlarePhase -= 1.0f;
    }
    f32 second = m_FlarePhase - 0.5f;
    if (second < 0) second += 1.0f;
    const Vek::Point3D_f32 points[2] = {BorderPoint(rect, m_FlarePhase), BorderPoint(rect, second)};
    const f32 fade = m_Progress * m_Progress;
    for (int i = 0; i < 2; ++i) {
        // Stored relative to the note, because Render moves the origin to the note before it draws
        // the flares.
        m_FlareAt[i] = {points[i].m_X - m_Position.m_X, points[i].m_Y - m_Position.m_Y, 0};
        m_Flare[i].Update(dt, m_FlareAt[i].m_X, m_FlareAt[i].m_Y, fade);
    }

    if (Vek::GUITextWidget* body = m_Body.Get()) {
        // Chosen anew each frame, as the player may change between pad and mouse. The two texts
        // can differ in length, so the height is measured again.
        body->SetLabel(Key(KryHud::PadActive() ? "kry_tut_body_%d_pad" : "kry_tut_body_%d", m_Id));
        SetSize(GetSize().m_X, NoteHeight(MeasureBody()));
    }
    // Comes after the click test and the base update, so that both have run before the note blocks
    // the input for the rest.
    if (root->IsCursorInRect(rect.m_Left, rect.m_Top, rect.m_Right, rect.m_Bottom) && !input.m_InputBlocked) {
        if (LumApp* app = LumApp::Get()) app->SetCursor(102);
        input.BlockForFrame();
        input.m_PadEmulationSuspended = 1;
    }
    return true;
}

bool KryTutorialFrame::Render(VekTime dt) {
    Vek::InputState& input = Input();
    // The base class draws with the counter at 0, and the old value is put back below, so the note
    // leaves no trace in the pad cursor's count.
    const s32 counter = input.m_PadCursorCounter;
    input.m_PadCursorCounter = 0;
    Vek::GUIFrame::RenderAt(dt, 0, 0, 0, nullptr);
    if (m_Point && KryHud::PadActive()) {
        Vek::Graphics::FlushBatch();
        const f32 cx = m_Position.m_X + m_Size.m_X - 40.0f, cy = m_Position.m_Y + m_Size.m_Y - 25.0f;
        // The ring's sweep shows how far B has been held: progress 0.5 draws half a circle, and
        // the note is dismissed as the circle closes.
        Vek::Graphics::DrawRing(cx, cy, 0, 20, 25, 0, m_DismissProgress * 2.0f * KryHud::kPi, 0x80FFFFFFu, 0x80FFFFFFu,
                                1.0f);
    }
    input.m_PadCursorCounter = counter;
    const f32 fade = m_Progress * m_Progress;
    Vek::Graphics::TranslateTransform(m_Position.m_X, m_Position.m_Y);
    for (int i = 0; i < 2; ++i) m_Flare[i].Draw(m_FlareAt[i].m_X, m_FlareAt[i].m_Y, fade);
    Vek::Graphics::TranslateTransform(-m_Position.m_X, -m_Position.m_Y);
    return true;
}
