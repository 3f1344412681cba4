/*
 * Holds the process-wide state that decides when the server ends. The connection count calls
 * stop() when it falls to zero, and stop() ends the message loop of the thread it is called on, so
 * it has to run on the server's own thread.
 */
#include "server_life.h"

#include <windows.h>

#include <oleauto.h>

namespace orv::word::com {
namespace {

LONG connections = 0;
bool anyConnection = false;
bool leaving = false;
bool registered = false;
DWORD tableCookie = 0;

}  // namespace

void ServerLife::connected() {
    ++connections;
    anyConnection = true;
}

void ServerLife::disconnected() {
    if (--connections <= 0)
        stop();
}

bool ServerLife::everConnected() {
    return anyConnection;
}

bool ServerLife::stopping() {
    return leaving;
}

void ServerLife::inTable(unsigned long cookie) {
    tableCookie = cookie;
    registered = true;
}

void ServerLife::stop() {
    // The main loop calls this once more after it has ended, so repeats must do nothing.
    if (leaving)
        return;
    leaving = true;
    if (registered)
        RevokeActiveObject(tableCookie, nullptr);
    registered = false;
    PostQuitMessage(0);
}

}  // namespace orv::word::com
