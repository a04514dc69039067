# The game controller (plain C++ over the engine layers) and its headless tests.
add_library(jass_controller STATIC
    JassCommon/CommonGame.cpp
    JassCommon/CommonGame.h)
target_link_libraries(jass_controller PUBLIC jass_schieber_ai jass_diff jass_mo jass_online)
list(APPEND JASS_LAYERS jass_controller)

jass_add_test(test_controller jass_controller jass_test_support)
# Hosted and joined games of the controller through the game server.
jass_add_test(test_onlinecontroller jass_controller jass_test_support)
jass_starts_server(test_onlinecontroller)
jass_add_test(test_mofigures jass_mo jass_test_support)

# The table view's input slots and the commands they trigger; hints come from the controller.
target_sources(jass_view PRIVATE JassCommon/JassInterfaceInput.cpp)
target_link_libraries(jass_view PUBLIC jass_controller)

# The desktop program: application object and main window.
add_library(jass_app STATIC JassClient/MainFrame.cpp JassClient/MainFrame.h
                            JassClient/MainFrameOnline.cpp
                            JassClient/TableSeats.cpp JassClient/TableSeats.h)
target_include_directories(jass_app PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/JassClient)
target_link_libraries(jass_app PUBLIC jass_controller jass_diffmo_seats jass_view_sound jass_render_gl
                                      jass_resources jass_sound jass_online_ui)
target_sources(jass PRIVATE JassClient/App.cpp)
target_link_libraries(jass PRIVATE jass_app)
add_dependencies(jass jass_art)

# Where the program draws what the click test presses: the real main window's
# renderer laid out as in the program, asked for its sprites' window points.
add_executable(jass_click_points tests/jass_click_points.cpp)
target_link_libraries(jass_click_points PRIVATE jass_app)
add_dependencies(jass_click_points jass_art)

# Desktop entry and icons.
install(FILES resources/desktop/jass.desktop DESTINATION share/applications)
foreach(size 16 32 48 64 128 256)
    install(FILES ${JASS_RSRC_DIR}/2d/appicon${size}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME jass.png)
endforeach()
find_program(JASS_DESKTOP_VALIDATE desktop-file-validate)
if(JASS_BUILD_TESTS AND JASS_DESKTOP_VALIDATE)
    add_test(NAME desktop_entry
             COMMAND ${JASS_DESKTOP_VALIDATE} ${CMAKE_CURRENT_SOURCE_DIR}/resources/desktop/jass.desktop)
endif()

# The real program: without a display one line and status 1; under Xvfb the idle
# table, a logo click and the start-up figures.
if(JASS_BUILD_TESTS)
    add_test(NAME jass_program
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/jass_program.sh $<TARGET_FILE:jass>
                     $<TARGET_FILE:jass_click_points>
                     ${CMAKE_BINARY_DIR}/program_shots)
    set_tests_properties(jass_program PROPERTIES LABELS display TIMEOUT 240 RUN_SERIAL TRUE)
endif()

# The controller's figures: a plain program that prints them.
add_executable(bench_controller bench/bench_controller.cpp)
target_link_libraries(bench_controller PRIVATE jass_controller)

# The table view's input on the recording doubles.
jass_add_test(test_viewinput jass_view_test_support)

# The real main window in the test's process, under Xvfb.
jass_add_display_test(test_mainframe jass_app)
if(TARGET test_mainframe)
    add_dependencies(test_mainframe jass_art)
endif()

# The program's table seats under the controller, on the recording doubles.
jass_add_test(test_tableseats jass_app jass_view_test_support)

# The whole program hosting headless joiners and joining a headless host; a
# box nobody answers must not hold CI.
set(JASS_TEST_PROPERTIES LABELS display TIMEOUT 180)
jass_add_test(test_onlineprogram jass_app)
unset(JASS_TEST_PROPERTIES)
if(TARGET test_onlineprogram)
    add_dependencies(test_onlineprogram jass_art jass_netbot)
    target_compile_definitions(test_onlineprogram PRIVATE JASS_NETBOT_PATH="$<TARGET_FILE:jass_netbot>")
    jass_starts_server(test_onlineprogram)
endif()
