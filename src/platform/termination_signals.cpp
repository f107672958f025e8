#include "platform/termination_signals.h"

#include <QEvent>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace {

// The pipe's writing end for the handler; -1 while no watch is installed.
volatile sig_atomic_t gSignalPipe = -1;

extern "C" void WriteSignalToPipe(int signalNumber) {
    // Only async-signal-safe calls here; errno is the interrupted code's.
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    if (gSignalPipe >= 0) {
        // The pipe is non-blocking: when it is full, a request is already
        // waiting to be read, and that is enough.
        [[maybe_unused]] const ssize_t written = write(gSignalPipe, &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QSocketNotifier(QSocketNotifier::Read, parent) {
    if (gSignalPipe >= 0) throw std::logic_error("only one TerminationSignals at a time");
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot make the signal pipe");
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    setSocket(readEnd_);
    setEnabled(true);
    gSignalPipe = writeEnd_;

    struct sigaction action {};
    action.sa_handler = WriteSignalToPipe;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on; the next one of the same signal takes
    // its default action.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &previous_[i]);
}

TerminationSignals::~TerminationSignals() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
    gSignalPipe = -1;
    setEnabled(false);
    close(readEnd_);
    close(writeEnd_);
}

bool TerminationSignals::event(QEvent* event) {
    if (event->type() != QEvent::SockAct) return QSocketNotifier::event(event);
    ReadPipe();
    return true;
}

void TerminationSignals::ReadPipe() {
    unsigned char bytes[16];
    for (;;) {
        const ssize_t count = read(readEnd_, bytes, sizeof bytes);
        if (count <= 0) break;  // empty (EAGAIN), or interrupted: the notifier comes again
        for (ssize_t i = 0; i < count; ++i) emit Requested(bytes[i]);
    }
}
