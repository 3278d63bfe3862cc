#pragma once

#include <QString>

#include <optional>

// What a program without arguments of its own says of itself on its command line.
struct TProgramUsage {
    QString name;     // "VymexPeriod"
    QString purpose;  // one sentence: what the program does
};

// Answers --help and --version on standard output and refuses anything else with the usage on
// standard error, before the program needs a display. The exit code to end with (0 after an
// answer, 2 after a refusal); none when the command line is empty and the program goes on.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, const TProgramUsage& usage);

// The version the build gives the programs, "1.0.0.0".
QString ProgramVersion();
