/*
 * Reads, builds and patches zip archives for tests through libzip. Reading loads every entry into
 * a list of names and bytes in archive order, and fetching a single part goes through the same
 * full read. The readers throw std::runtime_error, while the writers use fatal gtest assertions,
 * which end the writer but not the test that called it.
 */
#include "zip_package.h"

#include <zip.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace orv::test {

ZipEntries readZip(const std::filesystem::path& archive) {
    int error = 0;
    // The deleter discards rather than closes, so nothing is written back, also when a later throw
    // leaves the function.
    const std::unique_ptr<zip_t, decltype(&zip_discard)> zip(
        zip_open(archive.string().c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error), zip_discard);
    if (zip == nullptr)
        throw std::runtime_error(archive.string() + " is no zip archive (libzip error " +
                                 std::to_string(error) + ")");
    ZipEntries entries;
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t stat;
        if (zip_stat_index(zip.get(), i, 0, &stat) != 0)
            throw std::runtime_error("cannot read entry " + std::to_string(i) + " of " +
                                     archive.string());
        std::string bytes(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(zip.get(), i, 0);
        // An entry that can't be opened counts as -1 bytes and fails the size check below; an
        // empty one reads 0 of 0 and passes.
        const zip_int64_t got = file != nullptr ? zip_fread(file, bytes.data(), bytes.size()) : -1;
        if (file != nullptr)
            zip_fclose(file);
        if (got != static_cast<zip_int64_t>(stat.size))
            throw std::runtime_error(std::string("cannot read ") + stat.name + " in " +
                                     archive.string());
        entries.emplace_back(stat.name, std::move(bytes));
    }
    return entries;
}

std::string zipPart(const std::filesystem::path& archive, const std::string& name) {
    const ZipEntries entries = readZip(archive);
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const auto& entry) { return entry.first == name; });
    // An empty part counts as missing.
    if (found == entries.end() || found->second.empty())
        throw std::runtime_error("no " + name + " in " + archive.string());
    return found->second;
}

void writeZip(const std::filesystem::path& archive, const ZipEntries& entries) {
    int error = 0;
    zip_t* zip = zip_open(archive.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr) << archive;
    for (const auto& [name, data] : entries) {
        // The 0 leaves the buffer with the caller. libzip reads it only in zip_close, so the
        // entries must live until then.
        zip_source_t* source = zip_source_buffer(zip, data.data(), data.size(), 0);
        ASSERT_GE(zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(zip), 0) << archive;
}

void replaceZipEntry(const std::filesystem::path& archive, const std::string& name,
                     const std::string& bytes) {
    int error = 0;
    zip_t* zip = zip_open(archive.string().c_str(), 0, &error);
    ASSERT_NE(zip, nullptr) << archive;
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    // Overwriting replaces an entry of that name or adds it if there is none; the others stay.
    ASSERT_GE(zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8), 0);
    ASSERT_EQ(zip_close(zip), 0) << archive;
}

}  // namespace orv::test
