#pragma once

// The subcommands of `vantar`: "check [FOLDER] [--strict]" and "types". argv[1] is the
// subcommand. Returns the exit status.
int runSubcommand(int argc, char** argv);
// True for the subcommands above ("check", "types"); any other command line plays the show.
bool isCheckSubcommand(const char* word);
