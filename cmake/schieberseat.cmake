# The Schieber and Coiffeur score sheets, the strikes' and counters' reckoning
# and the statistics page as drawing commands painted on a wxDC.
add_library(jass_sheets STATIC
    JassCommon/BoardDrawing.cpp
    JassCommon/BoardDrawing.h
    JassCommon/StatisticsPage.cpp
    JassCommon/StatisticsPage.h
    SchieberBase/SchieberSheets.cpp
    SchieberBase/SchieberSheets.h)
target_link_libraries(jass_sheets PUBLIC jass_engine jass_resources jass_render jass_wx_core)
list(APPEND JASS_LAYERS jass_sheets)

jass_add_test(test_sheets jass_sheets jass_schieber_ai)
jass_add_test(test_statistics jass_sheets jass_schieber_ai)
