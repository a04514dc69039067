# Online play: the host's and the guest's table links and the lobby's flows,
# plain C++ on the protocol library; the windows of the user side with wx.
# Picture headers and portrait text, shared with the resources.
add_library(jass_picture_header STATIC JassClient/PictureHeader.h JassClient/PictureHeader.cpp)
target_include_directories(jass_picture_header PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/JassClient)
list(APPEND JASS_LAYERS jass_picture_header)

add_library(jass_online STATIC
    JassClient/OnlineInterfaces.h
    JassClient/OnlineInterfaces.cpp
    JassClient/LinkStreams.h
    JassClient/LinkStreams.cpp
    JassClient/JassLocalNetTable.h
    JassClient/JassLocalNetTable.cpp
    JassClient/JassRemoteNetTable.h
    JassClient/JassRemoteNetTable.cpp
    JassClient/OnlineLobby.h
    JassClient/OnlineLobby.cpp
)
target_include_directories(jass_online PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/JassClient)
target_link_libraries(jass_online PUBLIC jass_net jass_picture_header)
list(APPEND JASS_LAYERS jass_online)

jass_add_test(test_netlinks jass_online jass_schieber_ai)
jass_add_test(test_onlineserver jass_online jass_schieber_ai)
jass_starts_server(test_onlineserver)

# The lobby window, the wait and request windows (wx).
if(JASS_GUI)
    add_library(jass_online_ui STATIC
        JassClient/OnlineDialogs.h
        JassClient/OnlineDialogs.cpp
        JassClient/OnlineDialog.h
        JassClient/OnlineDialog.cpp
    )
    target_link_libraries(jass_online_ui PUBLIC jass_online jass_resources)
    list(APPEND JASS_LAYERS jass_online_ui)

    if(JASS_BUILD_TESTS)
        add_executable(test_onlinedialogs tests/test_onlinedialogs.cpp)
        target_link_libraries(test_onlinedialogs PRIVATE jass_online_ui GTest::gtest GTest::gtest_main)
        target_include_directories(test_onlinedialogs PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests/support)
        jass_starts_server(test_onlinedialogs)
        gtest_discover_tests(test_onlinedialogs DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)
    endif()
endif()

# The headless participant: hosts or joins with computer seats.
add_executable(jass_netbot tools/jass_netbot.cpp)
target_link_libraries(jass_netbot PRIVATE jass_online jass_schieber_ai)
