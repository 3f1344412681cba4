#pragma once
// The built-in stand-in for the word processor: the automation server
// "Word.Application" where there is none. Its documents are real .docx packages that
// LibreOffice and Word open. Objects and members (names in any case; "get" and "call"
// alike, as late binding asks for a method or a property at once):
//   application  Documents, Selection, ActiveDocument (get); Visible (put)
//   documents    Add([template path])     selection  Font, Range (get)
//   font         Size (put)               document   GoTo(-1, _, _, bookmark), SaveAs(file),
//                                                    Close([0 = without saving])
//   range        Collapse([0 = to end]), InsertAfter(text), InsertParagraphAfter(),
//                ConvertToTable(separator)
// Anything else fails with "Method '%s' not supported by automation object". Documents
// stay open in the application until closed or until it goes. See call_log.h and viewer.h for the
// ORVENDA_WORD_LOG and ORVENDA_VIEWER switches.

#include "common/automation.h"

namespace orv::word {

// A new instance of the application, with no documents open.
ole::DispatchPtr startWordApplication();

}  // namespace orv::word
