/*
 * Describes which members each kind of object has and how each may be called. A row gives the
 * owner, the name, the id, the kind of access and the kind of object that comes back. A name is
 * resolved to a row when the client asks for its id, and the id to the same row when it calls;
 * accepts and callKind then work from that row.
 */
#include "member_table.h"

#include <algorithm>
#include <array>
#include <cwctype>

namespace orv::word::com {
namespace {

using enum ObjectKind;
using enum Access;

// Ids follow Word's own where the suite's members are the same members.
constexpr std::array kMembers{
    Member{Application, L"Documents", 6, Read, Documents},
    Member{Application, L"Selection", 5, Read, Selection},
    Member{Application, L"ActiveDocument", 3, Read, Document},
    Member{Application, L"Visible", 23, Write, Nothing},
    Member{Documents, L"Add", 14, Method, Document},
    Member{Selection, L"Font", 5, Read, Font},
    Member{Selection, L"Range", 400, Read, Range},
    Member{Font, L"Size", 141, Write, Nothing},
    Member{Document, L"GoTo", 173, Method, Range},
    Member{Document, L"SaveAs", 376, Method, Nothing},
    Member{Document, L"Close", 1105, Method, Nothing},
    Member{Range, L"Collapse", 101, Method, Nothing},
    Member{Range, L"InsertAfter", 104, Method, Nothing},
    Member{Range, L"InsertParagraphAfter", 161, Method, Nothing},
    Member{Range, L"ConvertToTable", 242, Method, Nothing},
};

// Automation names ignore case, so "insertafter" finds InsertAfter. The lengths are compared
// first, because std::equal reads as many characters from b as a has.
bool sameName(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

}  // namespace

// The result points into the constant table, so it stays valid for the whole run and nobody frees
// it; null means the kind has no such member.
const Member* findMember(ObjectKind on, std::wstring_view name) {
    const auto row = std::find_if(kMembers.begin(), kMembers.end(), [&](const Member& m) {
        return m.on == on && sameName(m.name, name);
    });
    return row != kMembers.end() ? &*row : nullptr;
}

const Member* findMember(ObjectKind on, DISPID id) {
    // The kind is part of the key because ids repeat between kinds: 5 is Selection on Application
    // and Font on Selection.
    const auto row = std::find_if(kMembers.begin(), kMembers.end(),
                                  [&](const Member& m) { return m.on == on && m.id == id; });
    return row != kMembers.end() ? &*row : nullptr;
}

bool accepts(const Member& member, WORD flags, const DISPPARAMS& params) {
    // The flags are tested as bits, since a client that cannot tell a property from a method sends
    // both: 1 | 2 = 3 passes for a Read and for a Method member.
    switch (member.access) {
        case Read:
            return (flags & DISPATCH_PROPERTYGET) != 0;
        case Method:
            return (flags & DISPATCH_METHOD) != 0;
        case Write:
            // A put carries its new value as the one argument, named DISPID_PROPERTYPUT (-3).
            // Setting Size therefore comes with flag 4, one argument and the named id -3. The
            // counts are tested before the array is read, as it may be null when nothing is named.
            return (flags & DISPATCH_PROPERTYPUT) != 0 && params.cArgs == 1 &&
                   params.cNamedArgs == 1 && params.rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
    }
    return false;
}

CallKind callKind(const Member& member) {
    switch (member.access) {
        case Read:
            return CallKind::Get;
        case Write:
            return CallKind::Put;
        case Method:
            break;
    }
    return CallKind::Call;
}

// These are the names the log shows under "on"; Nothing has no object behind it and gives an empty
// text.
const char* objectName(ObjectKind kind) {
    switch (kind) {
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

}  // namespace orv::word::com
