add_library(jass_base STATIC
    JassCommon/JassAssert.cpp
    JassCommon/NumberText.cpp
    JassCommon/RandomGenerator.cpp
    JassCommon/TextFileReader.cpp
    JassCommon/TextFileWriter.cpp
)
target_include_directories(jass_base PUBLIC ${JASS_ENGINE_DIRS})

jass_add_test(test_assert jass_base)
jass_add_test(test_random jass_base)
jass_add_test(test_textfile jass_base)
