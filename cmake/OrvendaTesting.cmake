# orvenda_add_test(NAME SOURCES files... LIBS targets... [TIMEOUT s] [RESOURCE_LOCK name]
#                  [NOT_UNDER_WINE cases...] [AS_USER_UNDER_WINE cases...] [OFFICE])
#
# Builds one GoogleTest executable and registers each of its cases with CTest.
# Every case runs headless: Qt on the offscreen platform, message boxes written to
# standard error and answered at once, no document viewer, a machine folder of
# its own inside the build tree, and a time limit. RESOURCE_LOCK keeps cases that
# share something outside their own folders (the Windows registry) from running at
# the same time. The Windows build's cases run under Wine (cmake/OrvendaWine.cmake),
# those driving windows (linking the test driver) one at a time;
# NOT_UNDER_WINE names cases Wine cannot stage (each says why where it is listed): they
# are registered disabled there, so every run lists them. AS_USER_UNDER_WINE names
# cases that need a standard user's rights (a folder the user may not write): Wine runs
# them as an unprivileged user, in a prefix of that user's (cmake/wine-run.sh).
# OFFICE: the cases drive one LibreOffice, which the first of them starts and the later
# ones attach to; they take turns, and the case OfficeProcess.End, run last as a fixture
# cleanup, ends the office.
#
# Test code is built for compile speed, the product's code it links keeps its flags:
# no optimisation, and the heavy headers precompiled once in two shared sets, googletest
# alone (orv_test_headers) and googletest with Qt Widgets and QtTest
# (orv_test_headers_qt), which a test listing Qt6::Test gets. A precompiled header
# serves only compilations with the same flags and macros, so every test is built
# position-independent as Qt wants, and QtTest comes without the macros naming each
# test's folder (QT_TESTCASE_SOURCEDIR and _BUILDDIR, for QTEST_MAIN and QFINDTESTDATA,
# which these programs do not use).
include(GoogleTest)
# Locales the tests generate for themselves (LOCPATH): ru_RU.UTF-8, as the users run the
# programs, whatever this machine has.
set(ORVENDA_TEST_LOCALES ${CMAKE_BINARY_DIR}/locale)
if(CMAKE_CROSSCOMPILING AND WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/OrvendaWine.cmake)
else()
    set(ORVENDA_TEST_PATH_PREFIX "")
endif()

set(ORVENDA_TEST_HEADERS
    <algorithm> <filesystem> <functional> <map> <memory> <optional> <set> <string>
    <string_view> <vector>
    <gtest/gtest.h>)
# With the form layer's Qt headers (ORVENDA_QT_HEADERS) and what the tests add.
set(ORVENDA_TEST_HEADERS_QT <QKeyEvent> <QScrollBar> <QTimer> <QTest>)

# Test code's flags, after the configuration's own.
function(orvenda_test_code target)
    if(NOT MSVC)
        target_compile_options(${target} PRIVATE -O0)
    endif()
    if(NOT WIN32)
        target_compile_options(${target} PRIVATE -fPIC)
    endif()
endfunction()

# The two sets of precompiled headers; called once, before the tests.
function(orvenda_add_test_headers)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/test_headers.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// The precompiled test headers' own unit.\n")

    add_library(orv_test_headers OBJECT ${source})
    target_link_libraries(orv_test_headers PRIVATE GTest::gtest)
    target_precompile_headers(orv_test_headers PRIVATE ${ORVENDA_TEST_HEADERS})
    orvenda_test_code(orv_test_headers)

    if(NOT ORVENDA_QT)
        return()
    endif()
    find_package(Qt6 REQUIRED COMPONENTS Test Widgets)
    add_library(orv_qt_test INTERFACE)
    target_link_libraries(orv_qt_test INTERFACE $<LINK_ONLY:Qt6::Test> Qt6::Core)
    target_include_directories(orv_qt_test SYSTEM INTERFACE
        $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(orv_qt_test INTERFACE QT_TESTLIB_LIB)

    add_library(orv_test_headers_qt OBJECT ${source})
    target_link_libraries(orv_test_headers_qt PRIVATE GTest::gtest orv_qt_test Qt6::Widgets)
    target_precompile_headers(orv_test_headers_qt PRIVATE
        ${ORVENDA_TEST_HEADERS} ${ORVENDA_QT_HEADERS} ${ORVENDA_TEST_HEADERS_QT})
    orvenda_test_code(orv_test_headers_qt)
endfunction()

function(orvenda_add_test name)
    cmake_parse_arguments(T "OFFICE" "TIMEOUT;RESOURCE_LOCK"
                          "SOURCES;LIBS;NOT_UNDER_WINE;AS_USER_UNDER_WINE" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    set(headers orv_test_headers)
    if("Qt6::Test" IN_LIST T_LIBS)
        list(TRANSFORM T_LIBS REPLACE "^Qt6::Test$" orv_qt_test)
        set(headers orv_test_headers_qt)
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} orv_test_support orv_test_main GTest::gtest)
    orvenda_test_code(${name})
    target_precompile_headers(${name} REUSE_FROM ${headers})
    set(machine ${CMAKE_CURRENT_BINARY_DIR}/${name}.machine)
    # The environment goes in as a launcher: gtest_discover_tests splits a list-valued
    # ENVIRONMENT property into separate properties, so only its first entry would stay.
    # (TEST_LAUNCHER is the name newer CMake versions use for it.)
    # The messages are English unless a case asks for a language (test::UserLanguage).
    set(launcher ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ORVENDA_MESSAGE_BOXES=stderr
                 ORVENDA_VIEWER= ORVENDA_MACHINE_DIR=${ORVENDA_TEST_PATH_PREFIX}${machine} ORVENDA_WORD_LOG=
                 LANGUAGE= LC_ALL= LC_MESSAGES=C.UTF-8)
    set(properties TIMEOUT ${T_TIMEOUT})
    if(T_RESOURCE_LOCK)
        list(APPEND properties RESOURCE_LOCK ${T_RESOURCE_LOCK})
    endif()
    if(ORVENDA_WINE)
        # The cases are read from the sources: listing them would start Wine at build time.
        list(JOIN T_AS_USER_UNDER_WINE "," as_user)
        list(APPEND launcher ${ORVENDA_WINE_ENV} "ORVENDA_WINE_AS_USER=${as_user}"
             ${ORVENDA_WINE_RUN})
        set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
        gtest_add_tests(TARGET ${name} TEST_LIST cases)
        set_tests_properties(${cases} PROPERTIES ${properties} FIXTURES_REQUIRED wine)
        # Windows under Wine share one desktop: two window tests at once take the active
        # window and the focus from each other.
        if("orv_ui_driver" IN_LIST T_LIBS)
            set_property(TEST ${cases} APPEND PROPERTY RESOURCE_LOCK wine_desktop)
        endif()
        if(T_NOT_UNDER_WINE)
            set_tests_properties(${T_NOT_UNDER_WINE} PROPERTIES DISABLED TRUE)
        endif()
        if(T_AS_USER_UNDER_WINE)
            set_tests_properties(${T_AS_USER_UNDER_WINE} PROPERTIES FIXTURES_REQUIRED "wine;wine_user")
        endif()
        return()
    endif()
    set_target_properties(${name} PROPERTIES
        CROSSCOMPILING_EMULATOR "${launcher}"
        TEST_LAUNCHER "${launcher}")
    if(T_OFFICE)
        set(office ${name}_office)
        gtest_discover_tests(${name}
            DISCOVERY_TIMEOUT 60
            TEST_FILTER -OfficeProcess.*
            PROPERTIES ${properties} FIXTURES_REQUIRED ${office} RESOURCE_LOCK ${office})
        add_test(NAME ${name}.OfficeProcess.End
            COMMAND ${launcher} $<TARGET_FILE:${name}> --gtest_filter=OfficeProcess.End)
        set_tests_properties(${name}.OfficeProcess.End PROPERTIES
            FIXTURES_CLEANUP ${office} RESOURCE_LOCK ${office} TIMEOUT 60)
        return()
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ${properties})
endfunction()

# orvenda_test_starts(TEST PROGRAMS...): the test starts these programs (or build tools),
# so they are linked before it; its sources compile without waiting for them.
function(orvenda_test_starts test)
    foreach(program ${ARGN})
        set_property(TARGET ${test} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:${program}>)
    endforeach()
endfunction()

# orvenda_viewer_recorder_for(TEST): the test may show documents through the recording
# viewer, whose path it gets as ORVENDA_VIEWER_RECORDER.
function(orvenda_viewer_recorder_for test)
    target_compile_definitions(${test} PRIVATE
        ORVENDA_VIEWER_RECORDER="${ORVENDA_TEST_PATH_PREFIX}$<TARGET_FILE:orv_viewer_recorder>")
    orvenda_test_starts(${test} orv_viewer_recorder)
endfunction()
