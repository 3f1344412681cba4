#pragma once
// Other programs, and the terminal this one writes to: what the batch needs to hand
// its documents to a converter and to draw its progress.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orv::runtime {

// The program `name` as the shell would find it in the folders of PATH (on Windows
// with ".exe" added); empty when it is nowhere.
std::filesystem::path findProgram(std::string_view name);

// Runs `program` with `args` (UTF-8) in the folder `cwd`, with no input and its output
// and errors written to the file `log`, and waits for it. Returns its exit code (128 +
// the signal when a signal ended it); throws std::system_error when it cannot start.
int runAndWait(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& cwd, const std::filesystem::path& log);

// The program's command-line arguments after its name, as UTF-8. POSIX: argv as given;
// Windows: read from the wide command line, since argv holds the ANSI code page's bytes.
std::vector<std::string> programArguments(int argc, char** argv);

// Whether `stream` is a terminal, which can take a progress line redrawn in place (on
// Windows: a console).
bool isTerminal(std::FILE* stream);

// How many characters a line of the terminal behind `stream` holds; 0 when unknown.
std::size_t terminalWidth(std::FILE* stream);

// Writes UTF-8 text to `stream`. On a Windows console it goes in Unicode (WriteConsoleW),
// so every name shows whatever the console's code page; elsewhere, and wherever the
// stream is redirected (a file, a pipe), as the UTF-8 bytes.
void writeText(std::FILE* stream, std::string_view utf8);

}  // namespace orv::runtime
