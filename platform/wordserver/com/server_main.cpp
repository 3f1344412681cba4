// orvenda-word-server: the built-in document server as a local COM automation server,
// "Word.Application" on a machine without the word processor.
//   orvenda-word-server -RegServer     registers it (never over another word processor)
//   orvenda-word-server -UnregServer   removes its registration
// Started by COM (-Embedding), it serves one application object, which is in the
// running object table while it runs, and ends when its last client lets go.
// ORVENDA_WORD_LOG and ORVENDA_VIEWER work as for the built-in server; for tests,
// ORVENDA_WORD_SERVER_LINGER=MS keeps a server that is ending refusing new clients for
// that long before it goes, as a slow shutdown would.

#include "com_log.h"
#include "common/translation.h"
#include "dispatch_object.h"

#include <objbase.h>
#include <oleauto.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <string_view>

#include "platform/runtime/message_box.h"
#include "platform/runtime/operation_end.h"
#include "platform/wordserver/word_server.h"
#include "registration.h"
#include "server_life.h"
#include "texts.h"

namespace orv::word::com {
namespace {

// One application per server process: every client gets the same one.
class ApplicationFactory : public IClassFactory {
public:
    explicit ApplicationFactory(IDispatch* application) : application_(application) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *object = this;
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Lives as long as the server; COM's references do not decide that.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        if (ServerLife::stopping())
            return CO_E_SERVER_STOPPING;
        return application_->QueryInterface(iid, object);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock)
            ServerLife::connected();
        else
            ServerLife::disconnected();
        return S_OK;
    }

private:
    IDispatch* application_;
};

bool isOption(const wchar_t* argument, const wchar_t* name) {
    return (argument[0] == L'-' || argument[0] == L'/') && _wcsicmp(argument + 1, name) == 0;
}

int report(const Outcome& outcome) {
    const std::wstring line = L"orvenda-word-server: " + outcome.text + L"\n";
    // A console when there is one (a prompt, an installer's log); a box otherwise.
    HANDLE out = GetStdHandle(outcome.ok ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE) {
        if (AttachConsole(ATTACH_PARENT_PROCESS))
            out = GetStdHandle(outcome.ok ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    }
    if (out != nullptr && out != INVALID_HANDLE_VALUE) {
        const int size =
            WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, nullptr, 0, nullptr, nullptr);
        std::string bytes(static_cast<std::size_t>(size), '\0');
        WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, bytes.data(), size, nullptr, nullptr);
        DWORD written = 0;
        WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size() - 1), &written, nullptr);
    } else {
        MessageBoxW(nullptr, outcome.text.c_str(), L"orvenda-word-server",
                    outcome.ok ? MB_ICONINFORMATION : MB_ICONERROR);
    }
    return outcome.ok ? 0 : 1;
}

// Milliseconds from an environment variable, 0 when unset.
DWORD environmentMilliseconds(const wchar_t* name, DWORD fallback) {
    const wchar_t* value = _wgetenv(name);
    return value != nullptr && *value != L'\0' ? static_cast<DWORD>(_wtoi(value)) : fallback;
}

// Pumps messages for `milliseconds`, so calls that come meanwhile get their answer.
void pumpFor(DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
}

// The server's boxes (a document nothing can show): on the user's desktop, in front.
void showBox(std::string_view caption, std::string_view text, runtime::BoxIcon icon) {
    const UINT kind = icon == runtime::BoxIcon::Stop      ? MB_ICONERROR
                      : icon == runtime::BoxIcon::Warning ? MB_ICONWARNING
                      : icon == runtime::BoxIcon::None    ? 0
                                                          : MB_ICONINFORMATION;
    MessageBoxW(nullptr, toWide(text).c_str(), toWide(caption).c_str(),
                kind | MB_SETFOREGROUND | MB_TOPMOST);
}

// A client's operation has ended when no call has come for this long: the server cannot
// see the program go back to waiting for its user, only the calls stop.
constexpr UINT kQuietMilliseconds = 300;

int serve() {
    takeOverCallLog();
    runtime::setBoxPresenter(&showBox);
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 1;
    IDispatch* application = new DispatchObject(WordObject::Application, startWordApplication());
    ApplicationFactory factory(application);
    DWORD classCookie = 0;
    HRESULT result = CoRegisterClassObject(kServerClassId, &factory, CLSCTX_LOCAL_SERVER,
                                           REGCLS_MULTIPLEUSE, &classCookie);
    if (FAILED(result)) {
        char code[16];
        std::snprintf(code, sizeof code, "%08lx", static_cast<unsigned long>(result));
        std::fprintf(stderr, "orvenda-word-server: %s\n",
                     format(tr("cannot offer the class (%s)"), {code}).c_str());
        application->Release();
        CoUninitialize();
        return 1;
    }
    // Weak: the table alone does not keep the server running.
    DWORD tableCookie = 0;
    if (SUCCEEDED(
            RegisterActiveObject(application, kServerClassId, ACTIVEOBJECT_WEAK, &tableCookie)))
        ServerLife::inTable(tableCookie);

    // A server nobody connects to does not stay.
    const UINT_PTR idle =
        SetTimer(nullptr, 0, environmentMilliseconds(L"ORVENDA_WORD_SERVER_IDLE", 60000), nullptr);
    UINT_PTR quiet = 0;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER && message.wParam == idle) {
            KillTimer(nullptr, idle);
            if (!ServerLife::everConnected())
                ServerLife::stop();
            continue;
        }
        if (message.message == WM_TIMER && quiet != 0 && message.wParam == quiet) {
            KillTimer(nullptr, quiet);
            quiet = 0;
            runtime::endOperation();
            continue;
        }
        DispatchMessageW(&message);
        // Each call waits for quiet again before what it left to do at the end.
        if (runtime::operationEndPending())
            quiet = SetTimer(nullptr, quiet, kQuietMilliseconds, nullptr);
    }
    // What a last operation left waiting still happens.
    runtime::endOperation();

    // Leaving (out of the table already): new clients are refused (CO_E_SERVER_STOPPING)
    // until the class is withdrawn.
    ServerLife::stop();
    pumpFor(environmentMilliseconds(L"ORVENDA_WORD_SERVER_LINGER", 0));
    CoRevokeClassObject(classCookie);
    CoDisconnectObject(application, 0);
    application->Release();
    CoUninitialize();
    return 0;
}

}  // namespace
}  // namespace orv::word::com

int wmain(int argc, wchar_t** argv) {
    using namespace orv::word::com;
    for (int i = 1; i < argc; ++i) {
        if (isOption(argv[i], L"RegServer"))
            return report(registerServer());
        if (isOption(argv[i], L"UnregServer"))
            return report(unregisterServer());
    }
    return serve();
}
