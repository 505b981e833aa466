#pragma once
// The developer's setting "KRY_DEV_PROPS": props that a level made anew gets
// around the hero's starting point, to look at them without searching the
// level. A comma-separated list of prop types (the tileset's object
// properties: 0-20 containers, 100-122 prize stands, 200-202 sarcophagi,
// 250-272 fountains), each optionally followed by "!" (a sarcophagus that
// is cursed) and by drop slots "/kind=value" added to what it holds
// ("200/6=0/0=600": a sarcophagus with a card and a chalice of 600 gold).
// Unset: nothing.

#include "engine/core/types.h"

#include <vector>

class KryDungeonBase;
class KryTileset;

void KryDevPlaceProps(KryDungeonBase* dungeon, KryTileset* tileset);

// A prop of the setting: its type, whether cursed, and its drop slot words.
// An upgrade slot ("/8=v") keeps its value (0 the sun rune, 1 the moon rune,
// above 1 an unidentified card) instead of rolling one.
struct KryDevProp {
    u16 m_Type = 0;
    bool m_Cursed = false;
    std::vector<u32> m_Slots;
};
// The props of the setting's text; none when it is not such a list (logged).
std::vector<KryDevProp> KryDevReadProps(const char* text);

// The developer's setting "KRY_DEV_MONSTERS": monsters of the given types (the
// monsters table's ids, comma-separated, such as "503,402") that a level made
// anew gets, asleep, a little further from the hero than the props.
void KryDevPlaceMonsters(KryDungeonBase* dungeon);

// The developer's setting "KRY_DEV_STOLEN=<n>": as a level made anew starts,
// up to n of the hero's upgraded cards are taken from him (out of their bar
// slots) and each flies off as a stolen card to a point around him, to be
// taken back there.
void KryDevStealCards(KryDungeonBase* dungeon);

// The developer's setting "KRY_DEV_ROCKS=<n>": n quiet rocks (1 to 8) fall
// round the hero of a level made anew a few seconds after it starts and lie
// there, for looking at a rock cracked and broken by the hero's blows.
void KryDevDropRocks(KryDungeonBase* dungeon);
