/*
 * Forwards late-bound calls from an AutoObject to the Dispatch it holds, and binds such an object
 * to Word through one process-wide runtime pointer. Results are wrapped again, so calls chain, and
 * a member that gave no object fails only when the next call reaches target(). A runtime must be
 * installed before ConnectWord runs, or comRuntime() throws.
 */
#include "automation.h"

#include <cstdio>
#include <thread>

namespace orv::ole {
namespace {

// Not owned: the runtime has to stay alive as long as it is installed.
ComRuntime* installedRuntime = nullptr;

// A member that yields no object gives an empty reference.
DispatchPtr asObject(Value value) {
    // A number, boolean or text counts as no object too, so its value is lost here.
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
    // A server COM has just started (or one on its way out) answers "unavailable" for a
    // moment: the steps start over until it answers or the patience is spent.
    const auto deadline = std::chrono::steady_clock::now() + com.connectPatience();
    // True means the wait is done and the loop should start over. All three callers share one
    // deadline, so repeated busy answers cannot extend the patience.
    const auto askAgain = [&](std::int32_t result) {
        if (!com.serverBusy(result) || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return true;
    };
    for (;;) {
        DispatchPtr running;
        const std::int32_t probe = com.getActiveObject(classId, running);
        if (askAgain(probe))
            continue;
        // Only this answer starts a new instance. Any other failure falls through to the second
        // lookup, whose result is the one reported.
        if (probe == MK_E_UNAVAILABLE) {
            try {
                return AutoObject(com.createInstance(classId));
            } catch (const OleError& error) {
                if (askAgain(error.hresult()))
                    continue;
                throw;
            }
        }
        // Any other answer: attach to the running instance.
        DispatchPtr attached;
        const std::int32_t hr = com.getActiveObject(classId, attached);
        // Negative results are failures; a success that filled in no object is not accepted
        // either.
        if (hr >= 0 && attached)
            return AutoObject(attached);
        if (askAgain(hr))
            continue;
        throw com.errorFor(hr);
    }
}

}  // namespace orv::ole
