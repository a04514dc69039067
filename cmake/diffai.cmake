# The Differenzler computer player: the seat adapter, the brain with its
# factory and compiled-in tables, and the endgame search over the last two tricks.
add_library(jass_diffai STATIC
    DiffBase/DiffJasserAdapter.cpp
    DiffBase/HackerFactory.cpp
    DiffBase/HackerJasser.cpp
    DiffBase/HackerTables.cpp
    DiffBase/HackerEndgame.cpp
)
target_include_directories(jass_diffai PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/DiffBase)
target_link_libraries(jass_diffai PUBLIC jass_diffref)

jass_add_test(test_hacker jass_diffai jass_test_support)
jass_add_test(test_hackerendgame jass_diffai)

# Writes DiffBase/HackerTables.cpp from rounds of four computer seats at the referee.
add_executable(gen_hacker tools/gen_hacker.cpp)
target_compile_definitions(gen_hacker PRIVATE JASS_GEN_HACKER_MAIN)
target_link_libraries(gen_hacker PRIVATE jass_diffai)
jass_add_test(test_recordwalk jass_jasser jass_diffai jass_moref)
