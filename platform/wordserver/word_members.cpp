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
    MemberRow{Application, "Documents", Read, 6, Documents, M::Documents},
    MemberRow{Application, "Selection", Read, 5, Selection, M::Selection},
    MemberRow{Application, "ActiveDocument", Read, 3, Document, M::ActiveDocument},
    MemberRow{Application, "Visible", Write, 23, Nothing, M::Visible},
    MemberRow{Documents, "Add", Method, 14, Document, M::Add},
    MemberRow{Selection, "Font", Read, 5, Font, M::Font},
    MemberRow{Selection, "Range", Read, 400, Range, M::Range},
    MemberRow{Font, "Size", Write, 141, Nothing, M::Size},
    MemberRow{Document, "GoTo", Method, 173, Range, M::GoTo},
    MemberRow{Document, "SaveAs", Method, 376, Nothing, M::SaveAs},
    MemberRow{Document, "Close", Method, 1105, Nothing, M::Close},
    MemberRow{Range, "Collapse", Method, 101, Nothing, M::Collapse},
    MemberRow{Range, "InsertAfter", Method, 104, Nothing, M::InsertAfter},
    MemberRow{Range, "InsertParagraphAfter", Method, 161, Nothing, M::InsertParagraphAfter},
    MemberRow{Range, "ConvertToTable", Method, 242, Nothing, M::ConvertToTable},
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
