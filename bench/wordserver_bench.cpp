// The document server under the generator's load: one pick (template 1 with its seven
// bookmarks filled and saved, then template 2 saved) and the printable table, warm.

#include <zip.h>

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/automation.h"
#include "common/cp1251.h"
#include "platform/automation/platform_automation.h"

namespace {

namespace fs = std::filesystem;
using orv::ole::AutoObject;

// The server takes Windows-1251 texts, while the literals here are UTF-8, so Cyrillic arguments
// pass through this first.
std::string w1251(const char* utf8) {
    return orv::cp1251::fromUtf8(utf8);
}

// A template of about a page: the seven bookmarks among ordinary paragraphs.
std::string templateBody(bool bookmarks) {
    std::string body;
    const char* names[] = {"Familija", "grup",      "nomer",   "objekt",
                           "nagruzka", "regulator", "nact_par"};
    // With bookmarks on, i % 6 == 3 holds for i = 3, 9, 15, 21, 27, 33 and 39, and i / 6 then
    // gives 0 to 6, one index for each of the seven names. Changing the paragraph count or the
    // step can drop a bookmark or read past the array.
    for (int i = 0; i < 40; ++i) {
        body +=
            "<w:p><w:pPr><w:jc w:val=\"both\"/></w:pPr><w:r><w:rPr><w:b/></w:rPr>"
            "<w:t xml:space=\"preserve\">Пункт " +
            std::to_string(i) + ": </w:t></w:r>";
        if (bookmarks && i % 6 == 3) {
            const std::string id = std::to_string(i / 6);
            // Start and end share the id and enclose nothing, so each bookmark is an empty
            // position between two runs of its paragraph.
            body += "<w:bookmarkStart w:id=\"" + id + "\" w:name=\"" + names[i / 6] +
                    "\"/><w:bookmarkEnd w:id=\"" + id + "\"/>";
        }
        body +=
            "<w:r><w:t xml:space=\"preserve\"> Текст задания на курсовую работу по курсу "
            "автоматизированных систем управления, строка " +
            std::to_string(i) + ".</w:t></w:r></w:p>";
    }
    return body;
}

void writeTemplate(const fs::path& file, const std::string& body) {
    const std::string w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    // The sources made below point into these strings without copying them, and libzip reads them
    // only when zip_close writes the archive. The array must therefore outlive that call.
    const std::pair<std::string, std::string> entries[] = {
        {"[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/word/document.xml\" "
         "ContentType=\"application/"
         "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"},
        {"_rels/.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
        {"word/document.xml", "<w:document xmlns:w=\"" + w + "\"><w:body>" + body +
                                  "<w:sectPr/></w:body></w:document>"}};
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto& [name, data] : entries) {
        zip_file_add(archive, name.c_str(), zip_source_buffer(archive, data.data(), data.size(), 0),
                     0);
    }
    zip_close(archive);
}

// A scratch directory with both templates, plus the environment that points the server at it. The
// process id in the name keeps simultaneous runs apart. The two benchmarks use the same path one
// after the other, since each removes the tree when its Machine goes out of scope.
class Machine {
public:
    Machine() {
        root_ = fs::temp_directory_path() / ("orvenda-bench-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "machine/drive_c/out");
        ::setenv("ORVENDA_MACHINE_DIR", (root_ / "machine").c_str(), 1);
        ::setenv("ORVENDA_VIEWER", "", 1);
        ::unsetenv("ORVENDA_WORD_LOG");
        writeTemplate(root_ / "t1.DOc", templateBody(true));
        writeTemplate(root_ / "t2.DOc", templateBody(false));
        // Installed last, so that the variables and templates are already in place when the server
        // starts.
        orv::ole::installPlatformAutomation();
    }
    ~Machine() { fs::remove_all(root_); }
    std::string path(const char* name) const { return (root_ / name).string(); }
    // The host directory behind "c:\out\", where the picks save their documents.
    fs::path output() const { return root_ / "machine/drive_c/out"; }

private:
    fs::path root_;
};

// The text goes in through the object that goto returns, not through Selection. If goto yields no
// object, the reference is empty and insertafter throws OleError.
void insertAtBookmark(const AutoObject& word, const char* name, const std::string& text) {
    word.get("activedocument")
        .call("goto", {-1, 0, orv::ole::Omitted{}, std::string(name)})
        .call("insertafter", {text});
}

// Open documents stay in the server, and each pick saves a new file: start afresh now
// and then to bound memory and disk.
void restartNowAndThen(benchmark::State& state, std::int64_t& count, const Machine& machine) {
    // The increment runs on every pass, including those that return here, because the pick also
    // builds its file names from this count. The restart comes after passes 256, 512 and so on.
    if (++count % 256 != 0)
        return;
    // Restarting and deleting are housekeeping, so they stay out of the measured time.
    state.PauseTiming();
    orv::ole::installPlatformAutomation();
    for (const auto& file : fs::directory_iterator(machine.output())) fs::remove(file.path());
    state.ResumeTiming();
}

void BM_GeneratorPick(benchmark::State& state) {
    const Machine machine;
    const std::string template1 = machine.path("t1.DOc");
    const std::string template2 = machine.path("t2.DOc");
    // Converted once before the loop, so the picks don't time the conversion.
    const std::string surname = w1251("Иванов");
    const std::string regulator = w1251("ПИД температура");
    std::int64_t count = 0;
    // One pass is a whole pick: two connections, two documents and two saves. Setting up the
    // Machine stays outside the timing.
    for (auto _ : state) {
        AutoObject word = orv::ole::ConnectWord();
        word.get("Documents").call("add", {template1});
        word.get("Selection").get("FONT").put("size", 12);
        insertAtBookmark(word, "Familija", surname);
        insertAtBookmark(word, "grup", "251");
        insertAtBookmark(word, "nomer", "7");
        insertAtBookmark(word, "objekt", surname);
        insertAtBookmark(word, "nagruzka", "100");
        insertAtBookmark(word, "regulator", regulator);
        insertAtBookmark(word, "nact_par", std::string(26, '_'));
        word.put("Visible", true);
        // Every pick is another cadet: a new file.
        word.get("activeDocument").call("saveas", {"c:\\out\\" + std::to_string(count) + ".doc"});

        // Connecting again is part of the measured work, as the second template is handled like a
        // separate job. The assignment drops the first reference.
        word = orv::ole::ConnectWord();
        word.get("Documents").call("add", {template2});
        word.get("Selection").get("FONT").put("size", 12);
        word.put("Visible", true);
        word.get("activeDocument")
            .call("saveas", {"c:\\out\\common" + std::to_string(count) + ".doc"});
        // Called after both saves, so the pair shares one number: the first pass writes 0.doc and
        // common0.doc, the next 1.doc and common1.doc.
        restartNowAndThen(state, count, machine);
    }
}
BENCHMARK(BM_GeneratorPick)->Unit(benchmark::kMicrosecond);

void BM_PrintableTable(benchmark::State& state) {
    const Machine machine;
    std::int64_t count = 0;
    for (auto _ : state) {
        const AutoObject word = orv::ole::ConnectWord();
        word.get("Documents").call("add");
        // The same range object takes all the rows and is then converted, so it has to be kept
        // rather than fetched again from the selection.
        const AutoObject range = word.get("selection").get("range");
        range.call("collapse", {0});
        for (int n = 0; n < 37; ++n) {
            // Row 0 reads "0,Электропечь,ПИД,температура": four fields split by the comma that
            // converttotable is given below. Here the conversion to Windows-1251 is inside the
            // timed loop.
            range.call("insertafter", {std::to_string(n) + w1251(",Электропечь,ПИД,температура")});
            range.call("insertParagraphafter");
        }
        range.call("converttotable", {std::string(",")});
        word.put("Visible", true);
        // Nothing is saved in this benchmark, so the restart matters here for the documents left
        // open.
        restartNowAndThen(state, count, machine);
    }
}
BENCHMARK(BM_PrintableTable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
