# Running the Windows build's tests under Wine, on this machine.
#
# Every test runs through `wine` (the targets' CROSSCOMPILING_EMULATOR) in a private
# prefix inside the build folder, with a privately generated ru_RU.UTF-8 locale so the
# ANSI code page is 1251 as on a Russian Windows. The interface language follows the
# messages' locale (LC_MESSAGES): English in "C" (Wine reads "C.UTF-8" as the system's
# locale), unless a case starts a program in Russian (test::UserLanguage). The prefix is
# made afresh by the fixture test wine_prefix_setup, which also starts one persistent
# wineserver and COM's service for the whole run (cmake/wine-prefix.sh);
# wine_prefix_cleanup ends them.
find_program(ORVENDA_WINE wine REQUIRED)
set(ORVENDA_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine)
# Where cases that need a standard user's rights run (cmake/wine-run.sh).
set(ORVENDA_WINE_USER ${CMAKE_BINARY_DIR}/wine-user)
set(ORVENDA_WINE_RUN sh ${CMAKE_SOURCE_DIR}/cmake/wine-run.sh)
set(ORVENDA_WINE_LOCALES ${CMAKE_BINARY_DIR}/locale)
set(ORVENDA_WINE_ENV
    --unset=DISPLAY --unset=WAYLAND_DISPLAY
    WINEPREFIX=${ORVENDA_WINE_PREFIX} WINEARCH=win64 WINEDEBUG=-all
    WINEDLLOVERRIDES=mscoree,mshtml=
    LOCPATH=${ORVENDA_WINE_LOCALES} LANG=ru_RU.UTF-8 LC_ALL= LC_MESSAGES=C
    ORVENDA_TEST_TEMP=Z:${CMAKE_BINARY_DIR}/test-temp
    ORVENDA_WINE_USER_PREFIX=${ORVENDA_WINE_USER} ORVENDA_WINE_USER_TEMP=${ORVENDA_WINE_USER}-temp)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-temp)

# Unix paths the tests are given at build time, as the Windows programs see them
# (Wine's drive Z: is the Unix root).
set(ORVENDA_TEST_PATH_PREFIX "Z:")

# The fixture every Windows test requires.
function(orvenda_add_wine_fixture)
    set(script ${CMAKE_SOURCE_DIR}/cmake/wine-prefix.sh)
    add_test(NAME wine_prefix_setup
        COMMAND ${CMAKE_COMMAND} -E env ${ORVENDA_WINE_ENV}
                sh ${script} setup ${ORVENDA_WINE_PREFIX} ${ORVENDA_WINE_LOCALES})
    add_test(NAME wine_prefix_cleanup
        COMMAND ${CMAKE_COMMAND} -E env ${ORVENDA_WINE_ENV}
                sh ${script} cleanup ${ORVENDA_WINE_PREFIX})
    set_tests_properties(wine_prefix_setup PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
    set_tests_properties(wine_prefix_cleanup PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60)
    # The standard user's prefix, for the cases that need its rights; after the first,
    # whose locale it uses.
    add_test(NAME wine_user_prefix_setup
        COMMAND ${CMAKE_COMMAND} -E env ${ORVENDA_WINE_ENV}
                sh ${script} user-setup ${ORVENDA_WINE_USER} ${ORVENDA_WINE_LOCALES})
    add_test(NAME wine_user_prefix_cleanup
        COMMAND ${CMAKE_COMMAND} -E env ${ORVENDA_WINE_ENV}
                sh ${script} user-cleanup ${ORVENDA_WINE_USER})
    set_tests_properties(wine_user_prefix_setup PROPERTIES
        FIXTURES_SETUP wine_user FIXTURES_REQUIRED wine TIMEOUT 300)
    set_tests_properties(wine_user_prefix_cleanup PROPERTIES FIXTURES_CLEANUP wine_user TIMEOUT 60)
endfunction()

# orvenda_run_under_wine(TARGET TESTS...): tests added with add_test that run TARGET get
# Wine as their launcher, in the test prefix.
function(orvenda_run_under_wine target)
    set_target_properties(${target} PROPERTIES
        CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${ORVENDA_WINE_ENV};${ORVENDA_WINE}")
    set_tests_properties(${ARGN} PROPERTIES FIXTURES_REQUIRED wine)
endfunction()
