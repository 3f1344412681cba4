# cmake -DOUTPUT=file.cpp -DNAMESPACE=ns -DFILES="a;b" -P OrvendaEmbed.cmake
#
# Writes a C++ source holding each file's bytes, found by its name:
#     namespace NAMESPACE { std::string_view embedded(std::string_view name); }
# (empty for a name it does not hold), and embeddedNames(), the names in order.
set(arrays "")
set(entries "")
set(index 0)
foreach(file ${FILES})
    get_filename_component(name ${file} NAME)
    file(READ ${file} hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR size "${digits} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
    string(APPEND arrays "const char file${index}[] = {${bytes}};\n")
    string(APPEND entries "    {\"${name}\", std::string_view(file${index}, ${size})},\n")
    math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}.new "// Generated from the drawn pictures by cmake/OrvendaEmbed.cmake.
#include <string_view>
#include <utility>
#include <vector>

namespace ${NAMESPACE} {
namespace {

${arrays}
const std::pair<std::string_view, std::string_view> files[] = {
${entries}};

}  // namespace

std::string_view embedded(std::string_view name) {
    for (const auto& [fileName, bytes] : files) {
        if (fileName == name)
            return bytes;
    }
    return {};
}

std::vector<std::string_view> embeddedNames() {
    std::vector<std::string_view> names;
    for (const auto& file : files) names.push_back(file.first);
    return names;
}

}  // namespace ${NAMESPACE}
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
