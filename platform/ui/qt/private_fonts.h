#pragma once
// The windows draw in one face (see font.h), yet fontconfig's system configuration
// reads dozens of rule files and lists every font installed at each start. A program
// whose folder holds fonts.conf, a fontconfig configuration that accepts only the
// font files the windows use, starts with that configuration instead, as long as the
// files it names exist; otherwise, and when FONTCONFIG_FILE is set already, the
// system's configuration stays in force.

#include <filesystem>
#include <optional>

namespace orv::ui::qt {

// `folder`/fonts.conf when it names font files (the <glob>s without wildcards) and
// every one of them exists.
std::optional<std::filesystem::path> privateFontConfiguration(const std::filesystem::path& folder);

// Makes `folder`'s configuration fontconfig's current one, when it may; true when it
// did. Call before the toolkit starts: fontconfig is set up once per run. Only this
// process uses it: the environment, and so the programs started from here, keep the
// system's configuration.
bool usePrivateFontConfiguration(const std::filesystem::path& folder);

// The same for the program's folder.
void usePrivateFontConfiguration();

}  // namespace orv::ui::qt
