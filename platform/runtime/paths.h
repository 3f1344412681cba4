#pragma once
// Where things are: the running program, the machine folder, and the mapping of the
// programs' DOS paths ("c:\A\B", "_Задание\zadan3.txt") to paths of this system.
// DOS paths are Windows-1251 text, as the programs hold them.
//
// POSIX: absolute "c:\A\B" maps to <machine folder>/drive_c/A/B (other letters to
// drive_<letter>), except the output folder (see outputFolder); relative paths keep their place
// with "/" for "\"; doubled separators collapse; names are UTF-8 on disk. The machine folder is
// $ORVENDA_MACHINE_DIR, or ${XDG_DATA_HOME:-$HOME/.local/share}/orvenda/machine.
// Windows: paths are used as they are, unless ORVENDA_MACHINE_DIR is set (tests): then
// paths on drive c: map into that folder as on POSIX, so a test has a drive c: of its
// own (the programs name no other drive).

#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

namespace orv::runtime {

// Full path of the running program file (Windows-1251).
std::string programPath();

// The program's folder, ending in a path separator (Windows-1251), as the platform
// reports it to the programs: the program file's, unless a test has set its own.
std::string programFolder();

// The folder of the running program file, ending in a path separator (Windows-1251).
std::string programFileFolder();

// Makes programFolder() answer `folder` until destroyed (tests only), so a test lays
// out a program folder of its own instead of sharing the test program's.
class ProgramFolderOverride {
public:
    explicit ProgramFolderOverride(const std::filesystem::path& folder);
    ~ProgramFolderOverride();
    ProgramFolderOverride(const ProgramFolderOverride&) = delete;
    ProgramFolderOverride& operator=(const ProgramFolderOverride&) = delete;

private:
    std::string folder_;
    const std::string* previous_;
};

std::filesystem::path machineFolder();

// Where the documents of outputRoot() are kept on this system. POSIX: a folder of that
// name in the user's documents folder, unless ORVENDA_MACHINE_DIR is set (then in the
// machine folder, as every other drive path); documents made in the machine folder
// before are moved there once, and found in the old place through a link. Windows: the
// drive path itself.
std::filesystem::path outputFolder();

// POSIX: the user's documents folder as `xdg-user-dir DOCUMENTS` gives it: XDG_DOCUMENTS_DIR
// from ${XDG_CONFIG_HOME:-~/.config}/user-dirs.dirs, else from the environment, else HOME.
std::filesystem::path documentsFolder();

// The path an environment variable holds; empty when it is unset or empty. (Windows: read
// wide, since the narrow environment is in the ANSI code page.)
std::filesystem::path environmentPath(const char* name);

std::filesystem::path hostPath(std::string_view dosPath);

// The machine folder's mapping of `dosPath` into `machine` (both systems).
std::filesystem::path machinePath(const std::filesystem::path& machine, std::string_view dosPath);

// One part of a path (a folder or a file name with its extension, Windows-1251, free of
// the characters no file name may hold) as this platform's file system keeps it as
// given. On Windows (windowsFileName): a reserved device name (CON, PRN, AUX, NUL,
// COM1-COM9, LPT1-LPT9, any case, with any extension) gets "_" after it, and trailing
// dots and blanks, which Windows would strip, become "_". Elsewhere it stays as it is.
std::string fileNameForPlatform(std::string_view name);
std::string windowsFileName(std::string_view name);

// The key by which this platform's file system tells two DOS paths apart: on Windows
// case-blind (the system's own case folding), elsewhere the path itself.
std::string fileNameKey(std::string_view dosPath);

// "c:\Орвенда5-2006": the folder the suite's documents are made in, as the programs name
// it. On POSIX it lies in the user's documents folder (see hostPath).
std::string outputRoot();

// Creates the folder and every missing parent; false when it could not.
bool forceDirectories(std::string_view dosPath);

bool fileExists(std::string_view dosPath);

// The class name of an exception, for the "Application Error" report.
std::string exceptionClassName(const std::exception& error);

}  // namespace orv::runtime
