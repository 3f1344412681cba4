#pragma once
// How far the make has got, on standard error: on a terminal one line redrawn in place
// (a bar, k of n, group, surname, time since the start); elsewhere one plain line per
// cadet, for logs. Notes (failures) go on lines of their own in both.

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

namespace orv::batch {

class Progress {
public:
    Progress(std::FILE* stream, bool terminal, std::size_t total);

    // Cadet k (1..total) is being made. Texts UTF-8, printed with their control
    // characters escaped, as are notes.
    void Step(std::size_t k, const std::string& group, const std::string& surname);
    void Note(const std::string& line);
    // Ends the redrawn line.
    void Finish();

    // Seconds since the start.
    double Elapsed() const;

private:
    void clearLine();

    std::FILE* stream_;
    bool terminal_;
    std::size_t total_;
    std::string line_;  // what the terminal shows now
    std::chrono::steady_clock::time_point start_;
};

// "1.25 s", "2 min 05 s".
std::string Duration(double seconds);

}  // namespace orv::batch
