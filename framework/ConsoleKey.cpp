#include "framework/ConsoleKey.h"

#include "framework/Output.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <termios.h>

namespace {

bool g_enabled = true;

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kStopSignalCount = sizeof kStopSignals / sizeof kStopSignals[0];

volatile std::sig_atomic_t g_stopSignal = 0;

void onStopSignal(int signal) { g_stopSignal = signal; }

// For the length of one wait, the stop signals interrupt it: they are blocked except inside
// ppoll(), so one that arrives at any moment of the wait either is seen before ppoll starts
// or wakes it. The program's own handlers and signal mask come back afterwards.
class StopSignalsInterrupt {
public:
    StopSignalsInterrupt() {
        g_stopSignal = 0;
        sigset_t stops;
        sigemptyset(&stops);
        for (int s : kStopSignals) sigaddset(&stops, s);
        sigprocmask(SIG_BLOCK, &stops, &savedMask_);
        struct sigaction action {};
        action.sa_handler = &onStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no SA_RESTART: the wait must see the interruption
        for (int i = 0; i < kStopSignalCount; ++i) sigaction(kStopSignals[i], &action, &saved_[i]);
        waitMask_ = savedMask_;
        for (int s : kStopSignals) sigdelset(&waitMask_, s);
    }
    ~StopSignalsInterrupt() {
        for (int i = 0; i < kStopSignalCount; ++i) sigaction(kStopSignals[i], &saved_[i], nullptr);
        sigprocmask(SIG_SETMASK, &savedMask_, nullptr);
    }
    StopSignalsInterrupt(const StopSignalsInterrupt&) = delete;
    StopSignalsInterrupt& operator=(const StopSignalsInterrupt&) = delete;

    // The mask to wait with: the program's own, with the stop signals let through.
    const sigset_t* waitMask() const { return &waitMask_; }

private:
    struct sigaction saved_[kStopSignalCount];
    sigset_t savedMask_;
    sigset_t waitMask_;
};

}  // namespace

void ConsoleKey::setEnabled(bool enabled) { g_enabled = enabled; }

bool ConsoleKey::waitForKey(int fd) {
    if (!g_enabled) return false;
    if (fd < 0 || !isatty(fd)) return false;
    // A job in the background would be stopped by the terminal settings below.
    const pid_t foreground = tcgetpgrp(fd);
    if (foreground != -1 && foreground != getpgrp()) return false;
    termios saved{};
    if (tcgetattr(fd, &saved) != 0) return false;
    termios raw = saved;
    // Ctrl-C and friends count as the key too: a signal during the wait would otherwise end
    // the process with the terminal left without echo.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    bool stopped = false;
    ssize_t n = -1;
    {
        StopSignalsInterrupt interrupt;
        if (tcsetattr(fd, TCSANOW, &raw) != 0) return false;
        char key = 0;
        for (;;) {
            if (g_stopSignal) {
                stopped = true;
                break;
            }
            pollfd input{fd, POLLIN, 0};
            const int ready = ppoll(&input, 1, nullptr, interrupt.waitMask());
            if (ready < 0) {
                if (errno == EINTR) continue;  // a stop signal, or another one: look again
                break;
            }
            n = read(fd, &key, 1);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            break;
        }
        tcsetattr(fd, TCSANOW, &saved);
        stopped = stopped || g_stopSignal != 0;
    }
    if (stopped) {
        Output::flush();
        std::exit(1);
    }
    return n == 1;
}
