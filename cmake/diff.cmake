# The Differenzler records (rules, round, game) and the card primitives in the
# normalised numbering shared by the referee and the computer seats.
add_library(jass_diff STATIC
    DiffBase/diffRules.cpp
    DiffBase/DiffMessage.cpp
    DiffBase/diffRound.cpp
    DiffBase/diffGame.cpp
    DiffBase/diffState.cpp
)
target_include_directories(jass_diff PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/DiffBase)
target_link_libraries(jass_diff PUBLIC jass_protocol jass_strong)

jass_add_test(test_diffrecords jass_diff jass_test_support)
jass_add_test(test_diffstate jass_diff jass_test_support)
