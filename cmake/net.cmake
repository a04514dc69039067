# The online protocol: HTTP framing, the protocol messages and the text form of
# game messages, and the client transport. Standard C++ and standalone Asio.
find_package(Threads REQUIRED)
find_path(JASS_ASIO_INCLUDE asio.hpp REQUIRED)

add_library(jass_net STATIC
    JassCommon/HttpHeader.cpp
    JassCommon/TextTokenizer.cpp
    JassCommon/NetMessage.cpp
    JassCommon/MessageText.cpp
    JassClient/ClientConnection.cpp
    JassClient/ServerExchange.cpp
    JassClient/CommThread.cpp
    JassClient/CommSettings.cpp
)
target_include_directories(jass_net PUBLIC
    ${CMAKE_CURRENT_SOURCE_DIR}/JassCommon
    ${CMAKE_CURRENT_SOURCE_DIR}/JassClient)
target_include_directories(jass_net SYSTEM PUBLIC ${JASS_ASIO_INCLUDE})
target_compile_definitions(jass_net PUBLIC ASIO_STANDALONE ASIO_NO_DEPRECATED)
target_link_libraries(jass_net PUBLIC jass_engine Threads::Threads)

jass_add_test(test_httpheader jass_net)
jass_add_test(test_netmessage jass_net)
jass_add_test(test_messagetext jass_net)
jass_add_test(test_commthread jass_net)
if(TARGET test_commthread)
    target_compile_definitions(test_commthread PRIVATE JASS_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
endif()
jass_add_test(test_netmutation jass_net)
