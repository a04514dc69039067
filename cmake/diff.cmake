# Differenzler: the rules, round and game records with their messages, the card
# primitives in the normalised numbering, the seat base, the referee with a seat
# of seeded random legal choices, and the computer player with its endgame search.
add_library(jass_diff STATIC
    DiffBase/DiffJasserAdapter.cpp
    DiffBase/DiffJasserAdapter.h
    DiffBase/DiffMessage.cpp
    DiffBase/DiffMessage.h
    DiffBase/DiffPlayer.cpp
    DiffBase/DiffPlayer.h
    DiffBase/DiffRandomPlayer.cpp
    DiffBase/DiffRandomPlayer.h
    DiffBase/DiffTableManager.cpp
    DiffBase/DiffTableManager.h
    DiffBase/HackerEndgame.cpp
    DiffBase/HackerEndgame.h
    DiffBase/HackerFactory.cpp
    DiffBase/HackerFactory.h
    DiffBase/HackerJasser.cpp
    DiffBase/HackerJasser.h
    DiffBase/diffGame.cpp
    DiffBase/diffGame.h
    DiffBase/diffRound.cpp
    DiffBase/diffRound.h
    DiffBase/diffRules.cpp
    DiffBase/diffRules.h
    DiffBase/diffState.cpp
    DiffBase/diffState.h
)
target_include_directories(jass_diff PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/DiffBase)
target_link_libraries(jass_diff PUBLIC jass_engine jass_store_tables)

jass_add_test(test_diffrecords jass_diff jass_test_support)
jass_add_test(test_diffstate jass_diff jass_test_support)
jass_add_test(test_diffplayer jass_diff jass_mo jass_test_support)
jass_add_test(test_diffreferee jass_diff jass_test_support)
jass_add_test(test_hacker jass_diff jass_test_support)
jass_add_test(test_hackerendgame jass_diff)
