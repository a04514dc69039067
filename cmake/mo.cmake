# Molotow: the round and game records and the seat base.
add_library(jass_mo STATIC
    MoBase/MoRules.cpp
    MoBase/MoMessage.cpp
    MoBase/MoRound.cpp
    MoBase/MoGame.cpp
    MoBase/MoPlayer.cpp
)
target_include_directories(jass_mo PUBLIC ${JASS_ENGINE_DIRS})
target_link_libraries(jass_mo PUBLIC jass_protocol)

jass_add_test(test_morecords jass_mo jass_test_support)
jass_add_test(test_moplayer jass_mo jass_diff jass_test_support)
jass_add_test(test_messages jass_diff jass_mo jass_test_support)
jass_add_test(test_player jass_diff jass_mo jass_test_support)
