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
# g++ 12 warns falsely about the allocation of Asio coroutine frames.
target_compile_options(jass_server_front PRIVATE -Wno-mismatched-new-delete)

add_executable(jass_server JassServer/ServerMain.cpp)
target_link_libraries(jass_server PRIVATE jass_server_front)

# A program that starts the server program (tests/support/ServerProcess.h).
function(jass_starts_server target)
    if(TARGET ${target})
        add_dependencies(${target} jass_server)
        target_compile_definitions(${target} PRIVATE JASS_SERVER_PATH="$<TARGET_FILE:jass_server>")
    endif()
endfunction()

jass_add_test(test_gameservice jass_server_core)
jass_add_test(test_serverbinary jass_server_front)
jass_starts_server(test_serverbinary)
jass_add_test(test_serverfuzz jass_server_core)
jass_starts_server(test_serverfuzz)

# Load on the server program over loopback; prints figures, never a test.
if(JASS_BUILD_BENCH)
    add_executable(bench_server_load bench/bench_server_load.cpp)
    target_link_libraries(bench_server_load PRIVATE jass_net)
    target_include_directories(bench_server_load PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests/support)
    jass_starts_server(bench_server_load)
endif()
