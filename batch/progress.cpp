/*
 * Reports how far a run has got and words a duration for display. On a terminal, Step erases the
 * line it drew before and draws a new one, while on other streams it prints a plain line and
 * returns early. The member line_ ties the methods together: it holds the text now on the
 * terminal, clearLine measures it to know how many columns to blank, and Note saves it to redraw
 * below the message. Finish leaves the terminal line erased.
 */
#include "progress.h"

#include "common/translation.h"
#include "texts.h"

namespace orv::batch {
namespace {

constexpr std::size_t kBarWidth = 20;

// Characters, not bytes, of a UTF-8 text: how wide the terminal draws it.
std::size_t widthOf(const std::string& text) {
    std::size_t width = 0;
    for (const char c : text) {
        // UTF-8 continuation bytes have the bits 10xxxxxx, so counting the others counts
        // characters: "Ж" is two bytes and adds one.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++width;
    }
    return width;
}

// `text` cut to `width` characters (UTF-8), none cut when the width is unknown (0).
std::string fitted(const std::string& text, std::size_t width) {
    if (width == 0)
        return text;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cut falls on the lead byte of the first character too many, so no multi-byte
        // sequence is split.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++characters > width)
            return text.substr(0, i);
    }
    return text;
}

}  // namespace

std::string Duration(double seconds) {
    char number[32];
    if (seconds < 60) {
        std::snprintf(number, sizeof number, "%.2f", seconds);
        return format(tr("%s s"), {number});
    }
    // The fraction is dropped here: 125.9 becomes 125, shown as 2 min and 05 s.
    const long whole = static_cast<long>(seconds);
    char rest[8];
    std::snprintf(number, sizeof number, "%ld", whole / 60);
    std::snprintf(rest, sizeof rest, "%02ld", whole % 60);
    return format(tr("%s min %s s"), {number, rest});
}

Progress::Progress(std::FILE* stream, bool terminal, std::size_t total)
    : stream_(stream),
      terminal_(terminal),
      total_(total),
      start_(std::chrono::steady_clock::now()) {}

double Progress::Elapsed() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void Progress::Step(std::size_t k, const std::string& rawGroup, const std::string& rawSurname) {
    const std::string group = printable(rawGroup);
    const std::string surname = printable(rawSurname);
    const std::string count = std::to_string(k) + "/" + std::to_string(total_);
    if (!terminal_) {
        print(stream_, "%s %s %s\n", count.c_str(), group.c_str(), surname.c_str());
        return;
    }
    // Cadet k is still being made, so k - 1 are done; with 40 in total, k = 11 fills 10 * 20 / 40
    // = 5 cells. As k is unsigned it must be at least 1. A total of 0 shows a full bar and avoids
    // dividing by zero.
    const std::size_t done = total_ == 0 ? kBarWidth : (k - 1) * kBarWidth / total_;
    const long seconds = static_cast<long>(Elapsed());
    char elapsed[48];
    std::snprintf(elapsed, sizeof elapsed, "%ld:%02ld", seconds / 60, seconds % 60);
    // One character short of the terminal's width: a line that wrapped would leave its
    // first rows behind when it is redrawn.
    const std::size_t width = runtime::terminalWidth(stream_);
    std::string line = fitted("[" + std::string(done, '#') + std::string(kBarWidth - done, '.') +
                                  "] " + count + "  " + group + "  " + surname + "  " + elapsed,
                              width > 1 ? width - 1 : 0);
    // Must run before line_ takes the new text, since it blanks as many columns as the old one
    // filled.
    clearLine();
    print(stream_, "%s", line.c_str());
    std::fflush(stream_);
    line_ = std::move(line);
}

void Progress::Note(const std::string& line) {
    // A copy, because clearLine empties line_.
    const std::string shown = line_;
    clearLine();
    print(stream_, "%s\n", printable(line).c_str());
    if (!shown.empty()) {
        print(stream_, "%s", shown.c_str());
        line_ = shown;
    }
    std::fflush(stream_);
}

void Progress::Finish() {
    clearLine();
    std::fflush(stream_);
}

void Progress::clearLine() {
    if (!terminal_ || line_.empty())
        return;
    // The spaces wipe the old characters, and the second carriage return puts the cursor back at
    // the start for whatever is printed next.
    print(stream_, "\r%s\r", std::string(widthOf(line_), ' ').c_str());
    line_.clear();
}

}  // namespace orv::batch
