add_library(jass_cards STATIC
    SchieberBase/jsHand.cpp
    SchieberBase/jsTrick.cpp
    SchieberBase/jsSuit.cpp
    SchieberBase/jsRules.cpp
)
target_include_directories(jass_cards PUBLIC ${JASS_ENGINE_DIRS})
target_link_libraries(jass_cards PUBLIC jass_base)
jass_add_test(test_cards jass_cards)
jass_add_test(test_suits jass_cards)
jass_add_test(test_rules jass_cards)
