# The Schieber computer player: conventions, the hand statistics store, the trump,
# Sidi and discard choice, the card-play brain with its reason texts, and the
# computer seat.
add_library(jass_schieber_ai STATIC
    SchieberComputerPlayer/Conventions.cpp
    SchieberComputerPlayer/Conventions.h
    SchieberComputerPlayer/LeadTables.h
    SchieberComputerPlayer/Reason.cpp
    SchieberComputerPlayer/Reason.h
    SchieberComputerPlayer/Reject.cpp
    SchieberComputerPlayer/Reject.h
    SchieberComputerPlayer/SchJasser.h
    SchieberComputerPlayer/SchieberJasser.cpp
    SchieberComputerPlayer/SchieberJasser.h
    SchieberComputerPlayer/SchieberJasserAdapter.cpp
    SchieberComputerPlayer/SchieberJasserAdapter.h
    SchieberComputerPlayer/SchieberJasserFollow.cpp
    SchieberComputerPlayer/SchieberJasserInference.cpp
    SchieberComputerPlayer/SchieberJasserLead.cpp
    SchieberComputerPlayer/SchieberJasserSlalom.cpp
    SchieberComputerPlayer/Store.cpp
    SchieberComputerPlayer/Store.h
    SchieberComputerPlayer/StoreKeys.cpp
    SchieberComputerPlayer/StoreKeys.h
    SchieberComputerPlayer/Trumper.cpp
    SchieberComputerPlayer/Trumper.h
    SchieberComputerPlayer/TrumperSidi.cpp
)
# Its folder is the engine's too (the round-state model and the card lists live there).
target_include_directories(jass_schieber_ai PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/SchieberComputerPlayer)
target_link_libraries(jass_schieber_ai PUBLIC jass_engine jass_store_tables)

jass_add_test(test_conventions jass_schieber_ai)
jass_add_test(test_store jass_schieber_ai)
jass_add_test(test_trumper jass_schieber_ai)
jass_add_test(test_sidi jass_schieber_ai)
jass_add_test(test_reject jass_schieber_ai)
jass_add_test(test_jasser jass_schieber_ai)
jass_add_test(test_computerseat jass_schieber_ai jass_test_support)
jass_add_test(test_lead jass_schieber_ai jass_test_support)
jass_add_test(test_inference jass_schieber_ai jass_test_support)
jass_add_test(test_follow jass_schieber_ai jass_test_support)
jass_add_test(test_slalom jass_schieber_ai jass_test_support)
