// A plain main for the fuzz targets, for builds without libFuzzer: runs every seed given
// (files, or folders of files) once, then random mutations of them until the time in
// ORVENDA_FUZZ_SECONDS (default 3) is up. The mutations follow a fixed random seed
// (ORVENDA_FUZZ_SEED, default 1), so a failing run repeats exactly.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "fuzz_target.h"

namespace {

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void run(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

// One to four edits: a byte changed, bytes inserted or removed, the input cut, a piece
// of another seed spliced in.
std::string mutate(std::string input, const std::vector<std::string>& seeds, std::mt19937& random) {
    const auto below = [&](std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    for (std::size_t edits = 1 + below(4); edits > 0; --edits) {
        const std::size_t at = below(input.size() + 1);
        switch (below(5)) {
            case 0:
                if (at < input.size())
                    input[at] = static_cast<char>(below(256));
                break;
            case 1:
                input.insert(at, 1 + below(8), static_cast<char>(below(256)));
                break;
            case 2:
                input.erase(at, 1 + below(16));
                break;
            case 3:
                input.resize(at);
                break;
            default: {
                const std::string& other = seeds[below(seeds.size())];
                const std::size_t from = below(other.size() + 1);
                input.insert(at, other, from, 1 + below(64));
            }
        }
    }
    return input;
}

double setting(const char* name, double fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::atof(value) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> seeds;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path given(argv[i]);
        if (std::filesystem::is_directory(given)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(given)) {
                if (entry.is_regular_file())
                    seeds.push_back(readFile(entry.path()));
            }
        } else {
            seeds.push_back(readFile(given));
        }
    }
    if (seeds.empty())
        seeds.emplace_back();
    for (const std::string& seed : seeds) run(seed);

    const auto seconds = std::chrono::duration<double>(setting("ORVENDA_FUZZ_SECONDS", 3));
    std::mt19937 random(static_cast<std::mt19937::result_type>(setting("ORVENDA_FUZZ_SEED", 1)));
    const auto end = std::chrono::steady_clock::now() + seconds;
    std::size_t runs = seeds.size();
    while (std::chrono::steady_clock::now() < end) {
        for (int i = 0; i < 16; ++i, ++runs) {
            run(mutate(seeds[random() % seeds.size()], seeds, random));
        }
    }
    std::printf("%zu inputs, no finding\n", runs);
    return 0;
}
