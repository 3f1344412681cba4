# The Windows build's libraries: zlib from the mingw-w64 zlib package; libzip (for the
# tests only), pugixml and googletest built once by windows-deps.sh into the build folder
# (libzip and pugixml from their Debian source packages). A later configure finds them
# built.
set(ORVENDA_DEPS_DIR ${CMAKE_BINARY_DIR}/deps)
if(NOT EXISTS ${ORVENDA_DEPS_DIR}/prefix/.complete)
    message(STATUS "Building libzip, pugixml and googletest for ${CMAKE_SYSTEM_NAME} (once)")
    execute_process(
        COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/windows-deps.sh ${ORVENDA_DEPS_DIR}
                ${CMAKE_TOOLCHAIN_FILE} ${CMAKE_CXX_COMPILER_LAUNCHER}
        RESULT_VARIABLE deps_result)
    if(NOT deps_result EQUAL 0)
        message(FATAL_ERROR "Building the Windows libraries failed; see ${ORVENDA_DEPS_DIR}")
    endif()
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${ORVENDA_DEPS_DIR}/prefix)

find_package(ZLIB REQUIRED)
find_package(libzip CONFIG REQUIRED)
# The name the tree links libzip by on Linux, where pkg-config finds it.
add_library(PkgConfig::LIBZIP INTERFACE IMPORTED)
target_link_libraries(PkgConfig::LIBZIP INTERFACE libzip::zip ZLIB::ZLIB)
