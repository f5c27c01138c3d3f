#pragma once
// The smallest show, shared by the end-to-end tests of the window and of capture: one
// effect that draws nothing, and what the program prints for it on standard output from
// start to end when there is no music.

inline const char* const kBlackShow =
    "defineEffect show as Effect\n"
    "end\n"
    "createInstance of show as iDemo at 0 200\n"
    "bah\n";

inline const char* const kBlackShowTrace =
    "file could not be played\n"
    "opening iDemo.txt\n"
    "parsing file iDemo.txt\n"
    "tk: defineEffect!\n"
    "effect 0 : Effect\n"
    "name : Effect\n"
    "tk: createInstance!\n"
    "tk: bah!\n"
    "closed file\n"
    "about to calc ename\n"
    "ename: iDemo\n"
    "error, stream is null!\n";
