#pragma once
// When the server ends: once the last client has let go of the last of its objects.
// COM tells each object of its strong external connections (IExternalConnection); the
// server counts them over all objects and leaves its message loop when the count falls
// back to zero. A server nobody connects to ends after a while of its own.

namespace orv::word::com {

class ServerLife {
public:
    static void connected();
    static void disconnected();
    // Whether any client has connected so far.
    static bool everConnected();
    static bool stopping();
    // The application's entry in the running object table, taken out when ending.
    static void inTable(unsigned long cookie);
    // Takes the application out of the running object table at once, so that nobody
    // attaches to a server that goes, and leaves the message loop of the server's one
    // thread.
    static void stop();
};

}  // namespace orv::word::com
