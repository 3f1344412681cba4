#pragma once
// Files of the installation that the generator's windows read beside the program: the
// emblem picture. (The splash screen's texts: resources/splash/splash_texts.h.)

#include <string>

namespace orv::generator {

// The program's folder (ending in a separator) followed by "\IMAGE\VRKA.jpg".
std::string EmblemPath();

}  // namespace orv::generator
