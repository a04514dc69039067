# The table renderer assembled: JassGLRenderer and the canvas, in the
# renderer's GL library; the table demo, its shots and the frame benchmark.
target_sources(jass_render_gl PRIVATE
    ${JASS_RENDER_DIR}/TableLayout.cpp
    ${JASS_RENDER_DIR}/JassGLRenderer.cpp
    ${JASS_RENDER_DIR}/JassGLRendererPanels.cpp
    ${JASS_RENDER_DIR}/JassGLCanvas.cpp
)

# The demo table: canvas, renderer and a scripted hand, no game.
add_executable(jass_table_demo tools/jass_table_demo.cpp tools/TableDemoScript.cpp)
target_include_directories(jass_table_demo PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tools)
target_link_libraries(jass_table_demo PRIVATE jass_render_gl)
add_dependencies(jass_table_demo jass_art)

# The frame benchmark, a plain program that prints figures (run under Xvfb).
add_executable(bench_frame bench/bench_frame.cpp tools/TableDemoScript.cpp)
target_include_directories(bench_frame PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tools)
target_link_libraries(bench_frame PRIVATE jass_render_gl)

# Headless: the place tables, wrap and panel layouts.
jass_add_test(test_render_layout jass_render_gl)
# Drawn under Xvfb: states, moves, frames, bubbles, picking, canvas; the demo's shots.
jass_add_display_test(test_renderer jass_render_gl)
if(TARGET test_renderer)
    target_sources(test_renderer PRIVATE tools/TableDemoScript.cpp)
    target_include_directories(test_renderer PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tools)
endif()
if(TARGET test_renderer)
    target_compile_definitions(test_renderer PRIVATE JASS_RSRC_DIR="${JASS_RSRC_DIR}"
                               JASS_SHOT_DIR="${CMAKE_BINARY_DIR}/render_shots")
    add_dependencies(test_renderer jass_art)
endif()
set(JASS_DEMO_SHOTS ${CMAKE_BINARY_DIR}/demo_shots)
foreach(mode 2d 3d)
    foreach(deck german french)
        add_test(NAME table_demo_${mode}_${deck}
                 COMMAND ${CMAKE_COMMAND} -E env GDK_BACKEND=x11
                         HOME=${CMAKE_BINARY_DIR}/demo_home XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/demo_home
                         XDG_DATA_HOME=${CMAKE_BINARY_DIR}/demo_home
                         $<TARGET_FILE:jass_table_demo> --mode ${mode} --${deck} --fast
                         --shot 1.45=${JASS_DEMO_SHOTS}/${mode}_${deck}_deal.png
                         --shot 2.3=${JASS_DEMO_SHOTS}/${mode}_${deck}_bubbles.png
                         --shot 4.2=${JASS_DEMO_SHOTS}/${mode}_${deck}_trick.png
                         --shot 6.0=${JASS_DEMO_SHOTS}/${mode}_${deck}_board.png
                         --shot 6.8=${JASS_DEMO_SHOTS}/${mode}_${deck}_panels.png
                         --shot 7.8=${JASS_DEMO_SHOTS}/${mode}_${deck}_dialog.png)
        set_tests_properties(table_demo_${mode}_${deck} PROPERTIES LABELS display TIMEOUT 120)
    endforeach()
endforeach()
# The same program under a content scale of 2.
if(TARGET test_renderer)
    add_test(NAME renderer_hidpi
             COMMAND ${CMAKE_COMMAND} -E env GDK_SCALE=2 GDK_BACKEND=x11
                     $<TARGET_FILE:test_renderer> --gtest_filter=HiDpi.*)
    set_tests_properties(renderer_hidpi PROPERTIES LABELS display TIMEOUT 60)
endif()
