/*
 * Checks how ConnectWord finds a word processor through the installed ComRuntime, and which errors
 * AutoObject and the error helpers report. FakeCom takes the runtime's place and notes each step,
 * so a test can compare the path taken as well as the object returned. The ConnectWord tests set
 * the fake's answers and install it before they connect.
 */
#include "common/automation.h"

#include <gtest/gtest.h>

namespace orv::ole {
namespace {

// Refuses property reads, ignores writes and answers a call with text: "close" without arguments
// gives "close:0".
class Echo : public Dispatch {
public:
    Value get(std::string_view member, std::span<const Arg>) override {
        throw unsupportedMember(member);
    }
    void put(std::string_view, const Arg&) override {}
    Value call(std::string_view member, std::span<const Arg> args) override {
        return std::string(member) + ":" + std::to_string(args.size());
    }
};

// Records which of the runtime's steps ConnectWord takes.
class FakeCom : public ComRuntime {
public:
    // 0 means success and hands out `running`; another value is returned with the caller's object
    // left as it was.
    std::int32_t activeAnswer = 0;
    bool known = true;
    std::vector<std::string> steps;
    DispatchPtr running = std::make_shared<Echo>();
    DispatchPtr created = std::make_shared<Echo>();

    std::string classIdFromProgId(std::string_view progId) override {
        steps.push_back("clsid " + std::string(progId));
        if (!known)
            throw OleError("Invalid class string", CO_E_CLASSSTRING);
        return "{000209FF-0000-0000-C000-000000000046}";
    }
    std::int32_t getActiveObject(const std::string&, DispatchPtr& object) override {
        steps.push_back("active");
        if (activeAnswer == 0)
            object = running;
        return activeAnswer;
    }
    DispatchPtr createInstance(const std::string&) override {
        steps.push_back("create");
        return created;
    }
};

TEST(ConnectWord, AttachesToTheRunningInstance) {
    FakeCom com;
    installComRuntime(&com);
    const AutoObject word = ConnectWord();
    EXPECT_EQ(word.dispatch(), com.running);
    // The running object is asked for twice on this path, and "create" must not follow.
    EXPECT_EQ(com.steps, (std::vector<std::string>{"clsid Word.Application", "active", "active"}));
}

TEST(ConnectWord, StartsAnInstanceWhenNoneRuns) {
    FakeCom com;
    com.activeAnswer = MK_E_UNAVAILABLE;
    installComRuntime(&com);
    EXPECT_EQ(ConnectWord().dispatch(), com.created);
    EXPECT_EQ(com.steps.back(), "create");
}

TEST(ConnectWord, FailsAtTheFirstStepWithoutTheClass) {
    FakeCom com;
    com.known = false;
    installComRuntime(&com);
    EXPECT_THROW(ConnectWord(), OleError);
    // The class lookup threw, so neither a running nor a new object was asked for.
    EXPECT_EQ(com.steps.size(), 1u);
}

TEST(AutoObject, ErrorTexts) {
    EXPECT_STREQ(unsupportedMember("Foo").what(),
                 "Method 'Foo' not supported by automation object");
    // The signed code is printed as its unsigned hexadecimal digits.
    EXPECT_STREQ(oleErrorCode(static_cast<std::int32_t>(0x80004005u)).what(), "OLE error 80004005");
    const AutoObject object(std::make_shared<Echo>());
    EXPECT_FALSE(object.call("close"));  // a text result is no object
    EXPECT_EQ(std::get<std::string>(object.dispatch()->call("close", {})), "close:0");
    EXPECT_THROW(object.get("nothing"), OleError);
    // A wrapper around no object throws too.
    EXPECT_THROW(AutoObject().get("x"), OleError);
}

}  // namespace
}  // namespace orv::ole
