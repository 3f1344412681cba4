# Build step: compiles files in as bytes.
#
#   cmake -DOUTPUT=FILE.cpp -DHEADER=HEADER.h -DTYPE=ns::Type -DFUNCTION=name -DDIR=FOLDER
#         [-DCOMPACT_XML=ON] -P embed.cmake NAME...
#
# Writes the definition of `std::span<const Type> ns::name()`, declared in HEADER, with
# Type an aggregate of two std::string_view: each NAME (a path below FOLDER) and its
# bytes, in the order given. With COMPACT_XML the files are XML laid out for reading and
# are stored compact: the XML declaration on a line of its own ending in CR LF, then the
# rest with the whitespace between tags taken out.
set(first 0)
foreach(i RANGE ${CMAKE_ARGC})
    if(CMAKE_ARGV${i} STREQUAL "-P")
        math(EXPR first "${i} + 2")
        break()
    endif()
endforeach()
math(EXPR last "${CMAKE_ARGC} - 1")

string(REGEX REPLACE "::[^:]+$" "" namespace "${TYPE}")
set(arrays "")
set(entries "")
set(index 0)
foreach(i RANGE ${first} ${last})
    set(name "${CMAKE_ARGV${i}}")
    set(file "${DIR}/${name}")
    if(COMPACT_XML)
        file(READ "${file}" text)
        set(declaration "")
        if(text MATCHES "^(<\\?xml[^\n]*\\?>)[ \t\r]*\n")
            set(declaration "${CMAKE_MATCH_1}\r\n")
            string(LENGTH "${CMAKE_MATCH_0}" skip)
            string(SUBSTRING "${text}" ${skip} -1 text)
        endif()
        string(STRIP "${text}" text)
        string(REGEX REPLACE ">[ \t\r\n]+<" "><" text "${text}")
        if(text MATCHES "[\r\n]")
            message(FATAL_ERROR "${file}: a line break inside a tag or a text")
        endif()
        set(file "${OUTPUT}.part")
        file(WRITE "${file}" "${declaration}${text}")
    endif()
    file(READ "${file}" hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR size "${digits} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
    # A NUL after the bytes keeps an empty file's array legal.
    string(APPEND arrays "constexpr char file${index}[] = {${bytes}'\\0'};\n")
    string(APPEND entries "        {\"${name}\", std::string_view(file${index}, ${size})},\n")
    math(EXPR index "${index} + 1")
endforeach()
file(REMOVE "${OUTPUT}.part")

file(CONFIGURE OUTPUT "${OUTPUT}.new" CONTENT [=[
// Made by tools/embed.cmake from @DIR@: edit the files there.
#include "@HEADER@"

namespace @namespace@ {
namespace {

@arrays@
}  // namespace

std::span<const @TYPE@> @FUNCTION@() {
    static constexpr @TYPE@ kFiles[] = {
@entries@    };
    return kFiles;
}

}  // namespace @namespace@
]=] @ONLY)
# Rewritten only when changed, so an unchanged file rebuilds nothing.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
