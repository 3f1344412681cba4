# The Windows installer (`make installer`, or `cpack` in build-windows/): CPack's NSIS
# generator, run here by Debian's makensis. It installs for the whole machine what
# `cmake --install` lays out (one folder per program under Program Files\Orvenda, each
# with its data), makes the Start-menu shortcuts and the programs' working folder,
# registers the built-in word processor where no word processor is registered, and
# writes an uninstaller that undoes all of it except the working folder, which holds
# the users' table and so is theirs.

# The programs with a Start-menu shortcut, as program-folder/program:working
# subfolder:desktop entry. The working subfolder is inside the working folder, as the
# Linux launchers have it; the shortcut takes its name and comment from the program's
# desktop entry (installation/launchers). A shortcut is made only for a program the
# installer holds, and every program orvenda_add_program builds is installed: a new
# Windows program joins the menu by an entry here.
set(ORVENDA_WINDOWS_SHORTCUTS
    generator/Orvenda_5a:.:orvenda-generator
    table_editor/Pelvora2006:_Задание:orvenda-table-editor
    roster_editor/Kestrune:.:orvenda-roster-editor)

set(ORVENDA_INSTALLER_NAME Orvenda)
set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_VENDOR ${ORVENDA_INSTALLER_NAME})
set(CPACK_PACKAGE_INSTALL_DIRECTORY ${ORVENDA_INSTALLER_NAME})
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY ${ORVENDA_INSTALLER_NAME})
set(CPACK_NSIS_PACKAGE_NAME ${ORVENDA_INSTALLER_NAME})
set(CPACK_NSIS_DISPLAY_NAME ${ORVENDA_INSTALLER_NAME})
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_INSTALLED_ICON_NAME "generator\\Orvenda_5a.exe")
set(CPACK_NSIS_CONTACT ${ORVENDA_PACKAGE_MAINTAINER})
# The licence page shows the package's copyright file; makensis reads a text file without
# a byte order mark in the build machine's ANSI code page, so the copy it reads has one.
set(licence ${CMAKE_BINARY_DIR}/installer-licence.txt)
string(ASCII 239 187 191 utf8_bom)
file(READ ${CMAKE_SOURCE_DIR}/installation/package/copyright licence_text)
file(WRITE ${licence} "${utf8_bom}${licence_text}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/installation/package/copyright)
set(CPACK_RESOURCE_FILE_LICENSE ${licence})
# A new version first removes the old one with its uninstaller (silently when the
# installer runs silently), so no file of the old one stays behind.
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The values below are NSIS script as written: CPack passes them on unescaped.
set(CPACK_VERBATIM_VARIABLES ON)

# A 64-bit installer for the 64-bit programs (it needs no 32-bit Windows layer), and a
# Unicode one, since file names are Cyrillic. The branding line names the suite, not
# the installer's maker (set here: CPack's own setting trims it, which makensis refuses
# off Windows).
string(CONFIGURE [=[
  Target amd64-unicode
  BrandingText "@ORVENDA_INSTALLER_NAME@ @PROJECT_VERSION@"
  !include LogicLib.nsh
  ; The programs' working folder: the table file lives there.
  Var OrvendaWork
  ; Runs the installed word server with OPTION; its line goes to the log.
  !macro OrvendaWordServer OPTION
    ${If} ${FileExists} "$INSTDIR\word_server\orvenda-word-server.exe"
      nsExec::ExecToLog '"$INSTDIR\word_server\orvenda-word-server.exe" ${OPTION}'
      Pop $0
      DetailPrint "orvenda-word-server ${OPTION}: $0"
    ${EndIf}
  !macroend
  ; The roster folder and the settings key, which standard users must be able to write
  ; (orvenda-setup's own comment says how): made and opened by -prepare, taken away by
  ; -remove when they hold nothing of the users'.
  !macro OrvendaSetup OPTION
    ${If} ${FileExists} "$INSTDIR\setup\orvenda-setup.exe"
      nsExec::ExecToLog '"$INSTDIR\setup\orvenda-setup.exe" ${OPTION}'
      Pop $0
      DetailPrint "orvenda-setup ${OPTION}: $0"
    ${EndIf}
  !macroend
]=] CPACK_NSIS_DEFINES @ONLY)

# The programs write their table file relative to the current folder, and users may
# not write under Program Files: the shortcuts start them in a working folder on the
# system drive, c:\Orvenda, the very folder the Linux launchers use in the machine
# folder (drive_c/Orvenda).
set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS [=[
  StrCpy $OrvendaWork $WINDIR 2
  StrCpy $OrvendaWork "$OrvendaWork\Orvenda"
]=])

# CPack's uninstaller shortcut, "Uninstall", renamed in the users' language once made.
set(ORVENDA_UNINSTALL_SHORTCUT "Удалить Orvenda")
set(create_shortcuts "")
set(delete_shortcuts "")
# The same list for the installer's test: name|program|working subfolder per line.
set(shortcut_lines "")
foreach(entry ${ORVENDA_WINDOWS_SHORTCUTS})
    string(REPLACE ":" ";" entry ${entry})
    list(GET entry 0 program)
    list(GET entry 1 work_subdir)
    list(GET entry 2 desktop_entry)
    set(desktop ${CMAKE_SOURCE_DIR}/installation/launchers/${desktop_entry}.desktop)
    # The department's Windows speaks Russian: the entry's Russian name and comment.
    file(STRINGS ${desktop} name ENCODING UTF-8 REGEX "^Name\\[ru\\]=" LIMIT_COUNT 1)
    file(STRINGS ${desktop} comment ENCODING UTF-8 REGEX "^Comment\\[ru\\]=" LIMIT_COUNT 1)
    string(REGEX REPLACE "^Name\\[ru\\]=" "" name "${name}")
    string(REGEX REPLACE "^Comment\\[ru\\]=" "" comment "${comment}")
    string(REPLACE "/" "\\" program "${program}")
    if(work_subdir STREQUAL ".")
        set(work "$OrvendaWork")
    else()
        set(work "$OrvendaWork\\${work_subdir}")
    endif()
    string(CONFIGURE [=[
  ${If} ${FileExists} "$INSTDIR\@program@.exe"
    SetOutPath "@work@"
    CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\@name@.lnk" "$INSTDIR\@program@.exe" "" "" 0 SW_SHOWNORMAL "" "@comment@"
  ${EndIf}
]=] shortcut @ONLY)
    string(APPEND create_shortcuts "${shortcut}")
    string(APPEND delete_shortcuts "  Delete \"$SMPROGRAMS\\$MUI_TEMP\\${name}.lnk\"\n")
    string(APPEND shortcut_lines "${name}|${program}.exe|${work_subdir}\n")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/installer-shortcuts.txt "${shortcut_lines}")
# The uninstaller's shortcut that follows starts in the installation folder.
string(APPEND create_shortcuts "  SetOutPath \"$INSTDIR\"\n")
set(CPACK_NSIS_CREATE_ICONS_EXTRA "${create_shortcuts}")
# Here too, as the last of the uninstaller's commands: CPack's uninstaller removes its
# key below the vendor's, Software\Orvenda\Orvenda, and this takes the vendor's.
string(APPEND delete_shortcuts
    "  Delete \"$SMPROGRAMS\\$MUI_TEMP\\${ORVENDA_UNINSTALL_SHORTCUT}.lnk\"\n"
    "  DeleteRegKey /ifempty SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\"\n")
set(CPACK_NSIS_DELETE_ICONS_EXTRA "${delete_shortcuts}")

# The working folder gets the sample table unless it has a table already. The word
# server registers itself only where no "Word.Application" is registered, and removes
# only its own registration; its line goes to the installer's log either way.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS [=[
  ${If} ${FileExists} "$SMPROGRAMS\$STARTMENU_FOLDER\Uninstall.lnk"
    Rename "$SMPROGRAMS\$STARTMENU_FOLDER\Uninstall.lnk" "$SMPROGRAMS\$STARTMENU_FOLDER\@ORVENDA_UNINSTALL_SHORTCUT@.lnk"
  ${EndIf}
  CreateDirectory "$OrvendaWork\_Задание"
  ${If} ${FileExists} "$INSTDIR\generator\_Задание\zadan3.txt"
  ${AndIfNot} ${FileExists} "$OrvendaWork\_Задание\zadan3.txt"
    CopyFiles /SILENT "$INSTDIR\generator\_Задание\zadan3.txt" "$OrvendaWork\_Задание"
  ${EndIf}
  !insertmacro OrvendaWordServer -RegServer
  !insertmacro OrvendaSetup -prepare
]=])
string(CONFIGURE "${CPACK_NSIS_EXTRA_INSTALL_COMMANDS}" CPACK_NSIS_EXTRA_INSTALL_COMMANDS @ONLY)
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS [=[
  !insertmacro OrvendaWordServer -UnregServer
  !insertmacro OrvendaSetup -remove
]=])
