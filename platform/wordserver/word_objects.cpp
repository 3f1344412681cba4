// The server's automation objects: each logs the call, finds the member in the member
// table, checks its arguments and hands the work to the application state or a document.

#include <charconv>
#include <cstdio>
#include <deque>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "call_log.h"
#include "common/ascii.h"
#include "common/cp1251.h"
#include "common/translation.h"
#include "document.h"
#include "member_args.h"
#include "member_object.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/operation_end.h"
#include "platform/runtime/paths.h"
#include "viewer.h"
#include "word_members.h"
#include "word_server.h"

namespace orv::word {
namespace {

using members::failure;
using members::Params;
using ole::Arg;
using ole::OleError;
using ole::Value;

// The environment switches the application works by, read when it starts.
struct Switches {
    std::string callLog = callLogFile();
    // An empty list turns showing off, while a list of one empty word asks for the program the
    // system has for the file. On Windows, a variable set to nothing gives the first and an unset
    // one the second.
    std::vector<std::string> viewer = viewerCommand();
};

// The application's state: its documents, the active one, whether it is shown.
class WordState : public std::enable_shared_from_this<WordState> {
public:
    // The state must be owned by a shared_ptr, because setVisible takes a weak pointer to it.
    explicit WordState(std::shared_ptr<const Switches> switches) : switches_(std::move(switches)) {}

    // Makes a new document from the template, or a blank one for an empty path, and makes it
    // active. The template is opened before the rest changes, so one that fails to open leaves the
    // documents, the active one and the numbering as they were.
    std::shared_ptr<Document> add(const std::string& templatePath) {
        std::shared_ptr<const Package> package = Package::blank();
        std::string origin;
        if (!templatePath.empty()) {
            const std::filesystem::path file = runtime::hostPath(templatePath);
            origin = originOf(file);
            try {
                package = Package::open(file);
            } catch (const PackageError& error) {
                throw failure(members::cannotOpenTemplate(origin, error.what()));
            } catch (const std::bad_alloc&) {
                throw failure(format(
                    tr1251(
                        "Cannot open the template \"%s\": there is not enough memory to open it."),
                    {origin}));
            } catch (const std::length_error&) {
                throw failure(format(
                    tr1251(
                        "Cannot open the template \"%s\": there is not enough memory to open it."),
                    {origin}));
            }
        }
        // Counted over the whole process, so a second application object goes on from the first
        // one's numbers, and closing a document does not free its number.
        static int created = 0;
        // The programs are done with the document they worked on when they open the next.
        if (active_)
            active_->setAside();
        static const std::string kName = cp1251::fromUtf8("Документ");
        auto document =
            std::make_shared<Document>(package, kName + std::to_string(++created), origin);
        documents_.push_back(document);
        active_ = document;
        return document;
    }

    // Closes the document without saving; the one opened last before it, if any, becomes
    // active when it was.
    void close(const std::shared_ptr<Document>& document) {
        // Objects handed out still share the document, so it lives on after leaving the list, and
        // the flag makes DocumentObject::checkUsable throw. The list is in order of opening: with
        // 1, 2 and 3 open and 3 active, closing 3 makes 2 active, while closing 1 leaves 3 active.
        std::erase(documents_, document);
        document->closed = true;
        if (active_ == document)
            active_ = documents_.empty() ? nullptr : documents_.back();
    }

    // Throws when no document is open, so callers never get null. The reference is to the member
    // itself, which the next add or close may change, so whoever keeps the document must copy the
    // pointer.
    const std::shared_ptr<Document>& active() const {
        if (!active_) {
            throw members::noDocumentOpen();
        }
        return active_;
    }

    void setVisible(bool visible) {
        visible_ = visible;
        if (!visible || switches_->viewer.empty())
            return;
        // Shown when the operation ends, once what it saves is saved (see viewer.h).
        for (const std::shared_ptr<Document>& document : documents_) {
            // Only documents open now are marked; one added later waits until Visible is next set
            // to true.
            if (!document->shown)
                document->due = true;
        }
        if (showPending_)
            return;
        // One callback serves however many times Visible is set before the operation ends. It
        // holds the state weakly, so it does not keep the documents alive, and it does nothing if
        // the state is gone by then.
        showPending_ = true;
        runtime::atOperationEnd([weak = weak_from_this()] {
            if (const std::shared_ptr<WordState> state = weak.lock())
                state->showDueDocuments();
        });
    }

private:
    // Goes through the open documents that are marked and not yet shown. A saved one is opened
    // itself; an unsaved one is first written to a copy, whose folder depends on what the viewer
    // does with the file. When the viewer cannot show documents, the loop only picks the file that
    // the box after it will name.
    void showDueDocuments() {
        // Cleared first, so that setting Visible from here on can ask for another round.
        showPending_ = false;
        const ViewerAbility& viewer = abilityOf(switches_->viewer);
        std::filesystem::path told;
        bool toldSaved = false;
        for (const std::shared_ptr<Document>& document : documents_) {
            if (!document->due || document->shown)
                continue;
            // Both marks change before the attempt, so a document whose copy or launch fails is
            // not tried again.
            document->due = false;
            document->shown = true;
            try {
                std::filesystem::path file = document->savedFile();
                const bool saved = !file.empty();
                if (!viewer.canShow) {
                    // Nothing to show it: an unsaved one is kept where the user finds it.
                    if (!saved)
                        file = keepCopy(*document);
                    // The box names one file: the first, unless a saved one follows an unsaved
                    // one. With unsaved A, saved B and saved C, A is taken, B replaces it and C
                    // changes nothing.
                    if (told.empty() || (saved && !toldSaved)) {
                        told = file;
                        toldSaved = saved;
                    }
                } else if (saved) {
                    launchViewer(viewer.command, file);
                } else if (!viewer.asNew.empty()) {
                    // The viewer opens this file as a new document, so the copy is needed only for
                    // the showing. It goes to the viewing folder, where the copies of ended runs
                    // are cleared away.
                    file = viewingFolder() /
                           std::filesystem::path(cp1251::toUtf16(document->name()) + u".docx");
                    document->writeCopy(file);
                    launchViewer(viewer.asNew, file);
                } else {
                    // This viewer opens the copy itself, and the user may save edits into it, so
                    // it goes to the lasting folder and not to the one that later runs clear.
                    launchViewer(viewer.command, keepCopy(*document));
                }
            } catch (const std::exception& error) {
                // Showing is the viewer's business; the document itself is fine.
                std::fprintf(stderr, "orvenda: %s\n",
                             format(tr("cannot show %s: %s"),
                                    {cp1251::toUtf8(document->name()), error.what()})
                                 .c_str());
            }
        }
        // Kept for the process and not for one state, so the user sees the box once even when
        // several operations or application objects have something to show.
        static bool toldThisRun = false;
        if (!told.empty() && !toldThisRun) {
            toldThisRun = true;
            runtime::showMessageBox(nothingShowsCaption(), nothingShowsText(told, toldSaved),
                                    runtime::BoxIcon::Information);
        }
    }

    // A copy of an unsaved document beside the documents, never over a file there.
    static std::filesystem::path keepCopy(Document& document) {
        const std::filesystem::path folder = unsavedCopiesFolder();
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = freeCopyName(folder, cp1251::toUtf8(document.name()));
        document.writeCopy(file);
        return file;
    }

    // What the viewer can do, found out once per run for each command.
    static const ViewerAbility& abilityOf(const std::vector<std::string>& command) {
        // A deque, because references to its elements are handed out and must stay valid as more
        // commands are added at the end; a vector would move its elements when it grows.
        static std::deque<std::pair<std::vector<std::string>, ViewerAbility>> known;
        for (const auto& [given, ability] : known) {
            if (given == command)
                return ability;
        }
        known.emplace_back(command, viewerAbility(command));
        return known.back().second;
    }

    // A template's path as messages name it; the programs open the same two again and again.
    const std::string& originOf(const std::filesystem::path& file) {
        // At 64 paths the cache is emptied whole, which bounds its size. That ends the references
        // given out before, so a caller must copy the text, as add does.
        if (origins_.size() >= 64)
            origins_.clear();
        const auto [entry, added] = origins_.try_emplace(file.native());
        if (added)
            entry->second = cp1251::fromUtf8(file.string());
        return entry->second;
    }

    std::shared_ptr<const Switches> switches_;
    std::unordered_map<std::filesystem::path::string_type, std::string> origins_;
    std::vector<std::shared_ptr<Document>> documents_;
    std::shared_ptr<Document> active_;
    bool visible_ = false;
    bool showPending_ = false;
};

// Common to every object: the switches it works by.
class ServerObject : public MemberObject {
public:
    explicit ServerObject(std::shared_ptr<const Switches> switches)
        : switches_(std::move(switches)) {}

protected:
    const std::string& callLog() const final { return switches_->callLog; }

    // Objects this one hands out work by the same switches.
    template <class Object, class... Args>
    std::shared_ptr<Object> make(Args&&... args) const {
        return std::make_shared<Object>(switches_, std::forward<Args>(args)...);
    }

    // Shared and constant, so all objects of one application go by the values read at its start,
    // even if the environment changes later.
    std::shared_ptr<const Switches> switches_;
};

class RangeObject : public ServerObject {
public:
    RangeObject(std::shared_ptr<const Switches> switches, std::shared_ptr<Document> document,
                std::shared_ptr<Span> range)
        : ServerObject(std::move(switches)),
          document_(std::move(document)),
          range_(std::move(range)) {}

protected:
    WordObject object() const override { return WordObject::Range; }
    Value read(WordMember member, const Params& p) override {
        switch (member) {
            case WordMember::Collapse: {
                // Only one end moves: a range from 3 to 8 becomes 8 to 8 when collapsed to its
                // end, otherwise 3 to 3. The span is changed in place, so later calls on this
                // object work from there.
                if (collapsesToEnd(p)) {
                    range_->start = range_->end;
                } else {
                    range_->end = range_->start;
                }
                break;
            }
            case WordMember::InsertAfter: {
                document_->insertAfter(*range_, p.text(0));
                break;
            }
            case WordMember::InsertParagraphAfter: {
                document_->insertParagraphAfter(*range_);
                break;
            }
            case WordMember::ConvertToTable: {
                document_->convertToTable(*range_, members::tableSeparator(p));
                break;
            }
            default:
                break;
        }
        return {};
    }

private:
    std::shared_ptr<Document> document_;
    std::shared_ptr<Span> range_;
};

class FontObject : public ServerObject {
public:
    FontObject(std::shared_ptr<const Switches> switches, std::shared_ptr<Document> document)
        : ServerObject(std::move(switches)), document_(std::move(document)) {}

protected:
    WordObject object() const override { return WordObject::Font; }
    void write(WordMember, const Arg& value) override {
        // Size, its one member.
        const std::int32_t size = members::fontSize(value);
        document_->setSelectionFontSize(size);
    }

private:
    std::shared_ptr<Document> document_;
};

// Bound to the document that was active when Selection was read; it stays with that one when
// another becomes active.
class SelectionObject : public ServerObject {
public:
    SelectionObject(std::shared_ptr<const Switches> switches, std::shared_ptr<Document> document)
        : ServerObject(std::move(switches)), document_(std::move(document)) {}

protected:
    WordObject object() const override { return WordObject::Selection; }
    Value read(WordMember member, const Params&) override {
        if (member == WordMember::Font)
            return make<FontObject>(document_);
        const Span& selection = *document_->selection();
        return make<RangeObject>(document_, document_->addRange(selection.start, selection.end));
    }

private:
    std::shared_ptr<Document> document_;
};

// Holds the application state besides the document, since closing has to change the list and the
// active document there. The state therefore lives at least as long as any document object.
class DocumentObject : public ServerObject {
public:
    DocumentObject(std::shared_ptr<const Switches> switches, std::shared_ptr<WordState> word,
                   std::shared_ptr<Document> document)
        : ServerObject(std::move(switches)),
          word_(std::move(word)),
          document_(std::move(document)) {}

protected:
    WordObject object() const override { return WordObject::Document; }
    void checkUsable() const override {
        if (document_->closed)
            throw failure(tr1251("The object has been deleted."));
    }
    Value read(WordMember member, const Params& p) override {
        switch (member) {
            case WordMember::Close: {
                // Close(SaveChanges, OriginalFormat, RouteDocument). With nobody to ask, only
                // wdDoNotSaveChanges (0) makes sense; left out, it means the same here.
                if (p.given(0) && p.integer(0) != 0)
                    throw failure(tr1251("Close saves nothing here: pass wdDoNotSaveChanges (0)."));
                word_->close(document_);
                return {};
            }
            case WordMember::GoTo: {
                // GoTo(What, Which, Count, Name); Which and Count mean nothing for bookmarks.
                if (!p.given(0) || p.integer(0) != -1) {
                    throw failure(tr1251("GoTo reaches bookmarks only (What = -1)."));
                }
                if (!p.given(3))
                    throw failure(tr1251("GoTo needs the name of a bookmark."));
                const BookmarkPlace at = document_->bookmarkStart(p.text(3));
                // The range is empty, with both ends at the bookmark's start: a bookmark at
                // position 40 gives 40 to 40.
                return make<RangeObject>(document_,
                                         document_->addRange(at.position, at.position, at.story));
            }
            case WordMember::SaveAs: {
                document_->saveAs(p.text(0));
                return {};
            }
            default:
                return {};
        }
    }

private:
    std::shared_ptr<WordState> word_;
    std::shared_ptr<Document> document_;
};

class DocumentsObject : public ServerObject {
public:
    DocumentsObject(std::shared_ptr<const Switches> switches, std::shared_ptr<WordState> word)
        : ServerObject(std::move(switches)), word_(std::move(word)) {}

protected:
    WordObject object() const override { return WordObject::Documents; }
    // A template left out and one given as empty text come to the same, as add takes an empty path
    // to mean a blank document.
    Value read(WordMember, const Params& p) override {
        // Add, its one member.
        return make<DocumentObject>(word_, word_->add(p.given(0) ? p.text(0) : ""));
    }

private:
    std::shared_ptr<WordState> word_;
};

class ApplicationObject : public ServerObject {
public:
    // The base is built before the members, so switches_ is already filled when the state takes
    // it.
    ApplicationObject()
        : ServerObject(std::make_shared<const Switches>()),
          word_(std::make_shared<WordState>(switches_)) {}

protected:
    WordObject object() const override { return WordObject::Application; }
    Value read(WordMember member, const Params&) override {
        switch (member) {
            case WordMember::Documents:
                // Made at the first read and then kept. It holds the state and not this object, so
                // keeping it here makes no ownership cycle.
                if (!documents_)
                    documents_ = make<DocumentsObject>(word_);
                return documents_;
            case WordMember::Selection:
                return make<SelectionObject>(word_->active());
            case WordMember::ActiveDocument: {
                // The same object while the same document is active, as the programs ask
                // for it before each call they make on it.
                const std::shared_ptr<Document>& active = word_->active();
                // With no document open, active() has already thrown, so the kept object of a
                // closed document is not handed out here. Holding the document also keeps its
                // address from being reused, which makes comparing the pointers reliable.
                if (!activeObject_ || activeDocument_ != active) {
                    activeObject_ = make<DocumentObject>(word_, active);
                    activeDocument_ = active;
                }
                return activeObject_;
            }
            default:
                return {};
        }
    }
    void write(WordMember, const Arg& value) override {
        // Visible, its one member.
        word_->setVisible(Params::toBoolean(value));
    }

private:
    std::shared_ptr<WordState> word_;
    ole::DispatchPtr documents_;
    ole::DispatchPtr activeObject_;
    std::shared_ptr<Document> activeDocument_;
};

}  // namespace

// Each call gives a new application with its own documents and reads the environment switches
// anew. The document numbering, what is known of the viewers and whether the box was shown are
// common to the process.
ole::DispatchPtr startWordApplication() {
    return std::make_shared<ApplicationObject>();
}

}  // namespace orv::word
