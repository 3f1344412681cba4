/*
 * Looks members up in one constant table, by spelled name or by numeric dispatch id. Both look-ups
 * share a search that first narrows the table to the rows of the object asked, using an index
 * worked out from the table at compile time. The result points into the table itself, so it stays
 * good for the whole run and nobody frees it; null means the object has no such member.
 */
#include "word_members.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "common/ascii.h"

namespace orv::word {
namespace {

using enum WordObject;
using enum MemberAccess;
using M = WordMember;

// Ids are distinct only within one object: 5 is Selection on the application and Font on the
// selection.
constexpr std::array kMembers{
    MemberRow{Application, "Documents", Read, 6, Documents, M::Documents, 0},
    MemberRow{Application, "Selection", Read, 5, Selection, M::Selection, 0},
    MemberRow{Application, "ActiveDocument", Read, 3, Document, M::ActiveDocument, 0},
    MemberRow{Application, "Visible", Write, 23, Nothing, M::Visible, 1},
    MemberRow{Documents, "Add", Method, 14, Document, M::Add, 1},
    MemberRow{Selection, "Font", Read, 5, Font, M::Font, 0},
    MemberRow{Selection, "Range", Read, 400, Range, M::Range, 0},
    MemberRow{Font, "Size", Write, 141, Nothing, M::Size, 1},
    MemberRow{Document, "GoTo", Method, 173, Range, M::GoTo, 4},
    MemberRow{Document, "SaveAs", Method, 376, Nothing, M::SaveAs, 1},
    MemberRow{Document, "Close", Method, 1105, Nothing, M::Close, 3},
    MemberRow{Range, "Collapse", Method, 101, Nothing, M::Collapse, 1},
    MemberRow{Range, "InsertAfter", Method, 104, Nothing, M::InsertAfter, 1},
    MemberRow{Range, "InsertParagraphAfter", Method, 161, Nothing, M::InsertParagraphAfter, 0},
    MemberRow{Range, "ConvertToTable", Method, 242, Nothing, M::ConvertToTable, 1},
};

// Where each object's rows begin and end: the table keeps them together, so a look-up
// goes over the object's few rows only.
struct Rows {
    std::size_t begin = 0;
    std::size_t end = 0;
};
constexpr auto kRowsOf = [] {
    std::array<Rows, static_cast<std::size_t>(Nothing) + 1> rows{};
    // Walking backwards, the first row met for an object is its last and sets the end; each
    // further one lowers the begin. The application's rows 0 to 3 give begin 0 and end 4. An end
    // of 0 can stand for "not met yet" because a real end is at least 1.
    for (std::size_t i = kMembers.size(); i-- > 0;) {
        Rows& of = rows[static_cast<std::size_t>(kMembers[i].on)];
        if (of.end == 0)
            of.end = i + 1;
        of.begin = i;
    }
    return rows;
}();
static_assert(
    [] {
        for (std::size_t i = 0; i < kMembers.size(); ++i) {
            const Rows& of = kRowsOf[static_cast<std::size_t>(kMembers[i].on)];
            for (std::size_t j = of.begin; j < of.end; ++j) {
                if (kMembers[j].on != kMembers[i].on)
                    return false;
            }
        }
        return true;
    }(),
    "each object's rows stand together");

template <class Matches>
const MemberRow* rowWhere(WordObject on, Matches matches) {
    // An object without rows, such as Nothing, has begin and end both 0, so the search covers no
    // row and gives null.
    const Rows& of = kRowsOf[static_cast<std::size_t>(on)];
    const auto first = kMembers.begin() + static_cast<std::ptrdiff_t>(of.begin);
    const auto last = kMembers.begin() + static_cast<std::ptrdiff_t>(of.end);
    const auto row = std::find_if(first, last, matches);
    return row != last ? &*row : nullptr;
}

}  // namespace

const MemberRow* findMember(WordObject on, std::string_view name) {
    return rowWhere(on, [&](const MemberRow& m) { return sameNameNoCase(m.name, name); });
}

const MemberRow* findMember(WordObject on, std::int32_t id) {
    return rowWhere(on, [&](const MemberRow& m) { return m.comId == id; });
}

const char* objectName(WordObject object) {
    switch (object) {
        case Application:
            return "application";
        case Documents:
            return "documents";
        case Selection:
            return "selection";
        case Font:
            return "font";
        case Document:
            return "document";
        case Range:
            return "range";
        case Nothing:
            break;
    }
    return "";
}

}  // namespace orv::word
