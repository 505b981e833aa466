#include "game/objects/kry_combat_objects.h"

#include "engine/core/root/allocator.h"
#include "engine/graphics/text/font.h"
#include "engine/gui/base/gui_drawer.h"
#include "game/app/kry_game_hooks.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>
#include <cmath>

VEK_IMPLEMENT_CLASS(KryStarObj, "KryStarObj", Vek::ClassSpec<KryStarObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KrySoundwaveObj, "KrySoundwaveObj",
                    Vek::ClassSpec<KrySoundwaveObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryHealCtrlObj, "KryHealCtrlObj", Vek::ClassSpec<KryHealCtrlObj>().UnnamedOnly().Base<KryDungObj>())


// ---- star --------------------------------------------------------------------

void KryStarObj::Update(VekTime, KryDungeonBase* dungeon) {
    if (m_Collected && dungeon) dungeon->RemoveObject(this, 0);
}


// ---- sound wave ----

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
