# The tools the build runs (roster unit converter, table converter, templates packer,
# picture drawer, and the writers of the documents the COM server's tests take for
# reference) must run on this machine when cross-building. They are built by a
# native build of this same tree in host/ (tests off, every configure of it kept) and
# imported here under their own names, so the rules that run them stay as they are.
include(ExternalProject)

set(ORVENDA_HOST_DIR ${CMAKE_BINARY_DIR}/host)
set(host_tools
    text_fam_convert:tools
    zadan3_convert:tools
    pack_docx:tools
    draw_picture:tools
    reference_assignments:tests/reference
    reference_print_out:tests/reference)

set(host_names "")
set(host_files "")
foreach(entry ${host_tools})
    string(REPLACE ":" ";" entry ${entry})
    list(GET entry 0 name)
    list(GET entry 1 folder)
    set(file ${ORVENDA_HOST_DIR}/${folder}/${name})
    add_executable(${name} IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${file})
    list(APPEND host_names ${name})
    list(APPEND host_files ${file})
endforeach()

ExternalProject_Add(orv_host_tools
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${ORVENDA_HOST_DIR}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DORVENDA_TESTS=OFF -DORVENDA_QT=ON
               -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${host_names}
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${host_files}
    INSTALL_COMMAND ""
    USES_TERMINAL_BUILD ON)
