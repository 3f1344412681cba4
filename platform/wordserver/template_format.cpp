/*
 * Tells a template's format from its bytes and gives what follows from that format: its name for
 * the user and the extension for conversion. formatOf picks a branch by the leading signature,
 * then zipFormat, holdsStream or xmlFormat looks further in to separate formats that share a
 * container. Nothing here throws for unrecognised content; it comes out as Unknown. No state is
 * kept between calls.
 */
#include "template_format.h"
#include "common/translation.h"

#include "xml_part.h"

namespace orv::word {
namespace {

// Compound files (Word 97-2003 documents, and packages protected by a password, which
// are kept in one) name their streams in UTF-16LE in their directory.
bool holdsStream(std::string_view bytes, std::string_view name) {
    // Putting a zero after each character gives UTF-16LE for ASCII names only: "Wo" becomes 57 00
    // 6F 00.
    std::string wide;
    for (const char c : name) {
        wide += c;
        wide += '\0';
    }
    return bytes.find(wide) != std::string_view::npos;
}

TemplateFormat zipFormat(std::string_view bytes) {
    // An OpenDocument package names its type first, stored: "mimetype" and the type.
    constexpr std::string_view kMimetype = "mimetype";
    // A zip local file header has 30 fixed bytes before the entry's name, so the name fills bytes
    // 30 to 37 and, with no extra field, the stored type starts at 38.
    if (bytes.size() > 30 + kMimetype.size() && bytes.substr(30, kMimetype.size()) == kMimetype) {
        const std::string_view type = bytes.substr(30 + kMimetype.size(), 64);
        // A prefix match, so the template type, which adds "-template", counts too.
        if (type.starts_with("application/vnd.oasis.opendocument.text"))
            return TemplateFormat::Odf;
    }
    return TemplateFormat::Docx;
}

TemplateFormat xmlFormat(std::string_view bytes) {
    std::string text;
    try {
        text = utf8Text(bytes.substr(0, 4096));
    } catch (const XmlPartError&) {
        return TemplateFormat::Unknown;
    }
    if (text.find("urn:oasis:names:tc:opendocument:xmlns:office:1.0") != std::string::npos)
        return TemplateFormat::FlatOdf;
    if (text.find("http://schemas.microsoft.com/office/word/2003/wordml") != std::string::npos ||
        text.find("http://schemas.microsoft.com/office/2006/xmlPackage") != std::string::npos) {
        return TemplateFormat::WordXml;
    }
    return TemplateFormat::Unknown;
}

}  // namespace

TemplateFormat formatOf(std::string_view bytes) {
    if (bytes.starts_with("PK\x03\x04") || bytes.starts_with("PK\x05\x06"))
        return zipFormat(bytes);
    if (bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        // Tested before WordDocument, so a file holding both names counts as Encrypted.
        if (holdsStream(bytes, "EncryptedPackage"))
            return TemplateFormat::Encrypted;
        if (holdsStream(bytes, "WordDocument"))
            return TemplateFormat::Word97;
        return TemplateFormat::Unknown;
    }
    if (bytes.starts_with("{\\rtf"))
        return TemplateFormat::Rtf;
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    // Empty or all-blank input gives npos and must be ruled out before bytes[first] is read.
    if (first != std::string_view::npos &&
        (bytes[first] == '<' || bytes.starts_with("\xEF\xBB\xBF") ||
         bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))) {
        // Blanks before '<' are dropped: "\r\n<" is passed on from index 2. A file with a byte
        // order mark is passed whole, mark included.
        return xmlFormat(bytes.substr(bytes[first] == '<' ? first : 0));
    }
    return TemplateFormat::Unknown;
}

std::string formatName(TemplateFormat format) {
    switch (format) {
        case TemplateFormat::Docx:
            return tr("a Word document (.docx)");
        case TemplateFormat::Encrypted:
            return tr("a Word document protected by a password");
        case TemplateFormat::Word97:
            return tr("a Word 97-2003 document (.doc)");
        case TemplateFormat::Rtf:
            return tr("an RTF document (.rtf)");
        case TemplateFormat::Odf:
            return tr("an OpenDocument text (.odt)");
        case TemplateFormat::FlatOdf:
            return tr("a flat OpenDocument text (.fodt)");
        case TemplateFormat::WordXml:
            return tr("a Word XML document (.xml)");
        case TemplateFormat::Unknown:
            break;
    }
    return tr("a file of unknown format");
}

bool readThroughConversion(TemplateFormat format) {
    // Derived from conversionExtension, so a format given an extension there counts as converted
    // here too.
    return !conversionExtension(format).empty();
}

std::string_view conversionExtension(TemplateFormat format) {
    switch (format) {
        case TemplateFormat::Word97:
            return ".doc";
        case TemplateFormat::Rtf:
            return ".rtf";
        case TemplateFormat::Odf:
            return ".odt";
        case TemplateFormat::FlatOdf:
            return ".fodt";
        case TemplateFormat::WordXml:
            return ".xml";
        default:
            return {};
    }
}

}  // namespace orv::word
