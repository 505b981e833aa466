#pragma once
// The gossip table as the NPC window reads it: gossip id i is row i + 1 of
// "data\kryvane_gossip.csv"; each column is looked up by name once. The
// states (0 not given, 1 new, 2 read) are the current character's.

#include "engine/core/types.h"

#include <string>

namespace KryGossip {

s32 Count();
// The teller (0 healer .. 3 fortune teller), -1 for an id out of range.
s32 CharId(s32 gossip);
s32 MonsterFamily(s32 gossip);
s32 Icon(s32 gossip);
// The string-table texts of "title" and "txt".
VekString Title(s32 gossip);
VekString Text(s32 gossip);
std::string Audio(s32 gossip);
std::string Image(s32 gossip);
// "image_alpha" within 0..1.
f32 ImageAlpha(s32 gossip);
// The current character's state; 0 without one.
u8 State(s32 gossip);

// Paragraphs "<txt>_0", "<txt>_1", ... up to the first key the language
// lacks; at least one.
s32 ParagraphCount(s32 gossip);
VekString ParagraphText(s32 gossip, s32 paragraph);
// "<audio without extension>_<paragraph>.ogg".
std::string ParagraphAudio(s32 gossip, s32 paragraph);

}  // namespace KryGossip

// The gossip an NPC has to tell first: 32 for the fortune teller while it
// is new, else the lowest new gossip of the NPC; -1 without one.
s32 KryFindUnreadGossipOf(s32 npc);
// Whether the NPC has a new gossip (monster gossips count with withMonsters).
bool KryHasGossipOfNPC(s32 npc, bool withMonsters);
// The next new gossip of the same teller after the gossip, ordinary or of a
// monster family; -1 at the end (the search does not wrap).
s32 KryFindNextGossipOfNPC(s32 gossip);
s32 KryFindNextMonsterGossipOfNPC(s32 gossip);
bool KryHasUnreadSageMonsterGossip();
