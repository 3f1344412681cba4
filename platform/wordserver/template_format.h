#pragma once
// What kind of file a template is, told from its first bytes and not its name: a .docx
// package, one protected by a password, or a document of another format the server
// reads through a converted copy (converted_templates.h). Names are the user's.

#include <string>
#include <string_view>

namespace orv::word {

enum class TemplateFormat {
    Docx,       // a zip package: .docx, .docm, .dotx, .dotm
    Encrypted,  // a .docx package protected by a password
    Word97,     // Word 97-2003 binary: .doc, .dot
    Rtf,
    Odf,      // OpenDocument text: .odt, .ott
    FlatOdf,  // OpenDocument text in one XML file: .fodt
    WordXml,  // Word 2003 XML, or a flat Word 2007 XML package
    Unknown,
};

TemplateFormat formatOf(std::string_view bytes);

// The format as a user knows it, in his language (UTF-8): "a Word 97-2003 document
// (.doc)".
std::string formatName(TemplateFormat format);

// Whether the server reads the format through a copy LibreOffice converted.
bool readThroughConversion(TemplateFormat format);

// The name ending LibreOffice is given the file under, so it reads it as that format.
std::string_view conversionExtension(TemplateFormat format);

}  // namespace orv::word
