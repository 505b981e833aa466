/*
 * Shows one sprite of a texture as a widget and, when the clickable flag is set, reports clicks on
 * it to the parents. UpdateAt tests the click first, then calls the drawer and the base widget;
 * RenderAt wraps the drawer's call in the widget's blend mode. The hit test and the default
 * drawing use the same position, rotation and scale, so the clickable area follows the picture.
 * For this widget m_Size holds scale factors, not pixels.
 */
#include "engine/gui/gui_sprite_widget.h"

#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_fields.h"

namespace Vek {

namespace {

void RegisterSpriteWidgetProps(CppClass* c) {
    using S = GUISpriteWidget;
    c->AddGroupProperty(new GroupProperty("Children", 0, kGuiWidgets, GUIWidget::StaticGetClass()));
    c->AddValueProperty(MakeGetSetProp<&S::GetTexture, &S::SetTexture>("Texture", Texture::StaticGetClass()));
    c->AddValueProperty(MakeMemberGetSetProp<&S::m_SpriteID>("Sprite ID"));
    c->AddValueProperty(MakeMemberGetSetProp<&S::m_Color>("Color"));
    c->AddValueProperty(MakeMemberGetSetProp<&S::m_Rotation>("Rotation"));
    c->AddValueProperty(MakeMemberGetSetProp<&S::m_BlendMode>("Blend Mode"));
}

// The interface's DrawSprite: the sprite at the widget's position, scaled by
// its size, in its blend mode.
bool DrawSpriteDefault(IGUIDrawer*, GUISpriteWidget* w, VekTime, f32 x, f32 y, f32 z, const ClipRect*) {
    Texture* texture = w->GetTexture();
    // A widget without a texture draws nothing and still counts as drawn.
    if (!texture) return true;
    Graphics::SetBlendMode(w->m_BlendMode);
    texture->DrawSprite(w->m_Position.m_X + x, w->m_Position.m_Y + y, w->m_SpriteID, w->m_Rotation, w->m_Size.m_X,
                        w->m_Size.m_Y, w->m_Position.m_Z + z, w->m_Color);
    // Alpha blending is the state left behind for whatever is drawn next; without this a different
    // mode would spread to later widgets.
    if (w->m_BlendMode != Graphics::kBlendAlpha) Graphics::SetBlendMode(Graphics::kBlendAlpha);
    return true;
}

// The comma operator runs the hook registration during static initialization and gives the
// constant a value.
const bool s_DrawSpriteFilled = (SetHookIfEmpty(GetGUIFrameworkHooks().m_DrawSprite, &DrawSpriteDefault), true);

}  // namespace

VEK_IMPLEMENT_CLASS(GUISpriteWidget, "GUISpriteWidget",
                    ClassSpec<GUISpriteWidget>().ByName().Stored().Props(&RegisterSpriteWidgetProps).Base<GUIWidget>())

GUISpriteWidget::GUISpriteWidget(const VekString& name, const char* textureName, u32 spriteId, f32 x, f32 y, f32 z,
                                 Color color, f32 rotation, f32 scaleX, f32 scaleY)
    : GUIWidget(name, x, y, z, name), m_SpriteID(spriteId), m_Color(color), m_Rotation(rotation) {
    m_Size = Point2D_f32(scaleX, scaleY);
    // A null name leaves the widget without a texture, which the drawing, click and extent code
    // each check for.
    if (textureName) {
        // The manager's reference becomes the handle's.
        Texture* t = TextureManager::Get()->GetResource(textureName, true);
        // The handle must take hold before Release, or giving back the manager's reference could
        // free the texture while it is still needed.
        m_Texture = t;
        if (t) t->Release();
    }
}

bool GUISpriteWidget::TakeClick(f32 x, f32 y) {
    InputState& input = Root::Get()->GetInput();
    // Both tests fail while input is blocked.
    if (!input.IsKeyPressed(VK_LBUTTON) && !input.IsKeyReleased(VK_LBUTTON)) return true;
    if (!m_Texture) return true;
    const bool hit = m_Texture->HitTestSprite(m_SpriteID, m_Rotation, m_Size.m_X, m_Size.m_Y, f32(input.m_CursorX),
                                              f32(input.m_CursorY), (m_ClickFlags & kSpriteClickPixelExact) != 0,
                                              m_HitThreshold, m_Position.m_X + x, m_Position.m_Y + y);
    // A press or release beside the sprite changes nothing, including m_Pressed.
    if (!hit) return true;
    if (input.IsKeyPressed(VK_LBUTTON)) {
        m_Pressed = true;
        // Blocking input for the rest of the frame keeps widgets updated later from taking the
        // same press.
        input.BlockForFrame();
    }
    // A release in the frame of the press is blocked by the press itself.
    if (!m_Pressed || !input.IsKeyReleased(VK_LBUTTON)) return true;
    // Cleared before the parents are told, so one press yields at most one notification.
    m_Pressed = false;
    input.BlockForFrame();
    GUINotifyEvent notify(m_EventID, this);
    return NotifyParents(notify);
}

bool GUISpriteWidget::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    if ((m_ClickFlags & kSpriteClickable) && !TakeClick(x, y)) return false;
    if (IGUIDrawer* drawer = IGUIDrawer::GetCurrent()) drawer->UpdateSpriteWidget(this, dt, x, y, z);
    return GUIWidget::UpdateAt(dt, x, y, z);
}

bool GUISpriteWidget::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    // Set here as well as in the default hook, so a drawer that draws sprites its own way also
    // starts in the widget's mode.
    Graphics::SetBlendMode(m_BlendMode);
    IGUIDrawer* drawer = IGUIDrawer::GetCurrent();
    const bool result = drawer ? drawer->DrawSprite(this, dt, x, y, z, clip) : true;
    if (m_BlendMode != Graphics::kBlendAlpha) Graphics::SetBlendMode(Graphics::kBlendAlpha);
    return result;
}

TextRect GUISpriteWidget::GetFitExtent() const {
    const SpriteEntry* sprite = m_Texture ? m_Texture->GetSprite(m_SpriteID) : nullptr;
    const f32 sx = m_Size.m_X, sy = m_Size.m_Y;
    // With no sprite to measure, the extent is an empty rectangle at the widget's position.
    if (!sprite) return TextRect{m_Position.m_X, m_Position.m_Y, m_Position.m_X, m_Position.m_Y};
    // The hot spot is the sprite's point that lies on the widget's position. At x = 100, a hot
    // spot of 8, scale 2 and a width of 32 give left 84 and right 148. Rotation is not taken into
    // account.
    const f32 left = m_Position.m_X - f32(sprite->m_HotX) * sx, top = m_Position.m_Y - f32(sprite->m_HotY) * sy;
    return TextRect{left, top, left + f32(sprite->Width()) * sx, top + f32(sprite->Height()) * sy};
}

bool GUISpriteWidget::Serialize(ObjectSerializator* ser) {
    if (!GUIWidget::Serialize(ser)) return false;
    GUIFields f(ser);
    u8 version = 2;
    f.U8(version);
    if (!f.Ok() || version == 0) return false;
    f.TextureRef(m_Texture).U32(m_Color.m_Value).F32(m_Rotation).U32(m_SpriteID);
    // A version 1 record carries no blend mode, so the member keeps the one it has.
    if (version >= 2) f.U8(m_BlendMode);
    return f.Ok();
}

}  // namespace Vek
