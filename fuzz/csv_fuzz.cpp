// The batch's two CSV readers: a department's roster and the manifest it keeps. Any
// bytes give a roster whose texts fit their fields or an error naming the file; a
// manifest's rows, written again, read back as the same rows.

#include <string>
#include <string_view>

#include "batch/manifest.h"
#include "batch/roster_files.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv::batch;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const RosterTables tables = ParseRosterCsv(text, "roster.csv");
        for (const auto& group : tables.surnames) {
            for (const std::string& surname : group) FUZZ_EXPECT(surname.size() <= 40);
        }
        for (const std::string& name : tables.names) FUZZ_EXPECT(name.size() <= 5);
    } catch (const RosterFileError& error) {
        FUZZ_EXPECT(std::string_view(error.what()).starts_with("roster.csv:"));
    }
    try {
        const std::vector<ManifestRow> rows = ReadManifestText(text);
        const std::vector<ManifestRow> again = ReadManifestText(ManifestText(rows));
        FUZZ_EXPECT(again.size() == rows.size());
        for (std::size_t k = 0; k < rows.size(); ++k) FUZZ_EXPECT(again[k].sameCadet(rows[k]));
    } catch (const ManifestError&) {
    }
    return 0;
}
