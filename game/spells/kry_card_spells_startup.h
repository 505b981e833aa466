#pragma once
// The start-up part of the spell objects that cards, the hero and monster
// skills set out (golem, bombs, rains, rocks, ice, electricity, auras, the
// level-up and the boss-fight camera): fills the slots through which the
// libraries below reach them. KryInstallSpells calls it.

void KryInstallCardSpells();
