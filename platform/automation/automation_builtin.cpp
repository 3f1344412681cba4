/*
 * Stands in for COM's class lookup: a program id gives a class id, with which a caller attaches to
 * the running application or starts a new one.
 */
#include "automation_builtin.h"

#include <algorithm>
#include <cstdlib>

#include "common/ascii.h"
#include "common/translation.h"
#include "platform/wordserver/word_server.h"

namespace orv::ole {
namespace {

bool wordAbsent() {
    // Read anew at each program id lookup; only the exact value "absent" counts.
    const char* word = std::getenv("ORVENDA_WORD");
    return word != nullptr && std::string_view(word) == "absent";
}

}  // namespace

std::string BuiltinComRuntime::classIdFromProgId(std::string_view progId) {
    // Program ids are registry keys, looked up without regard to case.
    if (wordAbsent() || !sameNameNoCase(progId, "Word.Application")) {
        throw OleError(tr1251("Invalid class string"), CO_E_CLASSSTRING);
    }
    return std::string(kWordClassId);
}

std::int32_t BuiltinComRuntime::getActiveObject(const std::string& classId, DispatchPtr& object) {
    // On failure `object` is left untouched.
    if (classId != kWordClassId || !running_)
        return MK_E_UNAVAILABLE;
    object = running_;
    return 0;
}

DispatchPtr BuiltinComRuntime::createInstance(const std::string& classId) {
    if (classId != kWordClassId)
        throw OleError(tr1251("Class not registered"), REGDB_E_CLASSNOTREG);
    DispatchPtr application = word::startWordApplication();
    // Later instances do not replace the first, and no method clears it.
    if (!running_)
        running_ = application;
    return application;
}

}  // namespace orv::ole
