# The Schieber and Coiffeur score sheets, the strikes' and counters' reckoning
# and the statistics page as drawing commands painted on a wxDC.
add_library(jass_sheets STATIC
    JassCommon/BoardDrawing.h
    JassCommon/BoardDrawing.cpp
    JassCommon/StatisticsPage.h
    JassCommon/StatisticsPage.cpp
    SchieberBase/SchieberSheets.h
    SchieberBase/SchieberSheets.cpp)
list(APPEND JASS_LAYERS jass_sheets)
target_link_libraries(jass_sheets PUBLIC jass_engine jass_resources jass_render jass_wx_core)

# The human Schieber and Coiffeur seat and the statistics page's toggle, in the view's library.
target_sources(jass_view PRIVATE
    SchieberBase/SchieberInterface.h
    SchieberBase/SchieberInterface.cpp
    JassCommon/JassInterfaceStatistics.cpp)
target_link_libraries(jass_view PUBLIC jass_sheets)

jass_add_test(test_sheets jass_sheets jass_schieber_ai)
jass_add_test(test_statistics jass_sheets jass_schieber_ai)
jass_add_test(test_schieberseat jass_view_test_support)
# On the real renderer under Xvfb; the pictures stay in the build tree.
jass_add_display_test(test_schieberseat_gl jass_view_test_support jass_render_gl jass_schieber_ai)
if(TARGET test_schieberseat_gl)
    target_compile_definitions(test_schieberseat_gl PRIVATE JASS_RSRC_DIR="${JASS_RSRC_DIR}"
                               JASS_SHOT_DIR="${CMAKE_BINARY_DIR}/seat_shots")
    add_dependencies(test_schieberseat_gl jass_art)
endif()
