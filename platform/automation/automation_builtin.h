#pragma once
// The POSIX object system: one class, "Word.Application", served by the built-in
// document server in this process. ORVENDA_WORD=absent unregisters it, so that looking
// it up fails as on a machine without the word processor. The first instance started
// becomes the running one, which later lookups attach to, as to a running Word.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/automation.h"

namespace orv::ole {

// CLSID of "Word.Application".
inline constexpr std::string_view kWordClassId = "{000209FF-0000-0000-C000-000000000046}";
// What creating an instance of any other class fails with, as COM's look-up does.
inline constexpr std::int32_t REGDB_E_CLASSNOTREG = static_cast<std::int32_t>(0x80040154u);

class BuiltinComRuntime : public ComRuntime {
public:
    std::string classIdFromProgId(std::string_view progId) override;
    std::int32_t getActiveObject(const std::string& classId, DispatchPtr& object) override;
    DispatchPtr createInstance(const std::string& classId) override;

private:
    DispatchPtr running_;
};

}  // namespace orv::ole
