// Templates as a department brings them: bookmarks in every story of a document made by
// LibreOffice (headers, footers, footnotes, text boxes with their fallback copies, table
// cells), before fields, in parts spelled with other prefixes or in UTF-16; each value
// lands where its bookmark begins, in its own story, and every part no value reached is
// saved as the template holds it.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/utf8.h"
#include "docx_fixture.h"
#include "platform/wordserver/converted_templates.h"
#include "platform/wordserver/document.h"
#include "platform/wordserver/package.h"
#include "platform/wordserver/template_format.h"
#include "tests/support/test_support.h"
#include "tests/support/zip_package.h"

namespace orv::word {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = ORVENDA_WORDSERVER_FIXTURES;

// The text of a paragraph as a reader follows it: its texts and tabs, with a complex
// field's marks shown as "{", "|" and "}", and a simple field as "{=...}".
std::string paragraphText(pugi::xml_node paragraph) {
    std::string text;
    for (pugi::xml_node node = paragraph.first_child(); node;) {
        const std::string_view name = node.name();
        bool descend = true;
        if (name == "w:t") {
            text += node.child_value();
        } else if (name == "w:tab") {
            text += "\t";
        } else if (name == "w:fldChar") {
            const std::string_view type = node.attribute("w:fldCharType").value();
            text += type == "begin" ? "{" : type == "separate" ? "|" : "}";
        } else if (name == "w:fldSimple") {
            text += "{=";
        } else if (name == "w:txbxContent" || name == "mc:Fallback" || name == "w:instrText" ||
                   name == "w:pPr" || name == "w:rPr") {
            descend = false;
        }
        if (descend && node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != paragraph && !node.next_sibling()) {
            node = node.parent();
            if (std::string_view(node.name()) == "w:fldSimple")
                text += "}";
        }
        node = node == paragraph ? pugi::xml_node() : node.next_sibling();
    }
    return text;
}

// Every paragraph of a part whose text holds `needle`, text boxes' own included.
std::vector<std::string> paragraphsWith(const std::string& part, const std::string& needle) {
    pugi::xml_document xml;
    EXPECT_TRUE(xml.load_buffer(part.data(), part.size(),
                                pugi::parse_default | pugi::parse_ws_pcdata_single));
    std::vector<std::string> found;
    for (pugi::xpath_node p : xml.select_nodes("//w:p")) {
        const std::string text = paragraphText(p.node());
        if (text.find(needle) != std::string::npos)
            found.push_back(text);
    }
    return found;
}

std::map<std::string, std::string> partsOf(const std::string& package, const fs::path& folder) {
    const fs::path file = folder / "package.docx";
    test::writeFile(file, package);
    std::map<std::string, std::string> parts;
    for (auto& [name, bytes] : test::readZip(file)) parts.emplace(name, bytes);
    return parts;
}

// Each bookmark of the seven gets "<" + its name + ">" where it begins.
std::string filled(const std::string& templateBytes) {
    Document document(Package::read(templateBytes), "D1", "t");
    for (const char* name :
         {"Familija", "grup", "nomer", "objekt", "nagruzka", "regulator", "nact_par"}) {
        const BookmarkPlace at = document.bookmarkStart(name);
        const auto range = document.addRange(at.position, at.position, at.story);
        document.insertAfter(*range, std::string("<") + name + ">");
    }
    return document.packageBytes();
}

struct Landing {
    const char* bookmark;
    const char* part;
    std::vector<std::string> paragraphs;  // every paragraph of the part holding the value
};

// The LibreOffice template: where each value lands.
const Landing kLandings[] = {
    {"Familija", "word/document.xml", {"Курсант: <Familija>конец"}},
    {"objekt", "word/document.xml", {"Дата: <objekt>{|12/31/26} готово"}},
    // The text box and its fallback copy for older readers.
    {"nagruzka",
     "word/document.xml",
     {"В рамке <nagruzka>процентов", "В рамке <nagruzka>процентов"}},
    {"nact_par", "word/document.xml", {"Ячейка <nact_par>подпись"}},
    {"grup", "word/header1.xml", {"Шапка <grup>группы"}},
    {"nomer", "word/footer1.xml", {"Подвал <nomer>номер"}},
    {"regulator", "word/footnotes.xml", {"\tТекст сноски <regulator>здесь"}},
};

void expectLandings(const std::map<std::string, std::string>& parts) {
    for (const Landing& landing : kLandings) {
        SCOPED_TRACE(landing.bookmark);
        ASSERT_TRUE(parts.count(landing.part));
        const std::string value = std::string("<") + landing.bookmark + ">";
        EXPECT_EQ(paragraphsWith(parts.at(landing.part), value), landing.paragraphs);
        for (const auto& [name, bytes] : parts) {
            if (name != landing.part) {
                EXPECT_EQ(bytes.find(value), std::string::npos) << "also in " << name;
            }
        }
    }
}

class Stories : public ::testing::Test {
protected:
    std::string fixture() const { return test::readFile(kFixtures / "stories.docx"); }
    std::map<std::string, std::string> templateParts() {
        return partsOf(fixture(), ws.root() / "template");
    }
    std::map<std::string, std::string> filledParts(const std::string& bytes) {
        return partsOf(filled(bytes), ws.root() / "filled");
    }
    test::TempWorkspace ws;
};

TEST_F(Stories, EachValueLandsInItsBookmarksStoryAndOtherPartsStayAsTheyWere) {
    fs::create_directories(ws.root() / "template");
    fs::create_directories(ws.root() / "filled");
    const std::map<std::string, std::string> before = templateParts();
    const std::map<std::string, std::string> after = filledParts(fixture());
    expectLandings(after);
    ASSERT_EQ(before.size(), after.size());
    for (const auto& [name, bytes] : before) {
        if (name == "word/document.xml" || name == "word/header1.xml" ||
            name == "word/footer1.xml" || name == "word/footnotes.xml") {
            continue;
        }
        EXPECT_EQ(after.at(name), bytes) << name;
    }
    // The frame's paragraph in the body keeps its own text.
    EXPECT_EQ(paragraphsWith(after.at("word/document.xml"), "Рамка"),
              std::vector<std::string>{"Рамка после"});
    // The box's fallback copy carries no second set of bookmarks.
    pugi::xml_document main;
    const std::string& text = after.at("word/document.xml");
    ASSERT_TRUE(main.load_buffer(text.data(), text.size()));
    EXPECT_EQ(main.select_nodes("//mc:Fallback//w:bookmarkStart").size(), 0u);
    EXPECT_EQ(main.select_nodes("//mc:Choice//w:bookmarkStart").size(), 1u);
}

// Endnotes and a header's text box are stories too; a name that the body and a note both
// hold (in any case) is the body's.
TEST_F(Stories, EndnotesHeaderTextBoxesAndNamesTheBodyHoldsToo) {
    fs::create_directories(ws.root() / "notes");
    Document document(Package::read(test::readFile(kFixtures / "notes.docx")), "D1", "t");
    for (const char* name : {"Familija", "grup", "nomer"}) {
        const BookmarkPlace at = document.bookmarkStart(name);
        const auto range = document.addRange(at.position, at.position, at.story);
        document.insertAfter(*range, std::string("<") + name + ">");
    }
    const std::map<std::string, std::string> parts =
        partsOf(document.packageBytes(), ws.root() / "notes");
    EXPECT_EQ(paragraphsWith(parts.at("word/document.xml"), "<"),
              std::vector<std::string>{"Курсант: <Familija>конец"});
    EXPECT_EQ(paragraphsWith(parts.at("word/endnotes.xml"), "Примечание"),
              std::vector<std::string>{"\tПримечание <nomer>номер, и ещё"});
    // The box and its fallback copy.
    EXPECT_EQ(paragraphsWith(parts.at("word/header1.xml"), "<grup>"),
              (std::vector<std::string>{"Поле шапки <grup>конец", "Поле шапки <grup>конец"}));
}

// The same template spelled as the format also allows: another prefix, a default
// namespace, UTF-16 in either byte order. Values land as in the template itself and
// every part written is UTF-8 with the usual prefixes.
TEST_F(Stories, PartsAreReadByNamespaceInEveryEncodingAllowed) {
    fs::create_directories(ws.root() / "template");
    fs::create_directories(ws.root() / "filled");
    const std::map<std::string, std::string> original = templateParts();
    const std::string main = original.at("word/document.xml");
    const std::string header = original.at("word/header1.xml");
    const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
        return text;
    };
    const auto utf16 = [](const std::string& utf8, bool bigEndian, bool mark) {
        std::string out = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
        const auto put = [&](char32_t unit) {
            const char hi = static_cast<char>(unit >> 8);
            const char lo = static_cast<char>(unit & 0xFF);
            out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
        };
        for (std::size_t at = 0; at < utf8.size();) {
            const utf8::Decoded d = utf8::decode(utf8, at);
            at += d.length;
            if (d.code >= 0x10000) {
                put(0xD800 + ((d.code - 0x10000) >> 10));
                put(0xDC00 + ((d.code - 0x10000) & 0x3FF));
            } else {
                put(d.code);
            }
        }
        return out;
    };
    const auto prefixed = [&](const std::string& text, const std::string& prefix) {
        std::string out =
            replaced(replaced(text, "<w:", "<" + prefix + ":"), "</w:", "</" + prefix + ":");
        return replaced(replaced(out, " w:", " " + prefix + ":"),
                        "xmlns:w=", "xmlns:" + prefix + "=");
    };
    // Elements in a default namespace; attributes keep a prefix, as they must.
    std::string unprefixed = replaced(replaced(main, "<w:", "<"), "</w:", "</");
    unprefixed = replaced(unprefixed, "<document ",
                          "<document xmlns=\"" +
                              std::string("http://schemas.openxmlformats."
                                          "org/wordprocessingml/2006/main") +
                              "\" ");
    struct Case {
        const char* what;
        std::string main;
        std::string header;
    };
    const std::string utf16Declaration =
        replaced(main, "encoding=\"UTF-8\"", "encoding=\"UTF-16\"");
    // "w" taken for a namespace of another producer's, beside WordprocessingML as "x".
    const std::string taken =
        replaced(replaced(prefixed(main, "x"), "<x:body>", "<x:body><w:note w:kind=\"other\"/>"),
                 "xmlns:x=", "xmlns:w=\"urn:example:other\" xmlns:x=");
    const Case cases[] = {
        {"prefix x", prefixed(main, "x"), prefixed(header, "word")},
        {"prefix w taken by another namespace", taken, header},
        {"default namespace", unprefixed, header},
        {"UTF-16LE with a byte-order mark", utf16(utf16Declaration, false, true),
         utf16(replaced(header, "encoding=\"UTF-8\"", "encoding=\"UTF-16\""), false, true)},
        {"UTF-16BE by its declaration", utf16(utf16Declaration, true, false), header},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = ws.root() / "variant.docx";
        test::writeFile(file, fixture());
        test::replaceZipEntry(file, "word/document.xml", c.main);
        test::replaceZipEntry(file, "word/header1.xml", c.header);
        const std::map<std::string, std::string> after = filledParts(test::readFile(file));
        expectLandings(after);
        if (c.main == taken) {
            const std::string& written = after.at("word/document.xml");
            EXPECT_NE(written.find("<ns1:note ns1:kind=\"other\"/>"), std::string::npos);
            EXPECT_NE(written.find("xmlns:ns1=\"urn:example:other\""), std::string::npos);
        }
        for (const char* part : {"word/document.xml", "word/header1.xml"}) {
            EXPECT_EQ(after.at(part).rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u)
                << part;
        }
    }
}

// Text put where a bookmark begins never goes inside a field, whose result the word
// processor writes anew when it updates it.
TEST_F(Stories, TextGoesBeforeAFieldNeverIntoIt) {
    const std::string begin = "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>";
    const std::string code = "<w:r><w:instrText xml:space=\"preserve\"> DATE </w:instrText></w:r>";
    const std::string separate = "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>";
    const std::string result = "<w:r><w:t>31.12.2026</w:t></w:r>";
    const std::string end = "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    const std::string mark =
        "<w:bookmarkStart w:id=\"0\" w:name=\"Familija\"/><w:bookmarkEnd w:id=\"0\"/>";
    const std::string before = "<w:r><w:t xml:space=\"preserve\">Дата: </w:t></w:r>";
    struct Case {
        const char* what;
        std::string paragraph;
        std::string expected;
    };
    const Case cases[] = {
        {"right before the field", before + mark + begin + code + separate + result + end,
         "Дата: <Familija>{|31.12.2026}"},
        {"in its code", before + begin + mark + code + separate + result + end,
         "Дата: <Familija>{|31.12.2026}"},
        {"in its result", before + begin + code + separate + mark + result + end,
         "Дата: <Familija>{|31.12.2026}"},
        {"in a field inside a field",
         before + begin + code + separate + begin + code + separate + mark + result + end + end,
         "Дата: <Familija>{|{|31.12.2026}}"},
        {"right after the field", before + begin + code + separate + result + end + mark,
         "Дата: {|31.12.2026}<Familija>"},
        {"in a simple field",
         before + "<w:fldSimple w:instr=\" DATE \"><w:r><w:t>31.</w:t></w:r>" + mark +
             "<w:r><w:t>12.2026</w:t></w:r></w:fldSimple>",
         "Дата: <Familija>{=31.12.2026}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = ws.root() / "field.docx";
        test::writeDocx(file, "<w:p>" + c.paragraph + "</w:p>");
        Document document(Package::read(test::readFile(file)), "D1", "t");
        const BookmarkPlace at = document.bookmarkStart("Familija");
        const auto range = document.addRange(at.position, at.position, at.story);
        document.insertAfter(*range, "<Familija>");
        const std::map<std::string, std::string> parts =
            partsOf(document.packageBytes(), ws.root());
        EXPECT_EQ(paragraphsWith(parts.at("word/document.xml"), "<Familija>"),
                  std::vector<std::string>{c.expected});
    }
}

// An older text box (VML alone) is a story too; a name that two stories hold is the
// body's.
TEST_F(Stories, VmlTextBoxesAndNamesInTwoStories) {
    const std::string box =
        "<w:p><w:r><w:t>До </w:t></w:r><w:r><w:pict><v:shape xmlns:v=\"urn:schemas-microsoft-"
        "com:vml\" style=\"width:100pt;height:40pt\"><v:textbox><w:txbxContent><w:p><w:r><w:t "
        "xml:space=\"preserve\">В поле </w:t></w:r><w:bookmarkStart w:id=\"1\" w:name=\"grup\"/>"
        "<w:bookmarkEnd w:id=\"1\"/><w:r><w:t>!</w:t></w:r></w:p><w:p><w:bookmarkStart "
        "w:id=\"2\" w:name=\"Familija\"/><w:bookmarkEnd w:id=\"2\"/></w:p></w:txbxContent>"
        "</v:textbox></v:shape></w:pict></w:r><w:r><w:t xml:space=\"preserve\"> после</w:t>"
        "</w:r></w:p><w:p><w:r><w:t xml:space=\"preserve\">Тело </w:t></w:r><w:bookmarkStart "
        "w:id=\"3\" w:name=\"FAMILIJA\"/><w:bookmarkEnd w:id=\"3\"/></w:p>";
    const fs::path file = ws.root() / "vml.docx";
    test::writeDocx(file, box);
    Document document(Package::read(test::readFile(file)), "D1", "t");
    for (const char* name : {"grup", "Familija"}) {
        const BookmarkPlace at = document.bookmarkStart(name);
        const auto range = document.addRange(at.position, at.position, at.story);
        document.insertAfter(*range, std::string("<") + name + ">");
    }
    const std::string main = partsOf(document.packageBytes(), ws.root()).at("word/document.xml");
    EXPECT_EQ(paragraphsWith(main, "<grup>"), std::vector<std::string>{"В поле <grup>!"});
    EXPECT_EQ(paragraphsWith(main, "<Familija>"), std::vector<std::string>{"Тело <Familija>"});
    EXPECT_EQ(paragraphsWith(main, "после"), std::vector<std::string>{"До  после"});
}

// A compound file as Word 97-2003 documents and password-protected packages are kept
// in: its signature, then a directory naming `streams` (UTF-16LE, 128 bytes an entry).
std::string compoundFile(const std::vector<std::string>& streams) {
    std::string file = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    file.resize(512, '\0');
    for (const std::string& name : streams) {
        std::string entry;
        for (const char c : name) entry += std::string{c, '\0'};
        entry.resize(128, '\0');
        file += entry;
    }
    return file;
}

class OtherFormats : public ::testing::Test {
protected:
    OtherFormats() { fs::create_directories(ws.root() / "nothing"); }

    // The template's path, the way the generator names it, holding `bytes`.
    fs::path templateWith(const std::string& bytes, const char* folder = "gen") {
        const fs::path file = ws.root() / folder / u8"Орвенда 2006_1.DOc";
        fs::create_directories(file.parent_path());
        test::writeFile(file, bytes);
        return file;
    }
    std::string refusal(const fs::path& file) {
        try {
            Package::open(file);
        } catch (const PackageError& error) {
            return error.what();
        }
        return "no refusal";
    }

    test::TempWorkspace ws;
    test::ScopedEnv cache{"XDG_CACHE_HOME", (ws.root() / "cache").string().c_str()};
};

// A template of another format, converted by LibreOffice once: the copy is kept by the
// template's content, later picks (here, with LibreOffice gone) read it, a changed
// template is converted again, and the values land as in the .docx it was made from.
TEST_F(OtherFormats, ConvertedOnceKeptByContentAndFilledAsTheDocx) {
#ifndef ORVENDA_CONVERTED_TEMPLATES
    GTEST_SKIP() << "LibreOffice was not installed when the tests were built";
#else
    const fs::path made = ORVENDA_CONVERTED_TEMPLATES;
    const char* const names[] = {"Familija", "grup",      "nomer",   "objekt",
                                 "nagruzka", "regulator", "nact_par"};
    const auto landings = [&](const std::string& package) {
        const std::string main = partsOf(package, ws.root()).at("word/document.xml");
        std::vector<std::vector<std::string> > found;
        for (const char* name : names)
            found.push_back(paragraphsWith(main, std::string("<") + name + ">"));
        return found;
    };
    const std::vector<std::vector<std::string> > expected =
        landings(filled(test::readFile(made / "doc" / "template1.docx")));
    ASSERT_EQ(expected[0], std::vector<std::string>{"Курсант: <Familija>"});
    struct Case {
        const char* file;
        TemplateFormat format;
    };
    const Case cases[] = {{"template1.doc", TemplateFormat::Word97},
                          {"template1.rtf", TemplateFormat::Rtf},
                          {"template1.odt", TemplateFormat::Odf}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = test::readFile(made / c.file);
        EXPECT_EQ(formatOf(bytes), c.format);
        const fs::path file = templateWith(bytes, c.file);
        const std::shared_ptr<const Package> package = Package::open(file);
        Document document(package, "D1", "t");
        for (const char* name : names) {
            const BookmarkPlace at = document.bookmarkStart(name);
            const auto range = document.addRange(at.position, at.position, at.story);
            document.insertAfter(*range, std::string("<") + name + ">");
        }
        EXPECT_EQ(landings(document.packageBytes()), expected);
        EXPECT_EQ(test::readFile(file), bytes) << "the template was changed";
        EXPECT_TRUE(fs::is_regular_file(convertedCopyPath(bytes)));
    }
    // A kept copy damaged since is made again.
    const std::string rtf = test::readFile(made / "template1.rtf");
    test::writeFile(convertedCopyPath(rtf), "not a package");
    EXPECT_NO_THROW(Package::open(templateWith(rtf, "again")));
    EXPECT_EQ(formatOf(test::readFile(convertedCopyPath(rtf))), TemplateFormat::Docx);
    // Without LibreOffice: the kept copy serves a template of the same content anywhere;
    // one whose content changed is not taken for it.
    const test::ScopedEnv noPrograms("PATH", (ws.root() / "nothing").string().c_str());
    EXPECT_NO_THROW(Package::open(templateWith(rtf, "elsewhere")));
    EXPECT_EQ(refusal(templateWith(rtf + "\n", "changed")).substr(0, 50),
              "it is an RTF document (.rtf), not a .docx package,");
    EXPECT_EQ(fs::file_size(made / "template1.rtf"), rtf.size());
#endif
}

// Each format named, with what to do, when LibreOffice is not there to convert it; a
// package protected by a password is called so.
TEST_F(OtherFormats, RefusedWithoutLibreOfficeNamingTheFormatAndTheFix) {
    const test::ScopedEnv noPrograms("PATH", (ws.root() / "nothing").string().c_str());
    const std::string fix =
        ", not a .docx package, and LibreOffice, which converts such documents, is not "
        "installed: install LibreOffice, or open it in a word processor and save it as a Word "
        "document (.docx)";
    struct Case {
        const char* what;
        std::string bytes;
        std::string refusal;
    };
    const Case cases[] = {
        {"Word 97-2003", compoundFile({"Root Entry", "WordDocument", "1Table"}),
         "it is a Word 97-2003 document (.doc)" + fix},
        {"RTF", "{\\rtf1\\ansi Курсант}", "it is an RTF document (.rtf)" + fix},
        {"flat OpenDocument", test::readFile(kFixtures / "stories.fodt"),
         "it is a flat OpenDocument text (.fodt)" + fix},
        {"Word 2003 XML",
         "<?xml version=\"1.0\"?><w:wordDocument xmlns:w=\"http://schemas.microsoft.com/"
         "office/word/2003/wordml\"/>",
         "it is a Word XML document (.xml)" + fix},
        {"protected by a password",
         compoundFile({"Root Entry", "EncryptionInfo", "EncryptedPackage"}),
         "it is protected by a password, which the word processor here cannot remove: open it "
         "in a word processor, remove its password and save it again"},
        {"something else", "not a package", "it is not a .docx package (Not a zip archive)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refusal(templateWith(c.bytes, c.what)), c.refusal);
    }
    EXPECT_FALSE(fs::exists(ws.root() / "cache" / "orvenda"));
}

}  // namespace
}  // namespace orv::word
