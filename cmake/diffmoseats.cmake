# The Differenzler and Molotow score sheets as drawing commands on the board,
# and the seats' pieces that need no table view.
add_library(jass_diffmo_sheets STATIC
    JassCommon/BoardSheet.cpp
    JassCommon/BoardSheet.h
    DiffBase/DiffScoreSheet.cpp
    DiffBase/DiffScoreSheet.h
    DiffBase/DiffCallEntry.cpp
    DiffBase/DiffCallEntry.h
    MoBase/MoScoreSheet.cpp
    MoBase/MoScoreSheet.h
    MoBase/MoSeatShows.cpp
    MoBase/MoSeatShows.h)
list(APPEND JASS_LAYERS jass_diffmo_sheets)
target_link_libraries(jass_diffmo_sheets PUBLIC jass_sheets jass_render jass_diff jass_mo)

jass_add_test(test_diffmosheets jass_diffmo_sheets)
jass_add_test(test_diffmoshows jass_diffmo_sheets)

# The human Differenzler and Molotow seats on the table view.
add_library(jass_diffmo_seats STATIC
    DiffBase/DiffInterface.cpp
    DiffBase/DiffInterface.h
    MoBase/MoInterface.cpp
    MoBase/MoInterface.h)
list(APPEND JASS_LAYERS jass_diffmo_seats)
target_link_libraries(jass_diffmo_seats PUBLIC jass_diffmo_sheets jass_view)

jass_add_test(test_diffmoseats jass_diffmo_seats jass_view_test_support)
# The sheet and the entry on the real renderer under Xvfb.
jass_add_display_test(test_diffmodisplay jass_diffmo_seats jass_view_test_support jass_render_gl)
if(TARGET test_diffmodisplay)
    target_compile_definitions(test_diffmodisplay PRIVATE JASS_RSRC_DIR="${JASS_RSRC_DIR}"
                               JASS_SHOT_DIR="${CMAKE_BINARY_DIR}/render_shots")
    add_dependencies(test_diffmodisplay jass_art)
endif()
