# The referee base and the Schieber referee, with a seat of seeded random legal
# choices for tests and self-play.
add_library(jass_referee STATIC
    SchieberBase/TableManager.cpp
    SchieberBase/SchieberTableManager.cpp
    SchieberBase/SchieberTableManagerSuits.cpp
    SchieberBase/RandomPlayer.cpp
)
target_include_directories(jass_referee PUBLIC ${JASS_ENGINE_DIRS})
target_link_libraries(jass_referee PUBLIC jass_protocol jass_strong)

# The tests use the seats and listeners of tests/support.
add_library(jass_referee_test_support INTERFACE)
target_include_directories(jass_referee_test_support INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/tests/support)
target_link_libraries(jass_referee_test_support INTERFACE jass_referee)

jass_add_test(test_tablemanager jass_referee_test_support)
jass_add_test(test_schieberreferee jass_referee_test_support)
jass_add_test(test_weis jass_referee_test_support)
