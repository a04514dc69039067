# art: every picture of the program and the 3-D table, drawn at build time by
# tools/art (Python 3 with pycairo) into the resource folder, once per build tree.

# Debian's python3-cairo serves the system interpreter; a pyenv or venv python3
# first on PATH usually lacks it, so /usr/bin is tried first.
find_program(JASS_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT JASS_PYTHON3)
    find_program(JASS_PYTHON3 python3 REQUIRED)
endif()
execute_process(COMMAND ${JASS_PYTHON3} -c "import cairo"
                RESULT_VARIABLE jass_cairo_missing OUTPUT_QUIET ERROR_QUIET)
if(jass_cairo_missing)
    message(FATAL_ERROR "${JASS_PYTHON3} cannot import cairo: install the Debian package "
                        "python3-cairo (scripts/deps.sh does)")
endif()

set(JASS_ART_DIR ${CMAKE_CURRENT_SOURCE_DIR}/tools/art)
set(JASS_ART_SHEETS ${CMAKE_BINARY_DIR}/art)
file(GLOB JASS_ART_SOURCES CONFIGURE_DEPENDS ${JASS_ART_DIR}/*.py)

set(jass_art_2d
    dcardset01 fcardset01 cardBack
    dtrumps ftrumps dtrumpButtonsDisabled ftrumpButtonsDisabled dtrumpButtons ftrumpButtons
    gsymbols esymbols gsymbolsover esymbolsover
    background carpet logo gameLogos hand windButtons numberButtons
    sliderBar sliderOverBar sliderNeedle bubble bubbleAlert bubbleTrump board
    humanface computerPortrait startupSplash ratingBack tableFelt tableWood
    appicon16 appicon32 appicon48 appicon64 appicon128 appicon256)
set(JASS_ART_OUTPUTS
    ${JASS_RSRC_DIR}/2d/gsymbols.txt ${JASS_RSRC_DIR}/2d/esymbols.txt
    ${JASS_RSRC_DIR}/3d/table.obj ${JASS_RSRC_DIR}/3d/table.mtl
    ${JASS_ART_SHEETS}/contact.png
    ${JASS_ART_SHEETS}/legibility_d.png ${JASS_ART_SHEETS}/legibility_f.png)
foreach(name ${jass_art_2d})
    list(APPEND JASS_ART_OUTPUTS ${JASS_RSRC_DIR}/2d/${name}.png)
endforeach()
foreach(n RANGE 1 6)
    list(APPEND JASS_ART_OUTPUTS ${JASS_RSRC_DIR}/audio/speaker${n}/portrait.png)
endforeach()

add_custom_command(
    OUTPUT ${JASS_ART_OUTPUTS}
    COMMAND ${JASS_PYTHON3} -B ${JASS_ART_DIR}/generate.py
            --rsrc ${JASS_RSRC_DIR}
            --voices ${CMAKE_CURRENT_SOURCE_DIR}/resources/voices.txt
            --sheets ${JASS_ART_SHEETS}
    DEPENDS ${JASS_ART_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/resources/voices.txt
    COMMENT "Drawing the cards, the table's pictures, portraits and the 3-D table"
    VERBATIM)
add_custom_target(jass_art ALL DEPENDS ${JASS_ART_OUTPUTS})
if(TARGET jass_rsrc)
    add_dependencies(jass_rsrc jass_art)
endif()

# The generated folder checked through wxImage alone (no renderer, no display).
if(JASS_BUILD_TESTS)
    find_package(wxWidgets REQUIRED COMPONENTS core base)
    jass_add_test(test_art)
    target_link_libraries(test_art PRIVATE ${wxWidgets_LIBRARIES})
    target_include_directories(test_art SYSTEM PRIVATE ${wxWidgets_INCLUDE_DIRS})
    target_compile_definitions(test_art PRIVATE ${wxWidgets_DEFINITIONS}
                               JASS_ART_RSRC="${JASS_RSRC_DIR}"
                               JASS_VOICES_TABLE="${CMAKE_CURRENT_SOURCE_DIR}/resources/voices.txt")
    target_compile_options(test_art PRIVATE ${wxWidgets_CXX_FLAGS})
    add_dependencies(test_art jass_art)
endif()
