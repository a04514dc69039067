# Sound: the word tables of the announcements, the WAV reader, the sinks
# (ALSA, null), the playback thread and the sound player (plain C++ with ALSA;
# only getInstance reads JassResources).
find_package(ALSA REQUIRED)
find_package(Threads REQUIRED)

# The sample names alone, for the voice generator's name list.
add_library(jass_soundwords STATIC JassClient/SoundWords.cpp)
target_include_directories(jass_soundwords PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/JassClient)
target_link_libraries(jass_soundwords PUBLIC jass_engine)

# Profiles, pictures, portraits and the noise choice of JassResources.
target_sources(jass_resources PRIVATE
    JassClient/JassResourcesPictures.cpp
    JassClient/JassResourcesSound.cpp)
target_link_libraries(jass_resources PUBLIC jass_soundwords jass_picture_header)

# getInstance builds the program's player over JassResources and the system's sink.
add_library(jass_sound STATIC
    JassClient/WavReader.cpp
    JassClient/AlsaSoundSink.cpp
    JassClient/PlayThread.cpp
    JassClient/SoundPlayer.cpp
    JassClient/SoundPlayerInstance.cpp)
target_link_libraries(jass_sound PUBLIC jass_soundwords jass_resources jass_engine ALSA::ALSA
                                        Threads::Threads)

jass_add_test(test_wavreader jass_sound)
jass_add_test(test_playthread jass_sound)
jass_add_test(test_soundplayer jass_sound)

# The program's six voices and its noises, generated into the resource folder
# once per build tree: espeak-ng speaks the phrase table, sox trims and
# normalises; the noises are synthesised by sox. The generator keeps a voice
# whose inputs did not change.
find_program(JASS_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT JASS_PYTHON3)
    find_program(JASS_PYTHON3 python3 REQUIRED)
endif()
find_program(JASS_ESPEAK espeak-ng REQUIRED)
find_program(JASS_SOX sox REQUIRED)
cmake_host_system_information(RESULT _jass_cores QUERY NUMBER_OF_LOGICAL_CORES)
set(JASS_VOICE_JOBS ${_jass_cores} CACHE STRING "Parallel workers of the voice generator")

add_executable(jass_sample_names tools/sample_names.cpp)
target_link_libraries(jass_sample_names PRIVATE jass_soundwords)

set(_jass_voice_work ${CMAKE_BINARY_DIR}/voices)
set(JASS_SAMPLE_NAMES ${_jass_voice_work}/sample_names.txt)
add_custom_command(
    OUTPUT ${JASS_SAMPLE_NAMES}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_jass_voice_work}
    COMMAND jass_sample_names ${JASS_SAMPLE_NAMES}
    DEPENDS jass_sample_names
    COMMENT "Listing the voice sample names"
    VERBATIM)
add_custom_command(
    OUTPUT ${_jass_voice_work}/voices.stamp
    COMMAND ${JASS_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/tools/gen_voices.py
            --voices ${CMAKE_CURRENT_SOURCE_DIR}/resources/voices.txt
            --phrases ${CMAKE_CURRENT_SOURCE_DIR}/resources/phrases.txt
            --names ${JASS_SAMPLE_NAMES}
            --out ${JASS_RSRC_DIR}/audio
            --jobs ${JASS_VOICE_JOBS}
            --stamp ${_jass_voice_work}/voices.stamp
            --state ${_jass_voice_work}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tools/gen_voices.py
            ${CMAKE_CURRENT_SOURCE_DIR}/resources/voices.txt
            ${CMAKE_CURRENT_SOURCE_DIR}/resources/phrases.txt
            ${JASS_SAMPLE_NAMES}
    COMMENT "Generating the voices and noises"
    VERBATIM)
add_custom_target(jass_voices ALL DEPENDS ${_jass_voice_work}/voices.stamp)
if(TARGET jass_rsrc)
    add_dependencies(jass_rsrc jass_voices)
endif()

# Every sample of every voice, the profiles with their portraits, the noises.
jass_add_test(test_voices jass_sound jass_resources)
if(TARGET test_voices)
    target_compile_definitions(test_voices PRIVATE JASS_RSRC_DIR="${JASS_RSRC_DIR}")
    add_dependencies(test_voices jass_voices)
endif()

# Speaks an announcement or a sample through the real sink, for a check by ear.
add_executable(jass_say tools/jass_say.cpp)
target_link_libraries(jass_say PRIVATE jass_sound)
target_compile_definitions(jass_say PRIVATE JASS_RSRC_DIR="${JASS_RSRC_DIR}")

# Profiles, portraits and the own picture at start (no display); drawing the name (display).
jass_add_test(test_profiles jass_resources)
if(JASS_BUILD_TESTS)
    add_executable(test_ownpicture tests/test_ownpicture.cpp)
    target_link_libraries(test_ownpicture PRIVATE jass_resources GTest::gtest GTest::gtest_main)
    target_include_directories(test_ownpicture PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests/support)
    gtest_discover_tests(test_ownpicture DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)
endif()
