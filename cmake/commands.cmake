# The table view's commands beyond play (in-table menu, exit question, play modes,
# navigation buttons, the pointing hand) and reviewing a game in the controller.
target_sources(jass_view PRIVATE JassCommon/JassInterfaceCommands.cpp)
target_link_libraries(jass_view PUBLIC jass_controller)
target_sources(jass_controller PRIVATE JassCommon/CommonGameReview.cpp)

jass_add_test(test_review jass_controller jass_test_support)
jass_add_test(test_tablecommands jass_view_test_support jass_diffmo_seats)

# The manual's pages in the resource folder.
add_library(jass_help STATIC JassClient/HelpPage.cpp JassClient/HelpPage.h)
target_include_directories(jass_help PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/JassClient)
target_link_libraries(jass_help PUBLIC jass_wx_core)
jass_add_test(test_help jass_help jass_resources)
target_compile_definitions(test_help PRIVATE JASS_RSRC_DIR="${JASS_RSRC_DIR}")
add_dependencies(test_help jass_rsrc)

# The main window's review and help commands.
target_sources(jass_app PRIVATE JassClient/MainFrameCommands.cpp)
target_link_libraries(jass_app PUBLIC jass_help)

# The real main window under Xvfb: review, resume, screen mode, manual.
jass_add_display_test(test_mainreview jass_app)
if(TARGET test_mainreview)
    add_dependencies(test_mainreview jass_art jass_rsrc)
endif()
