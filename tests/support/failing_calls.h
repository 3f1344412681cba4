#pragma once
// Calls to the word processor that must fail, for the tests that compare a backend's
// error texts with the built-in word processor's: each call runs on a word processor
// connected afresh through whichever runtime is installed.

#include <functional>
#include <string>

#include "common/automation.h"

namespace orv::test {

struct FailingCall {
    const char* what;
    std::function<void(const ole::AutoObject&)> action;
};

// The text `call` fails with (in the programs' code page); "(no error)" when it does not.
inline std::string failureText(const FailingCall& call) {
    try {
        call.action(ole::ConnectWord());
    } catch (const ole::OleError& error) {
        return error.what();
    }
    return "(no error)";
}

}  // namespace orv::test
