// The roster-unit converter: any text converts to the built-in roster's source or is
// refused naming its line; a unit it accepts holds texts that fit their fields.

#include <string>
#include <string_view>

#include "fuzz_target.h"
#include "roster_editor/text_fam_unit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv::text_fam_unit;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const RosterTables tables = parseUnit(text, "text_fam.pas");
        for (const auto& group : tables.surnames) {
            for (const std::string& surname : group) FUZZ_EXPECT(surname.size() <= 40);
        }
        for (const std::string& name : tables.names) FUZZ_EXPECT(name.size() <= 5);
        FUZZ_EXPECT(!builtInSource(tables, "text_fam.pas").empty());
    } catch (const UnitError& error) {
        FUZZ_EXPECT(std::string_view(error.what()).starts_with("text_fam.pas:"));
    }
    return 0;
}
