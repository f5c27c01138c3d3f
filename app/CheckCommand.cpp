/*
 * Runs the subcommands that do not play the show: check runs a ShowChecker on a folder and prints
 * each diagnostic in sorted order and then a summary, while types lists each effect type with its
 * parameters. runSubcommand dispatches on argv[1] and falls back to the usage text, with status 2,
 * for any other word.
 */
#include "app/CheckCommand.h"

#include <string>

#include "app/Diagnostics.h"
#include "app/ShowChecker.h"
#include "framework/Output.h"

namespace {
int usage() {
    Output::errorf(
        "usage: vantar                              play the show in this folder\n"
        "       vantar check [FOLDER] [--strict]    report every problem of a show\n"
        "       vantar types                        list the effect types and their parameters");
    return 2;
}

const char* whenName(ParamWhen when) {
    return when == ParamWhen::Init ? "init" : "every frame";
}

int check(int argc, char** argv) {
    std::string folder = ".";
    bool strict = false;
    bool folderGiven = false;
    // Starts at 2, since argv[1] is the subcommand. A second folder, or any word starting with '-'
    // other than --strict, gets the usage text.
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--strict")
            strict = true;
        else if (!folderGiven && !arg.empty() && arg[0] != '-') {
            folder = arg;
            folderGiven = true;
        } else {
            return usage();
        }
    }
    ShowChecker checker(folder);
    checker.run();
    const Diagnostics& d = checker.diagnostics();
    for (const Diagnostics::Entry& entry : d.sorted()) {
        Output::trace("%s\n", Diagnostics::format(entry).c_str());
    }
    Output::trace("%s\n", d.summary().c_str());
    Output::flush();
    // With --strict, warnings fail as well as errors.
    const bool failed = d.errorCount() > 0 || (strict && d.warningCount() > 0);
    return failed ? 1 : 0;
}

int types() {
    for (const EffectTypeInfo& type : ShowChecker::effectTypes()) {
        Output::trace("%s\n", type.name.c_str());
        if (type.parameters->empty()) Output::trace("  (no parameters)\n");
        for (const ParamSpec& p : *type.parameters) {
            Output::trace("  %-17s %-10s %-8s %-11s %s\n", p.name, paramKindName(p.kind),
                          p.required ? "required" : "optional", whenName(p.when), p.meaning);
            // Only word parameters that have a list of words get the extra line.
            if (p.content == ParamContent::Word && p.words) {
                Output::trace("  %-17s %-10s words: %s\n", "", "", p.words);
            }
        }
    }
    Output::flush();
    return 0;
}
}  // namespace

int runSubcommand(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "check") return check(argc, argv);
    // types takes no further words: "types x" gets the usage text.
    if (command == "types" && argc == 2) return types();
    return usage();
}

bool isCheckSubcommand(const char* word) {
    const std::string command = word ? word : "";
    return command == "check" || command == "types";
}
