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

# Writes StoreTables*.cpp from rounds of the computer seats. It defines the table symbols itself
# (over the tables it fills), so the archive members with the compiled-in tables are never linked.
add_executable(gen_store tools/gen_store.cpp)
target_link_libraries(gen_store PRIVATE jass_jasser)

jass_add_test(test_conventions jass_player)
jass_add_test(test_store jass_player)
