# Resources, settings and texts: JassResources (folders, resource archive, settings store,
# voice profiles, pictures) and the text lookup.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base)
# wx base and core for the targets that link them (CMake 3.25 has no imported wx target).
add_library(jass_wx_core INTERFACE)
target_include_directories(jass_wx_core SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(jass_wx_core INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(jass_wx_core INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(jass_wx_core INTERFACE ${wxWidgets_LIBRARIES})

add_library(jass_resources STATIC
    JassClient/JassResources.cpp
    JassClient/JassResourcesSettings.cpp
    JassClient/JassResourcesProfiles.cpp
    JassCommon/TextTable.h
    JassCommon/TextTable.cpp
    JassCommon/TextKeys.h
    JassCommon/TextKeys.cpp
    JassCommon/TextProvider.h
    JassCommon/TextProvider.cpp)
list(APPEND JASS_LAYERS jass_resources)
target_include_directories(jass_resources PUBLIC
    ${CMAKE_CURRENT_SOURCE_DIR}/JassClient ${CMAKE_CURRENT_SOURCE_DIR}/JassCommon)
target_link_libraries(jass_resources PUBLIC jass_engine jass_schieber_ai jass_wx_core)

# The resource folder: resources/rsrc copied into ${JASS_RSRC_DIR}, german.txt made from german.utf
# in ISO-8859-1. Other generators write into the same folder and hook in with
# add_dependencies(jass_rsrc ...); nothing here deletes what they write.
set(JASS_RSRC_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/resources/rsrc)
file(GLOB_RECURSE JASS_RSRC_FILES CONFIGURE_DEPENDS RELATIVE ${JASS_RSRC_SOURCE} ${JASS_RSRC_SOURCE}/*)
set(JASS_RSRC_OUTPUTS)
foreach(file IN LISTS JASS_RSRC_FILES)
    add_custom_command(OUTPUT ${JASS_RSRC_DIR}/${file}
        COMMAND ${CMAKE_COMMAND} -E copy ${JASS_RSRC_SOURCE}/${file} ${JASS_RSRC_DIR}/${file}
        DEPENDS ${JASS_RSRC_SOURCE}/${file}
        COMMENT "Resource ${file}" VERBATIM)
    list(APPEND JASS_RSRC_OUTPUTS ${JASS_RSRC_DIR}/${file})
endforeach()
find_program(JASS_ICONV iconv REQUIRED)
add_custom_command(OUTPUT ${JASS_RSRC_DIR}/texts/german.txt
    COMMAND ${CMAKE_COMMAND} -E make_directory ${JASS_RSRC_DIR}/texts
    COMMAND ${JASS_ICONV} -f UTF-8 -t ISO-8859-1 -o ${JASS_RSRC_DIR}/texts/german.txt
            ${JASS_RSRC_SOURCE}/texts/german.utf
    DEPENDS ${JASS_RSRC_SOURCE}/texts/german.utf
    COMMENT "Text table german.txt (ISO-8859-1)" VERBATIM)
list(APPEND JASS_RSRC_OUTPUTS ${JASS_RSRC_DIR}/texts/german.txt)
add_custom_target(jass_rsrc ALL DEPENDS ${JASS_RSRC_OUTPUTS})

install(TARGETS jass RUNTIME DESTINATION bin)
install(DIRECTORY ${JASS_RSRC_DIR}/ DESTINATION share/jass/rsrc)

# Tests: the text tables and their parser on wx base; resources and settings on fixture folders.
jass_add_test(test_texts jass_resources)
target_compile_definitions(test_texts PRIVATE
    JASS_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}" JASS_RSRC_SOURCE="${JASS_RSRC_SOURCE}"
    JASS_RSRC_DIR="${JASS_RSRC_DIR}")
add_dependencies(test_texts jass_rsrc)
jass_add_test(test_resources jass_resources)
jass_add_test(test_settings jass_resources)
