#pragma once
// The entry point every fuzz target defines: one input, any bytes. A target returns 0;
// a crash, a sanitizer report or a broken promise (checked with FUZZ_EXPECT) is a
// finding. libFuzzer calls it in `make fuzz`; fuzz_driver.cpp calls it in the smoke
// runs of `make test`.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// A promise the code under test broke for this input.
#define FUZZ_EXPECT(condition)                                                           \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                \
        }                                                                                \
    } while (false)
