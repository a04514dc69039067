add_library(jass_strong STATIC
    SchieberComputerPlayer/CardList.cpp
    SchieberComputerPlayer/StrongRound.cpp
)
target_include_directories(jass_strong PUBLIC ${JASS_ENGINE_DIRS})
target_link_libraries(jass_strong PUBLIC jass_cards)
jass_add_test(test_cardlist jass_strong)
jass_add_test(test_stronground jass_strong)
