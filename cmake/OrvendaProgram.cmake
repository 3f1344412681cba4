# orvenda_add_program(TARGET FOLDER SOURCES files... LIBS targets...)
#
# Builds a program into its program folder inside the build tree
# (${ORVENDA_STAGE_DIR}/FOLDER), where the installation data lies beside it just as
# in an installed tree, and installs that folder to lib/orvenda/FOLDER. The program
# itself goes in as a target, so that an install with stripping (the package) strips it.
function(orvenda_add_program target folder)
    cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${target} ${P_SOURCES})
    target_link_libraries(${target} PRIVATE ${P_LIBS})
    set_target_properties(${target} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${ORVENDA_STAGE_DIR}/${folder}
        WIN32_EXECUTABLE ON)
    install(TARGETS ${target} RUNTIME DESTINATION ${ORVENDA_INSTALL_LIBDIR}/${folder})
    install(DIRECTORY ${ORVENDA_STAGE_DIR}/${folder}/
        DESTINATION ${ORVENDA_INSTALL_LIBDIR}/${folder}
        USE_SOURCE_PERMISSIONS
        REGEX "/${target}(\\.exe)?$" EXCLUDE)
endfunction()
