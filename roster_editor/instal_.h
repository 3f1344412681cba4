#pragma once
// The roster editor's working directory.

#include <string>

namespace orv::instal_ {

// Windows-1251 DOS path; set by the module start.
extern std::string WorkDirectory;

// Creates the working directory and its parents; success or failure is ignored.
void EnsureWorkDirectory();

void Start();   // EnsureWorkDirectory, then WorkDirectory := the fixed path
void Finish();  // releases WorkDirectory

}  // namespace orv::instal_
