#pragma once
// Where the two assignment documents come from and where they go: the templates in
// "_Задание" beside the program, and one folder per group under c:\Орвенда5-2006\,
// named after the group, holding each cadet's document and the group's common one.
// Names from the roster are made safe before they become part of a path. All paths
// are DOS paths in Windows-1251, as the programs hand them to the word processor.

#include <cstdint>
#include <string>
#include <string_view>

namespace orv::assignment_files {

// Template 1 (the individual assignment) or 2 (the common one): the program's folder,
// which ends in a separator, then "\_Задание\Орвенда 2006_<n>.DOc". The doubled
// separator is passed on as it stands.
std::string TemplatePath(int n);

// "c:\Орвенда5-2006": the folder the group folders lie in.
std::string OutputRoot();

// A group name or surname made fit to be one part of a path: characters no Windows
// file name can hold (\ / : * ? " < > | and control characters) become "_", and so
// does each dot of a name made only of dots. Everything else stays as it is.
std::string SafeFileName(std::string_view name);

// The output folder of group g: "c:\Орвенда5-2006\" and the group's name made safe,
// then fit for the platform (runtime::fileNameForPlatform: on Windows no device name,
// no trailing dot or blank).
std::string GroupFolder(std::uint8_t g);

// The individual assignment of the cadet at place p of group g:
// <group folder>\<surname made safe>.doc, fit for the platform as a whole.
std::string IndividualFile(std::uint8_t g, std::uint8_t p);

// The same with the cadet's place added, "<surname> (<p>).doc": where two cadets'
// documents would share one file, every one after the first goes here.
std::string IndividualFileWithPlace(std::uint8_t g, std::uint8_t p);

// The common assignment of group g: <group folder>\Общее Задание.doc
std::string CommonFile(std::uint8_t g);

}  // namespace orv::assignment_files
