# The Debian package (`make package`, or `cpack` in the build folder): everything
# `cmake --install` lays out, under /usr. Its dependencies on libraries come from the
# programs themselves (dpkg-shlibdeps); what they load or start at run time is named here.
# The Windows build makes an installer instead (cmake/OrvendaInstaller.cmake).
set(ORVENDA_PACKAGE_NAME orvenda)
set(ORVENDA_DEBIAN_VERSION ${PROJECT_VERSION}-1)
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

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts of the Russian texts: Liberation Sans, the face the windows draw in (their
# fonts.conf names its files), and DejaVu (Qt's platform plugins come with its libraries).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core")
# The word processor opens and prints the documents, LibreOffice writes PDFs beside
# them, xdg-open shows them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libreoffice-writer | libreoffice-writer-nogui, xdg-utils")

include(CPack)
