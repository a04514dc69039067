add_library(jass_base STATIC
    JassCommon/JassAssert.cpp
)
target_include_directories(jass_base PUBLIC ${JASS_ENGINE_DIRS})
