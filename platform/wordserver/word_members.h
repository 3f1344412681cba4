#pragma once
// The word processor's members as this server answers to them, one row each: the object,
// the name (callers may use any case), how it is invoked, its COM dispatch id and what
// it gives back. The in-process objects (word_objects.cpp) and the COM server
// (com/member_table.cpp) both answer by this table; a member added here is added to both.
// Anything else fails with "Method '%s' not supported by automation object".
//   application  Documents, Selection, ActiveDocument (get); Visible (put)
//   documents    Add([template path])     selection  Font, Range (get)
//   font         Size (put)               document   GoTo(-1, _, _, bookmark), SaveAs(file),
//                                                    Close([0 = without saving])
//   range        Collapse([0 = to end]), InsertAfter(text), InsertParagraphAfter(),
//                ConvertToTable(separator)

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orv::word {

enum class WordObject { Application, Documents, Selection, Font, Document, Range, Nothing };

// A property read or a method (late binding asks for both at once), or a property write.
enum class MemberAccess { Read, Method, Write };

// Which handler of its object runs the member.
enum class WordMember {
    Documents,
    Selection,
    ActiveDocument,
    Visible,
    Add,
    Font,
    Range,
    Size,
    GoTo,
    SaveAs,
    Close,
    Collapse,
    InsertAfter,
    InsertParagraphAfter,
    ConvertToTable,
};

struct MemberRow {
    WordObject on;
    std::string_view name;  // the canonical spelling
    MemberAccess access;
    std::int32_t comId;  // Word's own where the suite's members are the same members
    WordObject gives;    // the object it returns, if any
    WordMember handler;
    std::size_t arguments;  // the most it takes (a property write: its value)
};

// The row of `name` (any case) on `on`, if it has one.
const MemberRow* findMember(WordObject on, std::string_view name);
// The row with dispatch id `id` on `on`, if it has one.
const MemberRow* findMember(WordObject on, std::int32_t id);

// The object's name in the call log.
const char* objectName(WordObject object);

}  // namespace orv::word
