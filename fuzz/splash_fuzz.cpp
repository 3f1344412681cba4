// The splash settings: any text gives the texts of both programs that show a splash.

#include <string_view>

#include "fuzz_target.h"
#include "resources/splash/splash_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char* program : {"Orvenda_5a", "Kestrune"}) {
        const orv::splash::SplashTexts texts = orv::splash::ParseSplashTexts(text, program);
        FUZZ_EXPECT(texts.title.size() <= 4 * size);
    }
    return 0;
}
