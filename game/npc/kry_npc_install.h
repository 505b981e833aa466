#pragma once
// The start-up call of the town NPC windows' library: it fills the game's
// slots that the library owns (the reveal of a found card, the end of a
// quest run at a death, the NPC window's opening and page requests).

void KryInstallNpc();
