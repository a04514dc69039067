# The table view: the message queue and its timing, the game event scenes and
# the game log, over the engine, the computer players and the renderer
# interface (jass_render, no OpenGL).
add_library(jass_view STATIC
    JassCommon/JassInterface.h
    JassCommon/JassInterface.cpp
    JassCommon/JassInterfaceScenes.cpp
    JassCommon/JassLogger.h
    JassCommon/JassLogger.cpp
    JassCommon/JassLogWindow.h
    JassCommon/JassLogWindow.cpp
    JassCommon/TableSound.h
    JassCommon/TableSound.cpp
    JassCommon/TableViewHost.h
    JassCommon/WallClock.h
    JassCommon/WallClock.cpp)
list(APPEND JASS_LAYERS jass_view)
target_include_directories(jass_view PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/JassCommon)
target_link_libraries(jass_view PUBLIC jass_render jass_resources jass_schieber_ai jass_diff jass_mo
                                       jass_wx_core)

# The program's table sound: the view's noises and announcements through the sound player.
add_library(jass_view_sound STATIC JassClient/SoundPlayerSound.cpp)
target_link_libraries(jass_view_sound PUBLIC jass_view jass_sound)

# Test doubles of the view's neighbours: renderer, sound, logger, wall clock, a Schieber seat.
add_library(jass_view_test_support INTERFACE)
target_include_directories(jass_view_test_support INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/tests/support)
target_link_libraries(jass_view_test_support INTERFACE jass_view)

jass_add_test(test_viewqueue jass_view_test_support)
jass_add_test(test_viewscenes jass_view_test_support)
jass_add_test(test_viewseat jass_view_test_support)
jass_add_test(test_gamelog jass_view_test_support)
jass_add_test(test_viewsound jass_view_sound)
# The log window paints for real.
jass_add_display_test(test_logwindow jass_view)

# The view with the real renderer, drawn under Xvfb; its frames go to build/render_shots.
jass_add_display_test(test_viewrender jass_view_test_support jass_render_gl)
if(TARGET test_viewrender)
    target_compile_definitions(test_viewrender PRIVATE JASS_RSRC_DIR="${JASS_RSRC_DIR}"
                               JASS_SHOT_DIR="${CMAKE_BINARY_DIR}/render_shots")
    add_dependencies(test_viewrender jass_art)
endif()
