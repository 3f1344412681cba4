# The Debian package (`make package`, or `cpack` in the build folder): everything
# `cmake --install` lays out, under /usr. Its dependencies on libraries come from the
# programs themselves (dpkg-shlibdeps); what they load or start at run time is named here.
# The Windows build makes an installer instead (cmake/OrvendaInstaller.cmake).
set(ORVENDA_PACKAGE_NAME orvenda)
# The LibreOffice the plugin (platform/automation/uno) is built for and drives.
set(ORVENDA_OFFICE_DIR /usr/lib/libreoffice CACHE PATH "The LibreOffice installation the plugin drives")
# The Debian revision counts the package's own changes within one version of the suite;
# each has its entry in installation/package/changelog.in.
set(CPACK_DEBIAN_PACKAGE_RELEASE 2)
set(ORVENDA_DEBIAN_VERSION ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
set(ORVENDA_PACKAGE_MAINTAINER "Orvenda maintainers <orvenda@example.org>"
    CACHE STRING "The package's maintainer, \"Name <address>\"")

set(CPACK_PACKAGE_NAME ${ORVENDA_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${ORVENDA_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "coursework assignment suite of a teaching department")
set(CPACK_PACKAGE_DESCRIPTION
    "Three small desktop programs with which a department issues individual\n"
    "coursework assignments to cadets: the assignment generator makes a cadet's\n"
    "assignment document and his group's common one from the assignment table, the\n"
    "table editor edits the thirty variants of that table, and the roster editor\n"
    "edits the group names and the cadets of each group. The documents are .docx\n"
    "files, which LibreOffice and Word open.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_STRIP_FILES ON)

if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/OrvendaInstaller.cmake)
    include(CPack)
    return()
endif()

# Two packages: the suite, and the LibreOffice plugin (orvenda-libreoffice), which alone
# depends on the office; whatever is installed without a component of its own is the
# suite's.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME main)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL main)
if(EXISTS ${ORVENDA_OFFICE_DIR}/sdk/bin/cppumaker)  # the plugin is built
    list(APPEND CPACK_COMPONENTS_ALL libreoffice)
endif()
set(CPACK_DEBIAN_MAIN_PACKAGE_NAME ${ORVENDA_PACKAGE_NAME})
set(CPACK_DEBIAN_LIBREOFFICE_PACKAGE_NAME ${ORVENDA_PACKAGE_NAME}-libreoffice)
set(CPACK_DEBIAN_LIBREOFFICE_PACKAGE_DEPENDS
    "${ORVENDA_PACKAGE_NAME} (= ${ORVENDA_DEBIAN_VERSION}), libreoffice-writer, ure")
# The first line of each, the summary, is the suite's.
set(CPACK_DEBIAN_LIBREOFFICE_DESCRIPTION
    "With this package the assignment generator and the table editor make their\n"
    "documents in the user's LibreOffice Writer, driven through UNO as they drive\n"
    "Word on Windows: the documents open there, stay open and can be edited,\n"
    "printed and saved. Without it the programs use their built-in word processor.")
string(JOIN "" CPACK_DEBIAN_LIBREOFFICE_DESCRIPTION ${CPACK_DEBIAN_LIBREOFFICE_DESCRIPTION})
set(CPACK_DEBIAN_MAIN_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})

# Installed under /usr (the package), the data beside the programs moves to where the
# distribution keeps it: the architecture-independent files to /usr/share/orvenda, the
# department's own (the templates, the emblem, the splash texts) to /etc/orvenda as
# configuration files, which an upgrade leaves as the department edited them. The
# program folders keep symbolic links in their place, so the programs find everything
# beside themselves as before. Other installs (build/install, `make run`) keep the
# layout of the build tree.
set(ORVENDA_PACKAGE_DATA_FOLDERS "generator/_Задание" "generator/IMAGE")
set(ORVENDA_PACKAGE_DATA
    ${ORVENDA_PACKAGE_DATA_FOLDERS} "generator/splash.ini" "roster_editor/splash.ini")
# Each is "file in the program folder|its name in /etc/orvenda": dpkg takes no blank in a
# configuration file's name, and lintian reads such names as ASCII.
set(ORVENDA_PACKAGE_CONFFILES
    "generator/_Задание/Орвенда 2006_1.DOc|generator/templates/Orvenda_2006_1.DOc"
    "generator/_Задание/Орвенда 2006_2.DOc|generator/templates/Orvenda_2006_2.DOc"
    "generator/IMAGE/VRKA.jpg|generator/IMAGE/VRKA.jpg"
    "generator/splash.ini|generator/splash.ini"
    "roster_editor/splash.ini|roster_editor/splash.ini")
set(conffiles ${CMAKE_BINARY_DIR}/package/conffiles)
list(TRANSFORM ORVENDA_PACKAGE_CONFFILES REPLACE "^[^|]*\\|" "/etc/orvenda/"
    OUTPUT_VARIABLE etc_files)
list(JOIN etc_files "\n" etc_lines)
file(WRITE ${conffiles} "${etc_lines}\n")

# Upgrades from the packages that kept the data in the program folders (5.2006-1):
# dpkg replaces a file by a link but leaves a folder a folder, so the maintainer
# scripts switch the folders with dpkg-maintscript-helper, and carry the department's
# edits of the files that are now configuration files over into /etc/orvenda. The
# version is that of the first package with the links, and stays so.
set(ORVENDA_PACKAGE_LINKS_SINCE 5.2006-2)
set(switches)
foreach(folder IN LISTS ORVENDA_PACKAGE_DATA_FOLDERS)
    string(APPEND switches
        "dpkg-maintscript-helper dir_to_symlink /usr/lib/orvenda/${folder} \\\n"
        "    ../../../share/orvenda/${folder} ${ORVENDA_PACKAGE_LINKS_SINCE}~ "
        "${ORVENDA_PACKAGE_NAME} -- \"$@\"\n")
endforeach()
string(STRIP "${switches}" ORVENDA_PACKAGE_FOLDER_SWITCHES)
list(TRANSFORM ORVENDA_PACKAGE_CONFFILES REPLACE "^([^|]*)\\|(.*)$"
    "/usr/lib/orvenda/\\1|/etc/orvenda/\\2" OUTPUT_VARIABLE moved)
list(JOIN moved "\n" ORVENDA_PACKAGE_MOVED_FILES)
set(control_extra ${conffiles})
foreach(script preinst postinst postrm)
    configure_file(${PROJECT_SOURCE_DIR}/installation/package/${script}.in
        ${CMAKE_BINARY_DIR}/package/${script} @ONLY)
    list(APPEND control_extra ${CMAKE_BINARY_DIR}/package/${script})
endforeach()
set(CPACK_DEBIAN_MAIN_PACKAGE_CONTROL_EXTRA ${control_extra})

# The script that does it, with the two lists written into it.
set(layout_script ${CMAKE_BINARY_DIR}/package/package_layout.cmake)
file(WRITE ${layout_script} "set(data [==[${ORVENDA_PACKAGE_DATA}]==])\n")
file(APPEND ${layout_script} "set(conffiles [==[${ORVENDA_PACKAGE_CONFFILES}]==])\n")
file(APPEND ${layout_script} [==[
# Moves `from` to `to` and leaves at `from` a link to `target`; a `from` that is missing
# or a link already is left alone.
function(move_and_link from to target)
    if(NOT EXISTS "${from}" OR IS_SYMLINK "${from}")
        return()
    endif()
    get_filename_component(folder "${to}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(REMOVE_RECURSE "${to}")
    file(RENAME "${from}" "${to}")
    file(CREATE_LINK "${target}" "${from}" SYMBOLIC)
endfunction()

if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(root "$ENV{DESTDIR}")
    foreach(entry IN LISTS data)
        move_and_link("${root}/usr/lib/orvenda/${entry}" "${root}/usr/share/orvenda/${entry}"
                      "../../../share/orvenda/${entry}")
    endforeach()
    foreach(entry IN LISTS conffiles)
        string(REGEX REPLACE "^[^|]*\\|" "" name "${entry}")
        string(REGEX REPLACE "\\|.*$" "" entry "${entry}")
        move_and_link("${root}/usr/share/orvenda/${entry}" "${root}/etc/orvenda/${name}"
                      "/etc/orvenda/${name}")
    endforeach()
endif()
]==])

function(orvenda_install_package_layout)
    install(SCRIPT ${layout_script})
endfunction()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts of the Russian texts: Liberation Sans, the face the windows draw in (their
# fonts.conf names its files), and DejaVu (Qt's platform plugins come with its libraries).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core")
# LibreOffice Writer with its user interface shows the documents the programs make (the
# variant without one, libreoffice-writer-nogui, shows nothing), opens the unsaved ones
# as new documents and writes the batch's PDFs; xdg-open shows them with the desktop's
# program when Writer is not there. With orvenda-libreoffice, Writer is the word
# processor itself.
set(CPACK_DEBIAN_MAIN_PACKAGE_RECOMMENDS "libreoffice-writer, xdg-utils")
set(CPACK_DEBIAN_MAIN_PACKAGE_SUGGESTS "${ORVENDA_PACKAGE_NAME}-libreoffice")

include(CPack)
