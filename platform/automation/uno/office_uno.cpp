// The LibreOffice plugin: the office reached through UNO over a named pipe. Started with
// --accept on the pipe when none answers, and from then on the one every program of the
// suite attaches to. Every call waits for the office; its exceptions become OfficeError
// with the office's message.

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <map>
#include <thread>
#include <vector>

#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/ControlCharacter.hpp>
#include <com/sun/star/text/XBookmarksSupplier.hpp>
#include <com/sun/star/text/XParagraphCursor.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <cppuhelper/exc_hlp.hxx>
#include <osl/file.hxx>
#include <rtl/bootstrap.hxx>
#include <rtl/ustring.hxx>

#include "platform/automation/office.h"

namespace orv::office {
namespace {

namespace css = com::sun::star;
// Office text in its own code units.
using Text16 = std::basic_string<sal_Unicode>;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using rtl::OString;
using rtl::OUString;

// The length is passed along, so the view need not end in a zero and may be a slice of a longer
// text.
OUString unicode(std::string_view utf8) {
    return OUString(utf8.data(), static_cast<sal_Int32>(utf8.size()), RTL_TEXTENCODING_UTF8);
}

// Goes by way of an OString and copies by its length, not up to the first zero, so the result owns
// its bytes once the office's string is gone.
std::string utf8(const OUString& text) {
    const OString bytes = OUStringToOString(text, RTL_TEXTENCODING_UTF8);
    return std::string(bytes.getStr(), static_cast<std::size_t>(bytes.getLength()));
}

// The exception being handled, as a message: the office's own, else its type's name.
OfficeError caughtError() {
    // getCaughtException looks at the exception in flight, so this works only while a catch block
    // is running, as in guarded.
    const css::uno::Any caught = cppu::getCaughtException();
    css::uno::Exception exception;
    // Extracting into the base type takes every exception derived from it. One without a message
    // gives nothing to show, hence the type name at the end, such as
    // com.sun.star.lang.DisposedException.
    if ((caught >>= exception) && !exception.Message.isEmpty()) {
        // The office appends where in its sources it was raised; that is not the user's.
        std::string message = utf8(exception.Message);
        // "Write error at /build/store.cxx:12" becomes "Write error". A source place may also be
        // written as a relative path, which the second search covers.
        std::size_t at = message.find(" at /");
        if (at == std::string::npos)
            at = message.find(" at ./");
        if (at != std::string::npos)
            message.erase(at);
        return OfficeError(message);
    }
    return OfficeError(utf8(caught.getValueTypeName()));
}

// Runs an office call; its UNO exceptions become OfficeError.
template <class Call>
auto guarded(Call call) -> decltype(call()) {
    // Only UNO exceptions are translated. An OfficeError thrown inside the call, by fileUrl,
    // letGoOf or a nested guarded, passes through with its fault and detail intact. The call's
    // result is handed on, so the lambdas may return ranges, documents or nothing.
    try {
        return call();
    } catch (const css::uno::Exception&) {
        throw caughtError();
    }
}

// Set once the program ends: what the program still holds then is let go without a word
// to the office. A reference released after the UNO runtime has begun to wind down
// would crash the ending program; the office notices the closed pipe and lets go itself.
std::atomic<bool> ending{false};

// What an object holds of the office: left alone, not released, once the program ends.
template <class References>
class Held {
public:
    // Kept on the heap behind a plain pointer, because a direct member would be released by its
    // own destructor whatever `ending` says. The address stays fixed for the holder's life, which
    // lets the holders bind reference members into it.
    explicit Held(References references) : references_(new References(std::move(references))) {}
    ~Held() {
        if (!ending)
            delete references_;
    }
    // Two copies would delete the same references twice. This also makes UnoRange, UnoDocument and
    // UnoOffice impossible to copy, so their reference members cannot end up pointing into another
    // object.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    References& operator*() const { return *references_; }

private:
    References* references_;
};

// The name must be plain ASCII, as the property names written in this file are.
css::beans::PropertyValue property(const char* name, const css::uno::Any& value) {
    css::beans::PropertyValue p;
    p.Name = OUString::createFromAscii(name);
    p.Value = value;
    return p;
}

css::uno::Sequence<css::beans::PropertyValue> properties(
    std::initializer_list<css::beans::PropertyValue> list) {
    return css::uno::Sequence<css::beans::PropertyValue>(std::data(list),
                                                         static_cast<sal_Int32>(list.size()));
}

// The path is made absolute here because the office is another process with a working directory of
// its own. Normalizing works on the text alone: /tmp/a/../b.docx becomes /tmp/b.docx. letGoOf
// compares these URLs with those of the open documents, so one file should come out in one
// spelling.
OUString fileUrl(const std::filesystem::path& file) {
    OUString url;
    const OUString system = unicode(std::filesystem::absolute(file).lexically_normal().string());
    if (osl::FileBase::getFileURLFromSystemPath(system, url) != osl::FileBase::E_None)
        throw OfficeError(Fault::PathNotNamed,
                          "the path " + file.string() + " cannot be named to the office",
                          file.string());
    return url;
}

// Paragraph texts of what a range covers ("\n" between paragraphs, as the office joins
// them; "\r\n" and "\r" are taken too).
std::vector<Text16> paragraphsOf(const OUString& text) {
    // Starting with one line means an empty text is one empty paragraph, and a text ending in a
    // break has an empty last one: "a\n" gives "a" and "". makeTable counts on that last one when
    // it drops a line.
    std::vector<Text16> lines(1);
    for (sal_Int32 i = 0; i < text.getLength(); ++i) {
        const sal_Unicode c = text[i];
        // The first half of "\r\n" is skipped and the "\n" after it ends the line, so the pair
        // counts as one break, not two.
        if (c == '\r' && i + 1 < text.getLength() && text[i + 1] == '\n')
            continue;
        if (c == '\n' || c == '\r') {
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

// Empty pieces are kept, so columns stay in step: with ";" the line "a;;b" gives "a", "" and "b",
// and ";a" gives "" and "a". A line without the separator is one piece, and the result is never
// empty.
std::vector<Text16> piecesOf(const Text16& line, const Text16& separator) {
    std::vector<Text16> pieces;
    // An empty separator would be found at `from` each time without moving it on, and the loop
    // below would never end.
    if (separator.empty())
        return {line};
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = line.find(separator, from);
        // At the last piece `at` is npos, and npos minus `from` is more than is left, so substr
        // stops at the end of the line.
        pieces.push_back(line.substr(from, at - from));
        if (at == Text16::npos)
            return pieces;
        from = at + separator.size();
    }
}

// A range is a text cursor in the office, made in the text that holds it. The edits place helper
// cursors at its two ends, change the text through one of them and then set the range anew, so it
// covers what was added whether or not it was empty before.
class UnoRange : public TextRange {
public:
    // `at` must lie in `text`, since a text makes cursors only for its own ranges; callers
    // therefore pass the range's own getText(), not the document's body. The document is kept as
    // well, because makeTable needs it to create the table.
    UnoRange(Reference<css::text::XTextDocument> document, Reference<css::text::XText> text,
             const Reference<css::text::XTextRange>& at)
        : held_({std::move(document), std::move(text), nullptr}) {
        cursor_ = guarded([&] { return text_->createTextCursorByRange(at); });
    }

    void collapse(bool toEnd) override {
        guarded([&] { toEnd ? cursor_->collapseToEnd() : cursor_->collapseToStart(); });
    }

    void insertAfter(std::string_view text) override {
        guarded([&] { grow(unicode(text)); });
    }

    void insertParagraphAfter() override {
        guarded([&] {
            // Asked before the insertion, which may itself change the answer. An empty range has
            // both helper cursors at the insertion point, so afterwards `start` no longer marks
            // the place before the break, and that place is found by going back from `at`.
            const bool collapsed = cursor_->isCollapsed();
            const Reference<css::text::XTextCursor> start =
                text_->createTextCursorByRange(cursor_->getStart());
            const Reference<css::text::XTextCursor> at =
                text_->createTextCursorByRange(cursor_->getEnd());
            text_->insertControlCharacter(at.get(), css::text::ControlCharacter::PARAGRAPH_BREAK,
                                          false);
            // `at` now stands at the start of the new paragraph.
            cursor_->gotoRange(collapsed ? startOfBreak(at) : start->getStart(), false);
            // The first gotoRange put the cursor down at the new start; `true` here keeps that end
            // and stretches the range over the break.
            cursor_->gotoRange(at->getEnd(), true);
        });
    }

    void convertToTable(std::string_view separator) override {
        guarded([&] { makeTable(unicode(separator)); });
    }

private:
    // Inserts at the end and takes the inserted text in.
    void grow(const OUString& text) {
        // For a range over "cd", adding "X" leaves it over "cdX", from the old start. For an empty
        // range the old start is the insertion point itself and cannot be relied on to stay in
        // front, so the start is taken from `at`, and the range covers just "X".
        const bool collapsed = cursor_->isCollapsed();
        const Reference<css::text::XTextCursor> start =
            text_->createTextCursorByRange(cursor_->getStart());
        const Reference<css::text::XTextCursor> at =
            text_->createTextCursorByRange(cursor_->getEnd());
        at->setString(text);  // now spans what it inserted
        cursor_->gotoRange(collapsed ? at->getStart() : start->getStart(), false);
        cursor_->gotoRange(at->getEnd(), true);
    }

    // The position just before the paragraph break in front of `after`.
    Reference<css::text::XTextRange> startOfBreak(const Reference<css::text::XTextCursor>& after) {
        // Steps back with a cursor of its own, leaving `after` where it was for the caller, which
        // still needs it as the range's end. A paragraph break counts as one character, so one
        // step left crosses it.
        const Reference<css::text::XTextCursor> before =
            text_->createTextCursorByRange(after.get());
        before->goLeft(1, false);
        return before->getStart();
    }

    // Works in a fixed order: widen the range to whole paragraphs, read their text, split it into
    // rows, then remove the text and put the table in its place. The text has to be read before it
    // is removed, as the cells are filled from that copy.
    void makeTable(const OUString& separator) {
        // Whole paragraphs, as the word processor converts them.
        const Reference<css::text::XParagraphCursor> paragraphs(cursor_, UNO_QUERY_THROW);
        const Reference<css::text::XParagraphCursor> first(
            text_->createTextCursorByRange(cursor_->getStart()), UNO_QUERY_THROW);
        first->gotoStartOfParagraph(false);
        const Reference<css::text::XParagraphCursor> last(
            text_->createTextCursorByRange(cursor_->getEnd()), UNO_QUERY_THROW);
        // A range that ends at the start of a paragraph stops just after the mark of the one
        // before and holds nothing of the next. Moving to that paragraph's end would pull a
        // paragraph into the table that was not in the range. An empty range is excepted: it takes
        // in the paragraph it stands in.
        const bool endsWithMark = last->isStartOfParagraph() && !cursor_->isCollapsed();
        if (!endsWithMark)
            last->gotoEndOfParagraph(false);
        cursor_->gotoRange(first->getStart(), false);
        cursor_->gotoRange(last->getEnd(), true);

        std::vector<Text16> lines = paragraphsOf(cursor_->getString());
        // Two paragraphs with their marks read as "a\nb\n", which splits into "a", "b" and "";
        // without this the table would get an empty third row. The size check keeps at least one
        // row.
        if (endsWithMark && lines.size() > 1)
            lines.pop_back();  // the range ends after the last paragraph's mark
        const Text16 cut(separator.getStr(), static_cast<std::size_t>(separator.getLength()));
        std::vector<std::vector<Text16>> rows;
        // Ends as the width of the widest row. With ";" the lines "a;b;c" and "d" make two rows
        // and three columns, and the second row keeps two empty cells.
        std::size_t columns = 1;
        for (const Text16& line : lines) {
            rows.push_back(piecesOf(line, cut));
            columns = std::max(columns, rows.back().size());
        }

        // The table has to come from the document it goes into, so the document itself serves as
        // the factory.
        const Reference<css::lang::XMultiServiceFactory> factory(document_, UNO_QUERY_THROW);
        const Reference<css::text::XTextTable> table(
            factory->createInstance("com.sun.star.text.TextTable"), UNO_QUERY_THROW);
        // The size is set before the table is inserted, and the cells are reached only after that,
        // once the table is part of the document.
        table->initialize(static_cast<sal_Int32>(rows.size()), static_cast<sal_Int32>(columns));
        cursor_->setString(OUString());
        text_->insertTextContent(cursor_.get(), table.get(), true);
        const Reference<css::table::XCellRange> cells(table, UNO_QUERY_THROW);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                // A new cell is empty already, and each cell set costs calls to the other process.
                if (rows[r][c].empty())
                    continue;
                // The column comes first in getCellByPosition, then the row.
                const Reference<css::text::XText> cell(
                    cells->getCellByPosition(static_cast<sal_Int32>(c), static_cast<sal_Int32>(r)),
                    UNO_QUERY_THROW);
                cell->setString(
                    OUString(rows[r][c].data(), static_cast<sal_Int32>(rows[r][c].size())));
            }
        }
    }

    struct References {
        Reference<css::text::XTextDocument> document;
        Reference<css::text::XText> text;
        Reference<css::text::XTextCursor> cursor;
    };
    // Must stay declared before the three references below: members are set up in order of
    // declaration, and these bind into what held_ owns. They are shorthand, not owners.
    Held<References> held_;
    Reference<css::text::XTextDocument>& document_ = (*held_).document;
    Reference<css::text::XText>& text_ = (*held_).text;
    Reference<css::text::XTextCursor>& cursor_ = (*held_).cursor;
};

// A document works through two things: the model for its contents and saving, and the controller
// for the view cursor, the window and the question whether it is still open. The desktop is kept
// for saveAs, which has to look through the other open documents.
class UnoDocument : public OfficeDocument {
public:
    UnoDocument(Reference<css::frame::XDesktop2> desktop,
                Reference<css::text::XTextDocument> document)
        : held_({std::move(desktop), std::move(document)}) {}

    std::unique_ptr<TextRange> selectionRange() override {
        return guarded([&] {
            // The view cursor serves only as the place to start from. The range gets its own
            // cursor, so moving or growing it does not move the user's selection.
            const Reference<css::text::XTextRange> cursor = viewCursor();
            return std::make_unique<UnoRange>(document_, cursor->getText(), cursor);
        });
    }

    void setSelectionFontSize(int points) override {
        guarded([&] {
            const Reference<css::beans::XPropertySet> cursor(viewCursor(), UNO_QUERY_THROW);
            // CharHeight is a float property, in points, so the whole number is converted before
            // it is wrapped.
            cursor->setPropertyValue("CharHeight", css::uno::Any(static_cast<float>(points)));
        });
    }

    std::unique_ptr<TextRange> bookmarkStart(std::string_view name) override {
        return guarded([&]() -> std::unique_ptr<TextRange> {
            const Reference<css::text::XBookmarksSupplier> supplier(document_, UNO_QUERY_THROW);
            const Reference<css::container::XNameAccess> bookmarks = supplier->getBookmarks();
            // The exact name is tried first, so where "Total" and "total" both exist each is found
            // by its own spelling. Otherwise the first name equal but for the case of ASCII
            // letters is taken: asking for "TOTAL" finds "Total". After the search an empty
            // `found` means no match.
            OUString found = unicode(name);
            if (!bookmarks->hasByName(found)) {
                found.clear();
                for (const OUString& each : bookmarks->getElementNames()) {
                    if (each.equalsIgnoreAsciiCase(unicode(name))) {
                        found = each;
                        break;
                    }
                }
                if (found.isEmpty())
                    return nullptr;
            }
            const Reference<css::text::XTextContent> bookmark(bookmarks->getByName(found),
                                                              UNO_QUERY_THROW);
            const Reference<css::text::XTextRange> anchor = bookmark->getAnchor();
            // The anchor may lie in a table cell or a header, so its own text is passed on. Only
            // its start is used, which makes the range empty even when the bookmark spans some
            // words.
            return std::make_unique<UnoRange>(document_, anchor->getText(), anchor->getStart());
        });
    }

    void saveAs(const std::filesystem::path& file) override {
        guarded([&] {
            const OUString url = fileUrl(file);
            // Comes before the store, since the office will not have two open documents on one
            // file. If it refuses, its OfficeError leaves from here and nothing has been written.
            letGoOf(url);
            const Reference<css::frame::XStorable> storable(document_, UNO_QUERY_THROW);
            // storeAsURL moves the document to the new file, where the storeToURL of saveCopy
            // leaves it on its own. The filter name sets the format, whatever the extension.
            storable->storeAsURL(
                url,
                properties({property("FilterName", css::uno::Any(OUString("MS Word 2007 XML"))),
                            property("Overwrite", css::uno::Any(true))}));
        });
    }

    void saveCopy(const std::filesystem::path& file) override {
        guarded([&] {
            const Reference<css::frame::XStorable> storable(document_, UNO_QUERY_THROW);
            storable->storeToURL(
                fileUrl(file),
                properties({property("FilterName", css::uno::Any(OUString("MS Word 2007 XML"))),
                            property("Overwrite", css::uno::Any(false))}));
        });
    }

    void show() override {
        guarded([&] {
            // No controller means no window to show, which is not an error here. The top window is
            // also optional: a window without that interface is made visible but not raised.
            const Reference<css::frame::XController> controller = document_->getCurrentController();
            if (!controller.is())
                return;
            const Reference<css::awt::XWindow> window =
                controller->getFrame()->getContainerWindow();
            window->setVisible(true);
            if (const Reference<css::awt::XTopWindow> top{window, UNO_QUERY}; top.is())
                top->toFront();
        });
    }

    void close() override {
        guarded([&] {
            const Reference<css::util::XCloseable> closeable(document_, UNO_QUERY_THROW);
            // With `true`, whoever objects to the closing takes over the duty to close the
            // document later. The objection itself arrives as an exception and so as an
            // OfficeError.
            closeable->close(true);
        });
    }

    bool open() override {
        try {
            // A document the user has closed either has no controller left or throws because it is
            // disposed of; both count as closed. An office that has ended gives the same answer.
            return document_->getCurrentController().is();
        } catch (const css::uno::Exception&) {
            return false;
        }
    }

private:
    // The office keeps one document per file. Another one saved there before and not
    // changed since is closed, its file being replaced; one the user has changed stays,
    // and the save is refused.
    void letGoOf(const OUString& url) {
        const Reference<css::container::XEnumeration> open =
            desktop_->getComponents()->createEnumeration();
        while (open->hasMoreElements()) {
            // A plain query, since the desktop also lists components that are not documents; these
            // come out empty and are skipped. The document being saved is skipped too, so saving
            // again to its own file does not close it.
            const Reference<css::frame::XModel> other(open->nextElement(), UNO_QUERY);
            if (!other.is() || other == Reference<css::frame::XModel>(document_, UNO_QUERY) ||
                other->getURL() != url)
                continue;
            // A document that cannot tell whether it was changed counts as unchanged and is
            // closed.
            const Reference<css::util::XModifiable> modifiable(other, UNO_QUERY);
            if (modifiable.is() && modifiable->isModified()) {
                throw OfficeError(
                    Fault::ChangedDocumentInTheWay,
                    "the document saved there before is open in the office with changes not "
                    "saved; save or close it first");
            }
            const Reference<css::util::XCloseable> closeable(other, UNO_QUERY_THROW);
            closeable->close(true);
        }
    }

    Reference<css::text::XTextRange> viewCursor() {
        // Throws when the document has no controller any more, so the selection calls on a closed
        // document fail with an OfficeError.
        const Reference<css::text::XTextViewCursorSupplier> supplier(
            document_->getCurrentController(), UNO_QUERY_THROW);
        return supplier->getViewCursor().get();
    }

    struct References {
        Reference<css::frame::XDesktop2> desktop;
        Reference<css::text::XTextDocument> document;
    };
    Held<References> held_;
    Reference<css::frame::XDesktop2>& desktop_ = (*held_).desktop;
    Reference<css::text::XTextDocument>& document_ = (*held_).document;
};

// Holds only the office's desktop, from which documents are loaded, and shares it with each
// document it makes. The other two calls ask about the office itself and turn a lost connection
// into an answer, not an error.
class UnoOffice : public Office {
public:
    explicit UnoOffice(Reference<css::frame::XDesktop2> desktop) : held_(std::move(desktop)) {}

    std::shared_ptr<OfficeDocument> add(const std::filesystem::path& templateFile) override {
        return guarded([&] {
            const bool blank = templateFile.empty();
            // The factory URL makes an empty text document. For a template, AsTemplate makes the
            // office open an untitled copy, so a later save does not go to the template file.
            const OUString url =
                blank ? OUString("private:factory/swriter") : fileUrl(templateFile);
            const css::uno::Sequence<css::beans::PropertyValue> options =
                properties({property("Hidden", css::uno::Any(true)),
                            property("AsTemplate", css::uno::Any(!blank))});
            const Reference<css::lang::XComponent> loaded =
                desktop_->loadComponentFromURL(url, "_blank", 0, options);
            // A file of another kind, such as a spreadsheet, loads well but fails this query. It
            // was loaded hidden, so it is disposed of here or it would stay open with no window to
            // close it by. When nothing was loaded at all, the fault is Unreadable.
            const Reference<css::text::XTextDocument> document(loaded, UNO_QUERY);
            if (!document.is()) {
                if (loaded.is())
                    loaded->dispose();
                throw OfficeError(
                    loaded.is() ? Fault::NotText : Fault::Unreadable,
                    loaded.is() ? "it is not a text document" : "the office cannot read it");
            }
            return std::make_shared<UnoDocument>(desktop_, document);
        });
    }

    bool alive() override {
        try {
            // The answer itself does not matter much: the call has to travel to the office and
            // back, and it throws when the connection is gone.
            return desktop_->getFrames().is();
        } catch (const css::uno::Exception&) {
            return false;
        }
    }

    void terminate() override {
        try {
            desktop_->terminate();
        } catch (const css::uno::Exception&) {
            // The bridge goes down with the office, often before the answer.
        }
    }

private:
    Held<Reference<css::frame::XDesktop2>> held_;
    Reference<css::frame::XDesktop2>& desktop_ = *held_;
};

// This process's own UNO environment, from the office's type and service lists.
Reference<css::uno::XComponentContext> localContext() {
    // Never destroyed (see `ending`).
    static const Reference<css::uno::XComponentContext>& context = *new Reference(guarded([] {
        // Registered at the first use of UNO, so it runs before the destructors of statics set up
        // earlier in the program. Office objects those statics still hold then find `ending` set.
        std::atexit([] { ending = true; });
        // The bridge writes to the office's pipe without MSG_NOSIGNAL: an office that has
        // just ended must make that write an error the caller reports, not end the program.
        ::signal(SIGPIPE, SIG_IGN);
        rtl::Bootstrap::set("URE_BOOTSTRAP",
                            "vnd.sun.star.pathname:" ORVENDA_OFFICE_PROGRAM_DIR "/fundamentalrc");
        return cppu::defaultBootstrap_InitialComponentContext("file://" ORVENDA_OFFICE_PROGRAM_DIR
                                                              "/unorc");
    }));
    return context;
}

// Only a failed connection gives null, which attach passes on as "no office" and start takes as
// "not yet". Other UNO exceptions go on to the callers, which wrap this in guarded. The pipe name,
// protocol and object name must match the --accept argument in spawnOffice.
std::shared_ptr<Office> resolve(const Connection& connection) {
    const Reference<css::bridge::XUnoUrlResolver> resolver =
        css::bridge::UnoUrlResolver::create(localContext());
    try {
        const Reference<css::uno::XComponentContext> remote(
            resolver->resolve("uno:pipe,name=" + unicode(connection.pipe) +
                              ";urp;StarOffice.ComponentContext"),
            UNO_QUERY_THROW);
        return std::make_shared<UnoOffice>(css::frame::Desktop::create(remote));
    } catch (const css::connection::NoConnectException&) {
        return nullptr;
    }
}

// The environment the office starts with: the program's, except that file names are
// UTF-8 as everywhere in the suite, also where the locale asked for is not installed (the
// office would otherwise take them as ASCII and find no file with a Cyrillic name).
std::vector<std::string> officeEnvironment() {
    std::vector<std::string> variables;
    for (char** each = environ; *each != nullptr; ++each) variables.emplace_back(*each);
    // Asks for the locale the environment names without changing the program's own. A null result
    // means it is not installed, and that counts as not UTF-8.
    const locale_t asked = ::newlocale(LC_CTYPE_MASK, "", nullptr);
    const bool utf8 =
        asked != nullptr && std::strcmp(::nl_langinfo_l(CODESET, asked), "UTF-8") == 0;
    if (asked != nullptr)
        ::freelocale(asked);
    if (utf8)
        return variables;
    // The language stays the one asked for (LC_ALL's, else LANG's); only LC_CTYPE changes.
    const char* all = std::getenv("LC_ALL");
    const char* lang = std::getenv("LANG");
    // With LC_ALL=ru_RU.UTF-8 not installed, the office gets LANG=ru_RU.UTF-8 and
    // LC_CTYPE=C.UTF-8. An LC_ALL that is set but empty counts as unset.
    const std::string language = all != nullptr && *all != '\0' ? all : lang != nullptr ? lang : "";
    // LC_ALL has to go because it would override the LC_CTYPE added below. The old LANG and
    // LC_CTYPE go so that no name is in the list twice.
    std::erase_if(variables, [](const std::string& variable) {
        for (const char* name : {"LC_ALL=", "LANG=", "LC_CTYPE="}) {
            if (variable.rfind(name, 0) == 0)
                return true;
        }
        return false;
    });
    if (!language.empty())
        variables.push_back("LANG=" + language);
    variables.emplace_back("LC_CTYPE=C.UTF-8");
    return variables;
}

// The office started as a process group of its own, so that it outlives the program
// that started it and its terminal, as the word processor does.
pid_t spawnOffice(const Connection& connection) {
    const std::string program = connection.program.empty()
                                    ? std::string(ORVENDA_OFFICE_PROGRAM_DIR "/soffice")
                                    : connection.program.string();
    // argv holds pointers into these strings, so the list must be complete before argv is filled:
    // a later push_back could move them. The same holds for environment and envp.
    std::vector<std::string> args = {
        program,
        "--accept=pipe,name=" + connection.pipe + ";urp;StarOffice.ComponentContext",
        "-env:UserInstallation=" + utf8(fileUrl(connection.profile)),
        "--norestore",
        "--nologo",
        "--nodefault",
        "--nolockcheck"};
    if (connection.headless)
        args.push_back("--headless");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // Made before the fork: the child may only exec.
    std::vector<std::string> environment = officeEnvironment();
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    // The child gets a session and process group of its own, numbered by its pid, which start
    // relies on to end the whole group. It reads and writes /dev/null and closes the other
    // descriptors, so it keeps none of the program's files open. If the exec fails it ends with
    // 127, which start reports as the exit status.
    const pid_t pid = ::fork();
    if (pid < 0)
        throw OfficeError(Fault::CannotStart,
                          std::string("the office cannot be started: ") + std::strerror(errno),
                          std::strerror(errno));
    if (pid == 0) {
        ::setsid();
        const int none = ::open("/dev/null", O_RDWR);
        for (int fd = 0; fd <= 2; ++fd) ::dup2(none, fd);
        ::close_range(3, ~0U, 0);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

// Remembers the offices it started only to collect their exit status, as an ended child stays in
// the process table until its parent asks. Letting go of an office object does not end the office.
class UnoBackend : public OfficeBackend {
public:
    std::shared_ptr<Office> attach(const Connection& connection) override {
        reapEnded();
        return guarded([&] { return resolve(connection); });
    }

    std::shared_ptr<Office> start(const Connection& connection) override {
        reapEnded();
        const pid_t pid = spawnOffice(connection);
        // Noted before the waiting begins, so that if resolve throws, a later attach or start can
        // still collect this child.
        started_.push_back(pid);
        const auto deadline = std::chrono::steady_clock::now() + connection.answerWithin;
        for (;;) {
            // Tried before the child's state and the deadline are looked at, so an office that
            // answers at the last moment is still taken.
            if (std::shared_ptr<Office> office = guarded([&] { return resolve(connection); }))
                return office;
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                // Once waitpid has returned the pid, the system may give the number to another
                // process, so it must not stay in the list.
                std::erase(started_, pid);
                // Another program's office may have taken the pipe meanwhile.
                if (std::shared_ptr<Office> office = guarded([&] { return resolve(connection); }))
                    return office;
                // An office ended by a signal has no exit status and is reported as -1.
                const std::string code =
                    std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
                throw OfficeError(Fault::EndedAtStart,
                                  "the office ended as it started (exit status " + code + ")",
                                  code);
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                // Nothing is left half-started: the office goes with everything it began.
                ::kill(-pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                std::erase(started_, pid);
                // Whole seconds, rounded down: the default 60000 ms reads as 60.
                const std::string seconds = std::to_string(connection.answerWithin.count() / 1000);
                throw OfficeError(Fault::NoAnswer,
                                  "the office did not answer within " + seconds + " seconds",
                                  seconds);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

private:
    // Offices this program started and that have ended since.
    void reapEnded() {
        // WNOHANG makes waitpid return 0 at once for an office still running, which then stays in
        // the list.
        std::erase_if(started_, [](pid_t pid) {
            int status = 0;
            return ::waitpid(pid, &status, WNOHANG) == pid;
        });
    }

    std::vector<pid_t> started_;
};

}  // namespace
}  // namespace orv::office

extern "C" __attribute__((visibility("default"))) orv::office::OfficeBackend*
orvenda_office_backend(int officeInterface) {
    // Checked before the caller gets an object: with another edition of the header the virtual
    // functions might not line up.
    if (officeInterface != orv::office::kOfficeInterface)
        return nullptr;
    // One backend for the whole process, made on the first call. The caller gets a pointer to it
    // and must not delete it.
    static orv::office::UnoBackend backend;
    return &backend;
}
