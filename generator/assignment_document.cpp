/*
 * Opens a template through the word processor's automation interface, and runs the fill, save and
 * close steps for documents made unseen. The caller's fill both completes the document and decides
 * its file name.
 */
#include "assignment_document.h"

#include "generator/assignment_files.h"

namespace orv::assignment_document {

ole::AutoObject OpenTemplate(const ole::AutoObject& word, int number, ole::AutoObject& selection) {
    ole::AutoObject document =
        word.get("Documents").call("add", {assignment_files::TemplatePath(number)});
    selection = word.get("Selection");
    selection.get("FONT").put("size", 12);
    return document;
}

std::string SaveAndClose(const ole::AutoObject& document,
                         const std::function<std::string()>& fill) {
    try {
        const std::string fileName = fill();
        document.call("saveas", {fileName});
        // If this close itself fails, the handler below tries to close once more before passing
        // the error on.
        document.call("Close", {0});  // wdDoNotSaveChanges: it was just saved
        return fileName;
    } catch (const ole::OleError&) {
        try {
            document.call("Close", {0});
        } catch (const ole::OleError&) {
            // The first failure is the one worth reporting.
        }
        throw;
    }
}

}  // namespace orv::assignment_document
