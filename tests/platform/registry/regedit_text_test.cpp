/*
 * Checks parse() and render(), which turn REGEDIT4 text into a Document of keys and values and
 * back again. Texts go in as literals, findValue() and keyExists() look into the result, and
 * render() shows the canonical form. createKey() and setValue() edit a parsed or an empty Document
 * before it is rendered. Names match without regard to case, while the spelling met first is the
 * one kept. Bad text ends in a SyntaxError that carries a line number and a problem text.
 */
#include "platform/registry/regedit_text.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace orv::registry::regedit {
namespace {

// Test texts are written with "\n"; the file form has CR LF.
const KeyPath kInf{"SOFTWARE", "orvenda5", "INF"};

TEST(RegeditText, ReadsAndWritesTheSettingsKey) {
    const std::string text = test::crlf(
        "REGEDIT4\n\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\orvenda5\\INF]\n"
        "\"pecats\"=hex:00,00,00,00,00,00,f0,3f\n"
        "\"zadan\"=dword:00000002\n\n");
    // The text is canonical already, so parsing and rendering must give it back byte for byte, as
    // the last check here asks.
    const Document document = parse(text);
    const Value* pecats = document.findValue(kInf, "pecats");
    ASSERT_NE(pecats, nullptr);
    EXPECT_EQ(pecats->type, 3u);
    // The double 1.0 in little-endian order, held as raw bytes in the order of the text.
    EXPECT_EQ(pecats->data, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
    const Value* zadan = document.findValue(kInf, "ZADAN");
    ASSERT_NE(zadan, nullptr);
    EXPECT_EQ(zadan->type, 4u);
    // A dword is written as a number, high digits first, but held as four little-endian bytes:
    // 00000002 becomes 2, 0, 0, 0.
    EXPECT_EQ(zadan->data, (std::vector<std::uint8_t>{2, 0, 0, 0}));
    // SOFTWARE has no section of its own. It exists because a key below it does, and the empty
    // path, the root, exists too.
    EXPECT_TRUE(document.keyExists({"software"}));
    EXPECT_TRUE(document.keyExists({}));
    EXPECT_FALSE(document.keyExists({"SOFTWARE", "other"}));
    EXPECT_EQ(render(document), text);
}

TEST(RegeditText, KeepsOtherValueKindsAndComments) {
    // Loose spacing, upper-case hex and LF line ends are read; the rewrite is canonical.
    const std::string text =
        "REGEDIT4\n"
        "; machine settings\n"
        "[hkey_local_machine\\Software\\Other]\n"
        "@=\"default\"\n"
        "\"path\" = \"C:\\\\Program Files\\\\\\\"x\\\"\"\n"
        "; odd ones\n"
        "\"multi\"=hex(7):61,00,62,00,00\n"
        "\"none\"=hex(0):\n"
        "\"big\"=hex(b):01,02,03,04,05,06,07,08\n"
        "\"upper\"=DWORD:FFFFFFFE\n"
        "\"имя\"=hex:0A\n"
        "\n"
        "; the end\n";
    // The rewrite adds the blank line after the header, spells the root in capitals, drops the
    // spaces around "=" and puts "dword" and hex digits in lower case. Key and value names,
    // comments and their places, and the hex(n) types stay as read, the empty hex(0) list
    // included.
    EXPECT_EQ(render(parse(text)), test::crlf("REGEDIT4\n\n"
                                              "; machine settings\n"
                                              "[HKEY_LOCAL_MACHINE\\Software\\Other]\n"
                                              "@=\"default\"\n"
                                              "\"path\"=\"C:\\\\Program Files\\\\\\\"x\\\"\"\n"
                                              "; odd ones\n"
                                              "\"multi\"=hex(7):61,00,62,00,00\n"
                                              "\"none\"=hex(0):\n"
                                              "\"big\"=hex(b):01,02,03,04,05,06,07,08\n"
                                              "\"upper\"=dword:fffffffe\n"
                                              "\"имя\"=hex:0a\n\n"
                                              "; the end\n"));
    const Document document = parse(text);
    const Value* path = document.findValue({"software", "other"}, "PATH");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->type, 1u);
    // The data of a text value has its escapes undone and ends in a NUL: 20 characters and the NUL
    // make 21 bytes. The length is given because a std::string built from the bare literal would
    // stop before that NUL.
    EXPECT_EQ(std::string(path->data.begin(), path->data.end()),
              std::string("C:\\Program Files\\\"x\"\0", 21));
    EXPECT_NE(document.findValue({"SOFTWARE", "OTHER"}, "ИМЯ"), nullptr);
}

TEST(RegeditText, LongByteListsGoOnOverLines) {
    Document document;
    std::vector<std::uint8_t> bytes(61);
    // The product wraps at 256: byte 36 is 252 (fc), byte 37 is 259 and becomes 03. The 61 bytes
    // fall into lines of 22, 25 and 14.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    document.setValue({"K"}, "blob", 3, bytes);
    const std::string text = render(document);
    // As regedit writes them: lines end after the comma past column 76, so 25 bytes
    // fill each full continuation line.
    EXPECT_EQ(
        text,
        test::crlf(
            "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\K]\n"
            "\"blob\"=hex:00,07,0e,15,1c,23,2a,31,38,3f,46,4d,54,5b,62,69,70,77,7e,85,8c,93,\\\n"
            "  9a,a1,a8,af,b6,bd,c4,cb,d2,d9,e0,e7,ee,f5,fc,03,0a,11,18,1f,26,2d,34,3b,42,\\\n"
            "  49,50,57,5e,65,6c,73,7a,81,88,8f,96,9d,a4\n\n"));
    // Measures each line without its CR LF. A full continuation line has two spaces, 25 times
    // three characters and the backslash, 78 in all. The first line also comes to 78: 11
    // characters up to the colon, 22 times three, and the backslash.
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
        EXPECT_LE(end - start, 80u);
    }
    const Document back = parse(text);
    const Value* blob = back.findValue({"k"}, "Blob");
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->data, bytes);
}

TEST(RegeditText, NewKeysFollowTheSpellingInTheFile) {
    Document document = parse("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Vendor\\Tool]\n\n");
    // "SOFTWARE" matches the "Software" that the file knows from its Tool key and takes over that
    // spelling. The missing orvenda5 between it and INF gets a section as well.
    document.createKey({"SOFTWARE", "orvenda5", "INF"});
    document.setValue({"software", "ORVENDA5", "inf"}, "Zadan", 4, {7, 0, 0, 0});
    // Finds the value set just before, so the data becomes 8 while the name stays "Zadan" and no
    // second entry appears.
    document.setValue({"SOFTWARE", "orvenda5", "INF"}, "ZADAN", 4, {8, 0, 0, 0});
    EXPECT_EQ(render(document), test::crlf("REGEDIT4\n\n"
                                           "[HKEY_LOCAL_MACHINE\\Software\\Vendor\\Tool]\n\n"
                                           "[HKEY_LOCAL_MACHINE\\Software\\orvenda5]\n\n"
                                           "[HKEY_LOCAL_MACHINE\\Software\\orvenda5\\INF]\n"
                                           "\"Zadan\"=dword:00000008\n\n"));
}

TEST(RegeditText, AValueOnAKeyKnownOnlyFromBelowGetsASection) {
    Document document = parse("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\A\\B]\n");
    // A exists only as the parent of A\B. Its new section goes to the end of the file, after the
    // section of its child.
    document.setValue({"a"}, "x", 3, {1});
    EXPECT_EQ(render(document), test::crlf("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\A\\B]\n\n"
                                           "[HKEY_LOCAL_MACHINE\\A]\n\"x\"=hex:01\n\n"));
}

TEST(RegeditText, ALaterValueOfTheSameNameWins) {
    // The second "V" replaces both type and data of "v" but not its spelling, and the second [k]
    // section is merged into the first. A dword may be read with fewer than eight digits.
    const Document document = parse(
        "REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"v\"=dword:1\n\"V\"=hex:02\n[HKEY_LOCAL_MACHINE\\k]"
        "\n\"w\"=hex:\n");
    EXPECT_EQ(render(document),
              test::crlf("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\K]\n\"v\"=hex:02\n\"w\"=hex:\n\n"));
}

TEST(RegeditText, EmptyTextIsAnEmptyRegistry) {
    // Empty or blank text needs no header line. A UTF-8 byte order mark before the header is
    // skipped, and rendering an empty Document still writes the header.
    EXPECT_TRUE(parse("").keys.empty());
    EXPECT_TRUE(parse(" \r\n\n\t").keys.empty());
    EXPECT_EQ(parse("\xEF\xBB\xBFREGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\K]\r\n").keys.size(), 1u);
    EXPECT_EQ(render(Document{}), "REGEDIT4\r\n\r\n");
}

TEST(RegeditText, DamagedTextNamesTheLine) {
    struct Case {
        const char* text;
        int line;
        const char* problem;
    };
    const Case cases[] = {
        {"REGEDIT5\n", 1, "the first line is not \"REGEDIT4\""},
        {"Windows Registry Editor Version 5.00\n", 1, "the first line is not \"REGEDIT4\""},
        {"REGEDIT4\n\"v\"=dword:1\n", 2, "a value before the first [key] line"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\nv=dword:1\n", 3,
         "expected a [key] line, a value or a ; comment"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\K\n", 2, "the key line does not end in \"]\""},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\K]\n", 2, "the key is not under HKEY_LOCAL_MACHINE"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\K\\\\L]\n", 2, "a key name is empty"},
        {"REGEDIT4\n[-HKEY_LOCAL_MACHINE\\K]\n", 2,
         "a key deletion belongs in an import file, not in the registry"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"v\"=-\n", 3,
         "a value deletion belongs in an import file, not in the registry"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"v=dword:1\n", 3,
         "the value name has no closing quote"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"v\":dword:1\n", 3,
         "expected \"=\" after the value name"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"v\"=\"abc\n", 3, "the text has no closing quote"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"v\"=\"abc\"x\n", 3,
         "something follows the closing quote"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"v\"=dword:123456789\n", 3,
         "dword: takes one to eight hex digits"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"v\"=dword:\n", 3,
         "dword: takes one to eight hex digits"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"v\"=dword:0000000g\n", 3,
         "dword: takes one to eight hex digits"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"v\"=hex:00,100\n", 3,
         "\"100\" is not a byte of two hex digits"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"v\"=hex:00,,01\n", 3,
         "\"\" is not a byte of two hex digits"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"v\"=hex:00,01,\\\n  0g\n", 4,
         "\"0g\" is not a byte of two hex digits"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"v\"=hex:00,01,\\\n", 3,
         "the byte list goes on past the end of the file"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"v\"=hex(x):00\n", 3,
         "hex( takes a type of one to eight hex digits and \")\""},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"v\"=hex(2)00\n", 3, "expected \":\" after hex"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"v\"=sz:abc\n", 3, "unknown kind of value"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"\xC8\xCC\xDF\"=hex:00\n", 3, "not UTF-8 text"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"a\300\257b\"=hex:00\n", 3, "not UTF-8 text"},
        {"\xFF\xFER\0E\0", 1, "not UTF-8 text"},  // a UTF-16 export
    };
    for (const Case& c : cases) {
        try {
            parse(c.text);
            // Reached only when bad text was accepted. The row's text is printed with each
            // failure, as the loop gives no other hint which row it was.
            ADD_FAILURE() << "parsed: " << c.text;
        } catch (const SyntaxError& error) {
            EXPECT_EQ(error.line(), c.line) << c.text;
            EXPECT_STREQ(error.what(), c.problem) << c.text;
        }
    }
}

TEST(RegeditText, NamesCompareCaseInsensitively) {
    EXPECT_TRUE(sameName("Pecats", "PECATS"));
    EXPECT_TRUE(sameName("Настройка Ёж", "НАСТРОЙКА ёЖ"));
    EXPECT_FALSE(sameName("pecats", "pecat"));
    // Only case is folded: these are two different letters, though ё and Ё match above.
    EXPECT_FALSE(sameName("е", "ё"));
    EXPECT_TRUE(storableKeyName("INF"));
    EXPECT_FALSE(storableKeyName(""));
    // A backslash separates keys in a path, so it cannot be part of one name.
    EXPECT_FALSE(storableKeyName("a\\b"));
    // A line break would split the value's line in the file. An empty value name is allowed,
    // unlike an empty key name: it is the default value, written as "@".
    EXPECT_FALSE(storableValueName("a\nb"));
    EXPECT_TRUE(storableValueName(""));
}

}  // namespace
}  // namespace orv::registry::regedit
