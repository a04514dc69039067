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
    JassCommon/TextTable.cpp
    JassCommon/TextKeys.cpp
    JassCommon/TextProvider.cpp)
target_include_directories(jass_resources PUBLIC
    ${CMAKE_CURRENT_SOURCE_DIR}/JassClient ${CMAKE_CURRENT_SOURCE_DIR}/JassCommon)
target_link_libraries(jass_resources PUBLIC jass_engine jass_player jass_wx_core)
