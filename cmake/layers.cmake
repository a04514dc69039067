# The layering check: every source file of the layer folders belongs to one layer
# target, and includes only headers of its own target and the targets it links.
# Where two layers share a folder the include directories cannot keep them apart.
set(JASS_LAYER_FOLDERS JassCommon SchieberBase SchieberComputerPlayer DiffBase MoBase)

set(layerLines "")
foreach(layer ${JASS_LAYERS})
    string(APPEND layerLines "${layer}|$<TARGET_PROPERTY:${layer},LINK_LIBRARIES>|"
           "$<TARGET_PROPERTY:${layer},JASS_DECLARATIONS>|$<TARGET_PROPERTY:${layer},SOURCES>\n")
endforeach()
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/layers.txt CONTENT "${layerLines}")

# Without the GUI the text lookup in JassCommon belongs to no configured target:
# the full build checks every file.
if(JASS_BUILD_TESTS AND JASS_GUI)
    find_program(JASS_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
    if(NOT JASS_PYTHON3)
        find_program(JASS_PYTHON3 python3 REQUIRED)
    endif()
    add_test(NAME layering
             COMMAND ${JASS_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/tests/check_layers.py
                     ${CMAKE_BINARY_DIR}/layers.txt ${CMAKE_CURRENT_SOURCE_DIR}
                     ${JASS_LAYER_FOLDERS})
    add_test(NAME layering_check_cases
             COMMAND ${JASS_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/tests/check_layers_test.py)
endif()
