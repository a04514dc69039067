# The table view's commands beyond play (in-table menu, exit question, play modes,
# navigation buttons, the pointing hand) and reviewing a game in the controller.
target_sources(jass_view PRIVATE JassCommon/JassInterfaceCommands.cpp)
target_link_libraries(jass_view PUBLIC jass_controller)
target_sources(jass_controller PRIVATE JassCommon/CommonGameReview.cpp)

jass_add_test(test_review jass_controller jass_test_support)
jass_add_test(test_tablecommands jass_view_test_support)
