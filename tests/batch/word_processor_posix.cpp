// POSIX: every process has the built-in document server as its word processor.

#include "word_processor.h"

namespace orv::test {

void installWordProcessor() {}

void removeWordProcessor() {}

}  // namespace orv::test
