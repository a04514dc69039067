# The Schieber computer player's trump choice (Schieber, Coiffeur, Sidi bidding) and its
# discard choice.
add_library(jass_trumper STATIC
    SchieberComputerPlayer/Trumper.cpp
    SchieberComputerPlayer/TrumperSidi.cpp
    SchieberComputerPlayer/Reject.cpp)
target_include_directories(jass_trumper PUBLIC ${JASS_ENGINE_DIRS})
target_link_libraries(jass_trumper PUBLIC jass_player)

jass_add_test(test_trumper jass_trumper)
jass_add_test(test_sidi jass_trumper)
jass_add_test(test_reject jass_trumper)
