/*
 * Draws the avatar picture as a button near the lower right corner and opens or closes the menu
 * window from the pad, a click or Escape. Update places the button, fades it, handles input and
 * advances the glint; Render only draws from the state Update left. The window is not stored: it
 * is looked up by class in the GUI layer each time, so a toggle stays right even if something else
 * closed it. Hiding the button through m_Visible also stops its input.
 */
#include "launcher/menu/lum_menu_avatar_button.h"

#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/platform/input/pad_emulator.h"
#include "launcher/core/lum_avatar_manager.h"
#include "launcher/core/lum_gui_layer.h"
#include "launcher/menu/lum_menu_common.h"
#include "launcher/menu/lum_window_menu.h"

#include <algorithm>

namespace {

constexpr u32 kEscape = 27;
constexpr u32 kPadMenu = 12;

// Update lays the button out anew at each step, so a Position written through this property lasts
// only until then.
void RegisterButtonProps(Vek::CppClass* c) {
    c->AddValueProperty(new Vek::MemberProp<Vek::Point2D_f32>("Position",
                                                               Vek::MemberOffset(&LumMenuAvatarButton::m_Position)));
}

}  // namespace

VEK_IMPLEMENT_CLASS(LumMenuAvatarButton, "LumMenuAvatarButton",
                    Vek::ClassSpec<LumMenuAvatarButton>().ByName().Props(&RegisterButtonProps).Base<Vek::AppObject>())

LumMenuAvatarButton::LumMenuAvatarButton(const VekString& name) : Vek::AppObject(name) {
    m_Texture = LumLoadTexture("textures\\launcher_gui.tex");
    m_Position = Vek::Point2D_f32(f32(LumScreenW() - 80), f32(LumScreenH() - 80));
    UpdateLayout();
}

LumMenuAvatarButton::~LumMenuAvatarButton() = default;

// Screens wider than about 4:3 put the button 80 above the bar, others 60 below the bar's top
// edge. With a height of 1080 and a bar of 100, the wide case gives y = 900.
void LumMenuAvatarButton::UpdateLayout() {
    m_PictureHeight = LumPictureHeight();
    m_BarHeight = LumBarHeight();
    const s32 w = LumScreenW(), h = LumScreenH();
    const f32 y = LumConfiguredAspect() > 1.34f ? f32(h - m_BarHeight - 80) : f32(h - m_BarHeight + 60);
    m_Position = Vek::Point2D_f32(f32(w - 80), y);
}

void LumMenuAvatarButton::ToggleMenuWindow() {
    LumGUILayer* layer = LumGUILayer::Get();
    if (!layer) return;
    if (Vek::Object* window = LumFindChildOfClass(layer, LumWindowMenu::StaticGetClass())) {
        // Holds the window while it is taken out of its parents, whose reference may be the last
        // one.
        Vek::RefPtr<Vek::Object> held(window);
        window->RemoveFromParents();
        return;
    }
    Vek::RefPtr<LumWindowMenu> window(new LumWindowMenu("Menu"));
    layer->InsertObject(window.Get(), LumGUILayer::kWindows, 0);
}

bool LumMenuAvatarButton::Update(VekTime dt) {
    UpdateLayout();
    const f32 target = m_Visible ? 1.0f : 0.0f;
    // A full fade takes a third of a second; min and max stop it exactly at the target, so 0.9
    // with a step of 0.3 ends at 1.
    m_Opacity = m_Opacity < target ? std::min(target, m_Opacity + 3 * dt) : std::max(target, m_Opacity - 3 * dt);
    const f32 x = m_Position.m_X, y = m_Position.m_Y;
    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& input = root->GetInput();
    if (m_Visible && input.m_ActiveController && !input.m_InputBlocked &&
        input.m_ActiveController->IsButtonPressed(kPadMenu)) {
        ToggleMenuWindow();
        LumPlayMenuSound("sound\\btn_click.ogg");
        LumBlockInput();
    }
    // The area reaches further right and down than left and up, which takes in the small sprite
    // drawn at (25, 25).
    const bool inside = root->IsCursorInRect(x - 32, y - 32, x + 64, y + 64);
    if (m_Visible && inside) {
        // The latch allows one glint per visit of the cursor; it is released after the cursor
        // leaves or the button is hidden.
        if (!m_GlintActive && !m_HoverLatched) {
            m_GlintActive = m_HoverLatched = true;
            m_GlintTime = 0;
        }
        if (input.IsKeyPressed(Vek::VK_LBUTTON)) {
            ToggleMenuWindow();
            LumPlayMenuSound("sound\\btn_click.ogg");
            // Escape is tested only when there was no click, so the two together toggle the window
            // once.
            LumBlockInput();
        } else if (input.IsKeyPressed(kEscape)) {
            ToggleMenuWindow();
        }
    } else if (m_Visible) {
        if (input.IsKeyPressed(kEscape))
            ToggleMenuWindow();
        else
            m_HoverLatched = false;
    } else {
        m_HoverLatched = false;
    }
    // Looked up after the input above, so that the flag takes in a toggle made in this step.
    // Without a layer it keeps its last value.
    if (LumGUILayer* layer = LumGUILayer::Get())
        m_WindowOpen = LumFindChildOfClass(layer, LumWindowMenu::StaticGetClass()) != nullptr;
    if (m_GlintActive) {
        // One sweep lasts 0.4 s and runs to its end even if the cursor leaves.
        m_GlintTime += 2.5f * dt;
        if (m_GlintTime > 1) {
            m_GlintTime = 0;
            m_GlintActive = false;
        }
    }
    return true;
}

bool LumMenuAvatarButton::OnEvent(Vek::Event& event) {
    if (LumIsEndEvent(event)) {
        // The parent may hold the last reference, so this one keeps the button alive through the
        // removal. Nothing after this block may touch a member.
        Vek::RefPtr<Vek::Object> held(this);
        RemoveFromParents();
    }
    return true;
}

bool LumMenuAvatarButton::Render(VekTime) {
    if (m_Opacity <= 0) return true;
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    Vek::Graphics::TranslateTransform(m_Position.m_X, m_Position.m_Y + (m_WindowOpen ? 2.0f : 0.0f));
    const Vek::Color white = LumWhite(m_Opacity);
    if (LumAvatarManager* avatars = LumAvatarManager::Get())
        if (avatars->m_CurrentTexture) avatars->m_CurrentTexture->DrawSprite(0, 0, 0, 0, 0.5f, 0.5f, 0, white);
    if (m_Texture) m_Texture->DrawSprite(0, 0, 21, 0, 1, 1, 0, white);
    if (m_GlintActive) {
        Vek::Graphics::SetTexture(nullptr);
        Vek::Graphics::SetBlendMode(2);
        {
            Vek::Graphics::SavedClip clip;
            const Vek::ClipRect rect{-32, -32, 32, 32};
            Vek::Graphics::SetClipRect(&rect);
            // The slanted band moves from g = -64, just above the 64 by 64 clip, to 192. Its right
            // side runs 50 higher and leaves last, at g = 114, when m_GlintTime is about 0.7.
            const f32 g = 256 * m_GlintTime - 64;
            const u32 color = (u32(55 * m_Opacity) << 24) | 0xFFFFFFu;
            Vek::BasicVertex quad[4];
            const f32 corners[4][2] = {{-32, g - 32}, {32, g - 82}, {32, g - 18}, {-32, g + 32}};
            for (int i = 0; i < 4; ++i) {
                quad[i].m_X = corners[i][0];
                quad[i].m_Y = corners[i][1];
                quad[i].m_Color = color;
            }
            Vek::Graphics::AddQuad(quad);
        }
        Vek::Graphics::SetClipRect(nullptr);
        Vek::Graphics::SetBlendMode(1);
    }
    // Drawn after the glint, so the band passes beneath this sprite.
    if (m_Texture) m_Texture->DrawSprite(25, 25, 22, 0, 1, 1, 0, white);
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    const f32 x = m_Position.m_X, y = m_Position.m_Y;
    if (m_Texture && Vek::VekPadEmulator::IsPadInUse() && input.m_PadCursorCounter >= 0 && m_Visible &&
        Vek::Root::Get()->IsCursorInRect(x - 68, y - 64, x + 64, y + 64)) {
        // Drawing sprite 21 a second time in blend mode 2 marks the button under a pad cursor;
        // mode 1 is then set again for whatever is drawn next.
        Vek::Graphics::SetBlendMode(2);
        m_Texture->DrawSprite(0, 0, 21, 0, 1, 1, 0, white);
        Vek::Graphics::SetBlendMode(1);
    }
    Vek::Graphics::SetTransform(saved);
    return true;
}
