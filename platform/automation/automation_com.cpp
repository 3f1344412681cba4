// The Windows object system: COM with IDispatch late binding, on the program's one
// thread as a single-threaded apartment. Texts cross as BSTR through the ANSI code page.
// Errors read as the run time shows them: the server's description when it raises an
// exception, "Method '%s' not supported by automation object" for an unknown name, else
// the system's message for the result, or "OLE error %.8X".

// Our header first: the Windows headers define MK_E_UNAVAILABLE and its kin as macros,
// which would garble the constants of the same names declared there.
#include "common/automation.h"
#include "platform_automation.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <objbase.h>
#include <oleauto.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orv::ole {
namespace {

std::wstring wide(std::string_view text) {
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, out.data(), length);
    return out;
}

std::string narrow(const wchar_t* text, int length) {
    if (text == nullptr || length <= 0)
        return {};
    const int size = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

std::string fromBstr(BSTR text) {
    return text != nullptr ? narrow(text, static_cast<int>(SysStringLen(text))) : std::string();
}

// The system's message for a result, with trailing blanks and full stops trimmed as the
// run time trims them; "OLE error %.8X" when the system has none.
OleError systemError(HRESULT result) {
    char buffer[512];
    DWORD length =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       static_cast<DWORD>(result), 0, buffer, sizeof buffer, nullptr);
    while (length > 0 &&
           (static_cast<unsigned char>(buffer[length - 1]) <= ' ' || buffer[length - 1] == '.')) {
        --length;
    }
    if (length == 0)
        return oleErrorCode(static_cast<std::int32_t>(result));
    return OleError(std::string(buffer, length), static_cast<std::int32_t>(result));
}

class ComDispatch : public Dispatch {
public:
    // Takes over one reference to `object`.
    explicit ComDispatch(IDispatch* object) : object_(object) {}
    ~ComDispatch() override { object_->Release(); }
    ComDispatch(const ComDispatch&) = delete;
    ComDispatch& operator=(const ComDispatch&) = delete;

    Value get(std::string_view member, std::span<const Arg> args) override {
        return invoke(member, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, false);
    }
    void put(std::string_view member, const Arg& value) override {
        invoke(member, DISPATCH_PROPERTYPUT, std::span<const Arg>(&value, 1), true);
    }
    Value call(std::string_view member, std::span<const Arg> args) override {
        return invoke(member, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, false);
    }

private:
    DISPID dispatchId(std::string_view member) {
        std::wstring name = wide(member);
        LPOLESTR names[] = {name.data()};
        DISPID id = DISPID_UNKNOWN;
        const HRESULT result = object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
        if (result == DISP_E_UNKNOWNNAME)
            throw unsupportedMember(member);
        if (FAILED(result))
            throw systemError(result);
        return id;
    }

    Value invoke(std::string_view member, WORD flags, std::span<const Arg> args, bool put);

    IDispatch* object_;
};

// Arguments go right to left into DISPPARAMS.
void toVariant(const Arg& arg, VARIANT& variant) {
    VariantInit(&variant);
    if (std::holds_alternative<Omitted>(arg)) {
        variant.vt = VT_ERROR;
        variant.scode = DISP_E_PARAMNOTFOUND;
    } else if (const auto* number = std::get_if<std::int32_t>(&arg)) {
        variant.vt = VT_I4;
        variant.lVal = *number;
    } else if (const auto* flag = std::get_if<bool>(&arg)) {
        variant.vt = VT_BOOL;
        variant.boolVal = *flag ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
        const std::wstring text = wide(std::get<std::string>(arg));
        variant.vt = VT_BSTR;
        variant.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    }
}

// Takes the result out of `variant` and clears it.
Value fromVariant(VARIANT& variant) {
    Value value;
    switch (variant.vt) {
        case VT_DISPATCH:
            if (variant.pdispVal != nullptr) {
                variant.pdispVal->AddRef();
                value = DispatchPtr(std::make_shared<ComDispatch>(variant.pdispVal));
            }
            break;
        case VT_UNKNOWN:
            if (variant.punkVal != nullptr) {
                IDispatch* object = nullptr;
                if (SUCCEEDED(variant.punkVal->QueryInterface(IID_IDispatch,
                                                              reinterpret_cast<void**>(&object)))) {
                    value = DispatchPtr(std::make_shared<ComDispatch>(object));
                }
            }
            break;
        case VT_BOOL:
            value = variant.boolVal != VARIANT_FALSE;
            break;
        case VT_BSTR:
            value = fromBstr(variant.bstrVal);
            break;
        case VT_EMPTY:
        case VT_NULL:
            break;
        default: {
            VARIANT number;
            VariantInit(&number);
            if (SUCCEEDED(VariantChangeType(&number, &variant, 0, VT_I4))) {
                value = static_cast<std::int32_t>(number.lVal);
            }
            VariantClear(&number);
        }
    }
    VariantClear(&variant);
    return value;
}

Value ComDispatch::invoke(std::string_view member, WORD flags, std::span<const Arg> args,
                          bool put) {
    const DISPID id = dispatchId(member);
    std::vector<VARIANT> variants(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) toVariant(args[i], variants[args.size() - 1 - i]);

    DISPPARAMS params{};
    params.rgvarg = variants.empty() ? nullptr : variants.data();
    params.cArgs = static_cast<UINT>(variants.size());
    DISPID propertyPut = DISPID_PROPERTYPUT;
    if (put) {
        params.rgdispidNamedArgs = &propertyPut;
        params.cNamedArgs = 1;
    }
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO exception{};
    UINT argumentError = 0;
    const HRESULT status = object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                           put ? nullptr : &result, &exception, &argumentError);
    for (VARIANT& variant : variants) VariantClear(&variant);
    if (SUCCEEDED(status))
        return fromVariant(result);

    VariantClear(&result);
    if (status != DISP_E_EXCEPTION)
        throw systemError(status);
    if (exception.pfnDeferredFillIn != nullptr)
        exception.pfnDeferredFillIn(&exception);
    const std::string description = fromBstr(exception.bstrDescription);
    const HRESULT code = exception.scode != 0 ? exception.scode : status;
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    if (description.empty())
        throw systemError(code);
    throw OleError(description, static_cast<std::int32_t>(code));
}

// How long a connect waits for a server that is starting or ending, in milliseconds.
constexpr ULONGLONG kServerGoingWait = 10000;

// The answers of a server that is on its way out, including those to a call that reached
// it just as it withdrew its class (the call fails on the way, or finds the class's
// interface gone), and of one COM has started that does not answer yet.
bool serverGoing(HRESULT result) {
    return result == CO_E_SERVER_STOPPING || result == RPC_E_DISCONNECTED ||
           result == RPC_E_SERVER_DIED || result == RPC_E_SERVER_DIED_DNE ||
           result == CO_E_OBJNOTCONNECTED ||
           result == HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE) ||
           result == HRESULT_FROM_WIN32(RPC_S_CALL_FAILED) ||
           result == HRESULT_FROM_WIN32(RPC_S_CALL_FAILED_DNE) ||
           result == HRESULT_FROM_WIN32(RPC_S_UNKNOWN_IF);
}

bool toClassId(const std::string& text, CLSID& classId) {
    const std::wstring name = wide(text);
    return SUCCEEDED(CLSIDFromString(name.c_str(), &classId));
}

class Win32ComRuntime : public ComRuntime {
public:
    std::string classIdFromProgId(std::string_view progId) override {
        const std::wstring name = wide(progId);
        CLSID classId;
        const HRESULT result = CLSIDFromProgID(name.c_str(), &classId);
        if (FAILED(result))
            throw systemError(result);
        wchar_t text[64];
        const int length = StringFromGUID2(classId, text, 64);
        return narrow(text, length - 1);  // without the terminating zero
    }

    std::int32_t getActiveObject(const std::string& classId, DispatchPtr& object) override {
        CLSID id;
        if (!toClassId(classId, id))
            return CO_E_CLASSSTRING;
        IUnknown* running = nullptr;
        HRESULT result = GetActiveObject(id, nullptr, &running);
        if (FAILED(result))
            return static_cast<std::int32_t>(result);
        IDispatch* dispatch = nullptr;
        result = running->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
        running->Release();
        // One that is just ending counts as none: a new one is started instead.
        if (serverGoing(result))
            return MK_E_UNAVAILABLE;
        if (FAILED(result))
            return static_cast<std::int32_t>(result);
        object = std::make_shared<ComDispatch>(dispatch);
        return static_cast<std::int32_t>(result);
    }

    DispatchPtr createInstance(const std::string& classId) override {
        CLSID id;
        if (!toClassId(classId, id))
            throw systemError(CO_E_CLASSSTRING);
        IDispatch* dispatch = nullptr;
        // A server still ending refuses new clients until it is gone, and one just
        // started may not answer yet: ConnectWord asks again (serverBusy).
        const HRESULT result =
            CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                             reinterpret_cast<void**>(&dispatch));
        if (FAILED(result))
            throw systemError(result);
        return std::make_shared<ComDispatch>(dispatch);
    }

    bool serverBusy(std::int32_t result) override { return serverGoing(result); }
    std::chrono::milliseconds connectPatience() override {
        return std::chrono::milliseconds(kServerGoingWait);
    }
    OleError errorFor(std::int32_t result) override { return systemError(result); }
};

}  // namespace

void installPlatformAutomation(WordProcessor) {
    // The program's one thread becomes a single-threaded apartment (Qt may have made it
    // one already, which is as good).
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    static Win32ComRuntime runtime;
    installComRuntime(&runtime);
}

}  // namespace orv::ole
