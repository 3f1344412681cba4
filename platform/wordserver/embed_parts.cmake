# Build step: embeds XML parts as C++ string constants.
#
#   cmake -DOUTPUT=FILE.cpp -DDIR=FOLDER -P embed_parts.cmake PART...
#
# Writes `blankParts()` (see blank_parts.h) with the PARTs of FOLDER in the order given,
# which is the order of the archive. The sources are laid out for reading; the parts
# are stored compact: the XML declaration on a line of its own ending in CR LF, then
# the rest with the whitespace between tags taken out.
set(first 0)
foreach(i RANGE ${CMAKE_ARGC})
    if(CMAKE_ARGV${i} STREQUAL "-P")
        math(EXPR first "${i} + 2")
        break()
    endif()
endforeach()
math(EXPR last "${CMAKE_ARGC} - 1")

set(entries "")
foreach(i RANGE ${first} ${last})
    set(name "${CMAKE_ARGV${i}}")
    file(READ "${DIR}/${name}" text)
    set(declaration "")
    if(text MATCHES "^(<\\?xml[^\n]*\\?>)[ \t\r]*\n")
        set(declaration "${CMAKE_MATCH_1}\r\n")
        string(LENGTH "${CMAKE_MATCH_0}" skip)
        string(SUBSTRING "${text}" ${skip} -1 text)
    endif()
    string(STRIP "${text}" text)
    string(REGEX REPLACE ">[ \t\r\n]+<" "><" text "${text}")
    if(text MATCHES "[\r\n]")
        message(FATAL_ERROR "${DIR}/${name}: a line break inside a tag or a text")
    endif()
    set(text "${declaration}${text}")
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "\r" "\\r" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
    string(APPEND entries "        {\"${name}\", \"${text}\"},\n")
endforeach()

file(CONFIGURE OUTPUT "${OUTPUT}.new" CONTENT [=[
// Made by embed_parts.cmake from @DIR@: edit the XML there.
#include "blank_parts.h"

namespace orv::word {

std::span<const BlankPart> blankParts() {
    static constexpr BlankPart kParts[] = {
@entries@    };
    return kParts;
}

}  // namespace orv::word
]=] @ONLY)
# Rewritten only when changed, so an unchanged part rebuilds nothing.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
