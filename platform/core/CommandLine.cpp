/*
 * Decides from the arguments whether the program goes on, prints an answer or refuses. The caller
 * gets no value when it should continue, and otherwise the exit code to end with.
 */
#include "platform/core/CommandLine.h"

#include <cstdio>

namespace {

QString UsageText(const TProgramUsage& usage)
{
    return QStringLiteral("Usage: %1 [--help | --version]\n"
                          "%2\n"
                          "\n"
                          "  -h, --help     show this help and exit\n"
                          "      --version  show the version and exit\n")
        .arg(usage.name, usage.purpose);
}

void Write(std::FILE* stream, const QString& text) { std::fputs(text.toLocal8Bit().constData(), stream); }

}  // namespace

QString ProgramVersion() { return QStringLiteral(VYMEX_VERSION); }

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, const TProgramUsage& usage)
{
    if (argc < 2)
        return std::nullopt;
    const QString first = QString::fromLocal8Bit(argv[1]);
    const bool help = first == QLatin1String("--help") || first == QLatin1String("-h");
    const bool version = first == QLatin1String("--version");
    if (argc == 2 && (help || version)) {
        Write(stdout, help ? UsageText(usage) : usage.name + u' ' + ProgramVersion() + u'\n');
        return 0;
    }
    // The first argument is refused unless it is an answer; then the one after it is.
    const bool firstKnown = help || version;
    // With a known first option argc is at least 3 here, so argv[2] exists: "--help x" refuses
    // "x".
    const QString refused = firstKnown ? QString::fromLocal8Bit(argv[2]) : first;
    // After a known option even a dash makes no option: "--help --version" reports an unexpected
    // argument.
    const QString what = !firstKnown && refused.startsWith(u'-') ? QStringLiteral("unknown option")
                                                                 : QStringLiteral("unexpected argument");
    // The three-argument arg() substitutes in one pass, so a "%1" inside the refused text is
    // printed as it stands.
    Write(stderr, QStringLiteral("%1: %2 '%3'\n").arg(usage.name, what, refused) + UsageText(usage));
    return 2;
}
