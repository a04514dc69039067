# The game server: its service and table store, the network front and the
# program. Standard C++ and standalone Asio on the protocol library.
add_library(jass_server_core STATIC
    JassServer/GameService.cpp
    JassServer/MemoryTableStore.cpp
)
target_include_directories(jass_server_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/JassServer)
target_link_libraries(jass_server_core PUBLIC jass_net)

add_library(jass_server_front STATIC JassServer/NetworkFront.cpp)
target_link_libraries(jass_server_front PUBLIC jass_server_core)

add_executable(jass_server JassServer/ServerMain.cpp)
target_link_libraries(jass_server PRIVATE jass_server_front)
# g++ 12 warns falsely about the allocation of Asio coroutine frames.
target_compile_options(jass_server_front PRIVATE -Wno-mismatched-new-delete)

jass_add_test(test_gameservice jass_server_core)
jass_add_test(test_serverbinary jass_net)
if(TARGET test_serverbinary)
    add_dependencies(test_serverbinary jass_server)
    target_compile_definitions(test_serverbinary PRIVATE JASS_SERVER_PATH="$<TARGET_FILE:jass_server>")
endif()
jass_add_test(test_serverfuzz jass_server_core)
if(TARGET test_serverfuzz)
    add_dependencies(test_serverfuzz jass_server)
    target_compile_definitions(test_serverfuzz PRIVATE JASS_SERVER_PATH="$<TARGET_FILE:jass_server>")
endif()

# Load on the server program over loopback; prints figures, never a test.
if(JASS_BUILD_BENCH)
    add_executable(bench_server_load bench/bench_server_load.cpp)
    target_link_libraries(bench_server_load PRIVATE jass_net)
    target_include_directories(bench_server_load PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests/support)
    add_dependencies(bench_server_load jass_server)
    target_compile_definitions(bench_server_load PRIVATE JASS_SERVER_PATH="$<TARGET_FILE:jass_server>")
endif()
