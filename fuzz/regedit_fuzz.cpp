// The registry file's reader: any text parses or is refused with a line number, and
// what the registry writes of a parsed file reads back as the same registry.

#include <string>
#include <string_view>

#include "fuzz_target.h"
#include "platform/registry/regedit_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv::registry::regedit;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const Document document = parse(text);
        const std::string written = render(document);
        FUZZ_EXPECT(render(parse(written)) == written);
    } catch (const SyntaxError& error) {
        FUZZ_EXPECT(error.line() >= 1);
    }
    return 0;
}
