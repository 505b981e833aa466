#include "game/objects/kry_small_objects.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/root/allocator.h"
#include "engine/core/root/root.h"
#include "engine/core/root/root_hooks.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font.h"
#include "engine/particles/particle_io.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_part_fx_obj.h"
#include "launcher/core/lum_gui_drawer.h"

#include <algorithm>

VEK_IMPLEMENT_CLASS(KryDecalObj, "KryDecalObj", Vek::ClassSpec<KryDecalObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryShrapnelObj, "KryShrapnelObj", Vek::ClassSpec<KryShrapnelObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryLightFadeObj, "KryLightFadeObj",
                    Vek::ClassSpec<KryLightFadeObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryDialogObj, "KryDialogObj", Vek::ClassSpec<KryDialogObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryDropColliderObj, "KryDropColliderObj",
                    Vek::ClassSpec<KryDropColliderObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

Vek::Allocator<KryDecalObj, 32>& DecalPool() {
    static Vek::Allocator<KryDecalObj, 32> pool;
    return pool;
}

Vek::Allocator<KryShrapnelObj, 32>& ShrapnelPool() {
    static Vek::Allocator<KryShrapnelObj, 32> pool;
    return pool;
}

f32 VerticalScale(KryDungeonBase* dungeon) { return dungeon ? dungeon->m_VerticalScale : 1.0f; }

}  // namespace

// ---- decal ----------------------------------------------------------------------

KryDecalObj::KryDecalObj() {
    m_Flags = kDungObjRenderFloor | kDungObjSerializable | kDungObjNeverTarget;
    m_Radius = 10.0f;
}

void* KryDecalObj::operator new(size_t) { return DecalPool().Allocate(); }

void KryDecalObj::operator delete(void* p) { DecalPool().Free(p); }

void KryDecalObj::Setup(f32 scale, f32 rotation, u32 sprite, f32 lifetime, u8 style, bool quickFade, f32 delay, f32 x,
                        f32 y) {
    SetPos(x, y);
    m_Scale = scale;
    m_Rotation = rotation;
    m_Sprite = sprite;
    m_Lifetime = lifetime;
    m_Style = style;
    m_QuickFade = quickFade;
    m_Age = -delay;
}

void KryDecalObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!m_Frozen) m_Age += dt;
    if (dungeon && m_Lifetime >= 0 && m_Lifetime <= m_Age) dungeon->RemoveObject(this, 0);
}

void KryDecalObj::Draw(KryDungeonBase* dungeon) {
    if (!dungeon || !dungeon->m_DungeonTexture || m_Age <= 0) return;
    Vek::Color color(0xffffffffu);
    if (m_Lifetime >= 0) {
        const f32 left = m_Lifetime - m_Age;
        if (left <= 0) return;
        if (left < 3.0f) color = color.ScaleAlpha(left / 3.0f);
    }
    dungeon->m_DungeonTexture->DrawSprite(m_X, m_Y / VerticalScale(dungeon), m_Sprite, m_Rotation, m_Scale, m_Scale,
                                          0.0f, color);
}

bool KryDecalObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.U32(m_Sprite).F32(m_Rotation).F32(m_Scale).F32(m_Age).F32(m_Lifetime).U8(m_Style).Bool(m_QuickFade);
    io.Bool(m_Frozen);
    return io.Ok();
}

// ---- shrapnel -------------------------------------------------------------------

KryShrapnelObj::KryShrapnelObj() { m_Flags = kDungObjRenderMain | kDungObjNeverTarget; }

void* KryShrapnelObj::operator new(size_t) { return ShrapnelPool().Allocate(); }

void KryShrapnelObj::operator delete(void* p) { ShrapnelPool().Free(p); }

void KryShrapnelObj::Init(s32 n, Vek::Texture* texture, s32 preset, const char* effect, f32 b, f32 a, bool flag,
                          f32 startX, f32 startY, f32 landX, f32 landY, f32 value) {
    m_Sprite = n;
    m_Texture = texture;
    m_Preset = preset;
    m_Effect = effect ? effect : "";
    m_Values[0] = b;
    m_Values[1] = a;
    m_Values[2] = value;
    m_StartX = startX;
    m_StartY = startY;
    m_LandX = landX;
    m_LandY = landY;
    SetPos(startX, startY);
}

void KryShrapnelObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    m_Time += dt;
    const f32 t = std::min(m_Time / kFlightTime, 1.0f);
    m_X = m_StartX + (m_LandX - m_StartX) * t;
    m_Y = m_StartY + (m_LandY - m_StartY) * t;
    if (t < 1.0f || !dungeon) return;
    dungeon->AddDecalOnPos({m_LandX, m_LandY}, m_Preset, 10.0f, 0.0f, true, false);
    if (!m_Effect.empty()) dungeon->AddFxOnPos(m_Effect.c_str(), {m_LandX, m_LandY});
    dungeon->RemoveObject(this, 0);
}

void KryShrapnelObj::Render(VekTime, KryDungeonBase* dungeon) {
    if (!m_Texture) return;
    // A short arc: the piece rises while it flies.
    const f32 t = std::min(m_Time / kFlightTime, 1.0f);
    const f32 lift = 4.0f * t * (1.0f - t) * 60.0f;
    m_Texture->DrawSprite(m_X, m_Y / VerticalScale(dungeon) - lift, u32(std::max(m_Sprite, 0)), m_Time * 8.0f, 1, 1, 0,
                          Vek::Color(0xffffffffu));
}

// ---- light fade -----------------------------------------------------------------

KryLightFadeObj::KryLightFadeObj(f32 fadeTime, KryDungObj* obj) : m_FadeTime(std::max(fadeTime, 0.001f)) {
    m_Flags = kDungObjNeverTarget | kDungObjNoFloorTest;
    m_Left = m_FadeTime;
    if (!obj) return;
    SetPos(obj->m_X, obj->m_Y);
    m_Light = obj->m_Light;
    obj->m_Light = nullptr;
    if (m_Light) m_StartRadius = m_Light->m_Radius;
}

void KryLightFadeObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    m_Left -= dt;
    if (m_Light) m_Light->m_Radius = m_StartRadius * std::max(m_Left, 0.0f) / m_FadeTime;
    if (m_Left <= 0 && dungeon) dungeon->RemoveObject(this, 0);
}

// ---- dialogue -------------------------------------------------------------------

KryDialogObj::KryDialogObj(const VekString& text, const VekString& voice, u32 portrait, Vek::Color color,
                           f32 appearTime, s32 priority)
    : m_Text(text), m_Voice(voice), m_Portrait(portrait), m_Color(color), m_AppearTime(appearTime),
      m_Priority(priority) {
    m_Flags = kDungObjRenderTop | kDungObjSerializable | kDungObjNoFloorTest | kDungObjNeverTarget |
              kDungObjPlayerStep | kDungObjIgnoreGameSpeed;
}

void KryDialogObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    m_Clock += dt;
    if (m_Clock >= std::max(m_AppearTime, 0.0f) + kTalkTime && dungeon) dungeon->RemoveObject(this, 0);
}

void KryDialogObj::RenderSubtitle(KryDialogObj* dialog) {
    if (!dialog || !dialog->IsShown()) return;
    Vek::Root* root = Vek::Root::Get();
    const f32 w = f32(root->GetScreenWidth()), h = f32(root->GetScreenHeight());
    const f32 top = h - 260.0f;
    Vek::Graphics::SetTexture(nullptr);
    Vek::Graphics::DrawRect(w * 0.2f, top, w * 0.8f, top + 80.0f, 0, 0x90000000u);
    if (KryDungeonBase* d = KryDungeonBase::GetCurrent(); d && d->m_GuiTexture)
        d->m_GuiTexture->DrawSprite(w * 0.2f + 40.0f, top + 40.0f, dialog->m_Portrait, 0, 1, 1, 0,
                                    Vek::Color(0xffffffffu));
    if (LumGUIDrawer* drawer = LumGUIDrawer::Get())
        if (Vek::Font* font = drawer->GetFont(1))
            font->RenderTextInRect({w * 0.2f + 90.0f, top + 8.0f, w * 0.8f - 10.0f, top + 72.0f}, 0, 4,
                                   dialog->m_Text.c_str(), dialog->m_Color.ScaleAlpha(255.0f / 200.0f),
                                   1.0f);
}

namespace {

void RenderSubtitles() {
    // Taken first: a panel's draw never changes the set, but stay safe.
    std::vector<KryDialogObj*> live;
    for (auto* entry : Vek::AutoInstanceList<KryDialogObj>::Instances())
        live.push_back(Vek::AutoInstanceList<KryDialogObj>::Of(entry));
    for (KryDialogObj* dialog : live) KryDialogObj::RenderSubtitle(dialog);
}

}  // namespace

// ---- drop collider --------------------------------------------------------------

KryDropColliderObj::KryDropColliderObj() {
    m_Flags = kDungObjMissilesPass | kDungObjSerializable | kDungObjNeverTarget;
}

bool KryDropColliderObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    return io.F32(m_Width).F32(m_Height).Ok();
}

void KryDropColliderObj::GetRect(f32 rect[4]) const {
    rect[0] = m_X - m_Width / 2;
    rect[1] = m_Y - m_Height / 2;
    rect[2] = rect[0] + m_Width;
    rect[3] = rect[1] + m_Height;
}

// ---- start-up -------------------------------------------------------------------

namespace {

KryDungObj* MakeDecal(f32 scale, f32 rotation, u32 sprite, f32 lifetime, u8 mode, bool flag, f32 delay, f32 x, f32 y) {
    auto* decal = new KryDecalObj;
    decal->AddRef();
    decal->Setup(scale, rotation, sprite, lifetime, mode, flag, delay, x, y);
    return decal;
}

KryDungObj* MakeShrapnel(s32 n, Vek::Texture* texture, s32 preset, const char* effect, f32 b, f32 a, bool flag,
                         f32 startX, f32 startY, f32 landX, f32 landY, f32 value) {
    auto* piece = new KryShrapnelObj;
    piece->AddRef();
    piece->Init(n, texture, preset, effect, b, a, flag, startX, startY, landX, landY, value);
    return piece;
}

KryDungObj* MakeLightFade(f32 fadeTime, KryDungObj* obj) {
    auto* fade = new KryLightFadeObj(fadeTime, obj);
    fade->AddRef();
    return fade;
}

KryDungObj* MakeDialog(const char* text, const char* voice, u32 speaker, Vek::Color color, f32 fadeTime, bool flag) {
    auto* dialog =
        new KryDialogObj(VekString(text ? text : ""), VekString(voice ? voice : ""), speaker, color, fadeTime, flag);
    dialog->AddRef();
    return dialog;
}

bool DropColliderRect(KryDungObj* obj, f32 rect[4]) {
    auto* collider = Vek::VekCast<KryDropColliderObj>(obj);
    if (!collider) return false;
    collider->GetRect(rect);
    return true;
}

}  // namespace

void KryInstallObjects() {
    KryDungeonHooks& h = KryGetDungeonHooks();
    Vek::SetHookIfEmpty(h.m_MakeDecal, &MakeDecal);
    Vek::SetHookIfEmpty(h.m_MakeShrapnel, &MakeShrapnel);
    Vek::SetHookIfEmpty(h.m_MakeLightFade, &MakeLightFade);
    Vek::SetHookIfEmpty(h.m_MakeDialog, &MakeDialog);
    Vek::SetHookIfEmpty(h.m_GetDropColliderRect, &DropColliderRect);
    Vek::SetHookIfEmpty(h.m_RenderDialogSubtitles, &RenderSubtitles);
    KryPartFXObj::InstallHooks();
}
