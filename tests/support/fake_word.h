#pragma once
// A recording stand-in for the word processor, installed as the automation runtime.
// Every member used on any of its objects is logged as {on, kind, member, args}, the
// object named by its role (application, documents, selection, font, range,
// document); members that yield objects yield the role the real one would, matched
// without regard to case. One call, counted from 0, can be made to fail, and the
// class can be left unregistered, as on a machine without the word processor.
// "saveas" writes a small file at the name it is given, failing where Word would.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/ascii.h"
#include "common/automation.h"
#include "common/cp1251.h"
#include "platform/runtime/paths.h"

namespace orv::test {

struct WordCall {
    std::string on;
    std::string kind;
    std::string member;
    std::vector<ole::Arg> args;
    bool operator==(const WordCall&) const = default;
};

inline void PrintTo(const WordCall& call, std::ostream* out) {
    *out << call.on << "." << call.kind << " " << call.member << "(";
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        if (i > 0)
            *out << ", ";
        std::visit(
            [out](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, ole::Omitted>) {
                    *out << "<omitted>";
                } else if constexpr (std::is_same_v<T, std::string>) {
                    *out << '"' << cp1251::toUtf8(value) << '"';
                } else if constexpr (std::is_same_v<T, bool>) {
                    *out << (value ? "true" : "false");
                } else {
                    *out << value;
                }
            },
            call.args[i]);
    }
    *out << ")";
}

// Expected calls, written the way the tests read best. Texts are UTF-8 here.
inline WordCall Get(std::string on, std::string member) {
    return {std::move(on), "get", std::move(member), {}};
}
inline WordCall Put(std::string on, std::string member, ole::Arg value) {
    if (auto* text = std::get_if<std::string>(&value))
        *text = cp1251::fromUtf8(*text);
    return {std::move(on), "put", std::move(member), {std::move(value)}};
}
inline WordCall Call(std::string on, std::string member, std::vector<ole::Arg> args = {}) {
    for (auto& arg : args) {
        if (auto* text = std::get_if<std::string>(&arg))
            *text = cp1251::fromUtf8(*text);
    }
    return {std::move(on), "call", std::move(member), std::move(args)};
}

class FakeWord : public ole::ComRuntime {
public:
    std::vector<WordCall> calls;
    int failAt = -1;         // index of the call that fails; -1: none fails
    bool registered = true;  // false: "Word.Application" is unknown
    int instancesStarted = 0;
    int filesSaved = 0;

    FakeWord() { ole::installComRuntime(this); }
    ~FakeWord() override { ole::installComRuntime(nullptr); }

    std::string classIdFromProgId(std::string_view progId) override {
        if (!registered || progId != "Word.Application") {
            throw ole::OleError("Invalid class string", ole::CO_E_CLASSSTRING);
        }
        return "{000209FF-0000-0000-C000-000000000046}";
    }
    std::int32_t getActiveObject(const std::string&, ole::DispatchPtr& object) override {
        if (!application_.lock())
            return ole::MK_E_UNAVAILABLE;
        object = application_.lock();
        return 0;
    }
    ole::DispatchPtr createInstance(const std::string&) override {
        ++instancesStarted;
        auto application = object("application");
        application_ = application;
        return application;
    }

    // Objects handed out and still held by someone other than this fake.
    int objectsAlive() const {
        return static_cast<int>(std::count_if(handedOut_.begin(), handedOut_.end(),
                                              [](const auto& weak) { return !weak.expired(); }));
    }

private:
    class Object : public ole::Dispatch {
    public:
        Object(FakeWord& word, std::string role) : word_(word), role_(std::move(role)) {}

        ole::Value get(std::string_view member, std::span<const ole::Arg> args) override {
            word_.record(role_, "get", member, {args.begin(), args.end()});
            return word_.child(role_, member);
        }
        void put(std::string_view member, const ole::Arg& value) override {
            word_.record(role_, "put", member, {value});
        }
        ole::Value call(std::string_view member, std::span<const ole::Arg> args) override {
            word_.record(role_, "call", member, {args.begin(), args.end()});
            if (lower(member) == "saveas")
                word_.save(std::get<std::string>(args[0]));
            return word_.child(role_, member);
        }

    private:
        FakeWord& word_;
        std::string role_;
    };

    static std::string lower(std::string_view text) { return asciiLowered(text); }

    std::shared_ptr<Object> object(std::string role) {
        auto made = std::make_shared<Object>(*this, std::move(role));
        handedOut_.push_back(made);
        return made;
    }

    void record(const std::string& role, const char* kind, std::string_view member,
                std::vector<ole::Arg> args) {
        calls.push_back({role, kind, std::string(member), std::move(args)});
        if (static_cast<int>(calls.size()) - 1 == failAt) {
            throw ole::OleError("The fake word processor refused " + std::string(member));
        }
    }

    ole::Value child(const std::string& role, std::string_view member) {
        static const std::map<std::pair<std::string, std::string>, std::string> children = {
            {{"application", "documents"}, "documents"},
            {{"application", "selection"}, "selection"},
            {{"application", "activedocument"}, "document"},
            {{"documents", "add"}, "document"},
            {{"selection", "font"}, "font"},
            {{"selection", "range"}, "range"},
            {{"document", "goto"}, "range"},
        };
        const auto found = children.find({role, lower(member)});
        if (found == children.end())
            return std::monostate{};
        return ole::DispatchPtr(object(found->second));
    }

    void save(const std::string& dosName) {
        const auto path = runtime::hostPath(dosName);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out)
            throw ole::OleError("The document could not be saved");
        out << "document " << ++filesSaved;
    }

    std::weak_ptr<Object> application_;
    std::vector<std::weak_ptr<Object>> handedOut_;
};

// Runs `run` once for each call of a recorded run `all`, with that call failing: `run`
// must throw OleError, having made exactly the calls up to the failing one. `after`
// checks and cleans up after each run.
template <typename Run, typename After>
void expectEachCallToFailInTurn(const std::vector<WordCall>& all, Run&& run, After&& after) {
    for (int failing = 0; failing < static_cast<int>(all.size()); ++failing) {
        SCOPED_TRACE("failing call " + std::to_string(failing));
        FakeWord word;
        word.failAt = failing;
        EXPECT_THROW(run(), ole::OleError);
        EXPECT_EQ(word.calls, std::vector<WordCall>(all.begin(), all.begin() + failing + 1));
        after(failing, word);
    }
}

}  // namespace orv::test
