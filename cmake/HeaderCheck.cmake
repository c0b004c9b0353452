# OT_CHECK_HEADERS: every header of ours compiled alone, as the only include of a file of its own,
# without the precompiled header (ot_header_check). The precompiled header puts GLM and the common
# standard headers in front of every file, which would hide a header that forgets one of its own
# includes; the CI build (.ci/run) turns this on with OT_PCH off.
if(NOT OT_CHECK_HEADERS)
    return()
endif()

set(OT_HEADER_CHECK_DIR ${PROJECT_BINARY_DIR}/header_check)
set(folders platform game app tools fuzz)
if(OT_BUILD_TESTS)
    list(APPEND folders tests)
endif()
if(OT_BUILD_BENCH)
    list(APPEND folders bench)
endif()
set(OT_HEADER_CHECK_SOURCES)
foreach(folder IN LISTS folders)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    foreach(header IN LISTS headers)
        set(source ${OT_HEADER_CHECK_DIR}/${header}.cpp)
        file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${PROJECT_SOURCE_DIR}/${header}\"\n" @ONLY)
        list(APPEND OT_HEADER_CHECK_SOURCES ${source})
    endforeach()
endforeach()

add_library(ot_header_check OBJECT ${OT_HEADER_CHECK_SOURCES})
set_target_properties(ot_header_check PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)
# Everything a header of ours may be built against: the engine and the game, and in tests/ and
# bench/ the libraries they check against.
target_link_libraries(ot_header_check PRIVATE ot_options ot_platform ot_stb ot_recast PkgConfig::OT_BULLET)
if(TARGET ot_game)
    target_link_libraries(ot_header_check PRIVATE ot_game)
endif()
if(OT_BUILD_TESTS)
    target_link_libraries(ot_header_check PRIVATE ot_test_support GTest::gtest GTest::gmock)
    # The helpers of the executable's tests name the built game through tests_app's definitions.
    if(TARGET tests_app)
        target_compile_definitions(ot_header_check PRIVATE $<TARGET_PROPERTY:tests_app,COMPILE_DEFINITIONS>)
    endif()
endif()
if(OT_BUILD_BENCH)
    target_link_libraries(ot_header_check PRIVATE benchmark::benchmark)
    target_include_directories(ot_header_check PRIVATE ${PROJECT_SOURCE_DIR}/bench)
endif()
