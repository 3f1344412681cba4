#pragma once
// The splash screens' texts, a setting of the installation: the file splash.ini beside
// the program, read when a splash is made.
//
// splash.ini is UTF-8 text of "key = text" lines under "[section]" headers. Blank lines
// and lines starting with ";" or "#" are skipped, unknown keys and sections ignored;
// "\n" in a text breaks the line. The section [Splash] holds what every program shows;
// a program's own section (its program file's name, e.g. [Kestrune]) holds its own texts
// and may give a key anew, whatever the order of the sections. Keys: Ministry, Agency,
// Institution, Department, Assignment, Credits, Title.

#include <string>
#include <string_view>

namespace orv::splash {

// The texts, Windows-1251. A text the file lacks is empty.
struct SplashTexts {
    std::string ministry;
    std::string agency;
    std::string institution;
    std::string department;
    std::string assignment;  // the generator's assignment heading: the coursework and discipline
    std::string credits;     // the program's authors
    std::string title;       // the generator's program title on its continue label
};

// The texts for `program` in the file's UTF-8 text.
SplashTexts ParseSplashTexts(std::string_view utf8, std::string_view program);

// The texts for `program` in the file at `dosPath`; all empty when it cannot be read.
SplashTexts ReadSplashTexts(const std::string& dosPath, std::string_view program);

// The program's folder followed by "splash.ini".
std::string SplashTextsPath();

// ReadSplashTexts(SplashTextsPath(), program).
SplashTexts InstalledSplashTexts(std::string_view program);

}  // namespace orv::splash
