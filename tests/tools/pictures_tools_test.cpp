// The build tools' answers to broken input, and the built pictures: of the sizes and
// formats the programs expect. (The templates themselves: templates_test.cpp.)

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "resources/pictures/assets.h"
#include "tests/support/test_support.h"
#include "tests/support/zip_package.h"

namespace orv {
namespace {

// Runs a build tool; returns its exit code and what it wrote to standard error.
std::pair<int, std::string> runTool(const std::string& command) {
    // The pipe carries standard output alone, so the shell folds standard error into it; the
    // returned text holds both streams.
    const std::string full = command + " 2>&1";
    FILE* pipe = ::popen(full.c_str(), "r");
    std::string output;
    std::array<char, 256> chunk;
    while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr) output += chunk.data();
    // pclose waits for the tool to end and gives a wait status, not the exit code itself: on Linux
    // a plain exit with 1 arrives as 256, from which WEXITSTATUS takes the 1.
    const int status = ::pclose(pipe);
    return {WEXITSTATUS(status), output};
}

TEST(BuildTools, ABrokenTemplatePartStopsThePackingWithFileAndLine) {
    test::TempWorkspace workspace;
    std::filesystem::create_directories("parts/word");
    test::writeFile("parts/[Content_Types].xml", "<Types/>\n");
    // The mismatched closing tag stands on the third line, hence the ":3:" looked for in the
    // message.
    test::writeFile("parts/word/document.xml", "<w:document>\n  <w:body>\n  </w:bodx>\n");
    const auto [code, output] = runTool(std::string(ORVENDA_PACK_DOCX) + " out.docx parts");
    EXPECT_EQ(code, 1);
    EXPECT_NE(output.find("parts/word/document.xml:3: "), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists("out.docx"));

    // The first folder's part is now well formed, so the fault left is that both folders supply
    // word/document.xml: a part is named by its path below its folder.
    std::filesystem::create_directories("more/word");
    test::writeFile("parts/word/document.xml", "<w:document/>");
    test::writeFile("more/word/document.xml", "<w:document/>");
    const auto [twice, message] = runTool(std::string(ORVENDA_PACK_DOCX) + " out.docx parts more");
    EXPECT_EQ(twice, 1);
    EXPECT_NE(message.find("word/document.xml is given twice"), std::string::npos) << message;
}

TEST(BuildTools, ABrokenPictureDescriptionStopsTheDrawingWithFileAndLine) {
    test::TempWorkspace workspace;
    test::writeFile("bad.pic", "size 16 16\n# a comment\nbrush #ff0000\nrect 1 2 three 4\n");
    // The offscreen platform lets Qt draw without a display; written before the command, the
    // variable holds for that command alone.
    const auto [code, output] = runTool("QT_QPA_PLATFORM=offscreen " +
                                        std::string(ORVENDA_DRAW_PICTURE) + " bad.pic bad.png");
    EXPECT_EQ(code, 1);
    EXPECT_NE(output.find("bad.pic:4: not a number: three"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists("bad.png"));
}

TEST(BuildTools, ACommaInTheSampleTableStopsItsConversionWithFileAndLine) {
    test::TempWorkspace workspace;
    test::writeFile("variants.txt", "Вариант 1\nОбъект: A, B\n");
    const auto [code, output] =
        runTool(std::string(ORVENDA_ZADAN3_CONVERT) + " variants.txt zadan3.txt");
    EXPECT_EQ(code, 1);
    EXPECT_NE(output.find("variants.txt:2: a comma"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists("zadan3.txt"));
}

TEST(Pictures, TheEmblemIsAJpegBesideTheGenerator) {
    const std::string bytes = test::readFile(ORVENDA_EMBLEM);
    ASSERT_GE(bytes.size(), 3u);
    // A JPEG opens with the marker FF D8, followed by the FF of the next marker.
    EXPECT_EQ(bytes.substr(0, 3), "\xFF\xD8\xFF");
    // An image that cannot be decoded has the size 0 x 0, so this also proves that Qt can read the
    // file.
    EXPECT_EQ(QImage(QString::fromUtf8(ORVENDA_EMBLEM)).size(), QSize(129, 129));
}

// A compiled-in picture's file, as Qt reads it.
QImage decoded(const char* name) {
    const std::string_view bytes = assets::bytes(name);
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                            static_cast<int>(bytes.size()));
}

// Whether the layer's picture has the image's pixels.
bool samePixels(const ui::Picture& picture, const QImage& image) {
    // One 32-bit layout for both sides, so a palette picture and a JPEG are compared the same way.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    if (picture.Width() != argb.width() || picture.Height() != argb.height())
        return false;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            // An image without transparency must match fully opaque pixels: the OR sets the alpha
            // byte to 255 and keeps the colour, as 0x00123456 becomes 0xFF123456.
            const QRgb pixel =
                image.hasAlphaChannel() ? argb.pixel(x, y) : argb.pixel(x, y) | 0xFF000000u;
            if (picture.Pixel(x, y) != pixel)
                return false;
        }
    }
    return true;
}

TEST(Pictures, AssetsHaveTheirSizesAndFormats) {
    struct Case {
        const char* path;
        QSize size;
        const char* format;
    } cases[] = {
        {assets::RosterPicture, {240, 180}, "png"}, {assets::SplashEmblem, {81, 81}, "jpeg"},
        {assets::PrintGainGlyph, {32, 16}, "png"},  {assets::StoreGlyph, {32, 16}, "png"},
        {assets::PrintGlyph, {32, 16}, "png"},      {assets::GeneratorIcon, {48, 48}, "png"},
        {assets::TableEditorIcon, {48, 48}, "png"}, {assets::RosterEditorIcon, {48, 48}, "png"},
    };
    // An asset added to the list without a case here stops the test before the loop.
    ASSERT_EQ(std::size(cases), assets::all().size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string_view bytes = assets::bytes(c.path);
        QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
        // The buffer works on data itself, not on a copy, so data has to outlive the buffer and
        // the reader.
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // No format was named to the reader, so it answers from the leading bytes, before read()
        // moves past them.
        EXPECT_EQ(reader.format(), QByteArray(c.format));
        const QImage image = reader.read();
        EXPECT_EQ(image.size(), c.size);
        EXPECT_TRUE(samePixels(assets::picture(c.path), image));
        // Decoded once per run: a second call hands out the same pixels.
        EXPECT_EQ(assets::picture(c.path).Bits(), assets::picture(c.path).Bits());
    }
    // The picture button shows a picture of 256 colours.
    EXPECT_EQ(decoded(assets::RosterPicture).format(), QImage::Format_Indexed8);
    EXPECT_TRUE(assets::bytes("none.png").empty());
}

TEST(Pictures, AGlyphsDisabledHalfIsGrey) {
    const QImage glyph = decoded(assets::StoreGlyph).convertToFormat(QImage::Format_ARGB32);
    // Without some colour in the normal half, a glyph that is grey all over would pass the loop.
    // Fully transparent pixels do not count, since their colour is not seen.
    bool colouredNormal = false;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The left 16 columns hold the normal glyph and the right 16 the disabled one: column
            // 3 is paired with column 19.
            const QRgb normal = glyph.pixel(x, y), disabled = glyph.pixel(x + 16, y);
            if (qAlpha(normal) > 0 && (qRed(normal) != qGreen(normal)))
                colouredNormal = true;
            EXPECT_EQ(qRed(disabled), qGreen(disabled));
            EXPECT_EQ(qGreen(disabled), qBlue(disabled));
        }
    }
    EXPECT_TRUE(colouredNormal);
}

}  // namespace
}  // namespace orv
