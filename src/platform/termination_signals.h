#pragma once

#include <QSocketNotifier>

#include <array>
#include <csignal>

// The requests to end the program that come as POSIX signals — SIGTERM (a
// logout, a shutdown, kill), SIGINT (Ctrl+C in a terminal) and SIGHUP (the
// terminal closed) — turned into the Qt signal Requested on the thread that
// made the watch, delivered by its event loop, so the program can end in
// order from there.
//
// The signal handler does only what is safe inside one: it writes the signal's
// number as one byte into a pipe (a self-pipe); the watch, a QSocketNotifier
// on the pipe's other end, reads it in the event loop. Each kind of signal is caught
// once: the handler is reset as it runs, so the same signal again ends the
// program at once, as it would without the watch (a program stuck in its end
// can still be stopped).
//
// One watch at a time; its destruction puts the previous handlers back.
class TerminationSignals : public QSocketNotifier {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // The signals watched.
    static constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};

signals:
    // Once per signal received (its number), in the order they came.
    void Requested(int signalNumber);

protected:
    bool event(QEvent* event) override;

private:
    void ReadPipe();

    int readEnd_ = -1;
    int writeEnd_ = -1;
    std::array<struct sigaction, kSignals.size()> previous_{};
};
