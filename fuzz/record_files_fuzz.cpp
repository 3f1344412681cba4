// The record files: any bytes as the assignment table and as the working roster, loaded,
// read through the getters and saved again.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/io_error.h"
#include "fuzz_target.h"
#include "platform/runtime/paths.h"
#include "roster_editor/cursanto_.h"
#include "table_editor/tapes.h"
#include "tests/workspace/workspace.h"

namespace {

namespace fs = std::filesystem;

// A workspace of its own for the files; both paths are relative to the current
// directory, so each run works in it and goes back (libFuzzer's own paths may be
// relative too).
const fs::path& workFolder() {
    // Made once and removed at exit, when the workspace also sets back what it changed.
    static orv::workspace::Workspace* workspace = [] {
        auto* made = new orv::workspace::Workspace("fuzz", fs::temp_directory_path());
        fs::create_directories(made->cwd() / u8"_Задание");
        std::atexit([] { delete workspace; });
        return made;
    }();
    static const fs::path folder = workspace->cwd();
    return folder;
}

class InWorkFolder {
public:
    InWorkFolder() : previous_(fs::current_path()) { fs::current_path(workFolder()); }
    ~InWorkFolder() { fs::current_path(previous_); }
    InWorkFolder(const InWorkFolder&) = delete;
    InWorkFolder& operator=(const InWorkFolder&) = delete;

private:
    fs::path previous_;
};

void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const InWorkFolder inWorkFolder;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    using namespace orv;
    writeFile(runtime::hostPath(tapes::TableFileName), bytes);
    try {
        tapes::LoadTable();
    } catch (const IoError&) {
    }
    for (int k = 1; k <= 30; ++k) {
        FUZZ_EXPECT(tapes::GetObjekt(k).size() <= 100);
        FUZZ_EXPECT(tapes::GetRegulator(k).size() <= 100);
        FUZZ_EXPECT(tapes::GetVelichiny(k).size() <= 100);
    }
    try {
        tapes::SaveTable();
    } catch (const IoError&) {
    }

    cursanto_::RosterFilePath = "curso.ASM";
    writeFile(runtime::hostPath(cursanto_::RosterFilePath), bytes);
    try {
        cursanto_::LoadRoster();
    } catch (const IoError&) {
    }
    for (std::uint8_t g = 1; g <= 6; ++g) {
        FUZZ_EXPECT(cursanto_::GroupName(g).size() <= 5);
        for (std::uint8_t p = 1; p <= 30; ++p) FUZZ_EXPECT(cursanto_::Surname(g, p).size() <= 40);
    }
    try {
        cursanto_::SaveRoster();
    } catch (const IoError&) {
    }
    return 0;
}
