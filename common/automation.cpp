/*
 * Turns chained member calls into calls on a Dispatch and finds the word processor through the
 * installed runtime. Each get or call wraps the returned object in a new AutoObject, so a chain
 * breaks with an OleError at the first step after an empty result. ConnectWord needs
 * installComRuntime to have run first.
 */
#include "automation.h"

#include <cstdio>

namespace orv::ole {
namespace {

// Not owned: the runtime must stay alive for as long as it is installed.
ComRuntime* installedRuntime = nullptr;

// A member that yields no object gives an empty reference.
DispatchPtr asObject(Value value) {
    // Scalars and texts are dropped here as well, so AutoObject::get can't be used to read a
    // number.
    auto* object = std::get_if<DispatchPtr>(&value);
    return object != nullptr ? *object : nullptr;
}

}  // namespace

OleError unsupportedMember(std::string_view member) {
    return OleError("Method '" + std::string(member) + "' not supported by automation object",
                    DISP_E_UNKNOWNNAME);
}

OleError oleErrorCode(std::int32_t hresult) {
    char text[32];
    std::snprintf(text, sizeof text, "OLE error %.8X", static_cast<unsigned>(hresult));
    return OleError(text, hresult);
}

Dispatch& AutoObject::target() const {
    if (!object_)
        throw OleError("Variant is not an automation object");
    return *object_;
}

AutoObject AutoObject::get(std::string_view member, std::initializer_list<Arg> args) const {
    // The span views the caller's argument list, which lasts only for the call.
    return AutoObject(
        asObject(target().get(member, std::span<const Arg>(args.begin(), args.size()))));
}

void AutoObject::put(std::string_view member, const Arg& value) const {
    target().put(member, value);
}

AutoObject AutoObject::call(std::string_view member, std::initializer_list<Arg> args) const {
    return AutoObject(
        asObject(target().call(member, std::span<const Arg>(args.begin(), args.size()))));
}

void installComRuntime(ComRuntime* runtime) {
    installedRuntime = runtime;
}

ComRuntime& comRuntime() {
    if (installedRuntime == nullptr)
        throw OleError("Automation is not available");
    return *installedRuntime;
}

AutoObject ConnectWord() {
    ComRuntime& com = comRuntime();
    const std::string classId = com.classIdFromProgId("Word.Application");
    DispatchPtr running;
    const std::int32_t probe = com.getActiveObject(classId, running);
    if (probe == MK_E_UNAVAILABLE)
        return AutoObject(com.createInstance(classId));
    // Any other answer: attach to the running instance.
    DispatchPtr attached;
    // Asked afresh, so an instance that has gone since the probe gives an error, not a new start.
    const std::int32_t hr = com.getActiveObject(classId, attached);
    // Success without an object is also a failure.
    if (hr < 0 || !attached)
        throw oleErrorCode(hr);
    return AutoObject(attached);
}

}  // namespace orv::ole
