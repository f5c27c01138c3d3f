#pragma once

#include <unistd.h>

// The console key wait after a malformed script line.
class ConsoleKey {
public:
    // Waits for one key on fd, without echo, only when fd is a terminal (raw mode for the
    // one read, then the previous settings are restored). Returns at once, reading nothing,
    // when fd is closed, a file or a pipe, or a terminal whose foreground is another process
    // group. Returns true when a key was read.
    //
    // A stop signal (SIGTERM, SIGINT, SIGHUP) that arrives during the wait ends it and the
    // program: the terminal settings are restored, standard output is flushed and the
    // process exits with status 1, as every other way of ending the show does. Ctrl-C
    // typed on the terminal is read as the key, not as a signal.
    static bool waitForKey(int fd = STDIN_FILENO);
    // Off: waitForKey returns at once. The live mode turns it off, since a reload must never
    // stop the running show to wait at the console.
    static void setEnabled(bool enabled);
};
