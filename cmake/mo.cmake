# Molotow: the rules, round and game records with their messages, the seat base,
# the referee and the computer player.
add_library(jass_mo STATIC
    MoBase/MoComputerPlayer.cpp
    MoBase/MoComputerPlayer.h
    MoBase/MoFigures.cpp
    MoBase/MoFigures.h
    MoBase/MoGame.cpp
    MoBase/MoGame.h
    MoBase/MoMessage.cpp
    MoBase/MoMessage.h
    MoBase/MoPlayer.cpp
    MoBase/MoPlayer.h
    MoBase/MoRound.cpp
    MoBase/MoRound.h
    MoBase/MoRules.cpp
    MoBase/MoRules.h
    MoBase/MoTableManager.cpp
    MoBase/MoTableManager.h
    MoBase/MoTrumpMaker.cpp
    MoBase/MoTrumpMaker.h
)
target_include_directories(jass_mo PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/MoBase)
target_link_libraries(jass_mo PUBLIC jass_engine)

jass_add_test(test_morecords jass_mo jass_test_support)
jass_add_test(test_moplayer jass_mo jass_diff jass_test_support)
jass_add_test(test_moreferee jass_mo jass_test_support)
jass_add_test(test_mocomputer jass_mo jass_test_support)

# Every game message, and the seat base's handling of each.
jass_add_test(test_messages jass_diff jass_mo jass_test_support)
jass_add_test(test_player jass_diff jass_mo jass_test_support)

# Every record kind stepped back to its start and forward to its end.
jass_add_test(test_recordwalk jass_schieber_ai jass_diff jass_mo jass_test_support)

# The trump maker search and the round figures up to a position.
jass_add_test(test_motrumpmaker jass_mo jass_test_support)
