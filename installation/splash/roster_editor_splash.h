#pragma once
// The roster editor's splash texts (UTF-8): installation data kept in
// installation/splash/roster_editor.txt and compiled into the program at build time.

namespace orv::splash_texts {

extern const char* const Ministry;
extern const char* const Agency;
extern const char* const Institution;
extern const char* const Department;
extern const char* const Credits;  // names the program's authors

}  // namespace orv::splash_texts
