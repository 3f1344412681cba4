# orvenda_add_test(NAME SOURCES files... LIBS targets...)
#
# Builds one GoogleTest executable and registers each of its cases with CTest.
# Every case runs headless: Qt on the offscreen platform, message boxes written to
# standard error and answered at once, no document viewer, a machine folder of
# its own inside the build tree, and a time limit.
include(GoogleTest)

function(orvenda_add_test name)
    cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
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
                 ORVENDA_VIEWER= ORVENDA_MACHINE_DIR=${machine} ORVENDA_WORD_LOG=)
    set_target_properties(${name} PROPERTIES
        CROSSCOMPILING_EMULATOR "${launcher}"
        TEST_LAUNCHER "${launcher}")
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT ${T_TIMEOUT})
endfunction()
