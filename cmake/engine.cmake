# The game engine: cards, Weis, rules, the round and game records, the
# structured text records, the shuffler, game messages, seats, the referees'
# base with the Schieber referee, the advisor's table, and the round-state
# model with its card lists. Plain standard C++.
add_library(jass_engine STATIC
    JassCommon/JassAssert.h
    JassCommon/JassTypes.h
    JassCommon/NumberText.h
    JassCommon/RandomGenerator.h
    JassCommon/SeedMix.h
    JassCommon/TextFileReader.h
    JassCommon/TextFileWriter.h
    JassCommon/JassAssert.cpp
    JassCommon/NumberText.cpp
    JassCommon/RandomGenerator.cpp
    JassCommon/TextFileReader.cpp
    JassCommon/TextFileWriter.cpp
    SchieberBase/AdvisorManager.h
    SchieberBase/Game.h
    SchieberBase/GamePosition.h
    SchieberBase/Player.h
    SchieberBase/RandomPlayer.h
    SchieberBase/Round.h
    SchieberBase/SchieberMessage.h
    SchieberBase/SchieberMessageHandler.h
    SchieberBase/SchieberPlayer.h
    SchieberBase/SchieberTableManager.h
    SchieberBase/TableManager.h
    SchieberBase/jsGame.h
    SchieberBase/jsHand.h
    SchieberBase/jsRound.h
    SchieberBase/jsRules.h
    SchieberBase/jsSuit.h
    SchieberBase/jsTrick.h
    SchieberBase/AdvisorManager.cpp
    SchieberBase/GamePosition.cpp
    SchieberBase/Player.cpp
    SchieberBase/RandomPlayer.cpp
    SchieberBase/Round.cpp
    SchieberBase/SchieberMessage.cpp
    SchieberBase/SchieberPlayer.cpp
    SchieberBase/SchieberTableManager.cpp
    SchieberBase/SchieberTableManagerSuits.cpp
    SchieberBase/TableManager.cpp
    SchieberBase/jsGame.cpp
    SchieberBase/jsHand.cpp
    SchieberBase/jsRound.cpp
    SchieberBase/jsRules.cpp
    SchieberBase/jsSuit.cpp
    SchieberBase/jsTrick.cpp
    SchieberComputerPlayer/CardList.h
    SchieberComputerPlayer/CardList.cpp
    SchieberComputerPlayer/StrongRound.h
    SchieberComputerPlayer/StrongRound.cpp
)
# The round-state model and the card lists sit beside the computer player.
target_include_directories(jass_engine PUBLIC
    ${CMAKE_CURRENT_SOURCE_DIR}/JassCommon
    ${CMAKE_CURRENT_SOURCE_DIR}/SchieberBase
    ${CMAKE_CURRENT_SOURCE_DIR}/SchieberComputerPlayer)

# Test doubles: scripted and random seats, a recording listener, a referee harness.
add_library(jass_test_support INTERFACE)
target_include_directories(jass_test_support INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/tests/support)
target_link_libraries(jass_test_support INTERFACE jass_engine)

jass_add_test(test_assert jass_engine)
jass_add_test(test_random jass_engine)
jass_add_test(test_textfile jass_engine)
jass_add_test(test_cards jass_engine)
jass_add_test(test_suits jass_engine)
jass_add_test(test_rules jass_engine)
jass_add_test(test_round jass_engine)
jass_add_test(test_game jass_engine)
jass_add_test(test_position jass_engine)
jass_add_test(test_advisor jass_test_support)
jass_add_test(test_cardlist jass_engine)
jass_add_test(test_stronground jass_engine)
jass_add_test(test_tablemanager jass_test_support)
jass_add_test(test_schieberreferee jass_test_support)
jass_add_test(test_weis jass_test_support)
