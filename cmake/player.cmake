# The Schieber computer player: conventions, the hand statistics store and its tables.
set(JASS_STORE_SOURCES
    SchieberComputerPlayer/Store.cpp
    SchieberComputerPlayer/StoreKeys.cpp)
add_library(jass_player STATIC
    SchieberComputerPlayer/Conventions.cpp
    ${JASS_STORE_SOURCES}
    SchieberComputerPlayer/StoreTablesColour.cpp
    SchieberComputerPlayer/StoreTablesDistribution.cpp
    SchieberComputerPlayer/StoreTablesRun.cpp
    SchieberComputerPlayer/StoreTablesDiscard.cpp)
target_include_directories(jass_player PUBLIC ${JASS_ENGINE_DIRS})
if(TARGET jass_referee)
    target_link_libraries(jass_player PUBLIC jass_referee)
else()
    target_link_libraries(jass_player PUBLIC jass_strong jass_protocol)
endif()

# Writes StoreTables*.cpp from rounds of the computer seats, LeadTables.cpp and, on request,
# DiffBase/HackerTables.cpp. It defines the store table symbols itself (over the tables it fills),
# so the archive members with the compiled-in store tables are never linked.
add_executable(gen_store tools/gen_store.cpp tools/gen_leadtables.cpp tools/gen_hacker.cpp)
target_include_directories(gen_store PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tools)
target_link_libraries(gen_store PRIVATE jass_jasser jass_diffai)

jass_add_test(test_conventions jass_player)
jass_add_test(test_store jass_player)
