#pragma once
// Developer settings of the level, read from the environment, for driving
// the program from outside (tests under a virtual display):
// - "KRY_DEV_AT_EXIT=1": a level made anew places the hero at its other
//   stairs (the way on to the next level) instead of its entrance.
// - "KRY_DEV_REPORT=1": about twice a second the level logs what a player
//   sees, one line "KryDev -> ...": the level, the hero's health,
//   experience, gold and kills, the level's game, and the screen points (in the game's
//   screen units) where a click reaches the path on into the level and back
//   toward the stairs the hero came by, the other stairs, the way toward the
//   nearest prize holder still shut ("prize", a stand or a sarcophagus, its
//   doors marked alike) and each live
//   monster in view (marked "in reach" when a click strikes it, "casting"
//   while it casts), each monster's cast whose bubbles are open, and every
//   other object the hero can click or take, by class.
// - "KRY_DEV_WAKE_STATUE=1": a dormant portal statue wakes as its level
//   starts, as if its prize had been taken.
// - "KRY_DEV_DIE_AFTER=<seconds>": that many seconds of play after a level's
//   first frame, the hero takes a blow no hero survives, again every half
//   second until he is dead (to drive a death from outside).

#include "engine/core/object/ref_obj.h"

class KryDungeon;

// The seconds of play of the level being played, counted from its first
// drawn frame (for "KRY_DEV_DIE_AFTER"): a level entered anew counts from 0.
class KryDevPlayClock {
public:
    // Counts the level's play step; true when a blow is due: "after" seconds
    // into the level, then every half second.
    bool Step(KryDungeon* level, float step, float after);

private:
    Vek::WeakPtr<KryDungeon> m_Level;
    float m_Played = 0, m_NextBlow = 0;
};

bool KryDevStartAtExit();
bool KryDevReporting();
bool KryDevWakeStatue();
// Called after each drawn frame; reports when half a second has passed.
void KryDevReportFrame(KryDungeon* level);
// The last report of a level that is being left (its values only).
void KryDevReportLeaving(KryDungeon* level);
// Called in each update of the level with its play step.
void KryDevStrikeHero(KryDungeon* level, float step);
