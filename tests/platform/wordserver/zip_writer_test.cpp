// The archive laid out around one changing entry: for every place of that entry among
// the others, and again with new bytes of another size, the same bytes as a writer
// that adds every entry in order.

#include "platform/wordserver/zip_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv::word {
namespace {

std::vector<ZipEntry> someEntries() {
    std::vector<ZipEntry> entries;
    entries.push_back(storedEntry("[Content_Types].xml", "<Types/>", DosTime{0x6B5A, 0x5A21}));
    entries.push_back(storedEntry("_rels/.rels", std::string(300, 'r'), DosTime{}));
    ZipEntry deflated;
    deflated.name = "word/media/image1.png";
    deflated.method = 8;
    deflated.modified = DosTime{0x1234, 0x5678};
    deflated.crc = 0xDEADBEEF;
    deflated.size = 5000;
    deflated.packed = std::string(1200, '\x7F');
    entries.push_back(deflated);
    // A name outside ASCII sets the UTF-8 flag.
    entries.push_back(storedEntry("word/\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB.xml", "<x/>", DosTime{}));
    return entries;
}

std::string writtenWhole(std::vector<ZipEntry> entries, std::size_t changing,
                         const std::string& data, DosTime modified) {
    entries[changing] = storedEntry(entries[changing].name, data, modified);
    ZipWriter zip(0);
    for (const ZipEntry& entry : entries) zip.add(entry);
    return zip.finish();
}

TEST(ZipFrame, WritesTheBytesAWriterOfEveryEntryWrites) {
    const std::vector<ZipEntry> entries = someEntries();
    const DosTime now{0x5AD3, 0x5C3F};
    for (std::size_t changing = 0; changing < entries.size(); ++changing) {
        SCOPED_TRACE(entries[changing].name);
        const ZipFrame frame(entries, changing);
        for (const std::string& data :
             std::vector<std::string>{"<w:document>1</w:document>", std::string(70'000, 'd'), ""}) {
            EXPECT_EQ(frame.write(data, now, crc32Of(data)),
                      writtenWhole(entries, changing, data, now));
        }
    }
}

TEST(ZipFrame, AnArchiveOfTheChangingEntryAlone) {
    const std::vector<ZipEntry> entries{storedEntry("word/document.xml", "", DosTime{})};
    const std::string data = "<w:document/>";
    EXPECT_EQ(ZipFrame(entries, 0).write(data, DosTime{}, crc32Of(data)),
              writtenWhole(entries, 0, data, DosTime{}));
}

}  // namespace
}  // namespace orv::word
