# The generated tables of the computer players: data only, compiled against the
# headers that declare them (JASS_DECLARATIONS, which the layering check admits).
add_library(jass_store_tables STATIC
    SchieberComputerPlayer/StoreTablesColour.cpp
    SchieberComputerPlayer/StoreTablesDistribution.cpp
    SchieberComputerPlayer/StoreTablesRun.cpp
    SchieberComputerPlayer/StoreTablesDiscard.cpp
    SchieberComputerPlayer/LeadTables.cpp
    DiffBase/HackerTables.cpp
)
set_target_properties(jass_store_tables PROPERTIES
    JASS_DECLARATIONS "Store.h;LeadTables.h;HackerFactory.h;JassTypes.h")
target_include_directories(jass_store_tables PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/SchieberComputerPlayer
    ${CMAKE_CURRENT_SOURCE_DIR}/DiffBase
    ${CMAKE_CURRENT_SOURCE_DIR}/JassCommon)

# Writes LeadTables.cpp; gen_store runs the same generator (writeLeadTables).
add_executable(gen_leadtables tools/gen_leadtables.cpp)
target_compile_definitions(gen_leadtables PRIVATE JASS_GEN_LEADTABLES_MAIN)

# Writes DiffBase/HackerTables.cpp from rounds of four computer seats at the referee.
add_executable(gen_hacker tools/gen_hacker.cpp)
target_compile_definitions(gen_hacker PRIVATE JASS_GEN_HACKER_MAIN)
target_link_libraries(gen_hacker PRIVATE jass_diff)

# Writes StoreTables*.cpp from rounds of the computer seats, LeadTables.cpp and, on request,
# DiffBase/HackerTables.cpp. The seats read the tables it fills through bindStores.
add_executable(gen_store tools/gen_store.cpp tools/gen_leadtables.cpp tools/gen_hacker.cpp)
target_include_directories(gen_store PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tools)
target_link_libraries(gen_store PRIVATE jass_schieber_ai jass_diff)

# The committed lead tables are what the generator writes.
jass_add_test(test_generated_tables)
if(JASS_BUILD_TESTS)
    target_sources(test_generated_tables PRIVATE tools/gen_leadtables.cpp)
    target_include_directories(test_generated_tables PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tools)
    target_compile_definitions(test_generated_tables PRIVATE
        JASS_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}" JASS_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
endif()
