#include "game/creatures/player/kry_player_obj.h"

VEK_IMPLEMENT_CLASS(KryPlayerObj, "KryPlayerObj",
                    Vek::ClassSpec<KryPlayerObj>().UnnamedOnly().Base<KryVisualBaseSmoothedObj>())

KryPlayerObj::KryPlayerObj() {
    m_Radius = 25.0f;
    m_Flags = kDungObjCollideWalls | kDungObjSolid | kDungObjRenderMain;
}
