// The POSIX object system: "Word.Application" is the built-in server, started once and
// attached to afterwards, and missing when ORVENDA_WORD=absent.

#include <gtest/gtest.h>

#include <cstdlib>

#include "common/automation.h"
#include "platform/automation/automation_builtin.h"
#include "platform/automation/platform_automation.h"
#include "tests/support/test_support.h"

namespace orv::ole {
namespace {

TEST(BuiltinAutomation, ConnectWordStartsTheServerThenAttachesToIt) {
    installPlatformAutomation();
    DispatchPtr running;
    EXPECT_EQ(comRuntime().getActiveObject(std::string(kWordClassId), running), MK_E_UNAVAILABLE);
    EXPECT_FALSE(running);

    const AutoObject first = ConnectWord();
    first.get("Documents").call("add");
    const AutoObject second = ConnectWord();
    EXPECT_EQ(second.dispatch(), first.dispatch());
    // The document added through the first binding is open in the running instance.
    EXPECT_TRUE(second.get("ActiveDocument"));

    // Starting over: no running instance, a new one on connecting.
    installPlatformAutomation();
    const AutoObject third = ConnectWord();
    EXPECT_NE(third.dispatch(), first.dispatch());
    EXPECT_THROW(third.get("ActiveDocument"), OleError);
}

TEST(BuiltinAutomation, ClassLookup) {
    BuiltinComRuntime com;
    EXPECT_EQ(com.classIdFromProgId("word.APPLICATION"), kWordClassId);
    try {
        com.classIdFromProgId("Excel.Application");
        ADD_FAILURE() << "Excel.Application is registered";
    } catch (const OleError& error) {
        EXPECT_STREQ(error.what(), "Invalid class string");
        EXPECT_EQ(error.hresult(), CO_E_CLASSSTRING);
    }
    DispatchPtr none;
    EXPECT_EQ(com.getActiveObject("{00000000-0000-0000-0000-000000000000}", none),
              MK_E_UNAVAILABLE);
    EXPECT_THROW(com.createInstance("{00000000-0000-0000-0000-000000000000}"), OleError);
}

TEST(BuiltinAutomation, WordAbsentFailsAtTheFirstStep) {
    orv::test::setEnv("ORVENDA_WORD", "absent");
    installPlatformAutomation();
    try {
        ConnectWord();
        ADD_FAILURE() << "connected without Word";
    } catch (const OleError& error) {
        EXPECT_STREQ(error.what(), "Invalid class string");
        EXPECT_EQ(error.hresult(), CO_E_CLASSSTRING);
    }
    orv::test::setEnv("ORVENDA_WORD", "present");
    EXPECT_TRUE(ConnectWord());
    orv::test::unsetEnv("ORVENDA_WORD");
}

}  // namespace
}  // namespace orv::ole
