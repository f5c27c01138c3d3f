#pragma once

#include <string>
#include <vector>

// `vantar live [FOLDER] [--size WxH] [--fullscreen]`: the show in a window with its music,
// keys to pause, seek and loop, reload on save, and the overlay. Never ends by itself;
// Escape (or closing the window) ends the program with status 0.
class LiveWindow {
public:
    struct Options {
        std::string folder;  // "" = the working folder
        int width = 640;
        int height = 480;
        bool fullScreen = false;
    };

    // Reads the arguments after "live". False, with a message in error, for anything it
    // does not know.
    static bool parse(const std::vector<std::string>& args, Options& options, std::string& error);
    static const char* usage();

    // What `vantar check` says about the show in the working folder, one diagnostic a line,
    // in its format. The music is left out: it is opened once at start-up (which says what
    // fails) and a reload does not touch it, so it must not hold a reload back.
    static std::vector<std::string> checkShow();

    // Runs the live mode; returns only on a start-up failure (status 1), with the message
    // printed. Every other exit goes through the window's callbacks.
    static int run(const Options& options);
};
