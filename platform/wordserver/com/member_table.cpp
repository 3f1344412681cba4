/*
 * Fits the shared member table to COM: it looks up wide names, checks invoke flags against a row's
 * access and translates that access for the call log.
 */
#include "member_table.h"

#include <string>

namespace orv::word::com {

const MemberRow* findMember(WordObject on, std::wstring_view name) {
    // Member names are ASCII; any other character matches none.
    std::string narrow;
    narrow.reserve(name.size());
    for (const wchar_t c : name) {
        // Without this check the narrowing cast could make a false match: U+0441 would be cut to
        // 0x41, the letter A.
        if (c <= 0 || c > 0x7F)
            return nullptr;
        narrow += static_cast<char>(c);
    }
    return findMember(on, std::string_view(narrow));
}

bool accepts(const MemberRow& member, WORD flags, const DISPPARAMS& params) {
    switch (member.access) {
        case MemberAccess::Read:
            // Only the bit is tested, since clients may send DISPATCH_METHOD and
            // DISPATCH_PROPERTYGET together; flags of 3 suit a read and a method alike.
            return (flags & DISPATCH_PROPERTYGET) != 0;
        case MemberAccess::Method:
            return (flags & DISPATCH_METHOD) != 0;
        case MemberAccess::Write:
            return (flags & DISPATCH_PROPERTYPUT) != 0 && params.cArgs == 1 &&
                   params.cNamedArgs == 1 && params.rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
    }
    return false;
}

CallKind callKind(const MemberRow& member) {
    switch (member.access) {
        case MemberAccess::Read:
            return CallKind::Get;
        case MemberAccess::Write:
            return CallKind::Put;
        case MemberAccess::Method:
            break;
    }
    return CallKind::Call;
}

}  // namespace orv::word::com
