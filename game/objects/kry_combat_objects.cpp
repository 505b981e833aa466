#include "game/objects/kry_combat_objects.h"

#include "engine/core/root/allocator.h"
#include "engine/graphics/text/font.h"
#include "engine/gui/base/gui_drawer.h"
#include "game/app/kry_game_hooks.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>
#include <cmath>

VEK_IMPLEMENT_CLASS(KryTextObj, "KryTextObj", Vek::ClassSpec<KryTextObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryStunObj, "KryStunObj", Vek::ClassSpec<KryStunObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryStarObj, "KryStarObj", Vek::ClassSpec<KryStarObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryThrowControlBaseObj, "KryThrowControlBaseObj",
                    Vek::ClassSpec<KryThrowControlBaseObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KrySoundwaveObj, "KrySoundwaveObj",
                    Vek::ClassSpec<KrySoundwaveObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryHealCtrlObj, "KryHealCtrlObj", Vek::ClassSpec<KryHealCtrlObj>().UnnamedOnly().Base<KryDungObj>())

// ---- floating text -----------------------------------------------------------

KryTextObj::KryTextObj(const VekString& text, Vek::Color color, f32 height, f32 time, u32 style, f32 scale)
    : m_Text(text), m_Color(color), m_Height(height), m_Time(time), m_Style(style), m_Scale(scale) {
    m_Radius = 1.0f;
    m_Flags = kDungObjRenderFront | kDungObjNoFloorTest | kDungObjNeverTarget | kDungObjPlayerStep;
}

void KryTextObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    m_Age += dt;
    if (dungeon && m_Age >= m_Time) dungeon->RemoveObject(this, 0);
}

f32 KryTextObj::Fade() const {
    const f32 f = m_Age < 0.25f ? 4.0f * m_Age : m_Age > m_Time - 0.5f ? 1.0f - 2.0f * (m_Age - (m_Time - 0.5f)) : 1.0f;
    return std::clamp(f, 0.0f, 1.0f);
}

void KryTextObj::RenderFront(VekTime, KryDungeonBase* dungeon) {
    const KryGameHooks& hooks = KryGetGameHooks();
    Vek::IGUIDrawer* drawer = hooks.m_GameDrawer ? hooks.m_GameDrawer() : nullptr;
    if (!drawer) drawer = Vek::IGUIDrawer::GetCurrent();
    // A look without the style's font draws with its text font.
    Vek::Font* font = drawer ? drawer->GetFont(s32(m_Style)) : nullptr;
    if (!font && drawer) font = drawer->GetFont(kFallbackFont);
    if (!font || !dungeon || m_Text.empty()) return;
    const f32 vs = dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
    const f32 left = std::trunc(m_X) - 200.0f;
    const f32 top = std::trunc(m_Y / vs) - (m_Age * 50.0f + m_Height) - 10.0f;
    font->RenderTextInRect({left, top, left + 400.0f, top + 20.0f}, 0, 6, m_Text.c_str(), m_Color.ScaleAlpha(Fade()),
                           1.2f, u32(m_Icons.size()), m_Icons.empty() ? nullptr : m_Icons.data());
}

// ---- stun --------------------------------------------------------------------

namespace {

Vek::Allocator<KryStunObj, 7>& StunPool() {
    static Vek::Allocator<KryStunObj, 7> pool;
    return pool;
}

}  // namespace

KryStunObj::KryStunObj() {
    m_Radius = 20.0f;
    m_Flags = kDungObjNoFloorTest;
}

void* KryStunObj::operator new(size_t) { return StunPool().Allocate(); }

void KryStunObj::operator delete(void* p) { StunPool().Free(p); }

void KryStunObj::Setup(KryDungObj* target, f32 time, f32 starScale, f32 starsX, f32 starsY) {
    m_Target = target;
    m_Remaining = time;
    m_StarScale = starScale;
    m_StarsX = starsX;
    m_StarsY = starsY;
    if (target) SetPos(target->m_X, target->m_Y);
}

void KryStunObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    KryDungObj* target = m_Target.Get();
    m_Remaining -= dt;
    if (!dungeon) return;
    if (!target || m_Remaining <= 0) {
        dungeon->RemoveObject(this, 0);
        return;
    }
    dungeon->MoveObject(this, target->m_X - m_X, target->m_Y - m_Y);
}

// ---- star --------------------------------------------------------------------

void KryStarObj::Update(VekTime, KryDungeonBase* dungeon) {
    if (m_Collected && dungeon) dungeon->RemoveObject(this, 0);
}

// ---- throw control -------------------------------------------------------------

bool KryThrowControlBaseObj::TrySetupThrow(KryDungObj* obj, KryDungeonBase* dungeon, u32 style, f32 speedFactor,
                                           f32 heightFactor, const KryDamageRecord* damage, bool floorTest, f32 x,
                                           f32 y) {
    if (!obj || !dungeon) return false;
    if (floorTest && !dungeon->IsPointOnFloor(x, y)) return false;
    if (dungeon->TestWallsInRadius(x, y, obj->m_Radius)) return false;
    const f32 dx = x - obj->m_X, dy = y - obj->m_Y;
    const f32 distance = std::sqrt(dx * dx + dy * dy);
    f32 speed = (distance * 0.5f + 500.0f) * speedFactor;
    if (speed > 0 && distance / speed < 0.4f) speed = distance * 2.5f * ((style & 4) ? speedFactor : 1.0f);
    m_Object = obj;
    m_StartX = obj->m_X;
    m_StartY = obj->m_Y;
    m_EndX = x;
    m_EndY = y;
    m_ArcHeight = std::clamp(distance * 0.2f, 70.0f, 650.0f) * heightFactor;
    m_Duration = speed > 0 ? distance / speed : 0.0f;
    m_Elapsed = 0;
    m_Style = style;
    SetPos(obj->m_X, obj->m_Y);
    if (!obj->InitThrowSequnce(this)) {
        m_Object = nullptr;
        return false;
    }
    if ((style & 1) && damage) {
        KryDamageRecord hit = *damage;
        obj->Damage(nullptr, hit, dungeon, dx, dy);
    }
    return true;
}

f32 KryThrowControlBaseObj::GetHeight() const {
    if (m_Duration <= 0) return 0.0f;
    const f32 t = std::clamp(m_Elapsed / m_Duration, 0.0f, 1.0f);
    return 4.0f * m_ArcHeight * t * (1.0f - t);
}

void KryThrowControlBaseObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    KryDungObj* obj = m_Object.Get();
    if (!dungeon) return;
    if (!obj) {
        dungeon->RemoveObject(this, 0);
        return;
    }
    m_Elapsed = std::min(m_Elapsed + dt, m_Duration);
    const f32 t = m_Duration > 0 ? m_Elapsed / m_Duration : 1.0f;
    const f32 x = m_StartX + (m_EndX - m_StartX) * t, y = m_StartY + (m_EndY - m_StartY) * t;
    // The flight passes over walls and objects.
    const u32 flags = obj->m_Flags;
    obj->m_Flags &= ~u32(kDungObjCollideWalls | kDungObjSolid);
    dungeon->MoveObject(obj, x - obj->m_X, y - obj->m_Y);
    obj->m_Flags = flags;
    dungeon->MoveObject(this, x - m_X, y - m_Y);
    if (t < 1.0f) return;
    Vek::RefPtr<KryThrowControlBaseObj> hold(this);
    obj->EndThrowSequence();
    m_Object = nullptr;
    dungeon->RemoveObject(this, 0);
}

// ---- sound wave --------------------------------------------------------------

bool KrySoundwaveObj::Setup(f32 radius, f32 value, f32 speed, KryDungObj* source, u8 kind, f32 x, f32 y) {
    if (!(radius > 0) || !(speed > 0)) return false;
    m_MaxRadius = radius;
    m_Ratio = value / radius;
    m_Speed = speed;
    m_Source = source;
    m_WaveKind = kind;
    m_Current = 0;
    SetPos(x, y);
    return true;
}

void KrySoundwaveObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    // The wave reaches its radius in ratio x speed seconds.
    const f32 duration = std::max(m_Ratio * m_Speed, 0.001f);
    m_Current = std::min(m_MaxRadius, m_Current + m_MaxRadius * dt / duration);
    std::vector<KryDungObj*> inside;
    const s32 x0 = dungeon->CellXOf(m_X - m_Current), x1 = dungeon->CellXOf(m_X + m_Current);
    const s32 y0 = dungeon->CellYOf(m_Y - m_Current), y1 = dungeon->CellYOf(m_Y + m_Current);
    for (s32 cy = y0; dungeon->HasGrid() && cy <= y1; ++cy)
        for (s32 cx = x0; cx <= x1; ++cx)
            for (KryDungObj* o = dungeon->Cell(u32(cx), u32(cy)).m_Head; o; o = o->m_Next) {
                const f32 dx = o->m_X - m_X, dy = o->m_Y - m_Y;
                if (o != this && o != m_Source.Get() && dx * dx + dy * dy <= m_Current * m_Current)
                    inside.push_back(o);
            }
    for (KryDungObj* o : inside) {
        const bool seen = std::any_of(m_Reached.begin(), m_Reached.end(),
                                      [o](const Vek::WeakPtr<KryDungObj>& r) { return r.Get() == o; });
        if (seen) continue;
        m_Reached.emplace_back(o);
        Vek::RefPtr<KryDungObj> hold(o);
        if (m_OnReach) m_OnReach(o, this);
    }
    if (m_Current >= m_MaxRadius) dungeon->RemoveObject(this, 0);
}

// ---- heal controller ---------------------------------------------------------

KryHealCtrlObj::KryHealCtrlObj(f32 amount, KryDungObj* target) : m_Amount(amount), m_Target(target) {
    m_Flags = kDungObjNoFloorTest;
}

void KryHealCtrlObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    KryDungObj* target = m_Target.Get();
    if (!dungeon) return;
    if (!target || !m_Step) {
        dungeon->RemoveObject(this, 0);
        return;
    }
    m_Timer += dt;
    if (m_Timer < 1.0f) return;
    m_Timer -= 1.0f;
    if (!m_Step(target)) dungeon->RemoveObject(this, 0);
}
