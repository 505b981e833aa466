# The road test plays the program in a real window, where a slow frame can
# swallow a click; it runs alone, not beside the rest of the suite.
set_tests_properties("GameRoad.FromThePedestalThroughTwoLevelsAndBackWhereTheHeroStood" PROPERTIES RUN_SERIAL TRUE)
