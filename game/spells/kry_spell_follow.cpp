/*
 * Hands the level the whole remaining offset in one MoveObject call, so a follower already there
 * causes none.
 */
#include "game/spells/kry_spell_follow.h"

#include "game/dungeon/kry_dungeon_base.h"

void KryMoveOnto(KryDungObj* follower, Vek::Point2D_f32 point, KryDungeonBase* dungeon, f32 minSq) {
    if (!follower || !dungeon || !follower->IsInGrid()) return;
    const f32 dx = point.m_X - follower->m_X, dy = point.m_Y - follower->m_Y;
    if (dx * dx + dy * dy > minSq) dungeon->MoveObject(follower, dx, dy);
}
