#include "automation_office.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "common/ascii.h"
#include "common/cp1251.h"
#include "common/fnv1a.h"
#include "common/translation.h"
#include "platform/automation/automation_builtin.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/operation_end.h"
#include "platform/runtime/paths.h"
#include "platform/wordserver/atomic_file.h"
#include "platform/wordserver/call_log.h"
#include "platform/wordserver/member_args.h"
#include "platform/wordserver/member_object.h"
#include "platform/wordserver/viewer.h"
#include "platform/wordserver/word_members.h"

namespace orv::ole {
namespace {

namespace fs = std::filesystem;
using word::CallKind;
using word::members::failure;

using word::WordMember;
using word::WordObject;
using word::members::Params;

constexpr std::int32_t CO_E_SERVER_EXEC_FAILURE = static_cast<std::int32_t>(0x80080005u);

// The texts this backend adds to the built-in word processor's (English; the message
// catalogs translate them).
std::string officeEndedText() {
    return tr1251("LibreOffice, the word processor, has ended; the operation was not finished.");
}
std::string officeNotStartedText(const std::string& why) {
    return format(tr1251("LibreOffice, the word processor, cannot be started: %s."), {why});
}

// What went wrong in the office, in the user's language (Windows-1251).
std::string officeReason(const office::OfficeError& error) {
    const std::string detail = cp1251::fromUtf8(error.detail());
    switch (error.fault()) {
        case office::Fault::Office:
            break;
        case office::Fault::PathNotNamed:
            return format(tr1251("the path %s cannot be named to the office"), {detail});
        case office::Fault::NotText:
            return tr1251("it is not a text document");
        case office::Fault::Unreadable:
            return tr1251("the office cannot read it");
        case office::Fault::ChangedDocumentInTheWay:
            return tr1251(
                "the document saved there before is open in the office with changes not saved; "
                "save or close it first");
        case office::Fault::CannotStart:
            return format(tr1251("the office cannot be started: %s"), {detail});
        case office::Fault::EndedAtStart:
            return format(tr1251("the office ended as it started (exit status %s)"), {detail});
        case office::Fault::NoAnswer:
            return format(tr1251("the office did not answer within %s seconds"), {detail});
    }
    return cp1251::fromUtf8(error.what());  // the office's own words
}

// A document of the session, as the built-in word processor names it in messages.
struct OpenDocument {
    std::shared_ptr<office::OfficeDocument> office;
    std::string name;    // "Документ3", for a blank document (Windows-1251)
    std::string origin;  // the template's path; empty for a blank document
    fs::path saved;      // the file it was last saved as; empty until then
    bool shown = false;
};

}  // namespace

// One office attached to, with what this program added to it.
struct OfficeComRuntime::Session : std::enable_shared_from_this<Session> {
    std::shared_ptr<office::Office> office;
    // Whether this program has a display to show documents on; without one, showing a
    // window would only cost the office its layout.
    bool screen = false;
    // Whether the office has a user interface to show them in (not so the LibreOffice
    // built without one): on a display without it, the user is told instead.
    bool officeScreen = true;
    // Whether this program's user has been told that nothing shows his documents (once
    // per run, whatever office serves it).
    std::shared_ptr<bool> toldNothingShows = std::make_shared<bool>(false);
    // Documents made visible that nothing shows, for the end of the operation.
    std::vector<std::weak_ptr<OpenDocument>> unseen;
    std::string callLog = word::callLogFile();
    std::vector<std::shared_ptr<OpenDocument>> documents;
    std::shared_ptr<OpenDocument> active;

    // Runs an office call; the office's failures read as `context` words them.
    template <class Call>
    auto run(Call call, const std::function<std::string(const std::string&)>& context = {})
        -> decltype(call()) {
        try {
            return call();
        } catch (const office::OfficeError& error) {
            if (!office->alive())
                throw failure(officeEndedText());
            const std::string reason = officeReason(error);
            throw failure(context ? context(reason) : reason);
        }
    }

    // A document closed: the one added last before it, if any, becomes active when it was.
    void forget(const std::shared_ptr<OpenDocument>& document) {
        std::erase(documents, document);
        if (active == document)
            active = documents.empty() ? nullptr : documents.back();
    }

    const std::shared_ptr<OpenDocument>& activeDocument() {
        if (!active)
            throw word::members::noDocumentOpen();
        return active;
    }

    // Documents made visible that the office cannot show: once the operation has ended
    // (and so has saved what it saves), the user is told where the documents are and what
    // to install, as the built-in word processor tells him; an unsaved one is first kept
    // as a copy where the documents go, so that nothing is lost.
    void cannotShow(const std::shared_ptr<OpenDocument>& document) {
        unseen.push_back(document);
        if (unseen.size() > 1)
            return;  // already waiting for the operation's end
        runtime::atOperationEnd([weak = weak_from_this()] {
            if (const std::shared_ptr<Session> session = weak.lock())
                session->tellUnseen();
        });
    }

    void tellUnseen() {
        std::vector<std::weak_ptr<OpenDocument>> documents;
        documents.swap(unseen);
        fs::path told;
        bool toldSaved = false;
        for (const std::weak_ptr<OpenDocument>& each : documents) {
            const std::shared_ptr<OpenDocument> document = each.lock();
            if (!document)
                continue;
            try {
                fs::path file = document->saved;
                const bool saved = !file.empty();
                if (!saved)
                    file = keepCopy(*document);
                if (told.empty() || (saved && !toldSaved)) {
                    told = file;
                    toldSaved = saved;
                }
            } catch (const std::exception& error) {
                std::fprintf(
                    stderr, "orvenda: %s\n",
                    format(tr("cannot show %s: %s"), {cp1251::toUtf8(document->name), error.what()})
                        .c_str());
            }
        }
        if (told.empty() || *toldNothingShows)
            return;
        *toldNothingShows = true;
        runtime::showMessageBox(word::nothingShowsCaption(),
                                word::nothingShowsText(told, toldSaved),
                                runtime::BoxIcon::Information);
    }

private:
    // A copy of an unsaved document beside the documents, never over a file there.
    fs::path keepCopy(OpenDocument& document) {
        const fs::path folder = word::unsavedCopiesFolder();
        fs::create_directories(folder);
        const fs::path file = word::freeCopyName(folder, cp1251::toUtf8(document.name));
        run([&] { document.office->saveCopy(file); });
        return file;
    }
};

namespace {

using Session = std::shared_ptr<OfficeComRuntime::Session>;

// Common to every object: the office session it works in.
class OfficeObject : public word::MemberObject {
public:
    explicit OfficeObject(Session session) : session_(std::move(session)) {}

protected:
    const std::string& callLog() const final { return session_->callLog; }

    // The document, unless the user has closed it in the office.
    office::OfficeDocument& live(const OpenDocument& document) {
        if (!session_->run([&] { return document.office->open(); })) {
            if (!session_->office->alive())
                throw failure(officeEndedText());
            throw failure(tr1251("The object has been deleted."));
        }
        return *document.office;
    }

    Session session_;
};

class RangeObject : public OfficeObject {
public:
    RangeObject(Session session, std::shared_ptr<OpenDocument> document,
                std::unique_ptr<office::TextRange> range)
        : OfficeObject(std::move(session)),
          document_(std::move(document)),
          range_(std::move(range)) {}

protected:
    WordObject object() const override { return WordObject::Range; }
    Value read(WordMember member, const Params& p) override {
        switch (member) {
            case WordMember::Collapse: {
                const bool toEnd = collapsesToEnd(p);
                live(*document_);
                session_->run([&] { range_->collapse(toEnd); });
                break;
            }
            case WordMember::InsertAfter: {
                const std::string text = cp1251::toUtf8(p.text(0));
                live(*document_);
                session_->run([&] { range_->insertAfter(text); });
                break;
            }
            case WordMember::InsertParagraphAfter: {
                live(*document_);
                session_->run([&] { range_->insertParagraphAfter(); });
                break;
            }
            case WordMember::ConvertToTable: {
                const std::string separator = cp1251::toUtf8(word::members::tableSeparator(p));
                live(*document_);
                session_->run([&] { range_->convertToTable(separator); });
                break;
            }
            default:
                break;
        }
        return {};
    }

private:
    std::shared_ptr<OpenDocument> document_;
    std::unique_ptr<office::TextRange> range_;
};

class FontObject : public OfficeObject {
public:
    FontObject(Session session, std::shared_ptr<OpenDocument> document)
        : OfficeObject(std::move(session)), document_(std::move(document)) {}

protected:
    WordObject object() const override { return WordObject::Font; }
    void write(WordMember, const Arg& value) override {
        // Size, its one member.
        const std::int32_t size = word::members::fontSize(value);
        office::OfficeDocument& document = live(*document_);
        session_->run([&] { document.setSelectionFontSize(size); });
    }

private:
    std::shared_ptr<OpenDocument> document_;
};

class SelectionObject : public OfficeObject {
public:
    SelectionObject(Session session, std::shared_ptr<OpenDocument> document)
        : OfficeObject(std::move(session)), document_(std::move(document)) {}

protected:
    WordObject object() const override { return WordObject::Selection; }
    Value read(WordMember member, const Params&) override {
        if (member == WordMember::Font)
            return std::make_shared<FontObject>(session_, document_);
        office::OfficeDocument& document = live(*document_);
        return std::make_shared<RangeObject>(
            session_, document_, session_->run([&] { return document.selectionRange(); }));
    }

private:
    std::shared_ptr<OpenDocument> document_;
};

class DocumentObject : public OfficeObject {
public:
    DocumentObject(Session session, std::shared_ptr<OpenDocument> document)
        : OfficeObject(std::move(session)), document_(std::move(document)) {}

protected:
    WordObject object() const override { return WordObject::Document; }
    Value read(WordMember member, const Params& p) override {
        switch (member) {
            case WordMember::Close: {
                // Close(SaveChanges, OriginalFormat, RouteDocument). With nobody to ask, only
                // wdDoNotSaveChanges (0) makes sense; left out, it means the same here.
                office::OfficeDocument& document = live(*document_);
                if (p.given(0) && p.integer(0) != 0)
                    throw failure(tr1251("Close saves nothing here: pass wdDoNotSaveChanges (0)."));
                session_->run([&] { document.close(); });
                session_->forget(document_);
                return {};
            }
            case WordMember::GoTo:
                return goTo(p);
            case WordMember::SaveAs:
                saveAs(p.text(0));
                return {};
            default:
                return {};
        }
    }

private:
    // GoTo(What, Which, Count, Name); Which and Count mean nothing for bookmarks.
    Value goTo(const Params& p) {
        if (!p.given(0) || p.integer(0) != -1) {
            throw failure(tr1251("GoTo reaches bookmarks only (What = -1)."));
        }
        if (!p.given(3))
            throw failure(tr1251("GoTo needs the name of a bookmark."));
        const std::string name = p.text(3);
        office::OfficeDocument& document = live(*document_);
        std::unique_ptr<office::TextRange> range =
            session_->run([&] { return document.bookmarkStart(cp1251::toUtf8(name)); });
        if (!range)
            throw failure(word::members::missingBookmark(name, document_->name, document_->origin));
        return std::make_shared<RangeObject>(session_, document_, std::move(range));
    }

    void saveAs(const std::string& dosPath) {
        const fs::path file = runtime::hostPath(dosPath);
        const auto refused = [&](const std::string& reason) {
            return word::members::cannotSave(cp1251::fromUtf8(file.string()), reason);
        };
        office::OfficeDocument& document = live(*document_);
        if (const std::string refusal = word::refusalBeforeSave(file); !refusal.empty())
            throw failure(refused(refusal));
        session_->run([&] { document.saveAs(file); }, refused);
        document_->saved = file;
    }

    std::shared_ptr<OpenDocument> document_;
};

class DocumentsObject : public OfficeObject {
public:
    using OfficeObject::OfficeObject;

protected:
    WordObject object() const override { return WordObject::Documents; }
    Value read(WordMember, const Params& p) override {
        // Add, its one member.
        return std::make_shared<DocumentObject>(session_, add(p.given(0) ? p.text(0) : ""));
    }

private:
    std::shared_ptr<OpenDocument> add(const std::string& templatePath) {
        auto document = std::make_shared<OpenDocument>();
        fs::path file;
        if (!templatePath.empty()) {
            file = runtime::hostPath(templatePath);
            document->origin = cp1251::fromUtf8(file.string());
            const auto cannotOpen = [&](const std::string& reason) {
                return word::members::cannotOpenTemplate(document->origin, reason);
            };
            std::error_code error;
            const fs::file_status status = fs::status(file, error);
            if (status.type() == fs::file_type::not_found)
                throw failure(cannotOpen(tr1251("the file does not exist")));
            if (fs::is_directory(status))
                throw failure(cannotOpen(tr1251("it is a folder, not a file")));
            document->office =
                session_->run([&] { return session_->office->add(file); }, cannotOpen);
        } else {
            document->office = session_->run([&] { return session_->office->add(file); });
        }
        static int created = 0;
        static const std::string kName = cp1251::fromUtf8("Документ");
        document->name = kName + std::to_string(++created);
        session_->documents.push_back(document);
        session_->active = document;
        return document;
    }
};

class ApplicationObject : public OfficeObject {
public:
    using OfficeObject::OfficeObject;

protected:
    WordObject object() const override { return WordObject::Application; }
    Value read(WordMember member, const Params&) override {
        switch (member) {
            case WordMember::Documents:
                return std::make_shared<DocumentsObject>(session_);
            case WordMember::Selection:
                return std::make_shared<SelectionObject>(session_, session_->activeDocument());
            case WordMember::ActiveDocument:
                return std::make_shared<DocumentObject>(session_, session_->activeDocument());
            default:
                return {};
        }
    }
    void write(WordMember, const Arg& value) override {
        // Visible, its one member.
        if (!Params::toBoolean(value))
            return;  // the office's windows stay as the user left them
        for (const std::shared_ptr<OpenDocument>& document : session_->documents) {
            if (document->shown || !session_->run([&] { return document->office->open(); }))
                continue;
            if (session_->screen && session_->officeScreen)
                session_->run([&] { document->office->show(); });
            else if (session_->screen)
                session_->cannotShow(document);
            document->shown = true;
        }
    }
};

// A short stable name of the machine folder.
std::string folderKey(const std::string& text) {
    char key[17];
    std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(fnv1a(text)));
    return key;
}

}  // namespace

std::string officePluginPath() {
    const fs::path programs = fs::path(cp1251::toUtf8(runtime::programFileFolder())).parent_path();
    return (programs.parent_path() / "liborvenda-libreoffice.so").string();
}

office::OfficeBackend* loadOfficePlugin(const std::string& path, std::string& why) {
    // Loaded for good: its objects live as long as the program.
    void* plugin = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (plugin == nullptr) {
        why = ::dlerror();
        return nullptr;
    }
    using Entry = office::OfficeBackend* (*)(int);
    const auto entry = reinterpret_cast<Entry>(::dlsym(plugin, "orvenda_office_backend"));
    office::OfficeBackend* backend = entry ? entry(office::kOfficeInterface) : nullptr;
    if (backend == nullptr)
        why = path + " is not a plugin of this version of the suite";
    return backend;
}

office::Connection officeConnection() {
    return officeConnection(runtime::machineFolder());
}

office::Connection officeConnection(const std::filesystem::path& machine) {
    office::Connection connection;
    connection.profile = machine / "office";
    // One office per user and machine folder.
    connection.pipe = "orvenda-" + std::to_string(::getuid()) + "-" + folderKey(machine.string());
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    connection.headless = !set("DISPLAY") && !set("WAYLAND_DISPLAY");
    return connection;
}

OfficeComRuntime::OfficeComRuntime(office::OfficeBackend& backend, office::Connection connection,
                                   bool officeScreen)
    : backend_(backend), connection_(std::move(connection)), officeScreen_(officeScreen) {}

std::string OfficeComRuntime::classIdFromProgId(std::string_view progId) {
    // Program ids are registry keys, looked up without regard to case.
    if (!sameNameNoCase(progId, "Word.Application"))
        throw OleError(tr1251("Invalid class string"), CO_E_CLASSSTRING);
    return std::string(kWordClassId);
}

std::int32_t OfficeComRuntime::getActiveObject(const std::string& classId, DispatchPtr& object) {
    if (classId != kWordClassId)
        return MK_E_UNAVAILABLE;
    if (!running_ || !running_->office->alive()) {
        // The office may have been closed, or started by another of the suite's programs.
        running_.reset();
        application_.reset();
        std::shared_ptr<office::Office> office;
        try {
            office = backend_.attach(connection_);
        } catch (const office::OfficeError&) {
        }
        if (!office)
            return MK_E_UNAVAILABLE;
        open(std::move(office));
    }
    object = application_;
    return 0;
}

void OfficeComRuntime::open(std::shared_ptr<office::Office> office) {
    running_ = std::make_shared<Session>();
    running_->office = std::move(office);
    running_->screen = !connection_.headless;
    running_->officeScreen = officeScreen_;
    running_->toldNothingShows = toldNothingShows_;
    application_ = std::make_shared<ApplicationObject>(running_);
}

DispatchPtr OfficeComRuntime::createInstance(const std::string& classId) {
    if (classId != kWordClassId)
        throw OleError(tr1251("Class not registered"), REGDB_E_CLASSNOTREG);
    std::shared_ptr<office::Office> office;
    try {
        office = backend_.start(connection_);
    } catch (const office::OfficeError& error) {
        throw OleError(officeNotStartedText(officeReason(error)), CO_E_SERVER_EXEC_FAILURE);
    }
    open(std::move(office));
    return application_;
}

}  // namespace orv::ole
