/*
 * Gives the parameter widgets their editable properties, the setters that keep their values
 * usable, and their stored form. Properties that need upkeep go through setters, which check the
 * sprite, resize the parent button or start a background fade; the rest write the member directly.
 * A record is the base widget's record, a version byte and then the fields in a fixed order, and
 * the same code both reads and writes it. Loading fills the members without the setters, so it
 * starts no fade and resizes no button. A field's place in that order must therefore stay as it
 * is, and a new field needs a higher version and a test for it.
 */
#include "game/gui/look/kry_gui_params.h"

#include "engine/core/files/text_utils.h"
#include "engine/core/object/property.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_fields.h"

#include <algorithm>
#include <cmath>

using Vek::Color;
using Vek::GUIFields;
using Vek::MakeGetSetProp;
using Vek::MakeMemberGetSetProp;

namespace {

using BP = KryGUIButtonParam;
using FP = KryGUIFrameParam;

void AddButtonProps(Vek::CppClass* c) {
    c->AddValueProperty(MakeMemberGetSetProp<&BP::m_ButtonType>("Button type"));
    c->AddValueProperty(MakeMemberGetSetProp<&BP::m_Active>("Active"));
    c->AddValueProperty(MakeMemberGetSetProp<&BP::m_PaperTreatment>("Paper treatment"));
    c->AddValueProperty(MakeGetSetProp<&BP::GetProgress, &BP::SetProgress>("Progress"));
    c->AddValueProperty(MakeMemberGetSetProp<&BP::m_ForceDrawBelow>("Force draw below"));
    c->AddValueProperty(MakeMemberGetSetProp<&BP::m_SharpLeftEnd>("Normal button\\Sharp left end"));
    c->AddValueProperty(MakeMemberGetSetProp<&BP::m_SharpRightEnd>("Normal button\\Sharp right end"));
    // Both groups edit the same four values, so a change made under one name shows under the other
    // as well.
    for (const char* group : {"Mini button", "Themed button"}) {
        const VekString g(group);
        c->AddValueProperty(MakeGetSetProp<&BP::GetTexture, &BP::SetTexture>(g + "\\Texture"));
        c->AddValueProperty(MakeGetSetProp<&BP::GetSpriteId, &BP::SetSpriteId>(g + "\\Sprite id"));
        c->AddValueProperty(MakeGetSetProp<&BP::GetSpriteScale, &BP::SetSpriteScale>(g + "\\Sprite scale"));
        c->AddValueProperty(MakeMemberGetSetProp<&BP::m_FilterColor>(g + "\\Filter color"));
    }
    // The four corners share one byte, and each property changes only its own bit: a value of 5
    // means top left and bottom right.
    c->AddValueProperty(MakeGetSetProp<&BP::GetCorner<1>, &BP::SetCorner<1>>("Generic button corners\\top left"));
    c->AddValueProperty(MakeGetSetProp<&BP::GetCorner<2>, &BP::SetCorner<2>>("Generic button corners\\top right"));
    c->AddValueProperty(MakeGetSetProp<&BP::GetCorner<4>, &BP::SetCorner<4>>("Generic button corners\\bottom right"));
    c->AddValueProperty(MakeGetSetProp<&BP::GetCorner<8>, &BP::SetCorner<8>>("Generic button corners\\bottom left"));
    c->AddValueProperty(MakeMemberGetSetProp<&BP::m_ActiveBackground>("Colors\\Active background"));
    c->AddValueProperty(MakeMemberGetSetProp<&BP::m_ActiveDecoration>("Colors\\Active decoration"));
    c->AddValueProperty(MakeMemberGetSetProp<&BP::m_ActiveCaption>("Colors\\Active caption"));
    c->AddValueProperty(MakeMemberGetSetProp<&BP::m_InactiveBackground>("Colors\\Inactive background"));
    c->AddValueProperty(MakeMemberGetSetProp<&BP::m_InactiveDecoration>("Colors\\Inactive decoration"));
    c->AddValueProperty(MakeMemberGetSetProp<&BP::m_InactiveCaption>("Colors\\Inactive caption"));
    c->AddValueProperty(MakeMemberGetSetProp<&BP::m_DisabledBackground>("Colors\\Disabled background"));
    c->AddValueProperty(MakeMemberGetSetProp<&BP::m_DisabledDecoration>("Colors\\Disabled decoration"));
    c->AddValueProperty(MakeMemberGetSetProp<&BP::m_DisabledCaption>("Colors\\Disabled caption"));
}

void AddFrameProps(Vek::CppClass* c) {
    c->AddValueProperty(MakeMemberGetSetProp<&FP::m_FrameStyle>("Frame style"));
    c->AddValueProperty(MakeMemberGetSetProp<&FP::m_PaperTreatment>("Paper treatment"));
    c->AddValueProperty(MakeMemberGetSetProp<&FP::m_PaperBorder>("Paper border"));
    c->AddValueProperty(MakeGetSetProp<&FP::GetBorderCorner<1>, &FP::SetBorderCorner<1>>("Paper border corners\\top left"));
    c->AddValueProperty(MakeGetSetProp<&FP::GetBorderCorner<2>, &FP::SetBorderCorner<2>>("Paper border corners\\top right"));
    c->AddValueProperty(
        MakeGetSetProp<&FP::GetBorderCorner<4>, &FP::SetBorderCorner<4>>("Paper border corners\\bottom right"));
    c->AddValueProperty(
        MakeGetSetProp<&FP::GetBorderCorner<8>, &FP::SetBorderCorner<8>>("Paper border corners\\bottom left"));
    c->AddValueProperty(
        MakeGetSetProp<&FP::GetDecorationCorner<1>, &FP::SetDecorationCorner<1>>("Basic decoration corners\\top left"));
    c->AddValueProperty(
        MakeGetSetProp<&FP::GetDecorationCorner<2>, &FP::SetDecorationCorner<2>>("Basic decoration corners\\top right"));
    c->AddValueProperty(MakeGetSetProp<&FP::GetDecorationCorner<4>, &FP::SetDecorationCorner<4>>(
        "Basic decoration corners\\bottom right"));
    c->AddValueProperty(MakeGetSetProp<&FP::GetDecorationCorner<8>, &FP::SetDecorationCorner<8>>(
        "Basic decoration corners\\bottom left"));
    c->AddValueProperty(MakeMemberGetSetProp<&FP::m_CornerDecoration>("Corner decoration"));
    c->AddValueProperty(MakeMemberGetSetProp<&FP::m_InnerBackground>("Colors\\Inner background"));
    c->AddValueProperty(MakeMemberGetSetProp<&FP::m_OuterBackground>("Colors\\Outer background"));
    c->AddValueProperty(MakeMemberGetSetProp<&FP::m_Decoration>("Colors\\Decoration"));
    c->AddValueProperty(MakeMemberGetSetProp<&FP::m_Title>("Colors\\Title"));
    // This goes through the setter, so a new id set here starts a fade. The background texture has
    // no property of its own; it comes from SetCustomBackground or from a loaded record.
    c->AddValueProperty(MakeGetSetProp<&FP::GetBackgroundSpriteId, &FP::SetBackgroundSpriteId>(
        "Custom background\\Sprite id"));
    c->AddValueProperty(MakeMemberGetSetProp<&FP::m_CustomColor>("Custom background\\Filter color"));
}

void AddInnerFrameProps(Vek::CppClass* c) {
    c->AddValueProperty(MakeMemberGetSetProp<&KryGUIInnerFrameParam::m_Style>("Style"));
}

void AddSeparatorProps(Vek::CppClass* c) {
    c->AddValueProperty(MakeMemberGetSetProp<&KryGUISeparatorParam::m_Style>("Separator style"));
    c->AddValueProperty(MakeMemberGetSetProp<&KryGUISeparatorParam::m_Flip>("Flip"));
    c->AddValueProperty(MakeMemberGetSetProp<&KryGUISeparatorParam::m_Mirror>("Mirror"));
    c->AddValueProperty(MakeMemberGetSetProp<&KryGUISeparatorParam::m_TextAlign>("Text align"));
    c->AddValueProperty(MakeMemberGetSetProp<&KryGUISeparatorParam::m_MiddleDecoration>("Stylish\\Middle decoration"));
}

void AddSpriteProps(Vek::CppClass* c) {
    c->AddValueProperty(MakeMemberGetSetProp<&KryGUISpriteParam::m_Above>("Above"));
}

void AddWidgetProps(Vek::CppClass* c) {
    c->AddValueProperty(MakeMemberGetSetProp<&KryGUIWidgetParam::m_Above>("Above"));
}

// The texture of a stored resource name, with one reference held by the handle.
Vek::RefPtr<Vek::Texture> TextureByName(const VekString& name) {
    Vek::RefPtr<Vek::Texture> t(Vek::TextureManager::Get()->GetResource(name, true));
    // The manager's result already carries a reference and the handle has just added another.
    // Giving one back leaves the handle as the only holder here; otherwise the texture would never
    // be freed.
    if (t) t->Release();
    return t;
}

// The version byte of a record: written as `written`, read and checked.
bool Version(GUIFields& f, u8& version, u8 written) {
    // When saving, the byte written is `written`; when loading, the stored one replaces it. The
    // result only tells that the byte went through, so each caller checks the range itself.
    version = written;
    f.U8(version);
    return f.Ok();
}

// An optional texture: the has-texture flag, then (when set) the fields
// between and the texture's name last.
template <class Between>
bool OptionalTexture(GUIFields& f, Vek::RefPtr<Vek::Texture>& texture, Between between) {
    // Taken from the current texture for saving; when loading, the stored flag overwrites it.
    bool has = texture.Get() != nullptr;
    f.Bool(has);
    // Loading a record without a texture, or failing to read the flag, drops the texture held
    // before. The fields in between are not stored in that case and keep their values.
    if (!f.Ok() || !has) {
        if (f.IsLoading()) texture = nullptr;
        return f.Ok();
    }
    between();
    VekString name = texture ? texture->GetName() : VekString();
    f.String(name);
    // The old texture stays until the name has been read in full. A name that yields no texture
    // leaves the handle empty but does not fail the record.
    if (f.Ok() && f.IsLoading()) texture = TextureByName(name);
    return f.Ok();
}

// The widget's record, then a record of one version whose fields `fields` moves.
template <class Fields>
bool SerializeVersioned(Vek::GUIWidget* w, Vek::ObjectSerializator* ser, Fields fields) {
    // The base class is named so that the call is not virtual; a plain w->Serialize would come
    // back to the override that called this, without end.
    if (!w->Vek::GUIWidget::Serialize(ser)) return false;
    GUIFields f(ser);
    u8 version = 0;
    // Just version 1 is accepted. A class whose record gains a field needs its own version
    // handling, as KryGUISeparatorParam has.
    if (!Version(f, version, 1) || version != 1) return false;
    fields(f);
    return f.Ok();
}

}  // namespace

VEK_IMPLEMENT_CLASS(KryGUIButtonParam, "KryGUIButtonParam",
                    Vek::ClassSpec<KryGUIButtonParam>().ByName().Stored().Props(&AddButtonProps).Base<Vek::GUIWidget>())
VEK_IMPLEMENT_CLASS(KryGUIFrameParam, "KryGUIFrameParam",
                    Vek::ClassSpec<KryGUIFrameParam>().ByName().Stored().Props(&AddFrameProps).Base<Vek::GUIWidget>())
VEK_IMPLEMENT_CLASS(
    KryGUIInnerFrameParam, "KryGUIInnerFrameParam",
    Vek::ClassSpec<KryGUIInnerFrameParam>().ByName().Stored().Props(&AddInnerFrameProps).Base<Vek::GUIWidget>())
VEK_IMPLEMENT_CLASS(
    KryGUISeparatorParam, "KryGUISeparatorParam",
    Vek::ClassSpec<KryGUISeparatorParam>().ByName().Stored().Props(&AddSeparatorProps).Base<Vek::GUIWidget>())
VEK_IMPLEMENT_CLASS(KryGUISpriteParam, "KryGUISpriteParam",
                    Vek::ClassSpec<KryGUISpriteParam>().ByName().Stored().Props(&AddSpriteProps).Base<Vek::GUIWidget>())
VEK_IMPLEMENT_CLASS(KryGUIWidgetParam, "KryGUIWidgetParam",
                    Vek::ClassSpec<KryGUIWidgetParam>().ByName().Stored().Props(&AddWidgetProps).Base<Vek::GUIWidget>())

f32 KryGetWidgetNameVariation(const Vek::GUIWidget* widget) {
    if (!widget) return 0;
    // Only the fraction of the quotient is kept: a hash of 2446613 gives about 2.5 and so 0.5. The
    // result depends on nothing but the name, so it is the same in every run, and widgets of the
    // same name share it.
    const f32 h = f32(Vek::HashString(widget->GetName())) / 978645.3125f;
    return h - std::floor(h);
}

// --- buttons ------------------------------------------------------------------------------

KryGUIButtonParam::KryGUIButtonParam(const VekString& name) : Vek::GUIWidget(name, 0, 0, 0, VekString(), 0, false) {}

void KryGUIButtonParam::SetTexture(Vek::Texture* texture) {
    m_Texture = texture;
    // An id of 7 becomes 0 on a texture of 4 sprites. Clearing the texture leaves the id alone.
    if (texture && u32(m_SpriteId) >= texture->GetSpriteCount()) m_SpriteId = 0;
    UpdateSpriteSize();
}

void KryGUIButtonParam::SetSpriteId(const s32& n) {
    const s32 id = std::max(n, 0);
    // The texture has to be set before the sprite: an id of 3 given while there is no texture is
    // dropped, not remembered. The frame's setter for its background sprite differs here.
    if (m_Texture && u32(id) < m_Texture->GetSpriteCount()) m_SpriteId = id;
    UpdateSpriteSize();
}

void KryGUIButtonParam::SetSpriteScale(const Vek::Point2D_f32& scale) {
    m_SpriteScale = scale;
    UpdateSpriteSize();
}

void KryGUIButtonParam::SetProgress(const f32& progress) { m_Progress = std::clamp(progress, 0.0f, 1.0f); }

void KryGUIButtonParam::UpdateSpriteSize() {
    // The setters for texture, sprite and scale all end here, and for other button types it does
    // nothing.
    if (m_ButtonType != 11 || !m_Texture) return;
    // The search is by class, which is what makes the cast valid. It may find nothing, for
    // instance while the widget is not yet under a button, and the size is then left alone.
    auto* button =
        static_cast<Vek::GUIButton*>(FindParent(VekString(), Vek::GUIButton::StaticGetClass(), true));
    const Vek::SpriteEntry* e = m_Texture->GetSprite(u32(m_SpriteId));
    if (!button || !e) return;
    // A sprite of 32 by 24 with a scale of 1.5 by 1 makes the button 48 by 24.
    button->SetSize(f32(e->Width()) * m_SpriteScale.m_X, f32(e->Height()) * m_SpriteScale.m_Y);
}

bool KryGUIButtonParam::Serialize(Vek::ObjectSerializator* ser) {
    if (!GUIWidget::Serialize(ser)) return false;
    GUIFields f(ser);
    u8 version = 0;
    // Saving writes version 5. A record from a later version is refused, since its layout is not
    // known here.
    if (!Version(f, version, 5) || version > 5) return false;
    f.S32(m_ButtonType);
    // The order of this list is the order in the record: background, decoration and caption for
    // active, then inactive, then disabled.
    for (Color* c : {&m_ActiveBackground, &m_ActiveDecoration, &m_ActiveCaption, &m_InactiveBackground,
                     &m_InactiveDecoration, &m_InactiveCaption, &m_DisabledBackground, &m_DisabledDecoration,
                     &m_DisabledCaption})
        f.U32(c->m_Value);
    f.Bool(m_Active).Bool(m_PaperTreatment);
    // The sprite id, scale and filter colour are stored only along with a texture, ahead of its
    // name.
    if (!OptionalTexture(f, m_Texture, [&] {
            f.S32(m_SpriteId);
            f32 scale = m_SpriteScale.m_X;
            f.F32(scale);
            if (f.IsLoading()) {
                m_SpriteScale.m_X = scale;
                if (version < 5) m_SpriteScale.m_Y = scale;
            }
            f.U32(m_FilterColor.m_Value);
        }))
        return false;
    f.Bool(m_SharpLeftEnd).Bool(m_SharpRightEnd);
    // Fields added later sit at the end behind their version: a version 2 record gives the
    // progress and stops there. What an older record lacks keeps the value the object already has.
    if (version >= 2) f.F32(m_Progress);
    if (version >= 3) f.U8(m_Corners);
    if (version >= 4) f.Bool(m_ForceDrawBelow);
    return f.Ok();
}

// --- frames -------------------------------------------------------------------------------

KryGUIFrameParam::KryGUIFrameParam(const VekString& name) : Vek::GUIWidget(name, 0, 0, 0, VekString(), 0, false) {}

void KryGUIFrameParam::SetCustomBackground(Vek::Texture* texture, bool fade) {
    if (texture == m_CustomBackground.Get()) return;
    // The outgoing texture and its sprite are saved as a pair before the new texture replaces
    // them. A change during a running fade drops the older background and starts again at 1.
    // Without fade, or with no background so far, the new texture simply takes over.
    if (fade && m_CustomBackground) {
        m_PrevBackground = m_CustomBackground;
        m_PrevSpriteId = m_CustomSprite;
        m_BackgroundBlend = 1.0f;
    }
    m_CustomBackground = texture;
}

void KryGUIFrameParam::SetBackgroundSpriteId(const s32& n) {
    // The background shown so far fades out under the new sprite.
    if (m_CustomBackground && n != m_CustomSprite) {
        // Here both sides of the fade use the same texture and differ only in the sprite.
        m_PrevBackground = m_CustomBackground;
        m_PrevSpriteId = m_CustomSprite;
        m_BackgroundBlend = 1.0f;
    }
    // With a texture of 4 sprites, 3 is kept while 4 and -1 become 0. Without a texture any id is
    // kept as given, so the sprite may be set first.
    m_CustomSprite = m_CustomBackground && (n < 0 || u32(n) >= m_CustomBackground->GetSpriteCount()) ? 0 : n;
}

bool KryGUIFrameParam::UpdateAt(VekTime dt, f32, f32, f32) {
    if (m_BackgroundBlend > 0) {
        // The blend is the share of the old background still showing. At 0.1 left and a step of
        // 0.25 the clamp gives exactly 0, which the test below relies on to release the old
        // texture once.
        m_BackgroundBlend = std::clamp(m_BackgroundBlend - m_BlendSpeed * dt, 0.0f, 1.0f);
        if (m_BackgroundBlend == 0) m_PrevBackground = nullptr;
    }
    return true;
}

bool KryGUIFrameParam::Serialize(Vek::ObjectSerializator* ser) {
    if (!GUIWidget::Serialize(ser)) return false;
    GUIFields f(ser);
    u8 version = 0;
    // Versions up to 3 are read; saving writes 3.
    if (!Version(f, version, 3) || version > 3) return false;
    f.S32(m_FrameStyle)
        .U32(m_InnerBackground.m_Value)
        .U32(m_OuterBackground.m_Value)
        .U32(m_Decoration.m_Value)
        .U32(m_Title.m_Value);
    f.Bool(m_PaperTreatment).Bool(m_PaperBorder).Bool(m_CornerDecoration);
    // The sprite and colour are stored only with a background. The old background and the blend
    // are not stored, so a fade in progress is not saved.
    if (!OptionalTexture(f, m_CustomBackground, [&] { f.S32(m_CustomSprite).U32(m_CustomColor.m_Value); }))
        return false;
    // Each corner byte came with its own version. A new object starts both at 0x0F, that is 1 + 2
    // + 4 + 8, so an older record loaded into it shows all four corners.
    if (version >= 2) f.U8(m_PaperBorderCorners);
    if (version >= 3) f.U8(m_DecorationCorners);
    return f.Ok();
}

// --- the others ---------------------------------------------------------------------------

KryGUIInnerFrameParam::KryGUIInnerFrameParam(const VekString& name)
    : Vek::GUIWidget(name, 0, 0, 0, VekString(), 0, false) {}

bool KryGUIInnerFrameParam::Serialize(Vek::ObjectSerializator* ser) {
    // The style is the whole record after the version byte.
    return SerializeVersioned(this, ser, [this](GUIFields& f) { f.S32(m_Style); });
}

KryGUISeparatorParam::KryGUISeparatorParam(const VekString& name)
    : Vek::GUIWidget(name, 0, 0, 0, VekString(), 0, false) {}

bool KryGUISeparatorParam::Serialize(Vek::ObjectSerializator* ser) {
    if (!GUIWidget::Serialize(ser)) return false;
    GUIFields f(ser);
    u8 version = 0;
    // Two versions exist, so this does not use SerializeVersioned, which takes just one. A version
    // of 0 is refused.
    if (!Version(f, version, 2) || version == 0) return false;
    f.S32(m_Style).Bool(m_Flip).Bool(m_Mirror);
    // A version 1 record ends after the mirror flag; the alignment and the middle decoration then
    // keep their values, 2 and true in a new object.
    if (version >= 2) f.S32(m_TextAlign).Bool(m_MiddleDecoration);
    return f.Ok();
}

KryGUISpriteParam::KryGUISpriteParam(const VekString& name) : Vek::GUIWidget(name, 0, 0, 0, VekString(), 0, false) {}

bool KryGUISpriteParam::Serialize(Vek::ObjectSerializator* ser) {
    return SerializeVersioned(this, ser, [this](GUIFields& f) { f.Bool(m_Above); });
}

KryGUIWidgetParam::KryGUIWidgetParam(const VekString& name) : Vek::GUIWidget(name, 0, 0, 0, VekString(), 0, false) {}

bool KryGUIWidgetParam::Serialize(Vek::ObjectSerializator* ser) {
    // The record has the same layout as that of KryGUISpriteParam: the base widget, version 1 and
    // one flag.
    return SerializeVersioned(this, ser, [this](GUIFields& f) { f.Bool(m_Above); });
}
