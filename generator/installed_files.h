#pragma once
// Files of the installation that the generator's windows read beside the program: the
// emblem picture and the splash screen's texts.
//
// splash.ini is UTF-8 text: "key = value" lines under the section [Splash]; blank lines
// and lines starting with ";" or "#" are skipped, unknown keys and sections ignored, and
// "\n" in a value breaks the line. Keys: Ministry, Agency, Institution, Department,
// Assignment, Credits, Title.

#include <string>
#include <string_view>

namespace orv::generator {

// The texts of the splash screen, Windows-1251. A text the file lacks is empty.
struct SplashTexts {
    std::string ministry;
    std::string agency;
    std::string institution;
    std::string department;
    std::string assignment;  // the assignment heading: the coursework and its discipline
    std::string credits;     // the program's developer and the guidelines' author
    std::string title;       // the program title the continue label shows
};

// The program's folder (ending in a separator) followed by "\IMAGE\VRKA.jpg".
std::string EmblemPath();

// The program's folder followed by "splash.ini".
std::string SplashTextsPath();

SplashTexts ParseSplashTexts(std::string_view utf8);

// The texts of the file at `dosPath`; all empty when it cannot be read.
SplashTexts ReadSplashTexts(const std::string& dosPath);

}  // namespace orv::generator
