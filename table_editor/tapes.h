#pragma once
// The assignment table: thirty variants held in memory for the whole run, read from
// the table file at module start and written back whole at module end.
//
// Record variant_ (303 bytes): objekt string[100] at 0, regulator string[100] at 101,
// velichiny string[100] at 202. Table file: 30 records, variant k at (k-1)*303, 9090
// bytes, no header.
//
// The table editor links tapes.cpp and tapes_editor.cpp (its file name and SetVariant);
// the generator links tapes.cpp and tapes_generator.cpp (its file name only).

#include <cstdint>
#include <string>

#include "common/short_string.h"

namespace orv::tapes {

struct variant_ {
    ShortString<100> objekt;
    ShortString<100> regulator;
    ShortString<100> velichiny;
};
static_assert(sizeof(variant_) == 303);

// Path of the table file relative to the current directory (Windows-1251), supplied by
// the program: "zadan3.txt" in the editor, "_Задание\zadan3.txt" in the generator.
extern const char* const TableFileName;

// Whether the save at exit leaves alone a table file that another program changed since
// the load, also supplied by the program: the generator never changes the table, so
// writing back what it read could only undo another program's save; the editor writes
// its table whatever became of the file.
extern const bool KeepsFileChangedSinceLoad;

variant_ GetVariant(std::uint8_t k);
std::string GetObjekt(int k);
std::string GetRegulator(int k);
std::string GetVelichiny(int k);

// Table editor only.
void SetVariant(std::uint8_t k, const variant_& record);

void LoadTable();  // module start
void SaveTable();  // module end

}  // namespace orv::tapes
