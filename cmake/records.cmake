add_library(jass_records STATIC
    SchieberBase/Round.cpp
    SchieberBase/jsRound.cpp
    SchieberBase/jsGame.cpp
    SchieberBase/GamePosition.cpp
)
target_include_directories(jass_records PUBLIC ${JASS_ENGINE_DIRS})
target_link_libraries(jass_records PUBLIC jass_cards)
jass_add_test(test_round jass_records)
jass_add_test(test_game jass_records)
jass_add_test(test_position jass_records)
