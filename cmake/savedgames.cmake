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

# The saved-game browser and the comment dialog (wx).
add_library(jass_savedgame_ui STATIC
    JassClient/OpenDialog.h
    JassClient/OpenDialog.cpp
    JassClient/ChatDialog.h
    JassClient/ChatDialog.cpp)
target_include_directories(jass_savedgame_ui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/JassClient)
target_link_libraries(jass_savedgame_ui PUBLIC jass_savedgame jass_resources jass_wx_core)

# Browser and comment dialog in-process under a display. Focus is the X server's,
# shared by every display test: these run alone.
set(JASS_TEST_PROPERTIES LABELS display RUN_SERIAL TRUE)
jass_add_test(test_browser jass_savedgame_ui jass_test_support)
unset(JASS_TEST_PROPERTIES)
if(TARGET test_browser)
    target_compile_definitions(test_browser PRIVATE JASS_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
endif()

# The controller's saved games and comments.
target_sources(jass_controller PRIVATE JassCommon/CommonGameSaved.cpp)
target_link_libraries(jass_controller PUBLIC jass_savedgame)
jass_add_test(test_savedcontroller jass_controller jass_test_support)

# The main window's saved-game commands.
target_sources(jass_app PRIVATE JassClient/MainFrameSaved.cpp)
target_link_libraries(jass_app PUBLIC jass_savedgame_ui)
# The main window's saving, opening and comments in process under Xvfb.
jass_add_display_test(test_mainframe_saved jass_app)
if(TARGET test_mainframe_saved)
    add_dependencies(test_mainframe_saved jass_art)
endif()
