#include "game/objects/kry_comment_obj.h"

#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/kry_dungeon_game.h"

VEK_IMPLEMENT_CLASS(KryCommentObj, "KryCommentObj", Vek::ClassSpec<KryCommentObj>().UnnamedOnly().Base<KryDungObj>())

KryCommentObj::KryCommentObj(s32 sound) : m_Sound(sound) {
    m_Radius = 20.0f;
    m_Flags = 0x4842;
}

s32 KryCommentObj::OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) {
    // A spot already spoken (left in the grid until the walk ends) stays quiet.
    if (!KryAs<KryIPlayer>(other) || !IsInGrid()) return -1;
    KryDungeonGame::Get().PlayCharacterSound(u32(m_Sound));
    if (dungeon) dungeon->RemoveObject(this, 0);
    return -1;
}
