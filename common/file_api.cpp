/*
 * Holds the backend that FileApi::current() returns; nested overrides must end in reverse order,
 * each restoring its predecessor.
 */
#include "file_api.h"

namespace orv {
namespace {

FileApi defaultApi;
FileApi* currentApi = &defaultApi;

}  // namespace

FileApi& FileApi::current() {
    return *currentApi;
}

FileApi::Override::Override(FileApi& api) : previous_(currentApi) {
    currentApi = &api;
}

FileApi::Override::~Override() {
    currentApi = previous_;
}

}  // namespace orv
