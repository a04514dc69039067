# The table renderer's foundations. jass_render is the part without OpenGL
# (the renderer interface and records, texture pixels, view maths, sprites,
# geometry, meshes and the OBJ/MTL reader, the 3-D scene, the symbol tables);
# the table view links it alone. jass_render_gl uploads, draws, casts shadows,
# sets lights and makes the text overlay.
find_package(OpenGL REQUIRED)

# wx with its OpenGL canvas, beside jass_wx_core of the resources.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS gl core base)
add_library(jass_wx_gl INTERFACE)
target_include_directories(jass_wx_gl SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(jass_wx_gl INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(jass_wx_gl INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(jass_wx_gl INTERFACE ${wxWidgets_LIBRARIES})

set(JASS_RENDER_DIR ${CMAKE_CURRENT_SOURCE_DIR}/JassRenderer/OpenGL)

add_library(jass_render STATIC
    ${JASS_RENDER_DIR}/JassRenderer.cpp
    ${JASS_RENDER_DIR}/RenderResources.cpp
    ${JASS_RENDER_DIR}/JassRenderResources.cpp
    ${JASS_RENDER_DIR}/Texture.cpp
    ${JASS_RENDER_DIR}/ViewCamera.cpp
    ${JASS_RENDER_DIR}/Sprite.cpp
    ${JASS_RENDER_DIR}/SymbolTable.cpp
    ${JASS_RENDER_DIR}/3d/Geometry.cpp
    ${JASS_RENDER_DIR}/3d/Mesh.cpp
    ${JASS_RENDER_DIR}/3d/Scene3d.cpp
)
target_include_directories(jass_render PUBLIC ${JASS_RENDER_DIR} ${JASS_RENDER_DIR}/3d)
target_link_libraries(jass_render PUBLIC jass_engine jass_resources jass_wx_core)

add_library(jass_render_gl STATIC
    ${JASS_RENDER_DIR}/GLView.cpp
    ${JASS_RENDER_DIR}/SpriteDraw.cpp
    ${JASS_RENDER_DIR}/3d/MeshDraw.cpp
)
target_link_libraries(jass_render_gl PUBLIC jass_render jass_wx_gl OpenGL::GL OpenGL::GLU)

# Headless: the core alone.
jass_add_test(test_render_interface jass_render)
jass_add_test(test_render_texture jass_render)
jass_add_test(test_render_sprites jass_render)
jass_add_test(test_render_geometry jass_render)
jass_add_test(test_render_mesh jass_render)
jass_add_test(test_render_resources jass_render)
# The generated art through the loaders.
jass_add_test(test_render_art jass_render)
if(TARGET test_render_art)
    target_compile_definitions(test_render_art PRIVATE JASS_RSRC_DIR="${JASS_RSRC_DIR}")
    add_dependencies(test_render_art jass_art)
endif()

# Tests that draw for real: they need a display (the test command runs them
# under Xvfb) and carry the label "display".

jass_add_display_test(test_render_gl jass_render_gl)
# The generated table, cards and pictures drawn; the frames are kept in render_shots/.
jass_add_display_test(test_render_table jass_render_gl)
if(TARGET test_render_table)
    target_compile_definitions(test_render_table PRIVATE JASS_RSRC_DIR="${JASS_RSRC_DIR}"
                               JASS_SHOT_DIR="${CMAKE_BINARY_DIR}/render_shots")
    add_dependencies(test_render_table jass_art)
endif()
