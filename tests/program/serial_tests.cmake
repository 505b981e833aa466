# The program tests that play the program in a real window, where a slow
# frame can swallow a click, run alone, not beside the rest of the suite.
set_tests_properties("GameRoad.FromThePedestalThroughAWholeGameIntoTheNextAndBackWhereTheHeroStood"
                     "FoundCard.AFreshWarriorTakesAFoundCardIntoTheBarAndUsesIt"
                     "GameRun.AFreshProfilesFirstStartPlaysTheWarrior"
                     "GameRun.TheFirstGamesLastStairsLeadIntoTheSecondGameWhereTheNextStartContinues"
                     "GameRun.TheFirstGamesLevelsDownTheirStairsEndInTheSummaryWhoseWayToTheTownLeadsThere"
                     "GameRun.AfterTheCampaignTheNextGameIsPlannedInFreeplayAndAHarderOneImposesItsHand"
                     "SaveKill.AKillWhileSavingContinuesFromTheLastCompleteSave"
                     "CrosscutQuest.TheQuestsPageLeadsIntoItsLevel"
                     "CrosscutQuest.AMasteredQuestIsTakenWithGoldenKeysAndItsLevelEntered"
                     "CrosscutQuest.ADeathInAMasteredQuestAsksForTheWayOn"
                     "CrosscutQuest.HellsQuestDoneTheWayDownPlaysTheOutroAndThenTheSummary"
                     "NpcWindow.TheHealerOpensAndTheBookmarksTurnToEachPerson"
                     "NpcWindow.TheSageIdentifiesAFoundCardForItsPrice"
                     "StatsWindowRun.TheCharacterKeyOpensItTheExpertTabShowsTheStatisticsAndTheOptionsLeadToTheControls"
                     "GameBotRun.AViewersCommandActsInTheLevelAndTheStatusBarShowsTheCommands"
                     "GameBotRun.AViewersMinusCardWebsOrTiltsABarCardUnderItsBalloon"
                     "MunitionsRowRun.TheLoadedArrowsShowTheirIconsAndAClickSelectsOne"
                     "NpcWindow.TheViewersVoteForTheLegendTheSageIdentifies"
                     "NpcWindow.TenZombiesSlainOpenTheSagesCodexAndTheZombiesPreview"
                     "NpcWindow.AFoundRuneUnlocksTheFortuneTellersUpgradePage"
                     "CrosscutQuest.ItsBossStandsOnItsChamberAndHellsFiresSmokeAndCrackleBelow"
                     "CrosscutQuest.AFreshHerosFirstVisitLandsEachQuestsBossInDust"
                     "QuestLevel.TheCookFallsHisStairsOpenAndTheQuestsCompletionLeadsToTheTown"
                     "SaveKillAtPoints.AKillWhileSavingAtEachPointContinuesFromTheLastCompleteSave"
                     "TutorialRun.ThePauseMenuPagesThroughEveryTutorial"
                     PROPERTIES RUN_SERIAL TRUE)
# The road test plays a whole game (the first level walked to its tutorial's
# scroll and back), the next game's first level, the town twice, two starts
# and a death on the sanitizer build (about 9 minutes on a loaded machine):
# more than the suite's default time on a slower one.
set_tests_properties("GameRoad.FromThePedestalThroughAWholeGameIntoTheNextAndBackWhereTheHeroStood" PROPERTIES TIMEOUT 1200)
# The codex's hero fights twelve zombies through to ten kills first.
set_tests_properties("NpcWindow.TenZombiesSlainOpenTheSagesCodexAndTheZombiesPreview" PROPERTIES TIMEOUT 900)
# The found card's walk seeks through a level or more of a random dungeon.
set_tests_properties("FoundCard.AFreshWarriorTakesAFoundCardIntoTheBarAndUsesIt" PROPERTIES TIMEOUT 1500)
# The pad's drive of the town plays in a real window as well.
set_tests_properties("PadTown.ThePadMovesBetweenTheTownsStopsAndAWindowsAndOpensAndClosesIt" PROPERTIES RUN_SERIAL TRUE)
# The town's song, played in the program's window.
set_tests_properties("TownSongRun.TheSongsLetterboxComesAndAHeldKeySkipsItWithItsPrompt" PROPERTIES RUN_SERIAL TRUE)
# Each round at the save points makes a new hero and starts the program twice.
set_tests_properties("SaveKillAtPoints.AKillWhileSavingAtEachPointContinuesFromTheLastCompleteSave" PROPERTIES TIMEOUT 1800)
