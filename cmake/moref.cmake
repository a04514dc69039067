# The Molotow referee and computer player.
add_library(jass_moref STATIC
    MoBase/MoTableManager.cpp
    MoBase/MoComputerPlayer.cpp
)
target_include_directories(jass_moref PUBLIC ${JASS_ENGINE_DIRS})
target_link_libraries(jass_moref PUBLIC jass_mo jass_referee)

jass_add_test(test_moreferee jass_moref jass_test_support)
jass_add_test(test_mocomputer jass_moref jass_test_support)
