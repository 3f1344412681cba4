#pragma once
// What each of the server's objects answers to over COM: member name -> dispatch id,
// how it is invoked, and what kind of object it gives back. One table for all objects;
// GetIDsOfNames looks a name up among its object's rows, Invoke runs the row's handler.

// Our headers first: the Windows headers define MK_E_UNAVAILABLE and its kin as macros,
// which would garble the constants of the same names declared there.
#include "common/automation.h"

#include <windows.h>

#include <oaidl.h>

#include <optional>
#include <string_view>

#include "platform/wordserver/call_log.h"

namespace orv::word::com {

enum class ObjectKind { Application, Documents, Selection, Font, Document, Range, Nothing };

// How a member is invoked: a property read or a method (late binding asks for both at
// once, DISPATCH_METHOD|DISPATCH_PROPERTYGET), or a property write
// (DISPATCH_PROPERTYPUT with the named argument DISPID_PROPERTYPUT).
enum class Access { Read, Method, Write };

struct Member {
    ObjectKind on;
    std::wstring_view name;  // canonical spelling; callers may use any case
    DISPID id;
    Access access;
    ObjectKind gives;  // the kind of the object it returns, if any
};

// The row of `name` (any case) on `on`, if it has one.
const Member* findMember(ObjectKind on, std::wstring_view name);
// The row with `id` on `on`, if it has one.
const Member* findMember(ObjectKind on, DISPID id);

// Whether `flags` are the ones the member takes; a write must also name DISPID_PROPERTYPUT.
bool accepts(const Member& member, WORD flags, const DISPPARAMS& params);

// What the call log says of it.
CallKind callKind(const Member& member);

// The log's name of the object.
const char* objectName(ObjectKind kind);

}  // namespace orv::word::com
