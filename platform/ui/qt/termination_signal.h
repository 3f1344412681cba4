#pragma once
// SIGTERM, which a POSIX session sends its programs when the user logs out (and which
// `kill` sends by default), ends the program cleanly: through the application's
// Terminate, so the message loop and every modal run end and the modules' end code
// still stores the table and the settings. The handler only writes a byte to a socket
// (never blocking); the event loop reads it and calls back. One at a time; the
// previous disposition of SIGTERM comes back when it goes.

#include <csignal>
#include <functional>

class QSocketNotifier;

namespace orv::ui::qt {

class TerminationSignal {
public:
    explicit TerminationSignal(std::function<void()> onSignal);
    ~TerminationSignal();
    TerminationSignal(const TerminationSignal&) = delete;
    TerminationSignal& operator=(const TerminationSignal&) = delete;

private:
    std::function<void()> onSignal_;
    int sockets_[2] = {-1, -1};  // the handler writes to [1], the loop reads [0]
    QSocketNotifier* notifier_ = nullptr;
    struct sigaction previous_ {};
};

}  // namespace orv::ui::qt
