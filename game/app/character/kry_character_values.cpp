/*
 * Answers a gossip id outside the stored states with an error log and 0.
 */
#include "engine/core/root/log.h"
#include "game/app/character/kry_character.h"

u8 KryCharacter::GetGossipState(s32 id) const {
    if (id < 0 || size_t(id) >= m_GossipStates.size()) {
        Vek::Log(Vek::kLogError, "GetGossipState(): incorrect id");
        return 0;
    }
    return m_GossipStates[size_t(id)];
}
