#pragma once
// The steps both assignment documents take in the word processor: a new document from
// their template with the selection's font at 12 points, and, made unseen, the save
// under their name followed by the close that leaves nothing open.

#include <functional>
#include <string>

#include "common/automation.h"

namespace orv::assignment_document {

// A new document from template `number` (assignment_files::TemplatePath), the
// selection, taken into `selection`, at 12 points. Returns the document the word
// processor made.
ole::AutoObject OpenTemplate(const ole::AutoObject& word, int number, ole::AutoObject& selection);

// Fills `document` and saves it under the name `fill` returns, then closes it without
// saving (it was just saved); returns that name. Saved and closed through the reference
// the word processor gave for it: a document the user activates in a running word
// processor meanwhile is not touched. When a step fails the document is closed all the
// same and the first failure goes on.
std::string SaveAndClose(const ole::AutoObject& document, const std::function<std::string()>& fill);

}  // namespace orv::assignment_document
