#pragma once
// The built-in stand-in for the word processor: the automation server
// "Word.Application" where there is none. Its documents are real .docx packages that
// LibreOffice and Word open. Its objects and members are those of word_members.h; names
// in any case, "get" and "call" alike, as late binding asks for a method or a property
// at once. Documents stay open in the application until closed or until it goes. See
// call_log.h and viewer.h for the ORVENDA_WORD_LOG and ORVENDA_VIEWER switches.

#include "common/automation.h"

namespace orv::word {

// A new instance of the application, with no documents open.
ole::DispatchPtr startWordApplication();

}  // namespace orv::word
