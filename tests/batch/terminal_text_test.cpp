// What the batch prints cannot drive the operator's terminal: control characters from
// the roster or the table are shown as escapes on its streams, and kept as data,
// quoted, in the manifest.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "batch/manifest.h"
#include "batch/progress.h"
#include "batch/texts.h"
#include "csv_reader.h"
#include "tests/support/test_support.h"

namespace orv::batch {
namespace {

TEST(TerminalText, ControlCharactersAreShownAsEscapes) {
    // Tabs and line ends are escaped as well, since either could break the layout of a line. The
    // bytes C2 9B are one character, U+009B, and come out as one escape, while C2 A0 begins with
    // the same byte and is kept. The string with a zero byte is given its length, as it would
    // otherwise end at that byte.
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"Жуков", "Жуков"},
        {"\x1b[2JЖуков", "\\x1b[2JЖуков"},
        {"a\tb\r\nc\x7f", "a\\x09b\\x0d\\x0ac\\x7f"},
        {"\xc2\x9b"
         "31m",
         "\\u009b31m"},                                              // the one-character CSI of C1
        {"\xc2\xa0 \xc2\xab\xc2\xbb", "\xc2\xa0 \xc2\xab\xc2\xbb"},  // printable, kept
        {std::string("x\0y", 3), "x\\x00y"},
    };
    for (const auto& c : cases) EXPECT_EQ(printable(c.in), c.out) << c.in;
}

std::string printed(bool terminal, const std::string& surname, const std::string& note) {
    std::FILE* stream = std::tmpfile();
    // A temporary file stands in for the terminal; the flag alone decides which of the two ways of
    // printing is used.
    Progress progress(stream, terminal, 2);
    progress.Step(1, "251", surname);
    progress.Note(note);
    progress.Finish();
    std::fflush(stream);
    std::rewind(stream);
    std::string text;
    // The character is held in an int, because EOF could not be told from a byte FF in a char.
    for (int c; (c = std::fgetc(stream)) != EOF;) text += static_cast<char>(c);
    std::fclose(stream);
    return text;
}

TEST(TerminalText, ProgressAndNotesEscapeASurname) {
    // An escape sequence that would set the window title, ended by the bell character.
    const std::string surname = "\x1b]0;owned\x07Жуков";
    for (const bool terminal : {true, false}) {
        const std::string text = printed(terminal, surname, "FAILED 251, place 1, " + surname);
        EXPECT_EQ(text.find('\x1b'), std::string::npos) << terminal;
        EXPECT_EQ(text.find('\x07'), std::string::npos) << terminal;
        EXPECT_NE(text.find("\\x1b]0;owned\\x07Жуков"), std::string::npos) << text;
        // The surname reaches the stream twice, by the step and by the note, and both ways must
        // escape it.
        EXPECT_NE(text.find("FAILED 251, place 1, \\x1b]0;owned\\x07Жуков\n"), std::string::npos)
            << text;
    }
}

TEST(TerminalText, TheManifestKeepsControlCharactersQuoted) {
    const std::string surname = test::cp("\x1b[2JЖуков");
    const ManifestRow row{test::cp("251"), 1,   surname, "a\x7f", "", "", "50",
                          "251\\x.doc",    "t", ""};
    const std::string text = ManifestText({row});
    EXPECT_NE(text.find(";\"\x1b[2J" + std::string("Жуков") + "\";\"a\x7f\";"), std::string::npos)
        << text;
    // The first three bytes, the length of a UTF-8 byte-order mark, are skipped; the two rows are
    // the header and the cadet.
    const auto rows = test::readCsv(text.substr(3), ';');
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][2], "\x1b[2JЖуков");
}

}  // namespace
}  // namespace orv::batch
