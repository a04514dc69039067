# The Differenzler seat base and referee, with a seat of seeded random legal
# choices for tests and self-play.
add_library(jass_diffref STATIC
    DiffBase/DiffPlayer.cpp
    DiffBase/DiffRandomPlayer.cpp
    DiffBase/DiffTableManager.cpp
)
target_include_directories(jass_diffref PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/DiffBase)
target_link_libraries(jass_diffref PUBLIC jass_diff jass_referee)

jass_add_test(test_diffplayer jass_diffref jass_mo jass_test_support)
jass_add_test(test_diffreferee jass_diffref jass_test_support)
