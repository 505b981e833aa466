// Every class of the spells (and of the quests above them) that the level
// creates by name registers with its base.

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

// Each entry gives a class name, its expected bases and a flag. The names are plain strings and no
// game header is included here, so the compiler does not notice a renamed class: its entry has to
// be changed by hand, with spellings such as KryAvalangeObj kept exactly as registered.
TEST(SpellClasses, Register) {
    // Bases are given one step at a time: KryDeathrageMageCtrlObj names KryDeathrageCtrlBase, and
    // the step from there to KryDungObj is stated by that base's own entry. That entry is the only
    // one with the flag true, and it stands after the three that build on it, so the list is not
    // ordered base first.
    VekTest::ExpectClassesRegistered({
        {"KryArrowLegendCtrlObj", {"KryDungObj"}, false},
        {"KryElectricChainObj", {"KryDungObj"}, false},
        {"KryErectusObj", {"KryEntranceObj"}, false},
        {"KryReservedSpaceObj", {"KryDungObj"}, false},
        {"KryLobObj", {"KryDungObj"}, false},
        {"KryMissileObj", {"KryDungObj"}, false},
        {"KryElectricBoltObj", {"KryDungObj"}, false},
        {"KryFireObj", {"KryDungObj"}, false},
        {"KryIcicleObj", {"KryVisualBaseObj"}, false},
        {"KryCamCtrlBossFight", {"KryDungObj"}, false},
        {"KryAvalangeObj", {"KryDungObj"}, false},
        {"KryGolemObj", {"KryVisualBaseSmoothedObj"}, false},
        {"KryRogueDecoyObj", {"KryVisualBaseSmoothedObj"}, false},
        {"KryRogueDecoyCtrlObj", {"KryDungObj"}, false},
        {"KryManaShieldObj", {"KryDungObj"}, false},
        {"KryMassDispellObj", {"KryDungObj"}, false},
        {"KryMeteorCtrlObj", {"KryDungObj"}, false},
        {"KryRainArrowObj", {"KryDungObj"}, false},
        {"KryClusterCtrlObj", {"KryDungObj"}, false},
        {"KryDelayedSwist", {"KryDungObj"}, false},
        {"KryMagicRobeOrbObj", {"KryDungObj"}, false},
        {"KryErectusCutsceneCtrlObj", {"KryDungObj"}, false},
        {"KryDeathrageWarriorCtrlObj", {"KryDeathrageCtrlBase"}, false},
        {"KryDeathrageRogueCtrlObj", {"KryDeathrageCtrlBase"}, false},
        {"KryDeathrageMageCtrlObj", {"KryDeathrageCtrlBase"}, false},
        {"KryDeathrageCtrlBase", {"KryDungObj"}, true},
        {"KryMageBallCtrlObj", {"KryDungObj"}, false},
        {"KryLobObjThrowCtrl", {"KryDungObj"}, false},
        {"KryCookQuestCtrlObj", {"KryDungObj"}, false},
        {"KryArchdemonObeliskCtrlObj", {"KryDungObj"}, false},
        {"KryCursedChestObj", {"KryDungObj"}, false},
    });
}

}  // namespace
