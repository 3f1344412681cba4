#pragma once
// Late-bound automation: objects called by member name, the way the programs drive
// the word processor. A member is read ("get"), assigned ("put") or invoked ("call");
// arguments are integers, booleans, Windows-1251 texts or omitted. The server matches
// member names without regard to case.
//
// `ComRuntime` is what the platform supplies (COM on Windows, the built-in document
// server elsewhere); `ConnectWord` binds to "Word.Application" through it.

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orv::ole {

// An argument left out: passed as VT_ERROR holding DISP_E_PARAMNOTFOUND.
struct Omitted {
    bool operator==(const Omitted&) const = default;
};

using Arg = std::variant<Omitted, std::int32_t, bool, std::string>;

class Dispatch;
using DispatchPtr = std::shared_ptr<Dispatch>;

// What a member returns: nothing, a scalar, a text or another object.
using Value = std::variant<std::monostate, std::int32_t, bool, std::string, DispatchPtr>;

// An automation failure; the text is the server's description, or one of the
// texts below. Texts are Windows-1251.
class OleError : public std::runtime_error {
public:
    explicit OleError(const std::string& text, std::int32_t hresult = 0)
        : std::runtime_error(text), hresult_(hresult) {}
    std::int32_t hresult() const { return hresult_; }

private:
    std::int32_t hresult_;
};

inline constexpr std::int32_t MK_E_UNAVAILABLE = static_cast<std::int32_t>(0x800401E3u);
inline constexpr std::int32_t CO_E_CLASSSTRING = static_cast<std::int32_t>(0x800401F3u);
inline constexpr std::int32_t DISP_E_UNKNOWNNAME = static_cast<std::int32_t>(0x80020006u);

// "Method '%s' not supported by automation object"
OleError unsupportedMember(std::string_view member);
// "OLE error %.8x"
OleError oleErrorCode(std::int32_t hresult);

class Dispatch {
public:
    virtual ~Dispatch() = default;
    virtual Value get(std::string_view member, std::span<const Arg> args) = 0;
    virtual void put(std::string_view member, const Arg& value) = 0;
    virtual Value call(std::string_view member, std::span<const Arg> args) = 0;
};

// A late-bound reference with call syntax: app.get("Documents").call("add", {path}).
// An empty reference is a null object; calling through it fails like a released one.
class AutoObject {
public:
    AutoObject() = default;
    explicit AutoObject(DispatchPtr object) : object_(std::move(object)) {}

    AutoObject get(std::string_view member, std::initializer_list<Arg> args = {}) const;
    void put(std::string_view member, const Arg& value) const;
    AutoObject call(std::string_view member, std::initializer_list<Arg> args = {}) const;

    explicit operator bool() const { return object_ != nullptr; }
    const DispatchPtr& dispatch() const { return object_; }
    void release() { object_.reset(); }

private:
    Dispatch& target() const;
    DispatchPtr object_;
};

// The platform's object system: class lookup and running/new instances.
class ComRuntime {
public:
    virtual ~ComRuntime() = default;
    // Throws OleError when no class is registered under the name.
    virtual std::string classIdFromProgId(std::string_view progId) = 0;
    // HRESULT of asking for the running instance; fills `object` on success.
    virtual std::int32_t getActiveObject(const std::string& classId, DispatchPtr& object) = 0;
    // Starts a new instance; throws OleError on failure.
    virtual DispatchPtr createInstance(const std::string& classId) = 0;

    // Whether a result is one a server gives while it is starting or ending (the RPC
    // server unavailable, the server stopping): a connect asks again for a while.
    virtual bool serverBusy(std::int32_t) { return false; }
    // How long one connect asks again, in all.
    virtual std::chrono::milliseconds connectPatience() { return std::chrono::seconds(10); }
    // The error a failed attach reports: the system's text for the result.
    virtual OleError errorFor(std::int32_t hresult) { return oleErrorCode(hresult); }
};

// The installed runtime (set once by the program's platform start-up).
void installComRuntime(ComRuntime* runtime);
ComRuntime& comRuntime();

// Binds to "Word.Application": attaches to the running instance, or starts a new
// one when none runs (MK_E_UNAVAILABLE). A server still starting or ending is asked
// again, within the runtime's patience, before its answer is reported.
AutoObject ConnectWord();

}  // namespace orv::ole
