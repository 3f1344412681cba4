// Build tool: packs the XML sources of a template into a .docx package.
//
//   pack_docx OUTPUT DIR...
//
// Every file under each DIR goes into the package under its path relative to that
// DIR; a name given by two DIRs is an error. "[Content_Types].xml" comes first, the
// rest in name order, all with one fixed time stamp, so a build is reproducible.
// Each .xml and .rels part must be well-formed: a broken one stops the build with
// its file and line.

#include <zip.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr const char* kContentTypes = "[Content_Types].xml";

bool fail(const std::string& text) {
    std::fprintf(stderr, "pack_docx: %s\n", text.c_str());
    return false;
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool wellFormed(const fs::path& path, const std::string& bytes) {
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size());
    if (result)
        return true;
    const auto line = 1 + std::count(bytes.begin(), bytes.begin() + result.offset, '\n');
    return fail(path.string() + ":" + std::to_string(line) + ": " + result.description());
}

// Package name -> source file.
bool collect(int argc, char** argv, std::map<std::string, fs::path>& parts) {
    for (int i = 2; i < argc; ++i) {
        const fs::path root = argv[i];
        if (!fs::is_directory(root))
            return fail(root.string() + ": not a folder");
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file())
                continue;
            const std::string name = entry.path().lexically_relative(root).generic_string();
            if (!parts.emplace(name, entry.path()).second) {
                return fail(name + " is given twice: " + parts[name].string() + ", " +
                            entry.path().string());
            }
        }
    }
    if (parts.count(kContentTypes) == 0)
        return fail(std::string("no ") + kContentTypes);
    return true;
}

bool add(zip_t* archive, const std::string& name, const fs::path& source) {
    const std::string bytes = readAll(source);
    const std::string ext = source.extension().string();
    if ((ext == ".xml" || ext == ".rels") && !wellFormed(source, bytes))
        return false;

    // libzip frees the copy once the archive is written.
    void* copy = std::malloc(bytes.size() + 1);
    std::memcpy(copy, bytes.data(), bytes.size());
    zip_source_t* data = zip_source_buffer(archive, copy, bytes.size(), 1);
    if (data == nullptr)
        return fail(zip_strerror(archive));
    const zip_int64_t index = zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(data);
        return fail(name + ": " + zip_strerror(archive));
    }
    std::tm stamp{};
    stamp.tm_year = 2006 - 1900;
    stamp.tm_mon = 0;
    stamp.tm_mday = 1;
    const std::time_t when = std::mktime(&stamp);
    if (zip_file_set_mtime(archive, index, when, 0) != 0 ||
        zip_set_file_compression(archive, index, ZIP_CM_DEFLATE, 9) != 0) {
        return fail(name + ": " + zip_strerror(archive));
    }
    return true;
}

// Written beside and renamed, so the output is either the old file or the new one.
bool writeWhole(const fs::path& output, const std::string& bytes) {
    if (output.has_parent_path())
        fs::create_directories(output.parent_path());
    const fs::path partial = output.string() + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (bytes.empty() || !out.flush()) {
            out.close();
            fs::remove(partial);
            return fail(output.string() + ": cannot be written");
        }
    }
    std::error_code ec;
    fs::rename(partial, output, ec);
    if (ec)
        return fail(output.string() + ": " + ec.message());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: pack_docx OUTPUT DIR...\n");
        return 2;
    }
    std::map<std::string, fs::path> parts;
    if (!collect(argc, argv, parts))
        return 1;

    // Packed in memory and written out whole, so a failed run leaves no half package
    // and the output's name is the file system's business alone.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive =
        memory != nullptr ? zip_open_from_source(memory, ZIP_TRUNCATE, &error) : nullptr;
    if (archive == nullptr) {
        fail(zip_error_strerror(&error));
        return 1;
    }
    zip_source_keep(memory);
    bool ok = add(archive, kContentTypes, parts[kContentTypes]);
    for (const auto& [name, source] : parts) {
        if (ok && name != kContentTypes)
            ok = add(archive, name, source);
    }
    if (!ok) {
        zip_discard(archive);
        return 1;
    }
    if (zip_close(archive) != 0) {
        fail(zip_strerror(archive));
        zip_discard(archive);
        return 1;
    }
    std::string bytes;
    if (zip_source_open(memory) == 0) {
        zip_source_seek(memory, 0, SEEK_END);
        bytes.resize(static_cast<std::size_t>(zip_source_tell(memory)));
        zip_source_seek(memory, 0, SEEK_SET);
        zip_source_read(memory, bytes.data(), bytes.size());
        zip_source_close(memory);
    }
    zip_source_free(memory);

    return writeWhole(argv[1], bytes) ? 0 : 1;
}
