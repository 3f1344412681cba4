# orvenda_add_test(NAME SOURCES files... LIBS targets... [TIMEOUT s] [RESOURCE_LOCK name]
#                  [NOT_UNDER_WINE cases...])
#
# Builds one GoogleTest executable and registers each of its cases with CTest.
# Every case runs headless: Qt on the offscreen platform, message boxes written to
# standard error and answered at once, no document viewer, a machine folder of
# its own inside the build tree, and a time limit. RESOURCE_LOCK keeps cases that
# share something outside their own folders (the Windows registry) from running at
# the same time. The Windows build's cases run under Wine (cmake/OrvendaWine.cmake);
# NOT_UNDER_WINE names cases Wine cannot stage (each says why where it is listed): they
# are registered disabled there, so every run lists them.
include(GoogleTest)
if(CMAKE_CROSSCOMPILING AND WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/OrvendaWine.cmake)
else()
    set(ORVENDA_TEST_PATH_PREFIX "")
endif()

function(orvenda_add_test name)
    cmake_parse_arguments(T "" "TIMEOUT;RESOURCE_LOCK" "SOURCES;LIBS;NOT_UNDER_WINE" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} orv_test_support GTest::gtest GTest::gmock GTest::gtest_main)
    set(machine ${CMAKE_CURRENT_BINARY_DIR}/${name}.machine)
    # The environment goes in as a launcher: gtest_discover_tests splits a list-valued
    # ENVIRONMENT property into separate properties, so only its first entry would stay.
    # (TEST_LAUNCHER is the name newer CMake versions use for it.)
    set(launcher ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ORVENDA_MESSAGE_BOXES=stderr
                 ORVENDA_VIEWER= ORVENDA_MACHINE_DIR=${ORVENDA_TEST_PATH_PREFIX}${machine} ORVENDA_WORD_LOG=)
    set(properties TIMEOUT ${T_TIMEOUT})
    if(T_RESOURCE_LOCK)
        list(APPEND properties RESOURCE_LOCK ${T_RESOURCE_LOCK})
    endif()
    if(ORVENDA_WINE)
        # The cases are read from the sources: listing them would start Wine at build time.
        list(APPEND launcher ${ORVENDA_WINE_ENV} ${ORVENDA_WINE})
        set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
        gtest_add_tests(TARGET ${name} TEST_LIST cases)
        set_tests_properties(${cases} PROPERTIES ${properties} FIXTURES_REQUIRED wine)
        if(T_NOT_UNDER_WINE)
            set_tests_properties(${T_NOT_UNDER_WINE} PROPERTIES DISABLED TRUE)
        endif()
        return()
    endif()
    set_target_properties(${name} PROPERTIES
        CROSSCOMPILING_EMULATOR "${launcher}"
        TEST_LAUNCHER "${launcher}")
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ${properties})
endfunction()
