/*
 * Turns SIGTERM into an ordinary call from the event loop: the handler writes to one end of a
 * socket pair, and a notifier on the other end runs the callback, which may thus do work a signal
 * handler must not. The sockets and the notifier are ready before the handler is installed, and
 * the handler is removed before they go.
 */
#include "termination_signal.h"

#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>

namespace orv::ui::qt {
namespace {

// File-wide because a signal handler receives no object to work on.
int signalSocket = -1;

void onTerm(int) {
    // The signal may arrive between a failed call and the reading of its errno, which write could
    // overwrite.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalSocket, &byte, 1);
    errno = saved;
}

}  // namespace

TerminationSignal::TerminationSignal(std::function<void()> onSignal)
    : onSignal_(std::move(onSignal)) {
    assert(signalSocket == -1 && "one termination signal at a time");
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, sockets_) != 0)
        return;  // the program then ends on SIGTERM at once, as before
    signalSocket = sockets_[1];
    notifier_ = new QSocketNotifier(sockets_[0], QSocketNotifier::Read);
    QObject::connect(notifier_, &QSocketNotifier::activated, [this] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(sockets_[0], &byte, 1);
        if (onSignal_)
            onSignal_();
    });
    struct sigaction action {};
    action.sa_handler = onTerm;
    sigemptyset(&action.sa_mask);
    // System calls that can be restarted resume after the handler instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &previous_);
}

TerminationSignal::~TerminationSignal() {
    if (notifier_ == nullptr)
        return;
    ::sigaction(SIGTERM, &previous_, nullptr);
    // The notifier goes before the descriptor it watches is closed.
    delete notifier_;
    signalSocket = -1;
    ::close(sockets_[0]);
    ::close(sockets_[1]);
}

}  // namespace orv::ui::qt
