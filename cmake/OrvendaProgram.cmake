# orvenda_add_program(TARGET FOLDER [CONSOLE] SOURCES files... LIBS targets...)
#
# Builds a program into its program folder inside the build tree
# (${ORVENDA_STAGE_DIR}/FOLDER), where the installation data lies beside it just as
# in an installed tree, with the windows' font configuration (fonts.conf, see
# platform/ui/private_fonts.h), and installs that folder to lib/orvenda/FOLDER (once,
# however many programs share it). CONSOLE: a command-line program, not a windowed one.
function(orvenda_add_program target folder)
    cmake_parse_arguments(P "CONSOLE" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${target} ${P_SOURCES})
    target_link_libraries(${target} PRIVATE ${P_LIBS})
    if(P_CONSOLE)
        set(windowed OFF)
    else()
        set(windowed ON)
    endif()
    set_target_properties(${target} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${ORVENDA_STAGE_DIR}/${folder}
        WIN32_EXECUTABLE ${windowed})
    if(ORVENDA_FONTS_CONF)
        file(COPY ${ORVENDA_FONTS_CONF} DESTINATION ${ORVENDA_STAGE_DIR}/${folder})
    endif()
    get_property(installed GLOBAL PROPERTY ORVENDA_INSTALLED_FOLDERS)
    if(NOT folder IN_LIST installed)
        set_property(GLOBAL APPEND PROPERTY ORVENDA_INSTALLED_FOLDERS ${folder})
        install(DIRECTORY ${ORVENDA_STAGE_DIR}/${folder}/
            DESTINATION ${ORVENDA_INSTALL_LIBDIR}/${folder}
            USE_SOURCE_PERMISSIONS)
    endif()
endfunction()
