#pragma once
// Templates of other formats (template_format.h) read through a .docx copy LibreOffice
// makes of them: made once, and kept in the user's cache folder under a name taken from
// the template's content, so later picks read the copy, a changed template gets a new
// one, and the template itself is never written.

#include <filesystem>
#include <string>
#include <string_view>

#include "template_format.h"

namespace orv::word {

// Where the copy of a template with this content is kept, made or not; empty when the
// user has no cache folder.
std::filesystem::path convertedCopyPath(std::string_view bytes);

// The .docx bytes of a template of `format` (one readThroughConversion) whose content is
// `bytes`: the kept copy, else one LibreOffice makes now and that is kept. Throws
// PackageError, naming the format and what to do, when LibreOffice is missing or makes
// nothing of it.
std::string convertedTemplate(std::string_view bytes, TemplateFormat format);

}  // namespace orv::word
