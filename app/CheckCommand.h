#pragma once

// The subcommands of `vantar`: "check [FOLDER] [--strict]" and "types". argv[1] is the
// subcommand. Returns the exit status.
int runSubcommand(int argc, char** argv);
