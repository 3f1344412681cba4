#pragma once
// One of the server's objects over COM: IDispatch in front of a document server object.
// Names are looked up in the member table of its kind; the call goes to the document
// server with the name as the caller spelled it, texts converted between BSTR and the
// server's Windows-1251. A failure comes back as DISP_E_EXCEPTION with the server's text.

// Our headers first: the Windows headers define MK_E_UNAVAILABLE and its kin as macros,
// which would garble the constants of the same names declared there.
#include "common/automation.h"

#include <windows.h>

#include <oaidl.h>
#include <objidl.h>

#include <map>
#include <string>

#include "member_table.h"

namespace orv::word::com {

class DispatchObject : public IDispatch, public IExternalConnection {
public:
    DispatchObject(WordObject kind, ole::DispatchPtr target);
    virtual ~DispatchObject();
    DispatchObject(const DispatchObject&) = delete;
    DispatchObject& operator=(const DispatchObject&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override;

    // IExternalConnection
    DWORD STDMETHODCALLTYPE AddConnection(DWORD type, DWORD) override;
    DWORD STDMETHODCALLTYPE ReleaseConnection(DWORD type, DWORD, BOOL) override;

private:
    WordObject kind_;
    ole::DispatchPtr target_;
    LONG references_ = 1;
    LONG connections_ = 0;
    // Each id's name as the caller last spelled it, for the server and its log.
    std::map<DISPID, std::string> spelling_;
};

}  // namespace orv::word::com
