#pragma once
// An invisible spot on which the hero comments once: his touch plays a voice
// line of the character and the spot is gone.

#include "game/dungeon/objects/kry_dung_obj.h"

class KryCommentObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryCommentObj)
public:
    explicit KryCommentObj(s32 sound = 0);
    s32 OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) override;

    s32 m_Sound = 0;
};
