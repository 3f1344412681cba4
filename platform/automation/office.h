#pragma once
// What the LibreOffice plugin (liborvenda-libreoffice.so) offers the programs: a running
// office reached over a named pipe, its documents, text ranges in them. The programs'
// side (automation_office.cpp) turns these into the word processor's automation objects,
// with their member names, arguments, call log and error texts; the plugin does the office's
// work and nothing else. Texts are UTF-8, paths this system's own. Failures are
// OfficeError with the office's own message where it gave one.
//
// The plugin is loaded once and never unloaded; both sides are built by the same
// compiler from this header (kOfficeInterface says which edition of it).

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace orv::office {

inline constexpr int kOfficeInterface = 3;

// What went wrong, for the programs to word in the user's language: the office's own
// message, or one of the plugin's faults, whose `detail` fills the one blank of its text.
enum class Fault {
    Office,
    PathNotNamed,             // the path
    NotText,                  //
    Unreadable,               //
    ChangedDocumentInTheWay,  //
    CannotStart,              // the system's reason
    EndedAtStart,             // the exit status
    NoAnswer,                 // the seconds waited
};

class OfficeError : public std::runtime_error {
public:
    // The office's own message.
    explicit OfficeError(const std::string& message)
        : std::runtime_error(message), fault_(Fault::Office) {}
    // One of the plugin's faults, `english` its text with `detail` in place.
    OfficeError(Fault fault, const std::string& english, std::string detail = {})
        : std::runtime_error(english), fault_(fault), detail_(std::move(detail)) {}

    Fault fault() const { return fault_; }
    const std::string& detail() const { return detail_; }

private:
    Fault fault_;
    std::string detail_;
};

// A stretch of a document's text that grows over what is inserted after it.
class TextRange {
public:
    virtual ~TextRange() = default;
    virtual void collapse(bool toEnd) = 0;
    virtual void insertAfter(std::string_view text) = 0;
    virtual void insertParagraphAfter() = 0;
    // A row per paragraph, a cell per piece between separators (empty: the whole
    // paragraph); rows padded to the widest. The range then covers the table.
    virtual void convertToTable(std::string_view separator) = 0;
};

class OfficeDocument {
public:
    virtual ~OfficeDocument() = default;
    // The selection (the view cursor) as a range of its own.
    virtual std::unique_ptr<TextRange> selectionRange() = 0;
    virtual void setSelectionFontSize(int points) = 0;
    // A collapsed range where the bookmark begins (names compared as the word processor
    // compares them, case-blind); null when the document holds no such bookmark.
    virtual std::unique_ptr<TextRange> bookmarkStart(std::string_view name) = 0;
    // Stored as an Office Open XML document, whatever the file's extension, and from then
    // on the document's file.
    virtual void saveAs(const std::filesystem::path& file) = 0;
    // A copy stored as saveAs stores it, in a new file; the document keeps its own file
    // (or none) and stays as it was.
    virtual void saveCopy(const std::filesystem::path& file) = 0;
    // Its window shown and brought to the front (nothing where the office has no screen).
    virtual void show() = 0;
    // Closed without saving.
    virtual void close() = 0;
    // Still open in the office.
    virtual bool open() = 0;
};

class Office {
public:
    virtual ~Office() = default;
    // A new untitled document from the template, or an empty one (an empty path). Hidden
    // until shown.
    virtual std::shared_ptr<OfficeDocument> add(const std::filesystem::path& templateFile) = 0;
    // Still answering.
    virtual bool alive() = 0;
    // Ends the office, as quitting it does (documents not saved are lost).
    virtual void terminate() = 0;
};

struct Connection {
    std::string pipe;               // the office's pipe name
    std::filesystem::path profile;  // its user profile folder
    std::filesystem::path program;  // soffice; empty: the office's own
    bool headless = true;
    std::chrono::milliseconds answerWithin{60000};
};

class OfficeBackend {
public:
    virtual ~OfficeBackend() = default;
    // The office answering on the pipe, or null when none does.
    virtual std::shared_ptr<Office> attach(const Connection& connection) = 0;
    // Starts an office accepting on the pipe and waits until it answers.
    virtual std::shared_ptr<Office> start(const Connection& connection) = 0;
};

}  // namespace orv::office

// The plugin's one entry point: its backend, when it was built for `officeInterface`.
extern "C" orv::office::OfficeBackend* orvenda_office_backend(int officeInterface);
