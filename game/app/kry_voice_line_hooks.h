#pragma once
// What the game root needs of the running level to play a hero's dialogue
// line; the dungeon library fills the slots when it starts. Plain lines go to
// the sound manager unless a slot of their own is filled.

#include "engine/core/root/slot_list.h"
#include "engine/core/types.h"

struct KryVoiceLineHooks {
    // True while a level runs with a player that can be spoken for.
    bool (*m_CanAddDialog)() = nullptr;
    // Shows the subtitle and plays the file as the speaker's line.
    void (*m_AddDialog)(const VekString& subtitle, const VekString& file, u32 speakerKind, u32 flag,
                        f32 fadeTime) = nullptr;
    // Plays a voice file once (gain 1, pan 0, pitch 1, group 0).
    void (*m_PlaySound)(const VekString& file) = nullptr;
};

// Every slot above, in order, for the check that the program fills them.
inline constexpr Vek::SlotEntry kKryVoiceLineHookSlots[] = {
    VEK_SLOT(KryVoiceLineHooks, m_CanAddDialog),
    VEK_SLOT(KryVoiceLineHooks, m_AddDialog),
    VEK_SLOT(KryVoiceLineHooks, m_PlaySound),
};
VEK_SLOT_LIST_COVERS(KryVoiceLineHooks, kKryVoiceLineHookSlots);
