// The server's zip reader: archives another writer made, and hand-built ones (stored,
// deflated, zip64), read back whole; damaged ones fail with one text each, reading
// nothing outside the file and allocating no more than the caller allows. Then the
// package over it: parts copied as the archive holds them, with their own time fields.

#include "platform/wordserver/zip_reader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/wordserver/package.h"
#include "tests/support/test_support.h"
#include "tests/support/zip_package.h"

namespace orv::word {
namespace {

// The package's relationship to its main part, as every package here has it.
constexpr const char* kPackageRelationships =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
    "relationships\"><Relationship Id=\"rId1\" Type=\"http://"
    "schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "officeDocument\" Target=\"word/document.xml\"/></Relationships>";

namespace fs = std::filesystem;

// Makes a raw deflate stream, the form a zip entry holds: the negative window bits leave out the
// zlib header and trailer. Precondition: the data's size fits zlib's 32-bit counts.
std::string deflated(std::string_view data) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives the worst-case size for this stream's settings, so the single deflate
    // call below can finish and must return Z_STREAM_END; the spare bytes are cut off afterwards
    // by total_out.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// One entry of a hand-built archive; what is unset is the content's own.
struct Entry {
    Entry(std::string name, std::string content, std::uint16_t method = 8)
        : name(std::move(name)), content(std::move(content)), method(method) {}

    std::string name;
    std::string content;
    std::uint16_t method = 8;
    std::uint16_t flags = 0;
    // Time comes first, then date. 0x6B5A splits into 13 hours, 26 minutes and 26 two-second
    // steps; 0x5A21 into 45 years after 1980, month 1 and day 1.
    DosTime modified{0x6B5A, 0x5A21};  // 2025-01-01 13:26:52
    // Bytes to put in the archive in place of the packed content. The headers give the length of
    // these bytes, while checksum and size still come from the content, so a broken stream can sit
    // under truthful fields.
    std::optional<std::string> packed;
    std::optional<std::uint32_t> crc;
    // The unpacked size to claim. It is 64 bits wide because some cases claim more than 32 bits
    // can hold; those need an archive written with zip64.
    std::optional<std::uint64_t> size;

    // Explicit bytes win; otherwise method 8 deflates and every other method, 12 included, keeps
    // the content as it is. An entry of an unknown method thus differs from a stored one by its
    // method number alone.
    std::string packedBytes() const {
        return packed ? *packed : method == 8 ? deflated(content) : content;
    }
};

// Builds binary records by chained calls, each appending to the same string, so the order of the
// calls is the order of the fields in the file.
class Bytes {
public:
    Bytes& u16(std::uint64_t value) { return put(value, 2); }
    Bytes& u32(std::uint64_t value) { return put(value, 4); }
    Bytes& u64(std::uint64_t value) { return put(value, 8); }
    Bytes& text(std::string_view text) {
        out_ += text;
        return *this;
    }
    const std::string& str() const { return out_; }
    std::size_t size() const { return out_.size(); }

private:
    // Writes the low bytes first, as zip does: u16(0x1234) appends 34 12. Bits above the width are
    // dropped without notice, so u32 of 1 << 33 would write 0.
    Bytes& put(std::uint64_t value, int width) {
        for (int i = 0; i < width; ++i) out_ += static_cast<char>((value >> (8 * i)) & 0xFF);
        return *this;
    }
    std::string out_;
};

// An archive of `entries`; with `zip64`, every size, offset and count is in zip64
// records, the 32-bit fields saying so.
std::string archiveOf(const std::vector<Entry>& entries, bool zip64 = false,
                      std::string_view comment = "") {
    // All ones in a 32-bit field tells a reader to take the value from the zip64 record instead.
    const std::uint32_t inZip64 = 0xFFFFFFFF;
    Bytes file;
    // Filled alongside the local entries and appended after the last of them, because each
    // directory entry needs the offset its local header got.
    Bytes directory;
    for (const Entry& entry : entries) {
        const std::string packed = entry.packedBytes();
        const std::uint32_t crc = entry.crc ? *entry.crc : crc32Of(entry.content);
        const std::uint64_t size = entry.size ? *entry.size : entry.content.size();
        // Taken before the local header is written, so that it points at the header's signature.
        const std::uint64_t offset = file.size();
        file.u32(0x04034B50).u16(zip64 ? 45 : 20).u16(entry.flags).u16(entry.method);
        file.u16(entry.modified.time).u16(entry.modified.date).u32(crc);
        file.u32(zip64 ? inZip64 : packed.size()).u32(zip64 ? inZip64 : size);
        file.u16(entry.name.size()).u16(zip64 ? 20 : 0).text(entry.name);
        // The extra field's id and length, then two 64-bit sizes: 2 + 2 + 16 = 20 bytes, the
        // length given above. The unpacked size comes first here, while in the 32-bit fields the
        // packed size does.
        if (zip64)
            file.u16(1).u16(16).u64(size).u64(packed.size());
        file.text(packed);

        directory.u32(0x02014B50).u16(45).u16(zip64 ? 45 : 20).u16(entry.flags);
        directory.u16(entry.method).u16(entry.modified.time).u16(entry.modified.date).u32(crc);
        directory.u32(zip64 ? inZip64 : packed.size()).u32(zip64 ? inZip64 : size);
        // The lengths of name, extra field and comment, then disk number and attributes, all zero
        // here. The zip64 extra field takes 28 bytes, 8 more than in the local header, since it
        // holds the offset too.
        directory.u16(entry.name.size()).u16(zip64 ? 28 : 0).u16(0).u16(0).u16(0).u32(0);
        directory.u32(zip64 ? inZip64 : offset).text(entry.name);
        if (zip64)
            directory.u16(1).u16(24).u64(size).u64(packed.size()).u64(offset);
    }
    // The directory starts where the local entries end. Both this offset and the directory's own
    // size go into the end records, so neither can be written earlier.
    const std::uint64_t directoryAt = file.size();
    file.text(directory.str());
    const std::uint64_t count = entries.size();
    if (zip64) {
        const std::uint64_t recordAt = file.size();
        // The zip64 end record is 56 bytes long; its length field says 44 because it leaves out
        // the signature and itself, 4 + 8 bytes. The count stands twice, for this disk and for the
        // whole archive, at offsets 24 and 32.
        file.u32(0x06064B50).u64(44).u16(45).u16(45).u32(0).u32(0).u64(count).u64(count);
        file.u64(directory.size()).u64(directoryAt);
        // The locator, 20 bytes long, sits between the zip64 record and the ordinary end record
        // and holds the record's offset at its own offset 8.
        file.u32(0x07064B50).u32(0).u64(recordAt).u32(1);
        file.u32(0x06054B50).u16(0).u16(0).u16(0xFFFF).u16(0xFFFF).u32(inZip64).u32(inZip64);
    } else {
        file.u32(0x06054B50).u16(0).u16(0).u16(count).u16(count).u32(directory.size());
        file.u32(directoryAt);
    }
    // The comment's length closes the 22-byte end record. With an empty comment the record
    // therefore starts 22 bytes before the end of the file, which the damage cases rely on to find
    // it.
    file.u16(comment.size()).text(comment);
    return file.str();
}

// Reads a little-endian value from its highest byte down. The cast to unsigned char keeps a byte
// such as 0x80 from being sign-extended over the bits already read. The caller must keep at + 4
// within the string.
std::uint32_t get32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Repetitive, so that deflating it pays, and 54 bytes long, far below the limits the tests pass.
const std::string kText = "<w:t>Orvenda</w:t><w:t>Orvenda</w:t><w:t>Orvenda</w:t>";

TEST(ZipReader, ReadsWhatLibzipWrites) {
    test::TempWorkspace ws;
    // A fixed seed gives the same noise on every run, so a failure can be repeated. Random bytes
    // hardly compress, unlike the repeated text beside them.
    std::mt19937 random(2006);
    std::string noise(5000, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    std::string repeated;
    // 4000 times 54 bytes is 216000, well past one deflate window but under the 1 << 20 bytes
    // allowed when it is unpacked below.
    for (int i = 0; i < 4000; ++i) repeated += kText;
    const fs::path file = ws.root() / "libzip.zip";
    test::writeZip(file, {{"[Content_Types].xml", kText},
                          {"word/document.xml", repeated},
                          {"media/noise.bin", noise},
                          {"empty", ""},
                          {"папка/имя.xml", kText}});

    const test::ZipEntries expected = test::readZip(file);
    const std::string bytes = test::readFile(file);
    const ZipReader reader(bytes);
    // Stops the test on a wrong count, since the loop indexes both lists by the same position.
    ASSERT_EQ(reader.items().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ZipItem& item = reader.items()[i];
        EXPECT_EQ(item.name, expected[i].first);
        EXPECT_EQ(reader.unpacked(item, 1 << 20), expected[i].second) << item.name;
    }
    EXPECT_EQ(reader.items()[1].method, 8);  // deflated, so the test reaches zlib
}

TEST(ZipReader, ReadsStoredDeflatedAndZip64Entries) {
    std::vector<Entry> entries = {
        {"stored.xml", kText, 0}, {"deflated.xml", kText + kText}, {"empty", ""}};
    entries[2].modified = {0xFFFF, 0};  // no valid moment: kept as it is
    std::vector<Entry> cp437 = entries;
    // Bytes 0x80 and 0x9B are not valid UTF-8, and the entry's flags do not mark the name as
    // UTF-8, so it is to be read as code page 437, giving Ç and ¢.
    cp437[0].name = "\x80\x9B.xml";
    struct Case {
        const char* what;
        std::string archive;
        std::vector<Entry> entries;
        std::vector<std::string> names;
    };
    const std::vector<std::string> names = {"stored.xml", "deflated.xml", "empty"};
    // The archive comment holds the end signature and 40 more bytes, enough for the 18 that
    // complete an end record. A search from the file's end meets this false record first; its
    // comment length, 0xFFFF, does not fit what follows, so the reader has to go on to the real
    // one.
    const Case cases[] = {
        {"plain", archiveOf(entries), entries, names},
        {"zip64", archiveOf(entries, true), entries, names},
        {"a comment holding an end signature",
         archiveOf(entries, false, "PK\5\6" + std::string(40, '\xFF')), entries, names},
        {"a name in code page 437", archiveOf(cp437), cp437, {"Ç¢.xml", "deflated.xml", "empty"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ZipReader reader(c.archive);
        ASSERT_EQ(reader.items().size(), c.entries.size());
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            const ZipItem& item = reader.items()[i];
            const Entry& entry = c.entries[i];
            EXPECT_EQ(item.name, c.names[i]);
            EXPECT_EQ(item.method, entry.method);
            EXPECT_EQ(item.modified.time, entry.modified.time);
            EXPECT_EQ(item.modified.date, entry.modified.date);
            EXPECT_EQ(item.crc, crc32Of(entry.content));
            EXPECT_EQ(item.size, entry.content.size());
            EXPECT_EQ(reader.packed(item), entry.packedBytes());
            // The limit equals the content's size, 0 for the empty entry, which shows that a part
            // exactly as large as allowed is accepted.
            EXPECT_EQ(reader.unpacked(item, entry.content.size()), entry.content);
        }
    }
}

TEST(ZipReader, FindsNamesIgnoringAsciiCaseOnly) {
    const std::string archive = archiveOf({{"[Content_Types].xml", "a"},
                                           {"word/Document.xml", "b"},
                                           {"word/document.xml", "c"},
                                           {"Ä.xml", "d"}});
    const ZipReader reader(archive);
    EXPECT_EQ(reader.find("[content_types].XML"), 0u);
    EXPECT_EQ(reader.find("WORD/DOCUMENT.XML"), 1u);  // the first of the names alike
    // Here just the extension differs in case. The letter Ä lies outside ASCII and has to match
    // byte for byte, which is why the next lookup, with ä, finds nothing.
    EXPECT_EQ(reader.find("Ä.XML"), 3u);
    EXPECT_EQ(reader.find("ä.xml"), std::string::npos);
    // A name has to match whole; the beginning of one is not enough.
    EXPECT_EQ(reader.find("word/document"), std::string::npos);
}

TEST(ZipReader, DamagedArchivesFailWithOneText) {
    const Entry good("a.xml", kText);
    // Each case changes its own copy of the good entry, so no damage carries over to another case.
    const auto with = [&](const std::function<void(Entry&)>& change, bool zip64 = false) {
        Entry entry = good;
        change(entry);
        return archiveOf({entry}, zip64);
    };
    // The whole archive with one field of its end record (from its signature) or of its
    // one directory entry changed.
    const auto patched = [&](bool inEnd, std::size_t field, std::uint32_t value) {
        std::string bytes = archiveOf({good});
        const std::size_t end = bytes.size() - 22;
        // The field at end + 16 holds the directory's offset, and with one entry that is also
        // where the entry starts. Offsets count from there: 20 is the packed size and 42 the local
        // header's offset.
        put32(bytes, inEnd ? end + field : get32(bytes, end + 16) + field, value);
        return bytes;
    };
    const std::string whole = archiveOf({good});
    std::string noLocalSignature = whole;
    // The first local header starts at byte 0, so this spoils its signature and leaves the
    // directory intact.
    noLocalSignature[0] = 'X';
    std::string zip64Elsewhere = archiveOf({good}, true);
    // Overwrites the low half of the record offset in the locator, which stands 22 + 20 bytes
    // before the end, so that it points far past the file.
    put32(zip64Elsewhere, zip64Elsewhere.size() - 22 - 20 + 8, 0x7FFFFFF0);
    // A zip64 end record counting more entries than any package may hold.
    std::string tooManyEntries = archiveOf({good}, true);
    const std::size_t zip64End = tooManyEntries.size() - 22 - 20 - 56;
    // Both counts become 65536, one more than allowed. Changing the low halves is enough, as the
    // high halves are already zero.
    for (const std::size_t field : {24, 32}) put32(tooManyEntries, zip64End + field, 0x10000);
    const std::string deflatedText = deflated(kText);
    struct Case {
        const char* what;
        std::string archive;
        std::string error;
    };
    // Some values are chosen for their arithmetic: a directory size of 0xFFFFFFF0 would wrap if
    // added to the offset in 32 bits, and 0x01F401F4 fills both 16-bit entry counts with 500 at
    // once.
    const Case cases[] = {
        {"no archive", "plain text, no archive at all", "Not a zip archive"},
        {"too short for an end record", "PK\5\6", "Not a zip archive"},
        {"cut in half", whole.substr(0, whole.size() / 2), "Not a zip archive"},
        {"directory past the end", patched(true, 16, whole.size() + 100),
         "its directory lies outside the file"},
        {"directory size overflowing", patched(true, 12, 0xFFFFFFF0),
         "its directory lies outside the file"},
        {"more entries than the directory holds", patched(true, 8, 0x01F401F4),
         "its directory is damaged"},
        {"several disks", patched(true, 4, 1), "it spans several disks"},
        {"zip64 end record past the end", zip64Elsewhere, "its zip64 end record is damaged"},
        {"more entries than a package may hold", tooManyEntries,
         "it holds more than 65535 entries"},
        {"local header past the end", patched(false, 42, 0xFFFFFFF0),
         "its local header lies outside the file"},
        {"local header damaged", noLocalSignature, "its local header is damaged"},
        {"data past the end", patched(false, 20, 0x7FFFFFFF), "its data lies outside the file"},
        {"checksum", with([](Entry& e) { e.crc = 0x12345678; }), "its checksum does not match"},
        {"deflated longer than claimed", with([](Entry& e) { e.size = e.content.size() - 1; }),
         "it is longer than the directory says"},
        {"deflated shorter than claimed", with([](Entry& e) { e.size = e.content.size() + 1; }),
         "it is shorter than the directory says"},
        {"stored longer than claimed", with([](Entry& e) {
             // Nothing is inflated for a stored entry, so its length shows in the header fields
             // alone: 54 packed bytes against 53 claimed here, and against 55 in the next case.
             e.method = 0;
             e.size = e.content.size() - 1;
         }),
         "it is longer than the directory says"},
        {"stored shorter than claimed", with([](Entry& e) {
             e.method = 0;
             e.size = e.content.size() + 1;
         }),
         "it is shorter than the directory says"},
        {"larger than allowed", with([](Entry& e) { e.size = std::uint64_t{1} << 40; }, true),
         "it is larger than 1048576 bytes"},
        {"deflate stream cut short",
         with([&](Entry& e) { e.packed = deflatedText.substr(0, deflatedText.size() - 3); }),
         "it is cut short"},
        {"deflate stream damaged", with([](Entry& e) { e.packed = "\xFF\xFF\xFF"; }),
         "its data is damaged (invalid block type)"},
        {"encrypted", with([](Entry& e) { e.flags = 1; }), "it is encrypted"},
        {"unknown method", with([](Entry& e) { e.method = 12; }),
         "it is packed by method 12, which this reader does not know"},
        {"name marked UTF-8 but not", with([](Entry& e) {
             // Bit 11 declares the name to be UTF-8, where the byte 0xFF cannot occur. Without the
             // flag the same bytes would be read as code page 437.
             e.flags = 1 << 11;
             e.name = "\xFF.xml";
         }),
         "damaged entry"},
        {"NUL in a name", with([](Entry& e) { e.name = std::string("a\0b", 3); }), "damaged entry"},
    };
    for (const Case& c : cases) {
        // Stays in place if nothing throws, so a damaged archive that is accepted shows up as a
        // plain mismatch of texts.
        std::string error = "no error";
        try {
            const ZipReader reader(c.archive);
            // Damage may surface in the constructor, in packed or in unpacked; the first to throw
            // decides the text. The results are dropped, as just the error counts here.
            for (const ZipItem& item : reader.items()) {
                reader.packed(item);
                reader.unpacked(item, 1 << 20);
            }
        } catch (const ZipError& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error) << c.what;
    }
}

// Packages over the reader: a part copied keeps its bytes and time fields as they are,
// valid or not; one packed in a way no reader may know is unpacked, and where that fails
// the text names the part.
TEST(Package, CopiesPartsAsTheArchiveHoldsThem) {
    const std::vector<Entry> package = {
        {"[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
         "content-types\"><Override PartName=\"/word/document.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument."
         "wordprocessingml.document.main+xml\"/></Types>"},
        {"_rels/.rels", kPackageRelationships},
        {"word/document.xml",
         "<w:document xmlns:w=\"http://schemas.openxmlformats.org/"
         "wordprocessingml/2006/main\"><w:body><w:p/></w:body></w:document>"},
    };
    struct Case {
        const char* what;
        Entry part;
        std::string error;  // none: the part is copied
    };
    Entry part("word/media/a.bin", kText);
    part.modified = {0xFFFF, 0};  // no valid moment: copied as it is
    Entry encrypted = part;
    encrypted.flags = 1;
    Entry unknown = part;
    unknown.method = 12;
    Entry huge = part;
    // 1 << 33 bytes are the 8192 MiB that the expected text names.
    huge.size = std::uint64_t{1} << 33;  // packed as it is, but no zip without zip64 says so
    Entry wrongChecksum = part;
    // Flipping one bit guarantees a checksum other than the right one.
    wrongChecksum.crc = crc32Of(kText) ^ 1;
    Entry overclaiming = part;
    // The claim is 512 MiB over 54 bytes of content. The expected text complains of the data being
    // short, not of the size, so the claim itself has to pass the part limit.
    overclaiming.size = 512u << 20;
    // Differs from the main part's name in ASCII case alone, which makes the two the same part.
    Entry twice("WORD/Document.xml", "<w:document/>");
    const Case cases[] = {
        {"deflated", part, ""},
        {"encrypted", encrypted, "its part word/media/a.bin cannot be read (it is encrypted)"},
        {"unknown method", unknown,
         "its part word/media/a.bin cannot be read (it is packed by method 12, which this "
         "reader does not know)"},
        {"claiming more than 4 GiB", huge,
         "its part word/media/a.bin is too large (8192 MiB; at most 4096 MiB)"},
        {"with a wrong checksum", wrongChecksum,
         "its part word/media/a.bin cannot be read (its checksum does not match)"},
        {"claiming 512 MiB", overclaiming,
         "its part word/media/a.bin cannot be read (it is shorter than the directory says)"},
        {"the main part twice", twice, "it is damaged: it holds the part word/document.xml twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Entry> entries = package;
        // Goes in right after the content types, so the part is entry 1; the index checked below
        // shows that the written package keeps this order.
        entries.insert(entries.begin() + 1, c.part);
        std::string error;
        std::string written;
        try {
            // An entry with a claimed size is written with zip64, because 1 << 33 would lose its
            // high bits in a 32-bit field and read as 0.
            const auto read = Package::read(archiveOf(entries, c.part.size.has_value()));
            written = read->write(read->mainPartText());
        } catch (const PackageError& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error);
        // A refused package wrote nothing, so there is no archive to look into.
        if (!c.error.empty())
            continue;
        const ZipReader reader(written);
        const std::size_t index = reader.find(c.part.name);
        ASSERT_EQ(index, 1u);
        const ZipItem& item = reader.items()[index];
        EXPECT_EQ(item.modified.time, 0xFFFF);
        EXPECT_EQ(item.modified.date, 0);
        EXPECT_EQ(item.method, c.part.method);
        // Comparing the packed bytes, not just the content, checks the copy against what the
        // source archive held.
        EXPECT_EQ(reader.packed(item), c.part.packedBytes());
        EXPECT_EQ(reader.unpacked(item, 1 << 20), c.part.content);
    }
}

// Each bound a template is held to, refused by its own text; the package is small and
// the bounds are made smaller still.
TEST(Package, EachLimitRefusesWithItsOwnText) {
    // The 600 letters lift the main part over the 500 bytes of the part case. Its elements
    // document, body, p, r and t are five and nest five deep, one more than the bound of 4 in both
    // the elements and the nesting case.
    const std::string body = "<w:p><w:r><w:t>" + std::string(600, 'x') + "</w:t></w:r></w:p>";
    // The three XML parts come to a little over 1000 bytes together, enough to pass the read
    // bound. The 4000 bytes of the unpacked case are exceeded only with the 5000 of a.bin counted
    // in.
    const std::vector<Entry> entries = {
        {"[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
        {"_rels/.rels", kPackageRelationships},
        {"word/document.xml",
         "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/"
         "main\"><w:body>" +
             body + "</w:body></w:document>"},
        {"word/media/a.bin", std::string(5000, 'a')},
    };
    const std::string bytes = archiveOf(entries);
    struct Case {
        const char* limit;
        void (*set)(PackageLimits&);
        std::string error;
    };
    // The first case changes no bound and shows that the package itself is accepted, so each later
    // refusal comes from its one changed bound. The texts give sizes in whole MiB, and even 100
    // bytes appear as 1 MiB.
    const Case cases[] = {
        {"none", [](PackageLimits&) {}, ""},
        {"file", [](PackageLimits& l) { l.file = 100; },
         "it is too large for a template (1 MiB; at most 1 MiB)"},
        {"part", [](PackageLimits& l) { l.part = 500; },
         "its part word/document.xml is too large (1 MiB; at most 1 MiB)"},
        {"read", [](PackageLimits& l) { l.read = 1000; },
         "its parts are too large (more than 1 MiB in all)"},
        {"unpacked", [](PackageLimits& l) { l.unpacked = 4000; },
         "its parts are too large (more than 1 MiB unpacked in all)"},
        {"elements", [](PackageLimits& l) { l.elements = 4; },
         "its part word/document.xml holds too many elements (more than 4)"},
        {"nesting", [](PackageLimits& l) { l.nesting = 4; },
         "its part word/document.xml nests elements too deep (more than 4 levels)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        // Fresh defaults for each case, so that one lowered bound cannot affect the next case.
        PackageLimits limits;
        c.set(limits);
        std::string error;
        try {
            Package::read(bytes, limits);
        } catch (const PackageError& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace orv::word
