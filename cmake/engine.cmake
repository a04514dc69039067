# The game engine: cards, Weis, rules, the round and game records, the
# structured text records, the shuffler, game messages, seats, the referees'
# base with the Schieber referee, the advisor's table, and the round-state
# model with its card lists. Plain standard C++.
add_library(jass_engine STATIC
    JassCommon/JassAssert.cpp
    JassCommon/NumberText.cpp
    JassCommon/RandomGenerator.cpp
    JassCommon/TextFileReader.cpp
    JassCommon/TextFileWriter.cpp
    SchieberBase/jsHand.cpp
    SchieberBase/jsTrick.cpp
    SchieberBase/jsSuit.cpp
    SchieberBase/jsRules.cpp
    SchieberBase/Round.cpp
    SchieberBase/jsRound.cpp
    SchieberBase/jsGame.cpp
    SchieberBase/GamePosition.cpp
    SchieberBase/SchieberMessage.cpp
    SchieberBase/Player.cpp
    SchieberBase/SchieberPlayer.cpp
    SchieberBase/AdvisorManager.cpp
    SchieberBase/TableManager.cpp
    SchieberBase/SchieberTableManager.cpp
    SchieberBase/SchieberTableManagerSuits.cpp
    SchieberBase/RandomPlayer.cpp
    SchieberComputerPlayer/CardList.cpp
    SchieberComputerPlayer/StrongRound.cpp
)
target_include_directories(jass_engine PUBLIC ${JASS_ENGINE_DIRS})

# Names of the engine's parts, for the targets that link one of them.
foreach(part base cards records protocol strong referee)
    add_library(jass_${part} ALIAS jass_engine)
endforeach()

# Test doubles: scripted and random seats, a recording listener, a referee harness.
add_library(jass_test_support INTERFACE)
target_include_directories(jass_test_support INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/tests/support)
target_link_libraries(jass_test_support INTERFACE jass_engine)
add_library(jass_referee_test_support ALIAS jass_test_support)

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
