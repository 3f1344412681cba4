# orvenda_add_program(TARGET FOLDER [CONSOLE] SOURCES files... LIBS targets...)
#
# Builds a program into its program folder inside the build tree
# (${ORVENDA_STAGE_DIR}/FOLDER), where the installation data lies beside it just as
# in an installed tree, with the windows' font configuration (fonts.conf, see
# platform/ui/private_fonts.h). Installs the program to lib/orvenda/FOLDER as a target,
# so that an install with stripping (the package) strips it, and the rest of the folder
# beside it once every program is known (a folder may hold more than one). CONSOLE: a
# command-line program, not a windowed one.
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
    install(TARGETS ${target} RUNTIME DESTINATION ${ORVENDA_INSTALL_LIBDIR}/${folder})
    get_property(folders GLOBAL PROPERTY ORVENDA_PROGRAM_FOLDERS)
    if(NOT folders)
        cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL orvenda_install_program_folders)
    endif()
    if(NOT folder IN_LIST folders)
        set_property(GLOBAL APPEND PROPERTY ORVENDA_PROGRAM_FOLDERS ${folder})
    endif()
    set_property(GLOBAL APPEND PROPERTY ORVENDA_PROGRAMS_IN_${folder} ${target})
endfunction()

# The data in each program folder, without its programs (installed as targets).
function(orvenda_install_program_folders)
    get_property(folders GLOBAL PROPERTY ORVENDA_PROGRAM_FOLDERS)
    foreach(folder ${folders})
        get_property(programs GLOBAL PROPERTY ORVENDA_PROGRAMS_IN_${folder})
        list(JOIN programs "|" names)
        install(DIRECTORY ${ORVENDA_STAGE_DIR}/${folder}/
            DESTINATION ${ORVENDA_INSTALL_LIBDIR}/${folder}
            USE_SOURCE_PERMISSIONS
            REGEX "/(${names})(\\.exe)?$" EXCLUDE)
    endforeach()
    # The distribution package lays the data out anew once it is installed.
    if(COMMAND orvenda_install_package_layout)
        orvenda_install_package_layout()
    endif()
endfunction()

# orvenda_qt_code(TARGET): the target's sources reuse one precompiled set of the Qt
# headers the form layer's Qt backend uses (orv_qt_headers, built with the product's
# flags), instead of each parsing them again. For the Qt backend: a precompiled header
# serves only compilations with the same macros and flags, which linking Qt6::Widgets
# gives. Nothing where the form layer is not Qt.
set(ORVENDA_QT_HEADERS
    <functional> <memory> <string> <vector>
    <QAbstractScrollArea> <QAbstractSpinBox> <QAction> <QApplication> <QIcon> <QImage>
    <QLineEdit> <QMenu> <QMouseEvent> <QPainter> <QPointer> <QPushButton> <QStyle>
    <QToolButton> <QWidget>)

function(orvenda_qt_code target)
    if(NOT TARGET Qt6::Widgets)
        return()
    endif()
    if(NOT TARGET orv_qt_headers)
        set(source ${CMAKE_BINARY_DIR}/qt_headers.cpp)
        file(CONFIGURE OUTPUT ${source} CONTENT "// The precompiled Qt headers' own unit.\n")
        add_library(orv_qt_headers OBJECT ${source})
        target_link_libraries(orv_qt_headers PRIVATE Qt6::Widgets)
        target_precompile_headers(orv_qt_headers PRIVATE ${ORVENDA_QT_HEADERS})
    endif()
    target_precompile_headers(${target} REUSE_FROM orv_qt_headers)
endfunction()

# orvenda_program_icon(TARGET PROGRAM): the Windows program's icon resource, drawn by
# resources/pictures (PROGRAM: generator, table_editor or roster_editor). Nothing
# elsewhere: desktop entries name the icons there.
function(orvenda_program_icon target program)
    if(NOT WIN32 OR NOT ORVENDA_ICONS_DIR)
        return()
    endif()
    set(rc ${ORVENDA_ICONS_DIR}/icon_${program}.rc)
    target_sources(${target} PRIVATE ${rc})
    set_source_files_properties(${rc} PROPERTIES
        OBJECT_DEPENDS ${ORVENDA_ICONS_DIR}/icon_${program}.ico)
    add_dependencies(${target} orv_icon_${program})
endfunction()
