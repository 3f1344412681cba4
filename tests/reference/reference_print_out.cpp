// reference_print_out OUTPUT: the table editor's print-out of the variants of
// reference_input.h, made by this build's built-in document server and saved to OUTPUT
// as print_out.docx (the program itself never saves it).

#include "table_editor/PRINT_BIG.h"
#include "tests/reference/reference_input.h"
#include "tests/reference/reference_tool.h"

using namespace orv;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: reference_print_out OUTPUT\n");
        return 2;
    }
    return reference::run("reference_print_out", [&] {
        const reference::Scratch scratch(argv[1], "reference_print_out");
        for (int k = 1; k <= 30; ++k)
            tapes::SetVariant(static_cast<std::uint8_t>(k), reference::Variant(k));
        PRINT_BIG::PrintTable();
        ole::ConnectWord()
            .get("activedocument")
            .call("saveas", {std::string("c:\\print_out.docx")});
        PRINT_BIG::ReleaseWord();
        scratch.takeOut("print_out.docx", "print_out.docx");
    });
}
