// The checksum of the parts the server writes, against the zip format's CRC-32 worked
// out bit by bit: every length around the sizes the fast path folds, from any start.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "platform/wordserver/zip_writer.h"

namespace orv::word {
namespace {

std::uint32_t bitwiseCrc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

TEST(Crc32, MatchesTheZipChecksumForEveryLengthAndStart) {
    std::mt19937 random(20061);
    std::string data(9000, '\0');
    for (char& c : data) c = static_cast<char>(random());
    EXPECT_EQ(crc32Of(""), 0u);
    EXPECT_EQ(crc32Of("123456789"), 0xCBF43926u);  // the standard check value
    for (std::size_t size = 1; size <= 300; ++size) {
        for (std::size_t start : {0, 1, 7}) {
            const std::string_view part = std::string_view(data).substr(start, size);
            ASSERT_EQ(crc32Of(part), bitwiseCrc32(part)) << size << " from " << start;
        }
    }
    for (std::size_t size : {1023, 1024, 4096, 8191, 8999}) {
        const std::string_view part = std::string_view(data).substr(1, size);
        EXPECT_EQ(crc32Of(part), bitwiseCrc32(part)) << size;
    }
}

}  // namespace
}  // namespace orv::word
