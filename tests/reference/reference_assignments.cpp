// reference_assignments OUTPUT TEMPLATE1 TEMPLATE2: the generator's two documents for the
// cadet of reference_input.h, made by this build's built-in document server from the two
// templates, written to OUTPUT as individual.docx and common.docx.

#include <filesystem>
#include <fstream>

#include "generator/common_assignment.h"
#include "generator/individual_assignment.h"
#include "generator/numbering.h"
#include "tests/reference/reference_input.h"
#include "tests/reference/reference_tool.h"

using namespace orv;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: reference_assignments OUTPUT TEMPLATE1 TEMPLATE2\n");
        return 2;
    }
    return reference::run("reference_assignments", [&] {
        const reference::Scratch scratch(argv[1], "reference_assignments");
        const runtime::ProgramFolderOverride program(scratch.program());
        const std::filesystem::path templates = scratch.program() / u8"_Задание";
        std::filesystem::create_directories(templates);
        std::filesystem::copy_file(argv[2], templates / u8"Орвенда 2006_1.DOc");
        std::filesystem::copy_file(argv[3], templates / u8"Орвенда 2006_2.DOc");
        // The generator's table file, below its current directory.
        std::filesystem::create_directories(u8"_Задание");
        std::ofstream(std::filesystem::path(u8"_Задание/zadan3.txt"), std::ios::binary)
            << reference::TableFile();
        tapes::LoadTable();
        reference::FillRoster();

        numbering::SetCadetNumber(reference::kCadetNumber);
        individual_assignment::MakeIndividualAssignment();
        common_assignment::MakeCommonAssignment();
        individual_assignment::ReleaseWord();
        common_assignment::ReleaseWord();
        scratch.takeOut("Орвенда5-2006/ВИ-51/Петров П.П..doc", "individual.docx");
        scratch.takeOut("Орвенда5-2006/ВИ-51/Общее Задание.doc", "common.docx");
    });
}
