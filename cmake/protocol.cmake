# Game messages, the seat bases and the advisor's table, with the Differenzler
# and Molotow rules records that travel in the new-game messages.
add_library(jass_protocol STATIC
    SchieberBase/SchieberMessage.cpp
    SchieberBase/Player.cpp
    SchieberBase/SchieberPlayer.cpp
    SchieberBase/AdvisorManager.cpp
    DiffBase/diffRules.cpp
    MoBase/MoRules.cpp
)
target_include_directories(jass_protocol PUBLIC
    ${JASS_ENGINE_DIRS}
    ${CMAKE_CURRENT_SOURCE_DIR}/DiffBase
    ${CMAKE_CURRENT_SOURCE_DIR}/MoBase)
target_link_libraries(jass_protocol PUBLIC jass_records)

# Test doubles: a scripted seat and a recording listener.
add_library(jass_test_support INTERFACE)
target_include_directories(jass_test_support INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/tests/support)
target_link_libraries(jass_test_support INTERFACE jass_protocol)

jass_add_test(test_messages jass_test_support)
jass_add_test(test_advisor jass_test_support)
jass_add_test(test_player jass_test_support)
