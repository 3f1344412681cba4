#include "word_members.h"

#include <algorithm>
#include <array>

#include "common/ascii.h"

namespace orv::word {
namespace {

using enum WordObject;
using enum MemberAccess;
using M = WordMember;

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

template <class Matches>
const MemberRow* rowWhere(Matches matches) {
    const auto row = std::find_if(kMembers.begin(), kMembers.end(), matches);
    return row != kMembers.end() ? &*row : nullptr;
}

}  // namespace

const MemberRow* findMember(WordObject on, std::string_view name) {
    return rowWhere([&](const MemberRow& m) { return m.on == on && sameNameNoCase(m.name, name); });
}

const MemberRow* findMember(WordObject on, std::int32_t id) {
    return rowWhere([&](const MemberRow& m) { return m.on == on && m.comId == id; });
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
