#include "game/creatures/player/kry_player_obj.h"

#include "engine/animation/hier_instance.h"
#include "game/dungeon/kry_dungeon_base.h"

VEK_IMPLEMENT_CLASS(KryPlayerObj, "KryPlayerObj",
                    Vek::ClassSpec<KryPlayerObj>().UnnamedOnly().Base<KryVisualBaseSmoothedObj>())

KryPlayerObj::KryPlayerObj() {
    m_Radius = 25.0f;
    m_Flags = kDungObjCollideWalls | kDungObjSolid | kDungObjRenderMain;
}

void KryPlayerObj::Init(KryDungeonBase* dungeon, s32 node, u8 direction, f32) {
    if (m_HierInst) m_HierInst->SetCurrentDir(direction);
    SetPathPlace(node, -1, 0.0f);
    if (dungeon && node >= 0 && size_t(node) < dungeon->m_PathNodes.size()) {
        const KryPathNode& n = dungeon->m_PathNodes[size_t(node)];
        SetPos(f32(n.m_X), f32(n.m_Y));
    }
}

void KryPlayerObj::GetPathPlace(s32& from, s32& to, f32& fraction) const {
    from = m_PathFrom;
    to = m_PathTo;
    fraction = m_PathFraction;
}

void KryPlayerObj::SetPathPlace(s32 from, s32 to, f32 fraction) {
    m_PathFrom = from;
    m_PathTo = to;
    m_PathFraction = fraction;
}
