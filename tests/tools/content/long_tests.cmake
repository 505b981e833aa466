# Tests over the built packages that make many levels: more than the suite's
# default time on a slower machine with the sanitizers.
set_tests_properties("ProgramTilesets.EveryLevelHoldsItsChestsAndFountains" PROPERTIES TIMEOUT 900)
