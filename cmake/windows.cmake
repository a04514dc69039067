# The program's side windows: the preferences dialog with its identity and voice pages, the
# rating window and the game viewer.
add_library(jass_windows STATIC
    JassClient/PreferencesValues.cpp
    JassClient/PreferencesDialog.cpp
    JassClient/RatingPage.cpp
    JassClient/RatingWindow.cpp
    JassClient/GameViewer.cpp)
target_include_directories(jass_windows PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/JassClient)
target_link_libraries(jass_windows PUBLIC jass_resources jass_sound jass_engine jass_schieber_ai jass_wx_core
                                           jass_view jass_diffmo_seats jass_render_gl)

set(JASS_WINDOW_SHOTS ${CMAKE_BINARY_DIR}/window_shots)

# jass_window_test(<name> <libs...>): a test program that opens windows (label display).
function(jass_window_test name)
    set(JASS_TEST_PROPERTIES LABELS display ENVIRONMENT GDK_BACKEND=x11)
    jass_add_test(${name} ${ARGN})
    if(TARGET ${name})
        target_compile_definitions(${name} PRIVATE JASS_RSRC_DIR="${JASS_RSRC_DIR}"
                                   JASS_SHOT_DIR="${JASS_WINDOW_SHOTS}")
        add_dependencies(${name} jass_rsrc jass_art)
    endif()
endfunction()

# The rating page's figures and layout, headless.
jass_add_test(test_rating_page jass_windows)
jass_window_test(test_preferences jass_windows)
jass_window_test(test_rating_window jass_windows)
jass_window_test(test_game_viewer jass_windows jass_controller)

# The main window's share: its side windows and their commands.
target_link_libraries(jass_app PUBLIC jass_windows)
# The main window's share, on the main window itself.
jass_window_test(test_mainwindows jass_app)
