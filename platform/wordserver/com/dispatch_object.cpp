/*
 * Answers IDispatch calls by passing them to an in-process document server object. GetIDsOfNames
 * turns a name into an id and remembers its spelling; Invoke finds the row of that id, converts
 * the arguments with toArg, logs the call, checks how it was invoked and runs it on the target.
 * toVariant converts the answer back and wraps a returned object in a new DispatchObject of the
 * kind the row names. References decide how long an object lives, while strong external
 * connections are counted apart and passed on to ServerLife.
 */
#include "dispatch_object.h"

#include <oleauto.h>

#include <memory>
#include <span>
#include <variant>
#include <vector>

#include "com_log.h"
#include "server_life.h"
#include "texts.h"

namespace orv::word::com {
namespace {

// The argument a variant carries, as the document server takes it; false when the
// server has no use for its type.
bool toArg(const VARIANT& given, ole::Arg& arg) {
    // Script clients often pass a variable as a reference to another VARIANT; one such level is
    // followed.
    const VARIANT* variant = &given;
    if (variant->vt == (VT_BYREF | VT_VARIANT) && variant->pvarVal != nullptr)
        variant = variant->pvarVal;
    switch (variant->vt) {
        case VT_ERROR:
            // DISP_E_PARAMNOTFOUND is how Automation marks an optional argument left out; any
            // other error value is refused.
            if (variant->scode != DISP_E_PARAMNOTFOUND)
                return false;
            arg = ole::Omitted{};
            return true;
        case VT_BOOL:
            // Booleans and texts are taken before the numeric conversion below, which would turn
            // VARIANT_TRUE into -1 and the text "12" into the number 12.
            arg = variant->boolVal != VARIANT_FALSE;
            return true;
        case VT_BSTR:
            arg = fromBstr(variant->bstrVal);
            return true;
        default: {
            VARIANT number;
            VariantInit(&number);
            // Other types pass if they convert to a 32-bit integer: a double 12.0 arrives as 12,
            // while one beyond the range fails and makes Invoke answer DISP_E_TYPEMISMATCH.
            const bool done =
                SUCCEEDED(VariantChangeType(&number, const_cast<VARIANT*>(variant), 0, VT_I4));
            if (done)
                arg = static_cast<std::int32_t>(number.lVal);
            VariantClear(&number);
            return done;
        }
    }
}

// Starts from VT_EMPTY, which is also what the caller gets for a null object. The variant's old
// content is not released, so it must hold nothing that needs freeing.
void toVariant(const ole::Value& value, WordObject gives, VARIANT& variant) {
    VariantInit(&variant);
    if (const auto* object = std::get_if<ole::DispatchPtr>(&value)) {
        if (*object) {
            variant.vt = VT_DISPATCH;
            // The new object starts with one reference, which passes to the caller along with the
            // variant; an AddRef here would leak it.
            variant.pdispVal = new DispatchObject(gives, *object);
        }
    } else if (const auto* number = std::get_if<std::int32_t>(&value)) {
        variant.vt = VT_I4;
        variant.lVal = *number;
    } else if (const auto* flag = std::get_if<bool>(&value)) {
        variant.vt = VT_BOOL;
        variant.boolVal = *flag ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        variant.vt = VT_BSTR;
        variant.bstrVal = toBstr(*text);
    }
}

// Automation reports a failure in two parts: the return value is DISP_E_EXCEPTION, and the real
// code and text travel in EXCEPINFO, whose strings the caller then frees. With no EXCEPINFO given,
// only the return value is left.
HRESULT raise(EXCEPINFO* exception, const std::string& text1251, HRESULT code) {
    if (exception != nullptr) {
        *exception = EXCEPINFO{};
        exception->bstrSource = SysAllocString(L"Word.Application");
        exception->bstrDescription = toBstr(text1251);
        exception->scode = code;
    }
    return DISP_E_EXCEPTION;
}

}  // namespace

DispatchObject::DispatchObject(WordObject kind, ole::DispatchPtr target)
    : kind_(kind), target_(std::move(target)) {}

DispatchObject::~DispatchObject() = default;

HRESULT DispatchObject::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr)
        return E_POINTER;
    // IUnknown is answered through the IDispatch base each time, because COM compares IUnknown
    // pointers to tell whether two interfaces belong to one object. The casts matter, as the two
    // bases sit at different addresses.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
        *object = static_cast<IDispatch*>(this);
    } else if (IsEqualIID(iid, IID_IExternalConnection)) {
        *object = static_cast<IExternalConnection*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG DispatchObject::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG DispatchObject::Release() {
    // The count is kept in a local because the member is gone after the delete.
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

HRESULT DispatchObject::GetTypeInfoCount(UINT* count) {
    if (count == nullptr)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT DispatchObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info != nullptr)
        *info = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT DispatchObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (names == nullptr || ids == nullptr || count == 0)
        return E_INVALIDARG;
    // Only the member's own name; it takes no named arguments.
    for (UINT i = 1; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    const MemberRow* member = findMember(kind_, std::wstring_view(names[0]));
    if (member == nullptr) {
        ids[0] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    // With further names in the request the member's id is still filled in, although the result is
    // DISP_E_UNKNOWNNAME.
    ids[0] = member->comId;
    spelling_[member->comId] = fromWide(names[0]);
    return count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
}

HRESULT DispatchObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                               VARIANT* result, EXCEPINFO* exception, UINT* argumentError) {
    const MemberRow* member = findMember(kind_, id);
    if (member == nullptr)
        return DISP_E_MEMBERNOTFOUND;
    DISPPARAMS none{};
    const DISPPARAMS& given = params != nullptr ? *params : none;

    // Arguments come right to left.
    std::vector<ole::Arg> args(given.cArgs);
    for (UINT i = 0; i < given.cArgs; ++i) {
        if (!toArg(given.rgvarg[given.cArgs - 1 - i], args[i])) {
            // The index reported is the position in rgvarg, not the caller's order: of three
            // arguments, a bad first one gives 2.
            if (argumentError != nullptr)
                *argumentError = given.cArgs - 1 - i;
            return DISP_E_TYPEMISMATCH;
        }
    }
    // An id may be used without being looked up on this object, for instance one kept from another
    // object of the kind; the table's own spelling then serves.
    const auto found = spelling_.find(id);
    const std::string name = found != spelling_.end() ? found->second : std::string(member->name);
    logComCall(objectName(kind_), callKind(*member), name, args, flags, given);

    // Checked after logging, so a call refused here still has its line.
    if (!accepts(*member, flags, given))
        return member->access == MemberAccess::Write ? DISP_E_PARAMNOTFOUND : DISP_E_MEMBERNOTFOUND;
    try {
        ole::Value value;
        switch (member->access) {
            case MemberAccess::Read:
                value = target_->get(name, args);
                break;
            case MemberAccess::Method:
                value = target_->call(name, args);
                break;
            case MemberAccess::Write:
                // accepts let a write through only with exactly one argument, so front() exists.
                target_->put(name, args.front());
                break;
        }
        if (result != nullptr)
            toVariant(value, member->gives, *result);
        return S_OK;
    } catch (const ole::OleError& error) {
        // C++ exceptions must not cross the COM boundary. The server's own errors already carry
        // Windows-1251 text; others are converted from UTF-8 first.
        return raise(exception, error.what(), error.hresult() != 0 ? error.hresult() : E_FAIL);
    } catch (const std::exception& error) {
        return raise(exception, fromUtf8(error.what()), E_FAIL);
    }
}

DWORD DispatchObject::AddConnection(DWORD type, DWORD) {
    // Weak connections leave the count alone; each strong one is also told to ServerLife, which
    // ReleaseConnection balances.
    if ((type & EXTCONN_STRONG) == 0)
        return static_cast<DWORD>(connections_);
    ServerLife::connected();
    return static_cast<DWORD>(InterlockedIncrement(&connections_));
}

DWORD DispatchObject::ReleaseConnection(DWORD type, DWORD, BOOL) {
    if ((type & EXTCONN_STRONG) == 0)
        return static_cast<DWORD>(connections_);
    const LONG left = InterlockedDecrement(&connections_);
    ServerLife::disconnected();
    return static_cast<DWORD>(left);
}

}  // namespace orv::word::com
