#include "framework/ConsoleKey.h"

#include <cerrno>
#include <termios.h>

namespace {
bool g_enabled = true;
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
    if (tcsetattr(fd, TCSANOW, &raw) != 0) return false;
    char key = 0;
    ssize_t n;
    do {
        n = read(fd, &key, 1);
    } while (n < 0 && errno == EINTR);
    tcsetattr(fd, TCSANOW, &saved);
    return n == 1;
}
