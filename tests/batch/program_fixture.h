#pragma once
// orvenda-batch as an installation runs it: the program and both templates in a
// program folder of the test's own (each case damages its own copy), the table file in
// the working folder, documents in the machine folder. The word processor it drives is
// the one word_processor.h provides.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "batch/texts.h"
#include "common/cp1251.h"
#include "generator/common_assignment.h"
#include "generator/individual_assignment.h"
#include "generator/numbering.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/process.h"
#include "roster_editor/cursanto_.h"
#include "table_editor/tapes.h"
#include "tests/support/test_support.h"
#include "word_processor.h"

namespace orv::batch {

namespace fs = std::filesystem;

struct Result {
    int code;
    std::string output;  // standard output and error together
};

// Every file below `root` but the run's output log, with its size and a hash of its
// bytes (what a difference prints stays short).
inline std::map<fs::path, std::string> snapshot(const fs::path& root) {
    std::map<fs::path, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().filename() == "output.log")
            continue;
        if (!entry.is_regular_file()) {
            files[entry.path()] = "folder";
            continue;
        }
        const std::string bytes = test::readFile(entry.path());
        files[entry.path()] = std::to_string(bytes.size()) + " bytes, hash " +
                              std::to_string(std::hash<std::string>()(bytes));
    }
    return files;
}

// Names as UTF-8 (a narrow literal would be read in the ANSI code page on Windows).
inline const fs::path kTaskFolder = u8"_Задание";

// A Windows program's text output ends its lines with "\r\n".
inline std::string withoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

class BatchProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::installWordProcessor());
        fs::create_directories(program().parent_path() / kTaskFolder);
        fs::copy_file(test::utf8Path(ORVENDA_BATCH_PROGRAM), program());
        // The catalogs where an installation has them for this program (Windows has
        // them inside it).
        if (!test::kWindows)
            fs::copy(test::UserLanguage::catalogs(), ws.root() / "locale",
                     fs::copy_options::recursive);
        for (int n : {1, 2}) fs::copy_file(builtTemplate(n), templateFile(n));
        fs::create_directories(ws.cwd() / kTaskFolder);
        fs::copy_file(test::utf8Path(ORVENDA_SAMPLE_TABLE), table());
        // The roster and table the program works from, for what the tests expect.
        cursanto_::StartBuiltIn();
        numbering::ScanOccupancy();
        tapes::LoadTable();
    }
    void TearDown() override {
        individual_assignment::ReleaseWord();
        common_assignment::ReleaseWord();
        test::removeWordProcessor();
    }

    // Named as built ("orvenda-batch", on Windows "orvenda-batch.exe").
    fs::path program() const {
        return ws.root() / "program" / test::utf8Path(ORVENDA_BATCH_PROGRAM).filename();
    }
    fs::path templateFile(int n) const {
        return ws.root() / "program" / kTaskFolder /
               test::utf8Path("Орвенда 2006_" + std::to_string(n) + ".DOc");
    }
    static fs::path builtTemplate(int n) {
        return test::utf8Path(n == 1 ? ORVENDA_TEMPLATE_1 : ORVENDA_TEMPLATE_2);
    }
    fs::path table() const { return ws.cwd() / kTaskFolder / "zadan3.txt"; }
    fs::path outputRoot() const { return ws.machine() / "drive_c" / u8"Орвенда5-2006"; }
    static fs::path host(const std::string& dosPath) { return runtime::hostPath(dosPath); }

    Result run(const std::vector<std::string>& args) const {
        const fs::path log = ws.root() / "output.log";
        const int code = runtime::runAndWait(program(), args, ws.cwd(), log);
        return {code, withoutCarriageReturns(test::readFile(log))};
    }

    static std::string groupName(std::uint8_t g) { return cp1251::toUtf8(numbering::GroupName(g)); }

    test::TempWorkspace ws;
    // The picks made in this process read the same templates as the program.
    test::ProgramFolder folder{ws.root() / "program"};
};

}  // namespace orv::batch
