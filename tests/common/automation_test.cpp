/*
 * Checks how ConnectWord finds or starts the word processor, and what AutoObject does with results
 * and errors. A fake COM runtime is installed in place of the system's, answers as each case has
 * set it up and notes every step it is asked for. The cases then compare the object they got with
 * the fake's two objects and the notes with the expected steps. The runtime has to be installed
 * before ConnectWord is called, with its answers already set.
 */
#include "common/automation.h"

#include <gtest/gtest.h>

#include <chrono>

namespace orv::ole {
namespace {

// The smallest object that can be told apart by its answers: reading any member throws, writing is
// ignored, and a call returns its name and argument count as text, "close:0" for close without
// arguments.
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

// What a server COM has just started answers until it is ready (RPC_S_SERVER_UNAVAILABLE).
constexpr std::int32_t kRpcServerUnavailable = static_cast<std::int32_t>(0x800706BAu);

// Records which of the runtime's steps ConnectWord takes.
class FakeCom : public ComRuntime {
public:
    // What getActiveObject returns; 0 is success and hands out the running object, anything else
    // leaves the caller's object untouched.
    std::int32_t activeAnswer = 0;
    int busyAnswers = 0;  // the first answers of getActiveObject and createInstance
    std::chrono::milliseconds patience{2000};
    bool known = true;
    std::vector<std::string> steps;
    // Two separate objects, so that comparing pointers shows whether the connection attached or
    // started an instance.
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
        // Busy answers are used up here only when an instance runs. Otherwise they are left for
        // createInstance, so one counter serves both ways.
        if (busyAnswers > 0 && activeAnswer == 0) {
            --busyAnswers;
            return kRpcServerUnavailable;
        }
        if (activeAnswer == 0)
            object = running;
        return activeAnswer;
    }
    DispatchPtr createInstance(const std::string&) override {
        steps.push_back("create");
        if (busyAnswers > 0) {
            --busyAnswers;
            throw OleError("The RPC server is unavailable.", kRpcServerUnavailable);
        }
        return created;
    }
    // Only this result counts as busy, so MK_E_UNAVAILABLE is an answer and not a reason to ask
    // again.
    bool serverBusy(std::int32_t result) override { return result == kRpcServerUnavailable; }
    std::chrono::milliseconds connectPatience() override { return patience; }
    OleError errorFor(std::int32_t result) override {
        return OleError("the system's text", result);
    }
};

TEST(ConnectWord, AttachesToTheRunningInstance) {
    FakeCom com;
    installComRuntime(&com);
    const AutoObject word = ConnectWord();
    EXPECT_EQ(word.dispatch(), com.running);
    // The running object is asked for twice, even when the first answer is a success, and no
    // instance is created.
    EXPECT_EQ(com.steps, (std::vector<std::string>{"clsid Word.Application", "active", "active"}));
}

TEST(ConnectWord, StartsAnInstanceWhenNoneRuns) {
    FakeCom com;
    com.activeAnswer = MK_E_UNAVAILABLE;
    installComRuntime(&com);
    EXPECT_EQ(ConnectWord().dispatch(), com.created);
    EXPECT_EQ(com.steps.back(), "create");
}

// A server that starts slowly: the attach or the start is asked again until it answers.
TEST(ConnectWord, WaitsForAServerThatIsStillStarting) {
    // With 0 the three busy answers come from the attach; with MK_E_UNAVAILABLE they come from the
    // start.
    for (const std::int32_t running : {std::int32_t{0}, MK_E_UNAVAILABLE}) {
        FakeCom com;
        com.activeAnswer = running;
        com.busyAnswers = 3;
        installComRuntime(&com);
        const AutoObject word = ConnectWord();
        EXPECT_EQ(word.dispatch(), running == 0 ? com.running : com.created);
        // Zero shows that all three refusals were met and outlasted.
        EXPECT_EQ(com.busyAnswers, 0);
        EXPECT_EQ(com.steps.back(), running == 0 ? "active" : "create");
    }
}

TEST(ConnectWord, AServerThatNeverAnswersIsReportedOnceThePatienceIsSpent) {
    FakeCom com;
    // Far more refusals than 300 milliseconds of paced attempts can use up, so the patience ends
    // the wait.
    com.busyAnswers = 1000000;
    com.patience = std::chrono::milliseconds(300);
    installComRuntime(&com);
    try {
        ConnectWord();
        ADD_FAILURE() << "connected";
    } catch (const OleError& error) {
        // The text comes from errorFor and not from an exception of createInstance, which this
        // case does not reach.
        EXPECT_STREQ(error.what(), "the system's text");
        EXPECT_EQ(error.hresult(), kRpcServerUnavailable);
    }
    EXPECT_GT(com.steps.size(), 3u);    // asked again
    EXPECT_LT(com.steps.size(), 100u);  // at a pace, not in a spin
}

TEST(ConnectWord, FailsAtTheFirstStepWithoutTheClass) {
    FakeCom com;
    com.known = false;
    installComRuntime(&com);
    EXPECT_THROW(ConnectWord(), OleError);
    // The class lookup is the only step; nothing is attached or started without an identifier.
    EXPECT_EQ(com.steps.size(), 1u);
}

TEST(AutoObject, ErrorTexts) {
    EXPECT_STREQ(unsupportedMember("Foo").what(),
                 "Method 'Foo' not supported by automation object");
    EXPECT_STREQ(oleErrorCode(static_cast<std::int32_t>(0x80004005u)).what(), "OLE error 80004005");
    const AutoObject object(std::make_shared<Echo>());
    EXPECT_FALSE(object.call("close"));  // a text result is no object
    EXPECT_EQ(std::get<std::string>(object.dispatch()->call("close", {})), "close:0");
    EXPECT_THROW(object.get("nothing"), OleError);
    // An empty AutoObject reports an error of the same type instead of following a null pointer.
    EXPECT_THROW(AutoObject().get("x"), OleError);
}

}  // namespace
}  // namespace orv::ole
