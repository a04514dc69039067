# The Schieber computer player's card-play brain with its reason texts, and the computer seat.
add_library(jass_jasser STATIC
    SchieberComputerPlayer/Reason.cpp
    SchieberComputerPlayer/SchieberJasser.cpp
    SchieberComputerPlayer/SchieberJasserInference.cpp
    SchieberComputerPlayer/SchieberJasserLead.cpp
    SchieberComputerPlayer/LeadTables.cpp
    SchieberComputerPlayer/SchieberJasserFollow.cpp
    SchieberComputerPlayer/SchieberJasserSlalom.cpp
    SchieberComputerPlayer/SchieberJasserAdapter.cpp)
target_include_directories(jass_jasser PUBLIC ${JASS_ENGINE_DIRS})
target_link_libraries(jass_jasser PUBLIC jass_trumper jass_referee)

jass_add_test(test_jasser jass_jasser)
jass_add_test(test_computerseat jass_jasser jass_test_support)

# Writes LeadTables.cpp; gen_store runs the same generator (writeLeadTables).
add_executable(gen_leadtables tools/gen_leadtables.cpp)
target_compile_definitions(gen_leadtables PRIVATE JASS_GEN_LEADTABLES_MAIN)
jass_add_test(test_lead jass_jasser jass_test_support)
jass_add_test(test_inference jass_jasser jass_test_support)
jass_add_test(test_follow jass_jasser jass_test_support)
jass_add_test(test_slalom jass_jasser jass_test_support)
