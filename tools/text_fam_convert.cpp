// text_fam_convert UNIT OUTPUT: writes the C++ source of the built-in roster from an
// exported text_fam.pas. A malformed unit stops the build with "file:line: what".
// The output is written beside its target and renamed, so a failed run leaves none.

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "common/io_error.h"
#include "common/record_file.h"
#include "roster_editor/text_fam_unit.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: text_fam_convert UNIT OUTPUT\n";
        return 2;
    }
    const std::filesystem::path unit = argv[1];
    const std::filesystem::path output = argv[2];

    // Read as the generator and the batch read an exported unit at their start.
    std::string source;
    try {
        const auto tables = orv::text_fam_unit::readUnitFile(unit);
        if (!tables) {
            std::cerr << unit.string() << ": no such roster unit\n";
            return 1;
        }
        source = orv::text_fam_unit::builtInSource(*tables, unit.string());
    } catch (const orv::text_fam_unit::UnitError& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }

    try {
        orv::replaceFileContents(output, source);
    } catch (const orv::IoError& e) {
        std::cerr << output.string() << ": " << e.what() << '\n';
        return 1;
    }
    return 0;
}
