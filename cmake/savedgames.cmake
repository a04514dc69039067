# Saved games: the ".jss" file, the comments of a game, "comments.txt" of the
# saved-game folders, atomic file writes and unique save names. Plain C++.
add_library(jass_savedgame STATIC
    JassCommon/SavedGame.h
    JassCommon/SavedGame.cpp)
list(APPEND JASS_LAYERS jass_savedgame)
target_include_directories(jass_savedgame PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/JassCommon)
target_link_libraries(jass_savedgame PUBLIC jass_engine jass_schieber_ai jass_diff jass_mo)

jass_add_test(test_savedgame jass_savedgame jass_test_support)
target_compile_definitions(test_savedgame PRIVATE
    JASS_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
# The save names of the resources use the unique-name rule.
target_link_libraries(jass_resources PUBLIC jass_savedgame)
