/*
 * Sends each box to one of three places: the newest live recorder, a line on standard error, or
 * the installed presenter. The recorder is tested first, so it wins even when the environment asks
 * for standard error. Both pointers are shared by the whole process.
 */
#include "message_box.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "common/cp1251.h"

namespace orv::runtime {
namespace {

BoxPresenter presenter = nullptr;
BoxRecorder* recorder = nullptr;

bool boxesToStderr() {
    const char* mode = std::getenv("ORVENDA_MESSAGE_BOXES");
    return mode != nullptr && std::string_view(mode) == "stderr";
}

}  // namespace

void setBoxPresenter(BoxPresenter p) {
    presenter = p;
}

BoxRecorder::BoxRecorder() : previous_(recorder) {
    recorder = this;
}

BoxRecorder::~BoxRecorder() {
    // Recorders must end in the reverse order of their creation, since each puts back the one it
    // found.
    recorder = previous_;
}

std::vector<ShownBox> BoxRecorder::take() {
    return std::exchange(boxes_, {});
}

void showMessageBox(std::string_view caption, std::string_view text, BoxIcon icon) {
    if (recorder != nullptr) {
        recorder->boxes_.push_back({std::string(caption), std::string(text), icon});
        return;
    }
    if (presenter == nullptr || boxesToStderr()) {
        std::string line = cp1251::toUtf8(caption) + ": " + cp1251::toUtf8(text);
        // One line per box, whatever line breaks the text holds.
        for (char& c : line) {
            // Each break character becomes one blank, so "A\r\nB" prints with two blanks between A
            // and B.
            if (c == '\n' || c == '\r')
                c = ' ';
        }
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
        return;
    }
    presenter(caption, text, icon);
}

}  // namespace orv::runtime
